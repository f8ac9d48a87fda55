// The certificates about to expire: the expiry at month ends and leap days, which records are listed, the plan of
// the statement, the window driven as the user does (period, filters, workbook, letters) and the main window's note.
#include "records/Guida.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "expiry/ScadenzeCertificati.h"
#include "expiry/frmScadenzeCertificati.h"
#include "printing/StampaCartella.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/FormMain.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ModelloElenco.h"
#include "support/AperturaDiProva.h"
#include "support/LetturaDocumenti.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

namespace {
// "Today" of these tests: the list's month is March 2025.
const QDate Oggi(2025, 3, 10);

// The .arg calls fill %1 to %8 in order. The chain therefore follows the placeholders, not the
// parameters: atleta, the third parameter, fills %5. IMPORTO and DOTTORE_ID are fixed at 50 and 1.
// A club of 0 stands for a record with no club, as record 7 uses.
QString InsertCartella(int numero, int anno, int atleta, int sport, int societa, const QDate& visita, int mesi,
                       const char* esito)
{
    return QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, "
                          "SPORT_ID, SOCIETA_ID, DOTTORE_ID, IDONEITASTRING) VALUES (%1, %2, %3, %4, 50, %5, %6, %7, "
                          "1, %8)")
        .arg(numero)
        .arg(anno)
        .arg(DataSQL(visita))
        .arg(mesi)
        .arg(atleta)
        .arg(sport)
        .arg(societa)
        .arg(QuotaSQL(QString::fromUtf8(esito)));
}

// Three athletes (ROSSI MARIO 1, BIANCHI ANNA 2, VERDI LUCA 3), the sports CALCIO 1, SCACCHI 2, TENNIS 3, the clubs
// A.S.D. PADOVA 1 and POL. ESTE 2, and the records:
//  1/2024 ROSSI CALCIO PADOVA, fit, expires 15/03/2025 (a newer TENNIS record, another sport, does not hide it)
//  2/2024 BIANCHI TENNIS ESTE, fit for 6 months, expires 20/03/2025
//  3/2024 VERDI CALCIO, not fit; 4/2024 VERDI TENNIS, suspended: neither listed
//  5/2024 ROSSI TENNIS, fit, would expire 01/03/2025, but 6/2025 is a newer TENNIS record (suspended): not listed
//  7/2024 BIANCHI CALCIO, no club, expires 31/03/2025 (the month's last day)
//  8/2023 VERDI SCACCHI PADOVA, fit for 24 months, expires 01/04/2025 (next month)
//  9/2024 BIANCHI SCACCHI, fit with no validity: not listed
bool PreparaScadenze(DatabaseDiProva& db)
{
    // Builds on PreparaArchivio. Expiries follow visit + months, e.g. record 2: 20/09/2024 + 6 =
    // 20/03/2025; record 8: 01/04/2023 + 24 = 01/04/2025.
    if (!PreparaArchivio(db))
        return false;
    // Athlete 2's phones feed the contact column, "333 1234567 / 049 123456". Club 2's address and
    // referent appear in its letter.
    const QStringList righe = {
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (3, 'VERDI', 'LUCA', "
                       "'02/02/2001')"),
        QStringLiteral("UPDATE ATLETI SET CELLULARE = '333 1234567', TELEFONO = '049 123456' WHERE ID = 2"),
        QStringLiteral("INSERT INTO SOCIETA (ID, RAGIONESOCIALE, INDIRIZZOSEDELEGALE, COMUNESEDELEGALE, "
                       "PROVINCIASEDELEGALE, REFERENTE) VALUES (2, 'POL. ESTE', 'VIA ROMA 1', 'ESTE', 'PD', "
                       "'GIANNI NERI')"),
        InsertCartella(1, 2024, 1, 1, 1, QDate(2024, 3, 15), 12, "Idoneo"),
        InsertCartella(2, 2024, 2, 3, 2, QDate(2024, 9, 20), 6, "Idoneo"),
        InsertCartella(3, 2024, 3, 1, 1, QDate(2024, 3, 10), 12, "Non Idoneo"),
        InsertCartella(4, 2024, 3, 3, 2, QDate(2024, 9, 5), 6, "Sospeso"),
        InsertCartella(5, 2024, 1, 3, 2, QDate(2024, 9, 1), 6, "Idoneo"),
        InsertCartella(6, 2025, 1, 3, 2, QDate(2025, 1, 5), 6, "Sospeso"),
        InsertCartella(7, 2024, 2, 1, 0, QDate(2024, 3, 31), 12, "Idoneo"),
        InsertCartella(8, 2023, 3, 2, 1, QDate(2023, 4, 1), 24, "Idoneo"),
        InsertCartella(9, 2024, 2, 2, 1, QDate(2024, 3, 12), 0, "Idoneo"),
    };
    // Stops at the first failing statement and logs it with the database error, so a broken
    // fixture fails the calling QVERIFY.
    for (const QString& r : righe) {
        if (!db.esegui(r)) {
            qWarning("%s: %s", qPrintable(r), qPrintable(db.errore()));
            return false;
        }
    }
    return true;
}

