#pragma once

#include <QStringList>

// Brings an older database up to date: adds SETTINGS.REPORT_WORD and SETTINGS.REPORT_EXCEL when they are missing.
// Returns the messages to show the user, one per column that could not be added; it never stops start-up.
QStringList AggiornaDatabase();
