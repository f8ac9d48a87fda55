/*
 * A settings tab that lists the values of one base-table kind, chosen in a combo, in a two-column
 * grid: column 0 shows the description and keeps the row's ID under Qt::UserRole, and column 1 is
 * a check box marking the kind's default. _tipoTabOld is the state shared by every handler. It is
 * the kind the grid shows, and it changes only after SalvaDefault has written that kind's ticks.
 * The New and Delete buttons work on that kind. New saves the ticks, opens the editing window and
 * reloads the grid. Delete asks for confirmation, refuses values still referenced and removes the
 * row from the table and the grid.
 */
#include "settings/TabelleBase.h"

#include "data/Query.h"
#include "registries/Registri.h"
#include "registries/frmTabellaBase.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TTabTabelleBase::TTabTabelleBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"TS_TabelleBase"_s);
    MLCB_TipoTabellaBase = Controllo<TML_ComboBox>(this, u"MLCB_TipoTabellaBase"_s);
    MLCB_TipoTabellaBase->setMinimumContentsLength(36);
    CaricaComboTipiTabellaBase(MLCB_TipoTabellaBase);
    // The kinds are sorted by their text, and then nothing is selected, so _tipoTabOld stays
    // ttbaNull and both buttons stay disabled until the user picks a kind.
    MLCB_TipoTabellaBase->model()->sort(0);
    MLCB_TipoTabellaBase->setCurrentIndex(-1);
    auto* etichetta = new QLabel(u"Tipo tabella"_s, this);
    etichetta->setBuddy(MLCB_TipoTabellaBase);

    ASG_TabelleBase = Controllo<QTableWidget>(this, u"ASG_TabelleBase"_s);
    ASG_TabelleBase->setColumnCount(2);
    ASG_TabelleBase->setHorizontalHeaderLabels({u"Descrizione"_s, u"Default"_s});
    QFont grassetto = ASG_TabelleBase->horizontalHeader()->font();
    grassetto.setBold(true);
    ASG_TabelleBase->horizontalHeader()->setFont(grassetto);
    ASG_TabelleBase->setColumnWidth(0, 381);
    ASG_TabelleBase->setColumnWidth(1, 84);
    ASG_TabelleBase->verticalHeader()->hide();
    ASG_TabelleBase->verticalHeader()->setDefaultSectionSize(21);
    ASG_TabelleBase->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_TabelleBase->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_TabelleBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_TabelleBase->setAlternatingRowColors(true);
    ASG_TabelleBase->setTabKeyNavigation(false);
    // The grid starts with one row that has no items; SalvaDefault and the delete handler skip it
    // because its ID reads as 0.
    ASG_TabelleBase->setRowCount(1);

    PSB_NuovoTabBas = Bottone(this, u"PSB_NuovoTabBas"_s, u"&Nuovo"_s, QStyle::SP_FileIcon);
    PSB_EliminaTabBas = Bottone(this, u"PSB_EliminaTabBas"_s, u"&Elimina"_s, QStyle::SP_TrashIcon);

    auto* riga = new QHBoxLayout;
    riga->addWidget(etichetta);
    riga->addWidget(MLCB_TipoTabellaBase, 1);
    auto* bottoni = new QVBoxLayout;
    bottoni->addWidget(PSB_NuovoTabBas);
    bottoni->addWidget(PSB_EliminaTabBas);
    bottoni->addStretch(1);
    auto* centro = new QHBoxLayout;
    centro->addWidget(ASG_TabelleBase, 1);
    centro->addLayout(bottoni);
    auto* principale = new QVBoxLayout(this);
    principale->addLayout(riga);
    principale->addLayout(centro, 1);

    connect(MLCB_TipoTabellaBase, &TML_ComboBox::sceltaConfermata, this, &TTabTabelleBase::MLCB_TipoTabellaBaseCloseUp);
    // cellChanged also fires on changes made by code, which is why CaricaGriglia and
    // CasellaCambiata block the grid's signals while they fill items or set ticks.
    connect(ASG_TabelleBase, &QTableWidget::cellChanged, this, &TTabTabelleBase::CasellaCambiata);
    connect(PSB_NuovoTabBas, &QPushButton::clicked, this, &TTabTabelleBase::PSB_NuovoTabBasClick);
    connect(PSB_EliminaTabBas, &QPushButton::clicked, this, &TTabTabelleBase::PSB_EliminaTabBasClick);
    setTabOrder(MLCB_TipoTabellaBase, ASG_TabelleBase);
    setTabOrder(ASG_TabelleBase, PSB_NuovoTabBas);
    setTabOrder(PSB_NuovoTabBas, PSB_EliminaTabBas);
    AggiornaBottoni();
}

TTipoTabellaTase TTabTabelleBase::TipoTabellaCorrente() const
{
    // With no item selected the answer is ttbaNull; otherwise the combo's ID is cast to the enum.
    if (MLCB_TipoTabellaBase->currentIndex() < 0)
        return ttbaNull;
    return static_cast<TTipoTabellaTase>(GetIdCombo(MLCB_TipoTabellaBase));
}

void TTabTabelleBase::AggiornaBottoni()
{
    // With no kind chosen there is nothing to add a value to, nor a reference to look for.
    const bool conTipo = _tipoTabOld != ttbaNull;
    PSB_NuovoTabBas->setEnabled(conTipo);
    PSB_EliminaTabBas->setEnabled(conTipo);
}

void TTabTabelleBase::CaricaGriglia()
{
    // Without the blocker, each item CaricaTabellaBase adds would fire cellChanged and
    // CasellaCambiata would rewrite the ticks just loaded.
    const QSignalBlocker blocco(ASG_TabelleBase);
    CaricaTabellaBase(ASG_TabelleBase, _tipoTabOld);
    ASG_TabelleBase->setCurrentCell(0, 0);
}

