// Acquisition through SANE from its test device (no real hardware probed): the image comes at the resolution
// asked, a document feeder gives several pages saved as one PDF, a missing device is said plainly.
#include "documents/ScannerSane.h"
#include "support/DatabaseDiProva.h"
#include "support/SaneDiProva.h"

#include <QImageReader>
#include <QTemporaryDir>

// Every test shares the SANE configuration folder prepared in initTestCase; tests that change a
// file in it put it back before their checks.
class TestScanner : public QObject
{
    Q_OBJECT
    QTemporaryDir m_sane;

private slots:
    void initTestCase();
    void elenco();
    void risoluzione_data();
    void risoluzione();
    void alimentatore();
    void annullata();
    void dispositivoAssente();
    void nessunoScanner();
    void impostazioni();
};

void TestScanner::initTestCase()
{
    QVERIFY(PreparaSaneDiProva(m_sane.path()));
    PreparaAmbienteDiProva();
}

void TestScanner::elenco()
{
    QList<DispositivoScanner> dispositivi;
    QString errore;
    // On failure the listing fills errore, which becomes the failure text.
    QVERIFY2(ElencaScanner(dispositivi, &errore), qPrintable(errore));
    QVERIFY(dispositivi.size() >= 1);
    QCOMPARE(dispositivi.first().nome, QStringLiteral("test:0"));
    QVERIFY(dispositivi.first().descrizione.contains(QStringLiteral("test:0")));
}

void TestScanner::risoluzione_data()
{
    QTest::addColumn<QString>("dispositivo");
    QTest::addColumn<int>("dpi");
    QTest::newRow("100 dpi") << "test:0" << 100;
    // An empty device name asks for the first device found.
    QTest::newRow("300 dpi, primo dispositivo") << "" << 300;
}

