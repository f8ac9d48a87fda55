/*
 * Implements the login dialog, the first-administrator dialog and the account helpers they share
 * over the UTENTI table. When TF_Login is first shown, it queues a check that offers
 * TF_PrimoAmministratore if the table is empty. B_OKClick looks up the name, compares the password
 * against the stored hash and then accepts the dialog. Failed attempts are counted in a
 * process-wide table keyed by archive and name, and each failure doubles a waiting time that
 * B_OKClick enforces before it touches the database. An unknown name is checked against a fixed
 * hash so that it fails the same way, and in about the same time, as a wrong password.
 */
#include "shell/Login.h"

#include "data/Notifica.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "shell/Credenziali.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/RigaComando.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Builds a label in the given font at the given size and weight. The object name lets tests and
// styles find it.
QLabel* Etichetta(const QString& testo, const QString& nome, int punti, bool grassetto, QWidget* parent)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    QFont f(QStringLiteral("Calibri"));
    f.setPointSize(punti);
    f.setBold(grassetto);
    l->setFont(f);
    return l;
}

// Builds an edit field capped at lunghezza characters, masked when password is true, at 10 points.
TML_Edit* Campo(const QString& nome, int lunghezza, bool password, QWidget* parent)
{
    auto* e = new TML_Edit(parent);
    e->setObjectName(nome);
    e->setMaxLength(lunghezza);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    QFont f = e->font();
    f.setPointSize(10);
    e->setFont(f);
    return e;
}

// The longest user name and password an account may hold (the account window's fields).
constexpr int LunghezzaMassima = 50;

// Failed logins per archive and user name (known or not, so that the pause tells nothing): after each the name waits
// 1 s, then 2, 4 ... up to 30 s before its next attempt is checked; a login that succeeds forgets them.
struct Tentativi
{
    // Failures counted since the last success for this key.
    int falliti = 0;
    QDateTime libero; // no attempt is checked before this
};

QHash<QString, Tentativi>& TentativiFalliti()
{
    // Lives for the whole process and is not saved, so restarting the program clears every wait.
    static QHash<QString, Tentativi> tentativi;
    return tentativi;
}

QString ChiaveTentativi(const QString& utente)
{
    // The newline separates the archive from the name, so the same name on two archives is counted
    // separately.
    return DataModule().parametri().database + u'\n' + utente;
}

// Seconds the name must still wait; 0 when it may try.
qint64 AttesaLogin(const QString& utente)
{
    const auto t = TentativiFalliti().constFind(ChiaveTentativi(utente));
    if (t == TentativiFalliti().cend())
        return 0;
    const qint64 ms = Orologio::Adesso().msecsTo(t->libero);
    // Rounds up to whole seconds: 1500 ms left gives (1500+999)/1000 = 2. A time already past
    // gives 0.
    return ms > 0 ? (ms + 999) / 1000 : 0;
}

void LoginFallito(const QString& utente)
{
    constexpr int PausaMassimaSecondi = 30;
    // operator[] creates a zeroed entry on the first failure.
    Tentativi& t = TentativiFalliti()[ChiaveTentativi(utente)];
    ++t.falliti;
    // Waits 1 << (failures-1), with the shift capped at 5, then capped at 30 s: failures 1..6 give
    // 1, 2, 4, 8, 16 and 30 s, and every later failure gives 30 s.
    t.libero = Orologio::Adesso().addSecs(qMin(PausaMassimaSecondi, 1 << qMin(t.falliti - 1, 5)));
}

// Checked when the name has no account, so that an unknown name costs the time of a wrong password.
const QString HashSenzaUtente =
    QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$crQ2eg40+74fg0kVJM84uA$fI0n44GKTT2WUoUjAvynreseDAA+3K3hedpkPcNIomw");
} // namespace

QString GetVersione()
{
    const QFileInfo eseguibile(QCoreApplication::applicationFilePath());
    // The date is the executable file's last-modified time, not a compiled-in date.
    return QStringLiteral("Versione ") + NumeroVersione() + QStringLiteral(" del ") +
           DataInTesto(eseguibile.lastModified().date());
}

int NumeroUtenti()
{
    SqlQuery q;
    // Both a failed query and a missing row show the error and return -1. Callers that test for 0
    // therefore treat an unreadable table as "has users".
    if (!q.apri(QStringLiteral("SELECT COUNT(*) FROM UTENTI"))) {
        MostraErroreDatabase(q.errore());
        return -1;
    }
    if (!q.next()) {
        MostraErroreDatabase(q.errore());
        return -1;
    }
    return q.intero(0);
}

