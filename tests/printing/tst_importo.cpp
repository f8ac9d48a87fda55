// Amounts in words: the worked amounts, the forms the receipt needs, and every whole amount read back.
#include "printing/ImportoInLettere.h"
#include "support/DatabaseDiProva.h"

namespace {
// A reader of Italian number words, written from the grammar and not from the program's tables, so that a word
// the program gets wrong (a missed elision, a wrong group word) makes the reading fail or differ.
class LettoreNumeri
{
public:
    // The number written by the words; -1 when they are not a well-formed number.
    static qint64 Leggi(QStringView parole)
    {
        // The whole text must be consumed and no rule broken, so "milleuno/00" reads 1001 but
        // leaves "/00" behind and gives -1.
        LettoreNumeri l(parole);
        const qint64 n = l.numero();
        return l.m_ok && l.m_resto.isEmpty() ? n : -1;
    }

private:
    // A word and its value; tables are scanned in order and the first word the remaining text
    // starts with wins, so a word that begins another must not come before it.
    struct Parola
    {
        const char* testo;
        int valore;
    };
    static constexpr Parola Unita[] = {{"uno", 1}, {"due", 2},   {"tre", 3},  {"quattro", 4}, {"cinque", 5},
                                       {"sei", 6}, {"sette", 7}, {"otto", 8}, {"nove", 9}};
    static constexpr Parola Undici[] = {{"undici", 11},      {"dodici", 12},   {"tredici", 13},
                                        {"quattordici", 14}, {"quindici", 15}, {"sedici", 16},
                                        {"diciassette", 17}, {"diciotto", 18}, {"diciannove", 19}};
    static constexpr Parola Decine[] = {{"dieci", 10},    {"venti", 20},     {"trenta", 30},
                                        {"quaranta", 40}, {"cinquanta", 50}, {"sessanta", 60},
                                        {"settanta", 70}, {"ottanta", 80},   {"novanta", 90}};
    // The tens before uno and otto lose their last vowel.
    static constexpr Parola DecineTroncate[] = {{"vent", 20},    {"trent", 30},   {"quarant", 40}, {"cinquant", 50},
                                                {"sessant", 60}, {"settant", 70}, {"ottant", 80},  {"novant", 90}};

    // Reading starts with all the words left to read.
    explicit LettoreNumeri(QStringView parole) : m_resto(parole) {}

    // Consumes the word only when the remaining text begins with it, exactly and case-sensitively.
    bool prendi(const char* parola)
    {
        const QLatin1String p(parola);
        if (!m_resto.startsWith(p))
            return false;
        m_resto = m_resto.mid(p.size());
        return true;
    }

    // Yields 0, consuming nothing, when no word of the table begins the remaining text.
    template <std::size_t N> int prendiDa(const Parola (&tabella)[N])
    {
        for (const Parola& p : tabella)
            if (prendi(p.testo))
                return p.valore;
        return 0;
    }

    // A number from 1 to 999; 0, consuming nothing, when the words do not begin with one.
    int gruppo()
    {
        // Kept so that a failed reading can give back everything it consumed.
        const QStringView inizio = m_resto;
        int valore = 0;
        if (prendi("cento")) {
            valore = 100;
        } else {
            const QStringView prima = m_resto;
            const int u = prendiDa(Unita);
            // A multiplier of cento must be at least due, so "unocento" is not read as 100. When
            // no cento follows, the unit is given back and read again below; "due" alone is
            // restored and then read as 2 at the end.
            if (u >= 2 && prendi("cento"))
                valore = 100 * u;
            else
                m_resto = prima;
        }
        // The teens are tried before the tens, so "diciotto" is never read as a ten.
        if (const int n = prendiDa(Undici))
            return valore + n;
        if (const int d = prendiDa(Decine)) {
            // Dieci takes no unit after it, so "diecidue" reads 10 and leaves "due" unread, which
            // makes Leggi fail.
            if (d == 10)
                return valore + d;
            const int u = prendiDa(Unita);
            // The full tens are tried before the cut ones, so "ventiuno" matches "venti" here and
            // is refused; "ventuno" does not begin with "venti" and falls through to the cut form.
            if (u == 1 || u == 8)
                m_ok = false; // "ventiuno", "trentaotto"
            return valore + d + u;
        }
        if (const int d = prendiDa(DecineTroncate)) {
            const int u = prendiDa(Unita);
            // A cut ten needs uno or otto after it; "vent" alone gives u = 0 and is refused too.
            if (u != 1 && u != 8)
                m_ok = false; // "ventdue"
            return valore + d + u;
        }
        // The bare unit: "centotto" reads cento and then no unit, so "tto" stays unread and the
        // whole reading fails.
        valore += prendiDa(Unita);
        if (valore == 0)
            m_resto = inizio;
        return valore;
    }

