// Start-up (Impostazioni.xml, database creation, first run) and the login window.
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "shell/Avvio.h"
#include "shell/Credenziali.h"
#include "shell/Impostazioni.h"
#include "shell/Login.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "support/CartelleUtenteDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

#include <QLabel>
#include <QPushButton>
#include <optional>

namespace {

// Fills a login window's user and password fields and presses its L_Entra button, as a user would.
// The cast result is used as it is, so the window must be a TF_Login. Every call here passes the
// window that a FinestraModale watching for TF_Login hands over.
void Entra(QWidget* finestra, const QString& utente, const QString& password)
{
    auto* login = qobject_cast<TF_Login*>(finestra);
    login->MLE_User->setText(utente);
    login->MLE_Password->setText(password);
    login->findChild<QPushButton*>(QStringLiteral("L_Entra"))->click();
}

// Reads the whole file as UTF-8 text. The open result is not checked, so a file that is missing or
// cannot be opened reads as an empty string, and the comparisons that use it then fail.
QString LeggiFile(const QString& percorso)
{
    QFile f(percorso);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// A database at the default place under the given data folder, with one account (password stored as given).
void PreparaDatabase(const QString& cartella, const QString& psw, bool conPathDocumenti = false)
{
    // The Database subfolder must exist before the model archive can be copied into it.
    QDir().mkpath(cartella + QStringLiteral("/Database"));
    // When cartella already ends with '/', joining it to "/Database" leaves a doubled separator;
    // cleanPath collapses it.
    const QString file = QDir::cleanPath(cartella + QStringLiteral("/Database/Ergalon.fdb"));
    // On failure, QVERIFY inside a helper returns only from the helper. The test records the
    // failure, but the caller carries on.
    QVERIFY(QFile::copy(DatabaseDiProva::Modello(), file));
    // The copy gets owner read and write only, the same bits the start-up tests expect on an
    // archive the program creates itself.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Opening the copy lets the account row below be written through the ordinary query class.
    DataModule().preparaConnessione({file, QStringLiteral("SYSDBA"), QStringLiteral("brightowl")});
    SqlQuery q;
    // QuotaSQL quotes the password text, so a value with an apostrophe cannot break the statement.
    // The account is 'medico', with ID 1 and the administrator flag set.
    QVERIFY(q.esegui(QStringLiteral("INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE) VALUES (1, 'medico', ") +
                     QuotaSQL(psw) + QStringLiteral(", 1)")));
    if (conPathDocumenti)
        QVERIFY(q.esegui(QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = '/dati/ergalon/'")));
    // The connection is closed again, so AvvioProgramma finds the archive unopened, as on a real
    // start.
    DataModule().chiudi();
}

// Reads PATHDOCUMENTI from the open archive. The "<nessuna riga>" marker tells a SETTINGS table
// with no row, or a failed query, apart from a row whose value is empty.
QString PathDocumenti()
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT PATHDOCUMENTI FROM SETTINGS")) || !q.next())
        return QStringLiteral("<nessuna riga>");
    return q.testo(0);
}

} // namespace

// QtTest runs each private slot as a case. Each _data slot feeds rows to the slot of the same name
// without the suffix, and the slot runs once per row.
class TestAvvio : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all cases, unlike init and cleanup, which run around each case and each
    // data row.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void init();
    void cleanup();

    void primoAvvio_data();
    void primoAvvio();
    void elementoDatabaseVuoto();
    void configurazioneEsistente();
    void configurazioneIllegibile_data();
    void configurazioneIllegibile();
    void archivioMancante_data();
    void archivioMancante();
    void loginAnnullato();
    void settingsMancante();

    void login_data();
    void login();
    void passwordInChiaroSostituita();
    void pausaDopoTentativi();
    void tastiInvioEsc();
    void lunghezzeMassime();
    void serverIrraggiungibile();

private:
    // A fresh temporary folder per case, standing for the executable's folder. Replacing the
    // pointer deletes the previous folder with its contents.
    std::unique_ptr<QTemporaryDir> m_cartella;
    // The user's configuration and data folders are placed under the temporary folder. It is
    // optional so that cleanup can undo them before the next case builds new ones.
    std::optional<CartelleUtenteDiProva> m_xdg;
};

// Each case starts from an empty executable folder with the user folders inside it. TestMessaggi
// is activated, and the cases read back its record of the messages shown, so no case sees files or
// messages from another.
void TestAvvio::init()
{
    m_cartella = std::make_unique<QTemporaryDir>();
    ImpostaCartellaEseguibile(m_cartella->path());
    m_xdg.emplace(m_cartella->path() + QStringLiteral("/utente"));
    TestMessaggi::attiva();
}

void TestAvvio::cleanup()
{
    // The archive is closed first, since the folders reset below may hold the file it has open.
    DataModule().chiudi();
    ImpostaCartellaEseguibile(QString());
    // Clears any --config file a case named, so the next case starts without one.
    ImpostaFileConfigurazione(QString());
    m_xdg.reset();
    // Every top-level window must be hidden by now. A window left visible by a case fails here,
    // named by its objectName.
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestAvvio::primoAvvio_data()
{
    // Relative to the test's folder, which stands for the executable's folder.
    QTest::addColumn<QString>("indicato"); // --config; empty: none
    // Expected configuration file; the case makes it absolute by prefixing the temporary folder.
    QTest::addColumn<QString>("impostazioni");
    // Expected data folder, with its trailing slash; the archive is created beneath it as
    // Database/Ergalon.fdb.
    QTest::addColumn<QString>("dati");
    // Nothing beside the program: the user's configuration and data folders (XDG_CONFIG_HOME, XDG_DATA_HOME).
    QTest::newRow("cartelle dell'utente") << QString() << QStringLiteral("utente/config/Ergalon/Impostazioni.xml")
                                          << QStringLiteral("utente/dati/Ergalon/");
    // A file named with --config wins over the one beside the program and keeps its data beside it.
    QTest::newRow("file indicato") << QStringLiteral("altrove/mia.xml") << QStringLiteral("altrove/mia.xml")
                                   << QStringLiteral("altrove/");
}

// Covers a first start with no archive. The program offers a new archive, creates it, has the
// first administrator defined and then opens the login; the case then checks every file written,
// its content and its permissions.
void TestAvvio::primoAvvio()
{
    QFETCH(QString, indicato);
    QFETCH(QString, impostazioni);
    QFETCH(QString, dati);
    // programma ends with '/', so each relative column value is joined to it by simple prepending.
    const QString programma = m_cartella->path() + u'/';
    impostazioni.prepend(programma);
    dati.prepend(programma);
    // A configuration beside the program that names an archive nobody creates. It is written only
    // when --config is given, to show that the indicated file wins and that the one beside the
    // program stays untouched.
    const QString accanto = QStringLiteral("<impostazioni><database>/non/usato.fdb</database></impostazioni>");
    if (!indicato.isEmpty()) {
        QVERIFY(ScriviFileTesto(accanto, programma + QStringLiteral("Impostazioni.xml")));
        ImpostaFileConfigurazione(programma + indicato);
    }
    // The login is already open under the first administrator's window: it is driven once that one is saved.
    std::optional<FinestraModale<>> login;
    // Drives the first-administrator window. A confirmation that differs from the password is
    // refused first; then the matching one is saved.
    FinestraModale<> primo(
        [&](QWidget* w) {
            auto* primo = qobject_cast<TF_PrimoAmministratore*>(w);
            primo->MLE_User->setText(QStringLiteral("admin"));
            primo->MLE_Password->setText(QStringLiteral("Segreta1"));
            primo->MLE_Conferma->setText(QStringLiteral("Segreta2"));
            primo->findChild<QPushButton*>(QStringLiteral("PSB_Salva"))->click(); // refused: they differ
            QCOMPARE(TestMessaggi::mostrati().size(), 2);                         // after the choice of a new archive
            primo->MLE_Conferma->setText(QStringLiteral("Segreta1"));
            // The login watcher is armed after the refusal is checked and before the Save that
            // closes this window, so the login beneath is answered as soon as it is reached.
            login.emplace(
                [](QWidget* login) {
                    // The login comes prefilled with the administrator just created.
                    QCOMPARE(qobject_cast<TF_Login*>(login)->MLE_User->text(), QStringLiteral("admin"));
                    Entra(login, QStringLiteral("admin"), QStringLiteral("Segreta1"));
                },
                QStringLiteral("TF_Login"));
            primo->findChild<QPushButton*>(QStringLiteral("PSB_Salva"))->click();
        },
        QStringLiteral("TF_PrimoAmministratore"));
    QString utente, percorso;
    // AvvioProgramma reports the logged-in user and the archive path through its two
    // out-parameters.
    QVERIFY(AvvioProgramma(utente, percorso));
    ATTENDI_FINESTRA(primo);
    // An unarmed login would mean the callback above stopped before its last Save.
    QVERIFY(login);
    ATTENDI_FINESTRA(*login);
    QCOMPARE(utente, QStringLiteral("admin"));
    QCOMPARE(percorso, dati + QStringLiteral("Database/Ergalon.fdb"));
    QVERIFY(QFile::exists(percorso));

    const QString xml = LeggiFile(impostazioni);
    // The configuration must start with the database element naming the archive just created.
    QVERIFY(xml.startsWith(QStringLiteral("<impostazioni><database>") + percorso + QStringLiteral("</database>")));
    // Exactly one newline is allowed: the one ending that single line.
    QCOMPARE(xml.count(u'\n'), 1);
    // 0x0077 selects the group and other bits of QFileDevice::Permissions, and the file must have
    // none of them.
    QCOMPARE(QFile::permissions(impostazioni) & 0x0077, QFileDevice::Permissions());
    // Nothing written beside the program: a file there is left as it was.
    if (indicato.isEmpty())
        QVERIFY(!QFile::exists(programma + QStringLiteral("Impostazioni.xml")));
    else
        QCOMPARE(LeggiFile(programma + QStringLiteral("Impostazioni.xml")), accanto + u'\n');

    // On the first start the documents path is set to the data folder, trailing slash included.
    QCOMPARE(PathDocumenti(), dati);
    // The very first start offers a new archive first (or the previous version's imported).
    QCOMPARE(TestMessaggi::mostrati().first().bottoni.first(), QStringLiteral("Crea nuovo archivio"));
    // Readable by its owner only, and so the folders made for them.
    QCOMPARE(QFile::permissions(percorso) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The configuration folder, the data folder and its Database subfolder must each be
    // owner-only, with search permission.
    for (const QString& c : {QFileInfo(impostazioni).absolutePath(), dati, dati + QStringLiteral("Database")})
        QCOMPARE(QFile::permissions(c) & 0x7077,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Hidden files are listed too, so any leftover working copy, whatever its name, fails the
    // comparison.
    QCOMPARE(QDir(dati + QStringLiteral("Database")).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Ergalon.fdb")}); // no temporary file left beside it
    SqlQuery q;
    QVERIFY(q.apri(QStringLiteral("SELECT PSW, AMMINISTRATORE FROM UTENTI")));
    QVERIFY(q.next());
    // The first administrator's password is stored in the form EHashPassword recognises, not as
    // typed.
    QVERIFY(EHashPassword(q.testo(QStringLiteral("PSW"))));
    QCOMPARE(q.intero(QStringLiteral("AMMINISTRATORE")), 1);
}

// An empty database element falls back to PathDatabaseDefault(). With the executable's folder set
// to the temporary one, the login as 'medico' succeeds only if that default reaches the archive
// PreparaDatabase made here.
void TestAvvio::elementoDatabaseVuoto()
{
    const QString cartella = m_cartella->path() + u'/';
    PreparaDatabase(cartella, HashPassword(QStringLiteral("pw")));
    QVERIFY(ScriviFileTesto(QStringLiteral("<impostazioni><database></database></impostazioni>"),
                            cartella + QStringLiteral("Impostazioni.xml")));
    FinestraModale<> login([](QWidget* w) { Entra(w, QStringLiteral("medico"), QStringLiteral("pw")); },
                           QStringLiteral("TF_Login"));
    QString utente, percorso;
    QVERIFY(AvvioProgramma(utente, percorso));
    ATTENDI_FINESTRA(login);
    QCOMPARE(percorso, PathDatabaseDefault());
    // The configuration is rewritten to name the default path.
    QVERIFY(LeggiFile(cartella + QStringLiteral("Impostazioni.xml")).contains(PathDatabaseDefault()));
    QCOMPARE(PathDocumenti(), cartella); // treated as a first run
}

// A configuration naming an existing archive is used as it is. No file is rewritten, no question
// is asked, and the documents path is untouched.
void TestAvvio::configurazioneEsistente()
{
    const QString cartella = m_cartella->path() + u'/';
    PreparaDatabase(cartella, HashPassword(QStringLiteral("pw")));
    const QString xml = QStringLiteral("<impostazioni><database>") + cartella + QStringLiteral("Database/Ergalon.fdb") +
                        QStringLiteral("</database></impostazioni>");
    QVERIFY(ScriviFileTesto(xml, cartella + QStringLiteral("Impostazioni.xml")));
    FinestraModale<> login([](QWidget* w) { Entra(w, QStringLiteral("medico"), QStringLiteral("pw")); },
                           QStringLiteral("TF_Login"));
    QString utente, percorso;
    QVERIFY(AvvioProgramma(utente, percorso));
    ATTENDI_FINESTRA(login);
    QCOMPARE(LeggiFile(cartella + QStringLiteral("Impostazioni.xml")), xml + u'\n'); // not rewritten
    QCOMPARE(PathDocumenti(), QString());                                            // left as it was, even empty
    QVERIFY(TestMessaggi::mostrati().isEmpty());
}

// Both rows are unreadable configurations: XML cut short, and a root element other than
// impostazioni.
void TestAvvio::configurazioneIllegibile_data()
{
    QTest::addColumn<QString>("contenuto");
    QTest::addColumn<QString>("database");
    QTest::newRow("xml malformato") << QStringLiteral("<impostazioni><database>") << QString();
    QTest::newRow("radice diversa") << QStringLiteral("<settings><database>x.fdb</database></settings>") << QString();
}

void TestAvvio::configurazioneIllegibile()
{
    QFETCH(QString, contenuto);
    QFETCH(QString, database);
    const QString file = m_cartella->path() + QStringLiteral("/Impostazioni.xml");
    // A non-empty database column replaces the content with a well-formed file naming that
    // archive.
    if (!database.isEmpty())
        contenuto =
            QStringLiteral("<impostazioni><database>") + database + QStringLiteral("</database></impostazioni>");
    QVERIFY(ScriviFileTesto(contenuto, file));
    bool loginMostrato = false;
    // The callback only records that a login appeared and rejects it, so an unexpected login
    // cannot leave the case waiting.
    FinestraModale<> login(
        [&](QWidget* w) {
            loginMostrato = true;
            qobject_cast<TF_Login*>(w)->reject();
        },
        QStringLiteral("TF_Login"), false, 500);
    QString utente, percorso;
    // An unreadable configuration stops the start before any login, with exactly one error
    // message.
    QVERIFY(!AvvioProgramma(utente, percorso));
    QVERIFY(!loginMostrato);
    QCOMPARE(TestMessaggi::mostrati().size(), 1);
    QVERIFY(TestMessaggi::mostrati().first().testo.startsWith(QStringLiteral("Errori occorsi : ")));
    QCOMPARE(TestMessaggi::mostrati().first().tipo, tmsgErrore);
    // ScriviFileTesto ends the text with a newline, hence the '\n' in the expected content.
    QCOMPARE(LeggiFile(file), contenuto + u'\n'); // the user's file is left as it was
    QVERIFY(utente.isEmpty());
}

// Three outcomes for a configured archive that does not exist: the user quits, a relative path is
// created under the program's folder, or the folder cannot be made.
void TestAvvio::archivioMancante_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("crea");
    QTest::addColumn<QString>("creato"); // relative to the executable's folder; empty: nothing created
    QTest::addColumn<QString>("errore");
    // Answering Esci: nothing is created and no error follows the question.
    QTest::newRow("l'utente si ferma") << QStringLiteral("Dati/Ergalon.fdb") << false << QString() << QString();
    QTest::newRow("percorso relativo creato nella cartella del programma")
        << QStringLiteral("Dati/Nuovo/Ergalon.fdb") << true << QStringLiteral("Dati/Nuovo/Ergalon.fdb") << QString();
    // /proc refuses new folders, so the archive's folder cannot be created and a second message
    // reports it.
    QTest::newRow("percorso che non porta a nulla")
        << QStringLiteral("/proc/ergalon/Ergalon.fdb") << true << QString()
        << QStringLiteral("Errori occorsi : Impossibile creare la cartella /proc/ergalon");
}

void TestAvvio::archivioMancante()
{
    QFETCH(QString, database);
    QFETCH(bool, crea);
    QFETCH(QString, creato);
    QFETCH(QString, errore);
    const QString cartella = m_cartella->path() + u'/';
    QVERIFY(ScriviFileTesto(QStringLiteral("<impostazioni><database>") + database +
                                QStringLiteral("</database></impostazioni>"),
                            cartella + QStringLiteral("Impostazioni.xml")));
    // The current folder is not the program's: a relative path must not land here.
    QTemporaryDir altrove;
    const QString corrente = QDir::currentPath();
    // The current folder becomes an empty temporary one, so a relative path resolved against it
    // would show up in the check that it stays empty.
    QDir::setCurrent(altrove.path());
    // The answer is set before AvvioProgramma asks, so the question returns it at once.
    TestMessaggi::rispondi(crea ? IDB_CUSTOMBTN1 : IDB_CUSTOMBTN3); // "Crea nuovo archivio" or "Esci"
    bool loginMostrato = false;
    // The login under the first administrator's window is cancelled once that one is.
    std::optional<FinestraModale<>> login;
    // Once the archive is created, the first-administrator window follows. Rejecting it, and then
    // the login, ends the start with false.
    FinestraModale<> primo(
        [&](QWidget* w) {
            loginMostrato = true;
            qobject_cast<QDialog*>(w)->reject();
            login.emplace([](QWidget* l) { qobject_cast<TF_Login*>(l)->reject(); }, QStringLiteral("TF_Login"));
        },
        QStringLiteral("TF_PrimoAmministratore"), false, 20000);
    QString utente, percorso;
    const bool avviato = AvvioProgramma(utente, percorso);
    // The current folder is restored before any check. A failing QVERIFY returns at once and would
    // otherwise leave it changed for later cases.
    QDir::setCurrent(corrente);
    QVERIFY(!avviato);
    QVERIFY(!TestMessaggi::mostrati().isEmpty());
    const TestMessaggi::Mostrato domanda = TestMessaggi::mostrati().first();
    QCOMPARE(domanda.tipo, tmsgDomanda);
    // The question may show the path resolved against the program's folder or as written; either
    // must appear in its text.
    QVERIFY2(domanda.testo.contains(QDir::cleanPath(QDir(cartella).absoluteFilePath(database))) ||
                 domanda.testo.contains(database),
             qPrintable(domanda.testo));
    QCOMPARE(domanda.bottoni.size(), 3);
    // Nothing lands in the current folder, even for the relative path.
    QVERIFY(QDir(altrove.path()).isEmpty());
    if (!creato.isEmpty()) {
        QVERIFY(loginMostrato);
        const QString file = cartella + creato;
        QVERIFY(QFile::exists(file));
        // The created archive is owner read and write only, with the same masks as in primoAvvio.
        QCOMPARE(QFile::permissions(file) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Both folders made for it are owner-only, with search permission.
        for (const QString& c : {cartella + QStringLiteral("Dati"), cartella + QStringLiteral("Dati/Nuovo")})
            QCOMPARE(QFile::permissions(c) & 0x7077,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Ergalon.fdb")});
    } else {
        QVERIFY(!loginMostrato);
        // On quitting, not even the archive's folder is made.
        QVERIFY(!QFile::exists(cartella + QStringLiteral("Dati")));
    }
    if (!errore.isEmpty()) {
        // The creation error is the second message, after the question.
        QCOMPARE(TestMessaggi::mostrati().size(), 2);
        QVERIFY2(TestMessaggi::mostrati().at(1).testo.startsWith(errore),
                 qPrintable(TestMessaggi::mostrati().at(1).testo));
    }
}

// The archive is already at its default place. Escape on the login ends the start with false, no
// message shown and the archive closed.
void TestAvvio::loginAnnullato()
{
    // The very first start: the archive is already at its default place in the user's data folder.
    PreparaDatabase(CartellaDati(), HashPassword(QStringLiteral("pw")));
    FinestraModale<> login([](QWidget* w) { QTest::keyClick(qobject_cast<TF_Login*>(w)->MLE_User, Qt::Key_Escape); },
                           QStringLiteral("TF_Login"));
    QString utente, percorso;
    QVERIFY(!AvvioProgramma(utente, percorso));
    ATTENDI_FINESTRA(login);
    QVERIFY(TestMessaggi::mostrati().isEmpty());
    QVERIFY(!DataModule().aperta());
}

// An archive whose SETTINGS table has no row still starts. The start neither complains nor adds a
// row.
void TestAvvio::settingsMancante()
{
    PreparaDatabase(CartellaDati(), HashPassword(QStringLiteral("pw")));
    DataModule().preparaConnessione({PathDatabaseDefault(), QStringLiteral("SYSDBA"), QStringLiteral("brightowl")});
    {
        // The query lives in its own scope, so it is gone before the connection is closed.
        SqlQuery q;
        QVERIFY(q.esegui(QStringLiteral("DELETE FROM SETTINGS")));
    }
    DataModule().chiudi();
    FinestraModale<> login([](QWidget* w) { Entra(w, QStringLiteral("medico"), QStringLiteral("pw")); },
                           QStringLiteral("TF_Login"));
    QString utente, percorso;
    const bool avviato = AvvioProgramma(utente, percorso);
    ATTENDI_FINESTRA(login);
    // On failure the texts of any messages shown are printed, joined by '|'.
    QVERIFY2(avviato, qPrintable(TestMessaggi::testi().join(u'|')));
    QCOMPARE(PathDocumenti(), QStringLiteral("<nessuna riga>"));
    QVERIFY(TestMessaggi::mostrati().isEmpty());
}

// Both the password and the user name are compared case by case. A wrong case, an empty or unknown
// name, an injection attempt and a name held by two accounts all get the same single message.
void TestAvvio::login_data()
{
    QTest::addColumn<QString>("utente");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accettato");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("corretto") << QStringLiteral("medico") << QStringLiteral("Segreta") << true << QString();
    QTest::newRow("apostrofo") << QStringLiteral("D'Angelo") << QStringLiteral("pw'1") << true << QString();
    QTest::newRow("maiuscole diverse") << QStringLiteral("medico") << QStringLiteral("segreta") << false
                                       << QStringLiteral("Utente o password non corretti.");
    QTest::newRow("utente vuoto") << QString() << QString() << false
                                  << QStringLiteral("Utente o password non corretti.");
    QTest::newRow("utente sconosciuto") << QStringLiteral("Medico") << QStringLiteral("Segreta") << false
                                        << QStringLiteral("Utente o password non corretti.");
    QTest::newRow("iniezione") << QStringLiteral("' OR ''='") << QString() << false
                               << QStringLiteral("Utente o password non corretti.");
    QTest::newRow("nome doppio") << QStringLiteral("doppio") << QStringLiteral("pw") << false
                                 << QStringLiteral("Utente o password non corretti.");
}

// Each row logs in against a fresh test archive, pressing OK through B_OKClick without showing the
// window.
void TestAvvio::login()
{
    QFETCH(QString, utente);
    QFETCH(QString, password);
    QFETCH(bool, accettato);
    QFETCH(QString, messaggio);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString errore;
    QVERIFY(InserisciUtente(QStringLiteral("medico"), QStringLiteral("Segreta"), false, &errore));
    QVERIFY(InserisciUtente(QStringLiteral("D'Angelo"), QStringLiteral("pw'1"), false, &errore));
    // Two accounts of one name, as an older archive may hold (before the user names' unique index).
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX UQ_UTENTI_USERNAME"));
    QVERIFY(InserisciUtente(QStringLiteral("doppio"), QStringLiteral("pw"), false, &errore));
    QVERIFY(InserisciUtente(QStringLiteral("doppio"), QStringLiteral("pw"), false, &errore));
    TF_Login login;
    login.MLE_User->setText(utente);
    login.MLE_Password->setText(password);
    // B_OKClick sets the dialog's result: Accepted on success, otherwise it stays Rejected.
    login.B_OKClick();
    QCOMPARE(login.result() == QDialog::Accepted, accettato);
    QCOMPARE(TestMessaggi::testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (!accettato) {
        QCOMPARE(login.MLE_User->text(), utente); // the window stays with what was typed
        QCOMPARE(login.MLE_Password->text(), password);
    }
}

// A password stored as plain text is still accepted, compared exactly. On the first successful
// login it is replaced by a hash, which later logins match.
void TestAvvio::passwordInChiaroSostituita()
{
    // With the clock stopped, the pause after the failed attempt is passed with Orologio::Avanza
    // instead of real waiting.
    const OrologioFermo orologio(QDate(2026, 3, 2));
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE) VALUES (1, 'vecchio', "
                                   "'Chiara', 1)"));
    {
        TF_Login login;
        login.MLE_User->setText(QStringLiteral("vecchio"));
        login.MLE_Password->setText(QStringLiteral("chiara"));
        login.B_OKClick();
        QCOMPARE(login.result(), int(QDialog::Rejected));
        // A failed attempt leaves the stored value as it was.
        QCOMPARE(db.valore(QStringLiteral("SELECT PSW FROM UTENTI")).toString(), QStringLiteral("Chiara"));
        Orologio::Avanza(1); // the pause after a failed attempt
        login.MLE_Password->setText(QStringLiteral("Chiara"));
        login.B_OKClick();
        QCOMPARE(login.result(), int(QDialog::Accepted));
    }
    // After the successful login the stored value is a hash and does not carry the password text.
    const QString memorizzata = db.valore(QStringLiteral("SELECT PSW FROM UTENTI")).toString();
    QVERIFY(EHashPassword(memorizzata));
    QVERIFY(!memorizzata.contains(QStringLiteral("Chiara")));
    // A new window logs in with the same password, now checked against the hash.
    TF_Login ancora;
    ancora.MLE_User->setText(QStringLiteral("vecchio"));
    ancora.MLE_Password->setText(QStringLiteral("Chiara"));
    ancora.B_OKClick();
    QCOMPARE(ancora.result(), int(QDialog::Accepted));
}

// After each failed attempt a user name waits 1 s, then 2, 4 ... up to 30 s, before the next one is checked; the
// pause is the name's own, the same for a name without account, and a login that succeeds ends it.
void TestAvvio::pausaDopoTentativi()
{
    // The stopped clock moves only through Orologio::Avanza, so every pause below is exact to the
    // second.
    const OrologioFermo orologio(QDate(2026, 3, 2));
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString errore;
    QVERIFY(InserisciUtente(QStringLiteral("medico"), QStringLiteral("Segreta"), true, &errore));
    // Each try uses a new window and a cleared message list. It returns "entrato" on acceptance,
    // otherwise the first message shown, or an empty string if none.
    const auto prova = [](const QString& utente, const QString& password) {
        TestMessaggi::svuota();
        TF_Login login;
        login.MLE_User->setText(utente);
        login.MLE_Password->setText(password);
        login.B_OKClick();
        const QStringList testi = TestMessaggi::testi();
        return login.result() == QDialog::Accepted ? QStringLiteral("entrato") : testi.value(0);
    };
    const QString errata = QStringLiteral("Utente o password non corretti.");
    // Both names go through the same sequence: each wrong try doubles the wait (1, 2, 4, 8, 16)
    // until it stays at 30.
    for (const QString& utente : {QStringLiteral("medico"), QStringLiteral("sconosciuto")}) {
        for (const int pausa : {1, 2, 4, 8, 16, 30, 30}) {
            QCOMPARE(prova(utente, QStringLiteral("errata")), errata);
            // For a pause of 4, Avanza(3) leaves 1 second, so even the right password is refused
            // with "1 secondo". The Avanza(1) below then ends the pause.
            if (pausa > 1) {
                Orologio::Avanza(pausa - 1);
                // Not even the right password is checked meanwhile.
                QCOMPARE(prova(utente, QStringLiteral("Segreta")),
                         QStringLiteral("Troppi tentativi non riusciti: riprovare tra 1 secondo."));
            }
            Orologio::Avanza(1);
        }
    }
    // Time spent on the other name did not reset 'medico'. This eighth failure again sets a
    // 30-second wait.
    QCOMPARE(prova(QStringLiteral("medico"), QStringLiteral("errata")), errata);
    QCOMPARE(prova(QStringLiteral("altro"), QStringLiteral("errata")), errata); // another name does not wait
    QCOMPARE(prova(QStringLiteral("medico"), QStringLiteral("Segreta")),
             QStringLiteral("Troppi tentativi non riusciti: riprovare tra 30 secondi."));
    Orologio::Avanza(30);
    // Success after the full 30 seconds clears the count.
    QCOMPARE(prova(QStringLiteral("medico"), QStringLiteral("Segreta")), QStringLiteral("entrato"));
    QCOMPARE(prova(QStringLiteral("medico"), QStringLiteral("errata")), errata);
    Orologio::Avanza(1); // counted from the start again
    QCOMPARE(prova(QStringLiteral("medico"), QStringLiteral("Segreta")), QStringLiteral("entrato"));
}

// Return in the password field accepts the login and hides the window; Escape rejects it. Both
// windows are shown, so the keys go through the dialog's own key handling.
void TestAvvio::tastiInvioEsc()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString errore;
    QVERIFY(InserisciUtente(QStringLiteral("medico"), QStringLiteral("pw"), false, &errore));
    {
        TF_Login login;
        login.show();
        QTest::keyClicks(login.MLE_User, QStringLiteral("medico"));
        QTest::keyClicks(login.MLE_Password, QStringLiteral("pw"));
        QTest::keyClick(login.MLE_Password, Qt::Key_Return);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(!login.isVisible());
    }
    TF_Login login;
    login.show();
    QTest::keyClick(login.MLE_Password, Qt::Key_Escape);
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QVERIFY(!login.isVisible());
}

// Both fields stop at 50 characters. An account with the longest name and password logs in, and
// the window shows its version line.
void TestAvvio::lunghezzeMassime()
{
    DatabaseDiProva db;
    TF_Login login;
    // What an account may hold (the account window's 50 characters), and no more.
    QTest::keyClicks(login.MLE_User, QString(55, u'u'));
    QTest::keyClicks(login.MLE_Password, QString(55, u'p'));
    QCOMPARE(login.MLE_User->text(), QString(50, u'u'));
    QCOMPARE(login.MLE_Password->text(), QString(50, u'p'));
    QString errore;
    QVERIFY2(InserisciUtente(QString(50, u'u'), QString(50, u'p'), true, &errore), qPrintable(errore));
    login.B_OKClick();
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QVERIFY(login.L_Versione->text().startsWith(QStringLiteral("Versione 1.0.0 Build 1 del ")));
}

void TestAvvio::serverIrraggiungibile()
{
    // Port 1 on loopback refuses at once: the error reaches the default display, the window stays open.
    DataModule().preparaConnessione(
        {QStringLiteral("127.0.0.1/1:/dati/Ergalon.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("brightowl")});
    TF_Login login;
    login.MLE_User->setText(QStringLiteral("medico"));
    login.B_OKClick();
    // The connection error leaves the dialog rejected, and its first message is an error.
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QVERIFY(!TestMessaggi::mostrati().isEmpty());
    QVERIFY(TestMessaggi::mostrati().first().testo.startsWith(QStringLiteral("Errori occorsi : ")));
    QCOMPARE(TestMessaggi::mostrati().first().tipo, tmsgErrore);
}

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestAvvio)
#include "tst_avvio.moc"
