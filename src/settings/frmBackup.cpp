/*
 * The Backup tab of the settings window, plus the dialog that asks for an encrypted archive's
 * password. From a destination path, an optional password and a documents root, the tab makes a
 * backup, restores one into a new folder, replaces the local archive in use after a safety copy,
 * or imports an old archive and can switch to it. m_radice is called each time the root is needed.
 * Every long operation opens the loading dialog and gets AggiornaProgresso as its callback, which
 * moves the bar and the dialog together and reports a cancellation. A replacement or a switch to
 * the imported archive is signalled to the owner through archivioSostituito or archivioImportato.
 */
#include "settings/frmBackup.h"

#include "data/Orologio.h"
#include "services/FileRiservati.h"
#include "settings/Backup.h"
#include "settings/CifraturaBackup.h"
#include "settings/Importazione.h"
#include "settings/Impostazioni.h"
#include "settings/frmImportazione.h"
#include "shell/Avvio.h"
#include "shell/ControlliFinestra.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/SceltaFile.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Falls back to the home folder when the platform gives no desktop or it does not exist, and
// returns the path ending with a separator.
QString PercorsoDesktop()
{
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir(desktop).exists())
        desktop = QDir::homePath();
    return IncludiBarraFinale(desktop);
}

// The folder for the safety copy made before a replacement. It is the backup destination's folder,
// unless that folder is the documents root or inside it, or cannot be resolved. In those cases it
// is the root's parent. canonicalPath is empty for a folder that does not exist, so such a
// destination also falls back to the root's parent. Example: with the root /d/doc, a destination
// in /d/doc/x gives /d, and one in /b gives /b. The appended '/' keeps /d/doc2 from counting as
// inside /d/doc.
QString CartellaCopiaSicurezza(const QString& destinazioneBackup, const QString& radice)
{
    const QString cartella = QFileInfo(destinazioneBackup).absolutePath();
    const QString centrale = QDir(radice).canonicalPath();
    const QString reale = QDir(cartella).canonicalPath();
    if (!destinazioneBackup.isEmpty() && !reale.isEmpty() && reale != centrale && !reale.startsWith(centrale + u'/'))
        return cartella;
    return QFileInfo(centrale).absolutePath();
}

