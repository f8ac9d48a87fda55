// The quarterly counters of Tables A and B: which record falls into which cell, read with one statement.
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "statistics/StatisticaTrimestrale.h"
#include "support/DatabaseDiProva.h"

namespace {
// One visit as the test rows describe it. Inserisci turns each one into an athlete row, a sport
// row and a record row. disabile goes into the statement as a bare number. gruppo is stored in the
// sport row's SPORTSTATISTICHESTRING column.
struct Visita
{
    QDateTime visita;
    QString idoneita;
    QString sesso;
    QDate nascita;
    int disabile = 0;
    QString sigla;
    QString gruppo;
};
} // namespace
// The declaration lets QTest::addColumn<Visita> and QFETCH carry a whole visit as one column of a
// data row.
Q_DECLARE_METATYPE(Visita)

namespace {

// One athlete, sport and record per visit (the re-visits share the athlete).
bool Inserisci(DatabaseDiProva& db, const QList<Visita>& visite, bool stessoAtleta = false)
{
    // n counts the visits from 1. It is the sport ID and the record NUMERO, and it is also the
    // athlete ID unless stessoAtleta is set. For example, three visits give sports 1, 2 and 3 and
    // records 1/year, 2/year and 3/year.
    int n = 0;
    for (const Visita& v : visite) {
        ++n;
        // With stessoAtleta, every record points at athlete 1. Only the first visit inserts that
        // athlete, so the sex, birth date and disabile of the later visits are ignored.
        const int atleta = stessoAtleta ? 1 : n;
        if (n == 1 || !stessoAtleta) {
            // Every athlete is stored as ROSSI ANNA. Text values pass through QuotaSQL, the birth
            // date through DataSQL, and disabile and the ID go in as plain numbers.
            if (!db.esegui(QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, DISABILE) "
                                          "VALUES (%1, 'ROSSI', 'ANNA', %2, %3, %4)")
                               .arg(atleta)
                               .arg(QuotaSQL(v.sesso), DataSQL(v.nascita))
                               .arg(v.disabile)))
                return false;
        }
        // Each visit gets its own sport with ID n. The description is always 'SPORT', which is the
        // name the exclusion reasons in cartelleNonContate quote.
        if (!db.esegui(QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, SPORTSTATISTICHESTRING) VALUES (%1, "
                                      "'SPORT', %2, %3)")
                           .arg(n)
                           .arg(QuotaSQL(v.sigla), QuotaSQL(v.gruppo))))
            return false;
        // The record reuses %1 for both NUMERO and SPORT_ID, so record n points at sport n. ANNO
        // is the visit's year. The date is written month first, so 10 May 2025 at 10:00 becomes
        // '05/10/2025 10:00:00'.
        if (!db.esegui(QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                      "ATLETA_ID, SPORT_ID, IDONEITASTRING) VALUES (%1, %2, '%3', 12, 0, %4, %1, %5)")
                           .arg(n)
                           .arg(v.visita.date().year())
                           .arg(v.visita.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")))
                           .arg(atleta)
                           .arg(QuotaSQL(v.idoneita))))
            return false;
    }
    // The function returns true only when every statement succeeded. The first failure returns
    // false at once and leaves the rows already inserted, and callers then print db.errore().
    return true;
}

// The cells with a count other than 0, as "cell=count".
QStringList CelleNonVuote(const ContatoriStatistica& c)
{
    // The nesting order (group, then judgment, then sex, then age band) fixes the order of the
    // list. The expected lists must follow it: in rivisiteEUnaSolaQuery, H25 comes before N25
    // because both are in group 1 and the judgment index 0 comes before 1.
    QStringList celle;
    // Only the number of groups depends on the table. The other three dimensions have fixed sizes.
    for (int g = 0; g < NumeroGruppi(c.tabella); ++g)
        for (int v = 0; v < NumeroIdoneita; ++v)
            for (int s = 0; s < NumeroSessi; ++s)
                for (int a = 0; a < NumeroFasce; ++a)
                    if (c.valore(v, s, a, g) != 0)
                        celle << CellaContatore(c.tabella, v, s, a, g) + u'=' + QString::number(c.valore(v, s, a, g));
    // When every counter is 0 the list is empty, which is what the "nessuna" rows expect.
    return celle;
}
} // namespace

