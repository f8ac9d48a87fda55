// The record's own numbering, reading and saving, without windows: two workstations at once.
#include "data/Query.h"
#include "data/Utilita.h"
#include "records/Cartelle.h"
#include "support/AltraPostazione.h"
#include "support/DatabaseDiProva.h"

class TestCartelle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    // Clears the probe even when a failed check has left a test early, before its own reset; the
    // lambdas capture the test's locals by reference and must not outlive them.
    void cleanup() { SqlQuery::ImpostaSonda(nullptr); }
    void dueNuoveCartelle_data();
    void dueNuoveCartelle();
    void dueSalvataggi_data();
    void dueSalvataggi();
    void testi();
    void datiFemminili_data();
    void datiFemminili();
};

namespace {
// The year fills both %2 markers, so the visit falls in the record's own year; LeggiCartella reads
// '03/05/2026' back as 5 March 2026, month first.
const QString InsertCartella = QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                              "PRIMAVISITA) VALUES (%1, %2, '03/05/%2', 12, 0, 1)");
}

void TestCartelle::dueNuoveCartelle_data()
{
    QTest::addColumn<int>("anticipi");
    QTest::addColumn<int>("numero");
    // Another workstation writes the number this one has just taken, before this one writes it.
    QTest::newRow("nessuno") << 0 << 4;
    QTest::newRow("uno") << 1 << 5;
    QTest::newRow("quattro") << 4 << 8;
    // Still taken at the fifth try: an Italian reason instead of the engine's key violation.
    QTest::newRow("cinque") << 5 << 0;
}

void TestCartelle::dueNuoveCartelle()
{
    QFETCH(int, anticipi);
    QFETCH(int, numero);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    for (int n = 1; n <= 3; ++n)
        QVERIFY_SQL(db, InsertCartella.arg(n).arg(2026));
    QVERIFY_SQL(db, InsertCartella.arg(9).arg(2025));
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    int scritte = 0;
    // The probe sees each statement before it runs: at every INSERT INTO CARTELLE, up to
    // `anticipi` times, the other workstation stores 3 + scritte first, that is 4, then 5, and so
    // on, so each try finds its number taken.
    SqlQuery::ImpostaSonda([&](const QString& sql) {
        if (scritte < anticipi && sql.startsWith(QStringLiteral("INSERT INTO CARTELLE"))) {
            ++scritte;
            QVERIFY2(altra.esegui(InsertCartella.arg(3 + scritte).arg(2026)), qPrintable(altra.errore()));
        }
    });
    int n = 0;
    QString errore;
    const bool ok = InserisciCartella(2026, DefaultCartella(), TSettingsDefault(), n, errore);
    // Removed before the checks, so that statements run afterwards are not intercepted.
    SqlQuery::ImpostaSonda(nullptr);
    QCOMPARE(scritte, anticipi);
    QCOMPARE(ok, numero > 0);
    if (ok) {
        QCOMPARE(n, numero);
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ANNO = 2026")), numero);
    } else {
        QCOMPARE(errore, QStringLiteral("Non è stato possibile dare un numero alla nuova cartella: altre postazioni "
                                        "ne stanno creando nello stesso momento. Riprovare."));
        // At failure the year holds only the three records plus the other workstation's rows:
        // nothing of this insert stays.
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ANNO = 2026")), 3 + anticipi);
    }
}

void TestCartelle::dueSalvataggi_data()
{
    QTest::addColumn<QString>("altrove");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("note");
    // `note` is what the column holds after the attempt: the text written here, the other
    // workstation's text, or nothing.
    QTest::newRow("nulla") << QString() << int(tesSalvata) << QStringLiteral("Scritta qui");
    QTest::newRow("modificata") << QStringLiteral("UPDATE CARTELLE SET DESCRIZIONENONIDONEITA = 'Scritta altrove'")
                                << int(tesModificataAltrove) << QStringLiteral("Scritta altrove");
    // Saved elsewhere with the very values it had: still a save since this one loaded it.
    QTest::newRow("salvata uguale") << QStringLiteral("UPDATE CARTELLE SET MESIVALIDITA = 12")
                                    << int(tesModificataAltrove) << QString();
    QTest::newRow("eliminata") << QStringLiteral("DELETE FROM CARTELLE") << int(tesEliminataAltrove) << QString();
}

