// The two ECG windows: the measures, and after exertion the recovery index computed on leaving the beat count,
// its proposed class, and the class and mode stored as codes.
#include "SupportoEsami.h"
#include "exams/Esami.h"
#include "support/ProvaFinestre.h"

using namespace ProvaEsami;

// Each case fills in a prepared exam row, opens the window, and drives it through the checks in a
// FinestraModale lambda. Afterwards it compares the stored columns.
class TestECG : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void riposo();
    void indiceDiRecupero_data();
    void indiceDiRecupero();
    void dopoSforzoSalvatoERiaperto();
    void codiciSconosciuti();
    void ordineTabDopoSforzo();
};

namespace {
// Shorthand for finding a line edit in the window by object name.
QLineEdit* Edit(QWidget* f, const char* nome)
{
    return Controllo<QLineEdit>(f, nome);
}
// Shorthand for finding a combo box in the window by object name.
QComboBox* Combo(QWidget* f, const char* nome)
{
    return Controllo<QComboBox>(f, nome);
}
} // namespace

// A new exam shows 0 in all four measures. The typed values are saved, then shown again when the
// exam is reopened.
void TestECG::riposo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcgRiposo));
    // The checks are built before ApriECGRiposo opens the window, and ATTENDI_FINESTRA follows
    // that call.
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("ECG Riposo"));
        for (const char* n : {"MLE_FreqMedia", "MLE_PQ", "MLE_QT", "MLE_QRS"})
            QCOMPARE(Edit(f, n)->text(), QStringLiteral("0"));
        Scrivi(Edit(f, "MLE_FreqMedia"), QStringLiteral("6a2"));
        QCOMPARE(Edit(f, "MLE_FreqMedia")->text(), QStringLiteral("62")); // digits only
        // PQ takes any text; what is not a whole number is stored as 0.
        Scrivi(Edit(f, "MLE_PQ"), QStringLiteral("160 ms"));
        Scrivi(Edit(f, "MLE_QT"), QStringLiteral("380"));
        Scrivi(Edit(f, "MLE_QRS"), QStringLiteral("90"));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriECGRiposo(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    // "160 ms" is no whole number, so PQ is stored as 0 beside 62, 380 and 90.
    QCOMPARE(db.righe(QStringLiteral("SELECT FREQUENZAMEDIA, PQ, QT, QRS FROM ESAMIECGRIPOSO WHERE ID = 1")),
             (QList<QVariantList>{{62, 0, 380, 90}}));
    // On reopening, the stored values come back, PQ as "0"; Annulla closes without saving.
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Edit(f, "MLE_FreqMedia")->text(), QStringLiteral("62"));
        QCOMPARE(Edit(f, "MLE_PQ")->text(), QStringLiteral("0"));
        QCOMPARE(Edit(f, "MLE_QT")->text(), QStringLiteral("380"));
        QCOMPARE(Edit(f, "MLE_QRS")->text(), QStringLiteral("90"));
        Clic(f, "PSB_Annulla");
    });
    ApriECGRiposo(1, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

// Each row gives a typed count, the expected index (one decimal, comma separator) and the proposed
// class. Pairs such as 32/33, 40/41, 54/55 and 65/66 sit on both sides of a change of class.
void TestECG::indiceDiRecupero_data()
{
    QTest::addColumn<QString>("battiti");
    QTest::addColumn<QString>("iri");
    QTest::addColumn<QString>("classe");
    // A count of 0, or no count at all, gives index 0 and the empty class.
    QTest::newRow("0") << QStringLiteral("0") << QStringLiteral("0") << QString();
    QTest::newRow("vuoto") << QString() << QStringLiteral("0") << QString();
    QTest::newRow("32") << QStringLiteral("32") << QStringLiteral("102,2") << QStringLiteral("Ottimo");
    QTest::newRow("33") << QStringLiteral("33") << QStringLiteral("99,1") << QStringLiteral("Buono");
    QTest::newRow("40") << QStringLiteral("40") << QStringLiteral("81,8") << QStringLiteral("Buono");
    QTest::newRow("41") << QStringLiteral("41") << QStringLiteral("79,8") << QStringLiteral("Discreto");
    // 50 gives 65,4, with the digits past the first decimal cut off.
    QTest::newRow("50, troncato") << QStringLiteral("50") << QStringLiteral("65,4") << QStringLiteral("Discreto");
    QTest::newRow("54") << QStringLiteral("54") << QStringLiteral("60,6") << QStringLiteral("Discreto");
    QTest::newRow("55") << QStringLiteral("55") << QStringLiteral("59,5") << QStringLiteral("Sufficiente");
    QTest::newRow("65") << QStringLiteral("65") << QStringLiteral("50,3") << QStringLiteral("Sufficiente");
    QTest::newRow("66") << QStringLiteral("66") << QStringLiteral("49,5") << QStringLiteral("Insufficiente");
}

// The count is typed and the field left with Tab, as the doctor does.
void TestECG::indiceDiRecupero()
{
    QFETCH(QString, battiti);
    QFETCH(QString, iri);
    QFETCH(QString, classe);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcgDopoSforzo));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        // No count yet, so no index.
        QCOMPARE(Edit(f, "MLE_ValIRINumero")->text(), QString());
        Scrivi(Edit(f, "MLE_FC6090"), battiti);
        QTest::keyClick(Edit(f, "MLE_FC6090"), Qt::Key_Tab);
        QCOMPARE(Edit(f, "MLE_ValIRINumero")->text(), iri);
        QCOMPARE(Combo(f, "MLCB_ValIri")->currentText(), classe);
        // The class must be an actual list item, so for the empty class the empty item is
        // selected.
        QCOMPARE(Combo(f, "MLCB_ValIri")->currentIndex(), Combo(f, "MLCB_ValIri")->findText(classe));
        Clic(f, "PSB_Annulla");
    });
    ApriECGDopoSforzo(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

// Exam 7 is saved with all measures and reopened twice: once to check the stored values and clear
// both combos, once to see them empty.
void TestECG::dopoSforzoSalvatoERiaperto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 7, tesaEcgDopoSforzo));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("ECG dopo Sforzo"));
        Scrivi(Edit(f, "MLE_FreqMassima"), QStringLiteral("178"));
        Scrivi(Edit(f, "MLE_PQ"), QStringLiteral("150"));
        Scrivi(Edit(f, "MLE_QT"), QStringLiteral("300"));
        Scrivi(Edit(f, "MLE_QRS"), QStringLiteral("80"));
        Scrivi(Edit(f, "MLE_FC6090"), QStringLiteral("50"));
        QTest::keyClick(Edit(f, "MLE_FC6090"), Qt::Key_Tab);
        // With a count of 50 the index is 65,4, so Discreto is proposed.
        QCOMPARE(Combo(f, "MLCB_ValIri")->currentText(), QStringLiteral("Discreto"));
        // The proposed class is only a proposal: the doctor's choice is what is stored.
        QVERIFY(Scegli(Combo(f, "MLCB_ValIri"), QStringLiteral("Buono")));
        Scrivi(Edit(f, "MLE_PrArtDopoSforzo"), QStringLiteral("170"));
        QVERIFY(Scegli(Combo(f, "MLCB_Modalita"), QStringLiteral("Ciclo Ergometro")));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriECGDopoSforzo(7, tstrModify));
    ATTENDI_FINESTRA(finestra);
    // The mode shown as "Ciclo Ergometro" is stored as the code "Cicloergometro"; the class stored
    // is the chosen Buono, not the proposal.
    QCOMPARE(
        db.righe(QStringLiteral("SELECT FREQUENZAMASSIMA, PQ, QT, QRS, FC6090, VALUTAZIONEIRISTRING, "
                                "PRESSIONEARTERIOSADOPOSFORZO, MODALITASTRING FROM ESAMIECGSOTTOSFORZO")),
        (QList<QVariantList>{{178, 150, 300, 80, 50, QStringLiteral("Buono"), 170, QStringLiteral("Cicloergometro")}}));

    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Edit(f, "MLE_FC6090")->text(), QStringLiteral("50"));
        QCOMPARE(Combo(f, "MLCB_ValIri")->currentText(), QStringLiteral("Buono"));
        QCOMPARE(Combo(f, "MLCB_Modalita")->currentText(), QStringLiteral("Ciclo Ergometro"));
        // The index of the stored count shows beside the stored class.
        QCOMPARE(Edit(f, "MLE_ValIRINumero")->text(), QStringLiteral("65,4"));
        Edit(f, "MLE_FC6090")->setFocus();
        QTest::keyClick(Edit(f, "MLE_FC6090"), Qt::Key_Tab);
        // Leaving the count again gives the same index.
        QCOMPARE(Edit(f, "MLE_ValIRINumero")->text(), QStringLiteral("65,4"));
        // The empty items are stored as "Nullo".
        QVERIFY(Scegli(Combo(f, "MLCB_ValIri"), QString()));
        QVERIFY(Scegli(Combo(f, "MLCB_Modalita"), QString()));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriECGDopoSforzo(7, tstrModify));
    ATTENDI_FINESTRA(finestra2);
    QCOMPARE(db.righe(QStringLiteral("SELECT VALUTAZIONEIRISTRING, MODALITASTRING FROM ESAMIECGSOTTOSFORZO")),
             (QList<QVariantList>{{QStringLiteral("Nullo"), QStringLiteral("Nullo")}}));
    // A stored "Nullo" shows as the empty item in both combos.
    FinestraModale<TF_EsameGenerico> finestra3([&](TF_EsameGenerico* f) {
        QCOMPARE(Combo(f, "MLCB_ValIri")->currentText(), QString());
        QCOMPARE(Combo(f, "MLCB_Modalita")->currentText(), QString());
        Clic(f, "PSB_Annulla");
    });
    ApriECGDopoSforzo(7, tstrModify);
    ATTENDI_FINESTRA(finestra3);
}

