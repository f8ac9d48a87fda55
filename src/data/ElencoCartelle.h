#pragma once

#include "data/Campi.h"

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
    QString statoPagamento; // STATOPAGAMENTOSTRING as the list shows it (older codes of the same status match)
    int idAsl = 0;
    QString siglaSport; // prefix of SPORT.SIGLA
    // The record search only: the start of the athlete's surname, name, "surname name", "name surname" or tax
    // code, as typed (any case). Bound as a value, never written into the statement.
    QString testoAtleta;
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

// The record search. With an athlete text, the query either reads the records newest first and keeps those whose
// athlete matches (tgrCartelle: the first rows come at once, but every record is read), or reads the matching
// athletes through their indexes and sorts their records (tgrAtleti: little to read, but nothing comes before the
// sort is done). The search picks the second when few athletes match. Without a text both are the record list's
// own query.
enum TGuidaRicerca
{
    tgrCartelle,
    tgrAtleti
};

// The text as the search compares it: blanks trimmed and single, capitals. Longer than a surname it is cut.
QString TestoAtletaRicerca(const QString& testo);
// " (UPPER(ATLETI.COGNOME) STARTING WITH ? OR ...)", one value per "?"; empty for an empty text. Every branch
// can be read through an index of ATLETI.
TIstruzioneSql CondizioneAtletaRicerca(const QString& testo);
// The grid's columns and order, the filter's conditions and the athlete text's.
TIstruzioneSql ComponiQueryRicercaCartelle(const FiltroCartelle& filtro, TGuidaRicerca guida);
// How many athletes match the text, counting at most `limite`.
TIstruzioneSql ComponiConteggioAtletiRicerca(const QString& testo, int limite);
