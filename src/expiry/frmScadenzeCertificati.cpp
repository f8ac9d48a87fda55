/*
 * A modal dialog that lists the fit certificates expiring in a period, filtered by club and sport.
 * From that list it prints letters to the clubs or exports a workbook. ApriScadenzeCertificati
 * builds it, fills the combos with CaricaListe, optionally sets a range, then reads once with
 * CaricaGriglia. CaricaGriglia stores the rows in m_righe and the filter they were read for in
 * m_filtro, and it feeds the grid model. Later changes of period, dates or combos go through
 * FiltriCambiati, which reads again only when the filter differs from m_filtro, and letters and
 * export work on the list as last shown.
 */
#include "expiry/frmScadenzeCertificati.h"

#include "data/Orologio.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "documents/DocumentiFinestra.h"
#include "expiry/LettereScadenze.h"
#include "services/FileLavoro.h"
#include "shell/ControlliFinestra.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ModelloElenco.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Titles and pixel widths of the grid's columns, in the order of the cells CaricaGriglia builds
// for each row; the constructor applies the widths one by one.
const QList<ColonnaElenco> Colonne = {{u"Atleta"_s, 210},           {u"Telefono"_s, 170},
                                      {u"Società"_s, 210},          {u"Sport"_s, 130},
                                      {u"Data visita"_s, 80, true}, {u"Scadenza"_s, 80, true, true}};

// Two filters match when both period bounds and both ids are equal; FiltriCambiati uses this to
// skip a reload that would read the same list.
bool StessoFiltro(const FiltroScadenze& x, const FiltroScadenze& y)
{
    return x.da == y.da && x.a == y.a && x.idSocieta == y.idSocieta && x.idSport == y.idSport;
}

// A filter's list with its first item empty, carrying 0: every club, every sport.
void ConVoceVuota(QComboBox* combo)
{
    // Inserted after the list is loaded and then selected, so a freshly filled combo starts on
    // "every" rather than on its first club or sport.
    combo->insertItem(0, QString(), 0);
    combo->setCurrentIndex(0);
}
} // namespace

