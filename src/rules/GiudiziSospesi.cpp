/*
 * Reads the suspension length from the settings, proposes a record's due day from it, and lists
 * the suspended records whose due day has come, with athlete and sport joined in. The list
 * compares oggi with the due day stored in each record, not with the current setting.
 */
#include "rules/GiudiziSospesi.h"

#include "data/Query.h"
#include "data/Utilita.h"

int LeggiGiorniSospensione()
{
    constexpr int Predefiniti = 30;
    SqlQuery q;
    if (q.apri(QStringLiteral("SELECT GIORNISOSPENSIONE FROM SETTINGS")) && q.next() && q.intero(0) > 0)
        return q.intero(0);
    return Predefiniti;
}

QDate ScadenzaSospensione(const QDate& visita, int giorni)
{
    // An undated visit gets no due day. Otherwise a visit of 01/03 with 30 days gives 31/03.
    return visita.isValid() ? visita.addDays(giorni) : QDate();
}

bool SospesiScaduti(const QDate& oggi, QList<CartellaSospesa>& sospese, QString* errore)
{
    // The list is cleared first, so a failed read returns it empty.
    sospese.clear();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT C.ANNO, C.NUMERO, A.COGNOME, A.NOME, S.DESCRIZIONE, C.DATAVISITA, "
                               "C.SCADENZASOSPENSIONE, C.ESAMIRICHIESTI FROM CARTELLE C LEFT JOIN ATLETI A ON A.ID = "
                               "C.ATLETA_ID LEFT JOIN SPORT S ON S.ID = C.SPORT_ID WHERE C.SCADENZASOSPENSIONE <= %1 "
                               "AND C.IDONEITASTRING = 'Sospeso' ORDER BY C.SCADENZASOSPENSIONE, C.ANNO, C.NUMERO")
                    .arg(DataSQL(oggi)))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    while (q.next()) {
        CartellaSospesa c;
        c.anno = q.intero(0);
        c.numero = q.intero(1);
        // When either name is empty, the trim drops the lone separating space.
        c.atleta = (q.testo(2) + u' ' + q.testo(3)).trimmed();
        c.sport = q.testo(4);
        c.dataVisita = q.data(5);
        c.scadenza = q.data(6);
        c.esamiRichiesti = q.testo(7);
        sospese << c;
    }
    if (errore)
        *errore = q.errore();
    return !q.fallita();
}
