/*
 * Lists the sports in a grid of thirteen columns: the description, the fitness table, then one
 * column per exam kind marked "X" where the sport makes that exam compulsory. The settings give
 * the two fixed columns and append the eleven exam headers. RigaDaQuery fills each grid row from
 * one SPORT row, and deletion is refused while records still point at the sport through SPORT_ID.
 */
#include "registries/frmElencoSport.h"

#include "data/Query.h"
#include "data/TabelleIdoneita.h"
#include "registries/Registri.h"
#include "registries/frmSport.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {
// The column of each exam kind, by ordinal (the generic kind has none); the table's column comes before them.
constexpr int ColonnaTabella = 1;
// Each column from 2 to 12 appears exactly once, so every ordinal lands in its own exam column
// after Sport (0) and Tabella (1).
constexpr int ColonnaEsame[] = {12, 4, 5, 11, 9, 8, 6, 10, 7, 3, 2};

TImpostazioniElenco Impostazioni()
{
    TImpostazioniElenco i;
    i.nome = u"TF_ElencoSport"_s;
    i.titolo = u"Elenco Sport"_s;
    i.griglia = u"ASG_Sport"_s;
    i.colonne = {{u"Sport"_s, 304}, {u"Tabella"_s, 90}};
    const QList<std::pair<QString, int>> esami = {{u"Vis.Med."_s, 60},   {u"Spiro."_s, 60},     {u"ECG.Rip."_s, 60},
                                                  {u"ECG.D.Sf."_s, 68},  {u"Es.Ocul."_s, 60},   {u"Es.Urine"_s, 60},
                                                  {u"Es.Neuro."_s, 63},  {u"EEG.1 Vis."_s, 65}, {u"Es.Otor."_s, 57},
                                                  {u"Ecocardio."_s, 67}, {u"Audio."_s, 64}};
    // Appended after the two fixed columns, the header at position k of this list becomes column k
    // + 2, which is the index that ColonnaEsame gives for its kind.
    for (const auto& [intestazione, larghezza] : esami)
        i.colonne.append({intestazione, larghezza, true, true});
    i.tabella = u"SPORT"_s;
    i.ordine = u" ORDER BY DESCRIZIONE"_s;
    i.selezionaModifica = u"Selezionare uno Sport."_s;
    i.selezionaElimina = u"Selezionare uno Sport."_s;
    i.domandaElimina = u"Sei sicuro di voler eliminare lo Sport correntemente selezionato?"_s;
    i.rifiuto = u"Lo Sport non può essere eliminata perchè referenziato nelle seguenti entità : \r\n"_s;
    i.erroreEliminazione = u"Lo Sport non può essere eliminato perchè referenziato nelle seguenti entità : \r\n"_s;
    // The column widths add up to 394 for the two fixed columns plus 684 for the exams, 1078 in
    // all.
    i.larghezza = 1110;
    return i;
}
} // namespace

TF_ElencoSport::TF_ElencoSport(QWidget* parent) : TF_ElencoRegistro(Impostazioni(), parent) {}

RigaElenco TF_ElencoSport::RigaDaQuery(const SqlQuery& q) const
{
    RigaElenco r;
    // Thirteen texts are sized up front; a column that is never set stays empty, so an exam that
    // is not required shows a blank cell.
    r.testi.resize(13);
    r.testi[0] = q.testo(u"DESCRIZIONE"_s);
    // A sport of an older archive whose table could not be told from its statistics group says so.
    const TTabellaIdoneita tabella = TabellaIdoneitaDaCodice(q.testo(u"TABELLAIDONEITA"_s));
    r.testi[ColonnaTabella] = tabella == ttidDaImpostare ? u"Da impostare"_s : DescrizioneTabellaIdoneita(tabella);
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
