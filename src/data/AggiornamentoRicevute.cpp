/*
 * Brings an older archive up to the receipts' objects by checking each one with EsisteOggetto and
 * creating only what is missing. The fixed order is: the doctors' tax code column, the receipts'
 * settings table, the key sequence, then the receipts' table with its indexes. The first failure
 * returns false with its reason, and later steps are not tried. Earlier steps stay done, so a
 * later run resumes at the first missing object.
 */
#include "data/AggiornamentoRicevute.h"

#include "data/Aggiornamento.h"
#include "data/Query.h"
#include "data/Utilita.h"

bool AggiungiTabelleRicevute(QString* errore)
{
    // The catalogue query prefix shared by the two table checks; EsisteOggetto gets it together
    // with the name to look for.
    const QString relazione = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ");
    bool esiste = false;
    if (!EsisteOggetto(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DOTTORI' AND "
                                      "RDB$FIELD_NAME = "),
                       QStringLiteral("CODICEFISCALE"), esiste, errore))
        return false;
    if (!esiste) {
        SqlQuery q;
        // This column is added with a fixed VARCHAR(16), not with a definition read from the
        // schema.
        if (!q.esegui(QStringLiteral("ALTER TABLE DOTTORI ADD CODICEFISCALE VARCHAR(16)"))) {
            *errore = q.errore();
            return false;
        }
    }
    if (!EsisteOggetto(relazione, QStringLiteral("IMPOSTAZIONIRICEVUTE"), esiste, errore))
        return false;
    if (!esiste && !EseguiDalloSchema({QStringLiteral("CREATE TABLE IMPOSTAZIONIRICEVUTE ")}, errore))
        return false;
    if (!EsisteOggetto(QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = "),
                       QStringLiteral("SEQ_RICEVUTE"), esiste, errore))
        return false;
    if (!esiste && !EseguiDalloSchema({QStringLiteral("CREATE SEQUENCE SEQ_RICEVUTE")}, errore))
        return false;
    // The table last, with its indexes: it is what tells that all of this was done.
    if (!EsisteOggetto(relazione, QStringLiteral("RICEVUTE"), esiste, errore))
        return false;
    if (!esiste &&
        !EseguiDalloSchema({QStringLiteral("CREATE TABLE RICEVUTE "), QStringLiteral("CREATE INDEX IDX_RICEVUTE_")},
                           errore))
        return false;
    return true;
}