// These declarations let the table and result enums be used as data columns and with QFETCH.
Q_DECLARE_METATYPE(TTabellaStatistica)
Q_DECLARE_METATYPE(TEsitoStatistica)

class TestStatistica : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void dateTrimestre_data();
    void dateTrimestre();
    void celle_data();
    void celle();
    void conteggio_data();
    void conteggio();
    void rivisiteEUnaSolaQuery();
    void annullata();
    void cartelleNonContate();
    void perAsl();
};

void TestStatistica::dateTrimestre_data()
{
    // A valid quarter (1 to 4) with a positive year gives its first and last day. Quarter 0 or 5,
    // year 0 or a negative year give two null dates and false.
    QTest::addColumn<int>("trimestre");
    QTest::addColumn<int>("anno");
    QTest::addColumn<QDate>("primo");
    QTest::addColumn<QDate>("ultimo");
    QTest::newRow("I") << 1 << 2024 << QDate(2024, 1, 1) << QDate(2024, 3, 31);
    QTest::newRow("II") << 2 << 2025 << QDate(2025, 4, 1) << QDate(2025, 6, 30);
    QTest::newRow("III") << 3 << 2025 << QDate(2025, 7, 1) << QDate(2025, 9, 30);
    QTest::newRow("IV") << 4 << 2025 << QDate(2025, 10, 1) << QDate(2025, 12, 31);
    QTest::newRow("nessun trimestre") << 0 << 2025 << QDate() << QDate();
    QTest::newRow("trimestre 5") << 5 << 2025 << QDate() << QDate();
    QTest::newRow("anno negativo") << 1 << -3 << QDate() << QDate();
    QTest::newRow("anno 0") << 1 << 0 << QDate() << QDate();
}

void TestStatistica::dateTrimestre()
{
    QFETCH(int, trimestre);
    QFETCH(int, anno);
    QFETCH(QDate, primo);
    QFETCH(QDate, ultimo);
    QDate p;
    QDate u;
    // The expected return value is taken from whether primo is valid. For a rejected input, p and
    // u must also come back equal to QDate().
    QCOMPARE(DateTrimestre(trimestre, anno, p, u), primo.isValid());
    QCOMPARE(p, primo);
    QCOMPARE(u, ultimo);
}

void TestStatistica::celle_data()
{
    // v, s, a and g index the judgment, sex, age band and group, and cella is the sheet address.
    // Every row fits the same rule. The column is H plus 6·v + 3·s + a. The row is 21+g for Table
    // A and 24+g for Table B. For example, (1,1,2,3) in B gives column 7+6+3+2 = 18, which is S,
    // and row 27.
    QTest::addColumn<TTabellaStatistica>("tabella");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("g");
    QTest::addColumn<QString>("cella");
    QTest::newRow("A primo") << ttstA << 0 << 0 << 0 << 0 << QStringLiteral("H21");
    QTest::newRow("A ultimo") << ttstA << 2 << 1 << 2 << 6 << QStringLiteral("Y27");
    QTest::newRow("B sospeso donna 40 nuoto") << ttstB << 1 << 1 << 2 << 3 << QStringLiteral("S27");
    QTest::newRow("B disabili") << ttstB << 0 << 0 << 1 << 9 << QStringLiteral("I33");
    QTest::newRow("B ultimo") << ttstB << 2 << 1 << 2 << 9 << QStringLiteral("Y33");
}

void TestStatistica::celle()
{
    QFETCH(TTabellaStatistica, tabella);
    QFETCH(int, v);
    QFETCH(int, s);
    QFETCH(int, a);
    QFETCH(int, g);
    QFETCH(QString, cella);
    QCOMPARE(CellaContatore(tabella, v, s, a, g), cella);
    // Index 26 gives "AA", the first index past Z, so column indexes start at 0 = A. That is why
    // index 7 is the H of the first counter column.
    QCOMPARE(LettereColonna(26), QStringLiteral("AA"));
}

