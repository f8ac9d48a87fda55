#include "data/AggiornamentoRicevute.h"

#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/Utilita.h"

namespace {
bool Esiste(const QString& sql, const QString& nome, bool& esiste, QString* errore)
{
    SqlQuery q;
    if (!q.apri(sql + QuotaSQL(nome))) {
        *errore = q.errore();
        return false;
    }
    esiste = q.next();
    *errore = q.errore();
    return !q.fallita();
}

// The schema's statements that begin with one of the texts, each committed on its own.
bool DalloSchema(const QStringList& inizi, QString* errore)
{
    SqlQuery q;
    for (const QString& istruzione : IstruzioniSchema()) {
        for (const QString& inizio : inizi) {
            if (istruzione.startsWith(inizio) && !q.esegui(istruzione)) {
                *errore = q.errore();
                return false;
            }
        }
    }
    return true;
}
} // namespace

bool AggiungiTabelleRicevute(QString* errore)
{
    const QString relazione = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ");
    bool esiste = false;
    if (!Esiste(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DOTTORI' AND "
                               "RDB$FIELD_NAME = "),
                QStringLiteral("CODICEFISCALE"), esiste, errore))
        return false;
    if (!esiste) {
        SqlQuery q;
        if (!q.esegui(QStringLiteral("ALTER TABLE DOTTORI ADD CODICEFISCALE VARCHAR(16)"))) {
            *errore = q.errore();
            return false;
        }
    }
    if (!Esiste(relazione, QStringLiteral("IMPOSTAZIONIRICEVUTE"), esiste, errore))
        return false;
    if (!esiste && !DalloSchema({QStringLiteral("CREATE TABLE IMPOSTAZIONIRICEVUTE ")}, errore))
        return false;
    if (!Esiste(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = "),
                QStringLiteral("SEQ_RICEVUTE"), esiste, errore))
        return false;
    if (!esiste && !DalloSchema({QStringLiteral("CREATE SEQUENCE SEQ_RICEVUTE")}, errore))
        return false;
    // The table last, with its indexes: it is what tells that all of this was done.
    if (!Esiste(relazione, QStringLiteral("RICEVUTE"), esiste, errore))
        return false;
    if (!esiste &&
        !DalloSchema({QStringLiteral("CREATE TABLE RICEVUTE "), QStringLiteral("CREATE INDEX IDX_RICEVUTE_")}, errore))
        return false;
    return true;
}
