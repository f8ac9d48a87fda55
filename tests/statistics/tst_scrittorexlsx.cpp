// The direct spreadsheet writer: a filled template keeps everything it was not told to change.
#include "DatiStatisticheDiProva.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "services/ScrittoreXlsx.h"
#include "statistics/EsportaStatistiche.h"
#include "statistics/FileStatistiche.h"
#include "support/DatabaseDiProva.h"
#include "support/LetturaDocumenti.h"

#include <QXmlStreamReader>

namespace {
// One cell as read from a worksheet part: its style index s, its type t, its value and its
// formula, all four compared at once by the defaulted ==.
struct Cella
{
    QString stile;
    QString tipo;
    QString valore; // <v>, or the inline string
    QString formula;
    bool operator==(const Cella&) const = default;
};

// The cells of a worksheet part by name, and its merged ranges.
QMap<QString, Cella> LeggiCelle(const QByteArray& foglio, QStringList* unioni = nullptr)
{
    QMap<QString, Cella> celle;
    QXmlStreamReader x(foglio);
    QString nome;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("c")) {
            nome = x.attributes().value(QLatin1String("r")).toString();
            celle[nome].stile = x.attributes().value(QLatin1String("s")).toString();
            celle[nome].tipo = x.attributes().value(QLatin1String("t")).toString();
        } else if (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")) {
            celle[nome].valore = x.readElementText();
        } else if (x.name() == QLatin1String("f")) {
            celle[nome].formula = x.readElementText();
        } else if (x.name() == QLatin1String("mergeCell") && unioni) {
            *unioni << x.attributes().value(QLatin1String("ref")).toString();
        }
    }
    if (x.hasError()) {
        qWarning() << x.errorString();
        return {}; // not well-formed: no cell can be trusted
    }
    return celle;
}

// The default-namespace worksheet opening tag that most foglio_data rows start with.
const QByteArray Testa = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
} // namespace

using Scritture = std::map<int, std::map<int, QByteArray>>;
// Registers the map of writings (row index, then column index, then encoded value) so it can be a
// QTest data column. The first character picks the kind: "s testo " at row 1, column 6 becomes the
// text of G2, and "n5" at row 20, column 7 becomes the number 5 in H21.
Q_DECLARE_METATYPE(Scritture)

class TestScrittoreXlsx : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void nomiCelle_data();
    void nomiCelle();
    void foglio_data();
    void foglio();
    void ricalcolo_data();
    void ricalcolo();
    void statisticaCompilata();
    void elencoCartelle();
    void celleInDisordine();
    void installazioneModelli();
};

void TestScrittoreXlsx::nomiCelle_data()
{
    QTest::addColumn<QString>("cella");
    QTest::addColumn<int>("colonna");
    QTest::addColumn<int>("riga");
    // Indices count from zero, so G2 is column 6, row 1, and AA1 is column 26 because it follows Z
    // at 25. An empty name, a name with no row, row 0 and lowercase letters are all refused.
    QTest::newRow("G2") << QStringLiteral("G2") << 6 << 1;
    QTest::newRow("J30") << QStringLiteral("J30") << 9 << 29;
    QTest::newRow("AA1") << QStringLiteral("AA1") << 26 << 0;
    QTest::newRow("vuota") << QString() << -1 << -1;
    QTest::newRow("senza riga") << QStringLiteral("H") << -1 << -1;
    QTest::newRow("riga 0") << QStringLiteral("H0") << -1 << -1;
    QTest::newRow("minuscole") << QStringLiteral("h2") << -1 << -1;
}

void TestScrittoreXlsx::nomiCelle()
{
    QFETCH(QString, cella);
    QFETCH(int, colonna);
    QFETCH(int, riga);
    // Both indices start at -1 and are checked only when the name is valid.
    int c = -1;
    int r = -1;
    QCOMPARE(TScrittoreXlsx::CellaInIndici(cella, c, r), colonna >= 0);
    if (colonna >= 0) {
        QCOMPARE(c, colonna);
        QCOMPARE(r, riga);
    }
}

