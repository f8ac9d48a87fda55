#pragma once

#include <QString>

// Files and folders that hold patient data: folders readable by their owner only, and names made from the archive's
// or the keyboard's texts that stay one name, whatever they hold.

// The path followed by "/" unless it already ends with one. An empty path stays empty: appending a separator
// would make it the file-system root.
QString IncludiBarraFinale(const QString& percorso);

// Makes the missing folders of a path, outermost first, each readable by its owner only (they hold patient data).
// Empty when none failed; else the folder that could not be made (the caller says so in its own words).
QString CreaCartelleRiservate(const QString& cartella);

// Creates the missing folders of the path, each readable by its owner only. False with the reason in *errore.
bool CreaCartellaRiservata(const QString& cartella, QString* errore = nullptr);

// Longest name, in UTF-8 bytes, that NomeSicuro gives (file systems take 255; the rest is for an extension).
constexpr int LunghezzaMassimaNome = 200;

// One folder or file name made from a text, always the same for the same text: separators and the characters
// other systems refuse (\ / : * ? " < > |), control and invisible format characters become "_", a leading dot
// becomes "_" (no hidden names, no "." or ".."), the text is put in composed Unicode form, and a name longer than
// LunghezzaMassimaNome bytes is cut and given a short hash of the whole text, so that two long names stay apart.
// Letters (accented too), digits, blanks, apostrophes and the other punctuation are kept as written.
// An empty text gives an empty name.
QString NomeSicuro(const QString& testo);
