// The medical visit window: a new visit as created, every field typed, saved and shown again.
#include "SupportoEsami.h"
#include "exams/Esami.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Memo.h"
#include "support/ProvaFinestre.h"

using namespace ProvaEsami;

// Each slot starts from a fresh test database with one medical visit created by CreaEsame.
class TestVisitaMedica : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void nuovaVisita();
    void compilataESalvata();
    void sceltaVuotaESenzaRiferimento();
    void testoArchiviatoFuoriLista();
    void ordineTab();
};

namespace {
// Object names of the five memo editors, in the same order as the defaults checked in nuovaVisita.
// compilataESalvata strips the four-character "MLM_" prefix to build each memo's text.
const QStringList Reperti = {QStringLiteral("MLM_AppLocomotore"), QStringLiteral("MLM_AppRespTor"),
                             QStringLiteral("MLM_AppCardio"), QStringLiteral("MLM_OrgGenAdd"),
                             QStringLiteral("MLM_Arti")};
// Numeric edits that a new visit shows as "0".
const QStringList Misure = {
    QStringLiteral("MLE_Statura"), QStringLiteral("MLE_Peso"),    QStringLiteral("MLE_CirconferenzaAddominale"),
    QStringLiteral("MLE_AVNatDx"), QStringLiteral("MLE_AVNatSx"), QStringLiteral("MLE_AVCorDx"),
    QStringLiteral("MLE_AVCorSx")};
// Combos that a new visit leaves with no entry chosen (index -1).
const QStringList Scelte = {QStringLiteral("MLCB_Trofismo"), QStringLiteral("MLCB_AcuVis"),
                            QStringLiteral("MLCB_SensoCromatico"), QStringLiteral("MLCB_Udito")};

// findChild searches all descendants by type and name. It returns nullptr when none matches, and
// the callers use the result directly.
QLineEdit* Edit(QWidget* f, const QString& nome)
{
    return f->findChild<QLineEdit*>(nome);
}
QPlainTextEdit* Memo(QWidget* f, const QString& nome)
{
    return f->findChild<QPlainTextEdit*>(nome);
}
QComboBox* Combo(QWidget* f, const QString& nome)
{
    return f->findChild<QComboBox*>(nome);
}
} // namespace

