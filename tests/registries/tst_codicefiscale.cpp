// The tax code: letters, the worked codes, the lookup of the birth place, and every town of the reference data.
#include "data/Query.h"
#include "registries/CodiceFiscale.h"
#include "shell/MLMessage.h"
#include "support/DatabaseDiProva.h"

#include <QRegularExpression>

namespace {
// The published check-character algorithm, applied to a finished code: the 1st, 3rd ... 15th characters through
// the conversion table of odd positions, the 2nd ... 14th by their order (0-9 and A-Z each from 0), the remainder
// by 26 as a letter, which must be the 16th character.
bool CarattereDiControlloAccettato(const QString& codice)
{
    // Each character's index in this string is its value: digits count 0-9 and letters 10-35, so
    // 'A' is 10 and 'Z' is 35. The same index picks the entry in dispari. Any other character,
    // such as lower case, '*' or a blank, gives -1 from indexOf.
    static const QString simboli = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // There is one entry per character of simboli (36 in all). The table is read only when i is
    // even.
    static constexpr int dispari[36] = {1,  0,  5, 7, 9,  13, 15, 17, 19, 21, 1,  0,  5,  7,  9,  13, 15, 17,
                                        19, 21, 2, 4, 18, 20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
    // Any length other than 16 is refused before a character is read, so at(15) below is always in
    // range. The 15-character code in controlloIndipendente relies on this.
    if (codice.size() != 16)
        return false;
    // Only the remainder of this total by 26 matters.
    int somma = 0;
    // Only the first 15 characters are summed, because the 16th is the one being checked.
    for (int i = 0; i < 15; ++i) {
        const qsizetype k = simboli.indexOf(codice.at(i));
        // A placeholder '*', a blank or a lower-case letter refuses the code outright. So no code
        // with placeholders or kept blanks ever passes this check.
        if (k < 0)
            return false;
        // i counts from 0, so an even i is an odd position and goes through dispari. An odd i
        // counts by order: a digit is its own value and a letter is k-10. For example, in
        // RSSMRA80A01H501U the 2nd character 'S' (k 28) adds 18 and the 8th character '0' adds 0.
        somma += (i % 2 == 0) ? dispari[k] : static_cast<int>(k < 10 ? k : k - 10);
    }
    // Remainder 0 maps to 'A' and 25 to 'Z'. The comparison is exact, so a lower-case check letter
    // fails.
    return codice.at(15) == QChar(u'A' + somma % 26);
}
} // namespace

// Calls the tax-code functions directly, with no window open. The tests that look places up each
// open a DatabaseDiProva first.
class TestCodiceFiscale : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any other slot, so the environment is ready before the first
    // DatabaseDiProva is opened.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void controlloIndipendente();
    // Each *_data slot builds the table its namesake reads with QFETCH, and QtTest runs the
    // namesake once per row.
    void normalizzaLettere_data();
    void normalizzaLettere();
    void codice_data();
    void codice();
    void codiceBelfiore_data();
    void codiceBelfiore();
    void codiceDalLuogo_data();
    void codiceDalLuogo();
    void ogniComune();
    void letturaFallita();
    void nota_data();
    void nota();
};

// The test's own check must itself tell good codes from bad ones.
void TestCodiceFiscale::controlloIndipendente()
{
    // This accepts the worked codes, refuses a code that differs only in its check letter, and
    // refuses a short code through the length test alone.
    QVERIFY(CarattereDiControlloAccettato(QStringLiteral("RSSMRA80A01H501U")));
    QVERIFY(!CarattereDiControlloAccettato(QStringLiteral("RSSMRA80A01H501V")));
    QVERIFY(!CarattereDiControlloAccettato(QStringLiteral("RSSMRA80A01H501")));
    QVERIFY(CarattereDiControlloAccettato(QStringLiteral("MRTMTT25D09F205Z")));
}

