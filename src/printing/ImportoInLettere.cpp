/*
 * Turns digit strings into Italian number words written as one run without blanks. GruppoInLettere
 * spells one group of three digits. InteroInLettere splits a whole number into billions, millions,
 * thousands and units and joins their groups with the scale words. ImportoInLettere checks an
 * amount text, spells its whole part through these and appends the decimals after a slash.
 * ImportoRicevutaInLettere first checks the text with ImportoValido and rewrites it through
 * ImportoInCifre, so its decimals always arrive as exactly two digits.
 */
#include "printing/ImportoInLettere.h"

#include "data/Utilita.h"

#include <QRegularExpression>

namespace {
// Indexed by the digit itself; index 0 is empty so that a zero digit adds no word.
const char* const Unita[10] = {"", "uno", "due", "tre", "quattro", "cinque", "sei", "sette", "otto", "nove"};
// 11 to 19, by the units digit.
const char* const DaUndici[10] = {"",         "undici", "dodici",      "tredici",  "quattordici",
                                  "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
const char* const Decine[10] = {"",          "dieci",    "venti",    "trenta",  "quaranta",
                                "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

bool SoloCifre(QStringView testo)
{
    for (const QChar c : testo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Spells one three-digit group: hundreds, then tens, then units. For (1,2,1) it builds "cento",
// then "venti" cut to "vent", then "uno", giving "centoventuno". (0,0,0) gives "".
QString GruppoInLettere(int c, int d, int u)
{
    QString r;
    if (c == 1)
        r = QStringLiteral("cento");
    else if (c > 1)
        r = QLatin1String(Unita[c]) + QStringLiteral("cento");
    // Eleven to nineteen are single words taken from DaUndici. (x,1,0) falls through to the tens
    // branch and reads "dieci".
    if (d == 1 && u != 0)
        return r + QLatin1String(DaUndici[u]);
    if (d != 0) {
        r += QLatin1String(Decine[d]);
        // ventuno, trentotto: the tens word loses its vowel before uno and otto (cento does not: centootto).
        if (u == 1 || u == 8)
            r.chop(1);
    }
    if (u != 0)
        r += QLatin1String(Unita[u]);
    return r;
}

// The words of a whole number of any length given as digits; "" for zero.
QString InteroInLettere(QStringView cifre)
{
    // Padded to at least twelve digits and never cut. For example, "2021" becomes "000000002021":
    // the billions and millions are "000" and give "", the thousands "002" give "duemila", and the
    // units "021" give "ventuno", so the result is "duemilaventuno".
    const QString t = cifre.toString().rightJustified(12, u'0');
    const qsizetype n = t.size();
    // Beyond twelve digits the billions are themselves a longer number ("millemiliardi", and leading zeros are
    // nothing): no digit is ever dropped.
    const QString miliardi = n > 12 ? InteroInLettere(QStringView(t).left(n - 9)) : NumeroInLettere(t.left(3));
    const QString milioni = NumeroInLettere(t.mid(n - 9, 3));
    const QString migliaia = t.mid(n - 6, 3);

    QString r;
    if (miliardi == QLatin1String("uno"))
        r += QStringLiteral("unmiliardo");
    else if (!miliardi.isEmpty())
        r += miliardi + QStringLiteral("miliardi");
    if (milioni == QLatin1String("uno"))
        r += QStringLiteral("unmilione");
    else if (!milioni.isEmpty())
        r += milioni + QStringLiteral("milioni");
    // One thousand reads "mille", not "unomila", just as one million and one billion read
    // "unmilione" and "unmiliardo" above.
    if (migliaia == QLatin1String("001"))
        r += QStringLiteral("mille");
    else if (migliaia != QLatin1String("000"))
        r += NumeroInLettere(migliaia) + QStringLiteral("mila");
    r += NumeroInLettere(t.right(3));
    return r;
}
} // namespace

QString NumeroInLettere(const QString& treCifre)
{
    // Any text that is not exactly three digits yields "", the same as "000".
    if (treCifre.size() != 3 || !SoloCifre(treCifre))
        return QString();
    return GruppoInLettere(treCifre.at(0).digitValue(), treCifre.at(1).digitValue(), treCifre.at(2).digitValue());
}

QString ImportoInLettere(const QString& importo, bool decimaliInLettere, bool* ok)
{
    const qsizetype virgola = importo.indexOf(u',');
    const QStringView intera = virgola < 0 ? QStringView(importo) : QStringView(importo).left(virgola);
    const QStringView decimali = virgola < 0 ? QStringView() : QStringView(importo).mid(virgola + 1);
    const bool valido = SoloCifre(intera) && SoloCifre(decimali);
    if (ok)
        *ok = valido;
    if (!valido)
        return QString();

    QString r = InteroInLettere(intera);
    // A whole part with no value, whether all zeros or empty, still reads "zero" so that the words
    // are never blank before the slash.
    if (r.isEmpty())
        r = QStringLiteral("zero");
    if (virgola >= 0) {
        r += u'/';
        // In words the decimals read as a number of their own: 50 is cinquanta, 5 is cinque, 00 is nothing.
        r += decimaliInLettere ? InteroInLettere(decimali) : decimali.toString();
    }
    return r;
}

QString ImportoInCifre(double importo)
{
    QString t = QString::number(importo, 'f', 2);
    // A negative amount that rounds to zero would otherwise print as "-0,00". QString::number
    // always writes a point whatever the locale, so the replace below always yields the comma.
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    t.replace(u'.', u',');
    return t;
}

bool ImportoValido(const QString& testo)
{
    // Compiled once and shared by every call. It accepts only digits, optionally followed by a
    // comma and one or two digits.
    static const QRegularExpression importo(QStringLiteral("^\\d+(,\\d{1,2})?$"));
    return importo.match(testo.trimmed()).hasMatch();
}

QString ImportoRicevutaInLettere(const QString& testoImporto, bool* ok)
{
    if (!ImportoValido(testoImporto)) {
        if (ok)
            *ok = false;
        return QString();
    }
    // The checked text goes through a double and ImportoInCifre, so "28,5" reaches
    // ImportoInLettere as "28,50" and its decimals print as the digits "50".
    return ImportoInLettere(ImportoInCifre(StrToFloatZero(testoImporto)), false, ok);
}