void TestScrittoreXlsx::foglio_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<Scritture>("scritture");
    QTest::addColumn<QByteArray>("dopo");

    const QByteArray coda = "</worksheet>";
    // An empty sheetData is opened up and gets a new row 2. A text with spaces at its ends is
    // written with xml:space="preserve".
    QTest::newRow("foglio vuoto") << Testa + "<sheetData/>" + coda << Scritture{{1, {{6, "s testo "}}}}
                                  << Testa +
                                         "<sheetData><row r=\"2\"><c r=\"G2\" t=\"inlineStr\"><is><t "
                                         "xml:space=\"preserve\"> testo </t></is></c></row></sheetData>" +
                                         coda;
    // Only H21 changes: it keeps its style 3 and gains <v>5</v>. G21 and I21 are copied unchanged,
    // and the row keeps ht but loses its spans attribute.
    QTest::newRow("cella con stile sostituita, le altre intatte")
        << Testa +
               "<sheetData><row r=\"21\" spans=\"7:9\" ht=\"15\"><c r=\"G21\" s=\"4\" t=\"s\"><v>2</v></c><c r=\"H21\" "
               "s=\"3\"/>"
               "<c r=\"I21\" s=\"3\"><v>9</v></c></row></sheetData>" +
               coda
        << Scritture{{20, {{7, "n5"}}}}
        << Testa +
               "<sheetData><row r=\"21\" ht=\"15\"><c r=\"G21\" s=\"4\" t=\"s\"><v>2</v></c><c r=\"H21\" "
               "s=\"3\"><v>5</v></c><c r=\"I21\" s=\"3\"><v>9</v></c></row></sheetData>" +
               coda;
    // New rows and cells go in order among the existing ones. Row 1 goes before row 2, A2 before
    // C2, D2 between C2 and E2, and F2 at the end. Row 3 goes between rows 2 and 4, the empty row
    // 4 gets A4, and row 7 goes last.
    QTest::newRow("celle nuove prima, in mezzo e dopo; righe nuove prima, in mezzo e dopo")
        << Testa +
               "<sheetData><row r=\"2\"><c r=\"C2\"><v>1</v></c><c r=\"E2\"><v>2</v></c></row><row "
               "r=\"4\"/></sheetData>" +
               coda
        << Scritture{{0, {{0, "n1"}}},
                     {1, {{0, "n3"}, {3, "n4"}, {5, "n6"}}},
                     {2, {{1, "n7"}}},
                     {3, {{0, "n8"}}},
                     {6, {{2, "n9"}}}}
        << Testa +
               "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>3</v></c><c "
               "r=\"C2\"><v>1</v></c><c r=\"D2\"><v>4</v></c><c r=\"E2\"><v>2</v></c><c r=\"F2\"><v>6</v></c></row>"
               "<row r=\"3\"><c r=\"B3\"><v>7</v></c></row><row r=\"4\"><c r=\"A4\"><v>8</v></c></row><row "
               "r=\"7\"><c r=\"C7\"><v>9</v></c></row></sheetData>" +
               coda;
    // A formula cell loses its stored result so the workbook computes it again on opening. The <f>
    // element and the style stay.
    QTest::newRow("formula: risultato in memoria tolto, formula intatta")
        << Testa +
               "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" s=\"5\"><f>SUM(A1:A1)</f><v>1</v></c>"
               "</row></sheetData>" +
               coda
        << Scritture{{0, {{0, "n2"}}}}
        << Testa +
               "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\" s=\"5\"><f>SUM(A1:A1)</f></c></row>"
               "</sheetData>" +
               coda;
    // Stored results are dropped from formulas in rows that were not written as well, as Z5 shows.
    QTest::newRow("formula in una riga non scritta")
        << Testa + "<sheetData><row r=\"5\"><c r=\"Z5\" t=\"str\"><f>A1&amp;\"x\"</f><v>1x</v></c></row></sheetData>" +
               coda
        << Scritture{{0, {{0, "n2"}}}}
        << Testa +
               "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c></row><row r=\"5\"><c r=\"Z5\" "
               "t=\"str\"><f>A1&amp;\"x\"</f></c></row></sheetData>" +
               coda;
    // The namespace prefix is kept on the new elements. D1 takes style 6 from the <col> entry
    // covering columns 3 to 4, and the dimension grows from A1:B2 to A1:D2. The text is inserted
    // as given, so a&amp;b appears unchanged.
    QTest::newRow("prefisso dello spazio dei nomi, stile della colonna, ambito esteso")
        << QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:dimension "
                      "ref=\"A1:B2\"/><x:cols><x:col min=\"3\" max=\"4\" style=\"6\"/></x:cols><x:sheetData><x:row "
                      "r=\"1\"/></x:sheetData></x:worksheet>")
        << Scritture{{0, {{3, "sa&amp;b"}}}}
        << QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><x:dimension "
                      "ref=\"A1:D2\"/><x:cols><x:col min=\"3\" max=\"4\" style=\"6\"/></x:cols><x:sheetData><x:row "
                      "r=\"1\"><x:c r=\"D1\" s=\"6\" t=\"inlineStr\"><x:is><x:t>a&amp;b</x:t>"
                      "</x:is></x:c></x:row></x:sheetData></x:worksheet>");
    // Rows and cells without r are counted by position. The second row is row 2 and its one cell
    // is A2, so B2 is appended after it with an r of its own.
    QTest::newRow("righe e celle senza riferimento")
        << Testa + "<sheetData><row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row></sheetData>" + coda
        << Scritture{{1, {{1, "n4"}}}}
        << Testa +
               "<sheetData><row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c><c "
               "r=\"B2\"><v>4</v></c></row></sheetData>" +
               coda;
}

