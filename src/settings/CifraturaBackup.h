#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QFile;

// An encrypted backup is the whole zip sealed in one container that shows nothing but its size: no entry names,
// no count. The key comes from the password through Argon2id (salt and cost in the header); the content is
// sealed in blocks with XChaCha20-Poly1305 (libsodium's secretstream), so a changed, reordered or missing block
// is detected; a check value of the key tells a wrong password from a damaged file.

// Bytes of a step done so far; false from it asks the step to stop.
using PassiFatti = std::function<bool(qint64)>;

// True when the file starts as an encrypted backup.
bool EBackupCifrato(const QString& file);

// Creates a new file readable and writable by its owner only from its first byte; an existing name (or a link
// standing there) is refused. Opened for writing in file.
bool CreaFileRiservato(QFile& file, const QString& percorso, QString* errore);

// Seals chiaro into cifrato (a new private file). False with the reason; annullato when fatti asked to stop.
bool CifraBackup(const QString& chiaro, const QString& cifrato, const QString& password, QString* errore,
                 const PassiFatti& fatti = {}, bool* annullato = nullptr);

// Opens cifrato into chiaro (a new private file). False with the reason in Italian: a wrong password and a
// damaged or cut file are told apart (passwordErrata).
bool DecifraBackup(const QString& cifrato, const QString& chiaro, const QString& password, QString* errore,
                   const PassiFatti& fatti = {}, bool* annullato = nullptr, bool* passwordErrata = nullptr);

// The command line's --apri-backup: asks the password on the terminal (not shown as typed) or reads it from the
// standard input, and opens the encrypted backup into uscita. The exit code: 0 done, 1 failed (the reason on the
// standard error).
int ApriBackupDaTerminale(const QString& archivio, const QString& uscita);
