/*
 * Lists the sports clubs by filling a settings block for the shared list window and supplying its
 * three hooks. RigaDaQuery turns each SOCIETA query row into one grid row, ApriScheda opens the
 * club editor, and CercaRiferimenti finds the records that point at a club so its deletion can be
 * refused. ApriElencoSocieta opens the list and uses the active window as parent when none is
 * given.
 */
#include "registries/frmElencoSocieta.h"

#include "data/Query.h"
#include "data/Utilita.h"
#include "registries/Registri.h"
#include "registries/frmSocieta.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
TImpostazioniElenco Impostazioni()
{
    TImpostazioniElenco i;
    i.nome = u"TF_ElencoSocieta"_s;
    i.titolo = u"Elenco Societa"_s;
    i.griglia = u"ASG_Societa"_s;
    i.colonne = {{u"Ragione Sociale"_s, 304}, {u"Comune Sede"_s, 181}, {u"Indirizzo"_s, 185}};
    i.tabella = u"SOCIETA"_s;
    i.ordine = u" ORDER BY RAGIONESOCIALE"_s;
    // Search is set explicitly here; the sport list's settings leave conRicerca untouched.
    i.conRicerca = true;
    i.selezionaModifica = u"Selezionare una Società."_s;
    i.selezionaElimina = u"Selezionare una Societa."_s;
    i.domandaElimina = u"Sei sicuro di voler eliminare la Società correntemente selezionata?"_s;
    i.rifiuto = u"La società non può essere eliminata perchè referenziata nelle seguenti cartelle : \r\n"_s;
    return i;
}
} // namespace

TF_ElencoSocieta::TF_ElencoSocieta(QWidget* parent) : TF_ElencoRegistro(Impostazioni(), parent) {}

RigaElenco TF_ElencoSocieta::RigaDaQuery(const SqlQuery& q) const
{
    // The three texts follow the column order: the name, the registered office's town joined with
    // its province, then the address; the row's key comes from ID.
    return {{q.testo(u"RAGIONESOCIALE"_s),
             ComuneConProvincia(q.testo(u"COMUNESEDELEGALE"_s), q.testo(u"PROVINCIASEDELEGALE"_s)),
             q.testo(u"INDIRIZZOSEDELEGALE"_s)},
            q.intero(u"ID"_s)};
}

bool TF_ElencoSocieta::ApriScheda(TTipoStatoRecord stato, int& id)
{
    return ApriSocieta(stato, id, this);
}

bool TF_ElencoSocieta::CercaRiferimenti(int id, QStringList& righe, QString* errore)
{
    // Records are matched on SOCIETA_ID; the third argument is empty here, while the sport list
    // passes "Cartella : ".
    return CartelleCheRiferiscono(u"SOCIETA_ID"_s, id, QString(), righe, errore);
}

void ApriElencoSocieta(QWidget* parent)
{
    ApriElenco<TF_ElencoSocieta>(parent ? parent : QApplication::activeWindow());
}