void TestStatistica::conteggio_data()
{
    QTest::addColumn<TTabellaStatistica>("tabella");
    QTest::addColumn<int>("trimestre");
    QTest::addColumn<Visita>("visita");
    QTest::addColumn<TEsitoStatistica>("esito");
    QTest::addColumn<QStringList>("celle");

    // The helper builds a Visita from literals, which keeps each data row on one expression.
    const auto v = [](QDateTime quando, const char* idoneita, const char* sesso, QDate nascita, int disabile,
                      const char* sigla, const char* gruppo) {
        return Visita{quando,   QString::fromUtf8(idoneita), QString::fromUtf8(sesso), nascita,
                      disabile, QString::fromUtf8(sigla),    QString::fromUtf8(gruppo)};
    };
    // 10 May 2025 falls in quarter 2. It is used wherever the date is not the point of the row.
    const QDateTime maggio(QDate(2025, 5, 10), QTime(10, 0));
    const QStringList nessuna;

    // Sospeso is judgment 1, Femminile is sex 1, and a woman born on 1 January 1985 is 40, which
    // is band 2. That gives 7+6+3+2 = 18, column S. B_Nuoto is group 3, so the row is 24+3 = 27.
    QTest::newRow("sospesa, donna di 40 anni, nuoto")
        << ttstB << 2 << v(maggio, "Sospeso", "Femminile", QDate(1985, 1, 1), 0, "B1", "B_Nuoto") << tstaCompletata
        << QStringList{QStringLiteral("S27=1")};
    // A disabled athlete goes to the last row of Table B (group 9, row 33) even though the sport
    // is B_Calcio. A 25-year-old man gives column I (band 1).
    QTest::newRow("disabile che gioca a calcio: riga dei disabili")
        << ttstB << 2 << v(maggio, "Idoneo", "Maschile", QDate(2000, 1, 1), 1, "B2", "B_Calcio") << tstaCompletata
        << QStringList{QStringLiteral("I33=1")};
    // Non Idoneo is judgment 2 and a 17-year-old is in band 0, giving 7+12 = 19, column T. A_Golf
    // is group 2 of Table A, so the row is 21+2 = 23.
    QTest::newRow("A: non idoneo, 17 anni, golf")
        << ttstA << 2 << v(maggio, "Non Idoneo", "Maschile", QDate(2007, 12, 1), 0, "A1", "A_Golf") << tstaCompletata
        << QStringList{QStringLiteral("T23=1")};
    // In Table A the disabled row is group 6, row 27. A woman of 75 lands in column M (7+3+2).
    QTest::newRow("A: disabile") << ttstA << 2
                                 << v(maggio, "Idoneo", "Femminile", QDate(1950, 1, 1), 1, "A2", "A_Bocce")
                                 << tstaCompletata << QStringList{QStringLiteral("M27=1")};
    // The age at the visit: the day before the 18th birthday, and the day itself.
    QTest::newRow("vigilia dei 18 anni") << ttstB << 2
                                         << v(QDateTime(QDate(2025, 5, 14), QTime(9, 0)), "Idoneo", "Maschile",
                                              QDate(2007, 5, 15), 0, "B1", "B_Tennis")
                                         << tstaCompletata << QStringList{QStringLiteral("H30=1")};
    // On the 18th birthday itself the athlete moves from band 0 (H30 the day before) to band 1
    // (I30). Age is taken at the visit date, not at the clock's date in 2031.
    QTest::newRow("18 anni il giorno della visita")
        << ttstB << 2
        << v(QDateTime(QDate(2025, 5, 15), QTime(9, 0)), "Idoneo", "Maschile", QDate(2007, 5, 15), 0, "B1", "B_Tennis")
        << tstaCompletata << QStringList{QStringLiteral("I30=1")};
    // A visit at 00:00 on the first day of the quarter is counted. Turning 40 that very day
    // already gives band 2, column M.
    QTest::newRow("primo giorno del trimestre, 40 anni quel giorno")
        << ttstB << 2
        << v(QDateTime(QDate(2025, 4, 1), QTime(0, 0)), "Idoneo", "Femminile", QDate(1985, 4, 1), 0, "B1", "B_Ciclismo")
        << tstaCompletata << QStringList{QStringLiteral("M26=1")};
    // 23:59 on the last day still counts, so the whole last day is inside the quarter. Born 1 July
    // 1985, she is 39 on that day, which gives column L.
    QTest::newRow("ultimo giorno del trimestre, a sera") << ttstB << 2
                                                         << v(QDateTime(QDate(2025, 6, 30), QTime(23, 59)), "Idoneo",
                                                              "Femminile", QDate(1985, 7, 1), 0, "B1", "B_Ciclismo")
                                                         << tstaCompletata << QStringList{QStringLiteral("L26=1")};
    // Midnight of the next day is outside the quarter, so no record is found at all.
    QTest::newRow("giorno dopo il trimestre")
        << ttstB << 2
        << v(QDateTime(QDate(2025, 7, 1), QTime(0, 0)), "Idoneo", "Femminile", QDate(1985, 1, 1), 0, "B1", "B_Ciclismo")
        << tstaNessunaCartella << nessuna;
    QTest::newRow("giorno prima del trimestre") << ttstB << 2
                                                << v(QDateTime(QDate(2025, 3, 31), QTime(23, 0)), "Idoneo", "Femminile",
                                                     QDate(1985, 1, 1), 0, "B1", "B_Ciclismo")
                                                << tstaNessunaCartella << nessuna;
    // The sport is selected (its SIGLA starts with B) but its group is not a Table B group. The
    // run completes without counting the record.
    QTest::newRow("sport senza gruppo") << ttstB << 2
                                        << v(maggio, "Idoneo", "Maschile", QDate(1990, 1, 1), 0, "B1", "Nessuno")
                                        << tstaCompletata << nessuna;
    QTest::newRow("sport senza gruppo, vuoto")
        << ttstB << 2 << v(maggio, "Idoneo", "Maschile", QDate(1990, 1, 1), 0, "B1", "") << tstaCompletata << nessuna;
    // Group and SIGLA decide different things. Here SIGLA B1 is selected but the A_Golf group fits
    // no cell. In the next row, SIGLA A1 makes the record not found at all.
    QTest::newRow("gruppo dell'altra tabella")
        << ttstB << 2 << v(maggio, "Idoneo", "Maschile", QDate(1990, 1, 1), 0, "B1", "A_Golf") << tstaCompletata
        << nessuna;
    QTest::newRow("sport dell'altra tabella")
        << ttstB << 2 << v(maggio, "Idoneo", "Maschile", QDate(1990, 1, 1), 0, "A1", "B_Calcio") << tstaNessunaCartella
        << nessuna;
    // An empty judgment, "Nullo" and an empty sex are each read but left out of every cell.
    QTest::newRow("idoneità vuota") << ttstB << 2 << v(maggio, "", "Maschile", QDate(1990, 1, 1), 0, "B1", "B_Calcio")
                                    << tstaCompletata << nessuna;
    QTest::newRow("idoneità Nullo") << ttstB << 2
                                    << v(maggio, "Nullo", "Maschile", QDate(1990, 1, 1), 0, "B1", "B_Calcio")
                                    << tstaCompletata << nessuna;
    QTest::newRow("sesso vuoto") << ttstB << 2 << v(maggio, "Idoneo", "", QDate(1990, 1, 1), 0, "B1", "B_Calcio")
                                 << tstaCompletata << nessuna;
    QTest::newRow("trimestre non valido")
        << ttstB << 0 << v(maggio, "Idoneo", "Maschile", QDate(1990, 1, 1), 0, "B1", "B_Calcio") << tstaParametriErrati
        << nessuna;
}