void TTabTabelleBase::MLCB_TipoTabellaBaseCloseUp()
{
    const TTipoTabellaTase nuovo = TipoTabellaCorrente();
    // The empty kind leaves the grid, and its unsaved ticks, as they are.
    if (nuovo == ttbaNull)
        return;
    // The ticks of the kind still shown are written before _tipoTabOld moves on. The result is not
    // checked, so the kind switches even when the write failed (its message already shown).
    SalvaDefault();
    _tipoTabOld = nuovo;
    CaricaGriglia();
    AggiornaBottoni();
}

void TTabTabelleBase::CasellaCambiata(int riga, int colonna)
{
    if (colonna != 1)
        return;
    // One tick per kind: the box clicked is ticked (also when it was already), every other one is cleared.
    const QSignalBlocker blocco(ASG_TabelleBase);
    for (int r = 0; r < ASG_TabelleBase->rowCount(); ++r) {
        if (QTableWidgetItem* casella = ASG_TabelleBase->item(r, 1))
            casella->setCheckState(r == riga ? Qt::Checked : Qt::Unchecked);
    }
}

bool TTabTabelleBase::SalvaDefault()
{
    // With no kind shown there is nothing to write, and this counts as success, so callers go on.
    if (_tipoTabOld == ttbaNull)
        return true;
    QList<ValoreTabellaBase> righe;
    int idDefault = 0;
    // Only rows with a positive ID are sent, and the last checked one is the default; none checked
    // gives 0. Example: rows with IDs 4 and 7 and row 7 ticked give righe {(text,4),(text,7)} and
    // idDefault 7.
    for (int r = 0; r < ASG_TabelleBase->rowCount(); ++r) {
        const QTableWidgetItem* cella = ASG_TabelleBase->item(r, 0);
        const int id = cella ? cella->data(Qt::UserRole).toInt() : 0;
        if (id <= 0)
            continue;
        righe.append({cella->text(), id});
        if (const QTableWidgetItem* casella = ASG_TabelleBase->item(r, 1);
            casella && casella->checkState() == Qt::Checked)
            idDefault = id;
    }
    QString errore;
    if (SalvaDefaultTabellaBase(_tipoTabOld, righe, idDefault, &errore))
        return true;
    MostraErroriOccorsi(errore);
    return false;
}

void TTabTabelleBase::PSB_NuovoTabBasClick()
{
    if (_tipoTabOld == ttbaNull)
        return;
    // The grid is filled again afterwards: the default just ticked is written first, or it would be lost.
    if (!SalvaDefault())
        return;
    int id = 0;
    // id receives the new value's ID. When the call returns false, the grid is left as it was.
    if (!ApriTabellaBase(tstrInsert, _tipoTabOld, id, window()))
        return;
    CaricaGriglia();
    // The row holding the new ID becomes current; if no row matches, the selection stays on row 0
    // as CaricaGriglia set it.
    for (int r = 0; r < ASG_TabelleBase->rowCount(); ++r) {
        const QTableWidgetItem* cella = ASG_TabelleBase->item(r, 0);
        if (cella && cella->data(Qt::UserRole).toInt() == id)
            ASG_TabelleBase->setCurrentCell(r, 0);
    }
}

void TTabTabelleBase::PSB_EliminaTabBasClick()
{
    if (_tipoTabOld == ttbaNull)
        return;
    // Confirmation is asked before the selection is checked, so an empty selection is reported
    // only after the user says yes.
    if (MostraMessaggio(u"Sei sicuro di voler eliminare la riga correntemente selezionata?"_s, {IDB_NO, IDB_SI},
                        tmsgDomanda) != IDB_SI)
        return;
    const int riga = ASG_TabelleBase->currentRow();
    const QTableWidgetItem* cella = riga >= 0 ? ASG_TabelleBase->item(riga, 0) : nullptr;
    const int id = cella ? cella->data(Qt::UserRole).toInt() : 0;
    // This covers no current row as well as the empty placeholder row, whose ID reads as 0.
    if (id <= 0) {
        MostraMessaggio(u"Seleziona una Descrizione nella griglia."_s);
        return;
    }
    bool trovato = false;
    QStringList righe;
    QString errore;
    // Any reference blocks the deletion, and righe lists where the value is used, shown as the
    // message's details.
    if (!RiferimentiTabellaBase(_tipoTabOld, id, cella->text(), trovato, righe, &errore)) {
        MostraErroriOccorsi(errore);
        return;
    }
    if (trovato) {
        MostraMessaggio(u"L'elemento non può essere eliminato perchè referenziato. \r\nPer ulteriori informazioni vedi "
                        "Dettagli."_s,
                        {IDB_OK}, tmsgInformazione, righe.join(u"\r\n"_s));
        return;
    }
    SqlQuery q;
    if (!q.esegui(u"DELETE FROM TABELLABASE WHERE ID = "_s + QString::number(id))) {
        MostraMessaggio(u"Errori occorsi durante l'eliminazione dell'elemento"_s, {IDB_OK}, tmsgErrore, q.errore());
        return;
    }
    const QSignalBlocker blocco(ASG_TabelleBase);
    // Signals are blocked so removing the row does not reach CasellaCambiata. A grid left empty
    // gets back its single placeholder row, as in the constructor.
    ASG_TabelleBase->removeRow(riga);
    if (ASG_TabelleBase->rowCount() == 0)
        ASG_TabelleBase->setRowCount(1);
}
