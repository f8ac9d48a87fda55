/*
 * Builds and runs the modal record editor: a data panel on the left, tabs for history, exams and
 * documents, and a bottom row with the receipt bar and the save, cancel, print and non-fitness
 * notice buttons. ApriCartella sets the state and key. CaricaCartella then fills the combo lists
 * and either writes a new record at once or reads the existing one into m_letta. MostraCartella
 * puts the values into the fields through m_campi and keeps a snapshot in m_mostrati, which
 * ModificheNonSalvate compares with what is typed now. Saving checks the fields, checks a changed
 * verdict against the rules and writes against m_letta. Cancelling a new record deletes it with
 * its exams, but only while no other save has changed it.
 */
#include "records/GestioneCartella.h"
#include "data/Orologio.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Sessione.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "documents/PaginaDocumenti.h"
#include "printing/StampaAvvisi.h"
#include "printing/StampaCartella.h"
#include "receipts/frmRicevuta.h"
#include "records/Cartelle.h"
#include "records/EsamiCartella.h"
#include "records/ModelloEsami.h"
#include "registries/frmAtleta.h"
#include "registries/frmSocieta.h"
#include "rules/AvvisiNonIdoneita.h"
#include "rules/GiudiziSospesi.h"
#include "shell/CampiFinestra.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_CheckBox.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Filtri.h"
#include "shell/ML_Memo.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fetches the combo through Controllo; maiuscolo forces upper case only on combos that have a line
// edit, so a combo without one is left alone.
TML_ComboBox* Combo(QWidget* parent, const char* nome, bool maiuscolo = false)
{
    auto* c = Controllo<TML_ComboBox>(parent, nome);
    if (maiuscolo && c->lineEdit())
        Maiuscolo(c->lineEdit());
    return c;
}

// No length limit: the columns are text blobs, and a limit would cut a longer stored text at the next "Salva".
TML_Memo* Memo(QWidget* parent, const char* nome)
{
    return Controllo<TML_Memo>(parent, nome);
}

// Two decimals with a comma separator: 45 becomes "45,00" and 12.5 becomes "12,50". Used for the
// sport's default cost and for a receipt's amount.
QString Importo(double valore)
{
    return QString::number(valore, 'f', 2).replace(u'.', u',');
}

} // namespace

// Builds every widget but shows no record: CaricaCartella fills the fields afterwards. The tabs
// are built before the data panel, so m_documenti exists when the athlete combo's signal is
// connected.
TF_GestioneCartella::TF_GestioneCartella(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_GestioneCartella"));
    setWindowTitle(QStringLiteral("Cartella"));
    setModal(true);

    // Three tabs; showEvent goes back to the first one each time the window is opened.
    PC_Details = new QTabWidget(this);
    PC_Details->setObjectName(QStringLiteral("PC_Details"));
    PC_Details->addTab(CreaAnamnesi(), QStringLiteral("Anamnesi"));
    PC_Details->addTab(CreaEsami(), QStringLiteral("Esami"));
    PC_Details->addTab(CreaDocumenti(), QStringLiteral("Documenti"));

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(CreaPannelloDati());
    corpo->addWidget(PC_Details, 1);

    auto* basso = new QHBoxLayout;
    // The callback is read when the bar needs it, not now: it takes the key, the version of the
    // last read and the payment fields as the window shows them at that moment. A record in
    // tstrInsert counts as not saved, although its row already exists.
    m_barraRicevuta = new TBarraRicevuta(
        [this] {
            TContestoRicevuta c;
            c.anno = _nAnno;
            c.numero = _nNumero;
            c.versione = m_letta.versione;
            c.salvata = _statoRecord != tstrInsert;
            c.dottoreId = GetIdCombo(MLCB_Dottore);
            c.atletaId = GetIdCombo(MLCB_Atleta);
            c.societaId = GetIdCombo(MLCB_Societa);
            c.statoPagamento = GetIdCombo(MLCB_StatoPagamento);
            c.importo = MLE_Importo->text();
            return c;
        },
        this);
    // An issued receipt rewrites amount, payment status and version; a cancelled one only unlocks
    // the two fields again.
    connect(m_barraRicevuta, &TBarraRicevuta::ricevutaEmessa, this, &TF_GestioneCartella::RicevutaEmessa);
    connect(m_barraRicevuta, &TBarraRicevuta::ricevutaAnnullata, this, &TF_GestioneCartella::MostraRicevuta);
    basso->addWidget(m_barraRicevuta);
    basso->addStretch();
    QPushButton* salva = Bottone(this, "PSB_Salva", QStringLiteral("&Salva"), QStyle::SP_DialogSaveButton);
    QPushButton* annulla = Bottone(this, "PSB_Annulla", QStringLiteral("&Annulla"), QStyle::SP_DialogCancelButton);
    QPushButton* stampa = Bottone(this, "PSB_Stampa", QStringLiteral("S&tampa"), QStyle::SP_FileDialogDetailedView);
    basso->addWidget(salva);
    basso->addWidget(annulla);
    basso->addWidget(stampa);
    PSB_AvvisiNonIdoneita =
        Bottone(this, "PSB_AvvisiNonIdoneita", QStringLiteral("A&vvisi non idoneità"), QStyle::SP_MessageBoxWarning);
    // Inserted at position 0, so the notices button sits to the left of the receipt bar.
    basso->insertWidget(0, PSB_AvvisiNonIdoneita);
    connect(PSB_AvvisiNonIdoneita, &QPushButton::clicked, this, &TF_GestioneCartella::PSB_AvvisiNonIdoneitaClick);
    connect(salva, &QPushButton::clicked, this, &TF_GestioneCartella::PSB_SalvaClick);
    connect(annulla, &QPushButton::clicked, this, &TF_GestioneCartella::PSB_AnnullaClick);
    connect(stampa, &QPushButton::clicked, this, &TF_GestioneCartella::PSB_StampaClick);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    layout->addLayout(basso);
    resize(1000, 640);

    // Sizes and key filters of the record's fields come from their declaration.
    m_campi = std::make_unique<TCampiFinestra>(TabellaCartelle(), this);
    // Print settings are read once per window; they give the documents folder and the Word option,
    // and they are passed to the printing and to the notices.
    CaricaSettingStampe(_settingStampe);
}

TF_GestioneCartella::~TF_GestioneCartella() = default;