// Turns rows into "numero/anno" keys in list order, the form the expected lists use.
QStringList Chiavi(const QList<RigaScadenza>& righe)
{
    QStringList chiavi;
    for (const RigaScadenza& r : righe)
        chiavi << QStringLiteral("%1/%2").arg(r.numero).arg(r.anno);
    return chiavi;
}

// Logs the missing name, since callers dereference the pointer directly.
template <typename T> T* Campo(QWidget* f, const char* nome)
{
    auto* c = f->findChild<T*>(QString::fromLatin1(nome));
    if (!c)
        qWarning("manca %s", nome);
    return c;
}
} // namespace

// Passes Oggi to ProvaFinestre, so the windows and the note count from 10/03/2025.
class TestScadenzeCertificati : public ProvaFinestre
{
    Q_OBJECT
public:
    TestScadenzeCertificati() : ProvaFinestre(Oggi) {}

private slots:
    void init();
    void cleanup();

    void periodi_data();
    void periodi();
    void scadenza_data();
    void scadenza();
    void elenco_data();
    void elenco();
    void pianoConIndice();
    void finestra();
    void avvisoNellaFinestraPrincipale();

private:
    // Records the files the window asks to open. export puts the workbook path in aperti.
    AperturaDiProva m_apertura;
};

void TestScadenzeCertificati::init()
{
    ProvaFinestre::init();
    // Cleared per test, so each count sees only its own files.
    m_apertura.aperti.clear();
}

void TestScadenzeCertificati::cleanup()
{
    // Drops the file opener set by a test before the base cleanup. finestra() installs one that
    // captures a local list by reference.
    ImpostaApriFile({});
    ProvaFinestre::cleanup();
}

// Each row gives "today", a period kind and the expected first and last day. The rows cover
// December's 31 days, a next month across the new year, leap February (29) and plain February
// (28).
void TestScadenzeCertificati::periodi_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<int>("periodo");
    QTest::addColumn<QDate>("da");
    QTest::addColumn<QDate>("a");
    QTest::newRow("questo mese, dicembre")
        << QDate(2024, 12, 15) << int(tpsQuestoMese) << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("mese prossimo, a cavallo d'anno")
        << QDate(2024, 12, 31) << int(tpsMeseProssimo) << QDate(2025, 1, 1) << QDate(2025, 1, 31);
    QTest::newRow("mese prossimo, febbraio bisestile")
        << QDate(2024, 1, 31) << int(tpsMeseProssimo) << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("questo mese, febbraio")
        << QDate(2025, 2, 28) << int(tpsQuestoMese) << QDate(2025, 2, 1) << QDate(2025, 2, 28);
}

void TestScadenzeCertificati::periodi()
{
    QFETCH(QDate, oggi);
    QFETCH(int, periodo);
    QFETCH(QDate, da);
    QFETCH(QDate, a);
    QDate d, f;
    // IntervalloScadenze returns whether it could build the range, and writes the bounds into d
    // and f.
    QVERIFY(IntervalloScadenze(TPeriodoScadenze(periodo), oggi, d, f));
    QCOMPARE(d, da);
    QCOMPARE(f, a);
}