// The defaults written to SETTINGS must appear in the new visit's memos. The cardio default holds
// a line feed, made with ASCII_CHAR(10), so a multi-line default is checked as "Toni validi\npause
// libere".
void TestVisitaMedica::nuovaVisita()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET DEF_VMAPPARATOLOCOMOTORE = 'Nella norma', "
                                   "DEF_VMAPPRESPIRATORIOTORACE = 'MV presente', DEF_VMAPPCARDIOCIRCOLATORIO = "
                                   "'Toni validi' || ASCII_CHAR(10) || 'pause libere', DEF_VMORGANIGENITALIADDOME = "
                                   "'Nella norma', DEF_VMARTI = 'Nessun rilievo'"));
    QVERIFY(CreaEsame(db, 1, tesaVisitaMedica));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Visita medica"));
        // The exam-type combo exists but is hidden in this window.
        QVERIFY(!Combo(f, QStringLiteral("MLCB_TipoEsame"))->isVisible());
        for (const QString& m : Misure)
            QCOMPARE(Edit(f, m)->text(), QStringLiteral("0"));
        const QStringList attesi = {QStringLiteral("Nella norma"), QStringLiteral("MV presente"),
                                    QStringLiteral("Toni validi\npause libere"), QStringLiteral("Nella norma"),
                                    QStringLiteral("Nessun rilievo")};
        // Memo i is paired with attesi[i], so the two lists must keep the same order.
        for (int i = 0; i < Reperti.size(); ++i)
            QCOMPARE(Memo(f, Reperti[i])->toPlainText(), attesi[i]);
        for (const QString& l : Scelte)
            QCOMPARE(Combo(f, l)->currentIndex(), -1);
        // The exam date starts at the test clock's day.
        QCOMPARE(Controllo<TML_DTEdit>(f, "MLDTE_DataEsame")->DataValue(), Orologio::Oggi());
        Clic(f, "PSB_Annulla");
    });
    ApriVisitaMedica(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

// Uses exam id 2 to check that the window saves to the record it was opened on. Each field is
// typed as a user would, then read back from the database and from a second window.
void TestVisitaMedica::compilataESalvata()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 2, tesaVisitaMedica));
    // The two ids are looked up in the base tables so the stored foreign keys can be compared.
    // Both must exist, or the test stops here.
    const int discromatopsia = IdTabellaBase(db, 6, QStringLiteral("Discromatopsia"));
    const int ipoacusia = IdTabellaBase(db, 7, QStringLiteral("Ipoacusia"));
    QVERIFY(discromatopsia > 0 && ipoacusia > 0);

    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(Edit(f, QStringLiteral("MLE_Statura")), QStringLiteral("181"));
        // Typed with a comma, stored as 72.5, and shown again as "72,5".
        Scrivi(Edit(f, QStringLiteral("MLE_Peso")), QStringLiteral("72,5"));
        // Digits only: the letter is not typed.
        Scrivi(Edit(f, QStringLiteral("MLE_CirconferenzaAddominale")), QStringLiteral("8x4"));
        QCOMPARE(Edit(f, QStringLiteral("MLE_CirconferenzaAddominale"))->text(), QStringLiteral("84"));
        QVERIFY(Scegli(Combo(f, QStringLiteral("MLCB_Trofismo")), QStringLiteral("Normale")));
        Scrivi(Edit(f, QStringLiteral("MLE_PressRip")), QStringLiteral("120/80"));
        for (const QString& r : Reperti)
            Scrivi(Memo(f, r), r.mid(4) + QStringLiteral(": nell'ambito della norma"));
        QVERIFY(Scegli(Combo(f, QStringLiteral("MLCB_AcuVis")), QStringLiteral("Corretto")));
        Scrivi(Edit(f, QStringLiteral("MLE_AVNatDx")), QStringLiteral("8"));
        Scrivi(Edit(f, QStringLiteral("MLE_AVNatSx")), QStringLiteral("7"));
        // Two digits at most.
        Scrivi(Edit(f, QStringLiteral("MLE_AVCorDx")), QStringLiteral("105"));
        Scrivi(Edit(f, QStringLiteral("MLE_AVCorSx")), QStringLiteral("9"));
        QVERIFY(Scegli(Combo(f, QStringLiteral("MLCB_SensoCromatico")), QStringLiteral("Discromatopsia")));
        QVERIFY(Scegli(Combo(f, QStringLiteral("MLCB_Udito")), QStringLiteral("Ipoacusia")));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriVisitaMedica(2, tstrModify));
    ATTENDI_FINESTRA(finestra);
    // No message box was raised by the save.
    QVERIFY(TestMessaggi::mostrati().isEmpty());

    // Of the memos, only APPARATOLOCOMOTORE and ARTI are read here. OrgGenAdd is checked through
    // the reopened window.
    const QList<QVariantList> r = db.righe(QStringLiteral(
        "SELECT SENSOCROMATICO_ID, UDITO_ID, TROFISMOSTRING, PESO, STATURA, CIRCOFERENZAADDOME, PRESSIONERIPOSO, "
        "ACUITAVISIVASTRING, ACUITAVISIVANATURALEOCCHIODX, ACUITAVISIVANATURALEOCCHIOSX, "
        "ACUITAVISIVACORRETTAOCCHIODX, ACUITAVISIVACORRETTAOCCHIOSX, APPARATOLOCOMOTORE, ARTI "
        "FROM ESAMIVISITEMEDICHE WHERE ID = 2"));
    QCOMPARE(r.size(), 1);
    // 105 typed into a two-digit edit keeps "10", so the stored corrected acuity is 10.
    const QVariantList attesa = {discromatopsia,
                                 ipoacusia,
                                 QStringLiteral("Normale"),
                                 72.5,
                                 181,
                                 84,
                                 QStringLiteral("120/80"),
                                 QStringLiteral("Corretto"),
                                 8,
                                 7,
                                 10,
                                 9,
                                 QStringLiteral("AppLocomotore: nell'ambito della norma"),
                                 QStringLiteral("Arti: nell'ambito della norma")};
    // Both sides are compared as strings, so ints, doubles and texts match whatever type the
    // driver returns, e.g. 72.5 as "72.5".
    for (int i = 0; i < attesa.size(); ++i)
        QCOMPARE(r[0][i].toString(), attesa[i].toString());
    // Saving also sets the description of the exam row in ESAMI.
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONE FROM ESAMI WHERE ID = 2")).toString(),
             QStringLiteral("Visita medica"));

    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Edit(f, QStringLiteral("MLE_Statura"))->text(), QStringLiteral("181"));
        QCOMPARE(Edit(f, QStringLiteral("MLE_Peso"))->text(), QStringLiteral("72,5"));
        QCOMPARE(Edit(f, QStringLiteral("MLE_CirconferenzaAddominale"))->text(), QStringLiteral("84"));
        QCOMPARE(Edit(f, QStringLiteral("MLE_PressRip"))->text(), QStringLiteral("120/80"));
        QCOMPARE(Edit(f, QStringLiteral("MLE_AVCorDx"))->text(), QStringLiteral("10"));
        QCOMPARE(Combo(f, QStringLiteral("MLCB_Trofismo"))->currentText(), QStringLiteral("Normale"));
        QCOMPARE(Combo(f, QStringLiteral("MLCB_AcuVis"))->currentText(), QStringLiteral("Corretto"));
        QCOMPARE(Combo(f, QStringLiteral("MLCB_SensoCromatico"))->currentText(), QStringLiteral("Discromatopsia"));
        QCOMPARE(Combo(f, QStringLiteral("MLCB_Udito"))->currentText(), QStringLiteral("Ipoacusia"));
        QCOMPARE(Memo(f, QStringLiteral("MLM_OrgGenAdd"))->toPlainText(),
                 QStringLiteral("OrgGenAdd: nell'ambito della norma"));
        // Saved again untouched, the weight keeps its decimals.
        Clic(f, "PSB_Salva");
    });
    ApriVisitaMedica(2, tstrModify);
    ATTENDI_FINESTRA(finestra2);
    // After the second save, the column must still hold 72.5, not a value rounded by the reopened
    // edit.
    QCOMPARE(db.valore(QStringLiteral("SELECT PESO FROM ESAMIVISITEMEDICHE WHERE ID = 2")).toDouble(), 72.5);
}

