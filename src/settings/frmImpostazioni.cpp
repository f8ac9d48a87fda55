/*
 * Builds and runs the settings dialog. The constructor assembles the tabs, gives the backup tab a
 * lambda that reads the central folder from the documents edit, and limits non-administrators.
 * CaricaImpostazioni fills the controls through m_campi and then applies the Word and
 * direct-printing rules. done() saves everything in one transaction on each close, unless a
 * replace or an import has already closed the window. The scanner list is probed only when its tab
 * is first shown. ApriImpostazioni makes the calls in their required order: construct,
 * InizializzaFinestra, CaricaImpostazioni, then exec.
 */
#include "settings/frmImpostazioni.h"

#include "data/Transazione.h"
#include "documents/Scansione.h"
#include "printing/Modelli.h"
#include "settings/Impostazioni.h"
#include "settings/TabelleBase.h"
#include "settings/Utenti.h"
#include "settings/frmBackup.h"
#include "settings/frmUtenti.h"
#include "shell/CampiFinestra.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_CheckBox.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "shell/SceltaFile.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
QToolButton* Sfoglia(QWidget* parent, const QString& nome, const QString& suggerimento)
{
    auto* b = Controllo<QToolButton>(parent, nome);
    b->setText(u"..."_s);
    b->setToolTip(suggerimento);
    return b;
}

// The label is parented to the field's own parent, so it lives in the same page. It is set as the
// field's buddy, which ties it to that field for keyboard focus.
QLabel* Etichetta(QGridLayout* g, int riga, int colonna, const QString& testo, QWidget* campo)
{
    auto* l = new QLabel(testo, campo->parentWidget());
    l->setBuddy(campo);
    g->addWidget(l, riga, colonna);
    return l;
}

// The memos of one inner tab, two per row, each under its caption.
QWidget* PaginaMemo(QWidget* parent, const QList<std::pair<const char*, const char*>>& memo)
{
    auto* pagina = new QWidget(parent);
    auto* g = new QGridLayout(pagina);
    for (int i = 0; i < memo.size(); ++i) {
        auto* m = Controllo<TML_Memo>(pagina, QString::fromLatin1(memo.at(i).first));
        m->setMinimumSize(342, 40);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Each memo takes two grid rows, with its caption above it. Memo i=3 goes to riga
        // (3/2)*2=2 and colonna 1: the caption sits at row 2 and the memo at row 3.
        const int riga = (i / 2) * 2;
        const int colonna = i % 2;
        auto* l = new QLabel(QString::fromUtf8(memo.at(i).second), pagina);
        l->setBuddy(m);
        g->addWidget(l, riga, colonna);
        g->addWidget(m, riga + 1, colonna);
    }
    return pagina;
}
} // namespace

// Defined out of line because m_campi is a unique_ptr to a type only forward-declared in the
// header. Its deleter needs the complete type, which the include of CampiFinestra.h gives here.
TF_Impostazioni::~TF_Impostazioni() = default;