void TestStatistica::conteggio()
{
    QFETCH(TTabellaStatistica, tabella);
    QFETCH(int, trimestre);
    QFETCH(Visita, visita);
    QFETCH(TEsitoStatistica, esito);
    QFETCH(QStringList, celle);

    // Each row builds a fresh database, so the rows never see each other's records.
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(Inserisci(db, {visita}), qPrintable(db.errore()));
    // Years later: the age still counts at the visit.
    OrologioFermo orologio(QDate(2031, 2, 1));
    ContatoriStatistica c;
    QString errore;
    // The year is always 2025, so the rows' dates decide the quarter.
    QCOMPARE(GeneraStatisticaTrimestrale(tabella, trimestre, 2025, c, errore), esito);
    // errore must stay empty for every result, including no records and bad parameters.
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(CelleNonVuote(c), celle);
    // Each row inserts one visit, so every listed cell holds 1. The total must equal the number of
    // listed cells, which means nothing was counted outside them.
    QCOMPARE(c.totale(), int(celle.size()));
}

// One boy born in 2010 has four visits, three in quarter 1 and one on 2 April. All of them are
// B_Calcio (group 1, row 25) and band 0. The two Idoneo visits give H25=2. The Sospeso visit adds
// 6 to the column, which gives N25.
void TestStatistica::rivisiteEUnaSolaQuery()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QDate nascita(2010, 2, 2);
    const QList<Visita> visite = {
        {QDateTime(QDate(2025, 1, 10), QTime(9, 0)), QStringLiteral("Sospeso"), QStringLiteral("Maschile"), nascita, 0,
         QStringLiteral("B2"), QStringLiteral("B_Calcio")},
        {QDateTime(QDate(2025, 2, 20), QTime(9, 0)), QStringLiteral("Idoneo"), QStringLiteral("Maschile"), nascita, 0,
         QStringLiteral("B2"), QStringLiteral("B_Calcio")},
        {QDateTime(QDate(2025, 3, 30), QTime(9, 0)), QStringLiteral("Idoneo"), QStringLiteral("Maschile"), nascita, 0,
         QStringLiteral("B2"), QStringLiteral("B_Calcio")},
        {QDateTime(QDate(2025, 4, 2), QTime(9, 0)), QStringLiteral("Idoneo"), QStringLiteral("Maschile"), nascita, 0,
         QStringLiteral("B2"), QStringLiteral("B_Calcio")}};
    // stessoAtleta is set: one athlete, but four sports and four records.
    QVERIFY2(Inserisci(db, visite, true), qPrintable(db.errore()));

    QStringList istruzioni;
    // The probe receives the text of each statement run through SqlQuery from here on. The inserts
    // made above stay out of the list.
    SqlQuery::ImpostaSonda([&](const QString& sql) { istruzioni << sql; });
    ContatoriStatistica c;
    QString errore;
    const TEsitoStatistica esito = GeneraStatisticaTrimestrale(ttstB, 1, 2025, c, errore);
    // The probe is cleared before any assertion. A failing check would return early, and the
    // callback would otherwise keep writing into istruzioni after it is gone.
    SqlQuery::ImpostaSonda({});
    QCOMPARE(esito, tstaCompletata);
    // Each visit of the quarter counts, the same athlete's too; the one of April does not.
    QCOMPARE(CelleNonVuote(c), (QStringList{QStringLiteral("H25=2"), QStringLiteral("N25=1")}));
    // Only 3 rows are read, so the April record is filtered out by the statement itself and never
    // read.
    QCOMPARE(c.righeLette, 3);
    // Exactly one statement ran, and its text equals ComponiQueryStatistica().
    QCOMPARE(istruzioni, QStringList{ComponiQueryStatistica()});
}

