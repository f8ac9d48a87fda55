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

// Progress of a backup, restore or replace: the share done, 0-100, by bytes. False from it asks the operation to
// stop; it then ends leaving everything as it was.
using Avanzamento = std::function<bool(int)>;

struct ParametriBackup
{
    QString destinazione; // the archive to write (replaced whole when it exists, only once complete)
    QString radice;       // the central folder; empty: the database alone
    ParametriConnessione database;
    QString password; // empty: not encrypted; otherwise the whole archive sealed (CifraturaBackup.h)
};

// Writes the archive: private to its owner from its first byte, built under a work name and renamed over the
// previous one in one step once complete. True with the number of files archived (the database copy counts as
// one); false with the reason in Italian, and no archive nor work file left behind (the previous one intact).
bool EseguiBackup(const ParametriBackup& parametri, int& file, QString* errore, const Avanzamento& avanzamento = {});

// Only the documents part (the benchmark times it alone): every file under radice into a new archive.
bool ArchiviaCartella(const QString& radice, const QString& destinazione, int& file, QString* errore,
                      const QString& password = QString(), const Avanzamento& avanzamento = {});

// The engine's backup of a database (file path or host:path) into a new local file, private to its owner.
// scritti gets the bytes written so far. False with the engine's reason.
bool CopiaDatabase(const ParametriConnessione& database, const QString& copia, QString* errore,
                   const std::function<void(qint64)>& scritti = {});
// Creates a new database file from a copy (local file only). False with the engine's reason.
// perLettura, for a copy that is only read (an import): no index is activated and no validity constraint checked, so
// that old rows breaking them are restored all the same and can be reported one by one. attesa, when given, is
// called whenever the engine reports progress (the windows can repaint meanwhile).
bool RipristinaDatabase(const QString& copia, const ParametriConnessione& nuovo, QString* errore,
                        bool perLettura = false, const std::function<void()>& attesa = {});

// Unpacks an archive (an encrypted one with its password) into an empty (or new) folder: the documents under
// their paths, the database restored as "Ergalon.fdb", every file its owner's only. Each file is checked against its
// stored checksum and the restored database by a query. Refused before anything is written: names leaving the
// folder, more than the free space, a compression no writer reaches; an entry giving more than it declared stops
// the restore. Any failure leaves the reason and the folder as it was found.
bool RipristinaBackup(const QString& archivio, const QString& password, const QString& cartella,
                      const ParametriConnessione& credenziali, int& file, QString* errore,
                      const Avanzamento& avanzamento = {});

// Replaces the program's archive (its database and the central folder's documents) with an archive's content.
// Only regular files are replaced: an entry where the central folder holds a folder, a link or anything but a
// file is refused with its name before anything is done. First a safety copy of the current state (the same
// backup, encrypted with the same password, into copiaSicurezza); then everything is unpacked and checked beside
// what it replaces (every file against its checksum, the database restored into a new file and queried); only
// then, with the program's connection closed, a journal is written and the files are moved into place and the
// database file renamed over the current one, and the connection opened again. Documents not in the archive
// are left where they are. Any failure puts back what was moved and leaves the reason: the current archive
// stays as it was; a crash during the moves is ended at the next start (ConcludiSostituzioneInterrotta). Only for
// a database file: one on a server is replaced on the server itself.
bool SostituisciArchivio(const QString& archivio, const QString& password, const QString& radice,
                         const QString& copiaSicurezza, int& file, QString* errore,
                         const Avanzamento& avanzamento = {});

// At start, before the database is opened: a replace of it stopped half-way is completed (or, when it cannot be,
// the previous state put back) and its leftovers removed. messaggio says which (empty when there was none). False
// when neither could be done; messaggio then says where things are.
bool ConcludiSostituzioneInterrotta(const QString& database, QString& messaggio);

// Removes the work files (partial archives, database copies, prepared folders) left by a backup, restore or
// replace whose process died before it ended. Run at start and by each backup, restore and replace.
void RimuoviLavoriInterrotti();

// Test seam: called at each step of a replace's switch (1 journal written, 2 a first document set aside, 3 the
// documents in place, 4 the database in place, 5 leftovers removed but the journal).
void ImpostaSondaSostituzione(std::function<void(int)> sonda);

// The safety copy's name for a replace: date and time, in the folder given.
QString NomeCopiaSicurezza(const QString& cartella, const QDateTime& istante);