TF_ScadenzeCertificati::TF_ScadenzeCertificati(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TF_ScadenzeCertificati"_s);
    setWindowTitle(u"Scadenze certificati"_s);
    setModal(true);
    setFont(Verdana8());

    auto* periodo = Controllo<QGroupBox>(this, u"GB_Periodo"_s);
    periodo->setTitle(u"Periodo di scadenza"_s);
    RB_QuestoMese = Controllo<QRadioButton>(periodo, u"RB_QuestoMese"_s);
    RB_QuestoMese->setText(u"Questo &mese"_s);
    RB_MeseProssimo = Controllo<QRadioButton>(periodo, u"RB_MeseProssimo"_s);
    RB_MeseProssimo->setText(u"Mese &prossimo"_s);
    RB_Intervallo = Controllo<QRadioButton>(periodo, u"RB_Intervallo"_s);
    RB_Intervallo->setText(u"&Intervallo"_s);
    // Checked before the toggled handlers are connected below, so building the window reads no
    // list; the first read is the caller's CaricaGriglia.
    RB_QuestoMese->setChecked(true);
    MLDTE_Dal = CampoData(periodo, u"MLDTE_Dal"_s);
    MLDTE_Al = CampoData(periodo, u"MLDTE_Al"_s);
    auto* rigaPeriodo = new QHBoxLayout(periodo);
    rigaPeriodo->addWidget(RB_QuestoMese);
    rigaPeriodo->addWidget(RB_MeseProssimo);
    rigaPeriodo->addWidget(RB_Intervallo);
    for (const auto& [testo, campo] : {std::pair{u"&dal"_s, MLDTE_Dal}, std::pair{u"&al"_s, MLDTE_Al}}) {
        auto* etichetta = new QLabel(testo, periodo);
        etichetta->setBuddy(campo);
        rigaPeriodo->addWidget(etichetta);
        rigaPeriodo->addWidget(campo);
    }
    rigaPeriodo->addStretch(1);

    auto* filtri = new QWidget(this);
    auto* g = new QGridLayout(filtri);
    g->setContentsMargins(0, 0, 0, 0);
    MLCB_Societa = Controllo<TML_ComboBox>(filtri, u"MLCB_Societa"_s);
    Maiuscolo(MLCB_Societa->lineEdit());
    MLCB_Sport = Controllo<TML_ComboBox>(filtri, u"MLCB_Sport"_s);
    Maiuscolo(MLCB_Sport->lineEdit());
    int colonna = 0;
    for (const auto& [testo, campo] : {std::pair{u"S&ocietà"_s, MLCB_Societa}, std::pair{u"Spor&t"_s, MLCB_Sport}}) {
        auto* etichetta = new QLabel(testo, filtri);
        etichetta->setBuddy(campo);
        g->addWidget(etichetta, 0, colonna);
        g->addWidget(campo, 0, colonna + 1);
        g->setColumnStretch(colonna + 1, 1);
        colonna += 2;
    }

    m_modello = new TModelloElenco(Colonne, this);
    m_modello->ImpostaCarattere(font());
    ASG_Scadenze = Controllo<QTableView>(this, u"ASG_Scadenze"_s);
    ASG_Scadenze->setModel(m_modello);
    GrigliaElenco(ASG_Scadenze);
    ASG_Scadenze->setAlternatingRowColors(true);
    ASG_Scadenze->setTabKeyNavigation(false);
    ASG_Scadenze->horizontalHeader()->setHighlightSections(false);
    ASG_Scadenze->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < Colonne.size(); ++c)
        ASG_Scadenze->setColumnWidth(c, Colonne.at(c).larghezza);

    L_Risultato = Controllo<QLabel>(this, u"L_Risultato"_s);
    PSB_Lettere = Bottone(this, u"PSB_Lettere"_s, u"&Lettere alle società"_s, QStyle::SP_FileDialogContentsView);
    PSB_Esporta = Bottone(this, u"PSB_Esporta"_s, u"&Esporta"_s, QStyle::SP_DialogSaveButton);
    PSB_Esci = Bottone(this, u"PSB_Esci"_s, u"E&sci"_s, QStyle::SP_DialogCloseButton);
    auto* basso = new QHBoxLayout;
    basso->addWidget(L_Risultato, 1);
    basso->addWidget(PSB_Lettere);
    basso->addWidget(PSB_Esporta);
    basso->addWidget(PSB_Esci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(periodo);
    layout->addWidget(filtri);
    layout->addWidget(ASG_Scadenze, 1);
    layout->addLayout(basso);

    // The range is typed only for "Intervallo"; the other periods show theirs.
    for (QRadioButton* scelta : {RB_QuestoMese, RB_MeseProssimo, RB_Intervallo})
        connect(scelta, &QRadioButton::toggled, this, [this](bool scelto) {
            MLDTE_Dal->setEnabled(RB_Intervallo->isChecked());
            MLDTE_Al->setEnabled(RB_Intervallo->isChecked());
            // A switch fires toggled twice, false on the button left and true on the one chosen;
            // only the chosen one reloads, so the list is read once per switch.
            if (scelto)
                FiltriCambiati();
        });
    for (TML_DTEdit* campo : {MLDTE_Dal, MLDTE_Al}) {
        // Disabled to match the default period, this month, whose range is computed rather than
        // typed.
        campo->setEnabled(false);
        connect(campo, &TML_DTEdit::uscita, this, &TF_ScadenzeCertificati::FiltriCambiati);
        connect(campo, &QLineEdit::returnPressed, this, &TF_ScadenzeCertificati::FiltriCambiati);
    }
    for (TML_ComboBox* combo : {MLCB_Societa, MLCB_Sport}) {
        connect(combo, &TML_ComboBox::sceltaConfermata, this, &TF_ScadenzeCertificati::FiltriCambiati);
        connect(combo, &TML_ComboBox::uscita, this, &TF_ScadenzeCertificati::FiltriCambiati);
    }
    connect(PSB_Lettere, &QPushButton::clicked, this, &TF_ScadenzeCertificati::PSB_LettereClick);
    connect(PSB_Esporta, &QPushButton::clicked, this, &TF_ScadenzeCertificati::PSB_EsportaClick);
    connect(PSB_Esci, &QPushButton::clicked, this, &TF_ScadenzeCertificati::PSB_EsciClick);

    const QList<QWidget*> ordine = {RB_QuestoMese, RB_MeseProssimo, RB_Intervallo, MLDTE_Dal,   MLDTE_Al, MLCB_Societa,
                                    MLCB_Sport,    ASG_Scadenze,    PSB_Lettere,   PSB_Esporta, PSB_Esci};
    // Each widget follows the previous one in the list, so Tab walks the window from the period
    // down to the buttons.
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine.at(i - 1), ordine.at(i));
    resize(960, 560);
    RB_QuestoMese->setFocus();
}