void TestStatistica::annullata()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(Inserisci(
        db, {{QDateTime(QDate(2025, 1, 10), QTime(9, 0)), QStringLiteral("Idoneo"), QStringLiteral("Maschile"),
              QDate(1990, 1, 1), 0, QStringLiteral("B2"), QStringLiteral("B_Calcio")}}));
    ContatoriStatistica c;
    QString errore;
    int chiamate = 0;
    // The sixth argument is called with an int and returns a bool. Returning false ends the run
    // with tstaAnnullata.
    QCOMPARE(GeneraStatisticaTrimestrale(ttstB, 1, 2025, c, errore,
                                         [&](int) {
                                             ++chiamate;
                                             return false;
                                         }),
             tstaAnnullata);
    // The callback was really called. With one record in the quarter, it ran at least once before
    // the run stopped.
    QVERIFY(chiamate > 0);
}

// Every record the table cannot count is listed with its reasons, in the order of the records, and the run says
// how many were read, counted and left out.
void TestStatistica::cartelleNonContate()
{
    // All seven records are B1 visits of 10 May 2025, so every one is read. Only the first,
    // complete record can be counted.
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QDateTime maggio(QDate(2025, 5, 10), QTime(10, 0));
    const QDate nascita(1990, 1, 1);
    const auto v = [&](const char* idoneita, const char* sesso, const char* gruppo) {
        return Visita{maggio, QString::fromUtf8(idoneita), QString::fromUtf8(sesso), nascita,
                      0,      QStringLiteral("B1"),        QString::fromUtf8(gruppo)};
    };
    // The records are numbered in this order, 1 to 7. "Nullo" is reported like an empty judgment.
    // An empty group is reported as "Nessuno". Record 7 joins all three reasons with "; " in the
    // order judgment, sex, group.
    QVERIFY2(
        Inserisci(db, {v("Idoneo", "Maschile", "B_Calcio"), v("", "Maschile", "B_Calcio"),
                       v("Nullo", "Femminile", "B_Nuoto"), v("Idoneo", "", "B_Tennis"),
                       v("Idoneo", "Maschile", "Nessuno"), v("Idoneo", "Femminile", "A_Golf"), v("Forse", "", "")}),
        qPrintable(db.errore()));
    ContatoriStatistica c;
    QString errore;
    QCOMPARE(GeneraStatisticaTrimestrale(ttstB, 2, 2025, c, errore), tstaCompletata);
    QCOMPARE(c.righeLette, 7);
    QCOMPARE(c.righeContate, 1);
    QCOMPARE(RiepilogoStatistica(c), QStringLiteral("Cartelle lette: 7; contate: 1; non contate: 6."));
    QStringList escluse;
    // Each excluded record carries its number, year, athlete (surname first) and the joined
    // reasons.
    for (const CartellaEsclusa& e : c.escluse)
        escluse << QStringLiteral("%1/%2 %3: %4").arg(e.numero).arg(e.anno).arg(e.atleta, e.motivo);
    QCOMPARE(escluse,
             (QStringList{
                 QStringLiteral("2/2025 ROSSI ANNA: giudizio di idoneità non indicato"),
                 QStringLiteral("3/2025 ROSSI ANNA: giudizio di idoneità non indicato"),
                 QStringLiteral("4/2025 ROSSI ANNA: sesso dell'atleta non indicato"),
                 QStringLiteral("5/2025 ROSSI ANNA: lo sport \"SPORT\" non ha un gruppo della tabella B (gruppo "
                                "statistico \"Nessuno\")"),
                 QStringLiteral("6/2025 ROSSI ANNA: lo sport \"SPORT\" non ha un gruppo della tabella B (gruppo "
                                "statistico \"A_Golf\")"),
                 QStringLiteral("7/2025 ROSSI ANNA: giudizio di idoneità \"Forse\" non previsto; sesso dell'atleta non "
                                "indicato; lo sport \"SPORT\" non ha un gruppo della tabella B (gruppo statistico "
                                "\"Nessuno\")")}));
}

