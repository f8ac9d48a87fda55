#pragma once

#include <QDate>
#include <QString>

// A database the size of a busy practice after ten years: 100,000 records (10,000 a year, the last year ending
// today), 20,000 athletes, their exams with detail rows, and the registries they refer to.
struct DimensioniArchivio
{
    int anni = 10;
    int cartellePerAnno = 10000;
    int atleti = 20000;
    int societa = 400;
    int dottori = 8;
    int asl = 12;
};

// The file for these sizes, generated on first use (several minutes) and kept: the name carries the sizes and a
// fingerprint of the schema, so a change of either makes a new one. Empty with the reason in *errore on failure.
QString ArchivioDiProva(const QString& cartella, const DimensioniArchivio& dimensioni, QString* errore);

// The first day of the oldest year the archive holds.
QDate InizioArchivio(const DimensioniArchivio& dimensioni);