TF_ScadenzeCertificati::~TF_ScadenzeCertificati() = default;

void TF_ScadenzeCertificati::CaricaListe()
{
    // Must run before CaricaGriglia, since the filter takes its ids from these combos, each then
    // standing on its empty item with 0.
    CursoreOccupato cursore;
    CaricaComboSocieta(MLCB_Societa);
    ConVoceVuota(MLCB_Societa);
    CaricaComboSport(MLCB_Sport);
    ConVoceVuota(MLCB_Sport);
}

void TF_ScadenzeCertificati::ImpostaIntervallo(const QDate& da, const QDate& a)
{
    MLDTE_Dal->setDataValue(da);
    MLDTE_Al->setDataValue(a);
    // Checked after the dates are in, so that its reload reads them.
    const QSignalBlocker silenzio(RB_Intervallo);
    RB_Intervallo->setChecked(true);
    // RB_Intervallo's own handler is blocked, so the fields are enabled here; nothing is read
    // until CaricaGriglia.
    MLDTE_Dal->setEnabled(true);
    MLDTE_Al->setEnabled(true);
}

bool TF_ScadenzeCertificati::LeggiPeriodo(QDate& da, QDate& a)
{
    if (RB_Intervallo->isChecked()) {
        da = MLDTE_Dal->DataValue();
        a = MLDTE_Al->DataValue();
        return IntervalloScadenze(tpsIntervallo, Orologio::Oggi(), da, a);
    }
    // For the fixed periods the computed range is written into the disabled date fields so the
    // user sees it, and this branch reports the period as valid.
    IntervalloScadenze(RB_MeseProssimo->isChecked() ? tpsMeseProssimo : tpsQuestoMese, Orologio::Oggi(), da, a);
    MLDTE_Dal->setDataValue(da);
    MLDTE_Al->setDataValue(a);
    return true;
}

FiltroScadenze TF_ScadenzeCertificati::FiltroAttuale(bool* valido)
{
    // valido must point to a bool, since the period's validity is written through it unchecked.
    FiltroScadenze filtro;
    *valido = LeggiPeriodo(filtro.da, filtro.a);
    filtro.idSocieta = GetIdCombo(MLCB_Societa);
    filtro.idSport = GetIdCombo(MLCB_Sport);
    return filtro;
}

void TF_ScadenzeCertificati::FiltriCambiati()
{
    bool valido = false;
    const FiltroScadenze filtro = FiltroAttuale(&valido);
    // m_caricato stays false until the first CaricaGriglia, so the first change always reads;
    // afterwards a confirmation that leaves the filter as it was, such as Enter on an unchanged
    // date, reads nothing.
    if (m_caricato && StessoFiltro(filtro, m_filtro))
        return;
    CaricaGriglia();
}

