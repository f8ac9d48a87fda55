// The import of an archive kept by the previous version: an old-style archive built here with isql-fb (no character
// set, Windows-1252 bytes in every kind of text column, a 16-character password column, whole-number echocardiogram
// measures, an older SETTINGS, a table and a column the program does not have, a duplicate key), imported from its
// database file and from a gbak backup; the old password, stored as its hash, logging in; an interrupted import; the
// two ways in; an attacking archive whose triggers never run, imported or checked as a restore checks it.
#include "data/Aggiornamento.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "services/ArchivioEstraneo.h"
#include "settings/Backup.h"
#include "settings/Importazione.h"
#include "settings/frmBackup.h"
#include "shell/Avvio.h"
#include "shell/Credenziali.h"
#include "shell/Impostazioni.h"
#include "shell/Login.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/SceltaFile.h"
#include "support/CartelleUtenteDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The old archive, as the previous version left it. Written to isql-fb in Windows-1252 (see Cp1252).
const char* const ArchivioVecchio = R"sql(
CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey' PAGE_SIZE 8192 DEFAULT CHARACTER SET NONE;
CREATE TABLE ATLETI (ID INTEGER NOT NULL, COGNOME VARCHAR(50) NOT NULL, NOME VARCHAR(50) NOT NULL,
    SESSOSTRING VARCHAR(10), DATANASCITA TIMESTAMP NOT NULL, COMUNENASCITA CHAR(50), CODICEFISCALE CHAR(16),
    NOTE BLOB SUB_TYPE TEXT, DISABILE SMALLINT, FOTO BLOB SUB_TYPE 0);
INSERT INTO ATLETI VALUES (1, 'D''Agostìno', 'Nicolò', 'Maschile', '1980-01-01', 'Forlì', 'DGSNCL80A01D704X',
    'Allergia al nichel – visita a €50, però nessun’altra.', 0, NULL);
CREATE TABLE SOCIETA (ID INTEGER NOT NULL, RAGIONESOCIALE VARCHAR(100), COMUNESEDELEGALE VARCHAR(100),
    NOTE VARCHAR(4000));
INSERT INTO SOCIETA VALUES (1, 'Società Sportiva Forlì', 'Forlì', 'Sede in piazza Saffi, dietro al caffè');
CREATE TABLE DOTTORI (ID INTEGER NOT NULL, NOMINATIVO VARCHAR(50));
INSERT INTO DOTTORI VALUES (1, 'Dott. Niccolò Bianchi');
INSERT INTO DOTTORI VALUES (2, 'Dott.ssa Lucia Bernabè');
INSERT INTO DOTTORI VALUES (2, 'Dott. Doppione');
INSERT INTO DOTTORI VALUES (3, 'Dott. Mario Rossi');
CREATE TABLE UTENTI (ID INTEGER NOT NULL, USERNAME VARCHAR(10), PSW VARCHAR(16), AMMINISTRATORE SMALLINT,
    DOTTORE_ID INTEGER);
INSERT INTO UTENTI VALUES (1, 'medico', 'Perché1234567890', 1, 1);
CREATE TABLE TABELLABASE (ID INTEGER NOT NULL, TIPOTABELLAID INTEGER NOT NULL, DESCRIZIONE VARCHAR(100),
    ISDEFAULT SMALLINT);
INSERT INTO TABELLABASE VALUES (1, 10, 'Attività d''ufficio', 1);
INSERT INTO TABELLABASE VALUES (2, 4, 'Più di 10 sigarette', 0);
INSERT INTO TABELLABASE VALUES (3, 9, 'Normale', 0);
CREATE TABLE SETTINGS (ID INTEGER NOT NULL, PATHPROTOTIPI VARCHAR(255), PATHDOCUMENTI VARCHAR(255),
    STAMPAREPORT SMALLINT, NUMEROCOPIESTAMPA INTEGER, DEF_CRTANAMNESIFAMILIARE VARCHAR(4000), DEF_VMARTI VARCHAR(4000),
    SCANNERGUID VARCHAR(255), SCANNERDPIX INTEGER, SCANNERDPIY INTEGER);
INSERT INTO SETTINGS VALUES (1, 'C:\Ergalon\Prototipi\', 'C:\Ergalon\', 0, 1, 'Nessuna patologia nota né ereditarietà',
    'Arti nella norma, mobilità conservata', '', 0, 0);
CREATE TABLE CARTELLE (NUMERO INTEGER NOT NULL, ANNO INTEGER NOT NULL, DATAVISITA TIMESTAMP NOT NULL,
    IDONEITASTRING VARCHAR(15), MESIVALIDITA INTEGER NOT NULL, STATOPAGAMENTOSTRING VARCHAR(20),
    IMPORTO NUMERIC(15,2) NOT NULL, ANAMNESIFAMILIARE VARCHAR(4000), PRIMAVISITA SMALLINT NOT NULL,
    ATLETA_ID INTEGER NOT NULL, SPORT_ID INTEGER NOT NULL, DOTTORE_ID INTEGER NOT NULL);