bool InserisciUtente(const QString& nome, const QString& password, bool amministratore, QString* errore)
{
    // A negative id means failure, and the function returns without inserting anything.
    const int id = NuovoId(QStringLiteral("UTENTI"), errore);
    if (id < 0)
        return false;
    SqlQuery q;
    // The name and the hashed password pass through QuotaSQL before they are placed in the
    // statement. DOTTORE_ID is stored as 0.
    if (!q.esegui(QStringLiteral("INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE, DOTTORE_ID) VALUES (") +
                  QString::number(id) + QStringLiteral(", ") + QuotaSQL(nome) + QStringLiteral(", ") +
                  QuotaSQL(HashPassword(password)) + QStringLiteral(", ") + QString::number(BoolToInt(amministratore)) +
                  QStringLiteral(", 0)"))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    return true;
}

TF_Login::TF_Login(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Login"));
    setWindowTitle(QStringLiteral("Ergalon"));
    // Custom hint plus title hint leaves a title bar without close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("TF_Login { background: white; border: 2px solid rgb(114, 196, 243); }"));
    setMinimumSize(544, 430);

    auto* immagine = new QLabel(this);
    immagine->setObjectName(QStringLiteral("Image1"));
    immagine->setPixmap(QIcon(QStringLiteral(":/ergalon/logo.svg")).pixmap(160, 160));
    immagine->setAlignment(Qt::AlignCenter);

    auto* titolo = Etichetta(QStringLiteral("Ergalon"), QStringLiteral("L_Titolo"), 24, true, this);
    titolo->setAlignment(Qt::AlignCenter);

    MLE_User = Campo(QStringLiteral("MLE_User"), LunghezzaMassima, false, this);
    MLE_Password = Campo(QStringLiteral("MLE_Password"), LunghezzaMassima, true, this);
    auto* form = new QFormLayout;
    form->addRow(Etichetta(QStringLiteral("Nome utente"), QStringLiteral("L_User"), 12, false, this), MLE_User);
    form->addRow(Etichetta(QStringLiteral("Password"), QStringLiteral("L_Password"), 12, false, this), MLE_Password);

    L_Versione = Etichetta(QString(), QStringLiteral("L_Versione"), 10, true, this);
    L_Versione->setAlignment(Qt::AlignCenter);
    L_Versione->setStyleSheet(QStringLiteral("color: rgb(0, 102, 204);"));

    auto* entra = new QPushButton(QStringLiteral("Entra"), this);
    entra->setObjectName(QStringLiteral("L_Entra"));
    entra->setCursor(Qt::PointingHandCursor);
    entra->setFlat(true);
    // Takes the font from a freshly built 14-point bold label parented to the dialog.
    entra->setFont(Etichetta(QString(), QString(), 14, true, this)->font());
    // Auto-default is off so that Enter in the fields is left to eventFilter and does not also
    // press a button.
    entra->setAutoDefault(false);
    auto* esci = new QPushButton(QStringLiteral("Esci"), this);
    esci->setObjectName(QStringLiteral("L_Esci"));
    esci->setCursor(Qt::PointingHandCursor);
    esci->setFlat(true);
    esci->setFont(entra->font());
    esci->setStyleSheet(QStringLiteral("color: rgb(193, 0, 0);"));
    esci->setAutoDefault(false);
    connect(entra, &QPushButton::clicked, this, &TF_Login::B_OKClick);
    connect(esci, &QPushButton::clicked, this, &TF_Login::B_AnnullaClick);

    auto* banda = new QHBoxLayout;
    banda->addWidget(entra);
    banda->addStretch();
    banda->addWidget(esci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(immagine);
    layout->addWidget(titolo);
    layout->addStretch();
    layout->addLayout(form);
    layout->addWidget(L_Versione);
    layout->addLayout(banda);

    L_Versione->setText(GetVersione());
    // Both fields route their key presses through eventFilter.
    MLE_User->installEventFilter(this);
    MLE_Password->installEventFilter(this);
    MLE_User->setFocus();
}

void TF_Login::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_primoAccessoControllato) {
        m_primoAccessoControllato = true;
        // A zero timer defers the check until the dialog is actually on screen, so the
        // first-administrator window opens above it. The flag limits this to the first show.
        QTimer::singleShot(0, this, [this] { ControllaPrimoAccesso(); });
    }
}