void TestScrittoreXlsx::foglio()
{
    QFETCH(QByteArray, prima);
    QFETCH(Scritture, scritture);
    QFETCH(QByteArray, dopo);
    QCOMPARE(TScrittoreXlsx::CompilaFoglio(prima, scritture), dopo);
}

void TestScrittoreXlsx::ricalcolo_data()
{
    QTest::addColumn<QByteArray>("prima");
    QTest::addColumn<QByteArray>("dopo");
    // RicalcoloAllApertura sets fullCalcOnLoad="1" on calcPr: it adds the attribute, leaves an
    // existing 1, or replaces a 0. Without calcPr, one is inserted before extLst, or at the end of
    // the workbook when there is no extLst.
    QTest::newRow("calcPr presente")
        << QByteArray("<workbook><sheets/><calcPr calcId=\"1\"/></workbook>")
        << QByteArray("<workbook><sheets/><calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/></workbook>");
    QTest::newRow("già impostato") << QByteArray("<workbook><calcPr fullCalcOnLoad=\"1\"/></workbook>")
                                   << QByteArray("<workbook><calcPr fullCalcOnLoad=\"1\"/></workbook>");
    QTest::newRow("spento") << QByteArray("<workbook><calcPr fullCalcOnLoad=\"0\"/></workbook>")
                            << QByteArray("<workbook><calcPr fullCalcOnLoad=\"1\"/></workbook>");
    QTest::newRow("assente, prima di extLst")
        << QByteArray("<workbook><sheets><sheet name=\"a\"/></sheets><definedNames/><extLst/></workbook>")
        << QByteArray("<workbook><sheets><sheet name=\"a\"/></sheets><definedNames/><calcPr fullCalcOnLoad=\"1\"/>"
                      "<extLst/></workbook>");
    QTest::newRow("assente, in fondo") << QByteArray("<workbook><sheets><sheet name=\"a\"/></sheets></workbook>")
                                       << QByteArray("<workbook><sheets><sheet name=\"a\"/></sheets><calcPr "
                                                     "fullCalcOnLoad=\"1\"/></workbook>");
}

