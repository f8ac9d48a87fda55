#pragma once

#include "data/dmErgalon.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// The backup archive: one zip file holding a consistent copy of the database, taken by the engine's own backup
// service (also while other workstations write: the copy is one snapshot), and every file under the central
// folder (templates, images, athletes' documents) under its path relative to it.

// The database copy's name inside the archive; a file of that name at the top of the central folder is left out.
inline constexpr const char* NomeCopiaDatabase = "Ergalon.fbk";

// "Ergalon_Backup_yyyy_MM_dd.zip" in the folder (the default destination).
QString NomeBackupPredefinito(const QString& cartella, const QDate& data);
// "Ergalonddmmyyyy.zip" in the folder (after the user chose one).
QString NomeBackupCartella(const QString& cartella, const QDate& data);

// Files whose contents are compressed already: stored as they are.
bool DaNonComprimere(const QString& file);

struct ParametriBackup
{
    QString destinazione; // the archive to write (replaced whole when it exists, only once complete)
    QString radice;       // the central folder; empty: the database alone
    ParametriConnessione database;
    QString password; // empty: not encrypted; otherwise every entry AES-256
};

// Writes the archive. avanzamento gets 0-100 (and may let the interface repaint). True with the number of files
// archived (the database copy counts as one); false with the reason in Italian, and no archive left behind.
bool EseguiBackup(const ParametriBackup& parametri, int& file, QString* errore,
                  const std::function<void(int)>& avanzamento = {});

// Only the documents part (the benchmark times it alone): every file under radice into a new archive.
bool ArchiviaCartella(const QString& radice, const QString& destinazione, int& file, QString* errore,
                      const QString& copiaDatabase = QString(), const QString& password = QString(),
                      const std::function<void(int)>& avanzamento = {}, const QStringList& esclusi = {});

// The engine's backup of a database (file path or host:path) into a local file. False with the engine's reason.
bool CopiaDatabase(const ParametriConnessione& database, const QString& copia, QString* errore);
// Creates a new database file from a copy (local file only). False with the engine's reason.
// perLettura, for a copy that is only read (an import): no index is activated and no validity constraint checked, so
// that old rows breaking them are restored all the same and can be reported one by one. attesa, when given, is
// called whenever the engine reports progress (the windows can repaint meanwhile).
bool RipristinaDatabase(const QString& copia, const ParametriConnessione& nuovo, QString* errore,
                        bool perLettura = false, const std::function<void()>& attesa = {});

// Unpacks an archive into an empty (or new) folder: the documents under their paths, the database restored as
// "Ergalon.fdb". Each file is checked against its stored checksum and the restored database by a query; any
// failure leaves the reason and the folder as far as it got. Entry names leaving the folder are refused.
bool RipristinaBackup(const QString& archivio, const QString& password, const QString& cartella,
                      const ParametriConnessione& credenziali, int& file, QString* errore);

// Replaces the program's archive (its database and the central folder's documents) with an archive's content.
// First a safety copy of the current state (the same backup, into copiaSicurezza); then everything is unpacked
// and checked beside what it replaces (every file against its checksum, the database restored into a new file
// and queried); only then, with the program's connection closed, the files are moved into place and the
// database file renamed over the current one, and the connection opened again. Documents not in the archive
// are left where they are. Any failure puts back what was moved and leaves the reason: the current archive
// stays as it was. Only for a database file: one on a server is replaced on the server itself.
bool SostituisciArchivio(const QString& archivio, const QString& password, const QString& radice,
                         const QString& copiaSicurezza, int& file, QString* errore);

// The safety copy's name for a replace: date and time, in the folder given.
QString NomeCopiaSicurezza(const QString& cartella, const QDateTime& istante);
