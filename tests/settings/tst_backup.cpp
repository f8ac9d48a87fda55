// The backup archive: the database copied by the engine's own backup (also while another connection writes) and
// the whole central folder, restored into a new folder byte for byte with every table's rows; encryption; names
// that would leave the restore folder; the tab's controls and messages.
#include "data/Orologio.h"
#include "data/Query.h"
#include "settings/Backup.h"
#include "settings/CifraturaBackup.h"
#include "settings/Impostazioni.h"
#include "settings/frmBackup.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/SceltaFile.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"
#include "support/ServerDiProva.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <thread>
#include <tuple>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
// Ten files over two levels of sub-folders, of the kinds the practice keeps (one empty, names with blanks and
// accents, a picture, a PDF-like file).
QStringList CreaAlbero(const QString& radice)
{
    const QStringList nomi = {u"Prototipi/Ricevuta.xml"_s,
                              u"Prototipi/CartellaSanitaria.xml"_s,
                              u"Immagini/logo.png"_s,
                              u"Documenti/Atleti/ROSSI MARIO 01_02_2000/1 2024/Certificato.pdf"_s,
                              u"Documenti/Atleti/ROSSI MARIO 01_02_2000/1 2024/scansione.jpg"_s,
                              u"Documenti/Atleti/D'ANGELO NICOLÒ 03_04_2005/note vuote.txt"_s,
                              u"Documenti/Atleti/D'ANGELO NICOLÒ 03_04_2005/2 2025/Ricevuta.pdf"_s,
                              u"leggimi.txt"_s,
                              u"Documenti/elenco.csv"_s,
                              u"Immagini/firma.jpeg"_s};
    quint32 seme = 7;
    for (int i = 0; i < nomi.size(); ++i) {
        const QString percorso = radice + u'/' + nomi.at(i);
        QDir().mkpath(QFileInfo(percorso).absolutePath());
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        if (nomi.at(i).endsWith(u"vuote.txt"_s))
            continue;
        QByteArray dati;
        for (int n = 0; n < 20000 + i * 3000; ++n) {
            seme = seme * 1103515245u + 12345u;
            dati.append(i % 2 ? char(seme >> 24) : char('a' + (seme >> 28)));
        }
        f.write(dati);
    }
    return nomi;
}

QByteArray Contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illeggibile>");
}

// Every row of every table of the program, each as "TABLE|v1|v2...", sorted.
QStringList Righe(QSqlDatabase db)
{
    QStringList tabelle;
    QSqlQuery t(db);
    if (!t.exec(u"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS "
                "NULL ORDER BY 1"_s))
        return {t.lastError().text()};
    while (t.next())
        tabelle << t.value(0).toString();
    QStringList righe;
    for (const QString& tabella : std::as_const(tabelle)) {
        QSqlQuery q(db);
        if (!q.exec(u"SELECT * FROM "_s + tabella))
            return {q.lastError().text()};
        while (q.next()) {
            QString r = tabella;
            for (int c = 0; c < q.record().count(); ++c)
                r += u'|' + (q.isNull(c) ? u"<null>"_s : q.value(c).toString());
            righe << r;
        }
    }
    righe.sort();
    return righe;
}

// A database (a file or "host/port:path") opened on its own connection for the length of a call.
QStringList RigheRipristinate(const QString& file, const ParametriConnessione& credenziali = DataModule().parametri())
{
    QStringList righe;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QIBASE"_s, u"ripristinato"_s);
        db.setDatabaseName(file);
        db.setUserName(credenziali.utente);
        db.setPassword(credenziali.password);
        righe = db.open() ? Righe(db) : QStringList{db.lastError().text()};
        db.close();
    }
    QSqlDatabase::removeDatabase(u"ripristinato"_s);
    return righe;
}

// Every file under a folder with its content, by relative name.
QMap<QString, QByteArray> Albero(const QString& radice)
{
    QMap<QString, QByteArray> albero;
    QDirIterator it(radice, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        albero.insert(QDir(radice).relativeFilePath(file), Contenuto(file));
    }
    return albero;
}

// True when no one but the owner may read any file or folder under (and including) the path.
bool Riservato(const QString& percorso)
{
    constexpr auto Altri =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (QFileInfo(percorso).permissions() & Altri)
        return false;
    QDirIterator it(percorso, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFileInfo(it.next()).permissions() & Altri)
            return false;
    }
    return true;
}

