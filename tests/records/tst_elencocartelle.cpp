// The record list: its query for every filter, its colours, and the model the main window shows.
#include "data/ElencoCartelle.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "records/ModelloCartelle.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"
#include "support/DatabaseDiProva.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTimer>

namespace {
// The full list statement, as ComponiQueryCartelle builds it: besides the grid's columns it reads
// sex, birth date, disability, society, the sport's code and its statistics.
const QString Select = QStringLiteral(
    "SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.IDONEITASTRING, "
    "CARTELLE.STATOPAGAMENTOSTRING, CARTELLE.DESCRIZIONENONIDONEITA, ATLETI.COGNOME, ATLETI.NOME, ATLETI.SESSOSTRING "
    "AS SESSO, ATLETI.DATANASCITA, ATLETI.DISABILE, SOCIETA.RAGIONESOCIALE AS SOCIETA, SPORT.DESCRIZIONE AS SPORT, "
    "SPORT.SIGLA AS TABELLA_SPORT, SPORT.SPORTSTATISTICHESTRING, DOTTORI.NOMINATIVO AS DOTTORE FROM CARTELLE LEFT "
    "OUTER JOIN ATLETI ON CARTELLE.ATLETA_ID = ATLETI.ID LEFT OUTER JOIN SOCIETA ON CARTELLE.SOCIETA_ID = SOCIETA.ID "
    "LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = SPORT.ID LEFT OUTER JOIN DOTTORI ON CARTELLE.DOTTORE_ID = "
    "DOTTORI.ID");
// Appended after any WHERE, so the newest year comes first and, within a year, the highest number.
const QString Ordine = QStringLiteral(" ORDER BY ANNO DESC, NUMERO DESC");
// The grid's own statement: the columns it shows and the joins they and the filters need.
const QString SelectGriglia = QStringLiteral(
    "SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.IDONEITASTRING, "
    "CARTELLE.STATOPAGAMENTOSTRING, CARTELLE.DESCRIZIONENONIDONEITA, ATLETI.COGNOME, ATLETI.NOME, SPORT.DESCRIZIONE "
    "AS SPORT, DOTTORI.NOMINATIVO AS DOTTORE FROM CARTELLE LEFT OUTER JOIN ATLETI ON CARTELLE.ATLETA_ID = ATLETI.ID "
    "LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = SPORT.ID LEFT OUTER JOIN DOTTORI ON CARTELLE.DOTTORE_ID = "
    "DOTTORI.ID");

// A record with the columns the list shows; the references are given, the rest takes the usual defaults.
QString InsertCartella(int numero, int anno, const QDate& visita, int atleta, int sport, int dottore,
                       const QString& idoneita, const QString& pagamento, const QString& note = QString(),
                       int societa = 0, int asl = 0, const QDate& chiusura = QDate())
{
    // Chained arg() fills the lowest marker left, so the eight single calls fill %1 to %8 and the
    // last call fills %9 to %12 in order. A reference of 0 is written as 0, which joins to no row.
    return QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                          "ATLETA_ID, SPORT_ID, DOTTORE_ID, SOCIETA_ID, ASL_ID, IDONEITASTRING, STATOPAGAMENTOSTRING, "
                          "DESCRIZIONENONIDONEITA, DATACHIUSURAVISITA) VALUES (%1, %2, %3, 12, 0, 1, %4, %5, %6, %7, "
                          "%8, %9, %10, %11, %12)")
        .arg(numero)
        .arg(anno)
        .arg(DataSQL(visita))
        .arg(atleta)
        .arg(sport)
        .arg(dottore)
        .arg(societa)
        .arg(asl)
        .arg(QuotaSQL(idoneita), QuotaSQL(pagamento), QuotaSQL(note), DataSQL(chiusura));
}
} // namespace

class TestElencoCartelle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void query_data();
    void query();
    void colori_data();
    void colori();
    void caricaElenco();
    void filtriSulDatabase_data();
    void filtriSulDatabase();
    void elencoVuoto();
    void ricaricaRiga();
    void modello();
    void caricamentoABlocchi();
};

