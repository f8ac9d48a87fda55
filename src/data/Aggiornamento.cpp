#include "data/Aggiornamento.h"

#include "data/CreazioneDatabase.h"
#include "data/Query.h"

namespace {
// A column an older database lacks: added with the definition (and default) the schema gives it.
bool AggiungiColonna(SqlQuery& q, const QString& tabella, const QString& colonna, const QString& definizione,
                     QString* errore)
{
    if (q.esegui(QStringLiteral("SELECT FIRST 1 ") + colonna + QStringLiteral(" FROM ") + tabella))
        return true;
    if (!q.errore().contains(QStringLiteral("Column unknown")))
        return true; // any other failure of the probe is not ours to report
    if (!q.esegui(QStringLiteral("ALTER TABLE ") + tabella + QStringLiteral(" ADD ") + colonna + u' ' + definizione)) {
        *errore = q.errore();
        return false;
    }
    return true;
}
} // namespace

QStringList AggiornaDatabase()
{
    QStringList errori;
    SqlQuery q;
    for (const QString& colonna : {QStringLiteral("REPORT_WORD"), QStringLiteral("REPORT_EXCEL")}) {
        if (q.esegui(QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM SETTINGS")))
            continue;
        if (!q.errore().contains(QStringLiteral("Column unknown")))
            continue; // any other failure of the probe is not ours to report
        const bool ok = q.esegui(QStringLiteral("ALTER TABLE SETTINGS ADD ") + colonna + QStringLiteral(" SMALLINT")) &&
                        q.esegui(QStringLiteral("COMMIT")) &&
                        q.esegui(QStringLiteral("UPDATE SETTINGS SET ") + colonna + QStringLiteral(" = 0"));
        if (!ok)
            errori << QStringLiteral("Errori nella creazione del campo SETTINGS.") + colonna + u'.';
    }

    // The change counters of records and exams, and the triggers that raise them (taken from the schema, so
    // both kinds of database run the same ones; CREATE OR ALTER makes them safe to run again).
    for (const QString& tabella : {QStringLiteral("CARTELLE"), QStringLiteral("ESAMI")}) {
        QString errore;
        bool ok = AggiungiColonna(q, tabella, QStringLiteral("VERSIONE"), QStringLiteral("INTEGER DEFAULT 0 NOT NULL"),
                                  &errore);
        if (ok) {
            const QString trigger = QStringLiteral("CREATE OR ALTER TRIGGER ") + tabella + QStringLiteral("_VERSIONE ");
            for (const QString& istruzione : IstruzioniSchema()) {
                if (istruzione.startsWith(trigger) && !q.esegui(istruzione)) {
                    errore = q.errore();
                    ok = false;
                }
            }
        }
        if (!ok)
            errori << QStringLiteral("Errori nella creazione del campo ") + tabella + QStringLiteral(".VERSIONE: ") +
                          errore;
    }
    return errori;
}