// The names a file or folder holds, hidden ones too.
QStringList Voci(const QString& cartella)
{
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The paths of the work files noted as in progress (by any process of the program).
QStringList LavoriNotati()
{
    const QDir note(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/lavori-in-corso"_s);
    QStringList percorsi;
    for (const QString& nome : note.entryList(QDir::Files))
        percorsi << QString::fromUtf8(Contenuto(note.filePath(nome)));
    return percorsi;
}

// A zip of one entry named nome (a run of zeros, so that it compresses well), with the uncompressed size it
// declares, in its local header and in the central directory alike, set to dichiarata. Also the database copy.
bool ZipConDimensione(const QString& archivio, const char* nome, qint64 vera, quint32 dichiarata)
{
    QString errore;
    const QString copia = archivio + u".fbk"_s;
    if (!CopiaDatabase(DataModule().parametri(), copia, &errore))
        return false;
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    if (!z)
        return false;
    const QByteArray zeri(vera, '\0');
    zip_file_add(z, nome, zip_source_buffer(z, zeri.constData(), zip_uint64_t(zeri.size()), 0), 0);
    zip_file_add(z, NomeCopiaDatabase, zip_source_file(z, QFile::encodeName(copia).constData(), 0, -1), 0);
    if (zip_close(z) != 0)
        return false;
    QFile::remove(copia);
    QByteArray dati = Contenuto(archivio);
    const QByteArray nomeB(nome);
    int cambiati = 0;
    // Local header: size at 22, name at 30; central directory entry: size at 24, name at 46.
    for (const auto& [firma, campo, inizioNome] :
         {std::tuple{QByteArray("PK\x03\x04", 4), 22, 30}, std::tuple{QByteArray("PK\x01\x02", 4), 24, 46}}) {
        for (qsizetype i = dati.indexOf(firma); i >= 0; i = dati.indexOf(firma, i + 4)) {
            if (dati.mid(i + inizioNome, nomeB.size()) != nomeB)
                continue;
            qToLittleEndian(dichiarata, dati.data() + i + campo);
            ++cambiati;
        }
    }
    QFile f(archivio);
    return cambiati == 2 && f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

ParametriBackup Parametri(const QString& destinazione, const QString& radice, const QString& password = QString())
{
    ParametriBackup p;
    p.destinazione = destinazione;
    p.radice = radice;
    p.database = DataModule().parametri();
    p.password = password;
    return p;
}
} // namespace

class TestBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void init() { TestMessaggi::svuota(); }
    void cleanup()
    {
        QCOMPARE(TestMessaggi::risposteRimaste(), 0);
        QCOMPARE(TestSceltaFile::risposteRimaste(), 0);
    }
    void nomi();
    void daNonComprimere_data();
    void daNonComprimere();
    void promemoria_data();
    void promemoria();
    void giroCompleto();
    void conPassword();
    void annullato();
    void limitiRipristino_data();
    void limitiRipristino();
    void backupInterrotto();
    void sostituzioneInterrotta_data();
    void sostituzioneInterrotta();
    void scrittureConcorrenti();
    void dalServer();
    void nomeFuoriCartella();
    void databaseNellaCartella();
    void sostituisci();
    void sostituzioneFallita_data();
    void sostituzioneFallita();
    void schedaSostituisci();
    void scheda();
};

void TestBackup::nomi()
{
    const QDate bisestile(2024, 2, 29);
    QCOMPARE(NomeBackupPredefinito(u"/home/studio/Scrivania"_s, bisestile),
             u"/home/studio/Scrivania/Ergalon_Backup_2024_02_29.zip"_s);
    QCOMPARE(NomeBackupCartella(u"/media/chiavetta/"_s, QDate(2025, 1, 5)), u"/media/chiavetta/Ergalon05012025.zip"_s);
}

void TestBackup::daNonComprimere_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("memorizzato");
    QTest::newRow("jpg") << u"a/scansione.JPG"_s << true;
    QTest::newRow("png") << u"logo.png"_s << true;
    QTest::newRow("dvr-ms") << u"video.dvr-ms"_s << true;
    QTest::newRow("gz") << u"x.tar.gz"_s << true;
    QTest::newRow("pdf") << u"Certificato.pdf"_s << false;
    QTest::newRow("senza estensione") << u"README"_s << false;
}

void TestBackup::daNonComprimere()
{
    QFETCH(QString, file);
    QFETCH(bool, memorizzato);
    QCOMPARE(DaNonComprimere(file), memorizzato);
}

void TestBackup::promemoria_data()
{
    QTest::addColumn<QDate>("ultimo");
    QTest::addColumn<int>("giorni");
    QTest::addColumn<QString>("atteso"); // beginning of the reminder; empty: none
    const QDate oggi(2025, 3, 1);
    QTest::newRow("promemoria spento") << QDate(2020, 1, 1) << 0 << QString();
    QTest::newRow("mai fatto") << QDate() << 7 << u"Non è ancora stato eseguito"_s;
    QTest::newRow("proprio al limite") << oggi.addDays(-7) << 7 << QString();
    QTest::newRow("un giorno oltre") << oggi.addDays(-8) << 7 << u"L'ultimo backup dell'archivio è del 21/02/2025"_s;
}

void TestBackup::promemoria()
{
    QFETCH(QDate, ultimo);
    QFETCH(int, giorni);
    QFETCH(QString, atteso);
    const QString testo = PromemoriaBackup(ultimo, giorni, QDate(2025, 3, 1));
    if (atteso.isEmpty())
        QVERIFY2(testo.isEmpty(), qPrintable(testo));
    else
        QVERIFY2(testo.startsWith(atteso), qPrintable(testo));
}

