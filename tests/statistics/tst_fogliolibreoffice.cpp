// The spreadsheet application's writer (LibreOffice) beside the direct one: the same calls leave the same values in
// the same cells, in .xlsx, .xls and .ods templates, and every workbook, opened by LibreOffice with a full
// recalculation, shows the totals of its formulas and no error value.
#include "DatiStatisticheDiProva.h"
#include "data/Query.h"
#include "services/LibreOffice.h"
#include "services/ScrittoreLibreOffice.h"
#include "services/ScrittoreXlsx.h"
#include "statistics/EsportaStatistiche.h"
#include "statistics/FileStatistiche.h"
#include "support/DatabaseDiProva.h"
#include "support/LetturaDocumenti.h"
#include "support/LibreOfficeFinto.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
// A profile whose LibreOffice recalculates every formula of a workbook it opens (by default it trusts the results
// an .xlsx or .ods file carries, and the direct writer leaves none).
bool ProfiloConRicalcolo(const QString& profilo)
{
    // The user folder is created first, because the settings file goes inside it and cannot be
    // opened in a folder that does not exist.
    QDir().mkpath(profilo + QStringLiteral("/user"));
    QFile f(profilo + QStringLiteral("/user/registrymodifications.xcu"));
    // A file that cannot be written makes the helper return false, which the caller checks with
    // QVERIFY before starting LibreOffice.
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Collects one registry item per setting. Both items are placed between the root's tags below.
    QString oggetti;
    // Calc's "recalculation on file load": 0 is "always", for .xlsx and for .ods files.
    for (const char* formato : {"OOXMLRecalcMode", "ODFRecalcMode"})
        oggetti += QStringLiteral("<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop oor:name=\"%1\" "
                                  "oor:op=\"fuse\"><value>0</value></prop></item>\n")
                       .arg(QLatin1String(formato));
    // Writes the whole registry document in one go, UTF-8 encoded as its declaration states.
    f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                           "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n%1</oor:items>\n")
                .arg(oggetti)
                .toUtf8());
    return true;
}

// The first sheet of a CSV file written by LibreOffice (comma, double quotes, UTF-8), row by row.
QList<QStringList> LeggiCsv(const QString& percorso)
{
    QFile f(percorso);
    // An unreadable file gives no rows, which the caller's check for more than three rows then
    // rejects.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString testo = QString::fromUtf8(f.readAll());
    QList<QStringList> righe;
    QStringList riga;
    QString campo;
    // True while inside a quoted field, where commas and line breaks belong to the field instead
    // of ending it.
    bool virgolette = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (virgolette) {
            // Two quotes in a row inside a quoted field stand for one quote character, and the
            // second is skipped. For example, the text "a""b",c followed by a newline gives the
            // row a"b and c.
            if (c == u'"' && i + 1 < testo.size() && testo.at(i + 1) == u'"') {
                campo += c;
                ++i;
            } else if (c == u'"') {
                virgolette = false;
            } else {
                campo += c;
            }
        } else if (c == u'"') {
            virgolette = true;
        } else if (c == u',') {
            riga << campo;
            campo.clear();
        } else if (c == u'\n') {
            riga << campo;
            campo.clear();
            righe << riga;
            riga.clear();
        } else if (c != u'\r') {
            campo += c;
        }
    }
    return righe;
}

// Looks up a cell of the parsed CSV by its spreadsheet name. It gives an empty string when the
// name does not parse, when the row is past the end of the file, or when the row has fewer fields
// than the column index.
QString Cella(const QList<QStringList>& righe, const QString& nome)
{
    int c = 0;
    int r = 0;
    if (!TScrittoreFoglio::CellaInIndici(nome, c, r) || r >= righe.size())
        return QString();
    return righe.at(r).value(c);
}

// Reads one part of a zip package, such as a worksheet's XML, as UTF-8 text for string and regular
// expression checks.
QString Parte(const QString& file, const QString& parte)
{
    return QString::fromUtf8(ParteZip(file, parte));
}
} // namespace

class TestFoglioLibreOffice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void blocchi();
    void sceltaModello_data();
    void sceltaModello();
    void scriptNonEseguito();
    void ricalcolo();
};