void TestCodiceFiscale::normalizzaLettere_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("vuoto") << QString() << QString();
    QTest::newRow("minuscole") << QStringLiteral("Rossi") << QStringLiteral("ROSSI");
    // The apostrophe and both blanks are dropped, not replaced by any letter.
    QTest::newRow("apostrofo e spazi") << QStringLiteral("d'Angelo De Luca") << QStringLiteral("DANGELODELUCA");
    QTest::newRow("accenti maiuscoli") << QStringLiteral("ÀÁÂÃÄÅ ÇÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ Ý")
                                       << QStringLiteral("AAAAAACEEEEIIIINOOOOOUUUUY");
    QTest::newRow("accenti minuscoli") << QStringLiteral("àáâãäå çèéêë ìíîï ñ òóôõö ùúûü ýÿ")
                                       << QStringLiteral("AAAAAACEEEEIIIINOOOOOUUUUYY");
    // Letters with no base letter are dropped entirely, so the result is empty.
    QTest::newRow("lettere senza base") << QStringLiteral("ÆæØøßÐðÞþ×÷") << QString();
    QTest::newRow("cifre e segni") << QStringLiteral("Anna-Maria 2ª, jr.") << QStringLiteral("ANNAMARIAJR");
    // Ł and ễ are dropped as well, leaving only the plain letters.
    QTest::newRow("oltre il latino-1") << QStringLiteral("Łukasz Nguyễn") << QStringLiteral("UKASZNGUYN");
}

void TestCodiceFiscale::normalizzaLettere()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(NormalizzaLettere(testo), atteso);
}