// Backup and restore into a new folder: every document byte for byte under its path, pictures stored, and every
// row of every table.
void TestBackup::giroCompleto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (7, 'D''ANGELO NICOLÒ')"_s);
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET DEF_CRTINFORTUNI = 'Frattura del polso (2019)', STUDIONOME = 'Studio'"_s);
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    const QStringList nomi = CreaAlbero(radice);
    QCOMPARE(nomi.size(), 10);
    const QString archivio = lavoro.filePath(u"Ergalon_Backup.zip"_s);
    int file = 0;
    QString errore;
    QList<int> avanzamento;
    // While it is written, what lies beside the destination, and every work file, is its owner's only.
    bool privato = true;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice), file, &errore,
                          [&](int p) {
                              avanzamento << p;
                              QStringList lavori = LavoriNotati();
                              for (const QString& n : Voci(lavoro.path())) {
                                  if (n != u"Ergalon"_s)
                                      lavori << lavoro.filePath(n);
                              }
                              for (const QString& l : std::as_const(lavori))
                                  privato = privato && Riservato(l);
                              return true;
                          }),
             qPrintable(errore));
    QCOMPARE(file, 11);
    QVERIFY(privato);
    QVERIFY(avanzamento.size() > 2 && avanzamento.last() == 100);
    QVERIFY(std::ranges::is_sorted(avanzamento));
    QVERIFY(Riservato(archivio));

    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &codice);
    QVERIFY(z);
    QStringList voci;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        const QString nome = QString::fromUtf8(st.name);
        voci << nome;
        if (nome.endsWith(u".jpg"_s) || nome.endsWith(u".png"_s) || nome.endsWith(u".jpeg"_s))
            QCOMPARE(int(st.comp_method), int(ZIP_CM_STORE));
        else if (st.size > 0)
            QCOMPARE(int(st.comp_method), int(ZIP_CM_DEFLATE));
    }
    zip_discard(z);
    QStringList attese = nomi;
    attese << QString::fromLatin1(NomeCopiaDatabase);
    attese.sort();
    voci.sort();
    QCOMPARE(voci, attese);

    const QString nuova = lavoro.filePath(u"Ripristino"_s);
    int ripristinati = 0;
    QVERIFY2(RipristinaBackup(archivio, QString(), nuova, DataModule().parametri(), ripristinati, &errore),
             qPrintable(errore));
    QCOMPARE(ripristinati, 11);
    for (const QString& nome : nomi)
        QVERIFY2(Contenuto(radice + u'/' + nome) == Contenuto(nuova + u'/' + nome), qPrintable(nome));
    const QStringList originali = Righe(DataModule().dbErgalon());
    QVERIFY(originali.size() > 1000); // the towns and countries are there too
    QCOMPARE(RigheRipristinate(nuova + u"/Ergalon.fdb"_s), originali);
    // The restored database and documents are their owner's only.
    QVERIFY(Riservato(nuova));

    // Restoring again into the same, no longer empty, folder is refused.
    QVERIFY(!RipristinaBackup(archivio, QString(), nuova, DataModule().parametri(), ripristinati, &errore));
    QVERIFY2(errore.contains(u"non è vuota"_s), qPrintable(errore));
}

// With a password the whole archive is one sealed container: no entry names, no count, nothing of the database;
// without the password, with another, or changed by one byte or cut short, it does not open and says why in
// Italian; opened (as the command line does) it is the zip of every file.
void TestBackup::conPassword()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QStringList nomi = CreaAlbero(radice);
    QCOMPARE(nomi.size(), 10);
    const QString archivio = lavoro.filePath(u"cifrato.zip"_s);
    int file = 0;
    QString errore;
    const QString password = u"sEgreta'1 è"_s;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice, password), file, &errore), qPrintable(errore));
    QVERIFY(EBackupCifrato(archivio));
    QVERIFY(Riservato(archivio));
    int codice = 0;
    QVERIFY(!zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &codice));
    const QByteArray dati = Contenuto(archivio);
    for (const char* rivelatore : {"ROSSI", "Documenti", "Ergalon.fbk", "TABELLABASE", "PK\x01\x02"})
        QVERIFY2(!dati.contains(rivelatore), rivelatore);

    struct Caso
    {
        QString password;
        QByteArray dati;
        QString motivo;
    };
    QByteArray cambiato = dati;
    cambiato[cambiato.size() / 2] = char(cambiato.at(cambiato.size() / 2) ^ 1);
    const QList<Caso> casi = {{QString(), dati, u"serve la sua password"_s},
                              {u"sbagliata"_s, dati, u"password errata"_s},
                              {password, cambiato, u"danneggiato o è stato modificato"_s},
                              // Cut after the header (104 bytes): no block at all.
                              {password, dati.left(104), u"incompleto"_s}};
    const QString guasto = lavoro.filePath(u"guasto.zip"_s);
    for (const Caso& c : casi) {
        QFile f(guasto);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.dati);
        f.close();
        const QString cartella = lavoro.filePath(u"no"_s);
        QVERIFY(!RipristinaBackup(guasto, c.password, cartella, DataModule().parametri(), file, &errore));
        QVERIFY2(errore.contains(c.motivo), qPrintable(c.motivo + u" / "_s + errore));
        QVERIFY(!QFileInfo::exists(cartella));
    }
    QVERIFY2(RipristinaBackup(archivio, password, lavoro.filePath(u"si"_s), DataModule().parametri(), file, &errore),
             qPrintable(errore));
    QCOMPARE(file, 11);

    const QString chiaro = lavoro.filePath(u"chiaro.zip"_s);
    QVERIFY2(DecifraBackup(archivio, chiaro, password, &errore), qPrintable(errore));
    QVERIFY(Riservato(chiaro));
    zip_t* z = zip_open(QFile::encodeName(chiaro).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codice);
    QVERIFY(z);
    QStringList voci;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        voci << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    nomi << QString::fromLatin1(NomeCopiaDatabase);
    nomi.sort();
    voci.sort();
    QCOMPARE(voci, nomi);
}

