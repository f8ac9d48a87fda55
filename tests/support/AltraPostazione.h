/*
 * Opens a second connection, cloned from the program's database settings under a fixed name, so a
 * test can act on the data as another workstation would. The constructor opens it and keeps any
 * open error; esegui runs one statement on it and stores the query's message for errore(); the
 * destructor closes the connection and removes it by name.
 */
#pragma once

#include "data/Query.h"
#include "data/dmErgalon.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Another workstation on the same database: a second connection of its own, whose statements commit at once.
class AltraPostazione
{
public:
    AltraPostazione()
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(DataModule().dbErgalon(), QLatin1String(Nome));
        m_aperta = db.open();
        if (!m_aperta)
            m_errore = db.lastError().text();
    }
    ~AltraPostazione()
    {
        QSqlDatabase::database(QLatin1String(Nome), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(Nome));
    }
    AltraPostazione(const AltraPostazione&) = delete;
    AltraPostazione& operator=(const AltraPostazione&) = delete;

    bool aperta() const { return m_aperta; }
    bool esegui(const QString& sql)
    {
        // Looked up with open set to false, so a connection that failed to open is not opened
        // again here.
        SqlQuery q(QSqlDatabase::database(QLatin1String(Nome), false));
        const bool ok = q.esegui(sql);
        m_errore = q.errore();
        return ok;
    }
    QString errore() const { return m_errore; }

private:
    static constexpr const char* Nome = "altra postazione";
    bool m_aperta = false;
    QString m_errore;
};
