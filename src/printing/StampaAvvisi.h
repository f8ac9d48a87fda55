#pragma once

#include "data/Costanti.h"

#include <QStringList>

// The notices of a not-fit record, each "Avviso non idoneità <recipient> del dd-mm-yyyy.pdf" in the record's folder,
// written through the report engine from the template of rules/AvvisiNonIdoneita.h; the day each was written is
// stored with the record. Then printed (direct printing) or the folder opened. A record that is not "Non Idoneo",
// or has no diagnosis, is refused with a message; a notice that fails is reported and the others go on. Returns the
// files written.
QStringList StampaAvvisiNonIdoneita(int anno, int numero, const TSettingStampe& impostazioni);
