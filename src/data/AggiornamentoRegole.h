#pragma once

#include <QStringList>

// The columns of the fitness rules for an archive made before them, as the schema declares them: the sport's table,
// age limits and counting (SPORT), the confirmation a doctor gives to go on past failed checks, the diagnosis,
// federation and notice days of a not-fit verdict (CARTELLE), the days the notices are due in (SETTINGS). A sport
// whose table is added here takes "A" or "B" from its statistics code where the code says so; the others are left
// to be set. Appends to errori one line per column that could not be added.
void AggiornaSchemaRegole(QStringList& errori);