// Stored data is written directly: a trophism text, a colour-sense id of 0 and a hearing id that
// no row has.
void TestVisitaMedica::sceltaVuotaESenzaRiferimento()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaVisitaMedica));
    QVERIFY_SQL(db, QStringLiteral("UPDATE ESAMIVISITEMEDICHE SET TROFISMOSTRING = 'Scarso', SENSOCROMATICO_ID = 0, "
                                   "UDITO_ID = 9999 WHERE ID = 1"));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(Combo(f, QStringLiteral("MLCB_Trofismo"))->currentText(), QStringLiteral("Scarso"));
        // No reference, or one to a value that no longer exists: nothing chosen.
        QCOMPARE(Combo(f, QStringLiteral("MLCB_SensoCromatico"))->currentIndex(), -1);
        QCOMPARE(Combo(f, QStringLiteral("MLCB_Udito"))->currentIndex(), -1);
        // Choosing the empty entry clears the trophism.
        QVERIFY(Scegli(Combo(f, QStringLiteral("MLCB_Trofismo")), QString()));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriVisitaMedica(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    const QList<QVariantList> r = db.righe(
        QStringLiteral("SELECT TROFISMOSTRING, SENSOCROMATICO_ID, UDITO_ID FROM ESAMIVISITEMEDICHE WHERE ID = 1"));
    // The cleared trophism is stored as an empty text, and both references as 0. The unknown 9999
    // is written back as 0 as well.
    QCOMPARE(r[0][0].toString(), QString());
    QCOMPARE(r[0][1].toInt(), 0);
    QCOMPARE(r[0][2].toInt(), 0);
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        // An empty stored text leaves the combo with no entry chosen.
        QCOMPARE(Combo(f, QStringLiteral("MLCB_Trofismo"))->currentIndex(), -1);
        Clic(f, "PSB_Annulla");
    });
    ApriVisitaMedica(1, tstrModify);
    ATTENDI_FINESTRA(finestra2);
}

// A stored text the list does not know (written by an older version) is shown and kept, not blanked by a save.
void TestVisitaMedica::testoArchiviatoFuoriLista()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaVisitaMedica));
    QVERIFY_SQL(db,
                QStringLiteral("UPDATE ESAMIVISITEMEDICHE SET ACUITAVISIVASTRING = 'Corretta con lenti' WHERE ID = 1"));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(Combo(f, QStringLiteral("MLCB_AcuVis"))->currentText(), QStringLiteral("Corretta con lenti"));
        // Saved without touching the combo, so only the text loaded from the record can reach the
        // column.
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriVisitaMedica(1, tstrModify));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(db.valore(QStringLiteral("SELECT ACUITAVISIVASTRING FROM ESAMIVISITEMEDICHE WHERE ID = 1")).toString(),
             QStringLiteral("Corretta con lenti"));
}

// OrdineTab starts from the date edit and collects as many widgets as attesi names. The order must
// match exactly: the hidden MLCB_TipoEsame is absent, MLM_Note follows the combos, and the two
// buttons close the chain.
void TestVisitaMedica::ordineTab()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaVisitaMedica));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        const QStringList attesi = {QStringLiteral("MLDTE_DataEsame"),
                                    QStringLiteral("MLCB_Esito"),
                                    QStringLiteral("MLE_Statura"),
                                    QStringLiteral("MLE_Peso"),
                                    QStringLiteral("MLE_CirconferenzaAddominale"),
                                    QStringLiteral("MLCB_Trofismo"),
                                    QStringLiteral("MLE_PressRip"),
                                    QStringLiteral("MLM_AppLocomotore"),
                                    QStringLiteral("MLM_AppRespTor"),
                                    QStringLiteral("MLM_AppCardio"),
                                    QStringLiteral("MLM_OrgGenAdd"),
                                    QStringLiteral("MLM_Arti"),
                                    QStringLiteral("MLCB_AcuVis"),
                                    QStringLiteral("MLE_AVNatDx"),
                                    QStringLiteral("MLE_AVNatSx"),
                                    QStringLiteral("MLE_AVCorDx"),
                                    QStringLiteral("MLE_AVCorSx"),
                                    QStringLiteral("MLCB_SensoCromatico"),
                                    QStringLiteral("MLCB_Udito"),
                                    QStringLiteral("MLM_Note"),
                                    QStringLiteral("PSB_Salva"),
                                    QStringLiteral("PSB_Annulla")};
        QCOMPARE(OrdineTab(Controllo<QWidget>(f, "MLDTE_DataEsame"), attesi.size()), attesi);
        Clic(f, "PSB_Annulla");
    });
    ApriVisitaMedica(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
}

QTEST_MAIN(TestVisitaMedica)
#include "tst_visitamedica.moc"
