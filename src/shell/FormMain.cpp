/*
 * The program's main window: a top band, a side column of registry commands, a row of record
 * commands and the grid of clinical records backed by a TModelloCartelle. FormCreate runs the
 * login and then MostraDopoAccesso, which shows the window with the last twelve months of records
 * and queues CompletaAvvio to run the slower start-up checks afterwards. The record commands open
 * the record editor and then reload only the affected row, or insert or remove one, instead of
 * rebuilding the list. The status-bar note counts the certificates about to expire; it is
 * recounted after each action that could change that count.
 */
#include "shell/FormMain.h"
#include "data/Orologio.h"
#include "data/Sessione.h"

#include "data/Aggiornamento.h"
#include "data/Settings.h"
#include "data/dmErgalon.h"
#include "expiry/ScadenzeCertificati.h"
#include "expiry/frmScadenzeCertificati.h"
#include "printing/Modelli.h"
#include "receipts/Ricevute.h"
#include "receipts/SistemaTS.h"
#include "receipts/frmSistemaTS.h"
#include "records/Cartelle.h"
#include "records/EsamiCartella.h"
#include "records/GestioneCartella.h"
#include "records/ModelloCartelle.h"
#include "records/frmCartelleSospese.h"
#include "records/frmRicercaCartelle.h"
#include "registries/frmElencoAsl.h"
#include "registries/frmElencoAtleti.h"
#include "registries/frmElencoDottori.h"
#include "registries/frmElencoSocieta.h"
#include "registries/frmElencoSport.h"
#include "rules/AvvisiNonIdoneita.h"
#include "rules/Conservazione.h"
#include "settings/Impostazioni.h"
#include "settings/Utenti.h"
#include "settings/frmImpostazioni.h"
#include "shell/Avvio.h"
#include "shell/MLMessage.h"
#include "statistics/frmStatistiche.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One entry per command: its side button, caption and picture. The hidden list holds the same entries in this
// order, each item carrying its command, so no command is found by its caption.
struct VoceMenu
{
    // Carried both by the side button's click handler and by the list item's Qt::UserRole, so
    // dispatch never depends on captions or positions.
    TComandoMenu comando;
    // The side button's objectName, converted with QString::fromLatin1.
    const char* bottone;
    QString didascalia;
    QString icona;
};

// Built once, on the first call, as a function-local static. Both the side column and the hidden
// list iterate it, so they show the same entries in the same order.
const QList<VoceMenu>& VociMenu()
{
    static const QList<VoceMenu> voci = {
        {tcmDottori, "PngSpeedButton2", QStringLiteral("Dottori"), QStringLiteral(":/ergalon/icone/dottori.svg")},
        {tcmSport, "PngSpeedButton3", QStringLiteral("Sport"), QStringLiteral(":/ergalon/icone/sport.svg")},
        {tcmSocieta, "PngSpeedButton4", QStringLiteral("Società sportive"),
         QStringLiteral(":/ergalon/icone/societa.svg")},
        {tcmAtleti, "PngSpeedButton5", QStringLiteral("Atleti"), QStringLiteral(":/ergalon/icone/atleti.svg")},
        {tcmAsl, "PngSpeedButton6", QStringLiteral("ASL"), QStringLiteral(":/ergalon/icone/asl.svg")},
        {tcmStatistiche, "PngSpeedButton7", QStringLiteral("Statistiche"),
         QStringLiteral(":/ergalon/icone/statistiche.svg")},
        {tcmImpostazioni, "PngSpeedButton8", QStringLiteral("Impostazioni"),
         QStringLiteral(":/ergalon/icone/impostazioni.svg")},
        {tcmEsci, "PngSpeedButton1", QStringLiteral("Esci"), QStringLiteral(":/ergalon/icone/esci.svg")},
    };
    return voci;
}
} // namespace