void TestScrittoreXlsx::ricalcolo()
{
    QFETCH(QByteArray, prima);
    QFETCH(QByteArray, dopo);
    QCOMPARE(TScrittoreXlsx::RicalcoloAllApertura(prima), dopo);
}

void TestScrittoreXlsx::statisticaCompilata()
{
    QTemporaryDir dir;
    QVERIFY(InstallaModelliStatistiche(dir.path()));
    const QString modello = dir.filePath(NomeModelloStatistica(QStringLiteral("B")));
    const QString lavoro = dir.filePath(QStringLiteral("lavoro.xlsx"));
    // The work file is a copy of table B's template. The writing goes into the copy, and the
    // template is the reference for what must stay the same.
    QVERIFY(PreparaFileLavoro(modello, lavoro));

    const ContatoriStatistica c = ContatoriTabellaB();
    const IntestazioneStatistica testi = IntestazioneDiProva();
    QString errore;
    QVERIFY2(ScriviStatisticaFile(lavoro, c, testi, &errore), qPrintable(errore));

    QStringList unioniPrima;
    QStringList unioniDopo;
    // Cells and merged ranges are read from both the template and the filled file. The template
    // must have merges for their equality to show anything.
    const QMap<QString, Cella> prima =
        LeggiCelle(ParteZip(modello, QStringLiteral("xl/worksheets/sheet1.xml")), &unioniPrima);
    const QMap<QString, Cella> dopo =
        LeggiCelle(ParteZip(lavoro, QStringLiteral("xl/worksheets/sheet1.xml")), &unioniDopo);
    QVERIFY(!unioniPrima.isEmpty());
    QCOMPARE(unioniDopo, unioniPrima);

    // Expected texts for the headings and the note, with their special characters as plain text.
    QMap<QString, QString> attesi = {
        {QStringLiteral("A2"), QStringLiteral("II Trimestre")},
        {QStringLiteral("B2"), QStringLiteral("Anno 2025")},
        {QStringLiteral("G2"), QStringLiteral("DIPARTIMENTO DI SANITA' PUBBLICA - AUSL DI BOLOGNA <NORD> & C.")},
        {QStringLiteral("A36"), QStringLiteral("Data 03/07/2025")},
        {QStringLiteral("J36"), QStringLiteral("Il Responsabile del Centro di riferimento Dott. Verdi")},
        {QStringLiteral("A4"), NotaStatistica(ttstB, QStringLiteral("BOLOGNA <NORD> & C."))}};
    // Checks the expected note itself: table B's note must speak of the date of the visit.
    QVERIFY(attesi.value(QStringLiteral("A4")).contains(QStringLiteral("alla data della visita")));
    QSet<QString> numeri;
    // Covers every counter cell of table B, 10 × 3 × 2 × 3 = 180 combinations, each named by
    // CellaContatore and expected to hold its count. numeri keeps their names to tell numbers from
    // texts.
    for (int g = 0; g < 10; ++g)
        for (int v = 0; v < 3; ++v)
            for (int s = 0; s < 2; ++s)
                for (int a = 0; a < 3; ++a) {
                    numeri << CellaContatore(ttstB, v, s, a, g);
                    attesi[CellaContatore(ttstB, v, s, a, g)] = QString::number(c.valore(v, s, a, g));
                }
    // Three counts are also checked by name; they are the same ones the LibreOffice test reads
    // back.
    QCOMPARE(dopo[QStringLiteral("S27")].valore, QStringLiteral("4"));
    QCOMPARE(dopo[QStringLiteral("I33")].valore, QStringLiteral("12"));
    QCOMPARE(dopo[QStringLiteral("Y24")].valore, QStringLiteral("1"));

    // Each template cell must survive with its style. Written cells hold their value, with numbers
    // untyped and texts as inline strings. Formula cells keep their formula and lose their stored
    // result, and every other cell is unchanged in all four fields.
    for (auto it = prima.cbegin(); it != prima.cend(); ++it) {
        const Cella& p = it.value();
        QVERIFY2(dopo.contains(it.key()), qPrintable(it.key()));
        const Cella& d = dopo[it.key()];
        QCOMPARE(d.stile, p.stile); // every cell keeps its format, the written ones too
        if (attesi.contains(it.key())) {
            QCOMPARE(d.valore, attesi.value(it.key()));
            QCOMPARE(d.tipo, numeri.contains(it.key()) ? QString() : QStringLiteral("inlineStr"));
        } else if (!p.formula.isEmpty()) {
            QCOMPARE(d.formula, p.formula);
            QVERIFY2(d.valore.isEmpty(), qPrintable(it.key())); // recomputed on opening
        } else {
            QCOMPARE(d, p);
        }
    }
    QCOMPARE(dopo.size(), prima.size()); // every written cell is one of the template's
    // The totals stay formulas over the counts.
    QCOMPARE(dopo[QStringLiteral("Z27")].formula, QStringLiteral("SUM(H27:Y27)"));
    QCOMPARE(dopo[QStringLiteral("S34")].formula, QStringLiteral("SUM(S24:S33)"));

    // Styles, strings and the package's other parts untouched; the workbook recalculates on opening and keeps
    // its print area.
    for (const char* parte : {"xl/styles.xml", "xl/sharedStrings.xml"})
        QCOMPARE(ParteZip(lavoro, QLatin1String(parte)), ParteZip(modello, QLatin1String(parte)));
    // The workbook part must gain the extra sheet, ask for a full recalculation on load, and keep
    // its print area.
    const QByteArray cartella = ParteZip(lavoro, QStringLiteral("xl/workbook.xml"));
    // A sheet of its own with the run's account and the records left out, named in the package's parts beside the
    // template's, which stay as they were.
    QVERIFY(cartella.contains("name=\"Cartelle non contate\""));
    // The new sheet's part must be listed in the content types and in the workbook relations. The
    // content types must begin with the template's first 200 bytes, so the template's entries come
    // first.
    const QByteArray tipi = ParteZip(lavoro, QStringLiteral("[Content_Types].xml"));
    const QByteArray relazioni = ParteZip(lavoro, QStringLiteral("xl/_rels/workbook.xml.rels"));
    QVERIFY(tipi.contains("/xl/worksheets/sheetErgalon.xml"));
    QVERIFY(relazioni.contains("worksheets/sheetErgalon.xml"));
    QVERIFY(tipi.startsWith(ParteZip(modello, QStringLiteral("[Content_Types].xml")).left(200)));
    // The extra sheet: A1 gives 18 read, 17 counted and 1 left out, row 3 holds headings such as
    // Motivo, and row 4 holds the left-out record with its number, name and reason.
    const QMap<QString, Cella> escluse = LeggiCelle(ParteZip(lavoro, QStringLiteral("xl/worksheets/sheetErgalon.xml")));
    QCOMPARE(escluse[QStringLiteral("A1")].valore, QStringLiteral("Cartelle lette: 18; contate: 17; non contate: 1."));
    QCOMPARE(escluse[QStringLiteral("D3")].valore, QStringLiteral("Motivo"));
    QCOMPARE(escluse[QStringLiteral("A4")].valore, QStringLiteral("9"));
    QCOMPARE(escluse[QStringLiteral("C4")].valore, QStringLiteral("D'ANGELO LUCA"));
    QCOMPARE(escluse[QStringLiteral("D4")].valore, QStringLiteral("sesso dell'atleta non indicato"));
    QVERIFY(cartella.contains("fullCalcOnLoad=\"1\""));
    QVERIFY(cartella.contains("_xlnm.Print_Area"));
    // The template's page setup is still in the filled worksheet.
    QVERIFY(ParteZip(lavoro, QStringLiteral("xl/worksheets/sheet1.xml"))
                .contains("<pageSetup paperSize=\"9\" "
                          "orientation=\"landscape\""));
}

