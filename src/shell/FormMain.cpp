#include "shell/FormMain.h"
#include "data/Orologio.h"

#include "data/Aggiornamento.h"
#include "records/EsamiCartella.h"
#include "records/GestioneCartella.h"
#include "records/ModelloCartelle.h"
#include "shell/Avvio.h"
#include "shell/MLMessage.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QStringList VociMenu = {
    QStringLiteral("Dottori"),      QStringLiteral("Sport"), QStringLiteral("Società sportive"),
    QStringLiteral("Atleti"),       QStringLiteral("ASL"),   QStringLiteral("Statistiche"),
    QStringLiteral("Impostazioni"), QStringLiteral("Esci")};

// Initial widths of the nine columns of the record list.
const int LarghezzeColonne[] = {55, 50, 80, 175, 125, 90, 130, 120, 97};
} // namespace

TF_Main::TF_Main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TF_Main"));
    setWindowTitle(QStringLiteral("Ergalon"));
    setWindowIcon(QIcon(QStringLiteral(":/ergalon/logo.svg")));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto* centro = new QWidget(this);
    auto* colonne = new QHBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);

    auto* top = new QWidget(centro);
    top->setObjectName(QStringLiteral("P_Top"));
    top->setFixedHeight(50);
    top->setStyleSheet(QStringLiteral("#P_Top { background: white; }"));
    auto* topLayout = new QHBoxLayout(top);
    auto* logo = new QLabel(top);
    logo->setPixmap(QIcon(QStringLiteral(":/ergalon/logo.svg")).pixmap(40, 40));
    auto* titolo = new QLabel(QStringLiteral("Ergalon — Medicina dello sport"), top);
    QFont fTitolo = titolo->font();
    fTitolo.setPointSize(14);
    fTitolo.setBold(true);
    titolo->setFont(fTitolo);
    topLayout->addWidget(logo);
    topLayout->addWidget(titolo);
    topLayout->addStretch();

    auto* sinistra = new QWidget(centro);
    sinistra->setObjectName(QStringLiteral("P_Left"));
    sinistra->setFixedWidth(97);
    sinistra->setStyleSheet(QStringLiteral("#P_Left { background: white; }"));
    auto* colonnaSinistra = new QVBoxLayout(sinistra);
    colonnaSinistra->setContentsMargins(2, 2, 2, 2);
    const QList<std::tuple<QString, int, QStyle::StandardPixmap>> laterali = {
        {QStringLiteral("PngSpeedButton2"), 0, QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("PngSpeedButton3"), 1, QStyle::SP_DialogApplyButton},
        {QStringLiteral("PngSpeedButton4"), 2, QStyle::SP_DirHomeIcon},
        {QStringLiteral("PngSpeedButton5"), 3, QStyle::SP_FileDialogContentsView},
        {QStringLiteral("PngSpeedButton6"), 4, QStyle::SP_ComputerIcon},
        {QStringLiteral("PngSpeedButton7"), 5, QStyle::SP_FileDialogInfoView},
        {QStringLiteral("PngSpeedButton8"), 6, QStyle::SP_FileDialogListView},
        {QStringLiteral("PngSpeedButton1"), 7, QStyle::SP_DialogCloseButton},
    };
    for (const auto& [nome, voce, icona] : laterali) {
        QToolButton* b = BottoneLaterale(nome, VociMenu[voce], icona);
        connect(b, &QToolButton::clicked, this, [this, voce = voce] { LV_MenuClick(voce); });
        colonnaSinistra->addWidget(b);
    }
    colonnaSinistra->addStretch();

    LV_Menu = new QListWidget(centro);
    LV_Menu->setObjectName(QStringLiteral("LV_Menu"));
    LV_Menu->addItems(VociMenu);
    for (const auto& [nome, voce, icona] : laterali)
        LV_Menu->item(voce)->setIcon(style()->standardIcon(icona));
    LV_Menu->hide();
    connect(LV_Menu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* voce) { LV_MenuClick(LV_Menu->row(voce)); });

    auto* strumenti = new QWidget(centro);
    strumenti->setObjectName(QStringLiteral("P_Strumenti"));
    strumenti->setFixedHeight(64);
    strumenti->setStyleSheet(QStringLiteral("#P_Strumenti { background: white; }"));
    auto* rigaStrumenti = new QHBoxLayout(strumenti);
    rigaStrumenti->setContentsMargins(4, 2, 4, 2);
    connect(BottoneComando(QStringLiteral("PSB_Nuovo"), QStringLiteral("&Nuovo"), QStyle::SP_FileIcon),
            &QToolButton::clicked, this, &TF_Main::PSB_NuovoClick);
    connect(
        BottoneComando(QStringLiteral("PSB_Modifica"), QStringLiteral("&Modifica"), QStyle::SP_FileDialogDetailedView),
        &QToolButton::clicked, this, &TF_Main::PSB_ModificaClick);
    connect(BottoneComando(QStringLiteral("PSB_Elimina"), QStringLiteral("&Elimina"), QStyle::SP_TrashIcon),
            &QToolButton::clicked, this, &TF_Main::PSB_EliminaClick);
    connect(
        BottoneComando(QStringLiteral("PSB_Ricerca"), QStringLiteral("&Ricerca"), QStyle::SP_FileDialogContentsView),
        &QToolButton::clicked, this, &TF_Main::PSB_RicercaClick);
    for (auto* b : strumenti->findChildren<QToolButton*>())
        rigaStrumenti->addWidget(b);
    rigaStrumenti->addStretch();

    ASG_Cartelle = new QTableView(centro);
    ASG_Cartelle->setObjectName(QStringLiteral("ASG_Cartelle"));
    ASG_Cartelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Cartelle->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_Cartelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Cartelle->setWordWrap(false);
    // Fixed row heights: the view then never measures rows, which keeps a list of many thousand rows quick.
    ASG_Cartelle->verticalHeader()->hide();
    ASG_Cartelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ASG_Cartelle->verticalHeader()->setDefaultSectionSize(21);
    ASG_Cartelle->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ASG_Cartelle->horizontalHeader()->setHighlightSections(false);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    ASG_Cartelle->setFont(verdana);
    m_modello = new TModelloCartelle(this);
    m_modello->ImpostaCarattere(verdana);
    ASG_Cartelle->setModel(m_modello);
    for (int c = 0; c < TModelloCartelle::NumeroColonne; ++c)
        ASG_Cartelle->setColumnWidth(c, LarghezzeColonne[c]);
    ASG_Cartelle->installEventFilter(this);
    connect(ASG_Cartelle, &QTableView::doubleClicked, this, &TF_Main::PSB_ModificaClick);

    auto* destra = new QVBoxLayout;
    destra->setContentsMargins(0, 0, 0, 0);
    destra->addWidget(strumenti);
    destra->addWidget(ASG_Cartelle, 1);
    colonne->addWidget(sinistra);
    colonne->addLayout(destra, 1);

    auto* layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    layout->addLayout(colonne, 1);
    setCentralWidget(centro);
    resize(1100, 700);
}