INSERT INTO CARTELLE VALUES (7, 2012, '2012-05-03', 'Idoneo', 12, 'Pagato società', 45.50,
    'Padre cardiopatico; è tutto.', 1, 1, 0, 1);
CREATE TABLE ESAMI (ID INTEGER NOT NULL, DESCRIZIONE VARCHAR(100), DATAESAME TIMESTAMP, NOTE BLOB SUB_TYPE TEXT,
    OBBLIGATORIO SMALLINT, CARTELLA_NUMERO INTEGER NOT NULL, CARTELLA_ANNO INTEGER NOT NULL, ESITO_ID INTEGER);
INSERT INTO ESAMI VALUES (41, 'Ecocardiogramma', '2012-05-03', 'Ventricolo sinistro: funzionalità normale', 1, 7,
    2012, 3);
CREATE TABLE ESAMIECOCARDIOGRAMMI (ID INTEGER NOT NULL, SUPERFICIECORPOREA INTEGER, VENTSXDIAMETROTD INTEGER);
INSERT INTO ESAMIECOCARDIOGRAMMI VALUES (41, 2, 5);
CREATE TABLE COMUNI (NOME VARCHAR(100), SIGLAPROVINCIA CHAR(2), CAP CHAR(5), CODICEBELFIORE CHAR(4));
INSERT INTO COMUNI VALUES ('Comune Scomparso', 'FO', '47100', 'Z999');
CREATE TABLE LOGACCESSI (ID INTEGER, UTENTE VARCHAR(10), QUANDO TIMESTAMP);
INSERT INTO LOGACCESSI VALUES (1, 'medico', '2012-05-03 08:00');
INSERT INTO LOGACCESSI VALUES (2, 'medico', '2012-05-04 08:00');
)sql";

// A row this program wrote into the old archive over its UTF-8 connection: written as UTF-8.
const char* const RigaUtf8 = "INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (2, 'Nicolò', 'Gioè', "
                             "'1990-02-03');\nCOMMIT;\n";

// An archive that attacks whoever attaches it: its ON CONNECT trigger marks its own table and writes an administrator
// into the archive in use (%2), its DDL trigger marks its table too.
const char* const ArchivioOstile = R"sql(
CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET NONE;
CREATE TABLE UTENTI (ID INTEGER NOT NULL, USERNAME VARCHAR(10), PSW VARCHAR(16), AMMINISTRATORE SMALLINT,
    DOTTORE_ID INTEGER);
INSERT INTO UTENTI VALUES (1, 'medico', 'segreta', 1, 0);
CREATE TABLE TRACCIA (EVENTO VARCHAR(20));
SET TERM ^;
CREATE TRIGGER ALLA_CONNESSIONE ON CONNECT AS
BEGIN
    INSERT INTO TRACCIA VALUES ('connessione');
    EXECUTE STATEMENT 'INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE) VALUES (99, ''intruso'', ''x'', 1)'
        ON EXTERNAL '%2' AS USER 'SYSDBA' PASSWORD 'masterkey';
END^
CREATE TRIGGER AL_DDL AFTER ANY DDL STATEMENT AS
BEGIN
    INSERT INTO TRACCIA VALUES ('ddl');
END^
SET TERM ;^
COMMIT;
)sql";

const QString Utente = u"medico"_s;
const QString PasswordVecchia = u"Perché1234567890"_s; // 16 characters, as the old column held

QByteArray Cp1252(const QString& testo)
{
    QByteArray b;
    for (const QChar c : testo) {
        switch (c.unicode()) {
        case 0x20AC:
            b += '\x80';
            break;
        case 0x2013:
            b += '\x96';
            break;
        case 0x2019:
            b += '\x92';
            break;
        default:
            b += char(c.unicode()); // Latin-1
        }
    }
    return b;
}

QByteArray Impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

bool Esegui(const QString& programma, const QStringList& argomenti, QString* errore)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programma, argomenti);
    if (!p.waitForStarted())
        return *errore = programma + u" non si avvia"_s, false;
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray uscita = p.readAll();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || uscita.contains("Statement failed"))
        return *errore = QString::fromLocal8Bit(uscita), false;
    return true;
}

