#pragma once

#include "data/Costanti.h"

// Loaders of the one SETTINGS row. With no row, or more than one, the record is left as it was and the loader
// returns false; a failing statement goes to the application's error display.

// The twelve default texts (null where the column is NULL).
bool CaricaSettingsDefault(TSettingsDefault& impostazioni);
// Folders (each PATHDOCUMENTI + "/" + its sub-folder; empty when PATHDOCUMENTI is) and print options.
bool CaricaSettingStampe(TSettingStampe& impostazioni);
