/*
 * Sets up the list of health authorities on the shared registry list. The settings give the table,
 * the order, the columns and the messages; RigaDaQuery turns each row into three cells plus its
 * id, and ApriScheda opens the edit window. CercaRiferimenti collects the lines that keep an
 * authority from being deleted.
 */
#include "registries/frmElencoAsl.h"

#include "data/Query.h"
#include "data/Utilita.h"
#include "registries/Registri.h"
#include "registries/frmAsl.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
TImpostazioniElenco Impostazioni()
{
    TImpostazioniElenco i;
    i.nome = u"TF_ElencoAsl"_s;
    i.titolo = u"Elenco Asl"_s;
    i.griglia = u"ASG_Asl"_s;
    i.colonne = {{u"Ragione Sociale"_s, 304}, {u"Comune Sede"_s, 181}, {u"Indirizzo"_s, 185}};
    i.tabella = u"ASL"_s;
    i.ordine = u" ORDER BY DESCRIZIONE"_s;
    i.selezionaModifica = u"Selezionare una Asl."_s;
    i.selezionaElimina = u"Selezionare una Asl."_s;
    i.domandaElimina = u"Sei sicuro di voler eliminare l' Asl correntemente selezionata?"_s;
    i.rifiuto = u"La Asl non può essere eliminata perchè referenziato nelle seguenti entità : \r\n"_s;
    return i;
}
} // namespace

TF_ElencoAsl::TF_ElencoAsl(QWidget* parent) : TF_ElencoRegistro(Impostazioni(), parent) {}

RigaElenco TF_ElencoAsl::RigaDaQuery(const SqlQuery& q) const
{
    // The town cell joins town and province through ComuneConProvincia; the ID travels with the
    // row but is not shown as a column.
    return {{q.testo(u"DESCRIZIONE"_s), ComuneConProvincia(q.testo(u"COMUNE"_s), q.testo(u"PROVINCIA"_s)),
             q.testo(u"INDIRIZZO"_s)},
            q.intero(u"ID"_s)};
}

bool TF_ElencoAsl::ApriScheda(TTipoStatoRecord stato, int& id)
{
    return ApriAsl(stato, id, this);
}

bool TF_ElencoAsl::CercaRiferimenti(int id, QStringList& righe, QString* errore)
{
    // A failed check returns false, so a delete never goes ahead as if nothing referred to the
    // authority.
    if (!CartelleCheRiferiscono(u"ASL_ID"_s, id, u"Cartella : "_s, righe, errore))
        return false;
    if (!righe.isEmpty())
        return true;
    // The id is an integer, so it is written into the statement as digits.
    return RigheRiferimenti(
        u"SELECT * FROM ATLETI WHERE ASL_ID = "_s + QString::number(id),
        [](const SqlQuery& q) {
            return u"Atleta : "_s + q.testo(u"COGNOME"_s) + u' ' + q.testo(u"NOME"_s) + u" nato il "_s +
                   DataInTesto(q.data(u"DATANASCITA"_s));
        },
        righe, errore);
}

void ApriElencoAsl(QWidget* parent)
{
    ApriElenco<TF_ElencoAsl>(parent ? parent : QApplication::activeWindow());
}
