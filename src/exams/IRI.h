#pragma once

#include <QString>

// The recovery index of the ECG after exertion, from the heart beats counted between the 60th and the 90th second
// of recovery. The exam window and the prints share these, so that both show the same figure and class.

// 18000 / (count x 5.5) with one decimal, truncated (never rounded): 50 gives 65.4, 66 gives 49.5; 0 gives 0.
double CalcolaIRI(int battiti);
// The class of the count itself (not of the index), as the object of the IRI class list: 0 none (count 0 or
// below), 5 "Ottimo" (below 33), 4 "Buono" (below 41), 3 "Discreto" (below 55), 2 "Sufficiente" (below 66),
// 1 "Insufficiente" (66 and above).
int ClasseIRI(double battiti);
// The index as shown: shortest decimal form with a comma (65,4; 0).
QString IRIInTesto(double iri);