// The expected WHERE texts keep the exact spacing the builder emits; the conditions are joined by
// " AND ".
void TestElencoCartelle::query_data()
{
    QTest::addColumn<FiltroCartelle>("filtro");
    QTest::addColumn<QString>("where");

    FiltroCartelle f;
    QTest::newRow("nessun filtro") << f << QString();

    f = {};
    f.dataVisitaDa = QDate(2013, 1, 1);
    f.dataVisitaA = QDate(2013, 12, 31);
    QTest::newRow("solo data visita") << f
                                      << QStringLiteral(" WHERE   (DATAVISITA BETWEEN '01/01/2013' AND '12/31/2013')");
    f.dataVisitaDa = QDate(2014, 1, 1);
    // Start 2014-01-01 after end 2013-12-31: the range is dropped altogether, not turned into an
    // empty result.
    QTest::newRow("data visita rovesciata") << f << QString();
    f.dataVisitaDa = QDate();
    QTest::newRow("data visita senza inizio") << f << QString();
    f.dataVisitaDa = QDate(2013, 12, 31);
    QTest::newRow("data visita di un giorno")
        << f << QStringLiteral(" WHERE   (DATAVISITA BETWEEN '12/31/2013' AND '12/31/2013')");

    f = {};
    f.numero = 5;
    f.anno = 2013;
    QTest::newRow("numero e anno") << f << QStringLiteral(" WHERE   NUMERO = 5 AND  ANNO = 2013");

    f = {};
    f.dataChiusuraDa = QDate(2013, 3, 5);
    f.dataChiusuraA = QDate(2013, 4, 1);
    f.dataVisitaDa = QDate(2013, 5, 1);
    f.dataVisitaA = QDate(2013, 4, 1);
    // The reversed visit range (1 May to 1 April) is dropped on its own, while the valid closure
    // range stays.
    QTest::newRow("chiusura senza visita")
        << f << QStringLiteral(" WHERE   (DATACHIUSURAVISITA BETWEEN '03/05/2013' AND '04/01/2013')");

    f = {};
    f.siglaSport = QStringLiteral("A");
    QTest::newRow("sigla") << f << QStringLiteral(" WHERE   SPORT.SIGLA LIKE 'A%'");
    f.siglaSport = QStringLiteral("A'");
    // The code matches as a prefix; an apostrophe in it is doubled before the added %.
    QTest::newRow("sigla con apostrofo") << f << QStringLiteral(" WHERE   SPORT.SIGLA LIKE 'A''%'");

    f = {};
    f.idoneita = QStringLiteral("Non Idoneo");
    f.statoPagamento = QStringLiteral("Da pagare società");
    // "Da pagare società" also matches the stored old code 'PagaSocietà', so it becomes an IN over
    // both texts.
    QTest::newRow("testi") << f
                           << QStringLiteral(" WHERE   IDONEITASTRING = 'Non Idoneo' AND  STATOPAGAMENTOSTRING IN "
                                             "('Da pagare società', 'PagaSocietà')");
    f.idoneita = QStringLiteral("x' OR '1' = '1");
    f.statoPagamento.clear();
    // The whole text is quoted, with each apostrophe doubled, so it stays one literal compared
    // with IDONEITASTRING.
    QTest::newRow("testo estraneo") << f << QStringLiteral(" WHERE   IDONEITASTRING = 'x'' OR ''1'' = ''1'");

    f = {};
    f.numero = 7;
    f.anno = 2014;
    f.idAtleta = 3;
    f.idSocieta = 4;
    f.dataVisitaDa = QDate(2014, 1, 1);
    f.dataVisitaA = QDate(2014, 6, 30);
    f.dataChiusuraDa = QDate(2014, 2, 1);
    f.dataChiusuraA = QDate(2014, 7, 31);
    f.idoneita = QStringLiteral("Idoneo");
    f.statoPagamento = QStringLiteral("Pagato");
    f.idAsl = 2;
    f.siglaSport = QStringLiteral("B");
    // The conditions come in a fixed order whatever order the fields were set in; the ASL is
    // qualified with CARTELLE and the code with SPORT.
    QTest::newRow("tutti, nell'ordine")
        << f
        << QStringLiteral(
               " WHERE   NUMERO = 7 AND  ANNO = 2014 AND  ATLETA_ID = 3 AND  SOCIETA_ID = 4 AND  (DATAVISITA "
               "BETWEEN '01/01/2014' AND '06/30/2014') AND  (DATACHIUSURAVISITA BETWEEN '02/01/2014' AND "
               "'07/31/2014') AND  IDONEITASTRING = 'Idoneo' AND  STATOPAGAMENTOSTRING = 'Pagato' AND  "
               "CARTELLE.ASL_ID = 2 AND  SPORT.SIGLA LIKE 'B%'");
}

