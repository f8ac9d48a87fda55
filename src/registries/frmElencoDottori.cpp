/*
 * Sets up the doctor list on the shared registry list with a single name column. A delete that is
 * refused, and one that fails, each show a short message with their lines in the details, and the
 * failure is shown as an error. CercaRiferimenti checks records first and login users second, and
 * ApriScheda opens the doctor window.
 */
#include "registries/frmElencoDottori.h"

#include "data/Query.h"
#include "registries/Registri.h"
#include "registries/frmDottore.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
TImpostazioniElenco Impostazioni()
{
    TImpostazioniElenco i;
    i.nome = u"TF_ElencoDottori"_s;
    i.titolo = u"Elenco Dottori"_s;
    i.griglia = u"ASG_Dottori"_s;
    i.colonne = {{u"Nominativo"_s, 304}};
    i.tabella = u"DOTTORI"_s;
    i.ordine = u" ORDER BY NOMINATIVO"_s;
    i.selezionaModifica = u"Selezionare un Dottore."_s;
    i.selezionaElimina = u"Selezionare un Dottore."_s;
    i.domandaElimina = u"Sei sicuro di voler eliminare il Dottore correntemente selezionato?"_s;
    i.rifiuto =
        u"Il Dottore non può essere eliminato perchè referenziato. \r\nPer ulteriori informazioni vedi Dettagli."_s;
    // The lines that block the delete go in the details, because the refusal text tells the user
    // to look there.
    i.rifiutoNeiDettagli = true;
    i.erroreEliminazione = u"Errori occorsi durante l'eliminazione del Dottore."_s;
    i.tipoErroreEliminazione = tmsgErrore;
    i.erroreNeiDettagli = true;
    i.larghezza = 420;
    return i;
}
} // namespace

TF_ElencoDottori::TF_ElencoDottori(QWidget* parent) : TF_ElencoRegistro(Impostazioni(), parent) {}

RigaElenco TF_ElencoDottori::RigaDaQuery(const SqlQuery& q) const
{
    return {{q.testo(u"NOMINATIVO"_s)}, q.intero(u"ID"_s)};
}

bool TF_ElencoDottori::ApriScheda(TTipoStatoRecord stato, int& id)
{
    return ApriDottore(stato, id, this);
}

bool TF_ElencoDottori::CercaRiferimenti(int id, QStringList& righe, QString* errore)
{
    // Users are read only when no record refers to the doctor, so a refusal lists only one kind of
    // reference.
    if (!CartelleCheRiferiscono(u"DOTTORE_ID"_s, id, u"Cartella : "_s, righe, errore))
        return false;
    if (!righe.isEmpty())
        return true;
    return RigheRiferimenti(
        u"SELECT * FROM UTENTI WHERE DOTTORE_ID = "_s + QString::number(id),
        [](const SqlQuery& q) { return u"Utente Login : "_s + q.testo(u"USERNAME"_s); }, righe, errore);
}

void ApriElencoDottori(QWidget* parent)
{
    ApriElenco<TF_ElencoDottori>(parent ? parent : QApplication::activeWindow());
}
