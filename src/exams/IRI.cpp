#include "exams/IRI.h"

#include <QLocale>

double CalcolaIRI(int battiti)
{
    if (battiti == 0)
        return 0.0;
    // 18000 / (n x 5.5) x 10 = 360000 / (11 n): in whole numbers the truncation is exact, with no floating-point
    // error to push a value just under or over a tenth.
    const qint64 decimi = qint64(360000) / (qint64(11) * battiti);
    return static_cast<double>(decimi) / 10.0;
}

int ClasseIRI(double battiti)
{
    if (battiti <= 0)
        return 0;
    if (battiti < 33)
        return 5;
    if (battiti < 41)
        return 4;
    if (battiti < 55)
        return 3;
    if (battiti < 66)
        return 2;
    return 1;
}

QString IRIInTesto(double iri)
{
    return QString::number(iri, 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
}
