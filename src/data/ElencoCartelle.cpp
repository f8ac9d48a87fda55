#include "data/ElencoCartelle.h"

#include "data/Costanti.h"
#include "data/Utilita.h"

namespace {
// A date range takes part only when both bounds are set and in order: a half or reversed range lists everything,
// as the user would expect from a range left unfinished.
bool IntervalloValido(const QDate& da, const QDate& a)
{
    static const QDate zero(1899, 12, 30);
    return da.isValid() && a.isValid() && da > zero && a > zero && da <= a;
}

QString ClausolaCartelle(const FiltroCartelle& filtro)
{
    QString condizione;
    if (filtro.numero != 0)
        AggiungiCondizione(QStringLiteral(" NUMERO = ") + QString::number(filtro.numero), condizione);
    if (filtro.anno != 0)
        AggiungiCondizione(QStringLiteral(" ANNO = ") + QString::number(filtro.anno), condizione);
    if (filtro.idAtleta != 0)
        AggiungiCondizione(QStringLiteral(" ATLETA_ID = ") + QString::number(filtro.idAtleta), condizione);
    if (filtro.idSocieta != 0)
        AggiungiCondizione(QStringLiteral(" SOCIETA_ID = ") + QString::number(filtro.idSocieta), condizione);
    if (IntervalloValido(filtro.dataVisitaDa, filtro.dataVisitaA))
        AggiungiCondizione(QStringLiteral(" (DATAVISITA BETWEEN ") + DataSQL(filtro.dataVisitaDa) +
                               QStringLiteral(" AND ") + DataSQL(filtro.dataVisitaA) + u')',
                           condizione);
    if (IntervalloValido(filtro.dataChiusuraDa, filtro.dataChiusuraA))
        AggiungiCondizione(QStringLiteral(" (DATACHIUSURAVISITA BETWEEN ") + DataSQL(filtro.dataChiusuraDa) +
                               QStringLiteral(" AND ") + DataSQL(filtro.dataChiusuraA) + u')',
                           condizione);
    if (!filtro.idoneita.isEmpty())
        AggiungiCondizione(QStringLiteral(" IDONEITASTRING = ") + QuotaSQL(filtro.idoneita), condizione);
    if (!filtro.statoPagamento.isEmpty()) {
        // The list shows older codes ("NonPagato") as the status they mean: the filter finds them all.
        const QStringList codici = CodiciStatoPagamento(filtro.statoPagamento);
        if (codici.size() == 1) {
            AggiungiCondizione(QStringLiteral(" STATOPAGAMENTOSTRING = ") + QuotaSQL(codici.first()), condizione);
        } else {
            QStringList quotati;
            for (const QString& c : codici)
                quotati << QuotaSQL(c);
            AggiungiCondizione(QStringLiteral(" STATOPAGAMENTOSTRING IN (") + quotati.join(QStringLiteral(", ")) + u')',
                               condizione);
        }
    }
    if (filtro.idAsl != 0)
        AggiungiCondizione(QStringLiteral(" CARTELLE.ASL_ID = ") + QString::number(filtro.idAsl), condizione);
    if (!filtro.siglaSport.isEmpty())
        AggiungiCondizione(QStringLiteral(" SPORT.SIGLA LIKE ") + QuotaSQL(filtro.siglaSport + u'%'), condizione);
    return ClausolaWhere(condizione);
}

// The visit range is the only filter (the main window's loads).
bool SoloIntervalloVisita(const FiltroCartelle& filtro)
{
    FiltroCartelle resto = filtro;
    resto.dataVisitaDa = QDate();
    resto.dataVisitaA = QDate();
    return IntervalloValido(filtro.dataVisitaDa, filtro.dataVisitaA) && ClausolaCartelle(resto).isEmpty();
}

const QString Join = QStringLiteral(
    " FROM CARTELLE LEFT OUTER JOIN ATLETI ON CARTELLE.ATLETA_ID = ATLETI.ID LEFT OUTER JOIN SOCIETA ON "
    "CARTELLE.SOCIETA_ID = SOCIETA.ID LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = SPORT.ID LEFT OUTER JOIN DOTTORI "
    "ON CARTELLE.DOTTORE_ID = DOTTORI.ID");
const QString Ordine = QStringLiteral(" ORDER BY ANNO DESC, NUMERO DESC");
} // namespace

