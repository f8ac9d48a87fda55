/*
 * Maps the tables keyed by ID to their key sequences and keeps each sequence at or beyond its
 * table's highest ID. AllineaSequenza reads MAX(ID) and advances the sequence only by the
 * shortfall. CreaSequenzeMancanti walks TabelleConSequenza, creates each absent sequence and
 * aligns it, and accepts the case where another workstation created it at the same moment.
 */
#include "data/Chiavi.h"

#include "data/Query.h"
#include "data/Utilita.h"

QStringList TabelleConSequenza()
{
    return {QStringLiteral("ATLETI"), QStringLiteral("ESAMI"),   QStringLiteral("TABELLABASE"),
            QStringLiteral("UTENTI"), QStringLiteral("DOTTORI"), QStringLiteral("SOCIETA"),
            QStringLiteral("SPORT"),  QStringLiteral("ASL")};
}

QString SequenzaChiave(const QString& tabella)
{
    // Trimmed and upper-cased, so " atleti" gives "SEQ_ATLETI"; a table not in the list gives an
    // empty string.
    const QString nome = tabella.trimmed().toUpper();
    return TabelleConSequenza().contains(nome) ? QStringLiteral("SEQ_") + nome : QString();
}

bool AllineaSequenza(const QSqlDatabase& db, const QString& tabella, QString* errore)
{
    const QString sequenza = SequenzaChiave(tabella);
    if (sequenza.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("La tabella ") + tabella + QStringLiteral(" non ha una sequenza di chiavi.");
        return false;
    }
    SqlQuery massimo(db);
    if (!massimo.apri(QStringLiteral("SELECT MAX(ID) FROM ") + tabella.trimmed().toUpper()) ||
        (!massimo.next() && massimo.fallita())) {
        if (errore)
            *errore = massimo.errore();
        return false;
    }
    // MAX(ID) of an empty table is NULL, which converts to 0.
    const qint64 id = massimo.variante(0).toLongLong();
    // GEN_ID moves by the difference, and by nothing when the sequence is already ahead (another workstation).
    SqlQuery avanza(db);
    // The step is MAXVALUE(id - current, 0). With the sequence at 10 and MAX(ID) 25, it moves by
    // 15 to 25. With the sequence at 30, it moves by 0 and stays at 30.
    if (!avanza.apri(QStringLiteral("SELECT GEN_ID(") + sequenza + QStringLiteral(", MAXVALUE(") + QString::number(id) +
                     QStringLiteral(" - GEN_ID(") + sequenza + QStringLiteral(", 0), 0)) FROM RDB$DATABASE")) ||
        (!avanza.next() && avanza.fallita())) {
        if (errore)
            *errore = avanza.errore();
        return false;
    }
    return true;
}

bool CreaSequenzeMancanti(const QSqlDatabase& db, QString* errore)
{
    for (const QString& tabella : TabelleConSequenza()) {
        const QString sequenza = SequenzaChiave(tabella);
        SqlQuery esiste(db);
        if (!esiste.apri(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ") +
                         QuotaSQL(sequenza))) {
            if (errore)
                *errore = esiste.errore();
            return false;
        }
        // An existing sequence is skipped and is not realigned here.
        if (esiste.next() && esiste.intero(0) > 0)
            continue;
        SqlQuery crea(db);
        // Another workstation may create it at the same moment: then it exists and only needs moving.
        if (!crea.esegui(QStringLiteral("CREATE SEQUENCE ") + sequenza)) {
            SqlQuery ancora(db);
            if (!ancora.apri(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ") +
                             QuotaSQL(sequenza)) ||
                !ancora.next() || ancora.intero(0) == 0) {
                if (errore)
                    *errore = crea.errore();
                return false;
            }
        }
        // Only sequences created in this run, or found created by another workstation, reach here.
        // A failure stops the walk, and sequences already handled stay as they are.
        if (!AllineaSequenza(db, tabella, errore))
            return false;
    }
    return true;
}
