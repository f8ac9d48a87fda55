// Where the configuration and the data lie (beside the program, the user's folders, --config), the command line,
// and the installed program's answers: --help and --version without a display, --prepara in the user's folders.
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "shell/Applicazione.h"
#include "shell/Impostazioni.h"
#include "shell/RigaComando.h"
#include "support/CartelleUtenteDiProva.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The owner's read, write and execute flags with nothing else, compared below against permissions
// masked with 0x7077, which keeps the owner, group and other flags and drops Qt's separate flags
// for the current user, so a match means group and others have no access at all.
const QFileDevice::Permissions SoloProprietario =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Reads the whole file as UTF-8 text.
QString LeggiFile(const QString& percorso)
{
    QFile f(percorso);
    // The open result is not checked: if the file cannot be opened, readAll yields nothing and the
    // result is an empty string, so a comparison against it fails instead of throwing.
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// What a child process left behind: its exit code and its two output streams as text.
struct Esito
{
    // Stays -1 when the process timed out or did not exit normally, so a test expecting 0, 1 or 2
    // fails.
    int codice = -1;
    QString uscita;
    QString errori;
};

// Runs the program with the arguments; the environment's variables named in `togli` are removed, those of `metti`
// set.
Esito Esegui(const QString& programma, const QStringList& argomenti, const QStringList& togli = {},
             const QList<QPair<QString, QString>>& metti = {})
{
    // Starts from this process's own environment, so everything not named in the two lists reaches
    // the child unchanged.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString& nome : togli)
        ambiente.remove(nome);
    // Insertions come after removals, so a name given in both lists ends up set.
    for (const auto& [nome, valore] : metti)
        ambiente.insert(nome, valore);
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(programma, argomenti);
    Esito esito;
    // Waits up to 120000 ms; on timeout the child is killed and awaited once more so no process
    // outlives the QProcess object, and the Esito goes back with code -1 and empty texts.
    if (!processo.waitForFinished(120000)) {
        processo.kill();
        processo.waitForFinished();
        return esito;
    }
    // A crashed child also gives -1, whatever exit code QProcess reports for it.
    esito.codice = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    esito.uscita = QString::fromLocal8Bit(processo.readAllStandardOutput());
    esito.errori = QString::fromLocal8Bit(processo.readAllStandardError());
    return esito;
}
} // namespace

// Where the settings file and data folder are chosen, how the command line is read, and how the
// built program answers when run as a separate process.
class TestPosizione : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { InizializzaApplicazione(); }
    // Run after every test function and data row.
    void cleanup();

    void scelta_data();
    void scelta();
    void posizioneDelProcesso();

    void rigaComando_data();
    void rigaComando();
    void versione();

    void eseguibile_data();
    void eseguibile();
    void preparaNelleCartelleUtente();
};

void TestPosizione::cleanup()
{
    // Clears both process-wide overrides, so a program folder or --config set by one test or row
    // cannot change what Posizione returns in the next.
    ImpostaCartellaEseguibile(QString());
    ImpostaFileConfigurazione(QString());
}

// Each row builds a temporary tree and states which settings file, data folder and user-folders
// flag ScegliPosizione must return for it.
void TestPosizione::scelta_data()
{
    // Paths relative to one folder: the program in "programma", the user's folders in "config/Ergalon" and
    // "dati/Ergalon".
    QTest::addColumn<bool>("accanto"); // an Impostazioni.xml beside the program
    // The path given with --config, relative to the temporary root; empty means none given.
    QTest::addColumn<QString>("indicato");
    // When false, the user's configuration and data folders are passed as empty strings, as if
    // they could not be found.
    QTest::addColumn<bool>("utenteNoto");
    QTest::addColumn<QString>("impostazioni");
    QTest::addColumn<QString>("dati");
    // Whether the choice is expected to report that it landed in the user's folders.
    QTest::addColumn<bool>("cartelleUtente");
    const QString utente = QStringLiteral("config/Ergalon/Impostazioni.xml");
    const QString datiUtente = QStringLiteral("dati/Ergalon/");
    // No file beside the program and no --config: the user's folders are chosen.
    QTest::newRow("niente accanto al programma") << false << QString() << true << utente << datiUtente << true;
    // A settings file beside the program wins over the user's folders, and the data then live in
    // the program's folder.
    QTest::newRow("copia portatile") << true << QString() << true << QStringLiteral("programma/Impostazioni.xml")
                                     << QStringLiteral("programma/") << false;
    // A given file is used even when one lies beside the program, and the data folder is that
    // file's own folder with a trailing slash.
    QTest::newRow("file indicato") << true << QStringLiteral("altrove/mia.xml") << true
                                   << QStringLiteral("altrove/mia.xml") << QStringLiteral("altrove/") << false;
    // Naming the user's own settings file still counts as using the user's folders.
    QTest::newRow("indicato il file dell'utente") << true << utente << true << utente << datiUtente << true;
    // The path goes through ".." and "." yet the row expects the user's file and the flag true, so
    // the given path must be normalised before it is compared with the user's file.
    QTest::newRow("indicato per un'altra via")
        << false << QStringLiteral("altrove/../config/Ergalon/./Impostazioni.xml") << true << utente << datiUtente
        << true;
    // With no user folders known, the program's folder is chosen even though no settings file lies
    // there.
    QTest::newRow("cartelle dell'utente sconosciute")
        << false << QString() << false << QStringLiteral("programma/Impostazioni.xml") << QStringLiteral("programma/")
        << false;
}

