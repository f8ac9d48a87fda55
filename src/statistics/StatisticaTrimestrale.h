#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>

// The quarterly statistics for the health authority: Table A and Table B count the records of one quarter by
// verdict, sex, age band and sport group.

enum TTabellaStatistica
{
    ttstA = 0,
    ttstB
};

constexpr int NumeroIdoneita = 3; // "Idoneo", "Sospeso", "Non Idoneo"
constexpr int NumeroSessi = 2;    // "Maschile", "Femminile"
constexpr int NumeroFasce = 3;    // under 18, 18 to 39, 40 and over
constexpr int MassimoGruppi = 10;

// 7 groups for Table A, 10 for Table B; the last one holds the disabled athletes.
int NumeroGruppi(TTabellaStatistica tabella);
// "A" or "B".
QString LetteraTabella(TTabellaStatistica tabella);

// Position of a stored value in its dimension; -1 when it is none of the counted values.
int IndiceIdoneita(const QString& idoneita);
int IndiceSesso(const QString& sesso);
int FasciaEta(int anni);
// The group of a sport's statistics code in the table; a disabled athlete goes to the last group whatever the
// sport.
int IndiceGruppo(TTabellaStatistica tabella, const QString& sportStatistiche, bool disabile);

// A record of the quarter that no counter takes, and why (so that it can be mended and the run repeated).
struct CartellaEsclusa
{
    int numero = 0;
    int anno = 0;
    QString atleta; // surname and name
    QString motivo;
};

// The counters of one table, all 0 at the start.
struct ContatoriStatistica
{
    TTabellaStatistica tabella = ttstA;
    std::array<int, NumeroIdoneita * NumeroSessi * NumeroFasce * MassimoGruppi> conta{};
    int righeLette = 0;             // records of the quarter and table read
    int righeContate = 0;           // of them, those that fell into a counter
    QList<CartellaEsclusa> escluse; // the others, in the order read

    int& operator()(int idoneita, int sesso, int fascia, int gruppo)
    {
        return conta[((idoneita * NumeroSessi + sesso) * NumeroFasce + fascia) * MassimoGruppi + gruppo];
    }
    int valore(int idoneita, int sesso, int fascia, int gruppo) const
    {
        return conta[((idoneita * NumeroSessi + sesso) * NumeroFasce + fascia) * MassimoGruppi + gruppo];
    }
    int totale() const;
};

// First and last day of a quarter (1 to 4) of a year; false (dates invalid) for any other quarter or a year
// outside 1 to 9999.
bool DateTrimestre(int trimestre, int anno, QDate& primo, QDate& ultimo);

// The one statement a table's statistic reads: the records whose visit falls in [first day, day after the last)
// and whose sport's code begins with the table's letter, with perAsl of one health authority only. Three bound
// values (the two bounds and the prefix), and the authority's key with perAsl.
QString ComponiQueryStatistica(bool perAsl = false);

enum TEsitoStatistica
{
    tstaCompletata,
    tstaParametriErrati, // quarter or year not valid
    tstaNessunaCartella, // no record of the quarter and table
    tstaAnnullata,       // stopped by the user
    tstaErrore           // the statement failed (reason in errore)
};

// Called every so many rows with the rows read so far; returning false stops the run.
using AvanzamentoStatistica = std::function<bool(int righe)>;

// Counts the records of the quarter into contatori (reset first): those of the health authority idAsl
// (CARTELLE.ASL_ID), or of every authority with idAsl 0. The age is taken at the visit date, so that a statistic run
// again later gives the same counts. A record whose verdict, sex or sport group is none of the counted ones is listed
// in contatori.escluse with the reason.
TEsitoStatistica GeneraStatisticaTrimestrale(TTabellaStatistica tabella, int trimestre, int anno,
                                             ContatoriStatistica& contatori, QString& errore,
                                             const AvanzamentoStatistica& avanzamento = {}, int idAsl = 0);

// The run's account: records read, counted and left out.
QString RiepilogoStatistica(const ContatoriStatistica& contatori);
// The note under a table's heading: what it counts, whose records (asl empty: every authority's) and how the age is
// taken.
QString NotaStatistica(TTabellaStatistica tabella, const QString& asl);

// The worksheet layout of the two tables: row of the first group, and the cells of the heading texts.
struct LayoutStatistica
{
    int rigaPrimoGruppo; // 1-based sheet row of group 0
    QString cellaTrimestre;
    QString cellaAnno;
    QString cellaDipartimento;
    QString cellaData;
    QString cellaResponsabile;
    QString cellaNota; // the note under the heading: whose records, and the age at the visit
};
LayoutStatistica Layout(TTabellaStatistica tabella);

// Cell name ("S27") of a counter: column H + 6 × verdict + 3 × sex + band, row of the group.
QString CellaContatore(TTabellaStatistica tabella, int idoneita, int sesso, int fascia, int gruppo);
// Column letters of a 0-based column index (0 → "A", 25 → "Z", 26 → "AA").
QString LettereColonna(int colonna);
