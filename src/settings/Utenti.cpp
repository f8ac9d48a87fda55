#include "settings/Utenti.h"

#include "data/Query.h"
#include "data/Transazione.h"

using namespace Qt::StringLiterals;

const TTabellaCampi& TabellaUtenti()
{
    static const TTabellaCampi tabella(
        u"UTENTI"_s,
        {{.controllo = u"MLE_NomeUtente"_s, .colonna = u"USERNAME"_s, .etichetta = u"Nome utente"_s, .dimensione = 50},
         {.colonna = u"PSW"_s},
         {.controllo = u"MLChB_Amministratore"_s, .colonna = u"AMMINISTRATORE"_s, .tipo = tcCheck},
         {.controllo = u"MLCB_DottoreAssociato"_s, .colonna = u"DOTTORE_ID"_s, .tipo = tcIdCombo}});
    return tabella;
}

bool NomeUtenteUsato(const QString& nome, int escludi, bool& usato, QString* errore)
{
    SqlQuery q;
    if (!q.apri(u"SELECT COUNT(*) AS N FROM UTENTI WHERE USERNAME = ? AND ID <> "_s + QString::number(escludi),
                {nome})) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    if (!q.next()) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    usato = q.intero(u"N"_s) > 0;
    return true;
}

int AltriAmministratori(int escludi, QString* errore)
{
    SqlQuery q;
    if (!q.apri(u"SELECT COUNT(*) AS N FROM UTENTI WHERE AMMINISTRATORE = 1 AND ID <> "_s + QString::number(escludi)) ||
        !q.next()) {
        if (errore)
            *errore = q.errore();
        return -1;
    }
    return q.intero(u"N"_s);
}

TEsitoEliminaUtente EliminaUtente(int id, const QString& utenteCorrente, QString* errore)
{
    const auto fallito = [errore](const QString& motivo) {
        if (errore)
            *errore = motivo;
        return teuErrore;
    };
    TransazioneSql transazione;
    if (!transazione.avviata())
        return fallito(transazione.errore());
    SqlQuery q;
    // Locked until the end: another workstation cannot demote or delete it between the check and the DELETE.
    if (!q.apri(u"SELECT USERNAME, AMMINISTRATORE FROM UTENTI WHERE ID = "_s + QString::number(id) + u" WITH LOCK"_s))
        return fallito(q.errore());
    if (!q.next())
        return q.fallita() ? fallito(q.errore()) : teuNonPresente;
    if (q.testo(u"USERNAME"_s) == utenteCorrente)
        return teuUtenteCorrente;
    if (q.intero(u"AMMINISTRATORE"_s) == 1) {
        QString motivo;
        const int altri = AltriAmministratori(id, &motivo);
        if (altri < 0)
            return fallito(motivo);
        if (altri == 0)
            return teuUltimoAmministratore;
    }
    SqlQuery elimina;
    if (!elimina.esegui(u"DELETE FROM UTENTI WHERE ID = "_s + QString::number(id)))
        return fallito(elimina.errore());
    if (!transazione.conferma())
        return fallito(transazione.errore());
    return teuEliminato;
}