bool TF_ScadenzeCertificati::CaricaGriglia()
{
    bool valido = false;
    // The filter is kept even when the range is not valid, so the same wrong range is not read
    // again and the buttons find an empty list.
    m_filtro = FiltroAttuale(&valido);
    m_caricato = true;
    m_righe.clear();
    if (!valido) {
        m_modello->ImpostaRighe({});
        L_Risultato->setText(u"Indicare le date dell'intervallo (la prima non dopo la seconda)."_s);
        return false;
    }
    QString errore;
    {
        CursoreOccupato cursore;
        // On a failed read the rows are dropped, so grid, letters and export never work on a
        // partial list.
        if (!LeggiScadenze(m_filtro, m_righe, &errore))
            m_righe.clear();
    }
    QList<RigaElenco> righe;
    righe.reserve(m_righe.size());
    for (const RigaScadenza& r : std::as_const(m_righe))
        righe.append({{r.atleta(), r.telefono, r.societa, r.sport, DataInTesto(r.dataVisita), DataInTesto(r.scadenza)},
                      r.idAtleta});
    m_modello->ImpostaRighe(std::move(righe));
    // The first row becomes current; with no rows the index is invalid and no cell is current.
    ASG_Scadenze->setCurrentIndex(m_modello->index(0, 0));
    if (!errore.isEmpty()) {
        L_Risultato->clear();
        MostraErroriOccorsi(errore);
        return false;
    }
    const QString periodo = TestoPeriodoScadenze(m_filtro.da, m_filtro.a);
    const qsizetype n = m_righe.size();
    // Example: three rows give "3 certificati in scadenza " followed by the period text; zero and
    // one have their own wording.
    L_Risultato->setText(n == 0   ? u"Nessun certificato in scadenza "_s + periodo
                         : n == 1 ? u"1 certificato in scadenza "_s + periodo
                                  : u"%1 certificati in scadenza "_s.arg(n) + periodo);
    return true;
}

void TF_ScadenzeCertificati::PSB_LettereClick()
{
    // Uses the rows and period of the last read, not dates typed since and not yet confirmed.
    if (m_righe.isEmpty()) {
        MostraMessaggio(u"Nessun certificato in scadenza nell'elenco."_s, {IDB_OK}, tmsgInformazione);
        return;
    }
    TSettingStampe impostazioni;
    CaricaSettingStampe(impostazioni);
    StampaLettereScadenze(m_righe, m_filtro.da, m_filtro.a, impostazioni);
}

void TF_ScadenzeCertificati::PSB_EsportaClick()
{
    if (m_righe.isEmpty()) {
        MostraMessaggio(u"Nessun certificato in scadenza nell'elenco."_s, {IDB_OK}, tmsgInformazione);
        return;
    }
    TSettingStampe impostazioni;
    CaricaSettingStampe(impostazioni);
    QString errore;
    QString file;
    {
        CursoreOccupato cursore;
        // The work file is a copy of the template from the prototypes folder, placed in the data
        // folder; an empty name means this step failed, with its reason in errore.
        file = PreparaLavoroDaModello(impostazioni.PathPrototipi, NomeModelloScadenze(), CartellaDati(), &errore);
        // A failed export clears the name too, so the single message below covers either failure
        // with its reason.
        if (!file.isEmpty() && !EsportaScadenze(m_righe, m_filtro.da, m_filtro.a, file, &errore))
            file.clear();
    }
    if (file.isEmpty()) {
        MostraMessaggio(u"Problemi occorsi durante l'esportazione dell'elenco."_s, {IDB_OK}, tmsgInformazione, errore,
                        true);
        return;
    }
    ApriFileQuandoLibero(this, file);
}

void TF_ScadenzeCertificati::PSB_EsciClick()
{
    reject();
}

void ApriScadenzeCertificati(QWidget* parent, const QDate& da, const QDate& a)
{
    // Without a parent the active window owns the dialog; it lives on the stack and is destroyed
    // when exec returns.
    TF_ScadenzeCertificati finestra(parent ? parent : QApplication::activeWindow());
    finestra.CaricaListe();
    // Both dates must be valid for the range to be used; otherwise the window opens on this month.
    if (da.isValid() && a.isValid())
        finestra.ImpostaIntervallo(da, a);
    // ImpostaIntervallo reads nothing, so the list is read here once, after combos and period are
    // set.
    finestra.CaricaGriglia();
    finestra.exec();
}
