// Opening the database: why it fails, in plain Italian and with the engine's reason; read errors in the middle of
// a result; key sequences.
#include "data/Aggiornamento.h"
#include "data/Chiavi.h"
#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "shell/Credenziali.h"
#include "shell/Login.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"
#include "support/DatabaseDiProva.h"

#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Makes a file impossible to write for this process: as the owner, by its permissions; as root, who passes them,
// by the file system's immutable flag. False when neither can be done here.
bool Blocca(const QString& file, bool blocca)
{
    if (::geteuid() != 0)
        return QFile::setPermissions(file, blocca ? QFileDevice::Permissions()
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int attributi = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &attributi) == 0;
    if (ok) {
        attributi = blocca ? (attributi | FS_IMMUTABLE_FL) : (attributi & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &attributi) == 0;
    }
    ::close(fd);
    return ok;
}

ParametriConnessione Parametri(const QString& database)
{
    return {database, QStringLiteral("SYSDBA"), QStringLiteral("brightowl")};
}

} // namespace

class TestConnessione : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void init() { TestMessaggi::attiva(); }
    void cleanup() { DataModule().chiudi(); }

    void aperturaFallita_data();
    void aperturaFallita();
    void archivioApertoAltrove();

    void erroreDiLettura_data();
    void erroreDiLettura();
    void elencoInterrottoSegnalato();

    void creazioneInterrotta();
    void chiaviMaiRiusate();
    void sequenzeCreateDallAggiornamento();
    void colonnaPasswordAllargata_data();
    void colonnaPasswordAllargata();
    void passwordInChiaroEsatta_data();
    void passwordInChiaroEsatta();
};

void TestConnessione::aperturaFallita_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("frase");
    const QString nonArchivio = QStringLiteral(" non è un archivio del programma");
    QTest::newRow("file di testo") << "testo" << nonArchivio;
    QTest::newRow("byte casuali") << "casuale" << nonArchivio;
    QTest::newRow("file vuoto") << "vuoto" << nonArchivio;
    QTest::newRow("archivio troncato") << "troncato" << nonArchivio;
    QTest::newRow("file mancante") << "mancante" << QStringLiteral(" non esiste.");
    QTest::newRow("non scrivibile") << "bloccato" << QStringLiteral(" non può essere letto o scritto");
    QTest::newRow("una cartella") << "cartella" << QStringLiteral(" non può essere letto o scritto");
    QTest::newRow("server che non risponde") << "server" << QStringLiteral("Il server dell'archivio non risponde");
}

void TestConnessione::aperturaFallita()
{
    QFETCH(QString, caso);
    QFETCH(QString, frase);
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Ergalon.fdb"));
    const QString modello = DatabaseDiProva::Modello();
    QVERIFY(!modello.isEmpty());
    {
        QFile f(file);
        if (caso == QLatin1String("testo") || caso == QLatin1String("casuale") || caso == QLatin1String("vuoto") ||
            caso == QLatin1String("troncato")) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (caso == QLatin1String("testo"))
                f.write("<impostazioni><database>x</database></impostazioni>\n");
            if (caso == QLatin1String("casuale")) {
                QByteArray b(64 * 1024, '\0');
                for (int i = 0; i < b.size(); ++i)
                    b[i] = char((i * 7919 + 13) % 251);
                f.write(b);
            }
            if (caso == QLatin1String("troncato")) {
                QFile m(modello);
                QVERIFY(m.open(QIODevice::ReadOnly));
                f.write(m.read(100000));
            }
        }
    }
    if (caso == QLatin1String("bloccato")) {
        QVERIFY(QFile::copy(modello, file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!Blocca(file, true))
            QSKIP("il file non può essere reso non scrivibile qui");
    }
    if (caso == QLatin1String("cartella")) {
        QVERIFY(QDir().mkpath(file));
    }
    if (caso == QLatin1String("server"))
        file = QStringLiteral("127.0.0.1/1:/dati/Ergalon.fdb"); // port 1 on loopback refuses at once

    struct Sblocca
    {
        QString file;
        ~Sblocca()
        {
            if (!file.isEmpty())
                Blocca(file, false);
        }
    } sblocca{caso == QLatin1String("bloccato") ? file : QString()};

    DataModule().preparaConnessione(Parametri(file));
    QString errore;
    QVERIFY(!DataModule().apri(&errore));
    QVERIFY2(errore.contains(frase), qPrintable(errore));
    // The engine's reason follows the sentence.
    const int motivo = errore.indexOf(QStringLiteral("\r\nMotivo: "));
    QVERIFY2(motivo > 0 && errore.size() > motivo + 12, qPrintable(errore));

    // A statement that needed the connection says the same, never an empty reason.
    SqlQuery q;
    QVERIFY(!q.apri(QStringLiteral("SELECT * FROM SETTINGS")));
    QCOMPARE(q.errore(), errore);
    // And the login window shows it after "Errori occorsi : ".
    TestMessaggi::svuota();
    TF_Login login;
    login.MLE_User->setText(QStringLiteral("medico"));
    login.B_OKClick();
    QCOMPARE(login.result(), int(QDialog::Rejected));
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Errori occorsi : ") + errore});
}

