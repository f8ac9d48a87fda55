#include "data/Transazione.h"

#include "data/Query.h"
#include "data/dmErgalon.h"

#include <QSqlError>

TransazioneSql::TransazioneSql()
{
    QSqlDatabase db = DataModule().dbErgalon();
    m_avviata = db.transaction();
    if (!m_avviata) {
        m_errore = db.lastError().text().trimmed();
        if (m_errore.isEmpty())
            m_errore = QStringLiteral("transazione non avviata");
    }
}

TransazioneSql::~TransazioneSql()
{
    annulla();
}

bool TransazioneSql::conferma()
{
    if (!m_avviata)
        return false;
    SqlQuery::AvvisaSonda(QStringLiteral("COMMIT"));
    QSqlDatabase db = DataModule().dbErgalon();
    m_avviata = false;
    if (db.commit())
        return true;
    m_errore = db.lastError().text().trimmed();
    db.rollback();
    return false;
}

void TransazioneSql::annulla()
{
    if (!m_avviata)
        return;
    m_avviata = false;
    DataModule().dbErgalon().rollback();
}