// The engine's expiry (what the list shows) and the program's (what the certificate prints) agree, at month ends
// and leap days.
void TestScadenzeCertificati::scadenza_data()
{
    QTest::addColumn<QDate>("visita");
    QTest::addColumn<int>("mesi");
    QTest::addColumn<QDate>("scadenza");
    QTest::newRow("31/01 + 1 mese") << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 28);
    QTest::newRow("31/01 + 1 mese, anno bisestile") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("29/02 + 12 mesi") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
    QTest::newRow("29/02 + 48 mesi") << QDate(2024, 2, 29) << 48 << QDate(2028, 2, 29);
    QTest::newRow("31/03 + 1 mese") << QDate(2025, 3, 31) << 1 << QDate(2025, 4, 30);
    QTest::newRow("31/08 + 6 mesi") << QDate(2025, 8, 31) << 6 << QDate(2026, 2, 28);
    QTest::newRow("31/12 + 2 mesi, a cavallo d'anno") << QDate(2024, 12, 31) << 2 << QDate(2025, 2, 28);
    QTest::newRow("giorno qualsiasi + 24 mesi") << QDate(2024, 6, 15) << 24 << QDate(2026, 6, 15);
}

// The function's date is checked first, then the same visit is stored and must be found by the
// list on exactly that day. E.g. 31/01/2025 + 1 month is clamped to 28/02/2025, and 29/02/2024 +
// 48 months stays 29/02/2028 because 2028 is a leap year.
void TestScadenzeCertificati::scadenza()
{
    QFETCH(QDate, visita);
    QFETCH(int, mesi);
    QFETCH(QDate, scadenza);
    QCOMPARE(DataScadenzaCertificato(visita, mesi), scadenza);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    // A single record, numbered 1 in the visit's year, for athlete 1, sport 1 and club 1.
    QVERIFY_SQL(db, InsertCartella(1, visita.year(), 1, 1, 1, visita, mesi, "Idoneo"));
    // Listed on its expiry day, the first and the last of the period.
    for (const auto& [da, a] : {std::pair{scadenza, scadenza.addDays(7)}, std::pair{scadenza.addDays(-7), scadenza}}) {
        QList<RigaScadenza> righe;
        QString errore;
        // When LeggiScadenze fails it fills errore, which QVERIFY2 prints.
        QVERIFY2(LeggiScadenze({da, a}, righe, &errore), qPrintable(errore));
        QCOMPARE(righe.size(), 1);
        QCOMPARE(righe.at(0).scadenza, scadenza);
    }
    // Not a day before, not a day after.
    for (const auto& [da, a] :
         {std::pair{scadenza.addDays(1), scadenza.addDays(7)}, std::pair{scadenza.addDays(-7), scadenza.addDays(-1)}}) {
        QList<RigaScadenza> righe;
        QVERIFY(LeggiScadenze({da, a}, righe));
        QCOMPARE(righe.size(), 0);
    }
}