void TestScanner::risoluzione()
{
    QFETCH(QString, dispositivo);
    QFETCH(int, dpi);
    TScannerSane scanner;
    QList<int> percenti;
    // Every progress report has to be for page 1, and the last one must be 100 percent.
    connect(&scanner, &TScannerSane::avanzamento, this, [&](int pagina, int percento) {
        QCOMPARE(pagina, 1);
        percenti << percento;
    });
    // The parameters are device, resolution and source; an empty source leaves the device's
    // default.
    const RisultatoScansione r = scanner.Acquisisci({dispositivo, dpi, QString()});
    QVERIFY2(r.riuscita, qPrintable(r.errore));
    QCOMPARE(r.pagine.size(), 1);
    QVERIFY(!percenti.isEmpty());
    QCOMPARE(percenti.last(), 100);

    // Written and read back: the test device's 80 x 100 mm at the resolution asked.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("scansione"));
    QString errore;
    // A single page is saved as base plus ".jpg".
    QVERIFY2(SalvaScansione(r.pagine, base, &errore), qPrintable(errore));
    QImageReader lettore(base + QStringLiteral(".jpg"));
    const QImage img = lettore.read();
    QVERIFY2(!img.isNull(), qPrintable(lettore.errorString()));
    // One pixel of tolerance: at 100 dpi, 80 mm gives 314.96, so 315, and 100 mm gives 393.7, so
    // 394; at 300 dpi the sizes are 945 and 1181.
    QVERIFY(qAbs(img.width() - qRound(80 / 25.4 * dpi)) <= 1);
    QVERIFY(qAbs(img.height() - qRound(100 / 25.4 * dpi)) <= 1);
    // Dots per metre times 0.0254 gives dots per inch; at 100 dpi about 3937 dots per metre round
    // back to 100.
    QCOMPARE(qRound(img.dotsPerMeterX() * 0.0254), dpi);
    // The saved image must not be readable by group or others.
    QCOMPARE(QFileInfo(base + QStringLiteral(".jpg")).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
}

void TestScanner::alimentatore()
{
    // The test device's feeder holds ten sheets.
    TScannerSane scanner;
    const RisultatoScansione r =
        scanner.Acquisisci({QStringLiteral("test:0"), 50, QStringLiteral("Automatic Document Feeder")});
    QVERIFY2(r.riuscita, qPrintable(r.errore));
    QCOMPARE(r.pagine.size(), 10);

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("lettera"));
    // With ten pages the file name takes the .pdf extension.
    QCOMPARE(FileScansione(base, 10), base + QStringLiteral(".pdf"));
    QString errore;
    QVERIFY2(SalvaScansione(r.pagine, base, &errore), qPrintable(errore));
    QFile pdf(base + QStringLiteral(".pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray dati = pdf.readAll();
    QVERIFY(dati.startsWith("%PDF"));
    QCOMPARE(dati.count("/Type /Page\n"), 10);

    // A source the device does not have.
    const RisultatoScansione senza = scanner.Acquisisci({QStringLiteral("test:0"), 50, QStringLiteral("Vassoio 9")});
    QVERIFY(!senza.riuscita);
    QCOMPARE(senza.errore, QStringLiteral("Lo scanner test:0 non offre la sorgente Vassoio 9."));
}

void TestScanner::annullata()
{
    // The test device made slow (a small block every fifth of a second): the cancel comes mid-page.
    QFile conf(m_sane.filePath(QStringLiteral("test.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("read-limit true\nread-limit-size 4096\nread-delay true\nread-delay-duration 200000\n");
    conf.close();
    TScannerSane scanner;
    // The cancel is connected to the progress signal, so it fires at the first report, while the
    // slowed page is still being read.
    connect(&scanner, &TScannerSane::avanzamento, &scanner, &TScannerSane::Annulla);
    const RisultatoScansione r = scanner.Acquisisci({QStringLiteral("test:0"), 100, QString()});
    // The configuration is removed before the checks, so a failing check does not leave the slow
    // device to the tests that follow.
    QVERIFY(QFile::remove(conf.fileName()));
    QVERIFY(r.annullata);
    QVERIFY(!r.riuscita);
    QVERIFY(r.pagine.isEmpty());
    // A cancel is neither a success nor an error.
    QVERIFY(r.errore.isEmpty());
}

void TestScanner::dispositivoAssente()
{
    TScannerSane scanner;
    const RisultatoScansione r = scanner.Acquisisci({QStringLiteral("nessuno:0"), 200, QString()});
    QVERIFY(!r.riuscita);
    // A missing device is an error, not a cancel.
    QVERIFY(!r.annullata);
    QVERIFY(r.pagine.isEmpty());
    QCOMPARE(r.errore,
             QStringLiteral("Lo scanner nessuno:0 non è stato trovato: controllare che sia acceso e collegato."));
}

void TestScanner::nessunoScanner()
{
    // SANE with no backend at all: the first device is asked for and there is none.
    QFile conf(m_sane.filePath(QStringLiteral("dll.conf")));
    // Truncating dll.conf leaves SANE without any backend to load.
    QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
    conf.close();
    TScannerSane scanner;
    const RisultatoScansione r = scanner.Acquisisci({QString(), 200, QString()});
    QList<DispositivoScanner> dispositivi;
    const bool elencati = ElencaScanner(dispositivi);
    // The preparation is restored before the checks, so a failure does not leave SANE empty for
    // the tests that follow.
    QVERIFY(PreparaSaneDiProva(m_sane.path()));
    QVERIFY(!r.riuscita);
    QCOMPARE(r.errore, QStringLiteral("Nessuno scanner trovato: controllare che sia acceso e collegato."));
    // Listing no devices succeeds with an empty list, while the acquisition above fails.
    QVERIFY(elencati);
    QVERIFY(dispositivi.isEmpty());
}

void TestScanner::impostazioni()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // A null device and 0 dpi read back as an empty device and 200 dpi.
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET SCANNERGUID = NULL, SCANNERDPIX = 0"));
    ParametriScansione p = ScannerImpostato();
    QVERIFY(p.dispositivo.isEmpty());
    QCOMPARE(p.dpi, 200);
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET SCANNERGUID = 'test:1', SCANNERDPIX = 300"));
    p = ScannerImpostato();
    QCOMPARE(p.dispositivo, QStringLiteral("test:1"));
    QCOMPARE(p.dpi, 300);
}

QTEST_MAIN(TestScanner)
#include "tst_scanner.moc"
