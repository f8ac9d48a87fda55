#include "settings/frmBackup.h"

#include "data/Orologio.h"
#include "printing/Documenti.h"
#include "settings/Backup.h"
#include "settings/Importazione.h"
#include "settings/Impostazioni.h"
#include "settings/frmImportazione.h"
#include "shell/Avvio.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/SceltaFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

using namespace Qt::StringLiterals;

QString PercorsoDesktop()
{
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty() || !QDir(desktop).exists())
        desktop = QDir::homePath();
    return IncludiBarraFinale(desktop);
}

QString CartellaCopiaSicurezza(const QString& destinazioneBackup, const QString& radice)
{
    const QString cartella = QFileInfo(destinazioneBackup).absolutePath();
    const QString centrale = QDir(radice).canonicalPath();
    const QString reale = QDir(cartella).canonicalPath();
    if (!destinazioneBackup.isEmpty() && !reale.isEmpty() && reale != centrale && !reale.startsWith(centrale + u'/'))
        return cartella;
    return QFileInfo(centrale).absolutePath();
}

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
    MLE_PasswordBackup->setToolTip(u"Se indicata, l'archivio è cifrato (AES-256) e serve per ripristinarlo"_s);
    auto* lp = new QLabel(u"Password archivio"_s, this);
    lp->setBuddy(MLE_PasswordBackup);
    g->addWidget(lp, 1, 0);
    g->addWidget(MLE_PasswordBackup, 1, 1);

    ProgressBar1 = Controllo<QProgressBar>(this, u"ProgressBar1"_s);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    g->addWidget(ProgressBar1, 2, 0, 1, 3);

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
    g->addLayout(bottoni, 3, 1);
    auto* bottoniImporta = new QHBoxLayout;
    bottoniImporta->addStretch(1);
    bottoniImporta->addWidget(importa);
    g->addLayout(bottoniImporta, 4, 1);

    L_UltimoBackup = Controllo<QLabel>(this, u"L_UltimoBackup"_s);
    g->addWidget(L_UltimoBackup, 5, 0, 1, 3);
    auto* giorni = Controllo<TML_Edit>(this, u"MLE_GiorniPromemoria"_s);
    giorni->setText(u"0"_s);
    auto* lg = new QLabel(u"Ricorda il backup dopo giorni (0: mai)"_s, this);
    lg->setBuddy(giorni);
    g->addWidget(lg, 6, 0);
    g->addWidget(giorni, 6, 1, Qt::AlignLeft);
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);

    connect(scegli, &QToolButton::clicked, this, &TTabBackup::PBB_DestBackupClick);
    connect(backup, &QPushButton::clicked, this, &TTabBackup::PSB_BackupClick);
    connect(ripristina, &QPushButton::clicked, this, &TTabBackup::PSB_RipristinaClick);
    connect(sostituisci, &QPushButton::clicked, this, &TTabBackup::PSB_SostituisciClick);
    connect(importa, &QPushButton::clicked, this, &TTabBackup::PSB_ImportaArchivioClick);
}

void TTabBackup::ProponiNomeBackup()
{
    MLE_DestBackup->setText(NomeBackupPredefinito(PercorsoDesktop(), Orologio::Oggi()));
}

void TTabBackup::MostraUltimoBackup()
{
    QDate ultimo;
    int giorni = 0;
    UltimoBackup(ultimo, giorni);
    L_UltimoBackup->setText(ultimo.isValid() ? u"Ultimo backup: "_s + ultimo.toString(u"dd/MM/yyyy"_s)
                                             : u"Ultimo backup: nessuno"_s);
}

void TTabBackup::PBB_DestBackupClick()
{
    QString cartella = QFileInfo(MLE_DestBackup->text()).absolutePath();
    if (ScegliCartella(cartella, this))
        MLE_DestBackup->setText(NomeBackupCartella(cartella, Orologio::Oggi()));
}