// Builds the left panel on a two-column grid. aggiungi puts a label in column 0 and the field,
// with an optional widget beside it, in column 1; the rows placed by hand share the same riga
// counter.
QWidget* TF_GestioneCartella::CreaPannelloDati()
{
    auto* p = new QWidget(this);
    p->setObjectName(QStringLiteral("P_Dati"));
    p->setFont(Verdana8());
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    int riga = 0;
    const auto aggiungi = [&](const QString& etichetta, QWidget* campo, QWidget* accanto = nullptr) {
        auto* l = new QLabel(etichetta, p);
        l->setBuddy(campo);
        g->addWidget(l, riga, 0);
        if (accanto) {
            auto* h = new QHBoxLayout;
            h->addWidget(campo, 1);
            h->addWidget(accanto);
            g->addLayout(h, riga, 1);
        } else {
            g->addWidget(campo, riga, 1);
        }
        ++riga;
    };

    MLE_Numero = Controllo<TML_Edit>(p, "MLE_Numero");
    // "0" until a record is shown: StrToIntZero reads it as 0, which the exam buttons and
    // ControllaDati treat as no record.
    MLE_Numero->setText(QStringLiteral("0"));
    SoloNumeri(MLE_Numero);
    MLE_Anno = Controllo<TML_Edit>(p, "MLE_Anno");
    MLE_Anno->setMaxLength(4);
    MLE_Anno->setText(QStringLiteral("0"));
    SoloNumeri(MLE_Anno);
    // The key of a record is never typed.
    MLE_Numero->setEnabled(false);
    MLE_Anno->setEnabled(false);
    auto* anno = new QWidget(p);
    auto* hAnno = new QHBoxLayout(anno);
    hAnno->setContentsMargins(0, 0, 0, 0);
    hAnno->addWidget(new QLabel(QStringLiteral("Anno"), anno));
    hAnno->addWidget(MLE_Anno);
    aggiungi(QStringLiteral("Numero"), MLE_Numero, anno);

    MLDTE_DataVisita = CampoData(p, "MLDTE_DataVisita");
    aggiungi(QStringLiteral("Data visita"), MLDTE_DataVisita);

    MLCB_Atleta = Combo(p, "MLCB_Atleta", true);
    auto* addAtleta = Controllo<QToolButton>(p, "PBB_AddAtleta");
    addAtleta->setText(QStringLiteral("+"));
    addAtleta->setToolTip(QStringLiteral("Nuovo atleta"));
    aggiungi(QStringLiteral("Atleta"), MLCB_Atleta, addAtleta);
    connect(addAtleta, &QToolButton::clicked, this, &TF_GestioneCartella::PBB_AddAtletaClick);
    connect(MLCB_Atleta, &TML_ComboBox::sceltaConfermata, this, &TF_GestioneCartella::MLCB_AtletaCloseUp);
    // The documents shown are always the chosen athlete's, however he was chosen ("+" too): opening one looks in
    // his folder.
    connect(MLCB_Atleta, &QComboBox::currentIndexChanged, this, [this] {
        if (m_documenti)
            m_documenti->AggiornaDocumenti();
    });

    MLCB_Societa = Combo(p, "MLCB_Societa", true);
    auto* addSocieta = Controllo<QToolButton>(p, "PBB_AddSocieta");
    addSocieta->setText(QStringLiteral("+"));
    addSocieta->setToolTip(QStringLiteral("Nuova società sportiva"));
    aggiungi(QStringLiteral("Società"), MLCB_Societa, addSocieta);
    connect(addSocieta, &QToolButton::clicked, this, &TF_GestioneCartella::PBB_AddSocietaClick);

    MLCB_Sport = Combo(p, "MLCB_Sport", true);
    aggiungi(QStringLiteral("Sport"), MLCB_Sport);
    connect(MLCB_Sport, &TML_ComboBox::sceltaConfermata, this, &TF_GestioneCartella::MLCB_SportCloseUp);

    MLE_MesiValidita = Controllo<TML_Edit>(p, "MLE_MesiValidita");
    MLE_MesiValidita->setText(QStringLiteral("0"));
    aggiungi(QStringLiteral("Validità"), MLE_MesiValidita);

    MLE_UlterioriSport = Controllo<TML_Edit>(p, "MLE_UlterioriSport");
    aggiungi(QStringLiteral("Ulter. Sport"), MLE_UlterioriSport);

    MLCB_Dottore = Combo(p, "MLCB_Dottore");
    aggiungi(QStringLiteral("Dottore"), MLCB_Dottore);
    MLCB_Asl = Combo(p, "MLCB_Asl", true);
    aggiungi(QStringLiteral("Asl"), MLCB_Asl);
    MLCB_StatoPagamento = Combo(p, "MLCB_StatoPagamento");
    aggiungi(QStringLiteral("Pagamento"), MLCB_StatoPagamento);

    MLE_Importo = Controllo<TML_Edit>(p, "MLE_Importo");
    MLE_Importo->setText(QStringLiteral("0"));
    aggiungi(QStringLiteral("Importo"), MLE_Importo);

    MLCB_Idoneita = Combo(p, "MLCB_Idoneita");
    aggiungi(QStringLiteral("Idoneità"), MLCB_Idoneita);
    MLDTE_DataChiusura = CampoData(p, "MLDTE_DataChiusura");
    aggiungi(QStringLiteral("Dt.chiusura"), MLDTE_DataChiusura);

    ChB_PrimaVisita = new TML_CheckBox(QStringLiteral("Prima Visita"), p);
    ChB_PrimaVisita->setObjectName(QStringLiteral("ChB_PrimaVisita"));
    ChB_PrimaVisita->setLayoutDirection(Qt::RightToLeft); // caption on the left
    MLE_AnnoPrimaVisita = Controllo<TML_Edit>(p, "MLE_AnnoPrimaVisita");
    MLE_LuogoPrimaVisita = Controllo<TML_Edit>(p, "MLE_LuogoPrimaVisita");
    auto* prima = new QHBoxLayout;
    prima->addWidget(ChB_PrimaVisita);
    prima->addWidget(MLE_AnnoPrimaVisita);
    prima->addWidget(MLE_LuogoPrimaVisita, 1);
    // The checkbox and the previous visit's year and place share one row across both columns; the
    // place takes the spare width.
    g->addLayout(prima, riga++, 0, 1, 2);
    connect(ChB_PrimaVisita, &QCheckBox::toggled, this, &TF_GestioneCartella::ChB_PrimaVisitaClick);
    ChB_FattoriRischio = new TML_CheckBox(QStringLiteral("Fattori di rischio cardiovascolare"), p);
    ChB_FattoriRischio->setObjectName(QStringLiteral("ChB_FattoriRischio"));
    g->addWidget(ChB_FattoriRischio, riga++, 0, 1, 2);

    MLM_Diagnosi = Memo(p, "MLM_Diagnosi");
    MLM_Diagnosi->setMaximumHeight(60);
    L_Diagnosi = new QLabel(QStringLiteral("Diagnosi"), p);
    L_Diagnosi->setObjectName(QStringLiteral("L_Diagnosi"));
    L_Diagnosi->setBuddy(MLM_Diagnosi);
    g->addWidget(L_Diagnosi, riga, 0);
    g->addWidget(MLM_Diagnosi, riga++, 1);
    MLE_Federazione = Controllo<TML_Edit>(p, "MLE_Federazione");
    L_Federazione = new QLabel(QStringLiteral("Federazione"), p);
    L_Federazione->setObjectName(QStringLiteral("L_Federazione"));
    L_Federazione->setBuddy(MLE_Federazione);
    g->addWidget(L_Federazione, riga, 0);
    g->addWidget(MLE_Federazione, riga++, 1);
    L_AvvisiEmessi = new QLabel(p);
    L_AvvisiEmessi->setObjectName(QStringLiteral("L_AvvisiEmessi"));
    L_AvvisiEmessi->setWordWrap(true);
    g->addWidget(L_AvvisiEmessi, riga++, 0, 1, 2);
    MLM_EsamiRichiesti = Memo(p, "MLM_EsamiRichiesti");
    MLM_EsamiRichiesti->setMaximumHeight(60);
    L_EsamiRichiesti = new QLabel(QStringLiteral("Esami richiesti"), p);
    L_EsamiRichiesti->setObjectName(QStringLiteral("L_EsamiRichiesti"));
    L_EsamiRichiesti->setBuddy(MLM_EsamiRichiesti);
    g->addWidget(L_EsamiRichiesti, riga, 0);
    g->addWidget(MLM_EsamiRichiesti, riga++, 1);
    MLDTE_ScadenzaSospensione = CampoData(p, "MLDTE_ScadenzaSospensione");
    L_ScadenzaSospensione = new QLabel(QStringLiteral("Entro il"), p);
    L_ScadenzaSospensione->setObjectName(QStringLiteral("L_ScadenzaSospensione"));
    L_ScadenzaSospensione->setBuddy(MLDTE_ScadenzaSospensione);
    g->addWidget(L_ScadenzaSospensione, riga, 0);
    g->addWidget(MLDTE_ScadenzaSospensione, riga++, 1);
    // The visible groups follow every change of verdict, a programmatic one too. An expiry date is
    // proposed only from activated, which Qt emits on a user choice, and from sceltaConfermata.
    connect(MLCB_Idoneita, &QComboBox::currentIndexChanged, this, &TF_GestioneCartella::AggiornaNonIdoneita);
    connect(MLCB_Idoneita, &QComboBox::activated, this, &TF_GestioneCartella::ProponiScadenzaSospensione);
    connect(MLCB_Idoneita, &TML_ComboBox::sceltaConfermata, this, &TF_GestioneCartella::ProponiScadenzaSospensione);

    L_ConfermaRegole = new QLabel(p);
    L_ConfermaRegole->setObjectName(QStringLiteral("L_ConfermaRegole"));
    L_ConfermaRegole->setWordWrap(true);
    L_ConfermaRegole->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_ConfermaRegole->setStyleSheet(QStringLiteral("color: #8a4b00;"));
    // Hidden until MostraConferma finds a stored rule confirmation.
    L_ConfermaRegole->hide();
    g->addWidget(L_ConfermaRegole, riga++, 0, 1, 2);

    MLM_Note = Memo(p, "MLM_Note");
    MLM_Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->addWidget(new QLabel(QStringLiteral("Note importanti"), p), riga++, 0, 1, 2);
    g->addWidget(MLM_Note, riga++, 0, 1, 2);
    // The notes, in the last row, take the spare height.
    g->setRowStretch(riga - 1, 1);
    p->setMinimumWidth(330);
    return p;
}