// A club or sport of 0 means no filter. March gives 1, 2 and 7; April gives only 8. Record 9, with
// 0 months, never appears. PADOVA with TENNIS matches nothing, since record 1 is CALCIO. A range
// whose start follows its end lists nothing.
void TestScadenzeCertificati::elenco_data()
{
    QTest::addColumn<QDate>("da");
    QTest::addColumn<QDate>("a");
    QTest::addColumn<int>("societa");
    QTest::addColumn<int>("sport");
    QTest::addColumn<QStringList>("chiavi"); // in the list's order
    const QDate marzo(2025, 3, 1), fineMarzo(2025, 3, 31);
    QTest::newRow("marzo") << marzo << fineMarzo << 0 << 0
                           << QStringList{QStringLiteral("1/2024"), QStringLiteral("2/2024"), QStringLiteral("7/2024")};
    QTest::newRow("aprile") << QDate(2025, 4, 1) << QDate(2025, 4, 30) << 0 << 0
                            << QStringList{QStringLiteral("8/2023")};
    QTest::newRow("1-15 marzo") << marzo << QDate(2025, 3, 15) << 0 << 0 << QStringList{QStringLiteral("1/2024")};
    QTest::newRow("16-31 marzo") << QDate(2025, 3, 16) << fineMarzo << 0 << 0
                                 << QStringList{QStringLiteral("2/2024"), QStringLiteral("7/2024")};
    QTest::newRow("società PADOVA") << marzo << fineMarzo << 1 << 0 << QStringList{QStringLiteral("1/2024")};
    QTest::newRow("società ESTE") << marzo << fineMarzo << 2 << 0 << QStringList{QStringLiteral("2/2024")};
    QTest::newRow("sport CALCIO") << marzo << fineMarzo << 0 << 1
                                  << QStringList{QStringLiteral("1/2024"), QStringLiteral("7/2024")};
    QTest::newRow("PADOVA e TENNIS") << marzo << fineMarzo << 1 << 3 << QStringList();
    QTest::newRow("intervallo rovesciato") << fineMarzo << marzo << 0 << 0 << QStringList();
}

void TestScadenzeCertificati::elenco()
{
    QFETCH(QDate, da);
    QFETCH(QDate, a);
    QFETCH(int, societa);
    QFETCH(int, sport);
    QFETCH(QStringList, chiavi);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaScadenze(db));
    QList<RigaScadenza> righe;
    QString errore;
    // FiltroScadenze is filled in order: from, to, club, sport.
    QVERIFY2(LeggiScadenze({da, a, societa, sport}, righe, &errore), qPrintable(errore));
    QCOMPARE(Chiavi(righe), chiavi);
    // The count statement, built from the same filter, must agree with the list's length, so both
    // statements keep the same conditions.
    SqlQuery conta;
    QVERIFY(conta.apri(ComponiConteggioScadenze({da, a, societa, sport})) && conta.next());
    QCOMPARE(conta.intero(0), chiavi.size());
}

// Every shape of the statement reads the records through the expiry's index, never every record.
void TestScadenzeCertificati::pianoConIndice()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QDate da(2025, 3, 1), a(2025, 3, 31);
    // All four filter shapes are checked: none, club only, sport only, and both.
    for (const FiltroScadenze& f : {FiltroScadenze{da, a}, FiltroScadenze{da, a, 1, 0}, FiltroScadenze{da, a, 0, 2},
                                    FiltroScadenze{da, a, 1, 2}}) {
        for (const QString& sql : {ComponiQueryScadenze(f), ComponiConteggioScadenze(f)}) {
            QString errore;
            // PianoIstruzione returns the database's plan text, or an empty string with errore
            // filled.
            const QString piano = PianoIstruzione(sql, &errore);
            QVERIFY2(!piano.isEmpty(), qPrintable(errore));
            // The outer records by the expiry; the newer ones of the athlete by the athlete alone.
            QVERIFY2(piano.contains(QStringLiteral("IDX_CARTELLE_SCADENZA")), qPrintable(piano));
            QVERIFY2(piano.contains(QStringLiteral("PLAN (NUOVA INDEX (IDX_CARTELLE_ATLETA))")), qPrintable(piano));
            // In a Firebird plan, NATURAL marks a table read in full.
            QVERIFY2(!piano.contains(QStringLiteral("NATURAL")), qPrintable(piano));
        }
    }
    // Runs on a database without PreparaScadenze, so nothing is due. Starting at -1 shows that the
    // count was actually written.
    int numero = -1;
    QVERIFY(ContaScadenzeProssime(Oggi, GiorniAvvisoScadenze, numero));
    QCOMPARE(numero, 0);
}