// Stopped by the user: the previous archive stays whole, the restore folder as it was, no work file anywhere.
void TestBackup::annullato()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QCOMPARE(CreaAlbero(radice).size(), 10);
    const QString archivio = lavoro.filePath(u"b.zip"_s);
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice), file, &errore), qPrintable(errore));
    const QByteArray precedente = Contenuto(archivio);
    const QStringList prima = Voci(lavoro.path());
    for (const QString& password : {QString(), u"x"_s}) {
        for (const int fermo : {1, 50, 90}) {
            QVERIFY(
                !EseguiBackup(Parametri(archivio, radice, password), file, &errore, [&](int p) { return p < fermo; }));
            QVERIFY2(errore.contains(u"annullata"_s), qPrintable(errore));
            QCOMPARE(Contenuto(archivio), precedente);
            QCOMPARE(Voci(lavoro.path()), prima);
        }
    }
    const QString cartella = lavoro.filePath(u"ripristino"_s);
    QVERIFY(QDir().mkdir(cartella));
    QVERIFY(!RipristinaBackup(archivio, QString(), cartella, DataModule().parametri(), file, &errore,
                              [](int p) { return p < 50; }));
    QVERIFY2(errore.contains(u"annullata"_s), qPrintable(errore));
    QCOMPARE(Voci(cartella), QStringList());
    const QDir note(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/lavori-in-corso"_s);
    QVERIFY(note.entryList({QString::number(QCoreApplication::applicationPid()) + u"-*"_s}, QDir::Files).isEmpty());
}

// Hostile archives made here: an entry declaring a size no compression reaches, one giving more than it declares.
// Refused before (or while) writing, and the folder is left as it was.
void TestBackup::limitiRipristino_data()
{
    QTest::addColumn<qint64>("vera");
    QTest::addColumn<quint32>("dichiarata");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("rapporto impossibile") << qint64(64 * 1024) << quint32(2000000000) << u"dimensione impossibile"_s;
    QTest::newRow("oltre il dichiarato") << qint64(2 * 1024 * 1024) << quint32(1000) << u"bomba.txt"_s;
}

void TestBackup::limitiRipristino()
{
    QFETCH(qint64, vera);
    QFETCH(quint32, dichiarata);
    QFETCH(QString, motivo);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString archivio = lavoro.filePath(u"bomba.zip"_s);
    QVERIFY(ZipConDimensione(archivio, "bomba.txt", vera, dichiarata));
    int file = 0;
    QString errore;
    const QString cartella = lavoro.filePath(u"r"_s);
    QVERIFY(!RipristinaBackup(archivio, QString(), cartella, DataModule().parametri(), file, &errore));
    QVERIFY2(errore.contains(motivo), qPrintable(errore));
    QVERIFY(!QFileInfo::exists(cartella));
}

namespace {
// Runs the child on the database in use (the program's connection closed meanwhile); its exit code.
int Figlio(const QString& database, const QStringList& argomenti, QString* uscita = nullptr)
{
    DataModule().chiudi();
    QProcess figlio;
    figlio.start(QStringLiteral(FIGLIO_BACKUP), QStringList{database} + argomenti);
    const bool finito = figlio.waitForFinished(120000) && figlio.exitStatus() == QProcess::NormalExit;
    if (uscita)
        *uscita = QString::fromUtf8(figlio.readAllStandardError());
    DataModule().apri();
    return finito ? figlio.exitCode() : -1;
}
} // namespace

// A backup killed half-way leaves nothing anyone else can read, and what it left (the partial archive, the
// database copy) goes at the next start; an earlier archive of that name stays whole.
void TestBackup::backupInterrotto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QCOMPARE(CreaAlbero(radice).size(), 10);
    const QString archivio = lavoro.filePath(u"b.zip"_s);
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice), file, &errore), qPrintable(errore));
    const QByteArray precedente = Contenuto(archivio);
    const QStringList notatiPrima = LavoriNotati();
    QString uscita;
    QCOMPARE(Figlio(db.percorso(), {radice, archivio, u"backup"_s}, &uscita), 9);
    QStringList lasciati = LavoriNotati();
    for (const QString& l : notatiPrima)
        lasciati.removeAll(l);
    QVERIFY2(lasciati.size() >= 2, qPrintable(lasciati.join(u", "_s))); // the partial archive, the work folder
    for (const QString& l : lasciati)
        QVERIFY2(QFileInfo::exists(l) && Riservato(l), qPrintable(l));
    for (const QString& n : Voci(lavoro.path())) // libzip's own work file beside the partial archive too
        QVERIFY2(n == u"Ergalon"_s || Riservato(lavoro.filePath(n)), qPrintable(n));
    QCOMPARE(Contenuto(archivio), precedente);
    RimuoviLavoriInterrotti();
    for (const QString& l : lasciati)
        QVERIFY2(!QFileInfo::exists(l), qPrintable(l));
    QStringList rimasti = Voci(lavoro.path());
    rimasti.sort();
    QCOMPARE(rimasti, QStringList({u"Ergalon"_s, u"b.zip"_s}));
}

// The replace killed at each step of its switch, then the program started again: the archive is wholly the
// backup's (or, killed before the switch, wholly the previous one), the start says which, and nothing is left
// beside. When what was prepared has gone, the start puts the previous state back.
void TestBackup::sostituzioneInterrotta_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<bool>("tolto"); // the prepared database removed before the start
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("durante la preparazione") << 0 << false << QString();
    QTest::newRow("registro scritto") << 1 << false << u"completata"_s;
    QTest::newRow("primo documento da parte") << 2 << false << u"completata"_s;
    QTest::newRow("documenti a posto") << 3 << false << u"completata"_s;
    QTest::newRow("database a posto") << 4 << false << u"completata"_s;
    QTest::newRow("in pulizia") << 5 << false << u"completata"_s;
    QTest::newRow("preparato perduto") << 3 << true << u"rimesso l'archivio precedente"_s;
}