// The root is kept as a callable, not a string, so each operation reads it at the moment it runs.
TTabBackup::TTabBackup(std::function<QString()> radice, QWidget* parent) : QWidget(parent), m_radice(std::move(radice))
{
    auto* g = new QGridLayout(this);
    MLE_DestBackup = Controllo<TML_Edit>(this, u"MLE_DestBackup"_s);
    auto* l = new QLabel(u"Destinazione"_s, this);
    l->setObjectName(u"L_DestBackup"_s);
    l->setBuddy(MLE_DestBackup);
    auto* scegli = Controllo<QToolButton>(this, u"PBB_DestBackup"_s);
    scegli->setText(u"..."_s);
    scegli->setToolTip(u"Seleziona la cartella per il backup"_s);
    g->addWidget(l, 0, 0);
    g->addWidget(MLE_DestBackup, 0, 1);
    g->addWidget(scegli, 0, 2);

    MLE_PasswordBackup = Controllo<TML_Edit>(this, u"MLE_PasswordBackup"_s);
    MLE_PasswordBackup->setEchoMode(QLineEdit::Password);
    MLE_PasswordBackup->setToolTip(u"Se indicata, l'archivio è cifrato per intero e senza di essa non si apre né "
                                   "si legge che cosa contiene"_s);
    auto* lp = new QLabel(u"Password archivio"_s, this);
    lp->setBuddy(MLE_PasswordBackup);
    g->addWidget(lp, 1, 0);
    g->addWidget(MLE_PasswordBackup, 1, 1);
    MLE_ConfermaPassword = Controllo<TML_Edit>(this, u"MLE_ConfermaPassword"_s);
    MLE_ConfermaPassword->setEchoMode(QLineEdit::Password);
    auto* lc = new QLabel(u"Ripeti password"_s, this);
    lc->setBuddy(MLE_ConfermaPassword);
    g->addWidget(lc, 2, 0);
    g->addWidget(MLE_ConfermaPassword, 2, 1);

    ProgressBar1 = Controllo<QProgressBar>(this, u"ProgressBar1"_s);
    // Percent values, the same scale as the 100 given to ApriCaricamento and the values passed to
    // AggiornaProgresso.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    g->addWidget(ProgressBar1, 3, 0, 1, 3);

    auto* backup = Bottone(this, u"PSB_Backup"_s, u"&Backup"_s, QStyle::SP_DialogSaveButton);
    auto* ripristina = Bottone(this, u"PSB_Ripristina"_s, u"&Ripristina..."_s, QStyle::SP_DialogOpenButton);
    auto* sostituisci = Bottone(this, u"PSB_Sostituisci"_s, u"&Sostituisci archivio..."_s, QStyle::SP_BrowserReload);
    sostituisci->setToolTip(u"Sostituisce l'archivio in uso e i documenti con il contenuto di un backup, dopo una "
                            "copia di sicurezza"_s);
    auto* importa =
        Bottone(this, u"PSB_ImportaArchivio"_s, u"&Importa archivio esistente..."_s, QStyle::SP_DialogOpenButton);
    importa->setToolTip(u"Importa in un nuovo archivio quello della versione precedente del programma (file di "
                        "database o backup fatto con gbak)"_s);
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(backup);
    bottoni->addStretch(1);
    bottoni->addWidget(ripristina);
    bottoni->addWidget(sostituisci);
    g->addLayout(bottoni, 4, 1);
    auto* bottoniImporta = new QHBoxLayout;
    bottoniImporta->addStretch(1);
    bottoniImporta->addWidget(importa);
    g->addLayout(bottoniImporta, 5, 1);

    L_UltimoBackup = Controllo<QLabel>(this, u"L_UltimoBackup"_s);
    g->addWidget(L_UltimoBackup, 6, 0, 1, 3);
    auto* giorni = Controllo<TML_Edit>(this, u"MLE_GiorniPromemoria"_s);
    giorni->setText(u"0"_s);
    auto* lg = new QLabel(u"Ricorda il backup dopo giorni (0: mai)"_s, this);
    lg->setBuddy(giorni);
    g->addWidget(lg, 7, 0);
    g->addWidget(giorni, 7, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    g->setRowStretch(8, 1);

    connect(scegli, &QToolButton::clicked, this, &TTabBackup::PBB_DestBackupClick);
    connect(backup, &QPushButton::clicked, this, &TTabBackup::PSB_BackupClick);
    connect(ripristina, &QPushButton::clicked, this, &TTabBackup::PSB_RipristinaClick);
    connect(sostituisci, &QPushButton::clicked, this, &TTabBackup::PSB_SostituisciClick);
    connect(importa, &QPushButton::clicked, this, &TTabBackup::PSB_ImportaArchivioClick);
}

void TTabBackup::ProponiNomeBackup()
{
    // The proposed backup name goes on the desktop (or home) folder and carries today's date.
    MLE_DestBackup->setText(NomeBackupPredefinito(PercorsoDesktop(), Orologio::Oggi()));
}

void TTabBackup::MostraUltimoBackup()
{
    QDate ultimo;
    int giorni = 0;
    // ultimo starts as an invalid QDate, so unless UltimoBackup sets it the label reads "nessuno".
    // The call's result is not checked.
    UltimoBackup(ultimo, giorni);
    L_UltimoBackup->setText(ultimo.isValid() ? u"Ultimo backup: "_s + ultimo.toString(u"dd/MM/yyyy"_s)
                                             : u"Ultimo backup: nessuno"_s);
}

void TTabBackup::PBB_DestBackupClick()
{
    // The folder dialog starts from the current destination's folder. On confirmation the file
    // name is rebuilt for that folder with today's date.
    QString cartella = QFileInfo(MLE_DestBackup->text()).absolutePath();
    if (ScegliCartella(cartella, this))
        MLE_DestBackup->setText(NomeBackupCartella(cartella, Orologio::Oggi()));
}

// The return value goes back to the running operation: false once the user has cancelled the
// loading dialog.
bool TTabBackup::AggiornaProgresso(int percento)
{
    ProgressBar1->setValue(percento);
    AggiornaCaricamento(percento);
    return !CaricamentoAnnullato();
}

TDialogPasswordBackup::TDialogPasswordBackup(const QString& archivio, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TDialogPasswordBackup"_s);
    setWindowTitle(u"Archivio cifrato"_s);
    auto* spiegazione = new QLabel(u"L'archivio "_s + archivio + u" è cifrato.\nScrivere la sua password."_s, this);
    spiegazione->setWordWrap(true);
    MLE_PasswordArchivio = Controllo<TML_Edit>(this, u"MLE_PasswordArchivio"_s);
    MLE_PasswordArchivio->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(u"Password"_s, MLE_PasswordArchivio);
    auto* bottoni = new QDialogButtonBox(this);
    auto* ok = bottoni->addButton(u"&OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"PSB_OK"_s);
    ok->setDefault(true);
    auto* annulla = bottoni->addButton(u"&Annulla"_s, QDialogButtonBox::RejectRole);
    annulla->setObjectName(u"PSB_Annulla"_s);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spiegazione);
    layout->addLayout(form);
    layout->addWidget(bottoni);
}

// password is cleared first, so an unencrypted archive yields true with an empty password. False
// comes only from cancelling the dialog; an empty password, if accepted, is passed on as given.
bool ChiediPasswordBackup(const QString& archivio, QString& password, QWidget* parent)
{
    password.clear();
    if (!EBackupCifrato(archivio))
        return true;
    TDialogPasswordBackup dialogo(archivio, parent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    password = dialogo.MLE_PasswordArchivio->text();
    return true;
}

void TTabBackup::PSB_BackupClick()
{
    if (MLE_DestBackup->text().isEmpty()) {
        MostraMessaggio(u"Destinazione backup non impostata."_s);
        return;
    }
    // An empty password with an empty repetition passes, giving a backup without a password.
    if (MLE_PasswordBackup->text() != MLE_ConfermaPassword->text()) {
        MostraMessaggio(u"La password dell'archivio e la sua ripetizione non coincidono."_s, {IDB_OK}, tmsgErrore);
        MLE_ConfermaPassword->setFocus();
        return;
    }
    ParametriBackup p;
    p.destinazione = MLE_DestBackup->text();
    p.radice = m_radice();
    p.database = DataModule().parametri();
    p.password = MLE_PasswordBackup->text();
    ProgressBar1->setValue(0);
    int file = 0;
    QString errore;
    bool riuscito = false;
    {
        ApriCaricamento(100, u"Backup in corso..."_s, true);
        ChiusuraCaricamento chiusura;
        riuscito = EseguiBackup(p, file, &errore, [this](int percento) { return AggiornaProgresso(percento); });
    }
    if (!riuscito) {
        ProgressBar1->setValue(0);
        MostraMessaggio(u"Backup non riuscito: "_s + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    ProgressBar1->setValue(100);
    QString motivo;
    // The backup date is stored only after a successful backup. If storing it fails, the reason is
    // shown, but the backup still counts and the label is refreshed.
    if (!RegistraBackup(Orologio::Oggi(), &motivo))
        MostraErroriOccorsi(motivo);
    MostraUltimoBackup();
    MostraMessaggio(QString::asprintf("Totale file compressi %d files ", file));
}

void TTabBackup::PSB_RipristinaClick()
{
    const QString archivio = ScegliFileDaAprire(this, u"Archivio di backup da ripristinare"_s,
                                                QFileInfo(MLE_DestBackup->text()).absolutePath());
    if (archivio.isEmpty())
        return;
    QString password;
    if (!ChiediPasswordBackup(archivio, password, this))
        return;
    QString cartella = QFileInfo(archivio).absolutePath();
    if (!ScegliCartella(cartella, this))
        return;
    int file = 0;
    QString errore;
    bool riuscito = false;
    ProgressBar1->setValue(0);
    {
        ApriCaricamento(100, u"Ripristino in corso..."_s, true);
        ChiusuraCaricamento chiusura;
        riuscito = RipristinaBackup(archivio, password, cartella, DataModule().parametri(), file, &errore,
                                    [this](int percento) { return AggiornaProgresso(percento); });
    }
    // A failed or cancelled restore resets the bar to 0, and a successful one leaves it at 100.
    ProgressBar1->setValue(riuscito ? 100 : 0);
    if (!riuscito) {
        MostraMessaggio(u"Ripristino non riuscito: "_s + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    // The restored database, Ergalon.fdb in the chosen folder, is not put into use: the message
    // tells the user how to point the program at it.
    MostraMessaggio(QString::asprintf("Totale file ripristinati %d files ", file) +
                    u"\r\nIl database ripristinato è "_s + QDir(cartella).filePath(u"Ergalon.fdb"_s) +
                    u": per usarlo indicarlo in Impostazioni.xml e la cartella come Percorso documenti."_s);
}

void TTabBackup::PSB_SostituisciClick()
{
    const ParametriConnessione attuale = DataModule().parametri();
    // A database on a remote server cannot be replaced from here, so the user is sent to gbak on
    // the server or to Ripristina.
    if (EServerRemoto(attuale.database)) {
        MostraMessaggio(u"L'archivio in uso è su un server ("_s + attuale.database +
                            u"): va sostituito sul server stesso, con gbak e l'opzione -replace, quando nessuna "
                            "postazione lo usa.\r\nDa qui si può ripristinare un backup soltanto in una nuova "
                            "cartella (Ripristina...)."_s,
                        {IDB_OK}, tmsgErrore);
        return;
    }
    // The root is read once so the confirmation message and SostituisciArchivio use the same
    // folder.
    const QString radice = m_radice();
    const QString archivio = ScegliFileDaAprire(this, u"Archivio di backup da ripristinare"_s,
                                                QFileInfo(MLE_DestBackup->text()).absolutePath());
    if (archivio.isEmpty())
        return;
    QString password;
    if (!ChiediPasswordBackup(archivio, password, this))
        return;
    // The safety copy's name is made before the question so its path can be shown. It uses the
    // current time, not just the date, so two replacements on the same day get different names.
    const QString copia =
        NomeCopiaSicurezza(CartellaCopiaSicurezza(MLE_DestBackup->text(), radice), Orologio::Adesso());
    if (MostraMessaggio(u"L'archivio in uso (il database "_s + attuale.database + u" e i documenti della cartella "_s +
                            radice + u") sarà sostituito dal contenuto di "_s + archivio +
                            u".\r\nI documenti aggiunti dopo quel backup restano dove sono.\r\nPrima viene fatta "
                            "una copia di sicurezza in "_s +
                            copia +
                            (password.isEmpty() ? QString() : u", cifrata con la stessa password del backup"_s) +
                            u".\r\nSostituire l'archivio in uso?"_s,
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    int file = 0;
    QString errore;
    bool riuscito = false;
    ProgressBar1->setValue(0);
    {
        ApriCaricamento(100, u"Sostituzione dell'archivio in corso..."_s, true);
        ChiusuraCaricamento chiusura;
        riuscito = SostituisciArchivio(archivio, password, radice, copia, file, &errore,
                                       [this](int percento) { return AggiornaProgresso(percento); });
    }
    ProgressBar1->setValue(riuscito ? 100 : 0);
    if (!riuscito) {
        MostraMessaggio(u"Sostituzione non riuscita: "_s + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    MostraMessaggio(QString::asprintf("Totale file ripristinati %d files ", file) +
                    u"\r\nL'archivio in uso è ora quello del backup. La copia di sicurezza dell'archivio "
                    "precedente è "_s +
                    copia + u"."_s);
    // Emitted only after a successful replacement, so the owner reacts only when the archive has
    // actually changed.
    emit archivioSostituito();
}

void TTabBackup::PSB_ImportaArchivioClick()
{
    const ParametriConnessione attuale = DataModule().parametri();
    // Whether the archive is local decides both the folder proposed for the import and whether
    // switching to it is offered.
    const bool locale = !EServerRemoto(attuale.database);
    const QString origine = ScegliArchivioDaImportare(this, QFileInfo(MLE_DestBackup->text()).absolutePath());
    if (origine.isEmpty())
        return;
    // Beside the archive in use, unless the user chooses elsewhere; never over an existing file.
    QString cartella = locale ? QFileInfo(attuale.database).absolutePath() : PercorsoDesktop();
    if (!ScegliCartella(cartella, this))
        return;
    const QString nuovo = NomeArchivioImportato(cartella, Orologio::Adesso());
    // A false result ends the handler without any message from this file.
    if (!ImportaArchivioEsistente(origine, nuovo, attuale, m_radice()))
        return;
    if (!locale) {
        MostraMessaggio(u"L'archivio in uso è su un server ("_s + attuale.database +
                        u"): per usare quello importato, copiarlo sul server al posto giusto, con il programma chiuso "
                        "su ogni postazione, e indicarlo in Impostazioni.xml."_s);
        return;
    }
    if (MostraMessaggio(u"Usare ora il nuovo archivio "_s + nuovo +
                            u"?\r\nImpostazioni.xml lo indicherà al posto di "_s + attuale.database +
                            u", che resta com'è. Si entra con un utente dell'archivio importato."_s,
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    QString utente;
    // On success utente holds the name to enter the imported archive with. On failure the message
    // says the previous archive stays in use.
    if (!PassaAdArchivio(nuovo, utente, this)) {
        MostraMessaggio(u"Resta in uso l'archivio "_s + attuale.database + u". Quello importato è "_s + nuovo + u"."_s);
        return;
    }
    emit archivioImportato(utente);
}
