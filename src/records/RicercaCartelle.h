#pragma once

#include "data/Campi.h"
#include "data/ElencoCartelle.h"

#include <QString>

// The record search over every year: the number, year, athlete and club of the record, and the start of an
// athlete's surname, name or tax code as the user types it.

// Up to this many matching athletes their records are read through the athletes and sorted (a few thousand
// records at most, sorted in a few tens of milliseconds); beyond, the records are read newest first, which
// shows the first rows at once whatever the number of matches.
constexpr int AtletiRicercaPerAtleta = 400;

// The statement of the search for the filter, with its values: with an athlete text, first counts the matching
// athletes (at most one more than the limit) to choose how the records are read. False with the database's
// message when the count fails.
bool IstruzioneRicercaCartelle(const FiltroCartelle& filtro, TIstruzioneSql& istruzione, QString* errore = nullptr);

// Every statement the search can compose for a filter of this shape (both ways of reading, and the count):
// what the plan check goes through.
QList<TIstruzioneSql> IstruzioniPossibiliRicerca(const FiltroCartelle& filtro);