// One health authority's records only (the authority of the record), or every authority's.
void TestStatistica::perAsl()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const Visita v{QDateTime(QDate(2025, 5, 10), QTime(10, 0)),
                   QStringLiteral("Idoneo"),
                   QStringLiteral("Maschile"),
                   QDate(1990, 1, 1),
                   0,
                   QStringLiteral("B1"),
                   QStringLiteral("B_Calcio")};
    // Three identical visits, so any difference between the authorities comes only from ASL_ID.
    QVERIFY2(Inserisci(db, {v, v, v}), qPrintable(db.errore()));
    // Record 1 gets ASL 1 and record 2 gets ASL 2. The next statement moves record 3 to ASL 2, so
    // ASL 1 has one record and ASL 2 has two.
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET ASL_ID = NUMERO WHERE NUMERO < 3"));
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET ASL_ID = 2 WHERE NUMERO = 3"));
    // Authority 0 means every authority, which gives 3. Authority 7 has none, so it expects
    // tstaNessunaCartella.
    for (const auto& [asl, contate] : {std::pair{0, 3}, std::pair{1, 1}, std::pair{2, 2}, std::pair{7, 0}}) {
        ContatoriStatistica c;
        QString errore;
        // {} passes no progress callback. The authority is the seventh argument.
        QCOMPARE(GeneraStatisticaTrimestrale(ttstB, 2, 2025, c, errore, {}, asl),
                 contate ? tstaCompletata : tstaNessunaCartella);
        QCOMPARE(c.righeContate, contate);
        // Every record here is Idoneo, male, 35 years old (band 1) and B_Calcio (group 1). All the
        // counted records fall into this one cell.
        QCOMPARE(c.valore(0, 0, 1, 1), contate);
    }
    // An empty authority name makes the note mention all authorities. A given name makes it name
    // that authority.
    QVERIFY(NotaStatistica(ttstB, QString()).contains(QStringLiteral("tutte le AUSL")));
    QVERIFY(NotaStatistica(ttstA, QStringLiteral("IMOLA")).contains(QStringLiteral("dell'AUSL di IMOLA")));
}

// Q_OBJECT is declared in this .cpp, so the moc output has to be included here.
QTEST_MAIN(TestStatistica)
#include "tst_statistica.moc"