    // "uno" + the singular word, or a number from 2 to 999 + the plural word; 0 when neither is there.
    qint64 multiplo(const char* singolare, const char* plurale, qint64 unita)
    {
        // Only the one-word singular is accepted for one, so "unomila" is not 1000: gruppo reads
        // uno, g < 2, and the words are given back.
        if (prendi(singolare))
            return unita;
        const QStringView prima = m_resto;
        const int g = gruppo();
        // The product is taken in qint64 because unita is, so 999 × 1000000000 cannot overflow
        // int.
        if (g >= 2 && prendi(plurale))
            return g * unita;
        // Gives back the group when no plural word follows, so it is read again as the units of a
        // smaller rank.
        m_resto = prima;
        return 0;
    }

    qint64 numero()
    {
        // Ranks go from the largest down, each optional. "duemilaventuno": no billions or
        // millions, gruppo reads due and then mila gives 2000, and the last gruppo reads ventuno,
        // so the result is 2021.
        qint64 n = multiplo("unmiliardo", "miliardi", 1000000000);
        n += multiplo("unmilione", "milioni", 1000000);
        n += multiplo("mille", "mila", 1000);
        n += gruppo();
        // Zero counts only when no other word was read; "zerouno" consumes zero and leaves "uno",
        // and the empty text has no zero, so both fail.
        if (n == 0 && !prendi("zero"))
            m_ok = false;
        return n;
    }

    // The words not yet read; m_ok turns false on a wrong form and never back.
    QStringView m_resto;
    bool m_ok = true;
};
} // namespace

class TestImporto : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void lettore();
    void numeroInLettere_data();
    void numeroInLettere();
    void importo_data();
    void importo();
    void importoNonValido_data();
    void importoNonValido();
    void ogniImportoIntero();
    void decimaliInLettere();
    void importiGrandi();
    void ricevuta_data();
    void ricevuta();
    void importoInCifre();
};

// The reader itself must refuse what is not Italian number writing.
void TestImporto::lettore()
{
    QCOMPARE(LettoreNumeri::Leggi(u"duemilaventuno"), 2021);
    QCOMPARE(LettoreNumeri::Leggi(u"zero"), 0);
    QCOMPARE(LettoreNumeri::Leggi(u"centootto"), 108);
    // Each wrong form fails by a different path: a wrong elision, a missing vowel, uno before a
    // group word, a unit after dieci, empty text, zero with more after it, or text left over.
    for (const char16_t* sbagliato : {u"ventiuno", u"trentaotto", u"centotto", u"unomila", u"unomilioni", u"diecidue",
                                      u"ventdue", u"", u"zerouno", u"milleuno/00"})
        QVERIFY2(LettoreNumeri::Leggi(sbagliato) < 0, qPrintable(QString::fromUtf16(sbagliato)));
}

void TestImporto::numeroInLettere_data()
{
    QTest::addColumn<QString>("cifre");
    QTest::addColumn<QString>("parole");
    // NumeroInLettere takes exactly three digits; "000" and any other length or a non-digit give
    // no words, and after cento the vowel is kept ("centootto", "centoottanta").
    const QList<QPair<const char*, const char*>> casi = {{"000", ""},
                                                         {"007", "sette"},
                                                         {"010", "dieci"},
                                                         {"011", "undici"},
                                                         {"019", "diciannove"},
                                                         {"020", "venti"},
                                                         {"021", "ventuno"},
                                                         {"028", "ventotto"},
                                                         {"100", "cento"},
                                                         {"101", "centouno"},
                                                         {"108", "centootto"},
                                                         {"118", "centodiciotto"},
                                                         {"120", "centoventi"},
                                                         {"180", "centoottanta"},
                                                         {"181", "centoottantuno"},
                                                         {"200", "duecento"},
                                                         {"999", "novecentonovantanove"},
                                                         // Not three digits: no words.
                                                         {"12", ""},
                                                         {"1234", ""},
                                                         {"1a2", ""}};
    for (const auto& [cifre, parole] : casi)
        QTest::newRow(cifre) << QString::fromLatin1(cifre) << QString::fromLatin1(parole);
}