void TestConnessione::archivioApertoAltrove()
{
    // A second copy of the program on the same file: the engine embedded in isql holds it open, as a program would.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        QSKIP("isql-fb non installato");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Ergalon.fdb"));
    QVERIFY(QFile::copy(DatabaseDiProva::Modello(), file));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess altro;
    altro.setProcessChannelMode(QProcess::MergedChannels);
    altro.start(isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), file});
    QVERIFY(altro.waitForStarted());
    // isql is attached once it runs its first command.
    const QString pronto = dir.filePath(QStringLiteral("pronto"));
    altro.write(QStringLiteral("SHELL touch '%1';\n").arg(pronto).toUtf8());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pronto) || altro.state() != QProcess::Running, 20000);
    QCOMPARE(altro.state(), QProcess::Running);

    DataModule().preparaConnessione(Parametri(file));
    QString errore;
    const bool aperto = DataModule().apri(&errore);
    altro.closeWriteChannel();
    altro.waitForFinished(10000);
    QVERIFY(!aperto);
    QVERIFY2(errore.startsWith(QStringLiteral("L'archivio è già aperto da un'altra copia del programma")),
             qPrintable(errore));
    QVERIFY(errore.contains(QStringLiteral("\r\nMotivo: ")));
    // Once the other copy is closed the archive opens.
    QVERIFY(DataModule().apri(&errore));
}

void TestConnessione::erroreDiLettura_data()
{
    QTest::addColumn<bool>("sequenziale");
    QTest::newRow("risultato scorrevole") << false;
    QTest::newRow("lettura in avanti") << true;
}

void TestConnessione::erroreDiLettura()
{
    QFETCH(bool, sequenziale);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The third row fails while it is fetched (division by zero), after two good rows.
    const QString sql = QStringLiteral("SELECT ID, 10 / (ID - 3) FROM NAZIONI WHERE ID <= 5 ORDER BY ID");
    SqlQuery q;
    QVERIFY(sequenziale ? q.apriSequenziale(sql) : q.apri(sql));
    int righe = 0;
    while (q.next())
        ++righe;
    QCOMPARE(righe, 2);
    QVERIFY(q.fallita());
    QVERIFY(!q.errore().isEmpty());

    // The end of the rows is not an error.
    SqlQuery intera;
    QVERIFY(intera.apri(QStringLiteral("SELECT ID FROM NAZIONI WHERE ID <= 5")));
    while (intera.next()) {
    }
    QVERIFY(!intera.fallita());
    if (!sequenziale) {
        SqlQuery conta;
        QVERIFY(conta.apri(sql));
        conta.numeroRighe();
        QVERIFY(conta.fallita());
    }
}