// Two group boxes: the sport history on a 2x2 grid of combos, and the general history on a
// four-column grid where coppia puts two label-field pairs on one row and advances r.
QWidget* TF_GestioneCartella::CreaAnamnesi()
{
    TS_Anamnesi = new QWidget(this);
    TS_Anamnesi->setObjectName(QStringLiteral("TS_Anamnesi"));
    TS_Anamnesi->setFont(Verdana8());

    auto* sportiva = new QGroupBox(QStringLiteral("Anamnesi sportiva"), TS_Anamnesi);
    sportiva->setObjectName(QStringLiteral("GB_AnamnesiSportiva"));
    auto* gs = new QGridLayout(sportiva);
    MLCB_Livello = Combo(sportiva, "MLCB_Livello");
    MLCB_DaQuantoTempo = Combo(sportiva, "MLCB_DaQuantoTempo");
    MLCB_NrVolteSettimana = Combo(sportiva, "MLCB_NrVolteSettimana");
    MLCB_Durata = Combo(sportiva, "MLCB_Durata");
    gs->addWidget(new QLabel(QStringLiteral("Livello"), sportiva), 0, 0);
    gs->addWidget(MLCB_Livello, 0, 1);
    gs->addWidget(new QLabel(QStringLiteral("Da quanto tempo"), sportiva), 0, 2);
    gs->addWidget(MLCB_DaQuantoTempo, 0, 3);
    gs->addWidget(new QLabel(QStringLiteral("Nr. volte/settimana"), sportiva), 1, 0);
    gs->addWidget(MLCB_NrVolteSettimana, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Durata"), sportiva), 1, 2);
    gs->addWidget(MLCB_Durata, 1, 3);

    auto* generale = new QGroupBox(QStringLiteral("Anamnesi generale"), TS_Anamnesi);
    generale->setObjectName(QStringLiteral("GB_AnamnesiGenerale"));
    auto* gg = new QGridLayout(generale);
    MLM_AnamnesiFamiliare = Memo(generale, "MLM_AnamnesiFamiliare");
    MLM_AnamnesiFisiologica = Memo(generale, "MLM_AnamnesiFisiologica");
    MLCB_AttivitaSvolta = Combo(generale, "MLCB_AttivitaSvolta");
    L_Menarca = new QLabel(QStringLiteral("Menarca"), generale);
    L_Menarca->setObjectName(QStringLiteral("L_Menarca"));
    MLCB_Menarca = Combo(generale, "MLCB_Menarca");
    L_Ciclo = new QLabel(QStringLiteral("Ciclo"), generale);
    L_Ciclo->setObjectName(QStringLiteral("L_Ciclo"));
    MLCB_Ciclo = Combo(generale, "MLCB_Ciclo");
    MLCB_GruppoSanguigno = Combo(generale, "MLCB_GruppoSanguigno");
    MLCB_Fumo = Combo(generale, "MLCB_Fumo");
    MLCB_Alcol = Combo(generale, "MLCB_Alcol");
    MLM_Infortuni = Memo(generale, "MLM_Infortuni");
    MLM_InterventiChirurgici = Memo(generale, "MLM_InterventiChirurgici");
    MLM_MalattieRicoveri = Memo(generale, "MLM_MalattieRicoveri");
    MLM_SintomiAttuali = Memo(generale, "MLM_SintomiAttuali");
    MLM_TerapieAtto = Memo(generale, "MLM_TerapieAtto");

    int r = 0;
    const auto coppia = [&](const QString& a, QWidget* ca, const QString& b, QWidget* cb) {
        gg->addWidget(new QLabel(a, generale), r, 0);
        gg->addWidget(ca, r, 1);
        gg->addWidget(new QLabel(b, generale), r, 2);
        gg->addWidget(cb, r, 3);
        ++r;
    };
    coppia(QStringLiteral("Anamnesi familiare"), MLM_AnamnesiFamiliare, QStringLiteral("Anamnesi fisiologica"),
           MLM_AnamnesiFisiologica);
    gg->addWidget(new QLabel(QStringLiteral("Attività svolta"), generale), r, 0);
    gg->addWidget(MLCB_AttivitaSvolta, r, 1);
    gg->addWidget(new QLabel(QStringLiteral("Gruppo sanguigno"), generale), r, 2);
    gg->addWidget(MLCB_GruppoSanguigno, r, 3);
    ++r;
    gg->addWidget(L_Menarca, r, 0);
    gg->addWidget(MLCB_Menarca, r, 1);
    gg->addWidget(L_Ciclo, r, 2);
    gg->addWidget(MLCB_Ciclo, r, 3);
    ++r;
    gg->addWidget(new QLabel(QStringLiteral("Fumo"), generale), r, 0);
    gg->addWidget(MLCB_Fumo, r, 1);
    gg->addWidget(new QLabel(QStringLiteral("Alcol"), generale), r, 2);
    gg->addWidget(MLCB_Alcol, r, 3);
    ++r;
    coppia(QStringLiteral("Infortuni"), MLM_Infortuni, QStringLiteral("Interventi chirurgici"),
           MLM_InterventiChirurgici);
    coppia(QStringLiteral("Malattie e ricoveri"), MLM_MalattieRicoveri, QStringLiteral("Sintomi attuali"),
           MLM_SintomiAttuali);
    gg->addWidget(new QLabel(QStringLiteral("Terapie in atto"), generale), r, 0);
    // The therapies field spans columns 1 to 3, the whole width after its label.
    gg->addWidget(MLM_TerapieAtto, r, 1, 1, 3);
    // Only the field columns stretch; the label columns keep their width.
    gg->setColumnStretch(1, 1);
    gg->setColumnStretch(3, 1);

    auto* v = new QVBoxLayout(TS_Anamnesi);
    v->addWidget(sportiva);
    v->addWidget(generale, 1);
    return TS_Anamnesi;
}

// Exam tab: the grid shows m_esami, and Nuovo opens a menu of exam kinds instead of creating an
// exam directly.
QWidget* TF_GestioneCartella::CreaEsami()
{
    auto* pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("TS_Esami"));
    PSB_NuovoEsame = Controllo<QToolButton>(pagina, "PSB_NuovoEsame");
    PSB_NuovoEsame->setText(QStringLiteral("&Nuovo"));
    PSB_NuovoEsame->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    PSB_NuovoEsame->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QPushButton* modifica =
        Bottone(pagina, "PSB_ModificaEsame", QStringLiteral("&Modifica"), QStyle::SP_FileDialogDetailedView);
    QPushButton* elimina = Bottone(pagina, "PSB_EliminaEsame", QStringLiteral("&Elimina"), QStyle::SP_TrashIcon);
    // The menu is built empty; CreaMenuEsami fills it each time Nuovo is pressed, and its
    // triggered signal creates the chosen kind.
    PopupMenuNuovoEsame = new QMenu(this);
    PopupMenuNuovoEsame->setObjectName(QStringLiteral("PopupMenuNuovoEsame"));
    connect(PSB_NuovoEsame, &QToolButton::clicked, this, &TF_GestioneCartella::PSB_NuovoEsameClick);
    connect(PopupMenuNuovoEsame, &QMenu::triggered, this, &TF_GestioneCartella::AggiungiEsameIntegrativo);
    connect(modifica, &QPushButton::clicked, this, &TF_GestioneCartella::PSB_ModificaEsameClick);
    connect(elimina, &QPushButton::clicked, this, &TF_GestioneCartella::PSB_EliminaEsameClick);

    m_esami = new TModelloEsami(this);
    ASG_Esami = Controllo<QTableView>(pagina, "ASG_Esami");
    ASG_Esami->setFont(Verdana8());
    m_esami->ImpostaCarattere(Verdana8());
    ASG_Esami->setModel(m_esami);
    GrigliaElenco(ASG_Esami);
    // One width per column: the array needs at least TModelloEsami::NumeroColonne entries, and the
    // last column then stretches to the edge.
    const int larghezze[] = {150, 84, 125, 175, 45};
    for (int c = 0; c < TModelloEsami::NumeroColonne; ++c)
        ASG_Esami->setColumnWidth(c, larghezze[c]);
    ASG_Esami->horizontalHeader()->setStretchLastSection(true);
    // Double click and Enter both do what Modifica does, on the current row.
    connect(ASG_Esami, &QTableView::doubleClicked, this, &TF_GestioneCartella::PSB_ModificaEsameClick);
    InvioSullaGriglia(ASG_Esami, [this] { PSB_ModificaEsameClick(); });
    // The headings span the whole row.
    const auto unisci = [this] {
        ASG_Esami->clearSpans();
        for (int r = 0; r < m_esami->rowCount(); ++r) {
            if (m_esami->sezione(r))
                ASG_Esami->setSpan(r, 0, 1, TModelloEsami::NumeroColonne);
        }
    };
    // Spans are recomputed after a reset (a rebuilt list) and after a removal, which shifts the
    // rows below it.
    connect(m_esami, &QAbstractItemModel::modelReset, this, unisci);
    connect(m_esami, &QAbstractItemModel::rowsRemoved, this, unisci);
    // Once at start, for the model as it is.
    unisci();

    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(PSB_NuovoEsame);
    bottoni->addWidget(modifica);
    bottoni->addWidget(elimina);
    bottoni->addStretch();
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(bottoni);
    v->addWidget(ASG_Esami, 1);
    return pagina;
}

