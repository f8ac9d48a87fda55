#pragma once

#include <QString>

class QWidget;

// The database path read from Impostazioni.xml for this run.
QString& PercorsoArchivio();

// A relative database path is taken from the data folder (CartellaDati: the program's folder for a portable copy),
// not from the current folder, which depends on how the program was started; server paths and absolute paths are
// left as they are.
QString PercorsoAssoluto(const QString& database);

// Start-up: finds or creates Impostazioni.xml; where its database file is missing, lets the user create a new empty
// archive there or import the previous version's; shows the login window and connects. True when the user confirmed
// the login; the two out values are filled only then.
bool AvvioProgramma(QString& nomeUtente, QString& percorsoDatabase);

// Puts the archive at percorso (a local file) in use while the program runs: the login window on it, then
// Impostazioni.xml is made to point at it and the connection reopened. The account of the database stays the same.
// False, with the previous archive in use again, when the login is cancelled or the configuration cannot be written.
bool PassaAdArchivio(const QString& percorso, QString& nomeUtente, QWidget* parent = nullptr);

// Set by --prepara: AvvioProgramma stops before the login (and returns false) once the configuration file is
// there and a missing archive was created, so that a set-up script can prepare a workstation without windows.
bool& SoloPreparazione();