bool TF_Login::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        // Return and Enter in either field log in, and Escape cancels. Returning true stops the
        // field from also handling the key.
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            B_OKClick();
            return true;
        }
        if (tasto == Qt::Key_Escape) {
            B_AnnullaClick();
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

bool TF_Login::ControllaPrimoAccesso()
{
    // -1 (unreadable table) also returns false here.
    if (NumeroUtenti() != 0)
        return false;
    TF_PrimoAmministratore primo(this);
    if (primo.exec() != QDialog::Accepted)
        return false;
    // Pre-fills the new name and empties the password, so the user must type it again to log in.
    MLE_User->setText(primo.MLE_User->text());
    MLE_Password->clear();
    MLE_Password->setFocus();
    return true;
}

void TF_Login::B_OKClick()
{
    const QString utente = MLE_User->text();
    const QString password = MLE_Password->text();
    // Enforced before any query, so a waiting name costs the database nothing.
    if (const qint64 attesa = AttesaLogin(utente); attesa > 0) {
        MostraMessaggio(QStringLiteral("Troppi tentativi non riusciti: riprovare tra ") + QString::number(attesa) +
                            (attesa == 1 ? QStringLiteral(" secondo.") : QStringLiteral(" secondi.")),
                        {IDB_OK}, tmsgInformazione);
        return;
    }
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM UTENTI WHERE UTENTI.USERNAME = ") + QuotaSQL(utente))) {
        MostraErroreDatabase(q.errore());
        return;
    }
    const int righe = q.numeroRighe();
    // numeroRighe may itself fail on the database, which is checked separately from opening the
    // query.
    if (q.fallita()) {
        MostraErroreDatabase(q.errore());
        return;
    }
    // A missing name on an empty table offers the first-administrator window instead of counting a
    // failure.
    if (righe != 1 && NumeroUtenti() == 0 && ControllaPrimoAccesso())
        return;
    // The stored hash is read only when exactly one row matched and next() reached it; otherwise
    // the fixed hash is used.
    const QString memorizzata = righe == 1 && q.next() ? q.testo(QStringLiteral("PSW")) : HashSenzaUtente;
    // One answer for an unknown name and a wrong password: names cannot be guessed from it.
    if (!VerificaPassword(password, memorizzata) || righe != 1) {
        LoginFallito(utente);
        MostraMessaggio(QStringLiteral("Utente o password non corretti."), {IDB_OK}, tmsgInformazione);
        return;
    }
    // A success clears the count for this archive and name.
    TentativiFalliti().remove(ChiaveTentativi(utente));
    if (!EHashPassword(memorizzata)) {
        // An account from before hashed passwords: replace the clear text now that its owner proved it.
        SqlQuery aggiorna;
        // The update's result is not checked, so login proceeds even if the rewrite fails. q is
        // still on the matched row, which supplies the ID.
        aggiorna.esegui(QStringLiteral("UPDATE UTENTI SET PSW = ") + QuotaSQL(HashPassword(password)) +
                        QStringLiteral(" WHERE ID = ") + QString::number(q.intero(QStringLiteral("ID"))));
    }
    accept();
}

void TF_Login::B_AnnullaClick()
{
    reject();
}

TF_PrimoAmministratore::TF_PrimoAmministratore(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_PrimoAmministratore"));
    setWindowTitle(QStringLiteral("Primo accesso"));
    auto* spiegazione = new QLabel(QStringLiteral("Non esiste ancora nessun utente.\nCreare l'account "
                                                  "dell'amministratore del programma."),
                                   this);
    MLE_User = Campo(QStringLiteral("MLE_User"), LunghezzaMassima, false, this);
    MLE_Password = Campo(QStringLiteral("MLE_Password"), LunghezzaMassima, true, this);
    MLE_Conferma = Campo(QStringLiteral("MLE_Conferma"), LunghezzaMassima, true, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nome utente"), MLE_User);
    form->addRow(QStringLiteral("Password"), MLE_Password);
    form->addRow(QStringLiteral("Conferma password"), MLE_Conferma);
    auto* bottoni = new QDialogButtonBox(this);
    auto* salva = bottoni->addButton(QStringLiteral("&Salva"), QDialogButtonBox::AcceptRole);
    salva->setObjectName(QStringLiteral("PSB_Salva"));
    auto* annulla = bottoni->addButton(QStringLiteral("&Annulla"), QDialogButtonBox::RejectRole);
    annulla->setObjectName(QStringLiteral("PSB_Annulla"));
    connect(salva, &QPushButton::clicked, this, &TF_PrimoAmministratore::PSB_SalvaClick);
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(spiegazione);
    layout->addLayout(form);
    layout->addWidget(bottoni);
}

void TF_PrimoAmministratore::PSB_SalvaClick()
{
    QStringList motivi;
    // All problems are collected and shown together. The name is trimmed for the check and when
    // stored, while the password is used exactly as typed.
    if (MLE_User->text().trimmed().isEmpty())
        motivi << QStringLiteral("- Il nome utente è obbligatorio.");
    if (MLE_Password->text().isEmpty())
        motivi << QStringLiteral("- La password è obbligatoria.");
    else if (MLE_Password->text() != MLE_Conferma->text())
        motivi << QStringLiteral("- La password e la sua conferma non coincidono.");
    if (!motivi.isEmpty()) {
        MostraMessaggio(QStringLiteral("Non è possibile salvare i dati : \r\n") + motivi.join(QStringLiteral("\r\n")),
                        {IDB_OK}, tmsgErrore);
        return;
    }
    QString errore;
    // The account is always created as an administrator.
    if (!InserisciUtente(MLE_User->text().trimmed(), MLE_Password->text(), true, &errore)) {
        MostraErroriOccorsi(errore);
        return;
    }
    accept();
}