void TestBackup::sostituzioneInterrotta()
{
    QFETCH(int, passo);
    QFETCH(bool, tolto);
    QFETCH(QString, messaggio);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QCOMPARE(CreaAlbero(radice).size(), 10);
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (7, 'NEL BACKUP')"_s);
    const QString archivio = lavoro.filePath(u"b.zip"_s);
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice), file, &errore), qPrintable(errore));
    const QMap<QString, QByteArray> documentiBackup = Albero(radice);
    const QStringList righeBackup = Righe(DataModule().dbErgalon());
    // After the backup: a doctor changed, a document changed, one removed, one added.
    QVERIFY_SQL(db, u"UPDATE DOTTORI SET NOMINATIVO = 'DOPO' WHERE ID = 7"_s);
    {
        QFile f(radice + u"/Prototipi/Ricevuta.xml"_s);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("cambiato");
    }
    QVERIFY(QFile::remove(radice + u"/leggimi.txt"_s));
    {
        QFile f(radice + u"/Documenti/nuovo.txt"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nuovo");
    }
    const QMap<QString, QByteArray> documentiPrima = Albero(radice);
    const QStringList righePrima = Righe(DataModule().dbErgalon());
    const QStringList cartellaDatabase = Voci(db.cartella());

    QString uscita;
    QCOMPARE(Figlio(db.percorso(), {radice, archivio, u"sostituisci"_s, QString::number(passo)}, &uscita), 9);
    DataModule().chiudi();
    if (tolto) {
        const QStringList preparati = QDir(db.cartella()).entryList({u"*.ripristino-*"_s}, QDir::Files);
        QCOMPARE(preparati.size(), 1);
        QVERIFY(QFile::remove(db.cartella() + u'/' + preparati.first()));
    }
    QString detto;
    QVERIFY2(ConcludiSostituzioneInterrotta(db.percorso(), detto), qPrintable(detto));
    RimuoviLavoriInterrotti();
    QVERIFY2(messaggio.isEmpty() ? detto.isEmpty() : detto.contains(messaggio), qPrintable(detto));
    QVERIFY(DataModule().apri());
    const bool completata = passo > 0 && !tolto;
    QMap<QString, QByteArray> attesi = completata ? documentiBackup : documentiPrima;
    if (completata)
        attesi.insert(u"Documenti/nuovo.txt"_s, "nuovo"); // added since: stays
    QCOMPARE(Albero(radice), attesi);
    QCOMPARE(Righe(DataModule().dbErgalon()), completata ? righeBackup : righePrima);
    // Nothing left beside: no hidden folder in the central folder, no journal or prepared file by the database.
    QCOMPARE(Voci(radice), QDir(radice).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
    QCOMPARE(Voci(db.cartella()), cartellaDatabase);
}

// Another connection commits pairs of rows (a doctor and a sport in one transaction) while the backup runs: the
// restored database holds whole pairs only, and at least those committed before the backup began.
void TestBackup::scrittureConcorrenti()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString percorso = db.percorso();
    const ParametriConnessione parametri = DataModule().parametri();
    std::atomic<bool> ferma{false};
    std::atomic<int> scritte{0};
    std::atomic<bool> partito{false};
    QString erroreScrittore;
    std::thread scrittore([&] {
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(u"QIBASE"_s, u"scrittore"_s);
            c.setDatabaseName(percorso);
            c.setUserName(parametri.utente);
            c.setPassword(parametri.password);
            if (!c.open()) {
                erroreScrittore = c.lastError().text();
                partito = true;
                return;
            }
            for (int i = 1000; !ferma || scritte < 20; ++i) {
                c.transaction();
                QSqlQuery q(c);
                const bool ok = q.exec(u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (%1, 'DOTTORE %1')"_s.arg(i)) &&
                                q.exec(u"INSERT INTO SPORT (ID, DESCRIZIONE) VALUES (%1, 'SPORT %1')"_s.arg(i));
                if (!ok || !c.commit()) {
                    erroreScrittore = q.lastError().text();
                    c.rollback();
                    break;
                }
                ++scritte;
                partito = true;
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(u"scrittore"_s);
    });
    QTRY_VERIFY(partito.load());
    const int primaDelBackup = scritte;
    QTemporaryDir lavoro;
    const QString archivio = lavoro.filePath(u"b.zip"_s);
    int file = 0;
    QString errore;
    const bool riuscito = EseguiBackup(Parametri(archivio, QString()), file, &errore);
    ferma = true;
    scrittore.join();
    QVERIFY2(erroreScrittore.isEmpty(), qPrintable(erroreScrittore));
    QVERIFY2(riuscito, qPrintable(errore));
    QCOMPARE(file, 1);
    QVERIFY2(RipristinaBackup(archivio, QString(), lavoro.filePath(u"r"_s), parametri, file, &errore),
             qPrintable(errore));
    int dottori = -1;
    int sport = -1;
    {
        QSqlDatabase r = QSqlDatabase::addDatabase(u"QIBASE"_s, u"ripristinato"_s);
        r.setDatabaseName(lavoro.filePath(u"r/Ergalon.fdb"_s));
        r.setUserName(parametri.utente);
        r.setPassword(parametri.password);
        QVERIFY2(r.open(), qPrintable(r.lastError().text()));
        QSqlQuery q(r);
        QVERIFY(q.exec(u"SELECT (SELECT COUNT(*) FROM DOTTORI WHERE ID >= 1000), (SELECT COUNT(*) FROM SPORT WHERE "
                       "ID >= 1000) FROM RDB$DATABASE"_s) &&
                q.next());
        dottori = q.value(0).toInt();
        sport = q.value(1).toInt();
        r.close();
    }
    QSqlDatabase::removeDatabase(u"ripristinato"_s);
    QCOMPARE(dottori, sport);
    QVERIFY2(dottori >= primaDelBackup, qPrintable(u"%1 < %2"_s.arg(dottori).arg(primaDelBackup)));
}

// A database on a server: the copy comes back to this process through the service (nothing written on the
// server's disk, no password on a command line) and restores here with the same rows.
void TestBackup::dalServer()
{
    ServerDiProva server;
    if (!server.avviato())
        QSKIP(qPrintable(u"server Firebird di prova non disponibile: "_s + server.motivo()));
    ParametriConnessione remoto;
    remoto.database = server.nuovoDatabase();
    QVERIFY2(!remoto.database.isEmpty(), qPrintable(server.motivo()));
    remoto.utente = QString::fromLatin1(TXMLImpostazioni::UtenteDefault);
    remoto.password = QString::fromLatin1(TXMLImpostazioni::PasswordDefault);
    QTemporaryDir lavoro;
    ParametriBackup p;
    p.destinazione = lavoro.filePath(u"server.zip"_s);
    p.database = remoto;
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(p, file, &errore), qPrintable(errore));
    QCOMPARE(file, 1);
    QVERIFY2(RipristinaBackup(p.destinazione, QString(), lavoro.filePath(u"r"_s), remoto, file, &errore),
             qPrintable(errore));
    const QStringList originali = RigheRipristinate(remoto.database, remoto);
    QVERIFY(originali.size() > 1000);
    QCOMPARE(RigheRipristinate(lavoro.filePath(u"r/Ergalon.fdb"_s), remoto), originali);
}

// An archive made elsewhere naming "../" is refused before anything is written outside the chosen folder.
void TestBackup::nomeFuoriCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString archivio = lavoro.filePath(u"ostile.zip"_s);
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE, &codice);
    QVERIFY(z);
    static const char testo[] = "x";
    zip_file_add(z, "../fuori.txt", zip_source_buffer(z, testo, 1, 0), 0);
    QCOMPARE(zip_close(z), 0);
    int file = 0;
    QString errore;
    QVERIFY(
        !RipristinaBackup(archivio, QString(), lavoro.filePath(u"dentro"_s), DataModule().parametri(), file, &errore));
    QVERIFY2(errore.contains(u"../fuori.txt"_s), qPrintable(errore));
    QVERIFY(!QFile::exists(lavoro.filePath(u"fuori.txt"_s)));
}

