#pragma once

#include <QString>

// Reading back what the program wrote: a cell of a workbook, the text of a PDF.

// The value (number or inline text) of a cell ("A3") of a workbook's first sheet; empty for a cell not written,
// "<illeggibile>" when the workbook cannot be read.
QString ValoreCella(const QString& file, const QString& cella);

// True when pdftotext (poppler-utils) is there to read PDFs back.
bool PdfLeggibili();
// The text of a PDF as pdftotext reads it; empty with the reason when it cannot be read.
QString TestoDelPdf(const QString& pdf, QString* errore = nullptr);
