#pragma once

#include <QString>

// The database path read from Impostazioni.xml for this run.
QString& PercorsoArchivio();

// Start-up: finds or creates Impostazioni.xml, creates a missing embedded database, shows the login window and
// connects. True when the user confirmed the login; the two out values are filled only then.
bool AvvioProgramma(QString& nomeUtente, QString& percorsoDatabase);