TF_Main::TF_Main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TF_Main"));
    setWindowTitle(QStringLiteral("Ergalon"));
    setWindowIcon(QIcon(QStringLiteral(":/ergalon/logo.svg")));
    // Set on the window, so child widgets inherit Tahoma 8 unless they set a font of their own;
    // the title below copies it and enlarges it.
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);

    auto* centro = new QWidget(this);
    auto* colonne = new QHBoxLayout;
    colonne->setContentsMargins(0, 0, 0, 0);

    // The stylesheet uses an objectName selector, so only the panel itself turns white, not the
    // labels inside it.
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
    // Wide enough for the side buttons' minimum width of 90 plus the column's 2-pixel margins on
    // each side.
    sinistra->setFixedWidth(97);
    sinistra->setStyleSheet(QStringLiteral("#P_Left { background: white; }"));
    auto* colonnaSinistra = new QVBoxLayout(sinistra);
    colonnaSinistra->setContentsMargins(2, 2, 2, 2);
    for (const VoceMenu& v : VociMenu()) {
        QToolButton* b = BottoneLaterale(QString::fromLatin1(v.bottone), v.didascalia, v.icona);
        // The command is captured by value for each iteration, so each button runs its own entry's
        // command.
        connect(b, &QToolButton::clicked, this, [this, c = v.comando] { EseguiComando(c); });
        colonnaSinistra->addWidget(b);
    }
    colonnaSinistra->addStretch();

    LV_Menu = new QListWidget(centro);
    LV_Menu->setObjectName(QStringLiteral("LV_Menu"));
    for (const VoceMenu& v : VociMenu()) {
        auto* voce = new QListWidgetItem(QIcon(v.icona), v.didascalia, LV_Menu);
        // Stored as int; LV_MenuClick casts it back to TComandoMenu.
        voce->setData(Qt::UserRole, static_cast<int>(v.comando));
    }
    // Although the list is hidden, LV_MenuClick still dispatches through its items when called
    // directly.
    LV_Menu->hide();
    connect(LV_Menu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* voce) { LV_MenuClick(LV_Menu->row(voce)); });

    auto* strumenti = new QWidget(centro);
    strumenti->setObjectName(QStringLiteral("P_Strumenti"));
    strumenti->setFixedHeight(64);
    strumenti->setStyleSheet(QStringLiteral("#P_Strumenti { background: white; }"));
    auto* rigaStrumenti = new QHBoxLayout(strumenti);
    rigaStrumenti->setContentsMargins(4, 2, 4, 2);
    // Captures the band and its layout by reference; it is used only while the constructor runs.
    const auto comando = [&](const char* nome, const QString& testo, const char* icona) {
        QToolButton* b = BottoneComando(strumenti, QString::fromLatin1(nome), testo,
                                        QStringLiteral(":/ergalon/icone/") + QString::fromLatin1(icona));
        rigaStrumenti->addWidget(b);
        return b;
    };
    connect(comando("PSB_Nuovo", QStringLiteral("&Nuovo"), "nuovo.svg"), &QToolButton::clicked, this,
            &TF_Main::PSB_NuovoClick);
    connect(comando("PSB_Modifica", QStringLiteral("&Modifica"), "modifica.svg"), &QToolButton::clicked, this,
            &TF_Main::PSB_ModificaClick);
    connect(comando("PSB_Elimina", QStringLiteral("&Elimina"), "elimina.svg"), &QToolButton::clicked, this,
            &TF_Main::PSB_EliminaClick);
    connect(comando("PSB_Ricerca", QStringLiteral("&Ricerca"), "ricerca.svg"), &QToolButton::clicked, this,
            &TF_Main::PSB_RicercaClick);
    connect(comando("PSB_Scadenze", QStringLiteral("&Scadenze"), "scadenze.svg"), &QToolButton::clicked, this,
            &TF_Main::PSB_ScadenzeClick);
    connect(comando("PSB_Sospesi", QStringLiteral("S&ospesi"), "modifica.svg"), &QToolButton::clicked, this,
            &TF_Main::PSB_SospesiClick);
    // The yearly sending of the receipts' data: administrators only (shown after the login).
    QToolButton* sistemaTS = comando("PSB_InvioSistemaTS", QStringLiteral("Sistema &TS"), "sistemats.svg");
    sistemaTS->setToolTip(QStringLiteral("Invio Sistema TS"));
    sistemaTS->hide();
    connect(sistemaTS, &QToolButton::clicked, this, [this] {
        // The check is repeated at click time against the current user, which EseguiComando can
        // replace when the archive changes, while the button's visibility is set only after the
        // login.
        if (UtenteAmministratore(m_szIdUtente))
            ApriInvioSistemaTS(this);
    });
    rigaStrumenti->addStretch();

    ASG_Cartelle = new QTableView(centro);
    ASG_Cartelle->setObjectName(QStringLiteral("ASG_Cartelle"));
    // Parented to the window, which therefore owns it.
    m_modello = new TModelloCartelle(this);
    PreparaGrigliaCartelle(ASG_Cartelle, m_modello);
    // The filter receives the grid's Resize events, so the notes column can be refitted to the new
    // width.
    ASG_Cartelle->installEventFilter(this);
    // Qt drops the double click's index; PSB_ModificaClick works on the current row, which the
    // click has already set.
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

    L_AvvisoScadenze = new QLabel(this);
    L_AvvisoScadenze->setObjectName(QStringLiteral("L_AvvisoScadenze"));
    L_AvvisoScadenze->setCursor(Qt::PointingHandCursor);
    L_AvvisoScadenze->setToolTip(QStringLiteral("Apre l'elenco dei certificati in scadenza"));
    // Clicks on the note are caught in eventFilter, which opens the list of expiring certificates.
    L_AvvisoScadenze->installEventFilter(this);
    statusBar()->addWidget(L_AvvisoScadenze);
    // Stays hidden until AggiornaAvvisoScadenze finds at least one certificate to announce.
    statusBar()->hide();
    resize(1100, 700);
}