// "attuale" is the code already in the field. The computation keeps its town characters when no
// cadastral code is given.
void TestCodiceFiscale::codice_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QString>("catastale");
    QTest::addColumn<QString>("attuale");
    QTest::addColumn<QString>("atteso");
    // These are the two sex texts recognised. Any other text (see "sesso sconosciuto") leaves the
    // day as "**".
    const QString m = QStringLiteral("Maschile");
    const QString f = QStringLiteral("Femminile");
    const QDate d80(1980, 1, 1);
    const QString rossi = QStringLiteral("ROSSI");
    const QString mario = QStringLiteral("MARIO");
    // The worked codes.
    QTest::newRow("rossi mario") << rossi << mario << m << d80 << QStringLiteral("H501") << QString()
                                 << QStringLiteral("RSSMRA80A01H501U");
    // A two-letter surname is padded with X. A woman's day has 40 added, so 31 becomes 71.
    QTest::newRow("cognome di due lettere, donna")
        << QStringLiteral("FO") << QStringLiteral("ANNA") << f << QDate(1995, 12, 31) << QStringLiteral("Z210")
        << QString() << QStringLiteral("FOXNNA95T71Z210I");
    QTest::newRow("apostrofo, nome con cinque consonanti")
        << QStringLiteral("D'ANGELO") << QStringLiteral("GIANFRANCO") << m << QDate(1975, 7, 9)
        << QStringLiteral("F205") << QString() << QStringLiteral("DNGGFR75L09F205L");
    // With neither a cadastral code nor an earlier code, the town part becomes "****", yet the
    // check character is still computed.
    QTest::newRow("accenti, luogo non trovato")
        << QStringLiteral("CIÒ") << QStringLiteral("NICCOLÒ") << m << QDate(2001, 3, 15) << QString() << QString()
        << QStringLiteral("CIONCL01C15****W");
    // With no sex and no date, day, month and year become nine placeholders after the six letters.
    QTest::newRow("senza sesso e data") << QStringLiteral("BIANCHI") << QStringLiteral("LUCA") << QString() << QDate()
                                        << QString() << QString() << QStringLiteral("BNCLCU*********C");
    // The town part of the code already in the field.
    QTest::newRow("cambia il sesso, resta il comune")
        << rossi << mario << f << d80 << QString() << QStringLiteral("RSSMRA80A01H501U")
        << QStringLiteral("RSSMRA80A41H501Y");
    // A cadastral code that was found wins over the earlier code's town part, so Z110 replaces
    // H501.
    QTest::newRow("il codice trovato prevale")
        << rossi << mario << m << d80 << QStringLiteral("Z110") << QStringLiteral("RSSMRA80A01H501U")
        << QStringLiteral("RSSMRA80A01Z110B");
    // Placeholders already in the earlier code's town part are kept as they are.
    QTest::newRow("comune precedente mancante")
        << rossi << mario << m << d80 << QString() << QStringLiteral("RSSMRA80A01****A")
        << QStringLiteral("RSSMRA80A01****A");
    // A cadastral code of blanks counts as none. Blanks in the earlier code's town part count as
    // none too, giving "****".
    QTest::newRow("codice catastale di soli spazi")
        << rossi << mario << m << d80 << QStringLiteral("    ") << QStringLiteral("RSSMRA80A01    ")
        << QStringLiteral("RSSMRA80A01****A");
    // The earlier code lends only what it has from its 12th character on ("H5"). The result is not
    // padded and is 14 characters long.
    QTest::newRow("codice precedente corto")
        << QStringLiteral("BIANCHI") << QStringLiteral("LUCA") << QString() << QDate() << QString()
        << QStringLiteral("RSSMRA80A01H5") << QStringLiteral("BNCLCU*****H5W");
    // Blanks kept from an earlier code count as the check tables say (10 at an even position, 2 at an odd one).
    QTest::newRow("spazio in posizione pari")
        << rossi << mario << m << d80 << QString() << QStringLiteral("XXXXXXXXXXXH5 1Z")
        << QStringLiteral("RSSMRA80A01H5 1E");
    QTest::newRow("spazi in posizione dispari")
        << rossi << mario << m << d80 << QString() << QStringLiteral("XXXXXXXXXXXH 5 Z")
        << QStringLiteral("RSSMRA80A01H 5 Q");
    // The sex text.
    QTest::newRow("sesso in minuscolo") << rossi << mario << QStringLiteral("maschile") << d80 << QStringLiteral("H501")
                                        << QString() << QStringLiteral("RSSMRA80A01H501U");
    // "Altro" is neither sex text, so only the day becomes "**". The year and month stay.
    QTest::newRow("sesso sconosciuto") << rossi << mario << QStringLiteral("Altro") << d80 << QStringLiteral("H501")
                                       << QString() << QStringLiteral("RSSMRA80A**H501U");
    // Letters.
    QTest::newRow("nomi vuoti") << QString() << QString() << f << QDate(1985, 2, 28) << QString() << QString()
                                << QStringLiteral("XXXXXX85B68****L");
    // Empty names give XXX each. The check character is still computed over the placeholders.
    QTest::newRow("tutto mancante") << QString() << QString() << QString() << QDate() << QString() << QString()
                                    << QStringLiteral("XXXXXX*********O");
    QTest::newRow("umlaut") << QStringLiteral("Müller") << QStringLiteral("Maria") << m << QDate(1970, 6, 9)
                            << QStringLiteral("A074") << QString() << QStringLiteral("MLLMRA70H09A074V");
    // K, W and Y count as consonants: KOWALSKI gives KWL and WAYNE gives WYN.
    QTest::newRow("K W Y consonanti") << QStringLiteral("KOWALSKI") << QStringLiteral("WAYNE") << m << d80
                                      << QStringLiteral("H501") << QString() << QStringLiteral("KWLWYN80A01H501X");
}

void TestCodiceFiscale::codice()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, sesso);
    QFETCH(QDate, nascita);
    QFETCH(QString, catastale);
    QFETCH(QString, attuale);
    QFETCH(QString, atteso);
    // The call passes nome before cognome, the reverse of the table's column order.
    QCOMPARE(CalcolaCodiceFiscale(nome, cognome, sesso, attuale, nascita, catastale), atteso);
}