void TestElencoCartelle::query()
{
    QFETCH(FiltroCartelle, filtro);
    QFETCH(QString, where);
    // Both statements take the same WHERE and order; only their column lists differ.
    QCOMPARE(ComponiQueryCartelle(filtro), Select + where + Ordine);
    QCOMPARE(ComponiQueryGrigliaCartelle(filtro), SelectGriglia + where + Ordine);
}

void TestElencoCartelle::colori_data()
{
    QTest::addColumn<QString>("idoneita");
    QTest::addColumn<QString>("pagamento");
    QTest::addColumn<QColor>("coloreIdoneita");
    QTest::addColumn<bool>("grassettoIdoneita");
    QTest::addColumn<QColor>("colorePagamento");
    QTest::addColumn<bool>("grassettoPagamento");
    // The band colour passed to ColoraRigaCartella: any cell not flagged takes it and is not bold.
    const QColor base = ColoriCartelle::Pallido;
    QTest::newRow("idoneo pagato") << QStringLiteral("Idoneo") << QStringLiteral("Pagato") << base << false << base
                                   << false;
    QTest::newRow("sospeso") << QStringLiteral("Sospeso") << QString() << ColoriCartelle::Arancio << true << base
                             << false;
    QTest::newRow("non idoneo") << QStringLiteral("Non Idoneo") << QString() << ColoriCartelle::Rosso << true << base
                                << false;
    // The verdict is compared as stored: another case is another text.
    QTest::newRow("non idoneo minuscolo")
        << QStringLiteral("non idoneo") << QString() << base << false << base << false;
    QTest::newRow("non pagato") << QString() << QStringLiteral("Non pagato") << base << false << ColoriCartelle::Arancio
                                << true;
    QTest::newRow("vecchio codice non pagato")
        << QString() << QStringLiteral("NonPagato") << base << false << ColoriCartelle::Arancio << true;
    QTest::newRow("da pagare società") << QString() << QStringLiteral("Da pagare società") << base << false
                                       << ColoriCartelle::Marrone << true;
    QTest::newRow("vecchio codice società")
        << QString() << QStringLiteral("PagaSocietà") << base << false << ColoriCartelle::Marrone << true;
    // Only the two unpaid texts, in their new and old forms, are flagged; "PagatoSocietà" keeps
    // the band.
    QTest::newRow("pagato società") << QString() << QStringLiteral("PagatoSocietà") << base << false << base << false;
}