// Parented to the window; BottoneComando reuses this styling and then moves the button onto its
// band.
QToolButton* TF_Main::BottoneLaterale(const QString& nome, const QString& testo, const QString& icona)
{
    auto* b = new QToolButton(this);
    b->setObjectName(nome);
    b->setText(testo);
    b->setIcon(QIcon(icona));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumSize(90, 60);
    return b;
}

QToolButton* TF_Main::BottoneComando(QWidget* banda, const QString& nome, const QString& testo, const QString& icona)
{
    QToolButton* b = BottoneLaterale(nome, testo, icona);
    b->setParent(banda);
    return b;
}

bool TF_Main::FormCreate()
{
    // AvvioProgramma fills the user and archive members; on false nothing else is set up and the
    // caller ends the program.
    if (!AvvioProgramma(m_szIdUtente, m_szArchivio))
        return false;
    // The session user is set before the window or any later query runs.
    ImpostaUtenteSessione(m_szIdUtente);
    MostraDopoAccesso();
    return true;
}

void TF_Main::MostraDopoAccesso()
{
    // The user sees the window and the first records at once; nothing that can wait stands before them.
    if (auto* sistemaTS = findChild<QToolButton*>(QStringLiteral("PSB_InvioSistemaTS")))
        sistemaTS->setVisible(UtenteAmministratore(m_szIdUtente));
    // The window is shown before the load, so it appears even while the rows are being read.
    showMaximized();
    const QDate oggi = Orologio::Oggi();
    CaricaGriglia(0, 0, TuttaLaGriglia, oggi.addMonths(-12), oggi);
    // A zero-delay timer runs CompletaAvvio from the event loop after this call returns, so the
    // window and its rows come before the schema upgrade and the reminders.
    QTimer::singleShot(0, this, &TF_Main::CompletaAvvio);
}

void TF_Main::CompletaAvvio()
{
    // Each error gets its own message; start-up continues after them.
    const QStringList errori = AggiornaDatabase();
    for (const QString& errore : std::as_const(errori))
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
    OffriEliminazioneAbbandonate();
    // The shipped print templates and logo, where the practice has none yet.
    TSettingStampe stampe;
    QString errore;
    // Templates are installed only when the print settings could be read; a failed read shows
    // nothing here.
    if (CaricaSettingStampe(stampe) && !InstallaModelliMancanti(stampe, &errore))
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
    QDate ultimoBackup;
    int giorniPromemoria = 0;
    if (UltimoBackup(ultimoBackup, giorniPromemoria)) {
        // PromemoriaBackup returns an empty text when no reminder is due, and then nothing is
        // shown.
        if (const QString promemoria = PromemoriaBackup(ultimoBackup, giorniPromemoria, Orologio::Oggi());
            !promemoria.isEmpty())
            MostraMessaggio(promemoria);
    }
    AggiornaAvvisoScadenze();
    // Beside the certificates about to expire: the notices of not-fit verdicts overdue.
    QList<AvvisoInRitardo> ritardi;
    if (AvvisiInRitardo(Orologio::Oggi(), LeggiGiorniAvvisi(), ritardi) && !ritardi.isEmpty())
        MostraMessaggio(PromemoriaAvvisi(ritardi));
    // And the suspended judgements whose further exams are due.
    QList<CartellaSospesa> sospese;
    // The question is asked only when the read succeeded and found records; on "Sì"
    // PSB_SospesiClick opens the list and reloads the grid.
    if (SospesiScaduti(Orologio::Oggi(), sospese) && !sospese.isEmpty() &&
        MostraMessaggio(QStringLiteral("%1 cartelle con giudizio sospeso hanno raggiunto la data degli esami "
                                       "richiesti e vanno riprese.\r\nAprire l'elenco?")
                            .arg(sospese.size()),
                        {IDB_SI, IDB_NO}, tmsgDomanda) == IDB_SI)
        PSB_SospesiClick();
    if (const QString certificato = AvvisoCertificatoTS(); !certificato.isEmpty())
        MostraMessaggio(certificato);
}