// The rows show the town tried first and the nation only after it.
void TestCodiceFiscale::codiceBelfiore_data()
{
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("nazione");
    QTest::addColumn<QString>("atteso");
    const QString italia = QStringLiteral("ITALIA");
    QTest::newRow("comune") << QStringLiteral("ROMA") << QString() << QStringLiteral("H501");
    QTest::newRow("comune in italia") << QStringLiteral("ROMA") << italia << QStringLiteral("H501");
    // A town that is found wins even when the nation given is foreign.
    QTest::newRow("il comune prima della nazione")
        << QStringLiteral("ROMA") << QStringLiteral("FRANCIA") << QStringLiteral("H501");
    QTest::newRow("apostrofo") << QStringLiteral("ACI SANT'ANTONIO") << italia << QStringLiteral("A029");
    QTest::newRow("accento") << QStringLiteral("AGLIÈ") << italia << QStringLiteral("A074");
    QTest::newRow("nazione estera") << QString() << QStringLiteral("FRANCIA") << QStringLiteral("Z110");
    // A foreign town is not in the town list, so the lookup falls back to its nation's code.
    QTest::newRow("citta estera") << QStringLiteral("PARIGI") << QStringLiteral("FRANCIA") << QStringLiteral("Z110");
    // ITALIA with no town gives no code. A nation's code is used only for a nation other than
    // Italy.
    QTest::newRow("italia senza comune") << QString() << italia << QString();
    QTest::newRow("niente") << QString() << QString() << QString();
    QTest::newRow("nazione sconosciuta") << QString() << QStringLiteral("ATLANTIDE") << QString();
    // CASTRO names more than one town, so no code is given rather than either of them.
    QTest::newRow("comune ambiguo") << QStringLiteral("CASTRO") << italia << QString();
    QTest::newRow("comune ambiguo senza nazione") << QStringLiteral("SAN TEODORO") << QString() << QString();
    // The quote must be taken as part of the name, so this matches nothing and gives an empty code
    // with no error.
    QTest::newRow("testo che tenta l'sql") << QStringLiteral("X' OR NOME = 'ROMA") << italia << QString();
    QTest::newRow("nazione che tenta l'sql") << QString() << QStringLiteral("X' OR NOME = 'FRANCIA") << QString();
}

void TestCodiceFiscale::codiceBelfiore()
{
    QFETCH(QString, comune);
    QFETCH(QString, nazione);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QString errore;
    // The province is always empty here. The error text must stay empty for every row, whether or
    // not a code is found.
    QCOMPARE(CercaCodiceBelfiore(comune, QString(), nazione, &errore), atteso);
    QCOMPARE(errore, QString());
}

// The athlete window's way: look the place up, then compute over what the tax-code field holds.
void TestCodiceFiscale::codiceDalLuogo_data()
{
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("nazione");
    QTest::addColumn<QString>("attuale");
    QTest::addColumn<QString>("atteso");
    const QString italia = QStringLiteral("ITALIA");
    QTest::newRow("roma") << QStringLiteral("ROMA") << italia << QString() << QStringLiteral("RSSMRA80A01H501U");
    QTest::newRow("ambiguo senza codice precedente")
        << QStringLiteral("LIVO") << italia << QString() << QStringLiteral("RSSMRA80A01****A");
    // The town is ambiguous, so no code is found and the earlier code's H501 survives into the
    // result.
    QTest::newRow("ambiguo con codice precedente")
        << QStringLiteral("LIVO") << italia << QStringLiteral("RSSMRA80A01H501U") << QStringLiteral("RSSMRA80A01H501U");
    QTest::newRow("nato in francia") << QString() << QStringLiteral("FRANCIA") << QString()
                                     << QStringLiteral("RSSMRA80A01Z110B");
}

void TestCodiceFiscale::codiceDalLuogo()
{
    QFETCH(QString, comune);
    QFETCH(QString, nazione);
    QFETCH(QString, attuale);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    // No error pointer is passed. letturaFallita shows that this form reports a failed read as a
    // message.
    const QString catastale = CercaCodiceBelfiore(comune, QString(), nazione);
    QCOMPARE(CalcolaCodiceFiscale(QStringLiteral("Mario"), QStringLiteral("Rossi"), QStringLiteral("Maschile"), attuale,
                                  QDate(1980, 1, 1), catastale),
             atteso);
}