// The database file in use lying under the central folder goes into the archive only as the engine's copy.
void TestBackup::databaseNellaCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    {
        QFile f(db.cartella() + u"/leggimi.txt"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QTemporaryDir lavoro;
    const QString archivio = lavoro.filePath(u"b.zip"_s);
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(Parametri(archivio, db.cartella()), file, &errore), qPrintable(errore));
    QCOMPARE(file, 2);
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &codice);
    QVERIFY(z);
    QStringList voci;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        voci << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_discard(z);
    voci.sort();
    QCOMPARE(voci, QStringList({QString::fromLatin1(NomeCopiaDatabase), u"leggimi.txt"_s}));
}

// Replacing the archive in use: rows and documents go back to the backup's state (a document added since stays),
// the state replaced is in the safety copy, and no work file is left behind.
void TestBackup::sostituisci()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (7, 'D''ANGELO NICOLÒ')"_s);
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    const QStringList nomi = CreaAlbero(radice);
    QCOMPARE(nomi.size(), 10);
    const QMap<QString, QByteArray> documenti = Albero(radice);
    const QStringList righe = Righe(DataModule().dbErgalon());
    const QString archivio = lavoro.filePath(u"Ergalon_Backup.zip"_s);
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice), file, &errore), qPrintable(errore));

    // Work done after the backup: a doctor replaced, a document changed, one deleted, one added.
    QVERIFY_SQL(db, u"DELETE FROM DOTTORI WHERE ID = 7"_s);
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (8, 'DOPO IL BACKUP')"_s);
    const QString cambiato = radice + u"/Prototipi/Ricevuta.xml"_s;
    {
        QFile f(cambiato);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("cambiato");
    }
    QVERIFY(QFile::remove(radice + u"/Immagini/logo.png"_s));
    {
        QFile f(radice + u"/Documenti/nuovo.txt"_s);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("nuovo");
    }
    const QString copia = lavoro.filePath(u"Sicurezza.zip"_s);
    QVERIFY2(SostituisciArchivio(archivio, QString(), radice, copia, file, &errore), qPrintable(errore));
    QCOMPARE(file, 11);
    QVERIFY(DataModule().aperta());
    QCOMPARE(Righe(DataModule().dbErgalon()), righe);
    QMap<QString, QByteArray> attesi = documenti;
    attesi.insert(u"Documenti/nuovo.txt"_s, "nuovo");
    QCOMPARE(Albero(radice), attesi);
    QCOMPARE(QDir(radice).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QDir(radice).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
    QCOMPARE(QDir(db.cartella()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Ergalon.fdb"_s});

    // The safety copy holds the state replaced.
    QVERIFY2(RipristinaBackup(copia, QString(), lavoro.filePath(u"prima"_s), DataModule().parametri(), file, &errore),
             qPrintable(errore));
    const QStringList prima = RigheRipristinate(lavoro.filePath(u"prima/Ergalon.fdb"_s));
    // A row by its first columns (the doctor's others follow).
    const auto riga = [&prima](const QString& inizio) {
        return std::any_of(prima.cbegin(), prima.cend(),
                           [&inizio](const QString& r) { return r == inizio || r.startsWith(inizio + u'|'); });
    };
    QVERIFY(riga(u"DOTTORI|8|DOPO IL BACKUP"_s) && !riga(u"DOTTORI|7|D'ANGELO NICOLÒ"_s));
    QCOMPARE(Contenuto(lavoro.filePath(u"prima/Prototipi/Ricevuta.xml"_s)), QByteArray("cambiato"));
}

// An archive that cannot be restored whole changes nothing: the same rows, the same documents, the program's
// connection open, no work file left; the reason said.
void TestBackup::sostituzioneFallita_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("motivo"); // part of the reason
    QTest::newRow("documento danneggiato") << u"danneggiato"_s << u"scansione.jpg"_s;
    QTest::newRow("nome fuori dalla cartella") << u"fuori"_s << u"../fuori.txt"_s;
    QTest::newRow("senza database") << u"senzadb"_s << u"non contiene la copia del database"_s;
    QTest::newRow("non è un archivio") << u"testo"_s << u"non è un archivio di backup"_s;
    QTest::newRow("file al posto di una cartella") << u"cartella"_s << u"\"Documenti\" è un file"_s;
}

void TestBackup::sostituzioneFallita()
{
    QFETCH(QString, guasto);
    QFETCH(QString, motivo);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QCOMPARE(CreaAlbero(radice).size(), 10);
    const QString archivio = lavoro.filePath(u"guasto.zip"_s);
    int file = 0;
    QString errore;
    if (guasto == u"danneggiato"_s) {
        QVERIFY2(EseguiBackup(Parametri(archivio, radice), file, &errore), qPrintable(errore));
        // A byte of a picture (stored as it is) changed inside the archive: its checksum no longer matches.
        QByteArray dati = Contenuto(archivio);
        const QByteArray brano =
            Contenuto(radice + u"/Documenti/Atleti/ROSSI MARIO 01_02_2000/1 2024/scansione.jpg"_s).mid(5000, 64);
        const qsizetype dove = dati.indexOf(brano);
        QVERIFY(dove > 0);
        dati[dove + 10] = char(dati.at(dove + 10) ^ 0x55);
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    } else if (guasto == u"testo"_s) {
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non sono un archivio");
    } else {
        const QString copia = lavoro.filePath(u"copia.fbk"_s);
        QVERIFY2(CopiaDatabase(DataModule().parametri(), copia, &errore), qPrintable(errore));
        int codice = 0;
        zip_t* z = zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE, &codice);
        QVERIFY(z);
        static const char testo[] = "x";
        if (guasto == u"fuori"_s || guasto == u"cartella"_s)
            zip_file_add(z, NomeCopiaDatabase, zip_source_file(z, QFile::encodeName(copia).constData(), 0, -1), 0);
        if (guasto == u"cartella"_s)
            zip_file_add(z, "Documenti", zip_source_buffer(z, testo, 1, 0), 0);
        zip_file_add(z, "Prototipi/Ricevuta.xml", zip_source_buffer(z, testo, 1, 0), 0);
        if (guasto == u"fuori"_s)
            zip_file_add(z, "../fuori.txt", zip_source_buffer(z, testo, 1, 0), 0);
        QCOMPARE(zip_close(z), 0);
    }
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (8, 'DOPO IL BACKUP')"_s);
    const QStringList righe = Righe(DataModule().dbErgalon());
    const QMap<QString, QByteArray> documenti = Albero(radice);
    const QStringList cartellaDatabase = QDir(db.cartella()).entryList(QDir::Files | QDir::Hidden);

    QVERIFY(!SostituisciArchivio(archivio, QString(), radice, lavoro.filePath(u"Sicurezza.zip"_s), file, &errore));
    QVERIFY2(errore.contains(motivo) && errore.endsWith(u"L'archivio in uso non è stato modificato."_s),
             qPrintable(errore));
    QVERIFY(DataModule().aperta());
    QCOMPARE(Righe(DataModule().dbErgalon()), righe);
    QCOMPARE(Albero(radice), documenti);
    QCOMPARE(QDir(db.cartella()).entryList(QDir::Files | QDir::Hidden), cartellaDatabase);
    QVERIFY(!QFile::exists(lavoro.filePath(u"fuori.txt"_s)));
}