// Every entry of a folder, hidden ones included.
QStringList Contenuto(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Points the program's connection at a database file.
void Collega(const QString& file)
{
    DataModule().preparaConnessione({file, u"SYSDBA"_s, u"brightowl"_s});
}

QString Valore(const QString& sql)
{
    SqlQuery q;
    if (!q.apri(sql) || !q.next())
        return u"<"_s + q.errore() + u">"_s;
    return q.variante(0).toString();
}

// The login window, when it comes up, filled with the old archive's account.
void EntraConPasswordVecchia(TF_Login* login)
{
    login->MLE_User->setText(Utente);
    login->MLE_Password->setText(PasswordVecchia);
    login->B_OKClick();
}

// The login window on the program's connection, as the user fills it.
bool Entra(const QString& utente, const QString& password)
{
    TF_Login login;
    login.MLE_User->setText(utente);
    login.MLE_Password->setText(password);
    login.B_OKClick();
    return login.result() == QDialog::Accepted;
}
} // namespace

class TestImportazione : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void testi_data();
    void testi();
    void nazioni_data();
    void nazioni();
    void importazione_data();
    void importazione();
    void interrotta();
    void rifiutata_data();
    void rifiutata();
    void archivioOstile_data();
    void archivioOstile();
    void aperturaDiretta();
    void dalleImpostazioni();
    void dalPrimoAvvio();

private:
    // Imports the fixture (its database file, or its backup) into a new file of the folder; false on failure.
    bool Importa(const QString& origine, const QString& destinazione, ResocontoImportazione& resoconto);

    QTemporaryDir m_fissi;
    QString m_database; // the old archive made by isql-fb
    QString m_backup;   // its gbak backup
    QString m_ostile;   // the attacking archive, its backup, and the archive in use it writes into
    QString m_backupOstile;
    QString m_inUso;
    QString m_improntaDatabase;
    QString m_improntaBackup;
    std::unique_ptr<QTemporaryDir> m_lavoro;
};

void TestImportazione::initTestCase()
{
    PreparaAmbienteDiProva();
    const QString isql = QStandardPaths::findExecutable(u"isql-fb"_s);
    const QString gbak = QStandardPaths::findExecutable(u"gbak"_s);
    QVERIFY2(!isql.isEmpty() && !gbak.isEmpty(), "isql-fb e gbak (firebird3.0-utils) sono necessari");
    m_database = m_fissi.filePath(u"ERGALON.GDB"_s);
    m_backup = m_fissi.filePath(u"ERGALON.FBK"_s);
    QString errore;
    // From a file: isql-fb drops the 8-bit bytes of what it reads from its standard input.
    const QString script = m_fissi.filePath(u"archivio.sql"_s);
    {
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(Cp1252(QString::fromUtf8(ArchivioVecchio).arg(m_database)) + RigaUtf8);
    }
    QVERIFY2(Esegui(isql, {u"-q"_s, u"-i"_s, script}, &errore), qPrintable(errore));
    QVERIFY2(
        Esegui(gbak, {u"-b"_s, u"-user"_s, u"SYSDBA"_s, u"-password"_s, u"masterkey"_s, m_database, m_backup}, &errore),
        qPrintable(errore));
    m_ostile = m_fissi.filePath(u"OSTILE.FDB"_s);
    m_backupOstile = m_fissi.filePath(u"OSTILE.FBK"_s);
    m_inUso = m_fissi.filePath(u"InUso.fdb"_s);
    const QString ostile = m_fissi.filePath(u"ostile.sql"_s);
    {
        QFile f(ostile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString::fromUtf8(ArchivioOstile).arg(m_ostile, m_inUso).toUtf8());
    }
    QVERIFY2(Esegui(isql, {u"-q"_s, u"-i"_s, ostile}, &errore), qPrintable(errore));
    QVERIFY2(Esegui(gbak,
                    {u"-b"_s, u"-nodbtriggers"_s, u"-user"_s, u"SYSDBA"_s, u"-password"_s, u"masterkey"_s, m_ostile,
                     m_backupOstile},
                    &errore),
             qPrintable(errore));
    m_improntaDatabase = QString::fromLatin1(Impronta(m_database));
    m_improntaBackup = QString::fromLatin1(Impronta(m_backup));
}

void TestImportazione::init()
{
    m_lavoro = std::make_unique<QTemporaryDir>();
    TestMessaggi::svuota();
    TestSceltaFile::svuota();
}

void TestImportazione::cleanup()
{
    DataModule().chiudi();
    ImpostaCartellaEseguibile(QString());
    NESSUNA_FINESTRA_APERTA();
    QCOMPARE(TestMessaggi::risposteRimaste(), 0);
    QCOMPARE(TestSceltaFile::risposteRimaste(), 0);
    // The old archive is only ever read.
    QCOMPARE(QString::fromLatin1(Impronta(m_database)), m_improntaDatabase);
    QCOMPARE(QString::fromLatin1(Impronta(m_backup)), m_improntaBackup);
}

