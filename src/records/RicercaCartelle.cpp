/*
 * Composes the record search statements. IstruzioneRicercaCartelle runs a capped count of matching
 * athletes to choose between reading through the athletes or through the records.
 * IstruzioniPossibiliRicerca returns every statement that choice could produce.
 */
#include "records/RicercaCartelle.h"

#include "data/Query.h"

bool IstruzioneRicercaCartelle(const FiltroCartelle& filtro, TIstruzioneSql& istruzione, QString* errore)
{
    TGuidaRicerca guida = tgrCartelle;
    if (!TestoAtletaRicerca(filtro.testoAtleta).isEmpty()) {
        // Counting to one past the limit is enough to decide: 401 found means too many, so the
        // records are read directly.
        const TIstruzioneSql conteggio = ComponiConteggioAtletiRicerca(filtro.testoAtleta, AtletiRicercaPerAtleta + 1);
        SqlQuery q;
        if (!q.apriSequenziale(conteggio.sql, conteggio.valori)) {
            if (errore)
                *errore = q.errore();
            return false;
        }
        // No result row counts as zero athletes, which selects reading through the athletes.
        const int atleti = q.next() ? q.intero(0) : 0;
        if (q.fallita()) {
            if (errore)
                *errore = q.errore();
            return false;
        }
        if (atleti <= AtletiRicercaPerAtleta)
            guida = tgrAtleti;
    }
    istruzione = ComponiQueryRicercaCartelle(filtro, guida);
    return true;
}

QList<TIstruzioneSql> IstruzioniPossibiliRicerca(const FiltroCartelle& filtro)
{
    QList<TIstruzioneSql> istruzioni{ComponiQueryRicercaCartelle(filtro, tgrCartelle)};
    if (!TestoAtletaRicerca(filtro.testoAtleta).isEmpty()) {
        istruzioni << ComponiQueryRicercaCartelle(filtro, tgrAtleti)
                   << ComponiConteggioAtletiRicerca(filtro.testoAtleta, AtletiRicercaPerAtleta + 1);
    }
    return istruzioni;
}