void TestElencoCartelle::colori()
{
    QFETCH(QString, idoneita);
    QFETCH(QString, pagamento);
    QFETCH(QColor, coloreIdoneita);
    QFETCH(bool, grassettoIdoneita);
    QFETCH(QColor, colorePagamento);
    QFETCH(bool, grassettoPagamento);

    // A new model already has one empty row, so row 0 can be coloured without loading anything.
    TModelloCartelle modello;
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    // Set first, since a bold flag is expected to use this font's family.
    modello.ImpostaCarattere(verdana);
    // A coloured row first, so that recolouring must also take the flags away again.
    ColoraRigaCartella(modello, QStringLiteral("Non Idoneo"), QStringLiteral("NonPagato"), ColoriCartelle::Bianco, 0);
    ColoraRigaCartella(modello, idoneita, pagamento, ColoriCartelle::Pallido, 0);

    const auto colore = [&](int c) { return modello.index(0, c).data(Qt::BackgroundRole).value<QColor>(); };
    const auto grassetto = [&](int c) {
        const QVariant f = modello.index(0, c).data(Qt::FontRole);
        return f.isValid() && f.value<QFont>().bold();
    };
    // Every column but the two flags, which are 5 and 6 in the header order that `modello` checks.
    for (int c : {0, 1, 2, 3, 4, 7, 8}) {
        QCOMPARE(colore(c), ColoriCartelle::Pallido);
        QVERIFY(!grassetto(c));
    }
    QCOMPARE(colore(TModelloCartelle::colIdoneita), coloreIdoneita);
    QCOMPARE(grassetto(TModelloCartelle::colIdoneita), grassettoIdoneita);
    QCOMPARE(colore(TModelloCartelle::colPagamento), colorePagamento);
    QCOMPARE(grassetto(TModelloCartelle::colPagamento), grassettoPagamento);
    if (grassettoPagamento) // bold keeps the view's font
        QCOMPARE(modello.index(0, TModelloCartelle::colPagamento).data(Qt::FontRole).value<QFont>().family(),
                 verdana.family());
}

void TestElencoCartelle::caricaElenco()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (1, 'D''ANGELO', "
                                   "'LUCA', '01/07/1990')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA) VALUES (1, 'CALCIO', 'B1')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Rossi')"));
    // Shown as 'dott. Bianchi ': only the capitalised "Dott. " is removed, so the lowercase prefix
    // and the trailing space stay; 'Dott. Rossi' becomes 'Rossi'.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (2, 'dott. Bianchi Dott. ')"));
    QVERIFY_SQL(db, InsertCartella(1, 2013, QDate(2013, 3, 5), 1, 1, 1, QStringLiteral("Idoneo"),
                                   QStringLiteral("NonPagato"), QStringLiteral("Nota\nsu due righe")));
    QVERIFY_SQL(db, InsertCartella(2, 2013, QDate(2013, 3, 6), 1, 1, 2, QStringLiteral("Sospeso"),
                                   QStringLiteral("PagaSocietà")));
    // References to nothing: the joined columns read as empty texts.
    QVERIFY_SQL(db, InsertCartella(1, 2014, QDate(2014, 1, 2), 0, 99, 0, QString(), QString()));

    TModelloCartelle modello;
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // TuttaLaGriglia loads the whole list; a row index instead reloads just that row, as
    // ricaricaRiga does.
    QVERIFY(CaricaElencoCartelle(modello, FiltroCartelle(), TuttaLaGriglia));
    QCOMPARE(modello.rowCount(), 3);

    const auto riga = [&](int r) {
        QStringList testi;
        for (int c = 0; c < modello.columnCount(); ++c)
            testi << modello.index(r, c).data().toString();
        return testi;
    };
    // Newest year first, highest number first.
    QCOMPARE(riga(0), (QStringList{QStringLiteral("1"), QStringLiteral("2014"), QStringLiteral("02/01/2014"),
                                   QStringLiteral(" "), QString(), QString(), QString(), QString(), QString()}));
    // Stored codes are shown in their readable form: 'PagaSocietà' as "Da pagare società",
    // 'NonPagato' as "Non pagato".
    QCOMPARE(riga(1), (QStringList{QStringLiteral("2"), QStringLiteral("2013"), QStringLiteral("06/03/2013"),
                                   QStringLiteral("D'ANGELO LUCA"), QStringLiteral("CALCIO"), QStringLiteral("Sospeso"),
                                   QStringLiteral("Da pagare società"), QStringLiteral("dott. Bianchi "), QString()}));
    QCOMPARE(riga(2), (QStringList{QStringLiteral("1"), QStringLiteral("2013"), QStringLiteral("05/03/2013"),
                                   QStringLiteral("D'ANGELO LUCA"), QStringLiteral("CALCIO"), QStringLiteral("Idoneo"),
                                   QStringLiteral("Non pagato"), QStringLiteral("Rossi"),
                                   QStringLiteral("Nota\nsu due righe")}));
    // numero() and anno() give the row's key as integers, as the list needs to find the record.
    QCOMPARE(modello.numero(1), 2);
    QCOMPARE(modello.anno(1), 2013);

    // Rows alternate from white; the flags are coloured on their row's band.
    const auto colore = [&](int r, int c) { return modello.index(r, c).data(Qt::BackgroundRole).value<QColor>(); };
    QCOMPARE(colore(0, 0), ColoriCartelle::Bianco);
    QCOMPARE(colore(1, 0), ColoriCartelle::Pallido);
    QCOMPARE(colore(2, 0), ColoriCartelle::Bianco);
    QCOMPARE(colore(1, TModelloCartelle::colIdoneita), ColoriCartelle::Arancio);
    QCOMPARE(colore(1, TModelloCartelle::colPagamento), ColoriCartelle::Marrone);
    // An "Idoneo" verdict is not flagged, so its cell keeps its row's band, white on row 2.
    QCOMPARE(colore(2, TModelloCartelle::colIdoneita), ColoriCartelle::Bianco);
    QCOMPARE(colore(2, TModelloCartelle::colPagamento), ColoriCartelle::Arancio);
    // A load with nothing wrong shows no message.
    QVERIFY(TestMessaggi::testi().isEmpty());
}

