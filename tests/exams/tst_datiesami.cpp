// The exam rows without windows: the statements of every exam table as composed from its declaration, and the
// save of an exam as one action (all or nothing, refused when the exam changed or went away meanwhile).
#include "data/Query.h"
#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "support/DatabaseDiProva.h"

using namespace Qt::StringLiterals;

// Four cases: statement composition per table (data-driven), the outcomes of one save, and a
// decimal round trip through the echocardiogram table.
class TestDatiEsami : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test case.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void istruzioni_data();
    void istruzioni();
    void salvataggio();
    void ecocardiogrammaDecimali();
};

void TestDatiEsami::istruzioni_data()
{
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("atteso");
    // Each row: the statement with a distinct value per column (numbers by position, texts named after them).
    QTest::newRow("esame") << u"ESAMI"_s
                           << u"UPDATE ESAMI SET  DATAESAME = '02/01/2003', NOTE = 'NOTE', ESITO_ID = 3, "
                              "DESCRIZIONE = 'DESCRIZIONE' WHERE ID = 42"_s;
    // Position decides each value: PESO is the fourth column and decimal, so it gets 4 + 0.5 =
    // 4.5, while STATURA, the fifth and not decimal, gets plain 5.
    QTest::newRow("visita")
        << u"ESAMIVISITEMEDICHE"_s
        << u"UPDATE ESAMIVISITEMEDICHE SET  SENSOCROMATICO_ID = 1, UDITO_ID = 2, TROFISMOSTRING = "
           "'TROFISMOSTRING', PESO = 4.5, STATURA = 5, CIRCOFERENZAADDOME = 6, APPARATOLOCOMOTORE = "
           "'APPARATOLOCOMOTORE', APPARATORESPIRATORIOTORACE = 'APPARATORESPIRATORIOTORACE', "
           "APPARATOCARDIOCIRCOLATORIO = 'APPARATOCARDIOCIRCOLATORIO', ORGANIGENITALIADDOME = "
           "'ORGANIGENITALIADDOME', ARTI = 'ARTI', PRESSIONERIPOSO = 'PRESSIONERIPOSO', "
           "ACUITAVISIVASTRING = 'ACUITAVISIVASTRING', ACUITAVISIVANATURALEOCCHIODX = 14, "
           "ACUITAVISIVANATURALEOCCHIOSX = 15, ACUITAVISIVACORRETTAOCCHIODX = 16, "
           "ACUITAVISIVACORRETTAOCCHIOSX = 17 WHERE ID = 42"_s;
    // Five decimal columns take 1.5 to 5.5 by position; the sixth, a text, carries its own name.
    QTest::newRow("spirometria") << u"ESAMISPIROMETRIA"_s
                                 << u"UPDATE ESAMISPIROMETRIA SET PICCOFLUSSOESPIRATORIO = 1.5, "
                                    "CAPACITAVITALEFORZATA = 2.5, VOLUMEESPIRATORIOMAX = 3.5, INDICETIFFENAU = 4.5, "
                                    "VENTILAZIONEVOLANTARIAMAX = 5.5, SPIROGRAFIASTRING = 'SPIROGRAFIASTRING' WHERE "
                                    "ID = 42"_s;
    QTest::newRow("ecg riposo") << u"ESAMIECGRIPOSO"_s
                                << u"UPDATE ESAMIECGRIPOSO SET  FREQUENZAMEDIA = 1, PQ = 2, QT = 3, QRS = 4 WHERE "
                                   "ID = 42"_s;
    QTest::newRow("ecg sforzo")
        << u"ESAMIECGSOTTOSFORZO"_s
        << u"UPDATE ESAMIECGSOTTOSFORZO SET  FREQUENZAMASSIMA = 1, PQ = 2, QT = 3, QRS = 4, "
           "FC6090 = 5, VALUTAZIONEIRISTRING = 'VALUTAZIONEIRISTRING', "
           "PRESSIONEARTERIOSADOPOSFORZO = 7, MODALITASTRING = 'MODALITASTRING' WHERE ID = 42"_s;
    // A single column, so the only value is 1.
    QTest::newRow("urine") << u"ESAMIURINE"_s << u"UPDATE ESAMIURINE SET  CAMPIONECONSEGNATO = 1 WHERE ID = 42"_s;
}

void TestDatiEsami::istruzioni()
{
    QFETCH(QString, tabella);
    QFETCH(QString, atteso);
    // ESAMI is the main exam declaration; every other name is looked up among the detail tables of
    // the listed exam types. A name that matches none leaves t null, and the QVERIFY below fails.
    const TTabellaCampi* t = tabella == u"ESAMI"_s ? &TabellaEsame() : nullptr;
    for (TTipoEsame tipo : {tesaVisitaMedica, tesaSpirometria, tesaEcgRiposo, tesaEcgDopoSforzo, tesaEsameUrine})
        if (TabellaDettaglioEsame(tipo)->tabella() == tabella)
            t = TabellaDettaglioEsame(tipo);
    QVERIFY(t);
    TValoriCampi v;
    // Counts columns from 1 in declaration order, so in ESAMI the third column ESITO_ID gets 3.
    int n = 0;
    for (const TCampo& c : t->campi()) {
        ++n;
        switch (c.tipo) {
        case tcData:
            // Fills in 1 February 2003, which the expected text shows as '02/01/2003'.
            v.insert(c.colonna, QDate(2003, 2, 1));
            break;
        case tcDecimale:
            // A position plus one half, so decimals show their fractional digits in the expected
            // text.
            v.insert(c.colonna, n + 0.5);
            break;
        case tcTesto:
        case tcTestoCombo:
        case tcCodiceCombo:
            // Texts and combo codes hold their own column name, as in NOTE = 'NOTE'.
            v.insert(c.colonna, c.colonna);
            break;
        default:
            v.insert(c.colonna, n);
            break;
        }
    }
    // Both builders use row 42. The main exam has its own builder; detail tables share one that
    // takes the declaration.
    const TIstruzioneSql u = tabella == u"ESAMI"_s ? SqlAggiornaEsame(42, v) : SqlAggiornaDettaglio(*t, 42, v);
    // testo() is the readable form with the values written in, which is what is compared; sql with
    // valori is what gets executed.
    QCOMPARE(u.testo(), atteso);
    // Texts travel as bound values only.
    for (const QVariant& valore : u.valori)
        QVERIFY(!u.sql.contains(QuotaSQL(valore.toString())));
}