QWidget* TF_GestioneCartella::CreaDocumenti()
{
    // The record as the editor shows it: a record's documents follow its athlete as chosen.
    m_documenti = new TPaginaDocumenti(
        [this] {
            // Read at each refresh, so a new athlete choice and a new record's key are both seen.
            return DatiCartellaDocumenti{StrToIntZero(MLE_Numero->text()), StrToIntZero(MLE_Anno->text()),
                                         GetIdCombo(MLCB_Atleta), _settingStampe.PathDocumenti};
        },
        this);
    return m_documenti;
}

// Only a show that is not spontaneous, one asked for by code, goes back to the history tab; a
// window system event such as restoring from minimised keeps the current tab.
void TF_GestioneCartella::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        PC_Details->setCurrentWidget(TS_Anamnesi);
}

// Only stores the key; nothing is read until CaricaCartella.
void TF_GestioneCartella::ImpostaChiave(int anno, int numero)
{
    _nAnno = anno;
    _nNumero = numero;
}

void TF_GestioneCartella::CaricaListe()
{
    CaricaComboAtleti(MLCB_Atleta);
    CaricaComboSocieta(MLCB_Societa);
    CaricaComboSport(MLCB_Sport);
    CaricaComboDottori(MLCB_Dottore);
    CaricaComboAsl(MLCB_Asl);
    CaricaComboStatoPagamento(MLCB_StatoPagamento);
    CaricaComboIdoneita(MLCB_Idoneita);
    CaricaComboLivello(MLCB_Livello);
    CaricaComboDaQuantoTempo(MLCB_DaQuantoTempo);
    CaricaComboNrVolteSettimana(MLCB_NrVolteSettimana);
    CaricaComboDurata(MLCB_Durata);
    CaricaComboAttivitaSvolta(MLCB_AttivitaSvolta);
    CaricaComboGruppoSanguigno(MLCB_GruppoSanguigno);
    CaricaComboFumo(MLCB_Fumo);
    CaricaComboAlcol(MLCB_Alcol);
    CaricaComboMenarca(MLCB_Menarca);
    CaricaComboCiclo(MLCB_Ciclo);
}