// Adjacent cells go to LibreOffice as rectangles, the later writing of a cell counting.
void TestFoglioLibreOffice::blocchi()
{
    TScrittoreLibreOffice foglio;
    // Fills a 3 by 3 square of numbers at columns 0 to 2 and rows 2 to 4, each worth r * 10 + c,
    // so row 3, column 2 holds 32.
    for (int r = 2; r <= 4; ++r)
        for (int c = 0; c < 3; ++c)
            foglio.scriviNumero(c, r, r * 10 + c);
    // Overwrites the middle cell after the numbers. The expected block shows "sopra" where 31 was,
    // so the later writing replaces the earlier one in place.
    foglio.scriviTesto(1, 3, QStringLiteral("sopra"));
    // A7 and B7 touch and form one block one row wide. A8 and C8 leave B8 empty between them, so
    // each becomes a block of its own instead of joining the block above.
    foglio.scriviTesto(QStringLiteral("A7"), QStringLiteral("a"));
    foglio.scriviTesto(QStringLiteral("B7"), QStringLiteral("b"));
    foglio.scriviTesto(QStringLiteral("A8"), QStringLiteral("c"));
    foglio.scriviTesto(QStringLiteral("C8"), QStringLiteral("d"));
    // Blocks are compared as compact JSON, each with its top-left column and row and its values as
    // rows of cells. Numbers stay JSON numbers and texts stay JSON strings.
    QCOMPARE(QJsonDocument(foglio.Blocchi()).toJson(QJsonDocument::Compact),
             QByteArray("[{\"colonna\":0,\"riga\":2,\"valori\":[[20,21,22],[30,\"sopra\",32],[40,41,42]]},"
                        "{\"colonna\":0,\"riga\":6,\"valori\":[[\"a\",\"b\"]]},"
                        "{\"colonna\":0,\"riga\":7,\"valori\":[[\"c\"]]},"
                        "{\"colonna\":2,\"riga\":7,\"valori\":[[\"d\"]]}]"));
}

void TestFoglioLibreOffice::sceltaModello_data()
{
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<bool>("altriFormati");
    QTest::addColumn<QString>("scelto");
    // Each row creates the listed files and names the one ScegliModello must return. An .xls beats
    // the .xlsx, an .ods beats both, and with altriFormati false the .xlsx is chosen even beside
    // an .ods.
    const QString xlsx = QStringLiteral("ElencoCartelle.xlsx");
    QTest::newRow("solo xlsx") << QStringList{xlsx} << true << xlsx;
    QTest::newRow("xls della pratica") << QStringList{xlsx, QStringLiteral("ElencoCartelle.xls")} << true
                                       << QStringLiteral("ElencoCartelle.xls");
    QTest::newRow("ods prima di xls") << QStringList{xlsx, QStringLiteral("ElencoCartelle.xls"),
                                                     QStringLiteral("ElencoCartelle.ods")}
                                      << true << QStringLiteral("ElencoCartelle.ods");
    QTest::newRow("scrittura diretta") << QStringList{xlsx, QStringLiteral("ElencoCartelle.ods")} << false << xlsx;
}

