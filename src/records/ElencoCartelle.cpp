#include "records/ElencoCartelle.h"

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
    if (!filtro.statoPagamento.isEmpty())
        AggiungiCondizione(QStringLiteral(" STATOPAGAMENTOSTRING = ") + QuotaSQL(filtro.statoPagamento), condizione);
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
