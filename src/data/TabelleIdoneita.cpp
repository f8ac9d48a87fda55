/*
 * Converts between the fitness-table codes of the sports registry and their enum, lists the exams
 * each table requires, parses exam-code strings and computes the age at a visit by either counting
 * rule. DescrizioneTabellaIdoneita looks the code up in Liste::TabellaIdoneita, so the codes
 * returned by CodiceTabellaIdoneita must match the codes of that list.
 */
#include "data/TabelleIdoneita.h"

#include <QDate>

TTabellaIdoneita TabellaIdoneitaDaCodice(const QString& codice)
{
    // Trimmed and upper-cased, so " a " maps to ttidA; an empty or unknown code gives
    // ttidDaImpostare.
    const QString c = codice.trimmed().toUpper();
    if (c == QLatin1String("A"))
        return ttidA;
    if (c == QLatin1String("B"))
        return ttidB;
    if (c == QLatin1String("N"))
        return ttidNonAgonistica;
    return ttidDaImpostare;
}

QString CodiceTabellaIdoneita(TTabellaIdoneita tabella)
{
    switch (tabella) {
    case ttidA:
        return QStringLiteral("A");
    case ttidB:
        return QStringLiteral("B");
    case ttidNonAgonistica:
        return QStringLiteral("N");
    case ttidDaImpostare:
        break;
    }
    // ttidDaImpostare, and any value outside the enum, gives an empty code, which matches the
    // empty first item of Liste::TabellaIdoneita.
    return QString();
}

QString DescrizioneTabellaIdoneita(TTabellaIdoneita tabella)
{
    return DescrizioneDaCodice(Liste::TabellaIdoneita(), CodiceTabellaIdoneita(tabella));
}

QList<TTipoEsame> EsamiDellaTabella(TTabellaIdoneita tabella)
{
    switch (tabella) {
    case ttidA:
        return {tesaVisitaMedica, tesaEsameUrine, tesaEcgRiposo};
    case ttidB:
        return {tesaVisitaMedica, tesaEsameUrine, tesaEcgRiposo, tesaEcgDopoSforzo, tesaSpirometria};
    case ttidNonAgonistica:
    case ttidDaImpostare:
        break;
    }
    // The non-competitive table and one still to be set require nothing fixed: an empty list.
    return {};
}

QList<TTipoEsame> TipiEsameDaCodici(const QString& esami)
{
    QList<TTipoEsame> tipi;
    for (const QString& codice : esami.split(u';', Qt::SkipEmptyParts)) {
        // Scans the kinds from tesaAudiometria up to, but not including, tesaEsameGenerico, so a
        // code outside that range is skipped. A code repeated in the string is added only once.
        for (int t = tesaAudiometria; t < tesaEsameGenerico; ++t) {
            if (DatiEsame(static_cast<TTipoEsame>(t)).codice == codice && !tipi.contains(static_cast<TTipoEsame>(t)))
                tipi << static_cast<TTipoEsame>(t);
        }
    }
    return tipi;
}

TConteggioEta ConteggioEtaDaCodice(const QString& codice)
{
    // Any other code, the empty one included, counts by birthday.
    return codice == QLatin1String("AnnoNascita") ? tcetAnnoNascita : tcetCompleanno;
}

int EtaAllaVisita(const QDate& nascita, const QDate& visita, TConteggioEta conteggio)
{
    // Either date invalid gives -1, whichever rule is chosen.
    if (!nascita.isValid() || !visita.isValid())
        return -1;
    // Example: born 1990-05-10, visit 2024-05-09 gives 34. By birthday it then drops to 33 because
    // the birthday has not yet come; by year of birth it stays 34.
    int eta = visita.year() - nascita.year();
    if (conteggio == tcetCompleanno) {
        // Born on 29 February: in a common year the birthday falls on 1 March.
        const bool nonBisestile = nascita.month() == 2 && nascita.day() == 29 && !QDate::isLeapYear(visita.year());
        const QDate giorno =
            nonBisestile ? QDate(visita.year(), 3, 1) : QDate(visita.year(), nascita.month(), nascita.day());
        if (visita < giorno)
            --eta;
    }
    return eta;
}

int MesiValiditaSport(int mesiSport)
{
    // Zero or negative means unset, so 0 gives 12.
    return mesiSport > 0 ? mesiSport : MesiValiditaPredefiniti;
}

namespace Liste {
const ListaCodificata& TabellaIdoneita()
{
    // Descriptions first and codes second, item by item in the same order.
    static const ListaCodificata l = {
        {QString(), QStringLiteral("Tabella A"), QStringLiteral("Tabella B"), QStringLiteral("Non agonistica")},
        {QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("N")}};
    return l;
}
const ListaCodificata& ConteggioEta()
{
    static const ListaCodificata l = {{QStringLiteral("Compleanno"), QStringLiteral("Anno di nascita")},
                                      {QStringLiteral("Compleanno"), QStringLiteral("AnnoNascita")}};
    return l;
}
} // namespace Liste
