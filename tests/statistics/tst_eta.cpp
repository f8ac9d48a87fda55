// Whole years of age, as the statistics and the prints count them.
#include "statistics/Eta.h"
#include "support/DatabaseDiProva.h"

class TestEta : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void eta_data();
    void eta();
    void oggi();
};

void TestEta::eta_data()
{
    QTest::addColumn<QDate>("riferimento");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<int>("anni");
    const QDate rif(2024, 6, 15);
    QTest::newRow("senza nascita") << rif << QDate() << 0;
    QTest::newRow("compleanno passato") << rif << QDate(2000, 3, 1) << 24;
    QTest::newRow("il giorno del compleanno") << rif << QDate(2006, 6, 15) << 18;
    QTest::newRow("il giorno prima") << rif << QDate(2006, 6, 16) << 17;
    QTest::newRow("mese successivo") << rif << QDate(2006, 7, 1) << 17;
    QTest::newRow("nato nell'anno") << rif << QDate(2024, 1, 1) << 0;
    QTest::newRow("nato dopo") << rif << QDate(2030, 1, 1) << 0;
    QTest::newRow("un anno a dicembre") << QDate(2024, 1, 1) << QDate(2023, 12, 31) << 0;
    QTest::newRow("29 febbraio, il 28") << QDate(2023, 2, 28) << QDate(2004, 2, 29) << 18;
    QTest::newRow("29 febbraio, il primo marzo") << QDate(2023, 3, 1) << QDate(2004, 2, 29) << 19;
    QTest::newRow("29 febbraio, anno bisestile") << QDate(2024, 2, 29) << QDate(2004, 2, 29) << 20;
}

void TestEta::eta()
{
    QFETCH(QDate, riferimento);
    QFETCH(QDate, nascita);
    QFETCH(int, anni);
    QCOMPARE(CalcolaEta(riferimento, nascita), anni);
}

// No reference date counts from today; the birth date is far from a birthday, so a change of day cannot matter.
void TestEta::oggi()
{
    const QDate nascita = QDate::currentDate().addYears(-30).addDays(-100);
    QCOMPARE(CalcolaEta(QDate(), nascita), 30);
}

QTEST_MAIN(TestEta)
#include "tst_eta.moc"
