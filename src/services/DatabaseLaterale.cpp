/*
 * Opens side connections to Firebird databases through QtSql under unique names and removes them
 * when their owner is destroyed, and turns the engine's status vectors into readable text. A
 * TDatabaseLaterale is constructed, then opened with apri, then queried through db().
 * EServerRemoto tells a server address from a plain file path by looking at the text before the
 * first colon.
 */
#include "services/DatabaseLaterale.h"

#include <QSqlError>
#include <QUuid>

#include <ibase.h>

QString TestoStatoMotore(const intptr_t* stato)
{
    QString testo;
    char buffer[512];
    const ISC_STATUS* p = stato;
    // fb_interpret copies the next message into the buffer and moves p past it, returning zero
    // after the last one, so each turn of the loop adds one message.
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        if (!testo.isEmpty())
            testo += QStringLiteral(" - ");
        testo += QString::fromLocal8Bit(buffer);
    }
    return testo;
}

bool EServerRemoto(const QString& database)
{
    // "C:/..." style drive letters are not servers; a server name is longer than one letter.
    const int dueePunti = database.indexOf(u':');
    // Example: "C:/dati.fdb" has its colon at index 1 and "dati.fdb" has none (-1), so both are
    // files; "srv/3050:/db.fdb" gives the host "srv/3050", with one slash, so it is a server.
    if (dueePunti <= 1)
        return false;
    const QString host = database.left(dueePunti);
    return !host.contains(u'\\') && host.count(u'/') <= 1 && !host.startsWith(u'/') && !host.startsWith(u'.');
}

TDatabaseLaterale::TDatabaseLaterale(const QString& scopo)
    : m_nome(scopo + u'-' + QUuid::createUuid().toString(QUuid::Id128))
{
}

TDatabaseLaterale::~TDatabaseLaterale()
{
    if (!m_aggiunta)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

bool TDatabaseLaterale::apri(const ParametriConnessione& parametri, const QString& opzioni, QString* errore)
{
    // Set before addDatabase so that the destructor removes the connection even when open fails.
    m_aggiunta = true;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nome);
    db.setDatabaseName(parametri.database);
    db.setUserName(parametri.utente);
    db.setPassword(parametri.password);
    db.setConnectOptions(opzioni);
    db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (db.open())
        return true;
    if (errore)
        *errore = db.lastError().text();
    return false;
}

QSqlDatabase TDatabaseLaterale::db() const
{
    return QSqlDatabase::database(m_nome, false);
}