// Every town of the reference data, for a man and a woman born there (and a person named after it): the code ends with
// the town's cadastral code and a check character the published algorithm accepts. Towns whose name is not unique must
// give no code.
void TestCodiceFiscale::ogniComune()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QList<QPair<QString, QString>> comuni;
    QHash<QString, int> volte;
    {
        SqlQuery q;
        QVERIFY2(q.apriSequenziale(QStringLiteral("SELECT NOME, CODICEBELFIORE FROM COMUNI")), qPrintable(q.errore()));
        const int nome = q.indice(QStringLiteral("NOME"));
        const int codice = q.indice(QStringLiteral("CODICEBELFIORE"));
        while (q.next()) {
            comuni.append({q.testo(nome), q.testo(codice)});
            // volte counts rows per name. A name seen on more than one row is treated as ambiguous
            // below.
            ++volte[q.testo(nome)];
        }
    }
    // The exact row count pins the reference data, so a town added or removed fails here before
    // any code is computed.
    QCOMPARE(comuni.size(), 7904);

    // Six letters, two digits, one of the twelve month letters, two digits, a letter, three digits
    // and a letter. Any '*' or blank fails it.
    static const QRegularExpression forma(QStringLiteral("^[A-Z]{6}[0-9]{2}[ABCDEHLMPRST][0-9]{2}[A-Z][0-9]{3}[A-Z]$"));
    QStringList ambigui;
    // riga counts every row from 1, ambiguous ones included, and drives the third person's sex and
    // date.
    int riga = 0;
    for (const auto& [nome, codice] : std::as_const(comuni)) {
        ++riga;
        // Each ambiguous name is collected once and skipped here. It is checked after the loop to
        // give no code.
        if (volte.value(nome) > 1) {
            if (!ambigui.contains(nome))
                ambigui.append(nome);
            continue;
        }
        const QString uomo = CalcolaCodiceFiscale(QStringLiteral("Mario"), QStringLiteral("Rossi"),
                                                  QStringLiteral("Maschile"), QString(), QDate(1980, 1, 1), codice);
        // Born on 31 December, a woman gets day 71 and the last month letter, the highest values
        // the date part can take.
        const QString donna = CalcolaCodiceFiscale(QStringLiteral("Anna"), QStringLiteral("Fo"),
                                                   QStringLiteral("Femminile"), QString(), QDate(2007, 12, 31), codice);
        // A third person named after the town and born on a different day: the letters of every position, and
        // so both tables of the check character, are exercised, not only those of the fixed names.
        QString rovescio = nome;
        // Reversing the town's name gives a first name built from the same letters but different
        // from the surname.
        std::reverse(rovescio.begin(), rovescio.end());
        const QString dalComune =
            CalcolaCodiceFiscale(rovescio, nome, riga % 2 ? QStringLiteral("Femminile") : QStringLiteral("Maschile"),
                                 QString(), QDate(1930, 1, 1).addDays(riga * 7), codice);
        for (const QString& cf : {uomo, donna, dalComune}) {
            const QString dove = nome + u' ' + codice + QStringLiteral(": ") + cf;
            QVERIFY2(forma.match(cf).hasMatch(), qPrintable(dove));
            // mid(11, 4) is characters 12 to 15, where the cadastral code must appear unchanged.
            QVERIFY2(cf.mid(11, 4) == codice, qPrintable(dove));
            QVERIFY2(CarattereDiControlloAccettato(cf), qPrintable(dove));
        }
    }
    // Sorting makes the comparison independent of the order in which the query returns rows.
    ambigui.sort();
    QCOMPARE(ambigui, QStringList({QStringLiteral("CALLIANO"), QStringLiteral("CASTRO"), QStringLiteral("LIVO"),
                                   QStringLiteral("PEGLIO"), QStringLiteral("SAMONE"), QStringLiteral("SAN TEODORO")}));
    // Each ambiguous name must give no code even with ITALIA given.
    for (const QString& nome : std::as_const(ambigui))
        QVERIFY2(CercaCodiceBelfiore(nome, QString(), QStringLiteral("ITALIA")).isEmpty(), qPrintable(nome));
}

