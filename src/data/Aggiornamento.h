#pragma once

#include <QStringList>

// Brings an older database up to date: adds SETTINGS.REPORT_WORD and SETTINGS.REPORT_EXCEL when they are missing,
// creates the missing key sequences (data/Chiavi.h), widens a UTENTI.PSW too narrow for a password hash, and adds
// the change counters VERSIONE of CARTELLE, ESAMI and the registries (0 for the rows already there) with their
// triggers, the table of deleted record numbers with the triggers that keep a record's identity (the exams of
// records no longer there are kept, reported once among the messages, and their numbers never given again),
// the table of former municipalities COMUNISTORICI with its reference rows, the index of the athlete list's order,
// the indexes of the record search that are missing, the index of the certificates' expiry, the unique index of the
// user names, and the practice's header columns of SETTINGS (STUDIONOME, STUDIOINDIRIZZO, STUDIOPARTITAIVA,
// STUDIOTELEFONO) with the backup reminder's (ULTIMOBACKUP, GIORNIPROMEMORIABACKUP); turns whole-number
// echocardiogram measures into numbers with decimals. An archive of the previous version, whose texts have no
// character set, is not converted here: a message says to import it. Returns the messages to show the user, one per
// column that could not be added; it never stops start-up.
QStringList AggiornaDatabase();

// For the upgrade's steps: whether the object named exists (sql ends with "... = ", the quoted name is added), and
// the schema's statements that begin with one of the texts run in the schema's order, each committed on its own.
// False with the engine's reason.
bool EsisteOggetto(const QString& sql, const QString& nome, bool& esiste, QString* errore);
bool EseguiDalloSchema(const QStringList& inizi, QString* errore);