QToolButton* TF_Main::BottoneLaterale(const QString& nome, const QString& testo, QStyle::StandardPixmap icona)
{
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(testo);
    b->setIcon(style()->standardIcon(icona));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumSize(90, 60);
    return b;
}

QToolButton* TF_Main::BottoneComando(const QString& nome, const QString& testo, QStyle::StandardPixmap icona)
{
    QToolButton* b = BottoneLaterale(nome, testo, icona);
    b->setParent(centralWidget() ? centralWidget() : this);
    b->setObjectName(nome);
    if (auto* strumenti = findChild<QWidget*>(QStringLiteral("P_Strumenti")))
        b->setParent(strumenti);
    return b;
}

bool TF_Main::FormCreate()
{
    if (!AvvioProgramma(m_szIdUtente, m_szArchivio))
        return false;
    for (const QString& errore : AggiornaDatabase())
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
    CaricaElencoIniziale();
    return true;
}

void TF_Main::CaricaElencoIniziale()
{
    // Twelve calendar months back, same day of the month (the month's last day when that day does not exist).
    const QDate oggi = Orologio::Oggi();
    CaricaGriglia(0, 0, TuttaLaGriglia, oggi.addMonths(-12), oggi);
}

void TF_Main::CaricaGriglia(int numero, int anno, int rigaDestinazione, const QDate& dataDa, const QDate& dataA)
{
    FiltroCartelle filtro;
    filtro.numero = numero;
    filtro.anno = anno;
    filtro.dataVisitaDa = dataDa;
    filtro.dataVisitaA = dataA;
    CaricaElencoCartelle(*m_modello, filtro, rigaDestinazione);
    if (rigaDestinazione == TuttaLaGriglia)
        ImpostaRigaCorrente(0);
}

