#include "settings/Utenti.h"

#include "data/Query.h"
#include "data/Transazione.h"

#include <QSqlError>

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

namespace {
// The statement failed on a change another connection committed after this transaction began (SQLCODE -913:
// deadlock, update conflicts with concurrent update): made again in a new transaction it sees that change.
bool Conflitto(SqlQuery& q)
{
    return q.query().lastError().nativeErrorCode() == u"-913"_s;
}
} // namespace

bool UtenteAmministratore(const QString& nome)
{
    SqlQuery q;
    if (!q.apri(u"SELECT (SELECT COUNT(*) FROM UTENTI WHERE AMMINISTRATORE = 1 AND USERNAME = ?) AS PROPRIO, "
                "(SELECT COUNT(*) FROM UTENTI WHERE AMMINISTRATORE = 1) AS TUTTI FROM RDB$DATABASE"_s,
                {nome}) ||
        !q.next())
        return false;
    return q.intero(u"PROPRIO"_s) > 0 || q.intero(u"TUTTI"_s) == 0;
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

int AltriAmministratoriBloccati(int escludi, QString* errore, bool* conflitto)
{
    SqlQuery q;
    // Locked until the transaction ends: another workstation deleting or demoting one of them waits for it, so the
    // count cannot go stale before this transaction's change; a change it committed after this transaction began
    // makes the lock fail (conflitto), and the step must be made again on what is there now.
    if (!q.apri(u"SELECT ID FROM UTENTI WHERE AMMINISTRATORE = 1 OR ID = "_s + QString::number(escludi) +
                u" WITH LOCK"_s)) {
        if (errore)
            *errore = q.errore();
        if (conflitto)
            *conflitto = Conflitto(q);
        return -1;
    }
    int altri = 0;
    while (q.next())
        altri += q.intero(0) != escludi ? 1 : 0;
    if (q.fallita()) {
        if (errore)
            *errore = q.errore();
        if (conflitto)
            *conflitto = Conflitto(q);
        return -1;
    }
    return altri;
}

namespace {
TEsitoEliminaUtente Elimina(int id, const QString& utenteCorrente, QString& motivo, bool& conflitto)
{
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        motivo = transazione.errore();
        return teuErrore;
    }
    const int altri = AltriAmministratoriBloccati(id, &motivo, &conflitto);
    if (altri < 0)
        return teuErrore;
    SqlQuery q;
    if (!q.apri(u"SELECT USERNAME, AMMINISTRATORE FROM UTENTI WHERE ID = "_s + QString::number(id))) {
        motivo = q.errore();
        return teuErrore;
    }
    if (!q.next()) {
        motivo = q.errore();
        return q.fallita() ? teuErrore : teuNonPresente;
    }
    if (q.testo(u"USERNAME"_s) == utenteCorrente)
        return teuUtenteCorrente;
    if (q.intero(u"AMMINISTRATORE"_s) == 1 && altri == 0)
        return teuUltimoAmministratore;
    SqlQuery elimina;
    if (!elimina.esegui(u"DELETE FROM UTENTI WHERE ID = "_s + QString::number(id))) {
        motivo = elimina.errore();
        conflitto = Conflitto(elimina);
        return teuErrore;
    }
    if (!transazione.conferma()) {
        motivo = transazione.errore();
        return teuErrore;
    }
    return teuEliminato;
}
} // namespace

TEsitoEliminaUtente EliminaUtente(int id, const QString& utenteCorrente, QString* errore)
{
    // Two workstations deleting the last two administrators at once: the second one's lock fails on the row the
    // first deleted, and made again it finds the one left.
    for (int prova = 1;; ++prova) {
        QString motivo;
        bool conflitto = false;
        const TEsitoEliminaUtente esito = Elimina(id, utenteCorrente, motivo, conflitto);
        if (esito != teuErrore || !conflitto || prova == 3) {
            if (errore)
                *errore = motivo;
            return esito;
        }
    }
}
