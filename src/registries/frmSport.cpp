/*
 * Edits one sport. The constructor builds the fields with defaults for a new sport, CaricaListe
 * fills the combo boxes and the checkable exam list, and MostraRiga shows a stored row, setting
 * the table combo and the exam checks itself after the base class fills the rest. Picking a
 * fitness table by hand checks the exams that table requires. MotiviRifiuto lists what blocks a
 * save, and ValoriDaSalvare adds the checked exams as ESAMISTRING.
 */
#include "registries/frmSport.h"

#include "data/Query.h"
#include "data/TabelleIdoneita.h"
#include "data/Utilita.h"
#include "registries/Registri.h"
#include "shell/CampiFinestra.h"
#include "shell/ControlliFinestra.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

using namespace Qt::StringLiterals;

TF_Sport::TF_Sport(QWidget* parent) : TF_SchedaRegistro(u"TF_Sport"_s, u"Sport"_s, TabellaSport(), parent)
{
    QWidget* a = AreaCampi();
    auto* g = new QGridLayout(a);
    MLE_Descrizione = Controllo<TML_Edit>(a, u"MLE_Descrizione"_s);
    MLCB_Tabella = Controllo<TML_ComboBox>(a, u"MLCB_Tabella"_s);
    MLE_Mesi = Controllo<TML_Edit>(a, u"MLE_Mesi"_s);
    MLE_CostoDef = Controllo<TML_Edit>(a, u"MLE_CostoDef"_s);
    MLCB_Statistiche = Controllo<TML_ComboBox>(a, u"MLCB_Statistiche"_s);
    ChLB_EsamiObbl = Controllo<QListWidget>(a, u"ChLB_EsamiObbl"_s);
    MLCB_TabellaIdoneita = Controllo<TML_ComboBox>(a, u"MLCB_TabellaIdoneita"_s);
    MLE_EtaMinima = Controllo<TML_Edit>(a, u"MLE_EtaMinima"_s);
    MLE_EtaMassima = Controllo<TML_Edit>(a, u"MLE_EtaMassima"_s);
    MLCB_ConteggioEta = Controllo<TML_ComboBox>(a, u"MLCB_ConteggioEta"_s);
    MLE_EtaMinima->setMaximumWidth(60);
    MLE_EtaMassima->setMaximumWidth(60);
    // A new sport is valid the usual twelve months.
    MLE_Mesi->setText(QString::number(MesiValiditaPredefiniti));
    // A new sport costs 0 until the user sets it; that text also passes the whole-number check in
    // MotiviRifiuto.
    MLE_CostoDef->setText(u"0"_s);
    MLE_Mesi->setMaximumWidth(60);
    MLE_CostoDef->setMaximumWidth(80);
    MLCB_Statistiche->setMinimumContentsLength(28);

    AggiungiCampo(g, 0, 0, u"Descrizione"_s, MLE_Descrizione, 3);
    AggiungiCampo(g, 1, 0, u"Tabella"_s, MLCB_Tabella);
    AggiungiCampo(g, 2, 0, u"Medi validità"_s, MLE_Mesi);
    AggiungiCampo(g, 2, 2, u"Costo default"_s, MLE_CostoDef);
    AggiungiCampo(g, 3, 0, u"Statistiche"_s, MLCB_Statistiche, 3);
    AggiungiCampo(g, 4, 0, u"Tabella idoneità"_s, MLCB_TabellaIdoneita, 3);
    AggiungiCampo(g, 5, 0, u"Età minima"_s, MLE_EtaMinima);
    AggiungiCampo(g, 5, 2, u"Età massima"_s, MLE_EtaMassima);
    AggiungiCampo(g, 6, 0, u"Età contata al"_s, MLCB_ConteggioEta, 3);
    auto* etichetta = new QLabel(u"Esami obbligatori"_s, a);
    etichetta->setBuddy(ChLB_EsamiObbl);
    g->addWidget(etichetta, 7, 0, 1, 4);
    g->addWidget(ChLB_EsamiObbl, 8, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);
    // Only the user's choice proposes: loading a sport shows its exams as stored.
    connect(MLCB_TabellaIdoneita, &QComboBox::activated, this, &TF_Sport::ProponiEsamiTabella);

    OrdinaTab({MLE_Descrizione, MLCB_Tabella, MLE_Mesi, MLE_CostoDef, MLCB_Statistiche, MLCB_TabellaIdoneita,
               MLE_EtaMinima, MLE_EtaMassima, MLCB_ConteggioEta, ChLB_EsamiObbl});
    resize(460, 540);
}