void TestConnessione::elencoInterrottoSegnalato()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // A column that cannot be computed for one row makes the read of the list fail half-way.
    const int tipo = db.conta(QStringLiteral("SELECT TIPOTABELLAID FROM TABELLABASE WHERE ID = 3"));
    QVERIFY(tipo > 0);
    QVERIFY_SQL(db, QStringLiteral("ALTER TABLE TABELLABASE ADD GUASTO COMPUTED BY (1 / (ID - 3))"));
    QComboBox combo;
    QVERIFY(!CaricaTabellaBase(&combo, TTipoTabellaTase(tipo)));
    QCOMPARE(TestMessaggi::mostrati().size(), 1);
    QVERIFY(TestMessaggi::mostrati().first().testo.startsWith(QStringLiteral("Errori occorsi : ")));
    QVERIFY(TestMessaggi::mostrati().first().testo.size() > QStringLiteral("Errori occorsi : ").size());
}

void TestConnessione::creazioneInterrotta()
{
    // A creation ended half-way (power cut, killed) leaves nothing at the archive's path, so the next start does not
    // take a broken file for the archive; the next creation then succeeds.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Database/Ergalon.fdb"));
    QProcess crea;
    crea.start(QStringLiteral(ERGALON_CREA_ARCHIVIO), {file});
    QVERIFY(crea.waitForStarted());
    auto temporanei = [&] {
        return QDir(dir.filePath(QStringLiteral("Database")))
            .entryInfoList({QStringLiteral(".Ergalon.fdb.creazione-*")}, QDir::Files | QDir::Hidden);
    };
    QTRY_VERIFY_WITH_TIMEOUT(
        (!temporanei().isEmpty() && temporanei().first().size() > 0) || crea.state() != QProcess::Running, 20000);
    crea.kill();
    crea.waitForFinished();
    QVERIFY2(crea.exitStatus() == QProcess::CrashExit, "la creazione è finita prima di essere interrotta");
    QVERIFY(!QFile::exists(file));

    QString errore;
    QVERIFY2(CreaDatabase(file, QStringLiteral("SYSDBA"), QStringLiteral("brightowl"), &errore), qPrintable(errore));
    DataModule().preparaConnessione(Parametri(file));
    QVERIFY2(DataModule().apri(&errore), qPrintable(errore));
    // An existing archive is never replaced.
    QVERIFY(!CreaDatabase(file, QStringLiteral("SYSDBA"), QStringLiteral("brightowl"), &errore));
    QVERIFY(errore.contains(QStringLiteral("esiste già")));
}

void TestConnessione::chiaviMaiRiusate()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The starter base-table rows are behind the sequence.
    const int ultimaBase = db.conta(QStringLiteral("SELECT MAX(ID) FROM TABELLABASE"));
    QVERIFY(ultimaBase > 0);
    QCOMPARE(NuovoId(QStringLiteral("TABELLABASE")), ultimaBase + 1);

    QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 1);
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (2, 'Dott. Rossi')"));
    // A key taken by a row written with its own key is skipped, and the sequence moves past the table.
    QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 3);
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM DOTTORI"));
    QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 4); // not reused after a deletion
    {
        TransazioneSql t;
        QVERIFY(t.avviata());
        QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 5);
        t.annulla();
    }
    QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 6); // nor after a rollback
    QCOMPARE(NuovoId(QStringLiteral("dottori")), 7);

    QString errore;
    QCOMPARE(NuovoId(QStringLiteral("NON_ESISTE"), &errore), -1);
    QVERIFY(!errore.isEmpty());
    QCOMPARE(NuovoId(QStringLiteral("DOTTORI WHERE 1 = 1"), &errore), -1);
}

