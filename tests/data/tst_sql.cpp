// SQL literals, conditions and value conversions: pure functions, no database.
#include "data/Utilita.h"
#include "support/DatabaseDiProva.h"

class TestSql : public QObject
{
    Q_OBJECT
private slots:
    void quotaSql_data();
    void quotaSql();
    void dataSql();
    void numeri_data();
    void numeri();
    void condizioni();
    void testiDaValori();
};

void TestSql::quotaSql_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    // A null string still yields a quoted empty literal rather than nothing or NULL.
    QTest::newRow("vuoto") << QString() << QStringLiteral("''");
    QTest::newRow("apostrofo") << QStringLiteral("D'Angelo") << QStringLiteral("'D''Angelo'");
    // The apostrophe is doubled, so a value that closes the quote and appends a statement stays
    // inside a single literal.
    QTest::newRow("iniezione") << QStringLiteral("x'); DELETE FROM UTENTI; --")
                               << QStringLiteral("'x''); DELETE FROM UTENTI; --'");
    QTest::newRow("accenti") << QStringLiteral("Società") << QStringLiteral("'Società'");
    // The NUL character is dropped rather than escaped: "a", NUL, "b" comes out as 'ab'.
    QTest::newRow("NUL") << (QStringLiteral("a") + QChar(0) + QStringLiteral("b")) << QStringLiteral("'ab'");
}

void TestSql::quotaSql()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(QuotaSQL(testo), atteso);
}

void TestSql::dataSql()
{
    // Dates go to SQL month first, so 5 March 2013 becomes '03/05/2013', and an invalid date
    // becomes the bare NULL keyword; the text form shown to users is day first.
    QCOMPARE(DataSQL(QDate(2013, 3, 5)), QStringLiteral("'03/05/2013'"));
    QCOMPARE(DataSQL(QDate()), QStringLiteral("NULL"));
    QCOMPARE(DataInTesto(QDate(1990, 1, 7)), QStringLiteral("07/01/1990"));
    QCOMPARE(TestoInData(QStringLiteral("31/12/2013")), QDate(2013, 12, 31));
    // 31 February does not roll over into March but fails, and a blank mask of spaces and slashes
    // is invalid too.
    QVERIFY(!TestoInData(QStringLiteral("31/02/2013")).isValid());
    QVERIFY(!TestoInData(QStringLiteral("  /  /    ")).isValid());
}

void TestSql::numeri_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("intero");
    QTest::addColumn<double>("reale");
    QTest::addColumn<QString>("sql");
    // Input uses the comma as decimal separator: "12,50" is 12.5 as a real but 0 as an integer,
    // which takes no decimals, and RealeSQL writes the point SQL expects.
    QTest::newRow("virgola") << QStringLiteral("12,50") << 0 << 12.5 << QStringLiteral("12.5");
    QTest::newRow("vuoto") << QString() << 0 << 0.0 << QStringLiteral("0");
    QTest::newRow("intero") << QStringLiteral("42") << 42 << 42.0 << QStringLiteral("42");
    // Surrounding spaces are tolerated, but a trailing letter or a point used as separator turns
    // the whole value into 0 rather than a partial number.
    QTest::newRow("spazi") << QStringLiteral(" 7 ") << 7 << 7.0 << QStringLiteral("7");
    QTest::newRow("lettere") << QStringLiteral("12a") << 0 << 0.0 << QStringLiteral("0");
    QTest::newRow("punto non separatore") << QStringLiteral("12.50") << 0 << 0.0 << QStringLiteral("0");
    QTest::newRow("negativo") << QStringLiteral("-3,25") << 0 << -3.25 << QStringLiteral("-3.25");
    QTest::newRow("solo decimali") << QStringLiteral(",5") << 0 << 0.5 << QStringLiteral("0.5");
    QTest::newRow("grande") << QStringLiteral("1234567,8") << 0 << 1234567.8 << QStringLiteral("1234567.8");
}

void TestSql::numeri()
{
    QFETCH(QString, testo);
    QFETCH(int, intero);
    QFETCH(double, reale);
    QFETCH(QString, sql);
    QCOMPARE(StrToIntZero(testo), intero);
    QCOMPARE(StrToFloatZero(testo), reale);
    QCOMPARE(RealeSQL(StrToFloatZero(testo)), sql);
}

void TestSql::condizioni()
{
    QString c;
    // An empty condition gives no clause at all; the expected strings pin the exact spacing, and a
    // second condition is joined to the first with AND.
    QCOMPARE(ClausolaWhere(c), QString());
    AggiungiCondizione(QStringLiteral(" NUMERO = 5"), c);
    QCOMPARE(ClausolaWhere(c), QStringLiteral(" WHERE   NUMERO = 5"));
    AggiungiCondizione(QStringLiteral(" ANNO = 2013"), c);
    QCOMPARE(ClausolaWhere(c), QStringLiteral(" WHERE   NUMERO = 5 AND  ANNO = 2013"));
}

void TestSql::testiDaValori()
{
    // Zero shows as empty text in both the integer and the real form, and reals are written with a
    // comma.
    QCOMPARE(InteroInTesto(0), QString());
    QCOMPARE(InteroInTesto(15), QStringLiteral("15"));
    QCOMPARE(RealeInTesto(0.0), QString());
    QCOMPARE(RealeInTesto(1.8), QStringLiteral("1,8"));
    QCOMPARE(BoolToSiNo(1), QStringLiteral("Sì"));
    // Only 1 reads as yes: 2 gives "No" and IntToBool(2) is false.
    QCOMPARE(BoolToSiNo(2), QStringLiteral("No"));
    QVERIFY(!IntToBool(2));
}

// QTEST_GUILESS_MAIN creates only a QCoreApplication, which is all these functions need.
QTEST_GUILESS_MAIN(TestSql)
#include "tst_sql.moc"