// A failing read gives no code, does not go on to the nation, and is reported, never passed off as "not found".
void TestCodiceFiscale::letturaFallita()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    // With COMUNI dropped, every town lookup fails to read.
    QVERIFY_SQL(db, QStringLiteral("DROP TABLE COMUNI"));
    QString errore;
    // The lookup returns empty and does not fall through to FRANCIA, which on its own would give a
    // code. The failure is written to errore instead.
    QCOMPARE(CercaCodiceBelfiore(QStringLiteral("ROMA"), QString(), QStringLiteral("FRANCIA"), &errore), QString());
    QVERIFY(errore.contains(QStringLiteral("COMUNI")));

    // The recorded messages are cleared so that the count below sees only the next call.
    TestMessaggi::svuota();
    // Without an error pointer, the same failure is shown as exactly one message.
    QCOMPARE(CercaCodiceBelfiore(QStringLiteral("ROMA"), QString(), QStringLiteral("FRANCIA")), QString());
    QCOMPARE(TestMessaggi::testi().size(), 1);
    QVERIFY(TestMessaggi::testi().constFirst().startsWith(QStringLiteral("Errori occorsi : ")));
    // Cleared again so that no message is left behind for later tests.
    TestMessaggi::svuota();
}

// The note beside the tax-code field: never a refusal, so a homocode (letters for some digits) is accepted when it
// stands for the computed code.
void TestCodiceFiscale::nota_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("calcolato");
    QTest::addColumn<QString>("atteso");
    const QString rossi = QStringLiteral("RSSMRA80A01H501U");
    QTest::newRow("uguale") << rossi << rossi << QString();
    QTest::newRow("vuoto") << QString() << rossi << QString();
    // Case and surrounding blanks are ignored before the comparison.
    QTest::newRow("minuscolo e spazi") << QStringLiteral(" rssmra80a01h501u ") << rossi << QString();
    QTest::newRow("omocodia") << QStringLiteral("RSSMRA80A01H50MM") << rossi << QString();
    // All seven digit positions are written as letters, and the code still stands for the computed
    // one.
    QTest::newRow("omocodia in ogni posizione") << QStringLiteral("RSSMRAULALMHRLMD") << rossi << QString();
    // When the computed code holds placeholders, a code that agrees with it everywhere else gets
    // no note.
    QTest::newRow("dati incompleti") << rossi << QStringLiteral("RSSMRA80A**H501U") << QString();
    QTest::newRow("controllo errato") << QStringLiteral("RSSMRA80A01H501V") << rossi
                                      << QStringLiteral("Carattere di controllo errato: atteso U.");
    // The check letter is worked out on the typed homocode itself, so the letter expected is M,
    // not the computed code's U.
    QTest::newRow("omocodia con controllo errato")
        << QStringLiteral("RSSMRA80A01H50MU") << rossi << QStringLiteral("Carattere di controllo errato: atteso M.");
    QTest::newRow("diverso dal calcolato")
        << QStringLiteral("RSSMRA80A41H501Y") << rossi
        << QStringLiteral("Non corrisponde ai dati anagrafici (calcolato RSSMRA80A01H501U).");
    // Against a computed code with placeholders, the note does not quote the computed code.
    QTest::newRow("diverso da dati incompleti")
        << QStringLiteral("BNCLCU80A01H501Q") << QStringLiteral("RSSMRA*********X")
        << QStringLiteral("Non corrisponde ai dati anagrafici.");
    // A 15-character code gets the length note and no other.
    QTest::newRow("corto") << QStringLiteral("RSSMRA80A01H501") << rossi
                           << QStringLiteral("Il codice fiscale deve avere 16 caratteri.");
    // 'O' stands where a digit belongs and is not a letter a homocode uses for a digit, so the
    // form is refused.
    QTest::newRow("lettera fuori posto") << QStringLiteral("RSSMRA80A01H5O1U") << rossi
                                         << QStringLiteral("Codice fiscale non valido.");
    QTest::newRow("cifra al posto del mese")
        << QStringLiteral("RSSMRA8001H501UX") << rossi << QStringLiteral("Codice fiscale non valido.");
}

void TestCodiceFiscale::nota()
{
    QFETCH(QString, codice);
    QFETCH(QString, calcolato);
    QFETCH(QString, atteso);
    // The typed code comes first, then the code computed from the personal data.
    QCOMPARE(NotaCodiceFiscale(codice, calcolato), atteso);
}

QTEST_MAIN(TestCodiceFiscale)
#include "tst_codicefiscale.moc"