void TestPosizione::scelta()
{
    QFETCH(bool, accanto);
    QFETCH(QString, indicato);
    QFETCH(bool, utenteNoto);
    QFETCH(QString, impostazioni);
    QFETCH(QString, dati);
    QFETCH(bool, cartelleUtente);
    // The tree is removed when this object goes out of scope at the end of the row.
    QTemporaryDir radice;
    const QString base = radice.path() + u'/';
    // The program folder exists in every row; no user folder is ever created here.
    QVERIFY(QDir().mkpath(base + QStringLiteral("programma")));
    if (accanto)
        QVERIFY(
            ScriviFileTesto(QStringLiteral("<impostazioni/>"), base + QStringLiteral("programma/Impostazioni.xml")));
    // Example, row "copia portatile": accanto is true and indicato empty, so the first argument is
    // empty and the expected result is base+"programma/Impostazioni.xml", base+"programma/" and
    // false.
    const PosizioneDati p =
        ScegliPosizione(indicato.isEmpty() ? QString() : base + indicato, base + QStringLiteral("programma"),
                        utenteNoto ? base + QStringLiteral("config/Ergalon") : QString(),
                        utenteNoto ? base + QStringLiteral("dati/Ergalon") : QString());
    QCOMPARE(p.impostazioni, base + impostazioni);
    QCOMPARE(p.cartella, base + dati);
    QCOMPARE(p.cartelleUtente, cartelleUtente);
    // The choice must be free of side effects: the "config" folder of the user rows must still be
    // missing afterwards.
    QVERIFY(!QFile::exists(base + QStringLiteral("config"))); // choosing creates nothing
}