void TestScrittoreXlsx::elencoCartelle()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The text passed here shows up in column H of the first data row, and its angle brackets must
    // read back as written.
    InserisciCartelleElenco(db, QStringLiteral("A.S. <Nord>"));
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir dir;
    QVERIFY(InstallaModelliStatistiche(dir.path()));
    const QString modello = dir.filePath(NomeModelloElenco());
    const QString lavoro = dir.filePath(QStringLiteral("elenco.xlsx"));
    QVERIFY(PreparaFileLavoro(modello, lavoro));
    int righe = 0;
    QString errore;
    FiltroCartelle filtro;
    QCOMPARE(EsportaElencoCartelle(filtro, lavoro, righe, errore), tstaCompletata);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    // Three records fill rows 3 to 5 under the headings, so A6 must not exist.
    QCOMPARE(righe, 3);
    const QMap<QString, Cella> celle = LeggiCelle(ParteZip(lavoro, QStringLiteral("xl/worksheets/sheet1.xml")));
    // Newest number first; numbers as numbers in the number columns' style, texts in the text style.
    QCOMPARE(celle[QStringLiteral("A3")], (Cella{QStringLiteral("7"), QString(), QStringLiteral("3"), QString()}));
    QCOMPARE(celle[QStringLiteral("B5")].valore, QStringLiteral("2025"));
    QCOMPARE(celle[QStringLiteral("C3")],
             (Cella{QStringLiteral("6"), QStringLiteral("inlineStr"), QStringLiteral("13/01/2025"), QString()}));
    QCOMPARE(celle[QStringLiteral("D4")].valore, QStringLiteral("Dott. Rossi"));
    QCOMPARE(celle[QStringLiteral("E5")].valore, QStringLiteral("D'ANGELO LUCA"));
    QCOMPARE(celle[QStringLiteral("F3")].valore, QStringLiteral("03/02/2001"));
    QCOMPARE(celle[QStringLiteral("G3")].valore, QStringLiteral("Maschile"));
    QCOMPARE(celle[QStringLiteral("H3")].valore, QStringLiteral("A.S. <Nord>"));
    QCOMPARE(celle[QStringLiteral("H4")].valore, QString());
    QCOMPARE(celle[QStringLiteral("I5")].valore, QStringLiteral("CALCIO"));
    QVERIFY(!celle.contains(QStringLiteral("A6")));
    QCOMPARE(celle[QStringLiteral("A2")].tipo, QStringLiteral("s")); // headings as they were

    // No record has this idoneita, so the export reports tstaNessunaCartella. The work file is
    // copied from the template again first.
    filtro.idoneita = QStringLiteral("Sospeso");
    QVERIFY(PreparaFileLavoro(modello, lavoro));
    QCOMPARE(EsportaElencoCartelle(filtro, lavoro, righe, errore), tstaNessunaCartella);
}