void TestImporto::numeroInLettere()
{
    QFETCH(QString, cifre);
    QFETCH(QString, parole);
    QCOMPARE(NumeroInLettere(cifre), parole);
}

void TestImporto::importo_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("decimaliInLettere");
    QTest::addColumn<QString>("parole");
    // With a comma the cents follow a slash in figures, even with no digits before the comma
    // (",50" gives "zero/50"); without a comma there is no slash. Empty text gives "zero".
    const QList<QPair<const char*, const char*>> cifre = {
        {"0,00", "zero/00"},
        {"21,00", "ventuno/00"},
        {"28,50", "ventotto/50"},
        {"80,00", "ottanta/00"},
        {"115,00", "centoquindici/00"},
        {"1000,00", "mille/00"},
        {"1500,00", "millecinquecento/00"},
        {"2021,00", "duemilaventuno/00"},
        {"1001000", "unmilionemille"},
        {"0,75", "zero/75"},
        {"117", "centodiciassette"},
        {"101000", "centounomila"},
        {"1000000", "unmilione"},
        {"2000000", "duemilioni"},
        {"80", "ottanta"},
        {"21000", "ventunomila"},
        {"1000000000", "unmiliardo"},
        {"3000000000", "tremiliardi"},
        {"999999999999", "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemila"
                         "novecentonovantanove"},
        {"", "zero"},
        {",50", "zero/50"},
        // More than twelve digits: leading zeros are no digits, and larger amounts count their billions on.
        {"0000000000000080,00", "ottanta/00"},
        {"1000000000000", "millemiliardi"},
        {"2500000000001,00", "duemilacinquecentomiliardiuno/00"}};
    for (const auto& [importo, parole] : cifre)
        QTest::newRow(importo) << QString::fromLatin1(importo) << false << QString::fromLatin1(parole);
    // With decimals in words, the digits after the comma are read as a number as they stand:
    // "80,5" gives cinque, not cinquanta; "80,00" gives nothing after the slash.
    const QList<QPair<const char*, const char*>> lettere = {
        {"80,50", "ottanta/cinquanta"}, {"80,5", "ottanta/cinque"}, {"1,01", "uno/uno"},
        {"80,00", "ottanta/"},          {"80", "ottanta"},          {"2,999", "due/novecentonovantanove"}};
    for (const auto& [importo, parole] : lettere)
        QTest::newRow(qPrintable(QStringLiteral("in lettere ") + QLatin1String(importo)))
            << QString::fromLatin1(importo) << true << QString::fromLatin1(parole);
}

void TestImporto::importo()
{
    QFETCH(QString, importo);
    QFETCH(bool, decimaliInLettere);
    QFETCH(QString, parole);
    // ok starts false, so only a call that sets it true passes.
    bool ok = false;
    QCOMPARE(ImportoInLettere(importo, decimaliInLettere, &ok), parole);
    QVERIFY(ok);
}

void TestImporto::importoNonValido_data()
{
    QTest::addColumn<QString>("importo");
    // Refused: a dot as separator or for thousands, a sign, two commas, a letter O, blanks at
    // either end, a currency sign and letters after the decimals.
    for (const char* importo : {"80.00", "-80,00", "1.000,00", "80,0,0", "8O", " 80", "80 ", "80€", "80,5a"})
        QTest::newRow(importo) << QString::fromUtf8(importo);
}

// Not an amount: no words at all, and the caller is told, rather than words for part of the text.
void TestImporto::importoNonValido()
{
    QFETCH(QString, importo);
    for (const bool decimaliInLettere : {false, true}) {
        // ok starts true, so a call that leaves it untouched fails; both decimal modes are tried.
        bool ok = true;
        QCOMPARE(ImportoInLettere(importo, decimaliInLettere, &ok), QString());
        QVERIFY(!ok);
    }
}

void TestImporto::ogniImportoIntero()
{
    // Each of the 100001 amounts is read back by the independent reader. The words are split at
    // the slash, the tail must be "/00", and the head must read back as n.
    for (int n = 0; n <= 100000; ++n) {
        bool ok = false;
        const QString parole = ImportoInLettere(QString::number(n) + QStringLiteral(",00"), false, &ok);
        const qsizetype barra = parole.indexOf(u'/');
        if (!ok || barra < 0 || QStringView(parole).mid(barra) != u"/00" ||
            LettoreNumeri::Leggi(QStringView(parole).left(barra)) != n)
            QFAIL(qPrintable(QString::number(n) + QStringLiteral(": ") + parole));
    }
}