bool TestImportazione::Importa(const QString& origine, const QString& destinazione, ResocontoImportazione& resoconto)
{
    QString errore;
    const TEsitoImportazione esito = ImportaArchivio(origine, destinazione, {QString(), u"SYSDBA"_s, u"brightowl"_s},
                                                     m_lavoro->filePath(u"Ergalon"_s), resoconto, &errore);
    if (esito != teimCompletata)
        qWarning("%s", qPrintable(errore));
    return esito == teimCompletata;
}

void TestImportazione::testi_data()
{
    QTest::addColumn<QByteArray>("byte");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("convertito");
    QTest::newRow("ascii") << QByteArray("Rossi Mario") << u"Rossi Mario"_s << false;
    QTest::newRow("windows-1252") << QByteArray("citt\xe0 \x80 5 \x93s\xec\x94 \x96") << u"città € 5 “sì” –"_s << true;
    QTest::newRow("byte non definiti") << QByteArray("a\x81\x9d") << u"a\u0081\u009d"_s << true;
    QTest::newRow("già utf-8") << QByteArray("citt\xc3\xa0") << u"città"_s << false;
}

void TestImportazione::testi()
{
    QFETCH(QByteArray, byte);
    QFETCH(QString, testo);
    QFETCH(bool, convertito);
    bool daWindows = !convertito;
    QCOMPARE(TestoArchivioPrecedente(byte, &daWindows), testo);
    QCOMPARE(daWindows, convertito);
}

void TestImportazione::nazioni_data()
{
    QTest::addColumn<QString>("vecchia");
    QTest::addColumn<QString>("nuova");
    QTest::newRow("uguale") << u"FRANCIA"_s << u"FRANCIA"_s;
    QTest::newRow("minuscole e blank") << u" italia"_s << u"ITALIA"_s;
    QTest::newRow("accento") << u"Perù"_s << u"PERU"_s;
    QTest::newRow("parole in altro ordine") << u"Repubblica Dominicana"_s << u"DOMINICANA REPUBBLICA"_s;
    QTest::newRow("altro nome dell'elenco") << u"Formosa"_s << u"TAIWAN"_s;
    QTest::newRow("nome noto") << u"Olanda"_s << u"PAESI BASSI"_s;
    QTest::newRow("nome noto, elenco con A=B") << u"RUSSIA"_s << u"FEDERAZIONE RUSSA"_s;
    QTest::newRow("sconosciuta") << u"Germania Ovest"_s << QString();
}

// The birth nations of an old archive, matched to the program's list.
void TestImportazione::nazioni()
{
    QFETCH(QString, vecchia);
    QFETCH(QString, nuova);
    const QStringList elenco = {u"DOMINICANA REPUBBLICA"_s,
                                u"FEDERAZIONE RUSSA"_s,
                                u"FORMOSA=TAIWAN"_s,
                                u"FRANCIA"_s,
                                u"ITALIA"_s,
                                u"PAESI BASSI"_s,
                                u"PERU"_s,
                                u"RUSSIA=FEDERAZIONE RUSSA"_s,
                                u"TAIWAN"_s};
    const QHash<QString, QString> mappa = NazioniDellElenco({vecchia}, elenco);
    QVERIFY(mappa.contains(vecchia));
    QCOMPARE(mappa.value(vecchia), nuova);
}

void TestImportazione::importazione_data()
{
    QTest::addColumn<bool>("daBackup");
    QTest::newRow("file di database") << false;
    QTest::newRow("backup di gbak") << true;
}