bool TF_GestioneCartella::CaricaCartella()
{
    CursoreOccupato cursore;
    // The lists are filled before any value is shown, so the combos already hold their entries
    // when the record's ids are put in them.
    CaricaListe();
    MLE_Numero->setEnabled(false);
    MLE_Anno->setEnabled(false);
    // A new record is written at once, so exams and documents have a key to hang on from the
    // start.
    if (_statoRecord == tstrInsert)
        return CaricaNuovaCartella();
    return CaricaCartellaEsistente();
}

// Writes a record with this year, the default ids and the default texts, gets its number back,
// then reads it like any other record. It loads no exams: the mandatory ones come when a sport is
// chosen, through MLCB_SportCloseUp.
bool TF_GestioneCartella::CaricaNuovaCartella()
{
    TSettingsDefault testi;
    CaricaSettingsDefault(testi);
    DefaultCartella valori;
    valori.idAttivitaSvolta = GetIdAttivitaSvoltaDefault();
    valori.idGruppoSanguigno = GetIdGruppoSanguignoDefault();
    valori.idFumo = GetIdFumoDefault();
    valori.idAlcol = GetIdAlcolDefault();
    valori.idLivello = GetIdLivelloDefault();
    valori.idTempo = GetIdDaQuantoTempoDefault();
    valori.idVolteSettimana = GetIdNrVolteSettimanaDefault();
    valori.idDurata = GetIdDurataDefault();
    valori.idMenarca = GetIdMenarcaDefault();
    valori.idCiclo = GetIdCicloDefault();

    // The year comes from today's date: a record opened on the last day of a year and saved the
    // next day keeps the earlier year.
    const int anno = AnnoDaData(Orologio::Oggi());
    int numero = 0;
    QString errore;
    if (!InserisciCartella(anno, valori, testi, numero, errore)) {
        MostraErroreDatabase(errore);
        return false;
    }
    _nAnno = anno;
    _nNumero = numero;
    // The window shows the row as written (today, the defaults), and a save checks against it.
    if (!LeggiCartella(numero, anno, m_letta, errore) || !m_letta.trovata) {
        MostraErroreDatabase(errore);
        // A record that cannot be read back is deleted with any exams, so a failed opening leaves
        // no row behind.
        EliminaCartellaConEsami(numero, anno);
        return false;
    }
    MostraCartella(m_letta);
    return true;
}

bool TF_GestioneCartella::CaricaCartellaEsistente()
{
    QString errore;
    if (!LeggiCartella(_nNumero, _nAnno, m_letta, errore)) {
        // The record could not be read: the window is not opened on empty fields.
        MostraErroreDatabase(errore);
        return false;
    }
    // A record that is not found leaves the fields as built, key 0 included, and the window still
    // opens; the exam buttons then refuse new exams.
    if (m_letta.trovata)
        MostraCartella(m_letta);
    // A confirmation that cannot be read is only not shown: the record itself was read.
    LeggiConferma(_nAnno, _nNumero, m_conferma);
    MostraConferma();
    MostraAvvisiEmessi();
    // Can create the sport's mandatory exams when the record has none.
    CaricaEsami();
    m_documenti->AggiornaDocumenti();
    return true;
}

// Puts the read values in the fields, updates what depends on them, and only then takes the
// snapshot, so none of these programmatic changes counts as the user's.
void TF_GestioneCartella::MostraCartella(const CartellaLetta& letta)
{
    MLE_Numero->setText(QString::number(letta.numero));
    MLE_Anno->setText(QString::number(letta.anno));
    // Every field, also the previous visit's when hidden: "Salva" writes them either way.
    m_campi->mostra(letta.valori);
    // Called directly: the checkbox may already hold the shown value, and then no toggled signal
    // arrives.
    ChB_PrimaVisitaClick();
    AggiornaNonIdoneita();
    m_mostrati = m_campi->raccogli();
    MostraRicevuta();
}

// While a receipt is active, its amount and payment status cannot be edited here.
void TF_GestioneCartella::MostraRicevuta()
{
    m_barraRicevuta->Aggiorna();
    MLE_Importo->setEnabled(!m_barraRicevuta->attiva());
    MLCB_StatoPagamento->setEnabled(!m_barraRicevuta->attiva());
}

// The receipt's amount is in hundredths: 4550 is shown as "45,50".
void TF_GestioneCartella::RicevutaEmessa(const TRicevuta& ricevuta, int versione)
{
    // The record was written with the receipt's amount and payment status: the window shows them, and its next
    // save is checked against the record as written then.
    MLE_Importo->setText(Importo(static_cast<double>(ricevuta.importo) / 100.0));
    SelezionaIdCombo(MLCB_StatoPagamento, ricevuta.pagaSocieta ? 3 : 1);
    // The receipt wrote the record: taking its version keeps the next save from looking like a
    // change made elsewhere.
    m_letta.versione = versione;
    const TValoriCampi ora = m_campi->raccogli();
    // Only these two columns enter the snapshot, so the receipt's values are not unsaved changes,
    // while anything else typed still is.
    for (const QString& colonna : {QStringLiteral("IMPORTO"), QStringLiteral("STATOPAGAMENTOSTRING")})
        m_mostrati[colonna] = ora.value(colonna);
    MostraRicevuta();
}

void TF_GestioneCartella::ChB_PrimaVisitaClick()
{
    // The previous visit matters only when this is not the first one; what was typed stays and is saved.
    const bool visibili = !ChB_PrimaVisita->isChecked();
    MLE_AnnoPrimaVisita->setVisible(visibili);
    MLE_LuogoPrimaVisita->setVisible(visibili);
}

void TF_GestioneCartella::MLCB_AtletaCloseUp()
{
    m_documenti->AggiornaDocumenti();
    AbilitaDatiFemminili();
}

// A failed read, an unknown athlete or id 0 all leave the female-only fields disabled; the sex is
// compared with the exact text "Femminile".
void TF_GestioneCartella::AbilitaDatiFemminili()
{
    bool femmina = false;
    SqlQuery q;
    if (q.apri(QStringLiteral("SELECT * FROM ATLETI WHERE ID = ") + QString::number(GetIdCombo(MLCB_Atleta))) &&
        q.next())
        femmina = q.testo(QStringLiteral("SESSOSTRING")) == QStringLiteral("Femminile");
    for (QWidget* w : std::initializer_list<QWidget*>{L_Menarca, MLCB_Menarca, L_Ciclo, MLCB_Ciclo})
        w->setEnabled(femmina);
}

// Exams come first, while the list may still be empty and can get this sport's mandatory exams; a
// record that already has exams gets none added for the new sport.
void TF_GestioneCartella::MLCB_SportCloseUp()
{
    CaricaEsami();
    ImpostaDatiSport();
}

void TF_GestioneCartella::ImpostaDatiSport()
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM SPORT WHERE ID = ") + QString::number(GetIdCombo(MLCB_Sport)))) {
        MostraErroreDatabase(q.errore());
        return;
    }
    // No sport row: validity and amount stay as they were.
    if (!q.next())
        return;
    MLE_MesiValidita->setText(QString::number(q.intero(QStringLiteral("MESIVALIDITA"))));
    // The default cost is read as a whole number: 50 becomes "50,00".
    MLE_Importo->setText(Importo(q.intero(QStringLiteral("COSTODEFAULT"))));
}

