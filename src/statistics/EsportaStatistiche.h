#pragma once

#include "data/ElencoCartelle.h"
#include "statistics/StatisticaTrimestrale.h"

#include <QDate>
#include <QString>

class TScrittoreFoglio;

// Writing the statistics into their work files (copies of the templates).

// The heading texts of a table, as the window shows them.
struct IntestazioneStatistica
{
    QString trimestre;    // the quarter's text ("II Trimestre")
    QString anno;         // the year as typed
    QString asl;          // the health authority's name; empty for every authority's records
    QString responsabile; // the person in charge
    QDate data;           // the day of the run
};

// Fills the work file of a table with the writer: heading texts and the note under them, every counter of the table
// (zeros included) as a number, date and person in charge, and a sheet "Cartelle non contate" with the run's account
// and the records left out. False with the reason (foglio.annullato() tells a stop on request).
bool ScriviStatistica(TScrittoreFoglio& foglio, const QString& fileLavoro, const ContatoriStatistica& contatori,
                      const IntestazioneStatistica& intestazione, QString* errore = nullptr);
// The same with the direct writer (.xlsx).
bool ScriviStatisticaFile(const QString& fileLavoro, const ContatoriStatistica& contatori,
                          const IntestazioneStatistica& intestazione, QString* errore = nullptr);

// The records of the filter into the work file of the records list, one row each from row 3 in the list's order:
// number and year as numbers (format "0"), the other seven as texts (format "@"). The same outcomes as the
// statistic (tstaNessunaCartella when no record matches; the work file is then left as the template;
// tstaAnnullata also when the writer was stopped). righe receives the rows written.
TEsitoStatistica EsportaElencoCartelle(TScrittoreFoglio& foglio, const FiltroCartelle& filtro,
                                       const QString& fileLavoro, int& righe, QString& errore,
                                       const AvanzamentoStatistica& avanzamento = {});
// The same with the direct writer.
TEsitoStatistica EsportaElencoCartelle(const FiltroCartelle& filtro, const QString& fileLavoro, int& righe,
                                       QString& errore, const AvanzamentoStatistica& avanzamento = {});
