#pragma once

#include <QString>

// Creates a new database file for the embedded engine: the folder, the file (UTF-8), the schema, the reference
// data (municipalities, countries), a starter set of base-table values and the SETTINGS row 1.
// Returns false with the reason in *errore; a half-made file is removed.
bool CreaDatabase(const QString& percorso, const QString& utente, const QString& password, QString* errore);