void TF_GestioneCartella::PBB_AddAtletaClick()
{
    int id = 0;
    // The focus moves on whether or not the athlete was saved.
    const bool salvato = ApriAtleta(tstrInsert, id, this);
    // The user goes on from the field after the button, on this tab.
    FuocoDopo(findChild<QWidget*>(QStringLiteral("PBB_AddAtleta")));
    if (!salvato)
        return;
    // The whole list is reloaded so that the new athlete is in it, then he is chosen, and the
    // female-only fields follow him.
    CaricaComboAtleti(MLCB_Atleta);
    SelezionaIdCombo(MLCB_Atleta, id);
    AbilitaDatiFemminili();
}

void TF_GestioneCartella::PBB_AddSocietaClick()
{
    int id = 0;
    const bool salvata = ApriSocieta(tstrInsert, id, this);
    FuocoDopo(findChild<QWidget*>(QStringLiteral("PBB_AddSocieta")));
    if (!salvata)
        return;
    // The new club goes at the end of the list, which is not sorted again.
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM SOCIETA WHERE ID = ") + QString::number(id))) {
        MostraErroreDatabase(q.errore());
        return;
    }
    // Adds the new club's row, if it is found, with its id, then selects it.
    while (q.next())
        AggiungiVoceCombo(MLCB_Societa, q.testo(QStringLiteral("RAGIONESOCIALE")), q.intero(QStringLiteral("ID")));
    SelezionaIdCombo(MLCB_Societa, id);
}

// Gathers the visible texts for printing; an empty date prints as a null QDate, and the receipt's
// bookmarks are added only while a receipt is active.
TDatiStampaCartella TF_GestioneCartella::DatiStampa() const
{
    TDatiStampaCartella d;
    d.numero = MLE_Numero->text();
    d.anno = MLE_Anno->text();
    d.dataVisita = MLDTE_DataVisita->Text() == TML_DTEdit::TestoVuoto ? QDate() : MLDTE_DataVisita->DataValue();
    d.sport = MLCB_Sport->currentText();
    d.ulterioriSport = MLE_UlterioriSport->text();
    d.societa = MLCB_Societa->currentText();
    d.mesiValidita = MLE_MesiValidita->text();
    d.dottore = MLCB_Dottore->currentText();
    d.asl = MLCB_Asl->currentText();
    d.primaVisita = ChB_PrimaVisita->isChecked();
    d.annoPrimaVisita = MLE_AnnoPrimaVisita->text();
    d.luogoPrimaVisita = MLE_LuogoPrimaVisita->text();
    d.note = MLM_Note->text();
    d.livello = MLCB_Livello->currentText();
    d.daQuantoTempo = MLCB_DaQuantoTempo->currentText();
    d.nrVolteSettimana = MLCB_NrVolteSettimana->currentText();
    d.durata = MLCB_Durata->currentText();
    d.anamnesiFamiliare = MLM_AnamnesiFamiliare->text();
    d.anamnesiFisiologica = MLM_AnamnesiFisiologica->text();
    d.attivitaSvolta = MLCB_AttivitaSvolta->currentText();
    d.menarca = MLCB_Menarca->currentText();
    d.ciclo = MLCB_Ciclo->currentText();
    d.fumo = MLCB_Fumo->currentText();
    d.alcol = MLCB_Alcol->currentText();
    d.infortuni = MLM_Infortuni->text();
    d.interventiChirurgici = MLM_InterventiChirurgici->text();
    d.malattieRicoveri = MLM_MalattieRicoveri->text();
    d.sintomiAttuali = MLM_SintomiAttuali->text();
    d.terapieAtto = MLM_TerapieAtto->text();
    d.idAtleta = GetIdCombo(MLCB_Atleta);
    d.idSocieta = GetIdCombo(MLCB_Societa);
    d.statoPagamento = GetIdCombo(MLCB_StatoPagamento);
    d.importo = MLE_Importo->text();
    d.utilizzaWord = _settingStampe.UtilizzaWord;
    d.idoneita = MLCB_Idoneita->currentText();
    if (m_barraRicevuta->attiva())
        d.segnalibriRicevuta = SegnalibriRicevuta(m_barraRicevuta->ricevuta());
    return d;
}

void TF_GestioneCartella::PSB_StampaClick()
{
    // Printing goes: choose documents, require an athlete, check each chosen certificate against
    // the rules, ask to confirm any point found, print, then refresh the folder.
    QList<TObjSelezioneStampe> scelte;
    if (!ScegliStampe(scelte, this, MLCB_Idoneita->currentText()) || scelte.isEmpty())
        return;
    // The record's folder needs its athlete (the folder is named after him).
    if (GetIdCombo(MLCB_Atleta) == 0) {
        MostraMessaggio(QStringLiteral("Scegliere l'atleta prima di stampare i documenti della cartella."), {IDB_OK},
                        tmsgInformazione);
        return;
    }
    // Each certificate chosen is checked against the rules, all of them in one message.
    QList<TVerificaIdoneita> verifiche;
    // Other documents add no check; when none of the chosen documents is a certificate, the list
    // stays empty, no points are found and nothing is asked.
    for (const TObjSelezioneStampe& s : std::as_const(scelte)) {
        if (s.prototipo == tproIdoneitaAgonistica)
            verifiche << tviCertificatoIdoneita;
        else if (s.prototipo == tproNonIdoneitaAgonistica)
            verifiche << tviCertificatoNonIdoneita;
        else if (s.prototipo == tproIdoneitaNonAgonistica)
            verifiche << tviCertificatoNonAgonistico;
    }
    TDatiStampaCartella dati = DatiStampa();
    QStringList punti;
    // A failing check stops printing; PuntiDaConfermare has already shown why.
    if (!PuntiDaConfermare(verifiche, punti))
        return;
    if (!punti.isEmpty()) {
        if (!ConfermaPunti(punti, QStringLiteral("Stampare")))
            return;
        dati.giudizioConfermato = true;
    }
    StampaDocumentiCartella(dati, scelte, _settingStampe);
    // The documents written show in the record's folder at once.
    m_documenti->AggiornaDocumenti();
}