void TestConnessione::sequenzeCreateDallAggiornamento()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // An archive of an older version: rows, no sequences.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, "
                                   "2013, '01/01/2013', 12, 0)"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMI (ID, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (41, 1, 2013)"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (9, 'A', 'B', "
                                   "'01/01/2000')"));
    for (const QString& t : TabelleConSequenza())
        QVERIFY_SQL(db, QStringLiteral("DROP SEQUENCE ") + SequenzaChiave(t));
    QString errore;
    QCOMPARE(NuovoId(QStringLiteral("ESAMI"), &errore), -1);

    QCOMPARE(AggiornaDatabase(), QStringList());
    // Each of them made again (a table whose sequence comes with the table itself keeps its own).
    QStringList nomi;
    for (const QString& t : TabelleConSequenza())
        nomi << u'\'' + SequenzaChiave(t) + u'\'';
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE TRIM(RDB$GENERATOR_NAME) IN (") +
                      nomi.join(u',') + u')'),
             int(TabelleConSequenza().size()));
    QCOMPARE(NuovoId(QStringLiteral("ESAMI")), 42);
    QCOMPARE(NuovoId(QStringLiteral("ATLETI")), 10);
    QCOMPARE(NuovoId(QStringLiteral("UTENTI")), 1);
    // Run again, it leaves the sequences where they are.
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(NuovoId(QStringLiteral("ESAMI")), 43);
}

void TestConnessione::colonnaPasswordAllargata_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("testo variabile stretto") << QStringLiteral("VARCHAR(16)");
    QTest::newRow("testo fisso") << QStringLiteral("CHAR(20)");
}

void TestConnessione::colonnaPasswordAllargata()
{
    QFETCH(QString, tipo);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("DROP TABLE UTENTI"));
    QVERIFY_SQL(db, QStringLiteral("CREATE TABLE UTENTI (ID INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(10), PSW ") +
                        tipo + QStringLiteral(", AMMINISTRATORE SMALLINT, DOTTORE_ID INTEGER)"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE) VALUES (1, 'vecchio', "
                                   "'Chiara', 1)"));
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(db.conta(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                                     "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'UTENTI' AND "
                                     "R.RDB$FIELD_NAME = 'PSW'")),
             255);
    // The old account logs in with its clear password, which is then replaced by its hash.
    TF_Login login;
    login.MLE_User->setText(QStringLiteral("vecchio"));
    login.MLE_Password->setText(QStringLiteral("Chiara"));
    login.B_OKClick();
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QVERIFY(EHashPassword(db.valore(QStringLiteral("SELECT PSW FROM UTENTI")).toString()));
}

void TestConnessione::passwordInChiaroEsatta_data()
{
    QTest::addColumn<QString>("memorizzata");
    QTest::addColumn<QString>("digitata");
    QTest::addColumn<bool>("accettata");
    QTest::newRow("uguale") << "Chiara"
                            << "Chiara" << true;
    QTest::newRow("vuota") << "Chiara"
                           << "" << false;
    QTest::newRow("più corta") << "Chiara"
                               << "Chiar" << false;
    QTest::newRow("più lunga") << "Chiara"
                               << "Chiara1" << false;
    QTest::newRow("spazio in coda") << "Chiara"
                                    << "Chiara " << false;
    QTest::newRow("maiuscole") << "Chiara"
                               << "chiara" << false;
    QTest::newRow("prefisso della memorizzata") << "Chiara"
                                                << "C" << false;
    QTest::newRow("memorizzata vuota, digitata vuota") << ""
                                                       << "" << true;
    QTest::newRow("memorizzata vuota, digitata piena") << ""
                                                       << "x" << false;
    QTest::newRow("accenti") << "perché"
                             << "perche" << false;
}

void TestConnessione::passwordInChiaroEsatta()
{
    QFETCH(QString, memorizzata);
    QFETCH(QString, digitata);
    QFETCH(bool, accettata);
    QCOMPARE(VerificaPassword(digitata, memorizzata), accettata);
}

QTEST_MAIN(TestConnessione)
#include "tst_connessione.moc"