TF_Impostazioni::TF_Impostazioni(const QString& utenteCorrente, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TF_Impostazioni"_s);
    setWindowTitle(u"Impostazioni"_s);
    setFont(Verdana8());
    PC_Impostazioni = Controllo<QTabWidget>(this, u"PC_Impostazioni"_s);
    PC_Impostazioni->addTab(PaginaStampe(), u"Stampe e Documenti"_s);
    PC_Impostazioni->addTab(PaginaValori(), u"Valori predefiniti"_s);
    PC_Impostazioni->addTab(PaginaRegole(), u"Regole di idoneità"_s);
    m_tabelleBase = new TTabTabelleBase(PC_Impostazioni);
    PC_Impostazioni->addTab(m_tabelleBase, u"Tabelle base"_s);
    m_paginaScanner = PaginaScanner();
    PC_Impostazioni->addTab(m_paginaScanner, u"Scanner"_s);
    // Read now, not at login: an account demoted meanwhile loses its rights at once.
    const bool amministratore = UtenteAmministratore(utenteCorrente);
    m_utenti = new TTabUtenti(utenteCorrente, amministratore, PC_Impostazioni);
    PC_Impostazioni->addTab(m_utenti, u"Gestione utenti"_s);
    // The whole central folder is backed up: templates, images and the athletes' documents.
    m_backup = new TTabBackup([this] { return MLE_PathDocumenti->text(); }, PC_Impostazioni);
    PC_Impostazioni->addTab(m_backup, u"Backup"_s);
    if (!amministratore) {
        // Every user backs up; what replaces or brings in an archive, and the base tables, are the administrators'.
        PC_Impostazioni->setTabVisible(PC_Impostazioni->indexOf(m_tabelleBase), false);
        m_tabelleBase->setEnabled(false);
        // The buttons are looked up by object name inside the backup tab. A name that matches no
        // button is skipped by the if, so nothing fails.
        for (const char* nome : {"PSB_Ripristina", "PSB_Sostituisci", "PSB_ImportaArchivio"}) {
            if (auto* b = m_backup->findChild<QPushButton*>(QLatin1String(nome))) {
                b->setEnabled(false);
                b->setToolTip(u"Riservato agli amministratori."_s);
            }
        }
    }
    // What the window holds was read from the archive just replaced: closing must not write it over the restored
    // one.
    connect(m_backup, &TTabBackup::archivioSostituito, this, [this] {
        m_archivioSostituito = true;
        // m_chiusa is set before reject(): done() then skips SalvaTutto.
        m_chiusa = true;
        reject();
    });
    // Handled like a replace, and also keeps the imported archive's user for ApriImpostazioni to
    // read after exec.
    connect(m_backup, &TTabBackup::archivioImportato, this, [this](const QString& utente) {
        m_archivioSostituito = true;
        m_utenteNuovoArchivio = utente;
        m_chiusa = true;
        reject();
    });
    // The first tab is selected before currentChanged is connected, so this choice can never start
    // the scanner probe.
    PC_Impostazioni->setCurrentIndex(0);
    // m_scannerElencati makes only the first switch to the scanner tab call ElencaScanner. Later
    // switches do not probe again.
    connect(PC_Impostazioni, &QTabWidget::currentChanged, this, [this](int indice) {
        if (PC_Impostazioni->widget(indice) == m_paginaScanner && !m_scannerElencati)
            ElencaScanner();
    });
    auto* l = new QVBoxLayout(this);
    l->addWidget(PC_Impostazioni);
    // Built last, once every page and its controls already exist under this window.
    m_campi = std::make_unique<TCampiFinestra>(TabellaSettings(), this);
    // Starting zeros for the copies and DPI edits; MLCB_ScannerCloseUp turns a DPI of 0 into 96
    // when a scanner is picked.
    MLE_NrCopie->setText(u"0"_s);
    MLE_DpiX->setText(u"0"_s);
    MLE_DpiY->setText(u"0"_s);
    resize(760, 520);
}

QWidget* TF_Impostazioni::PaginaRegole()
{
    auto* p = new QWidget(this);
    p->setObjectName(u"TS_Regole"_s);
    auto* g = new QGridLayout(p);
    // Empty: the rule's own value, shown in grey.
    const struct
    {
        const char* nome;
        const char* etichetta;
        int predefinito;
    } campi[] = {
        {"MLE_GiorniAvvisoNonIdoneita", "Giorni per le comunicazioni di non idoneità", 5},
        {"MLE_GiorniAvvisoDisabili", "Giorni per le comunicazioni, atleta disabile", 15},
        {"MLE_GiorniSospensione", "Giorni per gli esami di un giudizio sospeso", 30},
        {"MLE_AnniConservazione", "Anni di conservazione delle cartelle agonistiche", 5},
    };
    int riga = 0;
    for (const auto& c : campi) {
        auto* e = Controllo<TML_Edit>(p, QString::fromLatin1(c.nome));
        e->setPlaceholderText(QString::number(c.predefinito));
        e->setMaximumWidth(60);
        // Captions go through fromUtf8 because they hold accented letters, such as "idoneità".
        // Names are plain ASCII, so fromLatin1 is enough for them.
        Etichetta(g, riga, 0, QString::fromUtf8(c.etichetta), e);
        g->addWidget(e, riga++, 1, Qt::AlignLeft);
    }
    g->setColumnStretch(1, 1);
    // The stretch goes on the row after the last field (row 4 for these four fields), which keeps
    // the fields at the top of the page.
    g->setRowStretch(riga, 1);
    return p;
}