// Drives one window through its period modes, filters, workbook export and letters. Each step
// checks the rows the model holds and the result label.
void TestScadenzeCertificati::finestra()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaScadenze(db));
    QTemporaryDir radice;
    // Documents go under a temporary folder. The studio's name and phone are written into the
    // letters.
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = ") + QuotaSQL(radice.path()) +
                        QStringLiteral(", STUDIONOME = 'Studio Medico Sportivo Esempio', STUDIOTELEFONO = '049 555'"));
    TF_ScadenzeCertificati f;
    // The tester checks the model's consistency on every change it emits, and reports any breach
    // as a test failure.
    QAbstractItemModelTester tester(f.modello(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    f.CaricaListe();
    QVERIFY(f.CaricaGriglia());
    f.show();
    f.activateWindow();
    // The window must be active so the typed keys and Return reach the date edits.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.windowTitle(), QStringLiteral("Scadenze certificati"));
    // Reads the display text of the model cell at row r, column c.
    const auto testo = [&](int r, int c) { return f.modello()->index(r, c).data().toString(); };
    auto* risultato = Campo<QLabel>(&f, "L_Risultato");
    auto* dal = Campo<TML_DTEdit>(&f, "MLDTE_Dal");
    auto* al = Campo<TML_DTEdit>(&f, "MLDTE_Al");

    // This month, by expiry.
    QCOMPARE(Chiavi(f.righe()),
             QStringList({QStringLiteral("1/2024"), QStringLiteral("2/2024"), QStringLiteral("7/2024")}));
    // Columns are name, contact, club, sport, visit and expiry. ROSSI has no phone, so his contact
    // cell is empty.
    QCOMPARE(QStringList({testo(0, 0), testo(0, 1), testo(0, 2), testo(0, 3), testo(0, 4), testo(0, 5)}),
             QStringList({QStringLiteral("ROSSI MARIO"), QString(), QStringLiteral("A.S.D. PADOVA"),
                          QStringLiteral("CALCIO"), QStringLiteral("15/03/2024"), QStringLiteral("15/03/2025")}));
    // Row 1 is BIANCHI (record 2); her contact joins mobile and phone with " / ".
    QCOMPARE(testo(1, 1), QStringLiteral("333 1234567 / 049 123456"));
    QCOMPARE(risultato->text(), QStringLiteral("3 certificati in scadenza dal 01/03/2025 al 31/03/2025"));
    // The start date is only editable in range mode.
    QVERIFY(!dal->isEnabled());

    // Next month, with the mouse.
    QTest::mouseClick(Campo<QRadioButton>(&f, "RB_MeseProssimo"), Qt::LeftButton);
    QCOMPARE(Chiavi(f.righe()), QStringList{QStringLiteral("8/2023")});
    // Next month from 10/03/2025 starts on 01/04/2025, where record 8 expires.
    QCOMPARE(dal->DataValue(), QDate(2025, 4, 1));

    // A range, typed and confirmed with Enter.
    QTest::mouseClick(Campo<QRadioButton>(&f, "RB_Intervallo"), Qt::LeftButton);
    QVERIFY(dal->isEnabled());
    dal->setFocus();
    dal->selectAll();
    // Digits only: the date edit places them into its day, month and year.
    QTest::keyClicks(dal, QStringLiteral("01032025"));
    al->setFocus();
    al->selectAll();
    QTest::keyClicks(al, QStringLiteral("15032025"));
    QTest::keyClick(al, Qt::Key_Return);
    QCOMPARE(Chiavi(f.righe()), QStringList{QStringLiteral("1/2024")});
    QCOMPARE(risultato->text(), QStringLiteral("1 certificato in scadenza dal 01/03/2025 al 15/03/2025"));

    // The filters, back on this month: a club, then a sport too, then every club again.
    QTest::mouseClick(Campo<QRadioButton>(&f, "RB_QuestoMese"), Qt::LeftButton);
    auto* societa = Campo<TML_ComboBox>(&f, "MLCB_Societa");
    auto* sport = Campo<TML_ComboBox>(&f, "MLCB_Sport");
    QVERIFY(ScegliTesto(societa, QStringLiteral("POL. ESTE")));
    QCOMPARE(Chiavi(f.righe()), QStringList{QStringLiteral("2/2024")});
    QVERIFY(ScegliTesto(sport, QStringLiteral("CALCIO")));
    // The ESTE record is TENNIS, so the two filters together leave nothing, and the label switches
    // to its "Nessun" form.
    QCOMPARE(Chiavi(f.righe()), QStringList());
    QCOMPARE(risultato->text(), QStringLiteral("Nessun certificato in scadenza dal 01/03/2025 al 31/03/2025"));
    // Id 0 restores "every club". CALCIO alone then lists records 1 and 7.
    QVERIFY(ScegliId(societa, 0));
    QCOMPARE(Chiavi(f.righe()), QStringList({QStringLiteral("1/2024"), QStringLiteral("7/2024")}));
    QVERIFY(ScegliId(sport, 0));
    QCOMPARE(f.righe().size(), 3);

    // The list as a workbook: the period, then one row per certificate from row 4.
    Campo<QPushButton>(&f, "PSB_Esporta")->click();
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'\n')));
    // The export opens its file through the test opener once.
    QCOMPARE(m_apertura.aperti.size(), 1);
    const QString file = m_apertura.aperti.at(0);
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("ScadenzeCertificati.xlsx"));
    // Row 4 is ROSSI: name in A, club in D, expiry in G. C5 is BIANCHI's contact from record 2.
    // Row 6 is record 7. A7 is empty because the three records fill rows 4 to 6.
    const QStringList celle = {QStringLiteral("A2"), QStringLiteral("A4"), QStringLiteral("D4"),
                               QStringLiteral("G4"), QStringLiteral("C5"), QStringLiteral("A6"),
                               QStringLiteral("F6"), QStringLiteral("G6"), QStringLiteral("A7")};
    QStringList valori;
    for (const QString& c : celle)
        valori << ValoreCella(file, c);
    QCOMPARE(valori,
             QStringList({QStringLiteral("Certificati in scadenza dal 01/03/2025 al 31/03/2025"),
                          QStringLiteral("ROSSI MARIO"), QStringLiteral("A.S.D. PADOVA"), QStringLiteral("15/03/2025"),
                          QStringLiteral("333 1234567 / 049 123456"), QStringLiteral("BIANCHI ANNA"),
                          QStringLiteral("31/03/2024"), QStringLiteral("31/03/2025"), QString()}));

    // A letter per club (the record without a club has none), in the period's folder, which is then opened.
    QStringList aperti;
    // Captures the local list by reference. cleanup() removes this opener before the list goes out
    // of scope.
    ImpostaApriFile([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    Campo<QPushButton>(&f, "PSB_Lettere")->click();
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'\n')));
    QVERIFY(!CaricamentoVisibile());
    const QString cartella =
        radice.path() + QStringLiteral("/Documenti/Scadenze certificati/dal 01-03-2025 al 31-03-2025/");
    QCOMPARE(aperti, QStringList{cartella});
    // One PDF per club, named after it and listed by name. Record 7 has no club, so it produces no
    // letter.
    QCOMPARE(QDir(cartella).entryList(QDir::Files, QDir::Name),
             QStringList({QStringLiteral("A.S.D. PADOVA.pdf"), QStringLiteral("POL. ESTE.pdf")}));
    // The letters' text is checked only where PdfLeggibili reports that PDF text can be read.
    if (PdfLeggibili()) {
        QString errore;
        const QString padova = TestoDelPdf(cartella + QStringLiteral("A.S.D. PADOVA.pdf"), &errore);
        QVERIFY2(!padova.isEmpty(), qPrintable(errore));
        for (const char* atteso : {"Studio Medico Sportivo Esempio", "A.S.D. PADOVA", "dal 01/03/2025 al 31/03/2025",
                                   "15/03/2025", "ROSSI MARIO", "CALCIO", "049 555"})
            QVERIFY2(padova.contains(QString::fromUtf8(atteso)), atteso);
        // Record 2 belongs to ESTE and record 7 to no club, so no BIANCHI appears in PADOVA's
        // letter.
        QVERIFY(!padova.contains(QStringLiteral("BIANCHI")));
        const QString este = TestoDelPdf(cartella + QStringLiteral("POL. ESTE.pdf"), &errore);
        for (const char* atteso : {"POL. ESTE", "VIA ROMA 1", "ESTE (PD)", "Alla c.a. di GIANNI NERI", "BIANCHI ANNA",
                                   "20/03/2025", "TENNIS"})
            QVERIFY2(este.contains(QString::fromUtf8(atteso)), atteso);
        QVERIFY(!este.contains(QStringLiteral("ROSSI")));
    }

    // Nothing listed: nothing to write, and it says so.
    QVERIFY(ScegliTesto(sport, QStringLiteral("SCACCHI")));
    QVERIFY(f.righe().isEmpty());
    Campo<QPushButton>(&f, "PSB_Lettere")->click();
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Nessun certificato in scadenza nell'elenco.")});
    // No letter was written, so the folder was not opened again.
    QCOMPARE(aperti.size(), 1);
    Campo<QPushButton>(&f, "PSB_Esci")->click();
    QVERIFY(!f.isVisible());
}