// Folder 1/2013 holds exam 1 with a spirometry row and exam 2 without one; exam 3 does not exist.
void TestDatiEsami::salvataggio()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(
        db,
        u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, 2013, '01/01/2013', 12, 0)"_s);
    QVERIFY_SQL(db, u"INSERT INTO ESAMI (ID, DESCRIZIONE, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, 'Spirometria', "
                    "1, 2013)"_s);
    QVERIFY_SQL(db, u"INSERT INTO ESAMISPIROMETRIA (ID) VALUES (1)"_s);
    QVERIFY_SQL(db, u"INSERT INTO ESAMI (ID, DESCRIZIONE, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (2, 'Spirometria', "
                    "1, 2013)"_s);
    const TValoriCampi esame{{u"NOTE"_s, u"scritta"_s}, {u"DESCRIZIONE"_s, u"Spirometria"_s}};
    const TValoriCampi misure{{u"CAPACITAVITALEFORZATA"_s, 4.5}};
    const int versione = LeggiVersioneEsame(1);
    // A freshly inserted exam starts at version 0.
    QCOMPARE(versione, 0);
    QString errore;
    // Saving with the version just read succeeds and writes the measure into the detail row.
    QCOMPARE(SalvaEsame(1, versione, esame, &TabellaSpirometria(), misure, &errore), tseSalvato);
    QCOMPARE(db.valore(u"SELECT CAPACITAVITALEFORZATA FROM ESAMISPIROMETRIA WHERE ID = 1"_s).toDouble(), 4.5);
    // A second save with the counter of before: the row has changed since.
    QCOMPARE(SalvaEsame(1, versione, esame, &TabellaSpirometria(), misure, &errore), tseModificato);
    // Reading the version again makes the same save acceptable.
    QCOMPARE(SalvaEsame(1, LeggiVersioneEsame(1), esame, &TabellaSpirometria(), misure, &errore), tseSalvato);
    // The exam without its detail row: nothing at all is written.
    QCOMPARE(SalvaEsame(2, 0, {{u"NOTE"_s, u"persa"_s}}, &TabellaSpirometria(), misure, &errore), tseDettaglioMancante);
    // The note of exam 2 is still empty, so the main row was not written either.
    QCOMPARE(db.valore(u"SELECT NOTE FROM ESAMI WHERE ID = 2"_s).toString(), QString());
    // Exam 3 is missing, so the save is refused even with no detail table and no measures.
    QCOMPARE(SalvaEsame(3, 0, esame, nullptr, {}, &errore), tseCancellato);
    // A refused statement rolls the detail row back too.
    QCOMPARE(SalvaEsame(1, LeggiVersioneEsame(1), {{u"DESCRIZIONE"_s, u"x"_s.repeated(101)}}, &TabellaSpirometria(),
                        {{u"CAPACITAVITALEFORZATA"_s, 9.0}}, &errore),
             tseErrore);
    // A refused save also leaves a message in errore.
    QVERIFY(!errore.isEmpty());
    // The earlier 4.5 is still there, not the 9.0 of the refused save.
    QCOMPARE(db.valore(u"SELECT CAPACITAVITALEFORZATA FROM ESAMISPIROMETRIA WHERE ID = 1"_s).toDouble(), 4.5);
}

// Writes a distinct decimal to every echocardiogram column and reads the row back unchanged; a
// missing row reads as false.
void TestDatiEsami::ecocardiogrammaDecimali()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO ESAMIECOCARDIOGRAMMI (ID) VALUES (4)"_s);
    QCOMPARE(TabellaEcocardiogramma().campi().size(), 27);
    TValoriCampi scritto;
    // Values step by 1.25, from 1.8 to 1.8 + 26 × 1.25 = 34.3 for the 27th column.
    double valore = 1.8;
    for (const TCampo& c : TabellaEcocardiogramma().campi()) {
        scritto.insert(c.colonna, valore);
        valore += 1.25;
    }
    SqlQuery q;
    const TIstruzioneSql u = SqlAggiornaDettaglio(TabellaEcocardiogramma(), 4, scritto);
    // On failure the message carries the query's error text.
    QVERIFY2(q.esegui(u.sql, u.valori), qPrintable(q.errore()));
    TValoriCampi letto;
    QVERIFY(LeggiDettaglioEsame(TabellaEcocardiogramma(), 4, letto));
    QCOMPARE(letto, scritto);
    // Only row 4 was inserted, so row 5 is not found.
    QVERIFY(!LeggiDettaglioEsame(TabellaEcocardiogramma(), 5, letto));
}

QTEST_MAIN(TestDatiEsami)
#include "tst_datiesami.moc"
