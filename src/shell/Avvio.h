#pragma once

#include <QString>

// The database path read from Impostazioni.xml for this run.
QString& PercorsoArchivio();

// A relative database path is taken from the data folder (CartellaDati: the program's folder for a portable copy),
// not from the current folder, which depends on how the program was started; server paths and absolute paths are
// left as they are.
QString PercorsoAssoluto(const QString& database);

// Start-up: finds or creates Impostazioni.xml, creates a missing embedded database (unasked only on the very first
// start, at the default path; otherwise the user chooses), shows the login window and connects. True when the user
// confirmed the login; the two out values are filled only then.
bool AvvioProgramma(QString& nomeUtente, QString& percorsoDatabase);

// Set by --prepara: AvvioProgramma stops before the login (and returns false) once the configuration file is
// there and a missing archive was created, so that a set-up script can prepare a workstation without windows.
bool& SoloPreparazione();