QString ComponiQueryCartelle(const FiltroCartelle& filtro)
{
    return QStringLiteral(
               "SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.IDONEITASTRING, "
               "CARTELLE.STATOPAGAMENTOSTRING, CARTELLE.DESCRIZIONENONIDONEITA, ATLETI.COGNOME, ATLETI.NOME, "
               "ATLETI.SESSOSTRING AS SESSO, ATLETI.DATANASCITA, ATLETI.DISABILE, SOCIETA.RAGIONESOCIALE AS SOCIETA, "
               "SPORT.DESCRIZIONE AS SPORT, SPORT.SIGLA AS TABELLA_SPORT, SPORT.SPORTSTATISTICHESTRING, "
               "DOTTORI.NOMINATIVO AS DOTTORE") +
           Join + ClausolaCartelle(filtro) + Ordine;
}

QString ComponiQueryGrigliaCartelle(const FiltroCartelle& filtro)
{
    // No club join: no filter reads a column of SOCIETA (the club filter is CARTELLE.SOCIETA_ID).
    return QStringLiteral(
               "SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.IDONEITASTRING, "
               "CARTELLE.STATOPAGAMENTOSTRING, CARTELLE.DESCRIZIONENONIDONEITA, ATLETI.COGNOME, ATLETI.NOME, "
               "SPORT.DESCRIZIONE AS SPORT, DOTTORI.NOMINATIVO AS DOTTORE FROM CARTELLE LEFT OUTER JOIN ATLETI ON "
               "CARTELLE.ATLETA_ID = ATLETI.ID LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = SPORT.ID LEFT OUTER JOIN "
               "DOTTORI ON CARTELLE.DOTTORE_ID = DOTTORI.ID") +
           ClausolaCartelle(filtro) + Ordine;
}

QString ComponiConteggioCartelle(const FiltroCartelle& filtro)
{
    // Each join matches at most one row, so the count needs none of them but the one the sport filter reads;
    // the other filters name columns of CARTELLE alone.
    const QString da = filtro.siglaSport.isEmpty()
                           ? QStringLiteral(" FROM CARTELLE")
                           : QStringLiteral(" FROM CARTELLE LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = SPORT.ID");
    return QStringLiteral("SELECT COUNT(*)") + da + ClausolaCartelle(filtro);
}

QString ComponiConteggioFuoriIntervallo(const FiltroCartelle& filtro, int limite)
{
    if (!SoloIntervalloVisita(filtro))
        return QString();
    // DATAVISITA is never NULL: a record is either in the range or on one side of it.
    return QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS UNO FROM CARTELLE WHERE DATAVISITA < %2 OR "
                          "DATAVISITA > %3)")
        .arg(limite)
        .arg(DataSQL(filtro.dataVisitaDa), DataSQL(filtro.dataVisitaA));
}

QString ComponiConteggioTutteLeCartelle()
{
    return QStringLiteral("SELECT COUNT(*) FROM CARTELLE");
}

namespace {
// Surnames and names are at most this long; a tax code is 16 characters without blanks.
constexpr int LunghezzaNome = 50;
constexpr int LunghezzaCodiceFiscale = 16;
// "ROSSI MARIO" is split at each blank into surname and name both ways round; a longer text at its first splits.
constexpr int DivisioniMassime = 3;

const QString SelectGriglia =
    QStringLiteral("SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.IDONEITASTRING, "
                   "CARTELLE.STATOPAGAMENTOSTRING, CARTELLE.DESCRIZIONENONIDONEITA, ATLETI.COGNOME, ATLETI.NOME, "
                   "SPORT.DESCRIZIONE AS SPORT, DOTTORI.NOMINATIVO AS DOTTORE");
} // namespace

