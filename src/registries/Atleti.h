#pragma once

#include "data/Campi.h"

#include <QString>

// The athletes' table (ATLETI), each field declared once (data/Campi.h) in the order the statements write them,
// and the texts of the athlete list.

const TTabellaCampi& TabellaAtleti();

// The list's birth place: the town, with " (PR)" when the province is known; without a town, the nation.
QString LuogoNascitaAtleta(const QString& comune, const QString& provincia, const QString& nazione);
// The list's residence: the town, with " (PR)" when both are known, then " " and the address when there is one (so
// an address without a town begins with a blank).
QString ResidenzaAtleta(const QString& comune, const QString& provincia, const QString& indirizzo);