void TestImporto::decimaliInLettere()
{
    // "7,5" must give "sette/cinque"; the words after the six characters of "sette/" are read back
    // and must equal d.
    for (int d = 1; d <= 999; ++d) {
        const QString parole = ImportoInLettere(QStringLiteral("7,") + QString::number(d), true);
        if (!parole.startsWith(QStringLiteral("sette/")) || LettoreNumeri::Leggi(QStringView(parole).mid(6)) != d)
            QFAIL(qPrintable(QString::number(d) + QStringLiteral(": ") + parole));
    }
}

// Amounts across the millions and the billions, spread over the twelve digits.
void TestImporto::importiGrandi()
{
    QList<qint64> importi = {1000001, 1001001001, 999999999999, 200000000000, 100000000, 21021021021};
    // The series 100001, 700010, 4900073 and so on up to 576488747201 gives nine more amounts;
    // qint64 keeps n × 7 + 3 from overflowing.
    for (qint64 n = 100001; n < 1000000000000; n = n * 7 + 3)
        importi.append(n);
    for (const qint64 n : std::as_const(importi)) {
        // With no comma the words have no slash, so the whole text is read back.
        const QString parole = ImportoInLettere(QString::number(n), false);
        QVERIFY2(LettoreNumeri::Leggi(parole) == n, qPrintable(QString::number(n) + QStringLiteral(": ") + parole));
    }
}

void TestImporto::ricevuta_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("parole");
    QTest::addColumn<bool>("valido");
    // The receipt always writes two decimal digits: a whole amount gets "/00" and "28,5" is padded
    // to "/50". Blanks around the field are dropped.
    QTest::newRow("intero") << QStringLiteral("80") << QStringLiteral("ottanta/00") << true;
    QTest::newRow("un decimale") << QStringLiteral("28,5") << QStringLiteral("ventotto/50") << true;
    QTest::newRow("due decimali") << QStringLiteral("1500,00") << QStringLiteral("millecinquecento/00") << true;
    QTest::newRow("spazi intorno") << QStringLiteral(" 45,00 ") << QStringLiteral("quarantacinque/00") << true;
    QTest::newRow("milioni") << QStringLiteral("1234567,89")
                             << QStringLiteral("unmilioneduecentotrentaquattromilacinquecentosessantasette/89") << true;
    // Not plainly an amount: no words, rather than words for another amount than the figures say.
    for (const char* campo : {"", "abc", "1.200,00", "80,5,0", "80.00", "0,125", "80,", ",50", "8 0"})
        QTest::newRow(campo) << QString::fromLatin1(campo) << QString() << false;
    QTest::newRow("negativo") << QStringLiteral("-5") << QString() << false;
}

void TestImporto::ricevuta()
{
    QFETCH(QString, campo);
    QFETCH(QString, parole);
    QFETCH(bool, valido);
    // ok starts as the opposite of the expected result, so the call must set it either way.
    bool ok = !valido;
    QCOMPARE(ImportoRicevutaInLettere(campo, &ok), parole);
    QCOMPARE(ok, valido);
}

// Two decimals after a comma whatever the locale says: the words need the comma.
void TestImporto::importoInCifre()
{
    const QLocale prima;
    // Under the C locale the decimal separator would be a point, yet a comma is expected.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(ImportoInCifre(24.5), QStringLiteral("24,50"));
    // The saved locale is put back, so the tests after this one keep their default, and the same
    // figures must come out under it.
    QLocale::setDefault(prima);
    QCOMPARE(ImportoInCifre(24.5), QStringLiteral("24,50"));
    QCOMPARE(ImportoInCifre(0.0), QStringLiteral("0,00"));
    // Negative zero gives no minus sign.
    QCOMPARE(ImportoInCifre(-0.0), QStringLiteral("0,00"));
    // Only two decimals are kept.
    QCOMPARE(ImportoInCifre(1234567.891), QStringLiteral("1234567,89"));
    // 1e12 comes out in full, with no exponent and no digit grouping.
    QCOMPARE(ImportoInCifre(1e12), QStringLiteral("1000000000000,00"));
}

QTEST_MAIN(TestImporto)
#include "tst_importo.moc"
