/*
 * Builds a new database file for the embedded engine and fills it with the schema from a bundled
 * SQL script, reference data from bundled CSV files, starter base-table rows and the one SETTINGS
 * row. CreaDatabase refuses an existing path, makes the folder and creates the file under a
 * temporary name. It then opens that file through a side connection, runs PopolaDatabase and
 * renames the file into place; on any failure the temporary file is removed. PopolaDatabase runs
 * the schema first, then loads all data in one transaction, and only after the commit moves each
 * sequence past the loaded keys.
 */
#include "data/CreazioneDatabase.h"

#include "data/Chiavi.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "services/FileRiservati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>
#include <QUuid>

#include <ibase.h>

QStringList IstruzioniSchema()
{
    QFile f(QStringLiteral(":/ergalon/schema.sql"));
    f.open(QIODevice::ReadOnly | QIODevice::Text);
    // Statements end with ";", or with the terminator a "SET TERM x ;" line chooses (trigger bodies hold ";").
    QStringList istruzioni;
    QString terminatore = QStringLiteral(";");
    QString corrente;
    // Each line is appended with its newline, then every terminator found in the buffer cuts off
    // one statement; text after the last terminator waits for the following lines, so one
    // statement may span many lines and one line may hold several statements.
    for (const QString& riga : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString pulita = riga.trimmed();
        // Only lines that start with "--" are skipped; a comment after code on the same line stays
        // in the statement.
        if (pulita.startsWith(QStringLiteral("--")))
            continue;
        if (pulita.startsWith(QStringLiteral("SET TERM "), Qt::CaseInsensitive)) {
            // mid(9) skips "SET TERM " and the first word becomes the terminator: "SET TERM ^ ;"
            // gives "^". The SET TERM line itself is never added to any statement.
            terminatore = pulita.mid(9).section(u' ', 0, 0);
            continue;
        }
        corrente += riga + u'\n';
        int fine;
        while ((fine = corrente.indexOf(terminatore)) >= 0) {
            const QString istruzione = corrente.left(fine).trimmed();
            if (!istruzione.isEmpty())
                istruzioni << istruzione;
            corrente = corrente.mid(fine + terminatore.size());
        }
    }
    // Text left without a terminator at the end of the script becomes a last statement.
    if (!corrente.trimmed().isEmpty())
        istruzioni << corrente.trimmed();
    return istruzioni;
}