// Exercises the process-wide functions that read the overrides rather than passing every path
// explicitly.
void TestPosizione::posizioneDelProcesso()
{
    QTemporaryDir radice;
    const QString base = radice.path() + u'/';
    // While this object lives, the expectations below place the user's configuration under
    // config/Ergalon and the data under dati/Ergalon of the temporary root.
    CartelleUtenteDiProva xdg(radice.path());
    // The program's folder holds no settings file, so the user's folders are expected to be
    // chosen.
    ImpostaCartellaEseguibile(base + QStringLiteral("programma"));
    QCOMPARE(PathImpostazioni(), base + QStringLiteral("config/Ergalon/Impostazioni.xml"));
    QCOMPARE(CartellaDati(), base + QStringLiteral("dati/Ergalon/"));
    // The default archive is the data folder plus Database/Ergalon.fdb.
    QCOMPARE(PathDatabaseDefault(), base + QStringLiteral("dati/Ergalon/Database/Ergalon.fdb"));

    // A relative --config is taken from the current folder at start, not from a later one.
    const QString corrente = QDir::currentPath();
    // The order matters: the relative path is registered while the current folder is the root,
    // then the folder is changed, and Posizione must still answer relative to the root.
    QDir::setCurrent(radice.path());
    ImpostaFileConfigurazione(QStringLiteral("sub/mia.xml"));
    QDir::setCurrent(QDir::tempPath());
    const PosizioneDati p = Posizione();
    // The current folder is restored before the comparisons, because a failing QCOMPARE returns at
    // once and would otherwise leave the process in the temporary folder.
    QDir::setCurrent(corrente);
    QCOMPARE(p.impostazioni, base + QStringLiteral("sub/mia.xml"));
    QCOMPARE(p.cartella, base + QStringLiteral("sub/"));
    QCOMPARE(PathDatabaseDefault(), base + QStringLiteral("sub/Database/Ergalon.fdb"));

    // The folders made at the first start, owner-only down from the first missing one.
    QVERIFY(QDir().mkpath(base + QStringLiteral("config")));
    // "config" is made beforehand and left readable and searchable by others, so the check further
    // down shows that folders which already exist keep their permissions.
    QFile::setPermissions(base + QStringLiteral("config"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                               QFileDevice::ExeOther);
    // Dropping --config sends Posizione back to the user's folders.
    ImpostaFileConfigurazione(QString());
    QString errore;
    QVERIFY2(CreaCartelleDati(Posizione(), &errore), qPrintable(errore));
    // Three folders are created here: config/Ergalon under the existing "config", and "dati"
    // followed by dati/Ergalon, "dati" being the first one missing on the data side.
    for (const QString& c : {QStringLiteral("config/Ergalon"), QStringLiteral("dati"), QStringLiteral("dati/Ergalon")})
        QCOMPARE(QFile::permissions(base + c) & 0x7077, SoloProprietario);
    QVERIFY(QFile::permissions(base + QStringLiteral("config")) & QFileDevice::ReadOther); // an existing one kept

    // The brace list builds a PosizioneDati with a settings file and a data folder under /proc,
    // where no folder can be created, so the call must return false.
    QVERIFY(!CreaCartelleDati({QStringLiteral("/proc/ergalon/Impostazioni.xml"), QStringLiteral("/proc/ergalon/")},
                              &errore));
    // The error text must name the folder that could not be made.
    QVERIFY2(errore.contains(QStringLiteral("/proc/ergalon")), qPrintable(errore));
}

// Each row gives the arguments, whether they are read before the window system starts, and the
// expected action, configuration file and start of the printed text.
void TestPosizione::rigaComando_data()
{
    QTest::addColumn<QStringList>("argomenti"); // after the program's name
    QTest::addColumn<bool>("soloRisposte");
    QTest::addColumn<int>("azione");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("testo"); // the start of the text printed
    // Only the start of the help is compared.
    const QString aiuto = QStringLiteral("Uso: ergalon [opzioni]\n");
    const QString versione = QStringLiteral("Ergalon ") + NumeroVersione() + u'\n';
    // With no options the program starts normally and prints nothing.
    QTest::newRow("nessuna opzione") << QStringList() << false << int(RigaComando::Avvia) << QString() << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << false << int(RigaComando::MostraAiuto)
                            << QString() << aiuto;
    QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << true << int(RigaComando::MostraAiuto) << QString()
                        << aiuto;
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << true << int(RigaComando::MostraVersione)
                               << QString() << versione;
    QTest::newRow("-v") << QStringList{QStringLiteral("-v")} << false << int(RigaComando::MostraVersione) << QString()
                        << versione;
    // Before the window system has taken its options: they are let through, and "-reverse" is not "-v".
    QTest::newRow("opzioni di Qt e aiuto")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--help")} << true
        << int(RigaComando::MostraAiuto) << QString() << aiuto;
    // Qt's own options, including values such as "offscreen", pass through untouched, and
    // "-reverse" must not be mistaken for "-v".
    QTest::newRow("opzioni di Qt lasciate passare")
        << QStringList{QStringLiteral("-reverse"), QStringLiteral("-platform"), QStringLiteral("offscreen")} << true
        << int(RigaComando::Avvia) << QString() << QString();
    // A file name with a space stays a single argument.
    QTest::newRow("--config FILE") << QStringList{QStringLiteral("--config"), QStringLiteral("a b.xml")} << false
                                   << int(RigaComando::Avvia) << QStringLiteral("a b.xml") << QString();
    QTest::newRow("-c FILE") << QStringList{QStringLiteral("-c"), QStringLiteral("/x/a.xml")} << false
                             << int(RigaComando::Avvia) << QStringLiteral("/x/a.xml") << QString();
    QTest::newRow("--config=FILE") << QStringList{QStringLiteral("--config=a.xml")} << false << int(RigaComando::Avvia)
                                   << QStringLiteral("a.xml") << QString();
    // The file given with -c is kept when --prepara is present.
    QTest::newRow("--prepara") << QStringList{QStringLiteral("--prepara"), QStringLiteral("-c"),
                                              QStringLiteral("a.xml")}
                               << false << int(RigaComando::Prepara) << QStringLiteral("a.xml") << QString();
    // Every error message begins with the program name and a colon.
    const QString errore = QStringLiteral("ergalon: ");
    // Opening an encrypted backup needs no display: answered before the window system starts.
    QTest::newRow("--apri-backup") << QStringList{QStringLiteral("--apri-backup"), QStringLiteral("b.zip"),
                                                  QStringLiteral("chiaro.zip")}
                                   << true << int(RigaComando::ApriBackup) << QString() << QString();
    // With only one file after --apri-backup the line is an error; the row compares just the start
    // of the message.
    QTest::newRow("--apri-backup senza uscita")
        << QStringList{QStringLiteral("--apri-backup"), QStringLiteral("b.zip")} << true << int(RigaComando::Errore)
        << QString() << errore + QStringLiteral("--apri-backup vuole l'archivio e il file da scrivere");
    // The export of the receipts' data: no display either, the configuration file kept.
    QTest::newRow("--esporta-sistema-ts")
        << QStringList{QStringLiteral("--esporta-sistema-ts"),
                       QStringLiteral("2026"),
                       QStringLiteral("--medico"),
                       QStringLiteral("3"),
                       QStringLiteral("--uscita"),
                       QStringLiteral("/tmp/ts"),
                       QStringLiteral("-c"),
                       QStringLiteral("a.xml")}
        << true << int(RigaComando::EsportaSistemaTS) << QStringLiteral("a.xml") << QString();
    // The same export without --medico is an error even when read after the window system has
    // started.
    QTest::newRow("--esporta-sistema-ts senza dottore")
        << QStringList{QStringLiteral("--esporta-sistema-ts"), QStringLiteral("2026"), QStringLiteral("--uscita"),
                       QStringLiteral("/tmp/ts")}
        << false << int(RigaComando::Errore) << QString()
        << errore + QStringLiteral("--esporta-sistema-ts vuole l'anno, il dottore e la cartella");
    // The unknown option is reported without its leading dashes.
    QTest::newRow("opzione sconosciuta") << QStringList{QStringLiteral("--boh")} << false << int(RigaComando::Errore)
                                         << QString() << errore + QStringLiteral("opzione sconosciuta: boh\n");
    // Before the window system: Qt's own options pass, any other is an error already (no display needed).
    QTest::newRow("opzione sconosciuta prima di Qt")
        << QStringList{QStringLiteral("-style"), QStringLiteral("fusion"), QStringLiteral("--boh")} << true
        << int(RigaComando::Errore) << QString() << errore + QStringLiteral("opzione sconosciuta: boh\n");
    // --config as the last argument has no file after it.
    QTest::newRow("manca il file") << QStringList{QStringLiteral("--config")} << false << int(RigaComando::Errore)
                                   << QString() << errore + QStringLiteral("manca il nome del file dopo --config\n");
    QTest::newRow("argomento in più") << QStringList{QStringLiteral("a.xml")} << false << int(RigaComando::Errore)
                                      << QString() << errore + QStringLiteral("argomento non previsto: a.xml\n");
    // A second --config is an error rather than overriding the first.
    QTest::newRow("file indicato due volte")
        << QStringList{QStringLiteral("-c"), QStringLiteral("a.xml"), QStringLiteral("-c"), QStringLiteral("b.xml")}
        << false << int(RigaComando::Errore) << QString() << errore + QStringLiteral("--config indicato più volte\n");
    // An empty string given as the file name is refused.
    QTest::newRow("file vuoto") << QStringList{QStringLiteral("--config"), QString()} << false
                                << int(RigaComando::Errore) << QString()
                                << errore + QStringLiteral("il nome del file dopo --config è vuoto\n");
}

void TestPosizione::rigaComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(bool, soloRisposte);
    QFETCH(int, azione);
    QFETCH(QString, file);
    QFETCH(QString, testo);
    // LeggiRigaComando expects the program's path as the first element, the way it appears in
    // argv, and the rows list only what follows.
    argomenti.prepend(QStringLiteral("/usr/bin/ergalon"));
    const RigaComando riga = LeggiRigaComando(argomenti, soloRisposte);
    QCOMPARE(int(riga.azione), azione);
    QCOMPARE(riga.fileConfigurazione, file);
    // startsWith with an empty expected text always passes, so the next check adds that an empty
    // expectation means no text at all.
    QVERIFY2(riga.testo.startsWith(testo), qPrintable(riga.testo));
    QCOMPARE(riga.testo.isEmpty(), testo.isEmpty());
}