void TestElencoCartelle::filtriSulDatabase_data()
{
    QTest::addColumn<FiltroCartelle>("filtro");
    QTest::addColumn<QStringList>("attese"); // number/year of the rows, in order

    FiltroCartelle f;
    QTest::newRow("tutte") << f
                           << QStringList{QStringLiteral("2/2014"), QStringLiteral("1/2014"), QStringLiteral("3/2013"),
                                          QStringLiteral("2/2013"), QStringLiteral("1/2013")};
    // Prefix A matches A1 (GOLF, sport 1) and A3 (TIRO, sport 2), so records 1/2013, 2/2013 and
    // 1/2014, but not the two on B1.
    f.siglaSport = QStringLiteral("A");
    QTest::newRow("sigla A") << f
                             << QStringList{QStringLiteral("1/2014"), QStringLiteral("2/2013"),
                                            QStringLiteral("1/2013")};
    f = {};
    f.dataVisitaDa = QDate(2013, 1, 1);
    f.dataVisitaA = QDate(2013, 12, 31);
    QTest::newRow("visite del 2013") << f
                                     << QStringList{QStringLiteral("3/2013"), QStringLiteral("2/2013"),
                                                    QStringLiteral("1/2013")};
    // Every visit in the range: the count is all records less none outside it.
    f.dataVisitaDa = QDate(2013, 2, 1);
    // 1 February 2013 and 1 March 2014 are the first and last visits themselves, so both ends must
    // be included.
    f.dataVisitaA = QDate(2014, 3, 1);
    QTest::newRow("tutte le visite") << f
                                     << QStringList{QStringLiteral("2/2014"), QStringLiteral("1/2014"),
                                                    QStringLiteral("3/2013"), QStringLiteral("2/2013"),
                                                    QStringLiteral("1/2013")};
    f = {};
    f.dataChiusuraDa = QDate(2014, 1, 1);
    f.dataChiusuraA = QDate(2014, 12, 31);
    // Only 3/2013 has a closure date, 10 January 2014.
    QTest::newRow("chiuse nel 2014") << f << QStringList{QStringLiteral("3/2013")};
    f = {};
    f.idoneita = QStringLiteral("Non Idoneo");
    QTest::newRow("non idonei") << f << QStringList{QStringLiteral("2/2014")};
    f = {};
    f.idAsl = 3;
    f.idSocieta = 2;
    // 1/2014 alone has society 2 and ASL 3; the two filters must both hold.
    QTest::newRow("asl e società") << f << QStringList{QStringLiteral("1/2014")};
    f = {};
    f.idAtleta = 2;
    f.anno = 2013;
    // Athlete 2 appears only on 3/2013; no ATLETI rows exist, so the filter works on the record's
    // own ATLETA_ID.
    QTest::newRow("atleta e anno") << f << QStringList{QStringLiteral("3/2013")};
}

