#pragma once

#include "data/Campi.h"

#include <QDate>
#include <QString>

// The one SETTINGS row (ID 1) as the settings window edits it, each field declared once.

// Every column the window writes, in the order of its UPDATE. SCANNERGUID has no control of its own: the window
// gives the SANE name carried by the chosen scanner.
const TTabellaCampi& TabellaSettings();

// Reads the row; false when there is not exactly one (valori then untouched) or the statement failed (*errore).
bool LeggiImpostazioni(TValoriCampi& valori, QString* errore = nullptr);

// Writes the row inside the caller's transaction, creating it first when the table is empty. False with the
// database's message.
bool ScriviImpostazioni(const TValoriCampi& valori, QString* errore = nullptr);

// The resolution shown for a stored one: the value, or 96 when it is not above 0.
int DpiMostrati(int memorizzati);

// The date of the last backup (invalid: none yet) and the reminder's days (0: no reminder). False when there is no
// settings row or the statement failed (*errore).
bool UltimoBackup(QDate& data, int& giorniPromemoria, QString* errore = nullptr);
// Stores the date of a backup just written.
bool RegistraBackup(const QDate& data, QString* errore = nullptr);
// The reminder shown at start, or "" when none is due: more than giorni days since the last backup, or none yet.
QString PromemoriaBackup(const QDate& ultimo, int giorni, const QDate& oggi);