// Collects every problem, not just the first, as lines starting with "- "; an empty list lets the
// save go on. The verdict is compared by exact text, and a diagnosis of spaces only counts as
// empty.
QStringList TF_GestioneCartella::ControllaDati() const
{
    QStringList righe;
    if (StrToIntZero(MLE_Numero->text()) == 0)
        righe << QStringLiteral("- Numero cartella non impostato.");
    if (StrToIntZero(MLE_Anno->text()) == 0)
        righe << QStringLiteral("- Anno cartella non impostato.");
    if (GetIdCombo(MLCB_Atleta) == 0)
        righe << QStringLiteral("- Atleta non impostato.");
    if (GetIdCombo(MLCB_Sport) == 0)
        righe << QStringLiteral("- Sport non impostato.");
    if (GetIdCombo(MLCB_Dottore) == 0)
        righe << QStringLiteral("- Dottore non impostato.");
    if (GetIdCombo(MLCB_Idoneita) == 0)
        righe << QStringLiteral("- Idoneità non impostata.");
    if (MLDTE_DataVisita->Text() == TML_DTEdit::TestoVuoto)
        righe << QStringLiteral("- Data visita non impostata.");
    // A not-fit verdict is notified with its reason.
    if (MLCB_Idoneita->currentText() == QLatin1String("Non Idoneo") && MLM_Diagnosi->text().trimmed().isEmpty())
        righe << QStringLiteral("- Diagnosi della non idoneità non impostata.");
    // A date that cannot be a date (31/02) would be written as NULL over the stored one.
    for (const QString& nome : m_campi->dateNonValide()) {
        // Maps each bad control's name to its field label through the table declaration; a name
        // that no field declares adds no line.
        for (const TCampo& c : TabellaCartelle().campi()) {
            if (c.controllo == nome)
                righe << QStringLiteral("- ") + c.etichetta + QStringLiteral(": data non valida.");
        }
    }
    return righe;
}

// Uses the key the window was given (_nAnno, _nNumero), not the edit fields; empty dates become
// null QDates.
TCartellaDaVerificare TF_GestioneCartella::DatiVerifica() const
{
    TCartellaDaVerificare c;
    c.anno = _nAnno;
    c.numero = _nNumero;
    c.dataVisita = MLDTE_DataVisita->Text() == TML_DTEdit::TestoVuoto ? QDate() : MLDTE_DataVisita->DataValue();
    c.dataChiusura = MLDTE_DataChiusura->Text() == TML_DTEdit::TestoVuoto ? QDate() : MLDTE_DataChiusura->DataValue();
    c.idAtleta = GetIdCombo(MLCB_Atleta);
    c.idSport = GetIdCombo(MLCB_Sport);
    c.idDottore = GetIdCombo(MLCB_Dottore);
    c.idoneita = MLCB_Idoneita->currentText();
    c.mesiValidita = StrToIntZero(MLE_MesiValidita->text());
    c.fattoriRischio = ChB_FattoriRischio->isChecked();
    return c;
}

// Runs each verification in turn and merges their point texts in first-seen order, without
// duplicates: A, B then B, C give A, B, C. The first failing verification shows its error and
// returns false, leaving punti partly filled.
bool TF_GestioneCartella::PuntiDaConfermare(const QList<TVerificaIdoneita>& verifiche, QStringList& punti) const
{
    punti.clear();
    const TCartellaDaVerificare cartella = DatiVerifica();
    for (TVerificaIdoneita v : verifiche) {
        QList<PuntoIdoneita> trovati;
        QString errore;
        if (!VerificaIdoneita(cartella, v, trovati, &errore)) {
            MostraErroriOccorsi(errore);
            return false;
        }
        for (const QString& testo : TestiPunti(trovati)) {
            if (!punti.contains(testo))
                punti << testo;
        }
    }
    return true;
}

