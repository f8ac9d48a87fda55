/*
 * Keeps one process-wide flag, set while a TransazioneSql holds an open transaction on the
 * program's connection; SqlQuery reads it through attiva to decide whether to reconnect. The
 * constructor begins the transaction and reopens a lost connection once before anything is
 * written. conferma or annulla, which the destructor also runs, ends the transaction and clears
 * the flag.
 */
#include "data/Transazione.h"

#include "data/Query.h"
#include "data/dmErgalon.h"

#include <QSqlError>

namespace {
bool& Aperta()
{
    static bool aperta = false;
    return aperta;
}
} // namespace

bool TransazioneSql::attiva()
{
    return Aperta();
}

TransazioneSql::TransazioneSql()
{
    QSqlDatabase db = DataModule().dbErgalon();
    if (!db.isOpen()) {
        m_errore = DataModule().erroreApertura();
        return;
    }
    m_avviata = db.transaction();
    QString motivo;
    // Nothing is written yet: a connection lost since the last statement (server restarted) can be reopened here.
    if (!m_avviata && !Aperta() && DataModule().connessionePersa(&motivo)) {
        if (!DataModule().riapri(&motivo)) {
            m_errore = ArchivioIrraggiungibile(motivo);
            return;
        }
        db = DataModule().dbErgalon();
        m_avviata = db.transaction();
    }
    if (!m_avviata) {
        m_errore = db.lastError().text().trimmed();
        if (m_errore.isEmpty())
            m_errore = QStringLiteral("transazione non avviata");
        return;
    }
    Aperta() = true;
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
    // Cleared before the commit, so the destructor does not roll back again, whichever way the
    // commit goes.
    m_avviata = false;
    Aperta() = false;
    if (db.commit())
        return true;
    m_errore = SpiegaErroreMotore(db.lastError().text().trimmed());
    QString motivo;
    if (DataModule().connessionePersa(&motivo))
        m_errore = ArchivioIrraggiungibile(motivo);
    // A failed commit is followed by a rollback, so no transaction stays open on the connection.
    db.rollback();
    return false;
}

void TransazioneSql::annulla()
{
    if (!m_avviata)
        return;
    m_avviata = false;
    Aperta() = false;
    DataModule().dbErgalon().rollback();
}