void TF_Sport::CaricaListe()
{
    CaricaComboTabellaSport(MLCB_Tabella);
    CaricaComboSportStatistiche(MLCB_Statistiche);
    CaricaComboLista(MLCB_TabellaIdoneita, Liste::TabellaIdoneita());
    CaricaComboLista(MLCB_ConteggioEta, Liste::ConteggioEta());
    // The first way of counting age is preselected, so a new sport starts with one already chosen.
    MLCB_ConteggioEta->setCurrentIndex(0);
    CaricaListaTipiEsame(ChLB_EsamiObbl);
    if (ChLB_EsamiObbl->count() > 0)
        ChLB_EsamiObbl->setCurrentRow(0);
}

void TF_Sport::MostraRiga(const SqlQuery& q)
{
    // The base class fills the plain fields first; the table combo and the exam checks need the
    // steps below.
    TF_SchedaRegistro::MostraRiga(q);
    // The table is chosen without regard to case (a text typed by hand elsewhere).
    const int tabella = MLCB_Tabella->findText(q.testo(u"SIGLA"_s), Qt::MatchFixedString);
    if (tabella >= 0)
        MLCB_Tabella->setCurrentIndex(tabella);
    const QList<TTipoEsame> tipi = TipiEsameDaString(q.testo(u"ESAMISTRING"_s));
    // Every item is set either checked or unchecked, so checks left over from an earlier sport do
    // not survive. Each item's UserRole holds its exam kind's ordinal.
    for (int i = 0; i < ChLB_EsamiObbl->count(); ++i) {
        QListWidgetItem* voce = ChLB_EsamiObbl->item(i);
        const auto tipo = static_cast<TTipoEsame>(voce->data(Qt::UserRole).toInt());
        voce->setCheckState(tipi.contains(tipo) ? Qt::Checked : Qt::Unchecked);
    }
}

void TF_Sport::ProponiEsamiTabella()
{
    // The combo's text is turned into its code through the same list that filled it, then into the
    // table and the exams that table requires.
    const QList<TTipoEsame> richiesti = EsamiDellaTabella(
        TabellaIdoneitaDaCodice(CodiceDaDescrizione(Liste::TabellaIdoneita(), MLCB_TabellaIdoneita->currentText())));
    for (int i = 0; i < ChLB_EsamiObbl->count(); ++i) {
        QListWidgetItem* voce = ChLB_EsamiObbl->item(i);
        // Nothing is cleared here: picking a table with fewer exams after one with more leaves the
        // earlier checks in place.
        if (richiesti.contains(static_cast<TTipoEsame>(voce->data(Qt::UserRole).toInt())))
            voce->setCheckState(Qt::Checked);
    }
}

QStringList TF_Sport::MotiviRifiuto() const
{
    QStringList motivi;
    if (MLE_Descrizione->text().isEmpty())
        motivi << u"Descrizione non valorizzata."_s;
    if (MLCB_Tabella->currentText().isEmpty())
        motivi << u"Tabella non valorizzata."_s;
    if (MLCB_Statistiche->currentText().isEmpty())
        motivi << u"Statistica non valorizzata."_s;
    // The cost is a whole amount: "12,50" would otherwise be stored as 0 without a word.
    bool intero = false;
    // toInt also fails on an empty text, hence the emptiness test that follows: a blank cost is
    // accepted.
    MLE_CostoDef->text().toInt(&intero);
    if (!MLE_CostoDef->text().isEmpty() && !intero)
        motivi << u"Costo default non valido."_s;
    const int minima = StrToIntZero(MLE_EtaMinima->text());
    const int massima = StrToIntZero(MLE_EtaMassima->text());
    // The ages are compared only when both are positive: 18 and 16 is refused, while 18 with a 0
    // maximum passes.
    if (minima > 0 && massima > 0 && minima > massima)
        motivi << u"Età minima maggiore dell'età massima."_s;
    return motivi;
}

TValoriCampi TF_Sport::ValoriDaSalvare() const
{
    TValoriCampi valori = TF_SchedaRegistro::ValoriDaSalvare();
    QList<TTipoEsame> scelti;
    // Exams are collected in the list's order, whatever order the user checked them in.
    for (int i = 0; i < ChLB_EsamiObbl->count(); ++i) {
        const QListWidgetItem* voce = ChLB_EsamiObbl->item(i);
        if (voce->checkState() == Qt::Checked)
            scelti << static_cast<TTipoEsame>(voce->data(Qt::UserRole).toInt());
    }
    // The string is composed from the checks after the base values are taken, and MostraRiga
    // decodes it back into checks.
    valori.insert(u"ESAMISTRING"_s, ComponiEsamiString(scelti));
    return valori;
}

bool ApriSport(TTipoStatoRecord stato, int& id, QWidget* parent)
{
    return ApriScheda<TF_Sport>(stato, id, parent ? parent : QApplication::activeWindow());
}
