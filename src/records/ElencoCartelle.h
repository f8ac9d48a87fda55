#pragma once

#include <QDate>
#include <QString>

// The filters of the record list; every field is optional (0, an invalid date or an empty text leaves it out).
struct FiltroCartelle
{
    int numero = 0;
    int anno = 0;
    int idAtleta = 0;
    int idSocieta = 0;
    QDate dataVisitaDa;
    QDate dataVisitaA;
    QDate dataChiusuraDa;
    QDate dataChiusuraA;
    QString idoneita;       // IDONEITASTRING as stored
    QString statoPagamento; // STATOPAGAMENTOSTRING as stored
    int idAsl = 0;
    QString siglaSport; // prefix of SPORT.SIGLA
};

// The SELECT of the record list, newest year first and highest number first within a year. The main window, the
// record search and the statistics read it; the statistics also read its further columns.
QString ComponiQueryCartelle(const FiltroCartelle& filtro);

// The same rows with only the columns the record grid shows (and only the joins they and the filters need), in
// the same order.
QString ComponiQueryGrigliaCartelle(const FiltroCartelle& filtro);

// The number of rows the same SELECT returns, for the progress window of a load read once from first to last row.
QString ComponiConteggioCartelle(const FiltroCartelle& filtro);

// A count with a condition reads every record it passes (about a tenth of the list's own fetch); a count with none
// does not. So when the visit range is the only filter and few records fall outside it, the list counts faster as
// every record less those outside. The first: the records outside the range, at most `limite` (empty when other
// filters are set); the second: every record.
QString ComponiConteggioFuoriIntervallo(const FiltroCartelle& filtro, int limite);
QString ComponiConteggioTutteLeCartelle();