QString TestoAtletaRicerca(const QString& testo)
{
    return testo.simplified().toUpper().left(LunghezzaNome).trimmed();
}

TIstruzioneSql CondizioneAtletaRicerca(const QString& testo)
{
    TIstruzioneSql c;
    const QString t = TestoAtletaRicerca(testo);
    if (t.isEmpty())
        return c;
    QStringList rami;
    const auto inizia = [&](const char* colonna, const QString& valore) {
        c.valori << valore;
        return QStringLiteral("UPPER(ATLETI.%1) STARTING WITH ?").arg(QLatin1String(colonna));
    };
    rami << inizia("COGNOME", t) << inizia("NOME", t);
    if (t.size() <= LunghezzaCodiceFiscale && !t.contains(u' '))
        rami << inizia("CODICEFISCALE", t);
    const QStringList parole = t.split(u' ');
    for (int k = 1; k < parole.size() && k <= DivisioniMassime; ++k) {
        const QString prima = parole.first(k).join(u' ');
        const QString resto = parole.sliced(k).join(u' ');
        for (const auto& [uguale, inizio] : {std::pair{"COGNOME", "NOME"}, std::pair{"NOME", "COGNOME"}}) {
            c.valori << prima;
            rami << QStringLiteral("(UPPER(ATLETI.%1) = ? AND ").arg(QLatin1String(uguale)) + inizia(inizio, resto) +
                        u')';
        }
    }
    c.sql = QStringLiteral(" (") + rami.join(QStringLiteral(" OR ")) + u')';
    return c;
}

TIstruzioneSql ComponiQueryRicercaCartelle(const FiltroCartelle& filtro, TGuidaRicerca guida)
{
    const TIstruzioneSql atleta = CondizioneAtletaRicerca(filtro.testoAtleta);
    if (atleta.sql.isEmpty())
        return {ComponiQueryGrigliaCartelle(filtro), {}};
    // The conditions of the filter, then the athlete's (its values bound).
    QString condizione = ClausolaCartelle(filtro);
    if (condizione.isEmpty())
        condizione = QStringLiteral(" WHERE") + atleta.sql;
    else
        condizione += QStringLiteral(" AND") + atleta.sql;
    // An outer join is read from its left table: the order of the tables chooses the plan whatever the engine's
    // statistics say.
    const QString da =
        guida == tgrAtleti
            ? QStringLiteral(" FROM ATLETI LEFT OUTER JOIN CARTELLE ON CARTELLE.ATLETA_ID = ATLETI.ID LEFT OUTER JOIN "
                             "SPORT ON CARTELLE.SPORT_ID = SPORT.ID LEFT OUTER JOIN DOTTORI ON CARTELLE.DOTTORE_ID = "
                             "DOTTORI.ID")
            : QStringLiteral(" FROM CARTELLE LEFT OUTER JOIN ATLETI ON CARTELLE.ATLETA_ID = ATLETI.ID LEFT OUTER JOIN "
                             "SPORT ON CARTELLE.SPORT_ID = SPORT.ID LEFT OUTER JOIN DOTTORI ON CARTELLE.DOTTORE_ID = "
                             "DOTTORI.ID");
    // An athlete without records gives one row without a record: not one to list.
    if (guida == tgrAtleti)
        condizione += QStringLiteral(" AND CARTELLE.ANNO IS NOT NULL");
    return {SelectGriglia + da + condizione + Ordine, atleta.valori};
}

TIstruzioneSql ComponiConteggioAtletiRicerca(const QString& testo, int limite)
{
    const TIstruzioneSql atleta = CondizioneAtletaRicerca(testo);
    return {QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS UNO FROM ATLETI WHERE").arg(limite) +
                atleta.sql + u')',
            atleta.valori};
}