// From the tab, with an encrypted backup: the password is asked for the archive (whatever the tab holds); "No"
// first and then nothing is done; "Sì" replaces, names the safety copy beside the backup destination (encrypted
// with the same password), and the window that holds the tab is told.
void TestBackup::schedaSostituisci()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const OrologioFermo orologio(QDateTime(QDate(2025, 3, 9), QTime(18, 5, 7)));
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QCOMPARE(CreaAlbero(radice).size(), 10);
    const QString archivio = lavoro.filePath(u"Ergalon_Backup.zip"_s);
    int file = 0;
    QString errore;
    QVERIFY2(EseguiBackup(Parametri(archivio, radice, u"chiave"_s), file, &errore), qPrintable(errore));
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (8, 'DOPO IL BACKUP')"_s);

    QWidget finestra;
    auto* tab = new TTabBackup([&] { return radice; }, &finestra);
    tab->findChild<QLineEdit*>(u"MLE_DestBackup"_s)->setText(lavoro.filePath(u"backup/Ergalon.zip"_s));
    tab->findChild<QLineEdit*>(u"MLE_PasswordBackup"_s)->setText(u"altra"_s);
    QVERIFY(QDir().mkpath(lavoro.filePath(u"backup"_s)));
    int avvisi = 0;
    connect(tab, &TTabBackup::archivioSostituito, [&] { ++avvisi; });
    const QString copia = lavoro.filePath(u"backup/Ergalon_Sicurezza_2025_03_09_180507.zip"_s);
    const auto password = [](TDialogPasswordBackup* d) {
        QTest::keyClicks(d->MLE_PasswordArchivio, u"chiave"_s);
        QTest::keyClick(d->MLE_PasswordArchivio, Qt::Key_Return);
    };

    TestSceltaFile::rispondi(archivio);
    TestMessaggi::rispondi(IDB_NO);
    {
        FinestraModale<TDialogPasswordBackup> chiesta(password);
        QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_Sostituisci"_s), Qt::LeftButton);
        ATTENDI_FINESTRA(chiesta);
    }
    QCOMPARE(TestMessaggi::testi().size(), 1);
    QVERIFY2(TestMessaggi::testi().at(0).contains(copia) && TestMessaggi::testi().at(0).contains(db.percorso()) &&
                 TestMessaggi::testi().at(0).contains(u"cifrata con la stessa password"_s),
             qPrintable(TestMessaggi::testi().at(0)));
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM DOTTORI WHERE ID = 8"_s), 1);
    QVERIFY(!QFile::exists(copia));
    QCOMPARE(avvisi, 0);

    TestMessaggi::svuota();
    TestSceltaFile::rispondi(archivio);
    TestMessaggi::rispondi(IDB_SI);
    {
        FinestraModale<TDialogPasswordBackup> chiesta(password);
        QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_Sostituisci"_s), Qt::LeftButton);
        ATTENDI_FINESTRA(chiesta);
    }
    QCOMPARE(TestMessaggi::testi().size(), 2);
    QVERIFY2(TestMessaggi::testi().at(1).startsWith(u"Totale file ripristinati 11 files "_s) &&
                 TestMessaggi::testi().at(1).contains(copia),
             qPrintable(TestMessaggi::testi().at(1)));
    QVERIFY(EBackupCifrato(copia));
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM DOTTORI WHERE ID = 8"_s), 0);
    QCOMPARE(avvisi, 1);
    QCOMPARE(tab->findChild<QProgressBar*>(u"ProgressBar1"_s)->value(), 100);
}