void TestPosizione::versione()
{
    // The four numbers of CMake's project() version, as the login window and --version show them.
    const QStringList numeri = QStringLiteral(ERGALON_VERSIONE_PROGETTO).split(u'.');
    // The build's version macro must have four dot-separated parts.
    QCOMPARE(numeri.size(), 4);
    QCOMPARE(NumeroVersione(), QStringLiteral("%1.%2.%3 Build %4").arg(numeri[0], numeri[1], numeri[2], numeri[3]));
}

// Exit code, start of standard output and a piece of standard error expected from the built
// program.
void TestPosizione::eseguibile_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("uscita");
    QTest::addColumn<QString>("errori");
    // Both answers exit with code 0.
    QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << 0
                               << QStringLiteral("Ergalon ") + NumeroVersione() + u'\n' << QString();
    QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("Uso: ergalon")
                            << QString();
    // The window system's options are taken by it before the options are checked.
    QTest::newRow("opzione sconosciuta") << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                                                        QStringLiteral("--boh")}
                                         << 2 << QString() << QStringLiteral("ergalon: opzione sconosciuta: boh\n");
    // An unknown option exits with code 2, with or without Qt's options in front of it.
    QTest::newRow("opzione sconosciuta senza Qt") << QStringList{QStringLiteral("--boh")} << 2 << QString()
                                                  << QStringLiteral("ergalon: opzione sconosciuta: boh\n");
}

