#pragma once

#include <QByteArray>
#include <QString>

// Reading back what the program wrote: a part of a workbook, a cell, the text of a PDF.

// One part ("xl/workbook.xml") of a zip package as stored; empty, with a warning, when it cannot be read.
QByteArray ParteZip(const QString& file, const QString& parte);

// The value (number or inline text) of a cell ("A3") of a workbook's first sheet; empty for a cell not written,
// "<illeggibile>" when the workbook cannot be read.
QString ValoreCella(const QString& file, const QString& cella);

// True when pdftotext (poppler-utils) is there to read PDFs back.
bool PdfLeggibili();
// The text of a PDF as pdftotext reads it; empty with the reason when it cannot be read.
QString TestoDelPdf(const QString& pdf, QString* errore = nullptr);