// Codes that are in no list show the empty item and are written back as "Nullo".
void TestECG::codiciSconosciuti()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcgDopoSforzo));
    // 'buono' differs from the stored code in case, and 'Ciclo Ergometro' is the shown text rather
    // than the code "Cicloergometro", so neither matches an item.
    QVERIFY_SQL(db, QStringLiteral("UPDATE ESAMIECGSOTTOSFORZO SET VALUTAZIONEIRISTRING = 'buono', "
                                   "MODALITASTRING = 'Ciclo Ergometro' WHERE ID = 1"));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(Combo(f, "MLCB_ValIri")->currentText(), QString());
        QCOMPARE(Combo(f, "MLCB_Modalita")->currentText(), QString());
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriECGDopoSforzo(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(db.righe(QStringLiteral("SELECT VALUTAZIONEIRISTRING, MODALITASTRING FROM ESAMIECGSOTTOSFORZO")),
             (QList<QVariantList>{{QStringLiteral("Nullo"), QStringLiteral("Nullo")}}));
}

// Tab from the maximum frequency visits the measures, the class, the pressure, the mode and the
// notes, in that order.
void TestECG::ordineTabDopoSforzo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcgDopoSforzo));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        // The computed index is skipped.
        const QStringList attesi = {QStringLiteral("MLE_FreqMassima"),
                                    QStringLiteral("MLE_PQ"),
                                    QStringLiteral("MLE_QT"),
                                    QStringLiteral("MLE_QRS"),
                                    QStringLiteral("MLE_FC6090"),
                                    QStringLiteral("MLCB_ValIri"),
                                    QStringLiteral("MLE_PrArtDopoSforzo"),
                                    QStringLiteral("MLCB_Modalita"),
                                    QStringLiteral("MLM_Note")};
        // OrdineTab follows Tab from the given widget for as many steps as there are expected
        // names.
        QCOMPARE(OrdineTab(Edit(f, "MLE_FreqMassima"), attesi.size()), attesi);
        Clic(f, "PSB_Annulla");
    });
    ApriECGDopoSforzo(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

QTEST_MAIN(TestECG)
#include "tst_ecg.moc"
