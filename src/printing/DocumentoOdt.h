#pragma once

#include "services/LibreOffice.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The word-processor route: OpenDocument text templates (.odt) whose bookmarks carry the bookmark names, filled
// directly in the package (no office program needed to fill them); LibreOffice, when installed, prints them or
// converts them, started headless with a profile of its own and a time limit.

// Copies the template to uscita (replacing a file of that name) with the text of each bookmark replaced by the
// value of its line (a range bookmark loses what it held; a point bookmark gets the value after it). Line breaks
// of a value become line breaks of the document. A bookmark without a line, and a line without a bookmark, are
// left alone. A user field declared with a line's name takes its value too (a text repeated, e.g. on every page's
// heading). The line bkLogo names the practice's logo: it fills the frames named bkLogo (or bkLogo and a number)
// with that picture, fitted with its proportions; without the line, or when its file is not a picture, those
// frames are removed. In the template's own texts "{Nome}" takes the value of Nome in segnaposti (the practice's
// header). senzaPosto receives the names of the lines the template has no place for (their values are not written).
// False with the reason.
bool CompilaDocumentoOdt(const QString& modello, const QString& uscita, const QStringList& segnalibri,
                         const QHash<QString, QString>& segnaposti = {}, QString* errore = nullptr,
                         QStringList* senzaPosto = nullptr);

// The text each bookmark of a document holds (line breaks as "\n"; "" for a point bookmark).
QHash<QString, QString> LeggiSegnalibriOdt(const QString& percorso, QString* errore = nullptr);

// Converts a document to PDF in cartella (same name, ".pdf"). False with the reason: LibreOffice missing, the
// time limit passed or the run was stopped on request (the program is then ended and the PDF removed), or the
// conversion failed.
bool ConvertiInPdfConLibreOffice(const QString& documento, const QString& cartella, int limiteSecondi,
                                 QString* errore = nullptr, const TAnnullamento* annullamento = nullptr);

// Prints a document on the default printer, copie times.
bool StampaConLibreOffice(const QString& documento, int copie, int limiteSecondi, QString* errore = nullptr,
                          const TAnnullamento* annullamento = nullptr);
