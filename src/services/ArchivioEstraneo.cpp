/*
 * Works on a database file through the Firebird client API, attaching with database triggers
 * suppressed, either to turn off the triggers stored in it or to run one statement that yields a
 * single value. Each public function opens its own AttaccoSenzaTrigger, which holds the attachment
 * and one transaction and undoes both when it goes out of scope. The disabling functions commit
 * their work. RispondeSenzaTrigger never commits, so its transaction is always rolled back.
 */
#include "services/ArchivioEstraneo.h"

#include <QFile>

#include <ibase.h>

using namespace Qt::StringLiterals;

namespace {
bool Fallito(QString* errore, const QString& motivo)
{
    if (errore)
        *errore = motivo;
    return false;
}

// One attachment with the database triggers off and one transaction on it; both undone when it goes out of scope
// (the transaction rolled back unless committed).
class AttaccoSenzaTrigger
{
public:
    AttaccoSenzaTrigger() = default;
    AttaccoSenzaTrigger(const AttaccoSenzaTrigger&) = delete;
    AttaccoSenzaTrigger& operator=(const AttaccoSenzaTrigger&) = delete;
    ~AttaccoSenzaTrigger()
    {
        // Cleanup uses its own status vector, and its errors are ignored, so m_stato keeps the
        // reason of the last failure.
        ISC_STATUS_ARRAY s;
        if (m_transazione)
            isc_rollback_transaction(s, &m_transazione);
        if (m_database)
            isc_detach_database(s, &m_database);
    }

    bool apri(const ParametriConnessione& p, QString* errore)
    {
        QByteArray dpb(1, char(isc_dpb_version1));
        const auto aggiungi = [&dpb](char voce, const QByteArray& valore) {
            dpb += voce;
            // Each entry is a tag, one length byte, then the value. A value longer than 255 bytes
            // is cut to fit that length byte.
            dpb += char(qMin<qsizetype>(valore.size(), 255));
            dpb += valore.left(255);
        };
        aggiungi(isc_dpb_user_name, p.utente.toUtf8());
        aggiungi(isc_dpb_password, p.password.toUtf8());
        aggiungi(isc_dpb_lc_ctype, "UTF8");
        aggiungi(isc_dpb_no_db_triggers, QByteArray(1, '\1'));
        // A remote name is passed as UTF-8, while a local path goes in the file system's encoding.
        const QByteArray nome = EServerRemoto(p.database) ? p.database.toUtf8() : QFile::encodeName(p.database);
        if (isc_attach_database(m_stato, static_cast<short>(nome.size()), nome.constData(), &m_database,
                                static_cast<short>(dpb.size()), dpb.constData()))
            return Fallito(errore, motivo());
        if (isc_start_transaction(m_stato, &m_transazione, 1, &m_database, 0, nullptr))
            return Fallito(errore, motivo());
        return true;
    }

    bool esegui(const QByteArray& sql, QString* errore, XSQLDA* uscita = nullptr)
    {
        if (isc_dsql_exec_immed2(m_stato, &m_database, &m_transazione, 0, sql.constData(), SQL_DIALECT_V6, nullptr,
                                 uscita))
            return Fallito(errore, motivo());
        return true;
    }

    bool conferma(QString* errore)
    {
        if (isc_commit_transaction(m_stato, &m_transazione))
            return Fallito(errore, motivo());
        return true;
    }

private:
    // Turns the status vector of the last failed call into text.
    QString motivo() const { return TestoStatoMotore(reinterpret_cast<const intptr_t*>(m_stato)); }

    ISC_STATUS_ARRAY m_stato{};
    isc_db_handle m_database = 0;
    isc_tr_handle m_transazione = 0;
};

// Our own block, not the file's code; the DDL triggers stay off with the other database triggers.
bool DisattivaTriggerDove(const ParametriConnessione& file, const char* condizione, QString* errore)
{
    AttaccoSenzaTrigger a;
    // Names are trimmed and their double quotes doubled, so each stays a valid quoted identifier
    // inside EXECUTE STATEMENT.
    const QByteArray sql =
        QByteArray("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS "
                   "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0") +
        condizione +
        " INTO :N DO EXECUTE STATEMENT 'ALTER TRIGGER \"' || REPLACE(N, '\"', '\"\"') || '\" INACTIVE'; END";
    // The chain stops at the first failure. Without the commit, the destructor rolls every ALTER
    // back.
    return a.apri(file, errore) && a.esegui(sql, errore) && a.conferma(errore);
}
} // namespace

bool DisattivaTrigger(const ParametriConnessione& file, QString* errore)
{
    // An empty condition selects every active non-system trigger, of the tables and of the
    // database alike.
    return DisattivaTriggerDove(file, "", errore);
}

bool DisattivaTriggerDiDatabase(const ParametriConnessione& file, QString* errore)
{
    // Database triggers have the types from 8192 up (DDL ones with a higher bit); a table's are below.
    return DisattivaTriggerDove(file, " AND RDB$TRIGGER_TYPE >= 8192", errore);
}

bool RispondeSenzaTrigger(const ParametriConnessione& file, const QString& sql, QString* errore)
{
    AttaccoSenzaTrigger a;
    if (!a.apri(file, errore))
        return false;
    // One value of any kind, taken as text.
    char valore[256];
    short nullo = 0;
    XSQLDA uscita{};
    uscita.version = SQLDA_VERSION1;
    uscita.sqln = 1;
    uscita.sqld = 1;
    // SQL_TEXT + 1 asks for nullable text: the engine converts the value into the 256-byte buffer
    // and sets nullo.
    uscita.sqlvar[0].sqltype = SQL_TEXT + 1;
    uscita.sqlvar[0].sqllen = sizeof valore;
    uscita.sqlvar[0].sqldata = valore;
    uscita.sqlvar[0].sqlind = &nullo;
    // Success only means the statement ran and gave its value: the value is not returned, and the
    // transaction is rolled back on return.
    return a.esegui(sql.toUtf8(), errore, &uscita);
}