bool TF_Main::TrovaRigaCartella(int numero, int anno)
{
    for (int r = 0; r < m_modello->rowCount(); ++r) {
        if (m_modello->numero(r) == numero && m_modello->anno(r) == anno) {
            ImpostaRigaCorrente(r);
            ASG_Cartelle->scrollTo(m_modello->index(r, 0), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

void TF_Main::AdattaColonnaNote()
{
    int larghezza = ASG_Cartelle->width() - 2 * ASG_Cartelle->frameWidth() -
                    ASG_Cartelle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ASG_Cartelle);
    for (int c = 0; c < TModelloCartelle::colNote; ++c)
        larghezza -= ASG_Cartelle->columnWidth(c);
    ASG_Cartelle->setColumnWidth(TModelloCartelle::colNote,
                                 qMax(larghezza, LarghezzeColonne[TModelloCartelle::colNote]));
}

bool TF_Main::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == ASG_Cartelle && evento->type() == QEvent::Resize)
        AdattaColonnaNote();
    return QMainWindow::eventFilter(oggetto, evento);
}

int TF_Main::RigaCorrente() const
{
    const QModelIndex corrente = ASG_Cartelle->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void TF_Main::ImpostaRigaCorrente(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    ASG_Cartelle->setCurrentIndex(m_modello->index(riga, 0));
}

void TF_Main::FunzioneNonDisponibile()
{
    MostraMessaggio(QStringLiteral("Funzione non ancora disponibile in questa versione del programma."), {IDB_OK},
                    tmsgInformazione);
}

void TF_Main::LV_MenuClick(int voce)
{
    if (voce < 0 || voce >= VociMenu.size())
        return;
    EseguiComandoMenu(VociMenu[voce]);
}

void TF_Main::EseguiComandoMenu(const QString& didascalia)
{
    if (didascalia == QStringLiteral("Esci")) {
        close();
        return;
    }
    FunzioneNonDisponibile();
}

void TF_Main::PSB_NuovoClick()
{
    int anno = 0;
    int numero = 0;
    if (!ApriCartella(tstrInsert, anno, numero, this))
        return;
    m_modello->InserisciRigaVuota(0);
    CaricaGriglia(numero, anno, 0, QDate(), QDate());
    // The new row takes the colour opposite to the row below it, so the bands still alternate.
    const bool sottoPallida =
        m_modello->rowCount() > 1 && m_modello->riga(1).coloreBase == ColoriCartelle::Pallido.rgb();
    const RigaCartella& nuova = m_modello->riga(0);
    ColoraRigaCartella(*m_modello, nuova.idoneita, nuova.pagamento,
                       sottoPallida ? ColoriCartelle::Bianco : ColoriCartelle::Pallido, 0);
    ImpostaRigaCorrente(0);
    ASG_Cartelle->scrollToTop();
}

void TF_Main::PSB_ModificaClick()
{
    const int riga = RigaCorrente();
    if (riga < 0)
        return;
    int anno = m_modello->anno(riga);
    int numero = m_modello->numero(riga);
    if (ApriCartella(tstrModify, anno, numero, this))
        CaricaGriglia(numero, anno, riga, QDate(), QDate());
}

void TF_Main::PSB_EliminaClick()
{
    if (MostraMessaggio(QStringLiteral("Sei sicuro di voler eliminare la Cartella correntemente selezionata?"),
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    const int riga = RigaCorrente();
    if (riga < 0)
        return;
    const int numero = m_modello->numero(riga);
    const int anno = m_modello->anno(riga);
    QString errore;
    // All or nothing: the record stays with its exams, and the database's reason is shown, or the click would
    // seem to have done nothing.
    if (!EliminaCartellaConEsami(numero, anno, &errore)) {
        MostraErroriOccorsi(errore);
        return;
    }
    m_modello->RimuoviRiga(riga);
    ImpostaRigaCorrente(qMin(riga, m_modello->rowCount() - 1));
}

void TF_Main::PSB_RicercaClick()
{
    FunzioneNonDisponibile();
}