void TestScrittoreXlsx::celleInDisordine()
{
    // Cells written in any order, some twice (the last writing counts), with texts and numbers of every kind.
    QTemporaryDir dir;
    QVERIFY(InstallaModelliStatistiche(dir.path()));
    const QString lavoro = dir.filePath(QStringLiteral("lavoro.xlsx"));
    QVERIFY(PreparaFileLavoro(dir.filePath(NomeModelloElenco()), lavoro));
    TScrittoreXlsx foglio;
    QString errore;
    QVERIFY2(foglio.apri(lavoro, &errore), qPrintable(errore));
    // Column and row count from zero, so (2, 11) is C12. It is written again below, and the second
    // text, ultima, is the one kept.
    foglio.scriviTesto(2, 11, QStringLiteral("prima"));
    foglio.scriviNumero(0, 11, 12345);
    foglio.scriviTesto(QStringLiteral("A2"), QStringLiteral("titolo"));
    foglio.scriviNumero(1, 9, -0.5);
    foglio.scriviTesto(2, 11, QStringLiteral("ultima"));
    // 1e15 reads back as 1e+15, while -0.5 and -7 read back as written.
    foglio.scriviNumero(3, 11, 1e15);
    foglio.scriviNumero(4, 11, -7);
    // Checks escaping and characters: <, > and & come back as text, and a character outside the
    // basic plane survives. The control character 0x01 is dropped while the tab stays, and the
    // spaces at both ends of G10 are kept.
    foglio.scriviTesto(5, 9, QString::fromUtf8("perché \xF0\x9F\x98\x80 <a> & b\x01\tc"));
    foglio.scriviTesto(6, 9, QStringLiteral(" spazi "));
    // An unpaired surrogate half, which XML cannot carry, comes back replaced, with the x after it
    // kept.
    foglio.scriviTesto(7, 9, QString(QChar(0xD800)) + u'x');
    QVERIFY2(foglio.salva(&errore), qPrintable(errore));

    const QMap<QString, Cella> celle = LeggiCelle(ParteZip(lavoro, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QMap<QString, QString> attesi = {
        {QStringLiteral("A2"), QStringLiteral("titolo")},
        {QStringLiteral("B10"), QStringLiteral("-0.5")},
        {QStringLiteral("F10"), QString::fromUtf8("perché \xF0\x9F\x98\x80 <a> & b\tc")},
        {QStringLiteral("G10"), QStringLiteral(" spazi ")},
        {QStringLiteral("H10"), QString::fromUtf8("\xEF\xBF\xBDx")},
        {QStringLiteral("A12"), QStringLiteral("12345")},
        {QStringLiteral("C12"), QStringLiteral("ultima")},
        {QStringLiteral("D12"), QStringLiteral("1e+15")},
        {QStringLiteral("E12"), QStringLiteral("-7")}};
    for (auto it = attesi.cbegin(); it != attesi.cend(); ++it)
        QCOMPARE(celle.value(it.key()).valore, it.value());
    // Texts are inline strings, and numbers carry no type attribute.
    QCOMPARE(celle[QStringLiteral("C12")].tipo, QStringLiteral("inlineStr"));
    QCOMPARE(celle[QStringLiteral("A12")].tipo, QString());
}

void TestScrittoreXlsx::installazioneModelli()
{
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("Prototipi"));
    // A list template already present, here holding plain text instead of a workbook, must not be
    // replaced by installation. The two table templates are added beside it.
    QFile modificato(cartella + QStringLiteral("/ElencoCartelle.xlsx"));
    QVERIFY(QDir().mkpath(cartella));
    QVERIFY(modificato.open(QIODevice::WriteOnly));
    modificato.write("della pratica");
    modificato.close();
    QVERIFY(InstallaModelliStatistiche(cartella));
    QVERIFY(QFile::exists(cartella + QStringLiteral("/StatisticaTrimestraleTabellaA.xlsx")));
    QVERIFY(QFile::exists(cartella + QStringLiteral("/StatisticaTrimestraleTabellaB.xlsx")));
    QVERIFY(modificato.open(QIODevice::ReadOnly));
    QCOMPARE(modificato.readAll(), QByteArray("della pratica"));
    // A template that is missing leaves no work file behind, and says why.
    QString errore;
    // A missing template makes PreparaFileLavoro fail with an error naming it, and no work file is
    // created.
    QVERIFY(!PreparaFileLavoro(dir.filePath(QStringLiteral("manca.xlsx")), dir.filePath(QStringLiteral("l.xlsx")),
                               &errore));
    QVERIFY(errore.contains(QStringLiteral("manca.xlsx")));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("l.xlsx"))));
}

QTEST_MAIN(TestScrittoreXlsx)
#include "tst_scrittorexlsx.moc"
