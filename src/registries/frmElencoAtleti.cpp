/*
 * Sets up the athlete list on the shared registry list, with a search. RigaDaQuery builds four
 * cells for each row, keeps the id, and adds a warning text when the stored tax code has a defect.
 * ApriScheda opens the athlete window. CercaRiferimenti lists the records that use the athlete,
 * without a prefix before each line, because the refusal text already says they are records.
 */
#include "registries/frmElencoAtleti.h"

#include "data/Query.h"
#include "data/Utilita.h"
#include "registries/Atleti.h"
#include "registries/CodiceFiscale.h"
#include "registries/Registri.h"
#include "registries/frmAtleta.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
TImpostazioniElenco Impostazioni()
{
    TImpostazioniElenco i;
    i.nome = u"TF_ElencoAtleti"_s;
    i.titolo = u"Elenco Atleti"_s;
    i.griglia = u"ASG_Atleti"_s;
    i.colonne = {{u"Nominativo"_s, 249}, {u"Data Nascita"_s, 82}, {u"Luogo Nascita"_s, 170}, {u"Residenza"_s, 169}};
    i.tabella = u"ATLETI"_s;
    // Only what the rows show: twenty thousand athletes are read each time the list opens.
    i.campi = u"ID, COGNOME, NOME, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, NAZIONENASCITA, COMUNERESIDENZA, "
              u"PROVINCIARESIDENZA, INDIRIZZO, CODICEFISCALE"_s;
    // Athletes with the same name are told apart by birth date.
    i.ordine = u" ORDER BY COGNOME, NOME, DATANASCITA"_s;
    i.conRicerca = true;
    i.spaziComeJolly = true;
    i.selezionaModifica = u"Selezionare un Atleta."_s;
    i.selezionaElimina = u"Selezionare un Atleta."_s;
    i.domandaElimina = u"Sei sicuro di voler eliminare l' Atleta correntemente selezionato?"_s;
    i.rifiuto = u"L' atleta non può essere eliminato perchè referenziato nelle seguenti cartelle : \r\n"_s;
    return i;
}
} // namespace

TF_ElencoAtleti::TF_ElencoAtleti(QWidget* parent) : TF_ElencoRegistro(Impostazioni(), parent) {}

RigaElenco TF_ElencoAtleti::RigaDaQuery(const SqlQuery& q) const
{
    // A tax code of a wrong form (placeholders of a code never completed, say) is pointed out: it would print so.
    const QString codice = q.testo(u"CODICEFISCALE"_s);
    // An empty defect means the third part of the row stays empty; otherwise it reads "Codice
    // fiscale", the trimmed code, ": " and the defect.
    const QString difetto = DifettoCodiceFiscale(codice);
    return {
        {q.testo(u"COGNOME"_s) + u' ' + q.testo(u"NOME"_s), DataInTesto(q.data(u"DATANASCITA"_s)),
         LuogoNascitaAtleta(q.testo(u"COMUNENASCITA"_s), q.testo(u"PROVINCIANASCITA"_s), q.testo(u"NAZIONENASCITA"_s)),
         ResidenzaAtleta(q.testo(u"COMUNERESIDENZA"_s), q.testo(u"PROVINCIARESIDENZA"_s), q.testo(u"INDIRIZZO"_s))},
        q.intero(u"ID"_s),
        difetto.isEmpty() ? QString() : u"Codice fiscale "_s + codice.trimmed() + u": "_s + difetto};
}

bool TF_ElencoAtleti::ApriScheda(TTipoStatoRecord stato, int& id)
{
    return ApriAtleta(stato, id, this);
}

bool TF_ElencoAtleti::CercaRiferimenti(int id, QStringList& righe, QString* errore)
{
    // Only records can block the delete of an athlete; a failed check returns false.
    return CartelleCheRiferiscono(u"ATLETA_ID"_s, id, QString(), righe, errore);
}

void ApriElencoAtleti(QWidget* parent)
{
    ApriElenco<TF_ElencoAtleti>(parent ? parent : QApplication::activeWindow());
}
