#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

// Where a database lies and how to reach it, as read from Impostazioni.xml.
struct ParametriConnessione
{
    QString database; // a file path (embedded engine) or "host:path" / "host/port:path" (Firebird server)
    QString utente;
    QString password;
};

// True when the database text names a server ("host:path", "host/port:path"); a plain path is a file for the
// embedded engine.
bool EServerRemoto(const QString& database);

// The engine's text of a status vector (ISC_STATUS*, the client library's error report), messages joined by " - ".
QString TestoStatoMotore(const intptr_t* stato);

// A connection of its own to a database other than the archive in use (one being created, an old archive being
// imported), closed and removed when it goes out of scope, after the queries made on it. Numbers with a scale are
// read as numbers, not as texts.
class TDatabaseLaterale
{
public:
    // scopo: the start of the connection's name (it says what the connection is for in the engine's monitoring).
    explicit TDatabaseLaterale(const QString& scopo);
    ~TDatabaseLaterale();
    TDatabaseLaterale(const TDatabaseLaterale&) = delete;
    TDatabaseLaterale& operator=(const TDatabaseLaterale&) = delete;

    // opzioni: the driver's connection options ("ISC_DPB_LC_CTYPE=UTF8"; "" reads the bytes as they are stored).
    // False with the engine's reason.
    bool apri(const ParametriConnessione& parametri, const QString& opzioni, QString* errore);
    QSqlDatabase db() const;

private:
    QString m_nome;
    bool m_aggiunta = false;
};