// Asks only when the points differ from the stored confirmation. QStringList equality goes element
// by element, so the same points in another order ask again.
bool TF_GestioneCartella::ConfermaPunti(const QStringList& punti, const QString& azione)
{
    if (m_conferma.presente() && m_conferma.punti == punti)
        return true;
    // "No" comes first: Enter does not go past the checks.
    if (MostraMessaggio(DomandaConferma(punti, azione), {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return false;
    // The confirmation records the session user, the current time and the points, and is stored
    // with the version read from the record.
    const ConfermaIdoneita conferma{UtenteSessione(), Orologio::Adesso(), punti};
    QString errore;
    // If the confirmation cannot be recorded, nothing counts as confirmed and printing stops.
    if (!RegistraConferma(_nAnno, _nNumero, conferma, m_letta.versione, &errore)) {
        MostraErroriOccorsi(errore);
        return false;
    }
    // Kept in memory so that printing again with the same points does not ask a second time.
    m_conferma = conferma;
    MostraConferma();
    return true;
}

// Two verdict texts drive two groups: "Non Idoneo" shows diagnosis, federation and notices and
// enables the notices button, and "Sospeso" shows required exams and expiry date; any other
// verdict hides both.
void TF_GestioneCartella::AggiornaNonIdoneita()
{
    const bool nonIdoneo = MLCB_Idoneita->currentText() == QLatin1String("Non Idoneo");
    // What was typed stays, and is saved, whatever the verdict shown.
    for (QWidget* w :
         std::initializer_list<QWidget*>{L_Diagnosi, MLM_Diagnosi, L_Federazione, MLE_Federazione, L_AvvisiEmessi})
        w->setVisible(nonIdoneo);
    PSB_AvvisiNonIdoneita->setEnabled(nonIdoneo);
    const bool sospeso = MLCB_Idoneita->currentText() == QLatin1String("Sospeso");
    for (QWidget* w : std::initializer_list<QWidget*>{L_EsamiRichiesti, MLM_EsamiRichiesti, L_ScadenzaSospensione,
                                                      MLDTE_ScadenzaSospensione})
        w->setVisible(sospeso);
}

void TF_GestioneCartella::ProponiScadenzaSospensione()
{
    // Proposes a date only for a suspension whose expiry is still empty, so a date typed or stored
    // is never replaced.
    if (MLCB_Idoneita->currentText() != QLatin1String("Sospeso") ||
        MLDTE_ScadenzaSospensione->Text() != TML_DTEdit::TestoVuoto)
        return;
    // Counts from the visit date, or from today when that is empty.
    const QDate visita =
        MLDTE_DataVisita->Text() == TML_DTEdit::TestoVuoto ? Orologio::Oggi() : MLDTE_DataVisita->DataValue();
    MLDTE_ScadenzaSospensione->setDataValue(ScadenzaSospensione(visita, LeggiGiorniSospensione()));
}

// Lists each notice due with its date in dd/MM/yyyy or "da inviare"; a failed read or no data
// leaves the label blank.
void TF_GestioneCartella::MostraAvvisiEmessi()
{
    DatiAvvisoNonIdoneita dati;
    bool trovata = false;
    if (!LeggiDatiAvviso(_nAnno, _nNumero, dati, trovata) || !trovata) {
        L_AvvisiEmessi->clear();
        return;
    }
    QStringList righe;
    for (TAvvisoNonIdoneita a : dati.dovuti())
        righe << NomeAvviso(a) + QStringLiteral(" ") +
                     (dati.emessi[a].isValid() ? dati.emessi[a].toString(QStringLiteral("dd/MM/yyyy"))
                                               : QStringLiteral("da inviare"));
    L_AvvisiEmessi->setText(QStringLiteral("Comunicazioni: ") + righe.join(QStringLiteral(", ")));
}

void TF_GestioneCartella::PSB_AvvisiNonIdoneitaClick()
{
    // The notices say what the archive holds: the record is saved first.
    if (ModificheNonSalvate()) {
        MostraMessaggio(QStringLiteral("Salvare la cartella prima di produrre le comunicazioni di non idoneità."),
                        {IDB_OK}, tmsgInformazione);
        return;
    }
    StampaAvvisiNonIdoneita(_nAnno, _nNumero, _settingStampe);
    // The days of issue changed the record: it is read again (nothing typed is lost, nothing was changed).
    QString errore;
    // A failed read keeps the fields as shown.
    if (LeggiCartella(_nNumero, _nAnno, m_letta, errore) && m_letta.trovata)
        MostraCartella(m_letta);
    // The notices label and the documents tab are refreshed even when the re-read failed.
    MostraAvvisiEmessi();
    m_documenti->AggiornaDocumenti();
}

void TF_GestioneCartella::MostraConferma()
{
    L_ConfermaRegole->setText(DescrizioneConferma(m_conferma));
    L_ConfermaRegole->setVisible(m_conferma.presente());
}

// ScriviCartella gets the values as collected and m_letta, the record as last read, to compare
// against; only tesSalvata returns true.
bool TF_GestioneCartella::SalvaCartella()
{
    QString errore;
    const TEsitoSalvataggio esito = ScriviCartella(m_campi->raccogli(), m_letta, errore);
    switch (esito) {
    case tesSalvata:
        return true;
    case tesErrore:
        MostraErroriOccorsi(errore);
        return false;
    case tesModificataAltrove:
    case tesEliminataAltrove:
        // The window stays open with what was typed: nothing of it is lost, nothing stored is overwritten.
        MostraMessaggio(MessaggioEsitoSalvataggio(esito), {IDB_OK}, tmsgErrore);
        return false;
    }
    // Reached only for a value outside the listed ones.
    return false;
}

// Order: field checks, then the rules (only for a changed verdict), then the confirmation
// question, the write, and last the confirmation record. Each step that fails stops the rest,
// except the confirmation record.
void TF_GestioneCartella::PSB_SalvaClick()
{
    const QStringList righe = ControllaDati();
    if (!righe.isEmpty()) {
        QString testo = QStringLiteral("Non è possibile salvare la cartella per i seguenti motivi: \r\n");
        for (const QString& r : righe)
            testo += r + QStringLiteral("\r\n");
        MostraMessaggio(testo, {IDB_OK}, tmsgErrore);
        return;
    }
    // A verdict given (or changed) here is checked against the rules before it is stored: the doctor goes on
    // knowing what fails. Saving other changes of a record already judged does not ask again; its certificate is
    // checked when it is printed.
    QStringList punti;
    // The verdict's column name comes from the table declaration, and its collected value is
    // compared with the snapshot; e.g. Idoneo when loaded and Non Idoneo now runs the check.
    const QString giudizio = TabellaCartelle().campo(QStringLiteral("IDONEITASTRING"))->colonna;
    if (m_campi->raccogli().value(giudizio) != m_mostrati.value(giudizio) &&
        !PuntiDaConfermare({tviSalvataggio}, punti))
        return;
    // Asks only when the check found points and they differ from the stored confirmation; an
    // unchanged verdict leaves punti empty and asks nothing.
    const bool daConfermare = !punti.isEmpty() && !(m_conferma.presente() && m_conferma.punti == punti);
    if (daConfermare &&
        MostraMessaggio(DomandaConferma(punti, QStringLiteral("Salvare")), {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    if (!SalvaCartella())
        return;
    // The confirmation is recorded only after the record was written; a failure is shown, but the
    // save stands and the window still closes.
    if (daConfermare) {
        QString errore;
        if (!RegistraConferma(_nAnno, _nNumero, {UtenteSessione(), Orologio::Adesso(), punti}, m_letta.versione,
                              &errore))
            MostraErroriOccorsi(errore);
    }
    // The record's documents folder comes with the saved record, not before (a cancelled new record leaves none).
    m_documenti->PercorsoDocumentiCartella();
    // accept closes without passing through reject, so no unsaved-changes question is asked.
    accept();
}

void TF_GestioneCartella::PSB_AnnullaClick()
{
    // Goes through the reject override below.
    reject();
}

// Compares every field with the snapshot; for a new record, any grid row with an exam key above 0
// also counts, since cancelling deletes those exams.
bool TF_GestioneCartella::ModificheNonSalvate() const
{
    if (m_campi->raccogli() != m_mostrati)
        return true;
    // A new record goes with its exams: they were written already, but cancelling deletes them.
    if (_statoRecord == tstrInsert) {
        for (int r = 0; r < m_esami->rowCount(); ++r) {
            if (m_esami->idEsame(r) > 0)
                return true;
        }
    }
    return false;
}

// Every rejection passes here, the Annulla button and the Esc key included, so the window does not
// close with unsaved changes without asking.
void TF_GestioneCartella::reject()
{
    if (ModificheNonSalvate()) {
        const QString domanda = _statoRecord == tstrInsert
                                    ? QStringLiteral("La nuova cartella non è stata salvata: uscendo sarà eliminata "
                                                     "con i suoi esami e con i dati inseriti.\r\nUscire senza salvare?")
                                    : QStringLiteral("Le modifiche alla cartella non sono state salvate e andranno "
                                                     "perse.\r\nUscire senza salvare?");
        // "No" comes first, so Enter keeps the window and what was typed.
        if (MostraMessaggio(domanda, {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
            return;
    }
    QDialog::reject();
}

// Runs the editor modally on the stack. anno and numero go in as the key to open and, for a new
// record, come back as the key written, even when it was cancelled and deleted. Returns true only
// when saved.
bool ApriCartella(TTipoStatoRecord stato, int& anno, int& numero, QWidget* parent)
{
    TF_GestioneCartella finestra(parent);
    finestra.SetStatoRecord(stato);
    finestra.ImpostaChiave(anno, numero);
    // A failed load returns before the window is shown; a new record whose read failed was already
    // deleted by CaricaNuovaCartella.
    if (!finestra.CaricaCartella())
        return false;
    if (stato == tstrInsert) {
        anno = finestra.anno();
        numero = finestra.numero();
    }
    const bool salvata = finestra.exec() == QDialog::Accepted;
    if (!salvata && stato == tstrInsert) {
        // The new record was written when the window opened: cancelling takes it away with every exam it got,
        // read from the database so that none is left behind. Only the record as written here: one another
        // workstation saved meanwhile is not ours to delete.
        const QString cartella = QStringLiteral("%1/%2").arg(numero).arg(anno);
        QString errore;
        // Deletes only while the record's change counter still equals the window's version, so a
        // save made elsewhere keeps it.
        switch (EliminaCartellaCaricata(numero, anno, finestra.versione(), &errore)) {
        case tevInvariata:
            break;
        case tevCancellata:
            MostraMessaggio(QStringLiteral("La cartella ") + cartella +
                                QStringLiteral(" era già stata eliminata da un'altra postazione: non c'era nulla "
                                               "da eliminare."),
                            {IDB_OK}, tmsgInformazione);
            break;
        case tevModificata:
            MostraMessaggio(QStringLiteral("La cartella ") + cartella +
                                QStringLiteral(" è stata salvata da un'altra postazione dopo che è stata aperta qui: "
                                               "non è stata eliminata."),
                            {IDB_OK}, tmsgInformazione);
            break;
        case tevErrore:
            MostraErroriOccorsi(errore);
            break;
        }
    }
    return salvata;
}
