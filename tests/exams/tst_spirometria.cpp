// The spirometry window: measures typed with a decimal comma, stored with a point, shown with two decimals;
// the verdict stored as its code.
#include "SupportoEsami.h"
#include "exams/Esami.h"
#include "support/ProvaFinestre.h"

using namespace ProvaEsami;

// Each slot builds its own DatabaseDiProva and creates exam 1 as a spirometry. No state carries
// over between slots.
class TestSpirometria : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void nuovaSpirometria();
    void misure_data();
    void misure();
    void verdetto_data();
    void verdetto();
};

namespace {
// Object names of the five measure edits. The loops type into or read every one of them with the
// same value.
const char* const Misure[] = {"MLE_PEF", "MLE_FVC", "MLE_FEV1", "MLE_FEV1_FVC", "MLE_MVV"};
}

// A spirometry just created must show 0,00 in every measure and no verdict.
void TestSpirometria::nuovaSpirometria()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaSpirometria));
    // The lambda inspects the modal window once it appears. It is built before ApriSpirometria
    // opens the window, and ATTENDI_FINESTRA follows the call.
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Spirometria"));
        for (const char* m : Misure)
            QCOMPARE(Controllo<QLineEdit>(f, m)->text(), QStringLiteral("0,00"));
        QCOMPARE(Controllo<QComboBox>(f, "MLCB_Spirografia")->currentText(), QString());
        // Annulla closes without saving, so the record stays as CreaEsame left it.
        Clic(f, "PSB_Annulla");
    });
    ApriSpirometria(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

// digitato is what is typed, memorizzato is the double expected in each column, and mostrato is
// the text on reopening. The shown text always has two decimals and a comma, e.g. "4,5" → 4.5 →
// "4,50".
void TestSpirometria::misure_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<double>("memorizzato");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("virgola") << QStringLiteral("3,25") << 3.25 << QStringLiteral("3,25");
    QTest::newRow("un decimale") << QStringLiteral("4,5") << 4.5 << QStringLiteral("4,50");
    QTest::newRow("intero") << QStringLiteral("82") << 82.0 << QStringLiteral("82,00");
    // An empty edit is saved as 0 and shown again as 0,00.
    QTest::newRow("vuoto") << QString() << 0.0 << QStringLiteral("0,00");
    // A leading comma is read as a fraction, and it comes back with a leading zero.
    QTest::newRow("virgola sola") << QStringLiteral(",5") << 0.5 << QStringLiteral("0,50");
    // No thousands grouping on the way back, or the value would not read again.
    QTest::newRow("migliaia") << QStringLiteral("1234,5") << 1234.5 << QStringLiteral("1234,50");
    // The point cannot be typed (it would not be a decimal separator here).
    QTest::newRow("punto rifiutato") << QStringLiteral("3.7") << 37.0 << QStringLiteral("37,00");
    // The letter is dropped while typing, so "2,x1" becomes "2,1", which is stored as 2.1 and
    // shown as "2,10".
    QTest::newRow("lettere rifiutate") << QStringLiteral("2,x1") << 2.1 << QStringLiteral("2,10");
}

// Each measure goes through its own edit and column; reopened, the window shows what was stored.
void TestSpirometria::misure()
{
    QFETCH(QString, digitato);
    QFETCH(double, memorizzato);
    QFETCH(QString, mostrato);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaSpirometria));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        for (const char* m : Misure)
            Scrivi(Controllo<QLineEdit>(f, m), digitato);
        Clic(f, "PSB_Salva");
    });
    // Only the first opening, closed with Salva, has its return value checked. The later opening,
    // closed with Annulla, does not.
    QVERIFY(ApriSpirometria(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    // All five columns are read back. Every one must equal the same typed value, which shows that
    // each edit reaches a column.
    const QList<QVariantList> r = db.righe(
        QStringLiteral("SELECT PICCOFLUSSOESPIRATORIO, CAPACITAVITALEFORZATA, VOLUMEESPIRATORIOMAX, INDICETIFFENAU, "
                       "VENTILAZIONEVOLANTARIAMAX FROM ESAMISPIROMETRIA WHERE ID = 1"));
    QCOMPARE(r.size(), 1);
    for (const QVariant& v : r[0])
        QCOMPARE(v.toDouble(), memorizzato);
    // The second window checks that reading the stored doubles reproduces the mostrato text.
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        for (const char* m : Misure)
            QCOMPARE(Controllo<QLineEdit>(f, m)->text(), mostrato);
        Clic(f, "PSB_Annulla");
    });
    ApriSpirometria(1, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

// Rows follow the verdict from the stored code to the combo and back. Codes are stored without
// spaces, e.g. "Insufficienza ventilatoria mista" is saved as "InsufficienzaVentilatoriaMista". An
// empty choice or an unreadable code is saved as "Nullo".
void TestSpirometria::verdetto_data()
{
    QTest::addColumn<QString>("prima"); // stored code before the window opens
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<QString>("scelta"); // chosen in the window; "-" = untouched
    QTest::addColumn<QString>("salvato");
    QTest::addColumn<QString>("riaperto");
    QTest::newRow("scelto") << QString() << QString() << QStringLiteral("Insufficienza ventilatoria mista")
                            << QStringLiteral("InsufficienzaVentilatoriaMista")
                            << QStringLiteral("Insufficienza ventilatoria mista");
    QTest::newRow("voce vuota") << QStringLiteral("Normale") << QStringLiteral("Normale") << QString()
                                << QStringLiteral("Nullo") << QString();
    // The code differs from the known "Normale" only by case. It is not recognised, so the combo
    // shows nothing and a save writes Nullo.
    QTest::newRow("codice sconosciuto") << QStringLiteral("normale") << QString() << QStringLiteral("-")
                                        << QStringLiteral("Nullo") << QString();
    // A known code left untouched is written back unchanged, and its label is shown both times.
    QTest::newRow("codice tenuto") << QStringLiteral("SoggettoNonCollaborante")
                                   << QStringLiteral("Soggetto non collaborante") << QStringLiteral("-")
                                   << QStringLiteral("SoggettoNonCollaborante")
                                   << QStringLiteral("Soggetto non collaborante");
}

void TestSpirometria::verdetto()
{
    QFETCH(QString, prima);
    QFETCH(QString, mostrato);
    QFETCH(QString, scelta);
    QFETCH(QString, salvato);
    QFETCH(QString, riaperto);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaSpirometria));
    // With an empty prima, the column keeps whatever CreaEsame wrote.
    if (!prima.isEmpty())
        QVERIFY_SQL(db, QStringLiteral("UPDATE ESAMISPIROMETRIA SET SPIROGRAFIASTRING = ") + QuotaSQL(prima));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        auto* combo = Controllo<QComboBox>(f, "MLCB_Spirografia");
        QCOMPARE(combo->currentText(), mostrato);
        // "-" leaves the combo as loaded. Any other value, the empty string included, is chosen
        // explicitly. Scegli returns false when no entry has that text.
        if (scelta != QStringLiteral("-"))
            QVERIFY(Scegli(combo, scelta));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriSpirometria(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    // The database must hold the code, not the shown label.
    QCOMPARE(db.valore(QStringLiteral("SELECT SPIROGRAFIASTRING FROM ESAMISPIROMETRIA WHERE ID = 1")).toString(),
             salvato);
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Controllo<QComboBox>(f, "MLCB_Spirografia")->currentText(), riaperto);
        Clic(f, "PSB_Annulla");
    });
    ApriSpirometria(1, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

QTEST_MAIN(TestSpirometria)
#include "tst_spirometria.moc"