namespace {

// No connection exists yet, so the file is created through the engine's client API with an
// immediate CREATE DATABASE on empty handles; that call leaves db attached, and the detach
// releases it.
bool CreaFile(const QString& percorso, const QString& utente, const QString& password, QString* errore)
{
    ISC_STATUS_ARRAY stato{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = (QStringLiteral("CREATE DATABASE ") + QuotaSQL(percorso) + QStringLiteral(" USER ") +
                            QuotaSQL(utente) + QStringLiteral(" PASSWORD ") + QuotaSQL(password) +
                            QStringLiteral(" PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8"))
                               .toUtf8();
    if (isc_dsql_execute_immediate(stato, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        *errore = TestoStatoMotore(stato);
        return false;
    }
    isc_detach_database(stato, &db);
    return true;
}

// Creates the missing folders of the path, each readable by its owner only (it will hold patient data).
bool CreaCartellaPrivata(const QString& cartella, QString* errore)
{
    // The check on isDir also fails when the path exists but is not a folder.
    if (const QString mancata = CreaCartelleRiservate(cartella); !mancata.isEmpty()) {
        *errore = QStringLiteral("Impossibile creare la cartella ") + mancata;
        return false;
    }
    if (!QFileInfo(cartella).isDir()) {
        *errore = QStringLiteral("Impossibile creare la cartella ") + cartella;
        return false;
    }
    return true;
}

// Loads a ";"-separated UTF-8 file with a header line into a table, with one prepared INSERT.
bool CaricaCsv(QSqlDatabase& db, const QString& risorsa, const QString& insert, int colonne, QString* errore,
               const std::function<QVariantList(const QStringList&)>& valori)
{
    QFile f(risorsa);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errore = QStringLiteral("Dati di riferimento non trovati: ") + risorsa;
        return false;
    }
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // The first line is read and discarded whatever it holds.
    in.readLine(); // header
    SqlQuery q(db);
    while (!in.atEnd()) {
        const QString riga = in.readLine();
        if (riga.trimmed().isEmpty())
            continue;
        QStringList campi = riga.split(u';');
        // Short rows are padded with empty texts so the value function can index every column up
        // to colonne − 1 without going out of range.
        while (campi.size() < colonne)
            campi << QString();
        // Stops at the first failed insert; the rows already inserted stay for the caller's
        // transaction to roll back.
        if (!q.esegui(insert, valori(campi))) {
            *errore = q.errore();
            return false;
        }
    }
    return true;
}

} // namespace

bool CaricaComuniStorici(QSqlDatabase& db, QString* errore)
{
    return CaricaCsv(
        db, QStringLiteral(":/ergalon/comuni-storici.csv"),
        QStringLiteral("INSERT INTO COMUNISTORICI (NOME, SIGLAPROVINCIA, CODICEBELFIORE) VALUES (?, ?, ?)"), 3, errore,
        [](const QStringList& c) {
            return QVariantList{c[0], c[1], c[2]};
        });
}

namespace {

bool PopolaDatabase(QSqlDatabase& db, QString* errore)
{
    {
        SqlQuery q(db);
        // The schema runs outside the data transaction; the error carries the first 200 characters
        // of the failing statement.
        for (const QString& s : IstruzioniSchema()) {
            if (!q.esegui(s)) {
                *errore = q.errore() + QStringLiteral("\n") + s.left(200);
                return false;
            }
        }
    }
    if (!db.transaction()) {
        *errore = db.lastError().text();
        return false;
    }
    auto testoONull = [](const QString& t) {
        // An empty text is bound as a typed NULL rather than as "", so a country without a code
        // stores NULL.
        return t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
    };
    int idTabellaBase = 0;
    // The loads are chained with &&, so they stop at the first failure, which has already written
    // *errore.
    const bool ok =
        CaricaCsv(db, QStringLiteral(":/ergalon/comuni.csv"),
                  QStringLiteral("INSERT INTO COMUNI (NOME, SIGLAPROVINCIA, CAP, CODICEBELFIORE) VALUES (?, ?, ?, ?)"),
                  4, errore,
                  [](const QStringList& c) {
                      return QVariantList{c[0], c[1], c[2], c[3]};
                  }) &&
        CaricaComuniStorici(db, errore) &&
        CaricaCsv(db, QStringLiteral(":/ergalon/nazioni.csv"),
                  QStringLiteral("INSERT INTO NAZIONI (ID, NOME, CODICEBELFIORE) VALUES (?, ?, ?)"), 3, errore,
                  [&](const QStringList& c) {
                      return QVariantList{c[0].toInt(), c[1], testoONull(c[2])};
                  }) &&
        CaricaCsv(
            db, QStringLiteral(":/ergalon/tabellabase.csv"),
            QStringLiteral("INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE, ISDEFAULT) VALUES (?, ?, ?, ?)"),
            3, errore, [&](const QStringList& c) {
                // The file has no ID column: rows are numbered 1, 2, 3… in file order
                // (pre-increment, so the first row gets 1). A non-numeric ISDEFAULT gives 0.
                return QVariantList{++idTabellaBase, c[0].toInt(), c[1], c[2].toInt()};
            });
    if (!ok) {
        db.rollback();
        return false;
    }
    {
        SqlQuery q(db);
        if (!q.esegui(QStringLiteral("INSERT INTO SETTINGS (ID, STAMPAREPORT, NUMEROCOPIESTAMPA, REPORT_WORD, "
                                     "REPORT_EXCEL, SCANNERDPIX, SCANNERDPIY) VALUES (1, 0, 1, 0, 0, 96, 96)"))) {
            *errore = q.errore();
            db.rollback();
            return false;
        }
    }
    // Sequences are aligned only after the commit, against the rows now stored.
    if (!db.commit()) {
        *errore = db.lastError().text();
        return false;
    }
    // The starter rows carry their own keys: each sequence starts past them.
    for (const QString& tabella : TabelleConSequenza()) {
        if (!AllineaSequenza(db, tabella, errore))
            return false;
    }
    return true;
}

} // namespace

bool CreaDatabase(const QString& percorso, const QString& utente, const QString& password, QString* errore)
{
    QString scarto;
    // A null errore is redirected to a local string, so every later step can write the reason
    // without checking.
    if (!errore)
        errore = &scarto;
    const QFileInfo info(percorso);
    if (info.exists()) {
        *errore = QStringLiteral("Il file ") + info.absoluteFilePath() + QStringLiteral(" esiste già.");
        return false;
    }
    if (!CreaCartellaPrivata(info.absolutePath(), errore))
        return false;
    // Made under a private name beside the final one and renamed only when complete: an interrupted creation leaves
    // no file at the archive's path, so the next start does not take a broken file for the archive.
    const QString temporaneo = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                               QStringLiteral(".creazione-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!CreaFile(temporaneo, utente, password, errore)) {
        QFile::remove(temporaneo);
        return false;
    }
    QFile::setPermissions(temporaneo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    bool ok = false;
    {
        TDatabaseLaterale nuovo(QStringLiteral("creazione"));
        ok = nuovo.apri({temporaneo, utente, password}, QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"), errore);
        if (ok) {
            QSqlDatabase db = nuovo.db();
            ok = PopolaDatabase(db, errore);
        }
    }
    // Rename does not overwrite: if a file appeared at the final path meanwhile, creation fails
    // and the temporary file is removed.
    if (ok && !QFile::rename(temporaneo, info.absoluteFilePath())) {
        *errore = QStringLiteral("Impossibile dare al nuovo archivio il nome ") + info.absoluteFilePath();
        ok = false;
    }
    if (!ok)
        QFile::remove(temporaneo);
    return ok;
}