void TestElencoCartelle::filtriSulDatabase()
{
    QFETCH(FiltroCartelle, filtro);
    QFETCH(QStringList, attese);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA) VALUES (1, 'GOLF', 'A1')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA) VALUES (2, 'TIRO', 'A3')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA) VALUES (3, 'CALCIO', 'B1')"));
    QVERIFY_SQL(db, InsertCartella(1, 2013, QDate(2013, 2, 1), 1, 1, 0, QStringLiteral("Idoneo"), QString()));
    QVERIFY_SQL(db, InsertCartella(2, 2013, QDate(2013, 6, 1), 1, 2, 0, QStringLiteral("Idoneo"), QString()));
    QVERIFY_SQL(db, InsertCartella(3, 2013, QDate(2013, 12, 31), 2, 3, 0, QStringLiteral("Idoneo"), QString(),
                                   QString(), 0, 0, QDate(2014, 1, 10)));
    QVERIFY_SQL(
        db, InsertCartella(1, 2014, QDate(2014, 1, 1), 1, 2, 0, QStringLiteral("Idoneo"), QString(), QString(), 2, 3));
    QVERIFY_SQL(db, InsertCartella(2, 2014, QDate(2014, 3, 1), 3, 3, 0, QStringLiteral("Non Idoneo"), QString()));

    TModelloCartelle modello;
    // The load returns true only when it found rows; every case here expects at least one.
    QCOMPARE(CaricaElencoCartelle(modello, filtro, TuttaLaGriglia), !attese.isEmpty());
    QStringList lette;
    for (int r = 0; r < modello.rowCount(); ++r)
        lette << QStringLiteral("%1/%2").arg(modello.numero(r)).arg(modello.anno(r));
    QCOMPARE(lette, attese);
    // The load reads the grid's statement, which reads the ten columns shown and nothing more.
    SqlQuery griglia;
    QVERIFY2(griglia.apri(ComponiQueryGrigliaCartelle(filtro)), qPrintable(griglia.errore()));
    // Ten columns because surname and name arrive apart; the model joins them into one of its
    // nine.
    QCOMPARE(griglia.query().record().count(), 10);
    SqlQuery conteggio;
    // The count statement takes the same filter and must agree with the rows listed.
    QVERIFY(conteggio.apri(ComponiConteggioCartelle(filtro)));
    QVERIFY(conteggio.next());
    QCOMPARE(conteggio.intero(0), attese.size());
    // The progress window's total, counted the cheaper way for a visit range alone.
    bool ok = false;
    QCOMPARE(ContaCartelle(filtro, &ok), attese.size());
    QVERIFY(ok);
}

void TestElencoCartelle::elencoVuoto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, InsertCartella(1, 2013, QDate(2013, 2, 1), 0, 0, 0, QString(), QString()));
    TModelloCartelle modello;
    // A first load fills the list, so the failed load below must also clear those rows.
    QVERIFY(CaricaElencoCartelle(modello, FiltroCartelle(), TuttaLaGriglia));
    FiltroCartelle nessuna;
    nessuna.anno = 1999;
    // Nothing found: the list keeps one empty row, whose key reads as 0/0.
    QVERIFY(!CaricaElencoCartelle(modello, nessuna, TuttaLaGriglia));
    QCOMPARE(modello.rowCount(), 1);
    QCOMPARE(modello.index(0, 0).data().toString(), QString());
    QCOMPARE(modello.numero(0), 0);
    QCOMPARE(modello.anno(0), 0);
}