void TF_Main::PSB_SospesiClick()
{
    ApriCartelleSospese(this);
    // Records may have been reopened or changed in that window, so the initial list is loaded
    // again.
    CaricaElencoIniziale();
}

void TF_Main::OffriEliminazioneAbbandonate()
{
    // Each pair is (numero, anno), listed in the question as "numero/anno".
    QList<std::pair<int, int>> abbandonate;
    QString errore;
    if (!CartelleAbbandonate(abbandonate, errore) || abbandonate.isEmpty())
        return; // a reminder: a read that fails is left to the list, which says it
    QStringList numeri;
    for (const auto& [numero, anno] : abbandonate)
        numeri << QStringLiteral("%1/%2").arg(numero).arg(anno);
    // Any answer other than IDB_SI, including closing the message, leaves the records in place.
    if (MostraMessaggio(QStringLiteral("Nell'archivio ci sono cartelle nuove mai salvate e senza atleta, lasciate "
                                       "dalla chiusura improvvisa del programma mentre erano aperte: ") +
                            numeri.join(QStringLiteral(", ")) +
                            QStringLiteral(".\r\nEliminarle, con gli esami che avessero?"),
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    // Returns how many records were removed. Fewer than offered with no error means the others
    // were saved elsewhere meanwhile.
    const int eliminate = EliminaCartelleAbbandonate(abbandonate, errore);
    if (!errore.isEmpty())
        MostraErroriOccorsi(errore);
    else if (eliminate < abbandonate.size())
        MostraMessaggio(QStringLiteral("%1 cartelle su %2 sono state eliminate: le altre sono state aperte e salvate "
                                       "da un'altra postazione nel frattempo.")
                            .arg(eliminate)
                            .arg(abbandonate.size()));
}

void TF_Main::AggiornaAvvisoScadenze()
{
    int numero = 0;
    // A count that fails leaves the note out: it is a reminder, and the list itself tells any error.
    if (!ContaScadenzeProssime(Orologio::Oggi(), GiorniAvvisoScadenze, numero) || numero <= 0) {
        L_AvvisoScadenze->clear();
        statusBar()->hide();
        return;
    }
    // The singular text keeps its single %1 for the days. The plural fills %1 with the count and
    // leaves %2, which the next line's arg fills: with 3 certificates and 30 days this gives "3
    // certificati scadono nei prossimi 30 giorni".
    const QString testo = numero == 1 ? QStringLiteral("1 certificato scade nei prossimi %1 giorni")
                                      : QStringLiteral("%1 certificati scadono nei prossimi %2 giorni").arg(numero);
    // The anchor only makes the text look like a link; the click itself is handled in eventFilter.
    L_AvvisoScadenze->setText(QStringLiteral("<a href=\"scadenze\">") + testo.arg(GiorniAvvisoScadenze) +
                              QStringLiteral("</a>"));
    statusBar()->show();
}

void TF_Main::CaricaElencoIniziale()
{
    // Twelve calendar months back, same day of the month (the month's last day when that day does not exist).
    const QDate oggi = Orologio::Oggi();
    CaricaGriglia(0, 0, TuttaLaGriglia, oggi.addMonths(-12), oggi);
    // The archive may be another one now (a restored backup, an imported archive): its own count.
    AggiornaAvvisoScadenze();
}

// A number or year of 0 and invalid dates leave that condition out of the filter.
void TF_Main::CaricaGriglia(int numero, int anno, int rigaDestinazione, const QDate& dataDa, const QDate& dataA)
{
    FiltroCartelle filtro;
    filtro.numero = numero;
    filtro.anno = anno;
    filtro.dataVisitaDa = dataDa;
    filtro.dataVisitaA = dataA;
    CaricaElencoCartelle(*m_modello, filtro, rigaDestinazione);
    // Only a full rebuild moves the current row to the first one; a single-row reload leaves the
    // selection where it was.
    if (rigaDestinazione == TuttaLaGriglia)
        ImpostaRigaCorrente(0);
}

bool TF_Main::TrovaRigaCartella(int numero, int anno)
{
    // A linear scan that stops at the first row with both the number and the year.
    for (int r = 0; r < m_modello->rowCount(); ++r) {
        if (m_modello->numero(r) == numero && m_modello->anno(r) == anno) {
            ImpostaRigaCorrente(r);
            ASG_Cartelle->scrollTo(m_modello->index(r, 0), QAbstractItemView::PositionAtCenter);
            return true;
        }
    }
    return false;
}

bool TF_Main::eventFilter(QObject* oggetto, QEvent* evento)
{
    // The Resize event is not consumed; it still reaches the base class below.
    if (oggetto == ASG_Cartelle && evento->type() == QEvent::Resize)
        AdattaColonnaNote(ASG_Cartelle);
    // The note opens the certificates it counts: from today through the days it names.
    if (oggetto == L_AvvisoScadenze && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        const QDate oggi = Orologio::Oggi();
        // The range runs from today to today plus GiorniAvvisoScadenze, the same span the note
        // counts; afterwards the count is taken again.
        ApriScadenzeCertificati(this, oggi, oggi.addDays(GiorniAvvisoScadenze));
        AggiornaAvvisoScadenze();
        return true;
    }
    return QMainWindow::eventFilter(oggetto, evento);
}

int TF_Main::RigaCorrente() const
{
    const QModelIndex corrente = ASG_Cartelle->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void TF_Main::ImpostaRigaCorrente(int riga)
{
    // Out-of-range rows are ignored. After deleting the last remaining row, for example, the
    // caller passes -1 and nothing happens.
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    ASG_Cartelle->setCurrentIndex(m_modello->index(riga, 0));
}

void TF_Main::LV_MenuClick(int voce)
{
    const QListWidgetItem* item = LV_Menu->item(voce);
    // item() gives null for a position outside the list.
    if (!item)
        return;
    EseguiComando(static_cast<TComandoMenu>(item->data(Qt::UserRole).toInt()));
}

void TF_Main::EseguiComando(TComandoMenu comando)
{
    switch (comando) {
    case tcmEsci:
        close();
        return;
    case tcmAtleti:
        ApriElencoAtleti(this);
        return;
    case tcmDottori:
        ApriElencoDottori(this);
        return;
    case tcmSport:
        ApriElencoSport(this);
        return;
    case tcmSocieta:
        ApriElencoSocieta(this);
        return;
    case tcmAsl:
        ApriElencoAsl(this);
        return;
    // The braces scope the local string to this case.
    case tcmImpostazioni: {
        // A backup put in place of the archive, or an imported archive put in use: the list shows its records.
        QString utenteNuovoArchivio;
        if (ApriImpostazioni(m_szIdUtente, this, &utenteNuovoArchivio)) {
            // The text is filled only when another archive came into use; then the user, the
            // session and the archive name follow it before the reload.
            if (!utenteNuovoArchivio.isEmpty()) {
                m_szIdUtente = utenteNuovoArchivio;
                ImpostaUtenteSessione(m_szIdUtente);
                m_szArchivio = DataModule().parametri().database;
            }
            // Reloaded whenever the settings window reports true, whether or not the archive
            // changed.
            CaricaElencoIniziale();
        }
        return;
    }
    case tcmStatistiche:
        ApriStatistiche(this);
        return;
    }
}

void TF_Main::PSB_NuovoClick()
{
    int anno = 0;
    int numero = 0;
    // anno and numero come back filled only when the record was saved.
    const bool salvata = ApriCartella(tstrInsert, anno, numero, this);
    // The user goes on from the list, not from the button that opened the record.
    ASG_Cartelle->setFocus();
    if (!salvata)
        return;
    MostraNuovaCartella(numero, anno);
}

void TF_Main::MostraNuovaCartella(int numero, int anno)
{
    // An empty row is inserted at the top, and CaricaGriglia with destination 0 fills it with the
    // new record instead of rebuilding the list.
    m_modello->InserisciRigaVuota(0);
    CaricaGriglia(numero, anno, 0, QDate(), QDate());
    // The new row takes the colour opposite to the row below it, so the bands still alternate.
    const bool sottoPallida =
        m_modello->rowCount() > 1 && m_modello->riga(1).coloreBase == ColoriCartelle::Pallido.rgb();
    const RigaCartella& nuova = m_modello->riga(0);
    ColoraRigaCartella(*m_modello, nuova.testo(RigaCartella::Idoneita).toString(),
                       nuova.testo(RigaCartella::Pagamento).toString(),
                       sottoPallida ? ColoriCartelle::Bianco : ColoriCartelle::Pallido, 0);
    // The new row becomes current and the view scrolls up to show it.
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
    // anno and numero are passed by reference; the row is reloaded with the values the editor
    // leaves in them.
    if (ApriCartella(tstrModify, anno, numero, this))
        CaricaGriglia(numero, anno, riga, QDate(), QDate());
    ASG_Cartelle->setFocus();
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
    // The clinical file of a competitive visit is kept for years: a second question says so.
    bool daConservare = false;
    QDate finoAl;
    const int anni = LeggiAnniConservazione();
    // A failed check shows its errors and deletes nothing.
    if (!CartellaDaConservare(anno, numero, Orologio::Oggi(), anni, daConservare, finoAl, &errore)) {
        MostraErroriOccorsi(errore);
        return;
    }
    // The second question is asked only for records that must be kept; any answer but IDB_SI stops
    // the deletion.
    if (daConservare &&
        MostraMessaggio(DomandaConservazione(anno, numero, finoAl, anni), {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    // All or nothing: the record stays with its exams, and the database's reason is shown, or the click would
    // seem to have done nothing.
    switch (EliminaCartellaCaricata(numero, anno, -1, &errore)) {
    // tevInvariata and tevCancellata both leave the switch and remove the row; tevModificata and
    // tevErrore return and keep it.
    case tevInvariata:
        break;
    case tevCancellata:
        // Its number is never given again, so the row can only have been this record.
        MostraMessaggio(
            QStringLiteral("La cartella %1/%2 era già stata eliminata da un'altra postazione.").arg(numero).arg(anno),
            {IDB_OK}, tmsgInformazione);
        break;
    case tevModificata:
        MostraMessaggio(QStringLiteral("La cartella %1/%2 è stata modificata da un'altra postazione in questo "
                                       "momento: non è stata eliminata. Riprovare.")
                            .arg(numero)
                            .arg(anno),
                        {IDB_OK}, tmsgInformazione);
        return;
    case tevErrore:
        MostraErroriOccorsi(errore);
        return;
    }
    // The removed row's index is then reused: with rows 0 to 4, deleting row 4 leaves 4 rows and
    // qMin(4, 3) makes row 3 current.
    m_modello->RimuoviRiga(riga);
    ImpostaRigaCorrente(qMin(riga, m_modello->rowCount() - 1));
}

void TF_Main::PSB_ScadenzeClick()
{
    // Called without dates, unlike the note in eventFilter, which passes today's range.
    ApriScadenzeCertificati(this);
    // Records renewed meanwhile, also on another workstation, leave the count.
    AggiornaAvvisoScadenze();
}

void TF_Main::PSB_RicercaClick()
{
    int numero = 0;
    int anno = 0;
    bool duplicata = false;
    // False when the search window closes without a choice.
    if (!ApriRicercaCartelle(numero, anno, duplicata, this))
        return;
    if (duplicata)
        MostraNuovaCartella(numero, anno);
    // A record chosen outside the list is opened, and not added to it.
    if (ApriCartella(tstrModify, anno, numero, this) && TrovaRigaCartella(numero, anno))
        CaricaGriglia(numero, anno, RigaCorrente(), QDate(), QDate());
    ASG_Cartelle->setFocus();
}
