// The echocardiogram, whose 27 measures keep their decimals, and the urine exam's yes/no value.
#include "SupportoEsami.h"
#include "exams/Esami.h"
#include "support/ProvaFinestre.h"

using namespace ProvaEsami;

// Qt Test runs each private slot below as a test in declaration order, and a slot ending in _data
// supplies the rows that the slot of the same name, without the suffix, is run once for.
class TestEcoUrine : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void nuovoEcocardiogramma();
    void decimali_data();
    void decimali();
    void ventisetteMisure();
    void ordineTabDueColonne();
    void urine_data();
    void urine();
};

namespace {
// In the order of the columns of ESAMIECOCARDIOGRAMMI: the left column, then the right one.
const QStringList Misure = {QStringLiteral("MLE_SupCor"),
                            QStringLiteral("MLE_VSX_DTD"),
                            QStringLiteral("MLE_VSX_DTS"),
                            QStringLiteral("MLE_VSX_SSIV_TD"),
                            QStringLiteral("MLE_VSX_SSIV_TS"),
                            QStringLiteral("MLE_VSX_SPP_TD"),
                            QStringLiteral("MLE_VSX_SPP_TS"),
                            QStringLiteral("MLE_VSX_FE"),
                            QStringLiteral("MLE_VSX_DTD_SC"),
                            QStringLiteral("MLE_VSX_FA"),
                            QStringLiteral("MLE_VSX_FSTD_R"),
                            QStringLiteral("MLE_VSX_SIV_PP"),
                            QStringLiteral("MLE_VSX_Insp_SIV"),
                            QStringLiteral("MLE_VSX_Insp_PP"),
                            QStringLiteral("MLE_VSX_Vol_TD"),
                            QStringLiteral("MLE_VSX_Vol_TS"),
                            QStringLiteral("MLE_VSX_Gitt_Sist"),
                            QStringLiteral("MLE_VSX_Massa_Mioc"),
                            QStringLiteral("MLE_VSX_Massa_Vol"),
                            QStringLiteral("MLE_AtrioSX_Dim_AP"),
                            QStringLiteral("MLE_Aorta_Diam"),
                            QStringLiteral("MLE_Aorta_Ape_Cusp"),
                            QStringLiteral("MLE_Aorta_AtrioSX_Aorta"),
                            QStringLiteral("MLE_Doppler_Aorta"),
                            QStringLiteral("MLE_Doppler_Mitrale"),
                            QStringLiteral("MLE_Doppler_Tricuspide"),
                            QStringLiteral("MLE_Doppler_Polmonare")};

// The columns of those measures, in the same order.
const QStringList Colonne = {QStringLiteral("SUPERFICIECORPOREA"),      QStringLiteral("VENTSXDIAMETROTD"),
                             QStringLiteral("VENTSXDIAMETROTS"),        QStringLiteral("VENTSXSPESSORESIVTD"),
                             QStringLiteral("VENTSXSPESSORESIVTS"),     QStringLiteral("VENTSXSPESSOREPPTD"),
                             QStringLiteral("VENTSXSPESSOREPPTS"),      QStringLiteral("VENTSXFEELLISSESP"),
                             QStringLiteral("VENTSXDIAMETROTDDIVSUPC"), QStringLiteral("VENTSXFRAZACCORCIAMENTO"),
                             QStringLiteral("VENTSXSPESSTDDIVRAGGIO"),  QStringLiteral("VENTSXSIVDIVPP"),
                             QStringLiteral("VENTSXINSPESSIMENTOSIV"),  QStringLiteral("VENTSXINSPESSIMENTOPP"),
                             QStringLiteral("VENTSXVOLUMETD"),          QStringLiteral("VENTSXVOLUMETS"),
                             QStringLiteral("VENTSXGITTATASISTOLICA"),  QStringLiteral("VENTSXMASSAMIOC"),
                             QStringLiteral("VENTSXMASSADIVVOLUME"),    QStringLiteral("ATRIOSXDIMENSIONEAP"),
                             QStringLiteral("AORTADIAMETRO"),           QStringLiteral("AORTAAPERTURACUSPIDI"),
                             QStringLiteral("AORTAATRIOSXDIVAORTA"),    QStringLiteral("DOPPLERAORTA"),
                             QStringLiteral("DOPPLERMITRALE"),          QStringLiteral("DOPPLERTRICUSPIDE"),
                             QStringLiteral("DOPPLERPOLMONARE")};

// findChild searches all descendants by object name and yields nullptr when none matches, so
// callers that dereference the result rely on the name existing; nuovoEcocardiogramma checks each
// name with QVERIFY2 before reading its text.
QLineEdit* Edit(QWidget* f, const QString& nome)
{
    return f->findChild<QLineEdit*>(nome);
}
} // namespace