void TestElencoCartelle::ricaricaRiga()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    for (int n = 1; n <= 3; ++n)
        QVERIFY_SQL(db, InsertCartella(n, 2013, QDate(2013, 2, n), 0, 0, 0, QStringLiteral("Idoneo"), QString()));
    TModelloCartelle modello;
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(CaricaElencoCartelle(modello, FiltroCartelle(), TuttaLaGriglia));
    // Rows are loaded newest first, so row 0 is number 3, row 1 number 2 and row 2 number 1; both
    // records change after the load.
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET IDONEITASTRING = 'Non Idoneo' WHERE NUMERO = 2"));
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET IDONEITASTRING = 'Sospeso' WHERE NUMERO = 3"));

    FiltroCartelle una;
    una.numero = 2;
    una.anno = 2013;
    // Reloading number 2 into row 1 reads only that record: row 0 still shows "Idoneo" although
    // number 3 is now "Sospeso" in the database.
    QVERIFY(CaricaElencoCartelle(modello, una, 1));
    QCOMPARE(modello.rowCount(), 3);
    QCOMPARE(modello.index(1, TModelloCartelle::colIdoneita).data().toString(), QStringLiteral("Non Idoneo"));
    QCOMPARE(modello.index(1, TModelloCartelle::colIdoneita).data(Qt::BackgroundRole).value<QColor>(),
             ColoriCartelle::Rosso);
    // The other rows are untouched.
    QCOMPARE(modello.index(0, TModelloCartelle::colIdoneita).data().toString(), QStringLiteral("Idoneo"));

    // A record that is gone leaves its row empty.
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM CARTELLE WHERE NUMERO = 1"));
    una.numero = 1;
    // The deleted record finds nothing: the load returns false and its row's key reads 0.
    QVERIFY(!CaricaElencoCartelle(modello, una, 2));
    QCOMPARE(modello.index(2, 0).data().toString(), QString());
    QCOMPARE(modello.numero(2), 0);
}

void TestElencoCartelle::modello()
{
    TModelloCartelle modello;
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A new model holds a single empty row and the nine columns named below.
    QCOMPARE(modello.rowCount(), 1);
    QCOMPARE(modello.columnCount(), 9);
    const QStringList intestazioni = {
        QStringLiteral("Numero"),    QStringLiteral("Anno"),    QStringLiteral("Data visita"),
        QStringLiteral("Atleta"),    QStringLiteral("Sport"),   QStringLiteral("Idoneità"),
        QStringLiteral("Pagamento"), QStringLiteral("Dottore"), QStringLiteral("Note")};
    for (int c = 0; c < intestazioni.size(); ++c)
        QCOMPARE(modello.headerData(c, Qt::Horizontal).toString(), intestazioni.at(c));

    RigaCartella r;
    r.vuota = false;
    r.numero = 4;
    r.anno = 2015;
    // The row set at 0 moves to row 1 once an empty row is inserted before it.
    modello.ImpostaRiga(0, r);
    modello.InserisciRigaVuota(0);
    QCOMPARE(modello.rowCount(), 2);
    QCOMPARE(modello.numero(1), 4);
    modello.RimuoviRiga(0);
    modello.RimuoviRiga(0);
    // The last row is emptied, not removed.
    QCOMPARE(modello.rowCount(), 1);
    QCOMPARE(modello.numero(0), 0);
    modello.ImpostaRiga(3, r); // past the end: the rows between come empty
    QCOMPARE(modello.rowCount(), 4);
    QCOMPARE(modello.numero(3), 4);
    // With a row index only that row is emptied; with TuttaLaGriglia the list goes back to one
    // empty row.
    IntestazioniCartelle(modello, 3);
    QCOMPARE(modello.numero(3), 0);
    IntestazioniCartelle(modello, TuttaLaGriglia);
    QCOMPARE(modello.rowCount(), 1);

    // The rows a load queues stay out of the list until they are shown, all at once, as rows inserted at the end.
    r.numero = 7;
    modello.AccodaRiga(r);
    modello.AccodaRiga(r);
    QCOMPARE(modello.rowCount(), 1);
    QCOMPARE(modello.numero(1), 0);
    QSignalSpy inserite(&modello, &QAbstractItemModel::rowsInserted);
    modello.MostraRigheAccodate();
    QCOMPARE(modello.rowCount(), 3);
    QCOMPARE(inserite.size(), 1);
    // The arguments are parent, first and last: the two queued rows land at 1 and 2, after the
    // empty row already there.
    QCOMPARE(inserite.at(0).at(1).toInt(), 1);
    QCOMPARE(inserite.at(0).at(2).toInt(), 2);
    QCOMPARE(modello.numero(2), 7);
    modello.MostraRigheAccodate(); // nothing queued: nothing inserted
    QCOMPARE(inserite.size(), 1);
}