void TestFoglioLibreOffice::sceltaModello()
{
    QFETCH(QStringList, presenti);
    QFETCH(bool, altriFormati);
    QFETCH(QString, scelto);
    QTemporaryDir dir;
    // The files are created empty, so only which names exist can affect the choice.
    for (const QString& nome : presenti) {
        QFile f(dir.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(ScegliModello(dir.path(), QStringLiteral("ElencoCartelle.xlsx"), altriFormati), scelto);
}

// A LibreOffice that ends without running the script (its Python support missing) is told so, and the workbook
// stays as it was.
void TestFoglioLibreOffice::scriptNonEseguito()
{
    QTemporaryDir dir;
    // Installs the templates into the temporary folder and copies the list template to a work file
    // that the writer then opens.
    QVERIFY(InstallaModelliStatistiche(dir.path()));
    const QString modello = dir.filePath(NomeModelloElenco());
    const QString lavoro = dir.filePath(QStringLiteral("lavoro.xlsx"));
    QVERIFY(PreparaFileLavoro(modello, lavoro));
    // LibreOfficeFinto in its Finisce mode is the LibreOffice that ends without running the
    // script. It keeps the arguments it receives, which are read back through argomenti() below.
    LibreOfficeFinto finto(LibreOfficeFinto::Finisce);
    TScrittoreLibreOffice foglio;
    QString errore;
    QVERIFY(foglio.apri(lavoro, &errore));
    foglio.scriviTesto(QStringLiteral("A3"), QStringLiteral("x"));
    // apri succeeded, so the failure is reported by salva, with an error naming the package that
    // provides Python scripting.
    QVERIFY(!foglio.salva(&errore));
    QVERIFY2(errore.contains(QStringLiteral("libreoffice-script-provider-python")), qPrintable(errore));
    // The failure must not also set annullato.
    QVERIFY(!foglio.annullato());
    // The script is requested from the user location, by its module file ScriviFoglio.py and its
    // function ScriviFoglio.
    QVERIFY(finto.argomenti().contains(
        QStringLiteral("vnd.sun.star.script:ScriviFoglio.py$ScriviFoglio?language=Python&location=user")));
    QFile a(modello);
    QFile b(lavoro);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The work file is compared byte for byte with the template it was copied from, so the failed
    // save left the copy as PreparaFileLavoro made it.
    QCOMPARE(b.readAll(), a.readAll());
}

void TestFoglioLibreOffice::ricalcolo()
{
    // Without a LibreOffice program the test is skipped rather than failed.
    if (ProgrammaLibreOffice().isEmpty())
        QSKIP("LibreOffice non è installato");
    QTemporaryDir dir;
    QVERIFY(InstallaModelliStatistiche(dir.path()));
    const QString modelloA = dir.filePath(NomeModelloStatistica(QStringLiteral("A")));
    const QString modelloB = dir.filePath(NomeModelloStatistica(QStringLiteral("B")));
    const QString modelloElenco = dir.filePath(NomeModelloElenco());
    QString errore;
    // Table B's template as the practice might keep it, in the older and the open format.
    for (const char* formato : {"xls", "ods"})
        QVERIFY2(EseguiLibreOffice({QStringLiteral("--convert-to"), QLatin1String(formato), QStringLiteral("--outdir"),
                                    dir.path(), modelloB},
                                   {}, &errore) == TEsitoLibreOffice::Riuscito,
                 qPrintable(errore));

    // Table A has two counts, 3 in K21 and 2 in V27. The expected totals below follow from these
    // alone.
    ContatoriStatistica a;
    a.tabella = ttstA;
    a(0, 1, 0, 0) = 3; // K21
    a(2, 0, 2, 6) = 2; // V27, the disabled athletes
    const ContatoriStatistica b = ContatoriTabellaB();
    const IntestazioneStatistica testi = IntestazioneDiProva();
    // One workbook to write: its path, and whether it is written through LibreOffice or directly.
    struct Lavoro
    {
        QString file;
        bool libreOffice;
    };
    // Table A is written once each way. Table B is written directly, and through LibreOffice into
    // .xlsx, .xls and .ods, so the LibreOffice writer is checked against each template format.
    const QList<Lavoro> statistiche = {
        {dir.filePath(QStringLiteral("a-diretta.xlsx")), false},
        {dir.filePath(QStringLiteral("a-libreoffice.xlsx")), true},
        {dir.filePath(QStringLiteral("b-diretta.xlsx")), false},
        {dir.filePath(QStringLiteral("b-libreoffice.xlsx")), true},
        {dir.filePath(QStringLiteral("b-libreoffice.xls")), true},
        {dir.filePath(QStringLiteral("b-libreoffice.ods")), true},
    };
    for (const Lavoro& l : statistiche) {
        // The first letter of the file name picks the table and its counts: a-... is table A and
        // b-... is table B.
        const bool tabellaA = QFileInfo(l.file).fileName().startsWith(u'a');
        // Table B takes the template whose suffix matches the work file; the .xls and .ods
        // templates are the ones converted above. --convert-to keeps the base name and changes
        // only the extension.
        const QString modello =
            tabellaA ? modelloA
                     : dir.filePath(QStringLiteral("StatisticaTrimestraleTabellaB.") + QFileInfo(l.file).suffix());
        QVERIFY2(PreparaFileLavoro(modello, l.file), qPrintable(modello));
        // The flag picks the writer, so the same ScriviStatistica call goes once through each.
        const auto foglio = CreaScrittoreFoglio(l.libreOffice);
        QVERIFY2(ScriviStatistica(*foglio, l.file, tabellaA ? a : b, testi, &errore), qPrintable(errore));
    }

    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The text passed here comes back in column H of the first data row, as checked below. It
    // starts with =, so the export must keep it a text.
    InserisciCartelleElenco(db, QStringLiteral("=SOMMA(1)"));
    // The helper reports its problems as test failures and not by a return value, so the test
    // stops here once one has been recorded.
    if (QTest::currentTestFailed())
        return;
    const QStringList elenchi = {dir.filePath(QStringLiteral("elenco-diretto.xlsx")),
                                 dir.filePath(QStringLiteral("elenco-libreoffice.xlsx"))};
    for (const QString& file : elenchi) {
        QVERIFY(PreparaFileLavoro(modelloElenco, file));
        const auto foglio = CreaScrittoreFoglio(file.contains(QStringLiteral("libreoffice")));
        int righe = 0;
        // Each list is exported with its own writer and must report three rows.
        QCOMPARE(EsportaElencoCartelle(*foglio, FiltroCartelle(), file, righe, errore), tstaCompletata);
        QCOMPARE(righe, 3);
    }

    // Every workbook read back by LibreOffice after a full recalculation.
    QTemporaryDir profilo;
    // LibreOffice is pointed at this fresh profile through opzioni.profilo, so the
    // recalculation-on-load settings apply to this run.
    QVERIFY(ProfiloConRicalcolo(profilo.path()));
    OpzioniLibreOffice opzioni;
    opzioni.profilo = profilo.path();
    // One LibreOffice run converts all eight workbooks to CSV in dir/csv. The filter options after
    // the colon set the format that LeggiCsv reads.
    QStringList argomenti = {QStringLiteral("--convert-to"),
                             QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), QStringLiteral("--outdir"),
                             dir.filePath(QStringLiteral("csv"))};
    for (const Lavoro& l : statistiche)
        argomenti << l.file;
    argomenti << elenchi;
    QVERIFY2(EseguiLibreOffice(argomenti, opzioni, &errore) == TEsitoLibreOffice::Riuscito, qPrintable(errore));
    // The CSV for a workbook is named after the workbook's complete base name, with .csv added.
    const auto csv = [&](const QString& file) {
        return LeggiCsv(
            dir.filePath(QStringLiteral("csv/") + QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
    };
    // Matches a field that starts with one of Excel's error values or LibreOffice's Err: codes,
    // which would mean a formula failed on recalculation.
    const QRegularExpression valoreErrato(
        QStringLiteral("^(#VALUE!|#REF!|#NAME\\?|#DIV/0!|#N/A|#NULL!|#NUM!|Err:\\d+)"));
    QMap<QString, QList<QStringList>> letti;
    for (const QString& file : elenchi + QStringList{statistiche[0].file, statistiche[1].file, statistiche[2].file,
                                                     statistiche[3].file, statistiche[4].file, statistiche[5].file}) {
        const QList<QStringList> righe = csv(file);
        // More than three rows are needed for the cell checks that follow. Every field must be
        // free of error values, and a failure prints the file and the field.
        QVERIFY2(righe.size() > 3, qPrintable(file));
        for (const QStringList& riga : righe)
            for (const QString& campo : riga)
                QVERIFY2(!valoreErrato.match(campo).hasMatch(), qPrintable(QFileInfo(file).fileName() + u' ' + campo));
        // Rows are stored under the workbook's file name for the checks below.
        letti.insert(QFileInfo(file).fileName(), righe);
    }

    // Table A: the counts, their row and column totals, the headings.
    const QList<QStringList>& tabA = letti[QStringLiteral("a-diretta.xlsx")];
    // The totals follow from the two counts. Z21 is 3 and Z27 is 2 along their rows, K28 is 3 down
    // column K, and H21 is an empty count shown as 0. The grand total Z28 is 3 + 2 = 5.
    const QMap<QString, QString> attesiA = {{QStringLiteral("K21"), QStringLiteral("3")},
                                            {QStringLiteral("V27"), QStringLiteral("2")},
                                            {QStringLiteral("H21"), QStringLiteral("0")},
                                            {QStringLiteral("Z21"), QStringLiteral("3")},
                                            {QStringLiteral("Z27"), QStringLiteral("2")},
                                            {QStringLiteral("K28"), QStringLiteral("3")},
                                            {QStringLiteral("Z28"), QStringLiteral("5")},
                                            {QStringLiteral("A2"), QStringLiteral("II Trimestre")},
                                            {QStringLiteral("J30"), QStringLiteral("Il Responsabile del Centro di "
                                                                                   "riferimento Dott. Verdi")}};
    for (auto it = attesiA.cbegin(); it != attesiA.cend(); ++it)
        QCOMPARE(Cella(tabA, it.key()), it.value());
    // The LibreOffice-written workbook must read back exactly like the direct one, row for row.
    QCOMPARE(letti[QStringLiteral("a-libreoffice.xlsx")], tabA);

    const QList<QStringList>& tabB = letti[QStringLiteral("b-diretta.xlsx")];
    // The grand total Z34 of 17 is 4 + 12 + 1, the sum of the three counts checked; Z27 and S34
    // each hold only the 4 of S27. The heading text keeps its quote, angle brackets and ampersand.
    const QMap<QString, QString> attesiB = {
        {QStringLiteral("S27"), QStringLiteral("4")},
        {QStringLiteral("I33"), QStringLiteral("12")},
        {QStringLiteral("Y24"), QStringLiteral("1")},
        {QStringLiteral("H24"), QStringLiteral("0")},
        {QStringLiteral("Z27"), QStringLiteral("4")},
        {QStringLiteral("S34"), QStringLiteral("4")},
        {QStringLiteral("Z34"), QStringLiteral("17")},
        {QStringLiteral("B2"), QStringLiteral("Anno 2025")},
        {QStringLiteral("G2"), QStringLiteral("DIPARTIMENTO DI SANITA' PUBBLICA - AUSL DI BOLOGNA <NORD> & C.")},
        {QStringLiteral("A36"), QStringLiteral("Data 03/07/2025")}};
    for (auto it = attesiB.cbegin(); it != attesiB.cend(); ++it)
        QCOMPARE(Cella(tabB, it.key()), it.value());
    // All three LibreOffice versions of table B must read back equal to the direct one.
    for (const char* file : {"b-libreoffice.xlsx", "b-libreoffice.xls", "b-libreoffice.ods"})
        QCOMPARE(letti[QLatin1String(file)], tabB);

    // The list: numbers, dates and texts as written (a text that looks like a formula stays a text).
    const QList<QStringList>& elenco = letti[QStringLiteral("elenco-diretto.xlsx")];
    // value(2) is the third CSV row, the first row under the headings. The text =SOMMA(1) comes
    // back as written, not computed.
    QCOMPARE(elenco.value(2),
             (QStringList{QStringLiteral("3"), QStringLiteral("2025"), QStringLiteral("13/01/2025"),
                          QStringLiteral("Dott. Rossi"), QStringLiteral("D'ANGELO LUCA"), QStringLiteral("03/02/2001"),
                          QStringLiteral("Maschile"), QStringLiteral("=SOMMA(1)"), QStringLiteral("CALCIO")}));
    QCOMPARE(Cella(elenco, QStringLiteral("H4")), QString());
    QCOMPARE(letti[QStringLiteral("elenco-libreoffice.xlsx")], elenco);

    // LibreOffice saved its workbook recalculated, with the template's merged cells and print settings.
    const QString foglioB = Parte(statistiche[3].file, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString foglioModello = Parte(modelloB, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The direct writer leaves formula cells with no stored result, but LibreOffice saves Z34 with
    // its formula and the recalculated 17 in <v>.
    QVERIFY2(
        QRegularExpression(QStringLiteral("<c r=\"Z34\"[^>]*><f[^>]*>[^<]+</f><v>17</v>")).match(foglioB).hasMatch(),
        qPrintable(foglioB.mid(foglioB.indexOf(QStringLiteral("r=\"Z34\"")), 120)));
    // The workbook must keep the same number of merged ranges as the template, the landscape page
    // setup, and the print area defined in the workbook part.
    QCOMPARE(foglioB.count(QStringLiteral("<mergeCell ")), foglioModello.count(QStringLiteral("<mergeCell ")));
    QVERIFY(foglioB.contains(QStringLiteral("orientation=\"landscape\"")));
    QVERIFY(Parte(statistiche[3].file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("_xlnm.Print_Area")));
}

QTEST_MAIN(TestFoglioLibreOffice)
#include "tst_fogliolibreoffice.moc"