void TestCartelle::dueSalvataggi()
{
    QFETCH(QString, altrove);
    QFETCH(int, esito);
    QFETCH(QString, note);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, InsertCartella.arg(3).arg(2026));
    CartellaLetta letta;
    QString errore;
    QVERIFY2(LeggiCartella(3, 2026, letta, errore), qPrintable(errore));
    QVERIFY(letta.trovata);
    QCOMPARE(letta.valori.value(QStringLiteral("DATAVISITA")).toDate(), QDate(2026, 3, 5));
    if (!altrove.isEmpty()) {
        AltraPostazione altra;
        QVERIFY2(altra.esegui(altrove), qPrintable(altra.errore()));
    }
    TValoriCampi dati = letta.valori;
    dati[QStringLiteral("DESCRIZIONENONIDONEITA")] = QStringLiteral("Scritta qui");
    // Kept to prove that a refused save leaves the loaded state exactly as it was.
    const CartellaLetta prima = letta;
    // ScriviCartella compares the stored record with `letta`, what was loaded, before writing
    // `dati`.
    QCOMPARE(int(ScriviCartella(dati, letta, errore)), esito);
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONENONIDONEITA FROM CARTELLE")).toString(), note);
    if (esito != tesSalvata) {
        QCOMPARE(letta, prima);
        QVERIFY(!MessaggioEsitoSalvataggio(TEsitoSalvataggio(esito)).isEmpty());
        return;
    }
    // Saved: what is stored now is what the next save checks against.
    QCOMPARE(letta.valori.value(QStringLiteral("DESCRIZIONENONIDONEITA")).toString(), QStringLiteral("Scritta qui"));
    dati[QStringLiteral("DESCRIZIONENONIDONEITA")] = QStringLiteral("Ancora qui");
    QCOMPARE(ScriviCartella(dati, letta, errore), tesSalvata);
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONENONIDONEITA FROM CARTELLE")).toString(),
             QStringLiteral("Ancora qui"));
}

void TestCartelle::testi()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, InsertCartella.arg(1).arg(2026));
    CartellaLetta letta;
    QString errore;
    QVERIFY(LeggiCartella(1, 2026, letta, errore));
    // Longer than any literal the engine takes, with a quote and a NUL (which would end the text in the client).
    const QString lunga = QStringLiteral("Frattura dell'omero, 2019. ").repeated(2000);
    TValoriCampi dati = letta.valori;
    dati[QStringLiteral("INFORTUNI")] = lunga + QChar(0) + QStringLiteral("fine");
    QVERIFY2(ScriviCartella(dati, letta, errore) == tesSalvata, qPrintable(errore));
    QCOMPARE(db.valore(QStringLiteral("SELECT INFORTUNI FROM CARTELLE")).toString(), lunga + QStringLiteral("fine"));
    // And saved again, once it is stored.
    QVERIFY2(ScriviCartella(letta.valori, letta, errore) == tesSalvata, qPrintable(errore));
    QCOMPARE(letta.valori.value(QStringLiteral("INFORTUNI")).toString(), lunga + QStringLiteral("fine"));
}

void TestCartelle::datiFemminili_data()
{
    QTest::addColumn<QString>("sesso");
    QTest::addColumn<int>("menarca");
    // Menarche and cycle are kept only for "Femminile"; for any other sex, or none, both read back
    // as 0.
    QTest::newRow("femmina") << QStringLiteral("Femminile") << 21;
    QTest::newRow("maschio") << QStringLiteral("Maschile") << 0;
    QTest::newRow("non detto") << QString() << 0;
}

void TestCartelle::datiFemminili()
{
    QFETCH(QString, sesso);
    QFETCH(int, menarca);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, InsertCartella.arg(1).arg(2026));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, SESSOSTRING) VALUES (5, "
                                   "'ROSSI', 'ANNA', '05/20/1995', %1)")
                        .arg(QuotaSQL(sesso)));
    CartellaLetta letta;
    QString errore;
    QVERIFY(LeggiCartella(1, 2026, letta, errore));
    TValoriCampi dati = letta.valori;
    // The athlete is set in the same save as the two values, so the rule follows the athlete being
    // saved, not the one loaded.
    dati[QStringLiteral("ATLETA_ID")] = 5;
    dati[QStringLiteral("MENARCA_ID")] = 21;
    dati[QStringLiteral("CICLO_ID")] = 31;
    QCOMPARE(ScriviCartella(dati, letta, errore), tesSalvata);
    const QList<QVariantList> righe = db.righe(QStringLiteral("SELECT MENARCA_ID, CICLO_ID FROM CARTELLE"));
    QCOMPARE(righe[0][0].toInt(), menarca);
    QCOMPARE(righe[0][1].toInt(), menarca ? 31 : 0);
}

QTEST_MAIN(TestCartelle)
#include "tst_cartelle.moc"
