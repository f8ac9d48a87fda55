#pragma once

#include "records/ElencoCartelle.h"
#include "statistics/StatisticaTrimestrale.h"

#include <QDate>
#include <QString>

// Writing the statistics into their work files (copies of the templates).

// The heading texts of a table, as the window shows them.
struct IntestazioneStatistica
{
    QString trimestre;    // the quarter's text ("II Trimestre")
    QString anno;         // the year as typed
    QString asl;          // the health authority's name
    QString responsabile; // the person in charge
    QDate data;           // the day of the run
};

// Fills the work file of a table: heading texts, every counter of the table (zeros included) as a number, date
// and person in charge. False with the reason.
bool ScriviStatisticaFile(const QString& fileLavoro, const ContatoriStatistica& contatori,
                          const IntestazioneStatistica& intestazione, QString* errore = nullptr);

// The records of the filter into the work file of the records list, one row each from row 3 in the list's order.
// The same outcomes as the statistic (tstaNessunaCartella when no record matches; the work file is then left
// as the template). righe receives the rows written.
TEsitoStatistica EsportaElencoCartelle(const FiltroCartelle& filtro, const QString& fileLavoro, int& righe,
                                       QString& errore, const AvanzamentoStatistica& avanzamento = {});