QWidget* TF_Impostazioni::PaginaStampe()
{
    auto* p = new QWidget(this);
    auto* g = new QGridLayout(p);
    MLE_PathPrototipi = Controllo<TML_Edit>(p, u"MLE_PathPrototipi"_s);
    auto* sfogliaPrototipi = Sfoglia(p, u"PBB_SfogliaPathPrototipi"_s, u"Seleziona la cartella dei prototipi"_s);
    QLabel* lPrototipi = Etichetta(g, 0, 0, u"Percorso prototipi"_s, MLE_PathPrototipi);
    g->addWidget(MLE_PathPrototipi, 0, 1);
    g->addWidget(sfogliaPrototipi, 0, 2);
    // Kept as stored: the folders are all derived from the central one.
    for (QWidget* w : {static_cast<QWidget*>(lPrototipi), static_cast<QWidget*>(MLE_PathPrototipi),
                       static_cast<QWidget*>(sfogliaPrototipi)})
        w->hide();
    MLE_PathDocumenti = Controllo<TML_Edit>(p, u"MLE_PathDocumenti"_s);
    auto* sfogliaDocumenti =
        Sfoglia(p, u"PBB_SfogliaPathDocumenti"_s, u"Seleziona la cartella centrale del programma"_s);
    Etichetta(g, 1, 0, u"Percorso documenti"_s, MLE_PathDocumenti);
    g->addWidget(MLE_PathDocumenti, 1, 1);
    g->addWidget(sfogliaDocumenti, 1, 2);
    MLChB_UtilizzaStampeWord = Controllo<TML_CheckBox>(p, u"MLChB_UtilizzaStampeWord"_s);
    MLChB_UtilizzaStampeWord->setText(u"Utilizza stampe Word"_s);
    MLChB_StampaDirettamente = Controllo<TML_CheckBox>(p, u"MLChB_StampaDirettamente"_s);
    MLChB_StampaDirettamente->setText(u"Stampa Direttamente"_s);
    MLE_NrCopie = Controllo<TML_Edit>(p, u"MLE_NrCopie"_s);
    MLChB_ExcelStatisticheElenchi = Controllo<TML_CheckBox>(p, u"MLChB_ExcelStatisticheElenchi"_s);
    MLChB_ExcelStatisticheElenchi->setText(u"Utilizza Excel per statistiche ed elenchi"_s);
    g->addWidget(MLChB_UtilizzaStampeWord, 2, 1);
    g->addWidget(MLChB_StampaDirettamente, 3, 1);
    // Kept in L_NrCopie so that RegolaWord and RegolaStampaDiretta can grey the caption together
    // with its edit.
    L_NrCopie = Etichetta(g, 4, 0, u"Numero copie in stampa"_s, MLE_NrCopie);
    L_NrCopie->setObjectName(u"L_NrCopie"_s);
    g->addWidget(MLE_NrCopie, 4, 1, Qt::AlignLeft);
    g->addWidget(MLChB_ExcelStatisticheElenchi, 5, 1);

    auto* studio = new QGroupBox(u"Intestazione delle stampe"_s, p);
    studio->setObjectName(u"GB_Studio"_s);
    auto* gs = new QGridLayout(studio);
    const std::pair<const char*, const char*> campi[] = {{"MLE_StudioNome", "Nome dello studio"},
                                                         {"MLE_StudioIndirizzo", "Indirizzo"},
                                                         {"MLE_StudioPartitaIva", "Partita IVA"},
                                                         {"MLE_StudioTelefono", "Telefono"}};
    int riga = 0;
    for (const auto& [nome, etichetta] : campi) {
        auto* e = Controllo<TML_Edit>(studio, QString::fromLatin1(nome));
        // fromUtf8 for the captions and fromLatin1 for the control names, as in PaginaRegole.
        Etichetta(gs, riga, 0, QString::fromUtf8(etichetta), e);
        gs->addWidget(e, riga++, 1);
    }
    g->addWidget(studio, 6, 0, 1, 3);

    // No logo prints until the practice chooses one.
    auto* logo = new QGroupBox(u"Logo"_s, p);
    logo->setObjectName(u"GB_Logo"_s);
    auto* gl = new QGridLayout(logo);
    L_Logo = Controllo<QLabel>(logo, u"L_Logo"_s);
    // The size is fixed because MostraLogo scales the image to it minus a 4-pixel margin. At
    // 340×54, the logo is drawn within 336×50 and keeps its proportions.
    L_Logo->setFixedSize(340, 54);
    L_Logo->setAlignment(Qt::AlignCenter);
    L_Logo->setFrameShape(QFrame::StyledPanel);
    PSB_ScegliLogo = Bottone(logo, u"PSB_ScegliLogo"_s, u"Scegli &logo..."_s, QStyle::SP_DialogOpenButton);
    PSB_TogliLogo = Bottone(logo, u"PSB_TogliLogo"_s, u"&Togli logo"_s, QStyle::SP_DialogDiscardButton);
    gl->addWidget(L_Logo, 0, 0, 2, 1);
    gl->addWidget(PSB_ScegliLogo, 0, 1);
    gl->addWidget(PSB_TogliLogo, 1, 1);
    gl->setColumnStretch(2, 1);
    g->addWidget(logo, 7, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(8, 1);
    connect(PSB_ScegliLogo, &QPushButton::clicked, this, &TF_Impostazioni::PSB_ScegliLogoClick);
    connect(PSB_TogliLogo, &QPushButton::clicked, this, &TF_Impostazioni::PSB_TogliLogoClick);
    // The preview follows the documents folder as it is typed, since the logo is looked for in
    // that folder's Immagini subfolder.
    connect(MLE_PathDocumenti, &QLineEdit::textChanged, this, &TF_Impostazioni::MostraLogo);

    // clicked is emitted only on the user's action, not on setChecked. That is why
    // CaricaImpostazioni calls RegolaWord and RegolaStampaDiretta itself after filling the boxes.
    connect(MLChB_UtilizzaStampeWord, &QCheckBox::clicked, this, &TF_Impostazioni::RegolaWord);
    connect(MLChB_ExcelStatisticheElenchi, &QCheckBox::clicked, this, &TF_Impostazioni::RegolaWord);
    connect(MLChB_StampaDirettamente, &QCheckBox::clicked, this, &TF_Impostazioni::RegolaStampaDiretta);
    connect(sfogliaDocumenti, &QToolButton::clicked, this, &TF_Impostazioni::PBB_SfogliaPathDocumentiClick);
    connect(sfogliaPrototipi, &QToolButton::clicked, this, &TF_Impostazioni::PBB_SfogliaPathPrototipiClick);
    return p;
}

QWidget* TF_Impostazioni::PaginaValori()
{
    // The inner tab widget itself is the page. addTab reparents it from this window to
    // PC_Impostazioni.
    auto* interne = Controllo<QTabWidget>(this, u"PC_ValoriPredefiniti"_s);
    interne->addTab(PaginaMemo(interne, {{"MLM_AnamnesiFamiliare", "Anamnesi familiare"},
                                         {"MLM_AnamnesiFisiologica", "Anamnesi fisiologica"},
                                         {"MLM_Infortuni", "Infortuni"},
                                         {"MLM_InterventiChirurgici", "Interventi chirurgici"},
                                         {"MLM_MalattieRicoveri", "Malattie e ricoveri"},
                                         {"MLM_SintomiAttuali", "Sintomi attuali"},
                                         {"MLM_TerapieAtto", "Terapie in atto"}}),
                    u"Cartella"_s);
    interne->addTab(PaginaMemo(interne, {{"MLM_AppCardio", "App. cardiocircolatorio"},
                                         {"MLM_AppLocomotore", "App. locomotore"},
                                         {"MLM_AppRespTorace", "App. respiratorio e torace"},
                                         {"MLM_Arti", "Arti"},
                                         {"MLM_OrgGenAdd", "Organi genitali e addome"}}),
                    u"Visita medica"_s);
    return interne;
}

QWidget* TF_Impostazioni::PaginaScanner()
{
    auto* p = new QWidget(this);
    auto* g = new QGridLayout(p);
    MLCB_Scanner = Controllo<TML_ComboBox>(p, u"MLCB_Scanner"_s);
    // Not editable: only the devices placed in the list can be chosen.
    MLCB_Scanner->setEditable(false);
    MLE_DpiX = Controllo<TML_Edit>(p, u"MLE_DpiX"_s);
    MLE_DpiY = Controllo<TML_Edit>(p, u"MLE_DpiY"_s);
    Etichetta(g, 0, 0, u"Scanner"_s, MLCB_Scanner);
    g->addWidget(MLCB_Scanner, 0, 1);
    Etichetta(g, 1, 0, u"Dpi Orizzontali"_s, MLE_DpiX);
    g->addWidget(MLE_DpiX, 1, 1, Qt::AlignLeft);
    Etichetta(g, 2, 0, u"Dpi Verticali"_s, MLE_DpiY);
    g->addWidget(MLE_DpiY, 2, 1, Qt::AlignLeft);
    L_ErroreScanner = Controllo<QLabel>(p, u"L_ErroreScanner"_s);
    L_ErroreScanner->setWordWrap(true);
    g->addWidget(L_ErroreScanner, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    // activated is emitted only when the user picks an entry, even the one already selected.
    // Loading and listing, which select entries through setCurrentIndex, do not trigger it.
    connect(MLCB_Scanner, &QComboBox::activated, this, &TF_Impostazioni::MLCB_ScannerCloseUp);
    return p;
}

void TF_Impostazioni::InizializzaFinestra()
{
    m_backup->ProponiNomeBackup();
    // No selection until CaricaImpostazioni selects the stored device or leaves the combo empty.
    MLCB_Scanner->setCurrentIndex(-1);
}

namespace {
// A single counter shared by every settings window in the process and never reset. Each call of
// ElencaScanner adds one.
int elenchiScanner = 0;
}

int TF_Impostazioni::ElenchiScanner()
{
    return elenchiScanner;
}

void TF_Impostazioni::ElencaScanner()
{
    // The flag is set before probing, so a probe that fails is not repeated on later tab switches.
    m_scannerElencati = true;
    ++elenchiScanner;
    QString errore;
    // On failure the reason goes into the label. The search below still runs over whatever the
    // combo holds.
    if (!CaricaScanner(MLCB_Scanner, &errore))
        L_ErroreScanner->setText(u"Nessuno scanner disponibile: "_s + errore);
    int trovato = -1;
    // Entries are matched on their item data, ignoring case. When nothing is stored, the loop does
    // not run and trovato stays -1.
    for (int i = 0; i < MLCB_Scanner->count() && !m_scannerMemorizzato.isEmpty(); ++i) {
        if (MLCB_Scanner->itemData(i).toString().compare(m_scannerMemorizzato, Qt::CaseInsensitive) == 0) {
            trovato = i;
            break;
        }
    }
    MLCB_Scanner->setCurrentIndex(trovato);
    // With no match the combo has no selection and both DPI values are shown as 0. A save then
    // writes an empty SCANNERGUID, because SalvaImpostazioni takes the device from the selection.
    if (trovato < 0) {
        MLE_DpiX->setText(u"0"_s);
        MLE_DpiY->setText(u"0"_s);
    } else {
        MLE_DpiX->setText(QString::number(DpiMostrati(m_dpiMemorizzatiX)));
        MLE_DpiY->setText(QString::number(DpiMostrati(m_dpiMemorizzatiY)));
    }
}

void TF_Impostazioni::CaricaImpostazioni()
{
    TValoriCampi valori;
    QString errore;
    if (LeggiImpostazioni(valori, &errore)) {
        // As at load time by the user's clicks: Word first with its rule, then direct printing with its own, so a
        // row with direct printing and no Word shows the box ticked but disabled.
        const int stampaDiretta = valori.value(u"STAMPAREPORT"_s).toInt();
        // STAMPAREPORT is zeroed before mostra so that RegolaWord runs with the box unticked. The
        // stored value comes back only as "ticked when it was 1". For example, with Word ticked
        // and STAMPAREPORT 1: RegolaWord enables the box, setChecked ticks it, and
        // RegolaStampaDiretta enables the copies.
        valori.insert(u"STAMPAREPORT"_s, 0);
        m_campi->mostra(valori);
        RegolaWord();
        MLChB_StampaDirettamente->setChecked(stampaDiretta == 1);
        RegolaStampaDiretta();
        m_scannerMemorizzato = valori.value(u"SCANNERGUID"_s).toString();
        m_dpiMemorizzatiX = valori.value(u"SCANNERDPIX"_s).toInt();
        m_dpiMemorizzatiY = valori.value(u"SCANNERDPIY"_s).toInt();
        // The list was already made in this window, so it is built again and the device just
        // loaded is selected in it.
        if (m_scannerElencati) {
            ElencaScanner();
        } else {
            // The stored device stands alone in the list until the tab is opened.
            MLCB_Scanner->clear();
            if (!m_scannerMemorizzato.isEmpty())
                MLCB_Scanner->addItem(m_scannerMemorizzato, m_scannerMemorizzato);
            MLCB_Scanner->setCurrentIndex(m_scannerMemorizzato.isEmpty() ? -1 : 0);
            // Here the stored numbers are shown as they are; ElencaScanner passes them through
            // DpiMostrati instead.
            MLE_DpiX->setText(QString::number(m_dpiMemorizzatiX));
            MLE_DpiY->setText(QString::number(m_dpiMemorizzatiY));
        }
    } else if (!errore.isEmpty()) {
        MostraErroriOccorsi(errore);
    }
    // The users, the last backup date and the logo are loaded even when reading the settings
    // failed.
    m_utenti->CaricaUtenti();
    m_backup->MostraUltimoBackup();
    MostraLogo();
}

void TF_Impostazioni::RegolaWord()
{
    // Ticking Word only enables the direct-printing box. The copies stay as RegolaStampaDiretta
    // last left them until that box is clicked.
    const bool word = MLChB_UtilizzaStampeWord->isChecked();
    MLChB_StampaDirettamente->setEnabled(word);
    if (!word) {
        MLChB_StampaDirettamente->setChecked(false);
        L_NrCopie->setEnabled(false);
        MLE_NrCopie->setEnabled(false);
    }
}

void TF_Impostazioni::RegolaStampaDiretta()
{
    const bool diretta = MLChB_StampaDirettamente->isChecked();
    L_NrCopie->setEnabled(diretta);
    MLE_NrCopie->setEnabled(diretta);
}

void TF_Impostazioni::MLCB_ScannerCloseUp()
{
    // Only a 0 is replaced: 0 becomes 96, while 300, typed or loaded, survives choosing another
    // scanner.
    for (TML_Edit* e : {MLE_DpiX, MLE_DpiY}) {
        if (e->text() == u"0"_s)
            e->setText(u"96"_s);
    }
}

void TF_Impostazioni::PBB_SfogliaPathDocumentiClick()
{
    // percorso is the chooser's starting folder and receives the choice. The edit changes only
    // when the chooser returns true, and through textChanged that also refreshes the logo.
    QString percorso = MLE_PathDocumenti->text();
    if (ScegliCartella(percorso, this))
        MLE_PathDocumenti->setText(percorso);
}

namespace {
QString CartellaImmagini(const QString& centrale)
{
    // A folder made only of spaces counts as none and gives an empty path, which
    // PSB_ScegliLogoClick refuses. "/dati/centrale " becomes "/dati/centrale/Immagini".
    return centrale.trimmed().isEmpty() ? QString() : QDir(centrale.trimmed()).filePath(u"Immagini"_s);
}
} // namespace

void TF_Impostazioni::MostraLogo()
{
    const QString file = FileLogo(CartellaImmagini(MLE_PathDocumenti->text()));
    // An empty path and an image that cannot be read both end as a null QImage. Both cases show
    // the text and disable "Togli logo".
    const QImage figura = file.isEmpty() ? QImage() : QImage(file);
    if (figura.isNull()) {
        L_Logo->setPixmap(QPixmap());
        L_Logo->setText(u"Nessun logo: i documenti si stampano senza."_s);
    } else {
        L_Logo->setPixmap(QPixmap::fromImage(
            figura.scaled(L_Logo->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    PSB_TogliLogo->setEnabled(!figura.isNull());
}

void TF_Impostazioni::PSB_ScegliLogoClick()
{
    const QString cartella = CartellaImmagini(MLE_PathDocumenti->text());
    if (cartella.isEmpty()) {
        MostraMessaggio(u"Impostare prima il percorso dei documenti."_s, {IDB_OK}, tmsgInformazione);
        return;
    }
    const QString immagine = ScegliFileDaAprire(this, u"Scegli il logo dello studio"_s);
    if (immagine.isEmpty())
        return;
    QString errore;
    if (!ImpostaLogo(cartella, immagine, &errore))
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
    // Refreshed even after a failure, so the preview shows whatever the images folder now holds.
    MostraLogo();
}

void TF_Impostazioni::PSB_TogliLogoClick()
{
    QString errore;
    if (!TogliLogo(CartellaImmagini(MLE_PathDocumenti->text()), &errore))
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
    // Refreshed whatever the outcome, as after choosing a logo.
    MostraLogo();
}

void TF_Impostazioni::PBB_SfogliaPathPrototipiClick()
{
    QString percorso = MLE_PathPrototipi->text();
    if (ScegliCartella(percorso, this))
        MLE_PathPrototipi->setText(percorso);
}

bool TF_Impostazioni::SalvaImpostazioni(QString* errore)
{
    TValoriCampi valori = m_campi->raccogli();
    // The device comes from the combo's item data of the selected entry, and is empty when nothing
    // is selected.
    valori.insert(u"SCANNERGUID"_s,
                  MLCB_Scanner->currentIndex() >= 0 ? MLCB_Scanner->currentData().toString() : QString());
    return ScriviImpostazioni(valori, errore);
}

bool TF_Impostazioni::SalvaTutto()
{
    // Recorded before any write, so it is set even when the save then fails.
    _tipoTabOld = m_tabelleBase->TipoTabellaCorrente();
    // The settings row and the base-table defaults are written inside this transaction. Each early
    // return below skips conferma(), so nothing is committed.
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        MostraErroriOccorsi(transazione.errore());
        return false;
    }
    QString errore;
    if (!SalvaImpostazioni(&errore)) {
        MostraErroriOccorsi(errore);
        return false;
    }
    // The base-table defaults join the same transaction (their reason already shown when they fail).
    if (!m_tabelleBase->SalvaDefault())
        return false;
    if (!transazione.conferma()) {
        MostraErroriOccorsi(transazione.errore());
        return false;
    }
    return true;
}

void TF_Impostazioni::done(int risultato)
{
    // Esc, the title bar's close, accept and reject all end here, and an early return keeps the
    // window open. When the save fails and the user answers No, the window stays; answering Sì
    // sets m_chiusa so a later done() does not save again.
    if (!m_chiusa) {
        if (!SalvaTutto() &&
            MostraMessaggio(u"Le impostazioni non sono state salvate. Chiudere comunque la finestra?"_s,
                            {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
            return;
        m_chiusa = true;
    }
    QDialog::done(risultato);
}

bool ApriImpostazioni(const QString& utenteCorrente, QWidget* parent, QString* utenteNuovoArchivio)
{
    std::unique_ptr<TF_Impostazioni> finestra;
    {
        // The braces end cursore's life after building and loading, before exec() shows the
        // window.
        CursoreOccupato cursore;
        finestra = std::make_unique<TF_Impostazioni>(utenteCorrente, parent);
        finestra->InizializzaFinestra();
        finestra->CaricaImpostazioni();
    }
    finestra->exec();
    // The caller's string is overwritten only after an import. A replace from a backup leaves it
    // as it was.
    if (utenteNuovoArchivio && !finestra->UtenteNuovoArchivio().isEmpty())
        *utenteNuovoArchivio = finestra->UtenteNuovoArchivio();
    return finestra->ArchivioSostituito();
}