void TestEcoUrine::nuovoEcocardiogramma()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcocardiogramma));
    // The handler is built before the window is opened, and ATTENDI_FINESTRA waits for it after
    // the opening call; the checks inside run on the live window.
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Ecocardiogramma"));
        // Pins the list at 27 entries, so a measure dropped from Misure fails here rather than
        // going unchecked in every loop below.
        QCOMPARE(Misure.size(), 27);
        for (const QString& m : Misure) {
            QVERIFY2(Edit(f, m), qPrintable(m));
            QCOMPARE(Edit(f, m)->text(), QStringLiteral("0"));
        }
        // Nothing was typed, so "Annulla" closes the window without asking before losing changes.
        Clic(f, "PSB_Annulla");
    });
    ApriEcocardiogramma(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

void TestEcoUrine::decimali_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<double>("memorizzato");
    QTest::addColumn<QString>("mostrato");
    // A body surface of 1,8 m² was stored as 0 when the measures were written as integers.
    QTest::newRow("superficie 1,8") << QStringLiteral("1,8") << 1.8 << QStringLiteral("1,8");
    QTest::newRow("diametro 5,25") << QStringLiteral("5,25") << 5.25 << QStringLiteral("5,25");
    QTest::newRow("sotto l'unità") << QStringLiteral("0,45") << 0.45 << QStringLiteral("0,45");
    // A whole number is shown back without decimals: "120" becomes 120.0 and reappears as "120".
    QTest::newRow("intero") << QStringLiteral("120") << 120.0 << QStringLiteral("120");
    QTest::newRow("lungo") << QStringLiteral("123,45") << 123.45 << QStringLiteral("123,45");
    // An empty field is stored as 0.0 and reappears as "0", the same text a new exam shows.
    QTest::newRow("vuoto") << QString() << 0.0 << QStringLiteral("0");
    // The point is refused as it is typed, so it can never turn a measure into 0 on saving.
    QTest::newRow("punto rifiutato") << QStringLiteral("1.8") << 18.0 << QStringLiteral("18");
}

