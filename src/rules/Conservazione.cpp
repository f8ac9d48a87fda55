/*
 * Reads the retention period from the settings and decides whether deleting one record needs a
 * second question, then words that question. LeggiAnniConservazione supplies the years that
 * CartellaDaConservare and DomandaConservazione both take.
 */
#include "rules/Conservazione.h"

#include "data/Query.h"
#include "data/TabelleIdoneita.h"

int LeggiAnniConservazione()
{
    constexpr int Predefiniti = 5;
    SqlQuery q;
    // Zero, a negative value, a missing row or a failed read all fall back to the default.
    if (q.apri(QStringLiteral("SELECT ANNICONSERVAZIONE FROM SETTINGS")) && q.next() && q.intero(0) > 0)
        return q.intero(0);
    return Predefiniti;
}

bool CartellaDaConservare(int anno, int numero, const QDate& oggi, int anni, bool& daConservare, QDate& finoAl,
                          QString* errore)
{
    daConservare = false;
    finoAl = QDate();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT C.DATAVISITA, S.TABELLAIDONEITA FROM CARTELLE C LEFT JOIN SPORT S ON S.ID = "
                               "C.SPORT_ID WHERE C.ANNO = %1 AND C.NUMERO = %2")
                    .arg(anno)
                    .arg(numero))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    if (q.next()) {
        // A sport whose table is still to be set counts as competitive: kept rather than lost.
        const bool agonistica = TabellaIdoneitaDaCodice(q.testo(1)) != ttidNonAgonistica;
        const QDate visita = q.data(0);
        if (visita.isValid()) {
            // finoAl is the first day past the period: a visit of 10/03/2020 with 5 years gives
            // 10/03/2025, so the record is kept while oggi is before that day.
            finoAl = visita.addYears(anni);
            daConservare = agonistica && oggi < finoAl;
        }
    }
    if (errore)
        *errore = q.errore();
    // A record that is not found leaves daConservare false and still returns true.
    return !q.fallita();
}

QString DomandaConservazione(int anno, int numero, const QDate& finoAl, int anni)
{
    // The date shown is the day before finoAl, the last day inside the period, and numero comes
    // before anno, as in 12/2024.
    return QStringLiteral(
               "La cartella %1/%2 è di una visita per l'attività agonistica: la cartella clinica e i referti "
               "degli esami vanno conservati per almeno %3 anni (D.M. 18/02/1982), cioè fino al %4.\r\n"
               "Eliminarla comunque?")
        .arg(numero)
        .arg(anno)
        .arg(anni)
        .arg(finoAl.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
}
