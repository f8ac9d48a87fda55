#include "registries/frmElencoSport.h"

#include "data/Query.h"
#include "registries/Registri.h"
#include "registries/frmSport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
// The column of each exam kind, by ordinal (the generic kind has none).
constexpr int ColonnaEsame[] = {11, 3, 4, 10, 8, 7, 5, 9, 6, 2, 1};

TImpostazioniElenco Impostazioni()
{
    TImpostazioniElenco i;
    i.nome = u"TF_ElencoSport"_s;
    i.titolo = u"Elenco Sport"_s;
    i.griglia = u"ASG_Sport"_s;
    i.colonne = {{u"Sport"_s, 304}};
    const QList<std::pair<QString, int>> esami = {{u"Vis.Med."_s, 60},   {u"Spiro."_s, 60},     {u"ECG.Rip."_s, 60},
                                                  {u"ECG.D.Sf."_s, 68},  {u"Es.Ocul."_s, 60},   {u"Es.Urine"_s, 60},
                                                  {u"Es.Neuro."_s, 63},  {u"EEG.1 Vis."_s, 65}, {u"Es.Otor."_s, 57},
                                                  {u"Ecocardio."_s, 67}, {u"Audio."_s, 64}};
    for (const auto& [intestazione, larghezza] : esami)
        i.colonne.append({intestazione, larghezza, true, true});
    i.tabella = u"SPORT"_s;
    i.ordine = u" ORDER BY DESCRIZIONE"_s;
    i.selezionaModifica = u"Selezionare uno Sport."_s;
    i.selezionaElimina = u"Selezionare uno Sport."_s;
    i.domandaElimina = u"Sei sicuro di voler eliminare lo Sport correntemente selezionato?"_s;
    i.rifiuto = u"Lo Sport non può essere eliminata perchè referenziato nelle seguenti entità : \r\n"_s;
    i.erroreEliminazione = u"Lo Sport non può essere eliminato perchè referenziato nelle seguenti entità : \r\n"_s;
    i.larghezza = 1020;
    return i;
}
} // namespace

TF_ElencoSport::TF_ElencoSport(QWidget* parent) : TF_ElencoRegistro(Impostazioni(), parent) {}

RigaElenco TF_ElencoSport::RigaDaQuery(const SqlQuery& q) const
{
    RigaElenco r;
    r.testi.resize(12);
    r.testi[0] = q.testo(u"DESCRIZIONE"_s);
    r.id = q.intero(u"ID"_s);
    // The exam list is in the row already: no second statement per sport.
    for (TTipoEsame t : TipiEsameDaString(q.testo(u"ESAMISTRING"_s)))
        r.testi[ColonnaEsame[t]] = u"X"_s;
    return r;
}

bool TF_ElencoSport::ApriScheda(TTipoStatoRecord stato, int& id)
{
    return ApriSport(stato, id, this);
}

bool TF_ElencoSport::CercaRiferimenti(int id, QStringList& righe, QString* errore)
{
    return CartelleCheRiferiscono(u"SPORT_ID"_s, id, u"Cartella : "_s, righe, errore);
}

void ApriElencoSport(QWidget* parent)
{
    ApriElenco<TF_ElencoSport>(parent ? parent : QApplication::activeWindow());
}