// At start the main window tells how many certificates expire in the next 30 days, and the note opens them; the
// command opens this month's. No certificate, no note.
void TestScadenzeCertificati::avvisoNellaFinestraPrincipale()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaScadenze(db));
    TF_Main principale;
    // The initial list is loaded before the note is refreshed.
    principale.CaricaElencoIniziale();
    principale.AggiornaAvvisoScadenze();
    principale.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principale));
    auto* avviso = Campo<QLabel>(&principale, "L_AvvisoScadenze");
    QVERIFY(avviso->isVisible());
    // From 10/03 through 09/04: three in March, one on 01/04.
    QVERIFY2(avviso->text().contains(QStringLiteral("4 certificati scadono nei prossimi 30 giorni")),
             qPrintable(avviso->text()));

    QStringList viste;
    // The window opened from the note must use a range, not this month.
    FinestraModale<TF_ScadenzeCertificati> dallAvviso([&](TF_ScadenzeCertificati* f) {
        viste = Chiavi(f->righe());
        QVERIFY(Campo<QRadioButton>(f, "RB_Intervallo")->isChecked());
        Campo<QPushButton>(f, "PSB_Esci")->click();
    });
    QTest::mouseClick(avviso, Qt::LeftButton);
    ATTENDI_FINESTRA(dallAvviso);
    QCOMPARE(viste, QStringList({QStringLiteral("1/2024"), QStringLiteral("2/2024"), QStringLiteral("7/2024"),
                                 QStringLiteral("8/2023")}));

    // The window opened from the command shows this month's three records.
    FinestraModale<TF_ScadenzeCertificati> dalComando([&](TF_ScadenzeCertificati* f) {
        viste = Chiavi(f->righe());
        QVERIFY(Campo<QRadioButton>(f, "RB_QuestoMese")->isChecked());
        // A record renewed meanwhile leaves the note at the next count.
        QVERIFY_SQL(db, InsertCartella(10, 2025, 3, 2, 1, QDate(2025, 3, 9), 24, "Idoneo"));
        Campo<QPushButton>(f, "PSB_Esci")->click();
    });
    Campo<QToolButton>(&principale, "PSB_Scadenze")->click();
    ATTENDI_FINESTRA(dalComando);
    QCOMPARE(viste.size(), 3);
    // No refresh is called here. Closing the window opened by the command is enough for the note
    // to show 3.
    QVERIFY2(avviso->text().contains(QStringLiteral("3 certificati scadono")), qPrintable(avviso->text()));

    // Only record 7 remains, and the note uses the singular form.
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM CARTELLE WHERE NUMERO <> 7"));
    principale.AggiornaAvvisoScadenze();
    QVERIFY2(avviso->text().contains(QStringLiteral("1 certificato scade nei prossimi 30 giorni")),
             qPrintable(avviso->text()));
    // With no records, the note is hidden and so is the status bar, and no message box is raised.
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM CARTELLE"));
    principale.AggiornaAvvisoScadenze();
    QVERIFY(!avviso->isVisible());
    QVERIFY(!principale.statusBar()->isVisible());
    QVERIFY(TestMessaggi::testi().isEmpty());
    principale.close();
}

QTEST_MAIN(TestScadenzeCertificati)
#include "tst_scadenzecertificati.moc"