// The tab as the user meets it: no destination, a folder chosen, the backup with its final count, the date kept.
void TestBackup::scheda()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const OrologioFermo orologio(QDate(2025, 3, 9));
    QTemporaryDir lavoro;
    const QString radice = lavoro.filePath(u"Ergalon"_s);
    QCOMPARE(CreaAlbero(radice).size(), 10);
    QWidget finestra;
    auto* tab = new TTabBackup([&] { return radice; }, &finestra);
    tab->ProponiNomeBackup();
    auto* destinazione = tab->findChild<QLineEdit*>(u"MLE_DestBackup"_s);
    QCOMPARE(destinazione->text(), PercorsoDesktop() + u"Ergalon_Backup_2025_03_09.zip"_s);
    tab->MostraUltimoBackup();
    QCOMPARE(tab->findChild<QLabel*>(u"L_UltimoBackup"_s)->text(), u"Ultimo backup: nessuno"_s);

    destinazione->clear();
    QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_Backup"_s), Qt::LeftButton);
    QCOMPARE(TestMessaggi::testi(), QStringList{u"Destinazione backup non impostata."_s});
    // The password is typed twice; two that differ write nothing.
    destinazione->setText(lavoro.filePath(u"mai.zip"_s));
    tab->findChild<QLineEdit*>(u"MLE_PasswordBackup"_s)->setText(u"una"_s);
    tab->findChild<QLineEdit*>(u"MLE_ConfermaPassword"_s)->setText(u"unA"_s);
    TestMessaggi::svuota();
    QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_Backup"_s), Qt::LeftButton);
    QCOMPARE(TestMessaggi::testi(), QStringList{u"La password dell'archivio e la sua ripetizione non coincidono."_s});
    QVERIFY(!QFile::exists(lavoro.filePath(u"mai.zip"_s)));
    tab->findChild<QLineEdit*>(u"MLE_PasswordBackup"_s)->clear();
    tab->findChild<QLineEdit*>(u"MLE_ConfermaPassword"_s)->clear();

    TestSceltaFile::rispondi(lavoro.path());
    tab->PBB_DestBackupClick();
    QCOMPARE(destinazione->text(), lavoro.path() + u"/Ergalon09032025.zip"_s);
    TestMessaggi::svuota();
    QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_Backup"_s), Qt::LeftButton);
    QCOMPARE(TestMessaggi::testi(), QStringList{u"Totale file compressi 11 files "_s});
    QCOMPARE(tab->findChild<QProgressBar*>(u"ProgressBar1"_s)->value(), 100);
    QVERIFY(QFile::exists(lavoro.filePath(u"Ergalon09032025.zip"_s)));
    QCOMPARE(tab->findChild<QLabel*>(u"L_UltimoBackup"_s)->text(), u"Ultimo backup: 09/03/2025"_s);
    QDate ultimo;
    int giorni = -1;
    QVERIFY(UltimoBackup(ultimo, giorni));
    QCOMPARE(ultimo, QDate(2025, 3, 9));
    // A second backup the same day replaces the archive whole.
    TestMessaggi::svuota();
    QTest::mouseClick(tab->findChild<QPushButton*>(u"PSB_Backup"_s), Qt::LeftButton);
    QCOMPARE(TestMessaggi::testi(), QStringList{u"Totale file compressi 11 files "_s});
    QCOMPARE(Voci(lavoro.path()), QStringList({u"Ergalon"_s, u"Ergalon09032025.zip"_s}));
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
