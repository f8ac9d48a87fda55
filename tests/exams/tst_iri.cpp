// The recovery index and its class: one decimal truncated, classes by the beat count.
#include "data/Costanti.h"
#include "exams/IRI.h"
#include "support/DatabaseDiProva.h"

// Checks CalcolaIRI, IRIInTesto and ClasseIRI as plain functions. No window is opened; the only
// setup is the environment prepared once in initTestCase.
class TestIRI : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, before the first test function, so every row below sees the
    // same prepared environment.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void calcolaIRI_data();
    void calcolaIRI();
    void classeIRI_data();
    void classeIRI();
};

// Each row gives a beat count, the expected index and its text with a decimal comma. The expected
// values follow 18000 / (beats × 5.5) cut to one decimal, e.g. 40 beats: 18000 / 220 = 81.81… →
// 81.8; 66 beats: 18000 / 363 = 49.58… → 49.5.
void TestIRI::calcolaIRI_data()
{
    QTest::addColumn<int>("battiti");
    QTest::addColumn<double>("iri");
    QTest::addColumn<QString>("testo");
    // Zero beats expects the value 0.0 and the plain text "0", with no comma and no tenths,
    // instead of a quotient.
    QTest::newRow("nessun battito") << 0 << 0.0 << QStringLiteral("0");
    // 18000 / 275 = 65.45...: truncated, a rounding would give 65.5.
    QTest::newRow("50 tronca, non arrotonda") << 50 << 65.4 << QStringLiteral("65,4");
    QTest::newRow("40") << 40 << 81.8 << QStringLiteral("81,8");
    QTest::newRow("66") << 66 << 49.5 << QStringLiteral("49,5");
    // 18000 / 176 = 102.27...
    QTest::newRow("32") << 32 << 102.2 << QStringLiteral("102,2");
    // 18000 / 5.5 = 3272.72...
    QTest::newRow("1") << 1 << 3272.7 << QStringLiteral("3272,7");
    // 18000 / 1100 = 16.36...: an index with no tenths shown as the shortest form.
    QTest::newRow("200") << 200 << 16.3 << QStringLiteral("16,3");
    // 18000 / 990 = 18.18...
    QTest::newRow("180") << 180 << 18.1 << QStringLiteral("18,1");
}

void TestIRI::calcolaIRI()
{
    QFETCH(int, battiti);
    QFETCH(double, iri);
    QFETCH(QString, testo);
    // QCOMPARE on doubles uses Qt's fuzzy comparison, so a truncated result such as 65.4 matches
    // even if its last bits differ from the literal.
    QCOMPARE(CalcolaIRI(battiti), iri);
    // The text is produced from the value CalcolaIRI actually returns, so the formatting is
    // checked on the truncated result, not on the table's literal.
    QCOMPARE(IRIInTesto(CalcolaIRI(battiti)), testo);
}

// The column named battiti holds a double. The rows pin each class boundary from both sides: below
// 33 Ottimo, 33–40 Buono, 41–54 Discreto, 55–65 Sufficiente, 66 and up Insufficiente. Zero and
// negative counts expect an entry whose shown text is empty. 32.9 shows that a fraction below 33
// stays in the first class.
void TestIRI::classeIRI_data()
{
    QTest::addColumn<double>("battiti");
    QTest::addColumn<QString>("classe");
    QTest::newRow("0") << 0.0 << QString();
    QTest::newRow("negativo") << -5.0 << QString();
    QTest::newRow("1") << 1.0 << QStringLiteral("Ottimo");
    QTest::newRow("32") << 32.0 << QStringLiteral("Ottimo");
    QTest::newRow("32,9") << 32.9 << QStringLiteral("Ottimo");
    QTest::newRow("33") << 33.0 << QStringLiteral("Buono");
    QTest::newRow("40") << 40.0 << QStringLiteral("Buono");
    QTest::newRow("41") << 41.0 << QStringLiteral("Discreto");
    QTest::newRow("54") << 54.0 << QStringLiteral("Discreto");
    QTest::newRow("55") << 55.0 << QStringLiteral("Sufficiente");
    QTest::newRow("65") << 65.0 << QStringLiteral("Sufficiente");
    QTest::newRow("66") << 66.0 << QStringLiteral("Insufficiente");
    QTest::newRow("150") << 150.0 << QStringLiteral("Insufficiente");
}

void TestIRI::classeIRI()
{
    QFETCH(double, battiti);
    QFETCH(QString, classe);
    // ClasseIRI returns an index into Liste::ValutazioneIRI().mostrati, not the text itself.
    const int oggetto = ClasseIRI(battiti);
    // The range is checked first, so an index outside the list fails here instead of reaching
    // at().
    QVERIFY(oggetto >= 0 && oggetto < Liste::ValutazioneIRI().mostrati.size());
    QCOMPARE(Liste::ValutazioneIRI().mostrati.at(oggetto), classe);
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestIRI)
#include "tst_iri.moc"
