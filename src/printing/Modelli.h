#pragma once

#include "data/Costanti.h"

#include <QString>

// The print templates shipped with the program (resources/prototipi), copied into the templates folder when
// missing. A file already there is never replaced: the practice may have adapted it, and deleting it brings the
// shipped one back. The practice's logo is "logo.png" in the images folder, there only once the practice has chosen
// one: until then no document prints a logo.

// The shipped template files (report engine and word processor), by name.
QStringList ModelliForniti();

// Copies what is missing. Nothing to do, and true, when the documents root is not set. False with the reason when a
// folder or a file cannot be written.
bool InstallaModelliMancanti(const TSettingStampe& impostazioni, QString* errore = nullptr);

// The logo's file in an images folder (whether or not it is there).
QString FileLogo(const QString& cartellaImmagini);
// The picture chosen as the practice's logo, copied into the images folder as PNG (replacing an earlier one). False
// with the reason (not a picture, a folder or file that cannot be written).
bool ImpostaLogo(const QString& cartellaImmagini, const QString& immagine, QString* errore = nullptr);
// No logo any more. False with the reason.
bool TogliLogo(const QString& cartellaImmagini, QString* errore = nullptr);
