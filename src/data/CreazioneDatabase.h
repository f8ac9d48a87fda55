#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Creates a new database file for the embedded engine: the folder, the file (UTF-8), the schema, the reference
// data (municipalities, countries), a starter set of base-table values and the SETTINGS row 1.
// The file is made under a temporary name and renamed when complete; the folders it creates and the file are
// readable by their owner only. An existing file is never replaced.
// Returns false with the reason in *errore; a half-made file is removed.
bool CreaDatabase(const QString& percorso, const QString& utente, const QString& password, QString* errore);

// The statements of the schema, in order (also read by the upgrade, which adds what an older database lacks).
QStringList IstruzioniSchema();

// Loads the former municipalities of the reference data into COMUNISTORICI (within the caller's transaction).
bool CaricaComuniStorici(QSqlDatabase& db, QString* errore);
