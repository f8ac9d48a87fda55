#pragma once

#include "services/DatabaseLaterale.h"

#include <QString>

// A database file that comes from outside (an old archive to import, the copy inside a backup) may carry database
// triggers (ON CONNECT, ON TRANSACTION, DDL) that the engine would run with this program's rights the moment the
// file is attached: one could write into the archive in use through EXECUTE STATEMENT ... ON EXTERNAL. Such a file
// is attached only through the client library with the engine's database triggers off (isc_dpb_no_db_triggers,
// granted to SYSDBA and the file's owner, as the embedded engine makes us). Qt's driver cannot ask for that.

// Makes every trigger of the file inactive, attached with the database triggers off, so that the file may then be
// opened by QtSql without any of its code running. Only for a work copy this program made for itself: the file is
// changed. False with the engine's reason.
bool DisattivaTrigger(const ParametriConnessione& file, QString* errore);

// Makes the file's database triggers (on connection, transaction and DDL) inactive, leaving the tables' own: for a
// database restored from a backup that becomes an archive in use. This program's archives have none, so a backup
// from elsewhere can bring none into the engine that opens it at every start. False with the engine's reason.
bool DisattivaTriggerDiDatabase(const ParametriConnessione& file, QString* errore);

// Runs a query that reads one value (a check that the file answers), attached with the database triggers off.
// False with the engine's reason.
bool RispondeSenzaTrigger(const ParametriConnessione& file, const QString& sql, QString* errore);