void TestElencoCartelle::caricamentoABlocchi()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA) VALUES (1, 'CALCIO', 'B1')"));
    // Every seventh record is "Sospeso"; since row r will hold number 250 − r, record 7 is at row
    // 243.
    for (int n = 1; n <= 250; ++n)
        QVERIFY_SQL(db, InsertCartella(n, 2013, QDate(2013, 1, 1).addDays(n), 0, 1, 0,
                                       n % 7 == 0 ? QStringLiteral("Sospeso") : QStringLiteral("Idoneo"), QString()));
    TModelloCartelle modello;
    // An old list first: the load replaces it.
    RigaCartella vecchia;
    vecchia.vuota = false;
    vecchia.numero = 999;
    // Row 0 holds 999 before the load, so the first row read mid-load shows whether the old list
    // was replaced.
    modello.ImpostaRiga(0, vecchia);
    QAbstractItemModelTester tester(&modello, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // One reset for the whole load, however many blocks it shows.
    QSignalSpy azzeramenti(&modello, &QAbstractItemModel::modelReset);

    // The first rows reach the model, and the events are processed, while the load is still running.
    int righeAMeta = -1;
    int primaAMeta = 0;
    bool finestraAMeta = false;
    // A zero-delay timer fires only once events are processed, so it can run only while
    // CaricaElencoCartelle is still loading; it records the rows, the first number and the
    // progress window at that point.
    QTimer::singleShot(0, [&] {
        righeAMeta = modello.rowCount();
        primaAMeta = modello.numero(0);
        finestraAMeta = CaricamentoVisibile();
    });
    QVERIFY(CaricaElencoCartelle(modello, FiltroCartelle(), TuttaLaGriglia));
    QVERIFY(finestraAMeta);
    QVERIFY2(righeAMeta > 0 && righeAMeta < 250, qPrintable(QString::number(righeAMeta)));
    // Mid-load the first row is already the newest record, 250, not the old 999.
    QCOMPARE(primaAMeta, 250);
    QCOMPARE(azzeramenti.size(), 1);
    // The progress window is gone once the load returns.
    QVERIFY(!CaricamentoVisibile());

    // The whole list, newest first, the bands alternating across the blocks.
    QCOMPARE(modello.rowCount(), 250);
    for (int r = 0; r < 250; ++r) {
        QCOMPARE(modello.numero(r), 250 - r);
        QCOMPARE(modello.index(r, 0).data(Qt::BackgroundRole).value<QColor>(),
                 r % 2 == 0 ? ColoriCartelle::Bianco : ColoriCartelle::Pallido);
    }
    QCOMPARE(modello.index(250 - 7, TModelloCartelle::colIdoneita).data(Qt::BackgroundRole).value<QColor>(),
             ColoriCartelle::Arancio);
    // Row 249 is record 1, whose sport 1 joins to CALCIO even in the last block.
    QCOMPARE(modello.index(249, TModelloCartelle::colSport).data().toString(), QStringLiteral("CALCIO"));
    QVERIFY(TestMessaggi::testi().isEmpty());
}

QTEST_MAIN(TestElencoCartelle)
#include "tst_elencocartelle.moc"