void TestEcoUrine::decimali()
{
    QFETCH(QString, digitato);
    QFETCH(double, memorizzato);
    QFETCH(QString, mostrato);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcocardiogramma));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        // MLE_SupCor is the first measure and maps to SUPERFICIECORPOREA, the column the query
        // below reads.
        Scrivi(Edit(f, QStringLiteral("MLE_SupCor")), digitato);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEcocardiogramma(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(db.valore(QStringLiteral("SELECT SUPERFICIECORPOREA FROM ESAMIECOCARDIOGRAMMI WHERE ID = 1")).toDouble(),
             memorizzato);
    // A second window on the same exam checks the round trip: what was stored must come back as
    // the expected text.
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Edit(f, QStringLiteral("MLE_SupCor"))->text(), mostrato);
        Clic(f, "PSB_Annulla");
    });
    ApriEcocardiogramma(1, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

// Every edit reaches its own column (a distinct value in each), and back.
void TestEcoUrine::ventisetteMisure()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 5, tesaEcocardiogramma));
    // Gives every measure a different value whose integer part is i + 1: i = 0 gives "1,0", i = 12
    // gives "13,2", i = 26 gives "27,6", so two swapped columns would show different numbers.
    auto valore = [](int i) { return QString::number(i + 1) + QStringLiteral(",") + QString::number(i % 10); };
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        for (int i = 0; i < Misure.size(); ++i)
            Scrivi(Edit(f, Misure[i]), valore(i));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEcocardiogramma(5, tstrModify));
    ATTENDI_FINESTRA(finestra);
    // Columns are selected in Colonne order, so r[0][i] lines up with Misure[i]; this holds only
    // while the two lists keep the same order and length.
    const QList<QVariantList> r = db.righe(QStringLiteral("SELECT ") + Colonne.join(QStringLiteral(", ")) +
                                           QStringLiteral(" FROM ESAMIECOCARDIOGRAMMI WHERE ID = 5"));
    QCOMPARE(r.size(), 1);
    for (int i = 0; i < Misure.size(); ++i)
        QCOMPARE(r[0][i].toDouble(), StrToFloatZero(valore(i)));
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        for (int i = 0; i < Misure.size(); ++i)
            QCOMPARE(Edit(f, Misure[i])->text(), RealeInTesto(StrToFloatZero(valore(i))));
        Clic(f, "PSB_Annulla");
    });
    ApriEcocardiogramma(5, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

// Down the left column, then down the right one; the two columns sit side by side.
void TestEcoUrine::ordineTabDueColonne()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcocardiogramma));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        // Starting at the first measure and following Tab for 28 widgets must visit all 27
        // measures in Misure order and then the note.
        QCOMPARE(OrdineTab(Edit(f, Misure.first()), Misure.size() + 1),
                 Misure + QStringList{QStringLiteral("MLM_Note")});
        // MLE_VSX_Insp_PP (index 13) ends the left column of 14 measures, and MLE_VSX_Vol_TD
        // (index 14) starts the right column of 13.
        QWidget* sinistra = Edit(f, QStringLiteral("MLE_VSX_Insp_PP"));
        QWidget* destra = Edit(f, QStringLiteral("MLE_VSX_Vol_TD"));
        // mapTo(f, QPoint()) gives each widget's top-left corner in window coordinates, so x and y
        // can be compared across different parent layouts.
        QVERIFY(destra->mapTo(f, QPoint()).x() > sinistra->mapTo(f, QPoint()).x());
        // MLE_SupCor, the first of the left column, shares its top with the first of the right
        // column, which shows the two columns start side by side.
        QCOMPARE(Edit(f, QStringLiteral("MLE_SupCor"))->mapTo(f, QPoint()).y(), destra->mapTo(f, QPoint()).y());
        Clic(f, "PSB_Annulla");
    });
    ApriEcocardiogramma(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

void TestEcoUrine::urine_data()
{
    // Written as SQL text so that "NULL" becomes a real NULL when it is spliced into the UPDATE.
    QTest::addColumn<QString>("prima"); // CAMPIONECONSEGNATO before, as SQL
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<QString>("scelta"); // item chosen, or typed text when it is no item
    QTest::addColumn<int>("salvato");
    QTest::addColumn<QString>("riaperto");
    // A new urine exam: the column is still NULL.
    QTest::newRow("nuovo, Sì") << QStringLiteral("NULL") << QStringLiteral("No") << QStringLiteral("Sì") << 1
                               << QStringLiteral("Sì");
    QTest::newRow("nuovo, No") << QStringLiteral("NULL") << QStringLiteral("No") << QStringLiteral("No") << 0
                               << QStringLiteral("No");
    // With 1 stored the combo shows "Sì"; choosing the empty item stores -2, which reopens as
    // "No".
    QTest::newRow("voce vuota") << QStringLiteral("1") << QStringLiteral("Sì") << QString() << -2
                                << QStringLiteral("No");
    // A stored -2 shows "No", as NULL does; choosing "Sì" then stores 1.
    QTest::newRow("non indicato") << QStringLiteral("-2") << QStringLiteral("No") << QStringLiteral("Sì") << 1
                                  << QStringLiteral("Sì");
    // Text that is no item is dropped on leaving the field: nothing said.
    QTest::newRow("testo estraneo") << QStringLiteral("1") << QStringLiteral("Sì") << QStringLiteral("Forse") << -2
                                    << QStringLiteral("No");
}

void TestEcoUrine::urine()
{
    QFETCH(QString, prima);
    QFETCH(QString, mostrato);
    QFETCH(QString, scelta);
    QFETCH(int, salvato);
    QFETCH(QString, riaperto);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEsameUrine));
    // prima is concatenated unquoted into the statement, so each row's before-value is taken as an
    // SQL literal.
    QVERIFY_SQL(db, QStringLiteral("UPDATE ESAMIURINE SET CAMPIONECONSEGNATO = ") + prima);
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Esame urine"));
        auto* combo = Controllo<QComboBox>(f, "MLCB_CampioneConsegnato");
        // The combo must hold exactly three items, which bounds the choices the rows can select.
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentText(), mostrato);
        // Existing items are picked through Scegli; any other text goes through lineEdit(), which
        // Qt returns only for an editable combo box, so the "testo estraneo" row needs the combo
        // editable.
        if (combo->findText(scelta) >= 0)
            QVERIFY(Scegli(combo, scelta));
        else
            Scrivi(combo->lineEdit(), scelta);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEsameUrine(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(db.valore(QStringLiteral("SELECT CAMPIONECONSEGNATO FROM ESAMIURINE WHERE ID = 1")).toInt(), salvato);
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Controllo<QComboBox>(f, "MLCB_CampioneConsegnato")->currentText(), riaperto);
        Clic(f, "PSB_Annulla");
    });
    ApriEsameUrine(1, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

QTEST_MAIN(TestEcoUrine)
#include "tst_ecourine.moc"
