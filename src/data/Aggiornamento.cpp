#include "data/Aggiornamento.h"

#include "data/Query.h"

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
    return errori;
}
