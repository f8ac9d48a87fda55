// The exam rows without windows: an UPDATE that finds no row is told apart from a written one, and the
// echocardiogram's measures keep their decimals through SQL.
#include "data/Query.h"
#include "exams/DatiEsami.h"
#include "support/DatabaseDiProva.h"

class TestDatiEsami : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void rigaMancante();
    void erroreDatabase();
    void ecocardiogrammaDecimali();
};

void TestDatiEsami::rigaMancante()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, "
                                   "'Audiometria', 1, 2013)"));
    QString errore;
    QCOMPARE(
        AggiornaRigaEsame(SqlAggiornaEsame(1, QDate(2013, 3, 5), QStringLiteral("n"), 0, QStringLiteral("Audiometria")),
                          &errore),
        teagScritto);
    QCOMPARE(
        AggiornaRigaEsame(SqlAggiornaEsame(2, QDate(2013, 3, 5), QStringLiteral("n"), 0, QStringLiteral("Audiometria")),
                          &errore),
        teagRigaMancante);
    QVERIFY(errore.isEmpty());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 1);
}

void TestDatiEsami::erroreDatabase()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString errore;
    QCOMPARE(AggiornaRigaEsame(QStringLiteral("UPDATE ESAMI SET NONESISTE = 1 WHERE ID = 1"), &errore), teagErrore);
    QVERIFY(errore.contains(QStringLiteral("NONESISTE")));
}

void TestDatiEsami::ecocardiogrammaDecimali()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMIECOCARDIOGRAMMI (ID) VALUES (4)"));
    TDatiEcocardiogramma scritto;
    for (int i = 0; i < NumeroMisureEcocardiogramma; ++i)
        scritto.misure[size_t(i)] = i + 0.25;
    scritto.misure[0] = 1.8;
    QString errore;
    QCOMPARE(AggiornaRigaEsame(SqlAggiornaEcocardiogramma(4, scritto), &errore), teagScritto);
    TDatiEcocardiogramma letto;
    QVERIFY(LeggiEcocardiogramma(4, letto));
    QCOMPARE(letto.misure, scritto.misure);
    QVERIFY(!LeggiEcocardiogramma(5, letto));
}

QTEST_MAIN(TestDatiEsami)
#include "tst_datiesami.moc"