// Runs the real executable with every display variable removed, so any answer that needed the
// window system would fail or hang.
void TestPosizione::eseguibile()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, codice);
    QFETCH(QString, uscita);
    QFETCH(QString, errori);
    // No display at all: --help and --version must answer before the window system starts.
    const Esito esito =
        Esegui(QStringLiteral(ERGALON_ESEGUIBILE), argomenti,
               {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")});
    // -1 here means the program timed out or crashed.
    QCOMPARE(esito.codice, codice);
    // Checks both that the output starts as expected and that an empty expectation really means no
    // output.
    QVERIFY2(esito.uscita.startsWith(uscita) && esito.uscita.isEmpty() == uscita.isEmpty(), qPrintable(esito.uscita));
    // When the expected error text is empty, contains always passes, so those rows leave standard
    // error unchecked.
    QVERIFY2(esito.errori.contains(errori), qPrintable(esito.errori));
    // The help must list each of these options.
    if (argomenti.contains(QStringLiteral("--help")))
        for (const QString& opzione : {QStringLiteral("--config FILE"), QStringLiteral("--prepara"),
                                       QStringLiteral("--version"), QStringLiteral("--help")})
            QVERIFY2(esito.uscita.contains(opzione), qPrintable(opzione));
}

void TestPosizione::preparaNelleCartelleUtente()
{
    // The program copied into a folder of its own, with nothing beside it: the first start of an installed copy.
    QTemporaryDir radice;
    // Every path below lives inside the temporary root, so nothing in the real user's folders is
    // touched.
    const QString base = radice.path() + u'/';
    const QString programma = base + QStringLiteral("bin/ergalon");
    QVERIFY(QDir().mkpath(base + QStringLiteral("bin")));
    // A bare copy in bin/, with no settings file beside it, makes the program pick the user's
    // folders.
    QVERIFY(QFile::copy(QStringLiteral(ERGALON_ESEGUIBILE), programma));
    QVERIFY(QDir().mkdir(base + QStringLiteral("run")));
    // The runtime folder is made owner-only before it is handed over as XDG_RUNTIME_DIR, the form
    // a user's runtime folder is expected to have.
    QFile::setPermissions(base + QStringLiteral("run"), SoloProprietario);
    const QList<QPair<QString, QString>> ambiente{{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                                  {QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("config")},
                                                  {QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("dati")},
                                                  {QStringLiteral("XDG_RUNTIME_DIR"), base + QStringLiteral("run")}};
    // FIREBIRD_LOCK is removed so the caller's environment cannot move the lock files away from
    // the folder checked below.
    const QStringList senza{QStringLiteral("FIREBIRD_LOCK")};
    const QString impostazioni = base + QStringLiteral("config/Ergalon/Impostazioni.xml");
    const QString dati = base + QStringLiteral("dati/Ergalon/");
    // The archive is expected under Database/ inside the data folder.
    const QString archivio = dati + QStringLiteral("Database/Ergalon.fdb");

    Esito esito = Esegui(programma, {QStringLiteral("--prepara")}, senza, ambiente);
    // On failure the child's standard error is shown.
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    // The three paths are printed in this exact order and form, and nothing else.
    QCOMPARE(esito.uscita,
             QStringLiteral("Configurazione: %1\nArchivio: %2\nDati: %3\n").arg(impostazioni, archivio, dati));
    // The written settings must point at the new archive.
    QVERIFY(LeggiFile(impostazioni).contains(QStringLiteral("<database>") + archivio + QStringLiteral("</database>")));
    // The settings file and the archive are readable and writable by the owner alone.
    QCOMPARE(QFile::permissions(impostazioni) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(QFile::permissions(archivio) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QString& c : {base + QStringLiteral("config/Ergalon"), dati, dati + QStringLiteral("Database")})
        QCOMPARE(QFile::permissions(c) & 0x7077, SoloProprietario);
    // Nothing may be written beside the program.
    QVERIFY(!QFile::exists(base + QStringLiteral("bin/Impostazioni.xml")));
    // The embedded engine's lock files in a folder of the user, not in the system's /tmp/firebird.
    QCOMPARE(QFile::permissions(base + QStringLiteral("run/ergalon-firebird")) & 0x7077, SoloProprietario);
    {
        // The new archive keeps its documents in the data folder, though no window was opened.
        DataModule().preparaConnessione({archivio, QStringLiteral("SYSDBA"), QStringLiteral("brightowl")});
        // The archive is opened in this process, through the data module, to read what --prepara
        // stored in it.
        QString errore;
        QVERIFY2(DataModule().apri(&errore), qPrintable(errore));
        SqlQuery q;
        QVERIFY(q.apri(QStringLiteral("SELECT PATHDOCUMENTI FROM SETTINGS")) && q.next());
        // The documents' folder recorded in the archive is the user's data folder.
        QCOMPARE(q.testo(0), dati);
    }
    // The connection is closed after the block, once the query object has been destroyed.
    DataModule().chiudi();

    // Once more: everything is there, nothing rewritten.
    const QString scritto = LeggiFile(impostazioni);
    // A second --prepara must succeed and leave the settings byte for byte as they were.
    esito = Esegui(programma, {QStringLiteral("--prepara")}, senza, ambiente);
    QVERIFY2(esito.codice == 0, qPrintable(esito.errori));
    QCOMPARE(LeggiFile(impostazioni), scritto);

    // A configuration naming an archive that is not there: the question to create it gets "No", the message goes
    // to standard error, nothing is created.
    const QString altra = base + QStringLiteral("altra.xml");
    // The settings name an archive under a "rete" folder that does not exist.
    QVERIFY(ScriviFileTesto(QStringLiteral("<impostazioni><database>") + base +
                                QStringLiteral("rete/Ergalon.fdb</database></impostazioni>"),
                            altra));
    esito = Esegui(programma, {QStringLiteral("--prepara"), QStringLiteral("--config"), altra}, senza, ambiente);
    // Exit code 1 when the archive is missing and is not created.
    QCOMPARE(esito.codice, 1);
    QVERIFY2(esito.errori.contains(base + QStringLiteral("rete/Ergalon.fdb non esiste")), qPrintable(esito.errori));
    // Answering "No" must not even create the archive's folder.
    QVERIFY(!QFile::exists(base + QStringLiteral("rete")));
}

// Supplies main, which runs the private slots in declared order, each test fed row by row from its
// _data function.
QTEST_MAIN(TestPosizione)
#include "tst_posizione.moc"