void TTabBackup::AggiornaProgresso(int percento)
{
    ProgressBar1->setValue(percento);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TTabBackup::PSB_BackupClick()
{
    if (MLE_DestBackup->text().isEmpty()) {
        MostraMessaggio(u"Destinazione backup non impostata."_s);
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
        CursoreOccupato cursore;
        riuscito = EseguiBackup(p, file, &errore, [this](int percento) { AggiornaProgresso(percento); });
    }
    if (!riuscito) {
        ProgressBar1->setValue(0);
        MostraMessaggio(u"Backup non riuscito: "_s + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    ProgressBar1->setValue(100);
    QString motivo;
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
    QString cartella = QFileInfo(archivio).absolutePath();
    if (!ScegliCartella(cartella, this))
        return;
    int file = 0;
    QString errore;
    bool riuscito = false;
    {
        CursoreOccupato cursore;
        riuscito =
            RipristinaBackup(archivio, MLE_PasswordBackup->text(), cartella, DataModule().parametri(), file, &errore);
    }
    if (!riuscito) {
        MostraMessaggio(u"Ripristino non riuscito: "_s + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    MostraMessaggio(QString::asprintf("Totale file ripristinati %d files ", file) +
                    u"\r\nIl database ripristinato è "_s + QDir(cartella).filePath(u"Ergalon.fdb"_s) +
                    u": per usarlo indicarlo in Impostazioni.xml e la cartella come Percorso documenti."_s);
}

void TTabBackup::PSB_SostituisciClick()
{
    const ParametriConnessione attuale = DataModule().parametri();
    if (EServerRemoto(attuale.database)) {
        MostraMessaggio(u"L'archivio in uso è su un server ("_s + attuale.database +
                            u"): va sostituito sul server stesso, con gbak e l'opzione -replace, quando nessuna "
                            "postazione lo usa.\r\nDa qui si può ripristinare un backup soltanto in una nuova "
                            "cartella (Ripristina...)."_s,
                        {IDB_OK}, tmsgErrore);
        return;
    }
    const QString radice = m_radice();
    const QString archivio = ScegliFileDaAprire(this, u"Archivio di backup da ripristinare"_s,
                                                QFileInfo(MLE_DestBackup->text()).absolutePath());
    if (archivio.isEmpty())
        return;
    const QString copia =
        NomeCopiaSicurezza(CartellaCopiaSicurezza(MLE_DestBackup->text(), radice), Orologio::Adesso());
    if (MostraMessaggio(u"L'archivio in uso (il database "_s + attuale.database + u" e i documenti della cartella "_s +
                            radice + u") sarà sostituito dal contenuto di "_s + archivio +
                            u".\r\nI documenti aggiunti dopo quel backup restano dove sono.\r\nPrima viene fatta "
                            "una copia di sicurezza in "_s +
                            copia + u".\r\nSostituire l'archivio in uso?"_s,
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    int file = 0;
    QString errore;
    bool riuscito = false;
    {
        CursoreOccupato cursore;
        riuscito = SostituisciArchivio(archivio, MLE_PasswordBackup->text(), radice, copia, file, &errore);
    }
    if (!riuscito) {
        MostraMessaggio(u"Sostituzione non riuscita: "_s + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    MostraMessaggio(QString::asprintf("Totale file ripristinati %d files ", file) +
                    u"\r\nL'archivio in uso è ora quello del backup. La copia di sicurezza dell'archivio "
                    "precedente è "_s +
                    copia + u"."_s);
    emit archivioSostituito();
}

void TTabBackup::PSB_ImportaArchivioClick()
{
    const ParametriConnessione attuale = DataModule().parametri();
    const bool locale = !EServerRemoto(attuale.database);
    const QString origine = ScegliArchivioDaImportare(this, QFileInfo(MLE_DestBackup->text()).absolutePath());
    if (origine.isEmpty())
        return;
    // Beside the archive in use, unless the user chooses elsewhere; never over an existing file.
    QString cartella = locale ? QFileInfo(attuale.database).absolutePath() : PercorsoDesktop();
    if (!ScegliCartella(cartella, this))
        return;
    const QString nuovo = NomeArchivioImportato(cartella, Orologio::Adesso());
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
    if (!PassaAdArchivio(nuovo, utente, this)) {
        MostraMessaggio(u"Resta in uso l'archivio "_s + attuale.database + u". Quello importato è "_s + nuovo + u"."_s);
        return;
    }
    emit archivioImportato(utente);
}
