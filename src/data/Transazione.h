#pragma once

#include <QString>

// One user action that writes more than one statement: every SqlQuery run on the program's connection while the
// object lives belongs to one transaction, which is rolled back unless conferma() succeeds (also when the action
// returns early or the process dies half-way). Statements run outside any TransazioneSql commit on their own.
// Not nested: a second object while one is active fails to start.
class TransazioneSql
{
public:
    TransazioneSql();
    ~TransazioneSql();
    TransazioneSql(const TransazioneSql&) = delete;
    TransazioneSql& operator=(const TransazioneSql&) = delete;

    // False when the transaction could not start (see errore()); nothing should then be written.
    bool avviata() const { return m_avviata; }
    // Commits; false with the database's message in errore() (everything is then rolled back).
    bool conferma();
    // Rolls back now (the destructor does it anyway).
    void annulla();
    QString errore() const { return m_errore; }

    // True while a transaction is open: a lost connection is then not reopened behind the action's back (what it
    // wrote is gone with the connection), the action fails and says why.
    static bool attiva();

private:
    bool m_avviata = false;
    QString m_errore;
};