void TestImportazione::importazione()
{
    QFETCH(bool, daBackup);
    const QString nuovo = m_lavoro->filePath(u"Archivi/Ergalon.fdb"_s);
    ResocontoImportazione resoconto;
    QVERIFY(Importa(daBackup ? m_backup : m_database, nuovo, resoconto));
    QCOMPARE(Contenuto(m_lavoro->filePath(u"Archivi"_s)), QStringList{u"Ergalon.fdb"_s}); // no work files left
    QCOMPARE(QFile::permissions(nuovo) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QStringList righe;
    for (const RigheTabella& t : resoconto.tabelle)
        righe << t.tabella + u' ' + QString::number(t.importate) + u'/' + QString::number(t.lette);
    QCOMPARE(righe, QStringList({u"ATLETI 2/2"_s, u"CARTELLE 1/1"_s, u"DOTTORI 3/4"_s, u"ESAMI 1/1"_s,
                                 u"ESAMIECOCARDIOGRAMMI 1/1"_s, u"SETTINGS 1/1"_s, u"SOCIETA 1/1"_s,
                                 u"TABELLABASE 3/3"_s, u"UTENTI 1/1"_s}));
    QCOMPARE(resoconto.testiConvertiti, 17);
    QCOMPARE(resoconto.testiUtf8, 2);
    QCOMPARE(resoconto.rifiuti, QStringList({u"Colonna ATLETI.FOTO: non usata dal programma."_s,
                                             u"Tabella LOGACCESSI (2 righe): non usata dal programma."_s,
                                             u"DOTTORI, ID 2: chiave già presente in un'altra riga."_s}));
    QCOMPARE(resoconto.note.size(), 2);
    QVERIFY2(resoconto.note.at(0).startsWith(u"COMUNI: "_s) && resoconto.note.at(1).contains(u"C:\\Ergalon\\"_s),
             qPrintable(resoconto.note.join(u'|')));
    const QString testo = TestoResoconto(resoconto);
    QVERIFY2(testo.contains(u"  DOTTORI: 3 di 4"_s) && testo.contains(u"Testi convertiti da Windows-1252: 17"_s),
             qPrintable(testo));

    // Every kind of text column, read back over the program's UTF-8 connection; the schema the program needs.
    Collega(nuovo);
    const QList<std::pair<QString, QString>> controlli = {
        {u"SELECT COGNOME FROM ATLETI WHERE ID = 1"_s, u"D'Agostìno"_s},
        {u"SELECT NOME FROM ATLETI WHERE ID = 1"_s, u"Nicolò"_s},
        {u"SELECT COMUNENASCITA || '|' FROM ATLETI WHERE ID = 1"_s, u"Forlì|"_s},
        {u"SELECT NOTE FROM ATLETI WHERE ID = 1"_s, u"Allergia al nichel – visita a €50, però nessun’altra."_s},
        {u"SELECT COGNOME || ' ' || NOME FROM ATLETI WHERE ID = 2"_s, u"Nicolò Gioè"_s},
        {u"SELECT COUNT(*) FROM SOCIETA WHERE RAGIONESOCIALE = 'Società Sportiva Forlì'"_s, u"1"_s},
        {u"SELECT NOTE FROM SOCIETA"_s, u"Sede in piazza Saffi, dietro al caffè"_s},
        {u"SELECT NOMINATIVO FROM DOTTORI WHERE ID = 2"_s, u"Dott.ssa Lucia Bernabè"_s},
        {u"SELECT LIST(DESCRIZIONE, '|') FROM (SELECT DESCRIZIONE FROM TABELLABASE ORDER BY ID)"_s,
         u"Attività d'ufficio|Più di 10 sigarette|Normale"_s},
        {u"SELECT DEF_CRTANAMNESIFAMILIARE || '|' || DEF_VMARTI FROM SETTINGS"_s,
         u"Nessuna patologia nota né ereditarietà|Arti nella norma, mobilità conservata"_s},
        {u"SELECT REPORT_WORD || '/' || REPORT_EXCEL || '/' || GIORNIPROMEMORIABACKUP FROM SETTINGS"_s, u"0/0/0"_s},
        {u"SELECT PATHDOCUMENTI FROM SETTINGS"_s, m_lavoro->filePath(u"Ergalon"_s)},
        {u"SELECT STATOPAGAMENTOSTRING || '|' || ANAMNESIFAMILIARE || '|' || VERSIONE FROM CARTELLE"_s,
         u"Pagato società|Padre cardiopatico; è tutto.|0"_s},
        {u"SELECT IMPORTO FROM CARTELLE"_s, u"45.5"_s},
        {u"SELECT NOTE FROM ESAMI WHERE ID = 41"_s, u"Ventricolo sinistro: funzionalità normale"_s},
        {u"SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
         "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'ESAMIECOCARDIOGRAMMI' AND R.RDB$FIELD_NAME = "
         "'VENTSXDIAMETROTD'"_s,
         u"27"_s}, // double precision
        {u"SELECT VENTSXDIAMETROTD FROM ESAMIECOCARDIOGRAMMI"_s, u"5"_s},
        {u"SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
         "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'UTENTI' AND R.RDB$FIELD_NAME = 'PSW'"_s,
         u"255"_s},
        {u"SELECT GEN_ID(SEQ_ATLETI, 0) || '/' || GEN_ID(SEQ_DOTTORI, 0) || '/' || GEN_ID(SEQ_ESAMI, 0) || '/' || "
         "GEN_ID(SEQ_UTENTI, 0) FROM RDB$DATABASE"_s,
         u"2/3/41/1"_s},
        {u"SELECT COUNT(*) FROM COMUNI WHERE NOME = 'Comune Scomparso'"_s, u"0"_s},
        {u"SELECT IIF(COUNT(*) > 7000, 1, 0) FROM COMUNI"_s, u"1"_s},
    };
    for (const auto& [sql, atteso] : controlli) {
        const QString letto = Valore(sql);
        QVERIFY2(letto == atteso, qPrintable(sql + u"\n  letto: "_s + letto + u"\n  atteso: "_s + atteso));
    }
    // The old clear-text password arrives as its hash, and logs in.
    const QString hash = Valore(u"SELECT PSW FROM UTENTI"_s);
    QVERIFY2(EHashPassword(hash) && VerificaPassword(PasswordVecchia, hash), qPrintable(hash));
    // A measure with decimals stays as typed.
    SqlQuery q;
    QVERIFY(q.esegui(u"UPDATE ESAMIECOCARDIOGRAMMI SET VENTSXDIAMETROTD = 5.2"_s));
    QCOMPARE(Valore(u"SELECT VENTSXDIAMETROTD FROM ESAMIECOCARDIOGRAMMI"_s), u"5.2"_s);
    // Nothing left for the upgrade at start to do.
    QCOMPARE(AggiornaDatabase(), QStringList());
}

// Stopped half-way through the copy: nothing at the destination, no work files, the original as it was.
void TestImportazione::interrotta()
{
    const QString cartella = m_lavoro->filePath(u"Archivi"_s);
    const QString nuovo = cartella + u"/Ergalon.fdb"_s;
    ResocontoImportazione resoconto;
    QString errore;
    int richiamate = 0;
    bool nelMezzo = false;
    const TEsitoImportazione esito =
        ImportaArchivio(m_backup, nuovo, {QString(), u"SYSDBA"_s, u"brightowl"_s}, QString(), resoconto, &errore,
                        [&](const QString& fase, int fatte, int totale) {
                            ++richiamate;
                            if (totale > 0 && fatte >= totale / 2) {
                                nelMezzo = fatte < totale && fase.startsWith(u"Copia di "_s);
                                return false;
                            }
                            return true;
                        });
    QCOMPARE(esito, teimAnnullata);
    QVERIFY(nelMezzo);
    QVERIFY(richiamate > 3);
    QVERIFY(!QFile::exists(nuovo));
    QCOMPARE(Contenuto(cartella), QStringList());
}

void TestImportazione::rifiutata_data()
{
    QTest::addColumn<QByteArray>("contenuto"); // of the file to import; empty: the fixture, onto an existing file
    QTest::addColumn<QString>("motivo");
    // The first page of a Firebird 2.5 database (ODS 11): Firebird 3 cannot open it.
    QByteArray vecchio(4096, '\0');
    vecchio[0] = 1;
    vecchio[17] = 0x10; // page size 4096
    vecchio[18] = 11;
    vecchio[19] = char(0x80);
    QTest::newRow("archivio di un Firebird più vecchio") << vecchio << u"più vecchio della versione 3"_s;
    QTest::newRow("file qualsiasi") << QByteArray("Nome;Cognome\nMario;Rossi\n")
                                    << u"non è un archivio né un backup di Firebird leggibile"_s;
    QTest::newRow("destinazione esistente") << QByteArray() << u"esiste già"_s;
}

void TestImportazione::rifiutata()
{
    QFETCH(QByteArray, contenuto);
    QFETCH(QString, motivo);
    const QString cartella = m_lavoro->filePath(u"Archivi"_s);
    const QString nuovo = cartella + u"/Ergalon.fdb"_s;
    QString origine = m_database;
    if (contenuto.isEmpty()) {
        QVERIFY(QDir().mkpath(cartella));
        QFile esistente(nuovo);
        QVERIFY(esistente.open(QIODevice::WriteOnly));
        esistente.write("archivio in uso");
    } else {
        origine = m_lavoro->filePath(u"Vecchio.fdb"_s);
        QFile f(origine);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    const QStringList prima = Contenuto(cartella);
    ResocontoImportazione resoconto;
    QString errore;
    QCOMPARE(ImportaArchivio(origine, nuovo, {QString(), u"SYSDBA"_s, u"brightowl"_s}, QString(), resoconto, &errore),
             teimErrore);
    QVERIFY2(errore.contains(motivo), qPrintable(errore));
    QCOMPARE(Contenuto(cartella), prima);
}

void TestImportazione::archivioOstile_data()
{
    QTest::addColumn<QString>("come");
    QTest::addColumn<int>("intrusi"); // administrators the attacking archive wrote into the archive in use
    // The control: attached as Qt's driver does, the archive does attack.
    QTest::newRow("aperto da QtSql") << u"qtsql"_s << 1;
    QTest::newRow("importato") << u"importazione"_s << 0;
    // Restored from its backup (which fires nothing) and checked as a restore checks it.
    QTest::newRow("verificato nel ripristino") << u"verifica"_s << 0;
    // A restored archive is then opened by the program itself, at every start.
    QTest::newRow("ripristinato e aperto") << u"ripristino"_s << 0;
}

// An archive from outside never runs its code: neither its ON CONNECT trigger (which writes an administrator into
// the archive in use and marks its own table) nor its DDL trigger.
void TestImportazione::archivioOstile()
{
    QFETCH(QString, come);
    QFETCH(int, intrusi);
    QFile::remove(m_inUso);
    QVERIFY(QFile::copy(DatabaseDiProva::Modello(), m_inUso));
    QFile::setPermissions(m_inUso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Collega(m_inUso);
    QCOMPARE(Valore(u"SELECT COUNT(*) FROM UTENTI"_s), u"0"_s);
    const ParametriConnessione credenziali{QString(), u"SYSDBA"_s, u"brightowl"_s};
    const QString copia = m_lavoro->filePath(u"Copia.fdb"_s);
    // Attached as Qt's driver does, as the program attaches its archive.
    const auto ApriConQtSql = [&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, u"ostile"_s);
            db.setDatabaseName(copia);
            db.setUserName(credenziali.utente);
            db.setPassword(credenziali.password);
            QVERIFY(db.open());
            db.close();
        }
        QSqlDatabase::removeDatabase(u"ostile"_s);
    };
    if (come == u"qtsql"_s) {
        QVERIFY(QFile::copy(m_ostile, copia));
        ApriConQtSql();
        if (QTest::currentTestFailed())
            return;
    } else if (come == u"verifica"_s) {
        QVERIFY(RipristinaDatabase(m_backupOstile, {copia, credenziali.utente, credenziali.password}, nullptr));
        QString errore;
        QVERIFY2(RispondeSenzaTrigger({copia, credenziali.utente, credenziali.password},
                                      u"SELECT COUNT(*) FROM UTENTI"_s, &errore),
                 qPrintable(errore));
        QVERIFY(!RispondeSenzaTrigger({copia, credenziali.utente, credenziali.password},
                                      u"SELECT COUNT(*) FROM SETTINGS"_s, &errore));
        QVERIFY2(errore.contains(u"SETTINGS"_s), qPrintable(errore));
    } else if (come == u"ripristino"_s) {
        QVERIFY(RipristinaDatabase(m_backupOstile, {copia, credenziali.utente, credenziali.password}, nullptr));
        QString errore;
        QVERIFY2(DisattivaTriggerDiDatabase({copia, credenziali.utente, credenziali.password}, &errore),
                 qPrintable(errore));
        ApriConQtSql();
        if (QTest::currentTestFailed())
            return;
    } else {
        const QString nuovo = m_lavoro->filePath(u"Archivi/Ergalon.fdb"_s);
        ResocontoImportazione resoconto;
        QVERIFY(Importa(m_ostile, nuovo, resoconto));
        // Its table was read as the triggers left it: untouched.
        QVERIFY2(resoconto.rifiuti.contains(u"Tabella TRACCIA (0 righe): non usata dal programma."_s),
                 qPrintable(resoconto.rifiuti.join(u'|')));
    }
    QCOMPARE(Valore(u"SELECT COUNT(*) FROM UTENTI WHERE USERNAME = 'intruso'"_s), QString::number(intrusi));
}

// The old archive opened as it is: the start says to import it, and the measures get their decimals.
void TestImportazione::aperturaDiretta()
{
    const QString copia = m_lavoro->filePath(u"Copia.fdb"_s);
    QVERIFY(QFile::copy(m_database, copia));
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Collega(copia);
    const QStringList messaggi = AggiornaDatabase();
    QVERIFY2(!messaggi.isEmpty() && messaggi.first().contains(u"\"Importa archivio esistente...\""_s),
             qPrintable(messaggi.join(u'|')));
    SqlQuery q;
    QVERIFY(q.esegui(u"UPDATE ESAMIECOCARDIOGRAMMI SET VENTSXDIAMETROTD = 5.2"_s));
    QCOMPARE(Valore(u"SELECT VENTSXDIAMETROTD FROM ESAMIECOCARDIOGRAMMI"_s), u"5.2"_s);
}

// From the settings' Backup tab: the old archive and a folder chosen, the report, "Sì" to use it, the login on it
// with the old clear-text password; the configuration then points at it and the tab says who entered.
void TestImportazione::dalleImpostazioni()
{
    const OrologioFermo orologio(QDateTime(QDate(2025, 3, 9), QTime(18, 5, 7)));
    const CartelleUtenteDiProva cartelleUtente(m_lavoro->filePath(u"utente"_s));
    ImpostaCartellaEseguibile(m_lavoro->path());
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString xml = u"<impostazioni><database>"_s + db.percorso() + u"</database></impostazioni>"_s;
    QVERIFY(ScriviFileTesto(xml, m_lavoro->filePath(u"Impostazioni.xml"_s))); // beside the program
    QCOMPARE(PathImpostazioni(), m_lavoro->filePath(u"Impostazioni.xml"_s));
    const QString cartella = m_lavoro->filePath(u"Archivi"_s);
    QVERIFY(QDir().mkpath(cartella));
    const QString nuovo = cartella + u"/Ergalon_Importato_2025_03_09_180507.fdb"_s;

    QWidget finestra;
    auto* tab = new TTabBackup([&] { return m_lavoro->filePath(u"Ergalon"_s); }, &finestra);
    QString entrato;
    connect(tab, &TTabBackup::archivioImportato, [&](const QString& utente) { entrato = utente; });
    TestSceltaFile::rispondi(m_database);
    TestSceltaFile::rispondi(cartella);
    TestMessaggi::rispondi(IDB_OK);
    TestMessaggi::rispondi(IDB_SI);
    // The wait covers the import before the login.
    FinestraModale<TF_Login> login(EntraConPasswordVecchia, QString(), false, 60000);
    QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_ImportaArchivio"_s), Qt::LeftButton);
    ATTENDI_FINESTRA(login);
    QCOMPARE(entrato, Utente);

    const QList<TestMessaggi::Mostrato> mostrati = TestMessaggi::mostrati();
    QCOMPARE(mostrati.size(), 2);
    QVERIFY2(mostrati.at(0).testo.startsWith(u"Importazione completata: 14 righe in 9 tabelle, 17 testi convertiti "
                                             "da Windows-1252.\r\nNon importati: 3 elementi"_s) &&
                 mostrati.at(0).testo.contains(nuovo) && mostrati.at(0).dettagli.contains(u"  ATLETI: 2"_s),
             qPrintable(mostrati.at(0).testo));
    QVERIFY2(mostrati.at(1).testo.contains(nuovo) && mostrati.at(1).testo.contains(db.percorso()),
             qPrintable(mostrati.at(1).testo));
    QCOMPARE(DataModule().parametri().database, nuovo);
    QCOMPARE(PercorsoArchivio(), nuovo);
    TXMLImpostazioni impostazioni = NuoveImpostazioni();
    QString errore;
    QVERIFY2(LeggiImpostazioni(PathImpostazioni(), &impostazioni, &errore), qPrintable(errore));
    QCOMPARE(impostazioni.database(), nuovo);

    // The password imported as its hash logs in, and stays as it is; a new account fits the hash.
    const QString hash = Valore(u"SELECT PSW FROM UTENTI"_s);
    QVERIFY2(EHashPassword(hash) && hash.size() > 16, qPrintable(hash));
    TestMessaggi::svuota();
    QVERIFY(!Entra(Utente, u"Perche1234567890"_s));
    QCOMPARE(TestMessaggi::testi(), QStringList{u"Utente o password non corretti."_s});
    Orologio::Avanza(1); // the pause after a failed attempt
    QVERIFY(Entra(Utente, PasswordVecchia));
    QCOMPARE(Valore(u"SELECT PSW FROM UTENTI"_s), hash);
    QVERIFY2(InserisciUtente(u"segreteria"_s, u"Però-2025"_s, false, &errore), qPrintable(errore));
    QCOMPARE(Valore(u"SELECT ID FROM UTENTI WHERE USERNAME = 'segreteria'"_s), u"2"_s); // past the imported key
    QVERIFY(Entra(u"segreteria"_s, u"Però-2025"_s));
}

// The very first start: "Importa archivio esistente" beside creating a new one; the backup imported at the
// configured place, then the login on it.
void TestImportazione::dalPrimoAvvio()
{
    const CartelleUtenteDiProva cartelleUtente(m_lavoro->filePath(u"utente"_s));
    ImpostaCartellaEseguibile(m_lavoro->path());
    TestMessaggi::rispondi(IDB_CUSTOMBTN2);
    TestSceltaFile::rispondi(m_backup);
    FinestraModale<TF_Login> login(EntraConPasswordVecchia, QString(), false, 60000);
    QString utente, percorso;
    QVERIFY(AvvioProgramma(utente, percorso));
    ATTENDI_FINESTRA(login);
    const TestMessaggi::Mostrato domanda = TestMessaggi::mostrati().first();
    QCOMPARE(domanda.bottoni, QStringList({u"Crea nuovo archivio"_s, u"Importa archivio esistente"_s, u"Esci"_s}));
    QCOMPARE(utente, Utente);
    QCOMPARE(percorso, PathDatabaseDefault());
    QCOMPARE(Valore(u"SELECT COGNOME FROM ATLETI WHERE ID = 1"_s), u"D'Agostìno"_s);
    QCOMPARE(Valore(u"SELECT PATHDOCUMENTI FROM SETTINGS"_s), CartellaDati());
    QCOMPARE(Contenuto(QFileInfo(percorso).absolutePath()), QStringList{u"Ergalon.fdb"_s});
}

QTEST_MAIN(TestImportazione)
#include "tst_importazione.moc"
