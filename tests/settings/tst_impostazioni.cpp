// The settings window: what it loads, its enabling rules, the scanner, and the one save when it closes (a failed
// save said and the window kept open unless the user closes it anyway).
#include "SupportoImpostazioni.h"
#include "data/Settings.h"
#include "rules/AvvisiNonIdoneita.h"
#include "rules/Conservazione.h"
#include "rules/GiudiziSospesi.h"
#include "settings/Impostazioni.h"
#include "shell/SceltaFile.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace ProvaRegistri;
using namespace ProvaImpostazioni;
using namespace Qt::StringLiterals;

namespace {
// Brings the "Scanner" tab forward, as a click on it does.
void MostraSchedaScanner(QWidget* finestra)
{
    auto* pc = Trova<QTabWidget>(finestra, "PC_Impostazioni");
    for (int i = 0; i < pc->count(); ++i) {
        if (pc->tabText(i) == u"Scanner"_s)
            pc->setCurrentIndex(i);
    }
}
} // namespace

class TestImpostazioni : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(PreparaSaneDiProva(m_sane.path()));
        ProvaFinestre::initTestCase();
    }
    void init()
    {
        ProvaFinestre::init();
        TestSceltaFile::svuota();
    }
    void cleanup();
    void schede();
    void regoleStampa_data();
    void regoleStampa();
    void caricaScanner_data();
    void caricaScanner();
    void sceltaScanner();
    void scannerElencatiAllaScheda();
    void salvaERilegge();
    void cartellaScelta();
    void senzaRiga();
    void salvataggioFallito();
    void predefinitoTabellaBase();

private:
    QTemporaryDir m_sane;
};

void TestImpostazioni::cleanup()
{
    ProvaFinestre::cleanup();
    QCOMPARE(TestSceltaFile::risposteRimaste(), 0);
}

void TestImpostazioni::schede()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QStringList schede;
    QStringList interne;
    IN_IMPOSTAZIONI(u"admin"_s, {
        auto* pc = f->findChild<QTabWidget*>(u"PC_Impostazioni"_s);
        for (int i = 0; i < pc->count(); ++i)
            schede << pc->tabText(i);
        QCOMPARE(pc->currentIndex(), 0);
        auto* valori = f->findChild<QTabWidget*>(u"PC_ValoriPredefiniti"_s);
        for (int i = 0; i < valori->count(); ++i)
            interne << valori->tabText(i);
        QVERIFY(!Trova<QWidget>(f, "MLE_PathPrototipi")->isVisibleTo(f));
        QVERIFY(Trova<QWidget>(f, "MLE_PathDocumenti")->isVisibleTo(f));
    });
    QCOMPARE(schede, QStringList({u"Stampe e Documenti"_s, u"Valori predefiniti"_s, u"Regole di idoneità"_s,
                                  u"Tabelle base"_s, u"Scanner"_s, u"Gestione utenti"_s, u"Backup"_s}));
    QCOMPARE(interne, QStringList({u"Cartella"_s, u"Visita medica"_s}));
}

// The stored Word and direct-print values, then a click: which boxes are ticked and enabled, and the copies field.
void TestImpostazioni::regoleStampa_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("diretta");
    QTest::addColumn<QString>("clic"); // the box clicked after loading; empty: none
    // Expected: "Word ticked, direct ticked, direct enabled, copies enabled" as 0/1 digits.
    QTest::addColumn<QString>("atteso");
    QTest::newRow("caricato: Word e diretta") << 1 << 1 << QString() << u"1111"_s;
    QTest::newRow("caricato: diretta senza Word") << 0 << 1 << QString() << u"0101"_s;
    QTest::newRow("caricato: nessuna") << 0 << 0 << QString() << u"0000"_s;
    QTest::newRow("Word tolto") << 1 << 1 << u"MLChB_UtilizzaStampeWord"_s << u"0000"_s;
    QTest::newRow("Word rimesso") << 0 << 0 << u"MLChB_UtilizzaStampeWord"_s << u"1010"_s;
    QTest::newRow("Excel applica la regola Word") << 0 << 1 << u"MLChB_ExcelStatisticheElenchi"_s << u"0000"_s;
    QTest::newRow("diretta tolta") << 1 << 1 << u"MLChB_StampaDirettamente"_s << u"1010"_s;
    QTest::newRow("diretta messa") << 1 << 0 << u"MLChB_StampaDirettamente"_s << u"1111"_s;
}

void TestImpostazioni::regoleStampa()
{
    QFETCH(int, word);
    QFETCH(int, diretta);
    QFETCH(QString, clic);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET REPORT_WORD = %1, STAMPAREPORT = %2"_s.arg(word).arg(diretta));
    QString stato;
    IN_IMPOSTAZIONI(u"admin"_s, {
        if (!clic.isEmpty())
            Spunta(f, clic.toLatin1().constData());
        const auto cifra = [](bool b) { return b ? u'1' : u'0'; };
        stato += cifra(Trova<QCheckBox>(f, "MLChB_UtilizzaStampeWord")->isChecked());
        stato += cifra(Trova<QCheckBox>(f, "MLChB_StampaDirettamente")->isChecked());
        stato += cifra(Trova<QCheckBox>(f, "MLChB_StampaDirettamente")->isEnabled());
        const bool copie = Trova<QWidget>(f, "MLE_NrCopie")->isEnabled();
        QCOMPARE(Trova<QWidget>(f, "L_NrCopie")->isEnabled(), copie);
        stato += cifra(copie);
    });
    QCOMPARE(stato, atteso);
}

void TestImpostazioni::caricaScanner_data()
{
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<int>("dpiX");
    QTest::addColumn<int>("dpiY");
    QTest::addColumn<QString>("attesi"); // selected SANE name, then the two resolutions shown
    QTest::newRow("presente") << u"test:0"_s << 300 << 150 << u"test:0 300 150"_s;
    QTest::newRow("maiuscole diverse") << u"TEST:0"_s << 300 << 150 << u"test:0 300 150"_s;
    QTest::newRow("risoluzioni a zero") << u"test:0"_s << 0 << -1 << u"test:0 96 96"_s;
    QTest::newRow("non trovato") << u"scanner-assente"_s << 300 << 300 << u" 0 0"_s;
}

void TestImpostazioni::caricaScanner()
{
    QFETCH(QString, memorizzato);
    QFETCH(int, dpiX);
    QFETCH(int, dpiY);
    QFETCH(QString, attesi);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET SCANNERGUID = '%1', SCANNERDPIX = %2, SCANNERDPIY = %3"_s.arg(memorizzato)
                        .arg(dpiX)
                        .arg(dpiY));
    QString mostrati;
    IN_IMPOSTAZIONI(u"admin"_s, {
        MostraSchedaScanner(f);
        auto* combo = Trova<QComboBox>(f, "MLCB_Scanner");
        mostrati = combo->currentData().toString() + u' ' + Testo(f, "MLE_DpiX") + u' ' + Testo(f, "MLE_DpiY");
    });
    QCOMPARE(mostrati, attesi);
    // Closing stores what was shown: an unknown scanner becomes no scanner with resolutions 0.
    const QList<QVariantList> riga = db.righe(u"SELECT SCANNERGUID, SCANNERDPIX, SCANNERDPIY FROM SETTINGS"_s);
    QCOMPARE(riga.at(0).at(0).toString() + u' ' + riga.at(0).at(1).toString() + u' ' + riga.at(0).at(2).toString(),
             attesi);
}

// Choosing a scanner sets a resolution of exactly "0" to 96 and leaves any other.
void TestImpostazioni::sceltaScanner()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET SCANNERGUID = '', SCANNERDPIX = 0, SCANNERDPIY = 0"_s);
    IN_IMPOSTAZIONI(u"admin"_s, {
        MostraSchedaScanner(f);
        Scrivi(f, "MLE_DpiY", u"300"_s);
        auto* combo = Trova<QComboBox>(f, "MLCB_Scanner");
        QVERIFY(combo->count() >= 1);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(Testo(f, "MLE_DpiX"), u"96"_s);
        QCOMPARE(Testo(f, "MLE_DpiY"), u"300"_s);
    });
    QCOMPARE(db.valore(u"SELECT SCANNERDPIX || ' ' || SCANNERDPIY || ' ' || SCANNERGUID FROM SETTINGS"_s).toString(),
             u"96 300 test:0"_s);
}

// SANE is asked for its devices only when the tab is first shown (probing takes seconds): until then the stored
// device is the current choice, and a window closed without the tab opened stores the row's scanner unchanged,
// even one that is not attached now.
void TestImpostazioni::scannerElencatiAllaScheda()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET SCANNERGUID = 'scanner-assente', SCANNERDPIX = 0, SCANNERDPIY = 600"_s);
    const int prima = TF_Impostazioni::ElenchiScanner();
    IN_IMPOSTAZIONI(u"admin"_s, {
        QCOMPARE(TF_Impostazioni::ElenchiScanner(), prima);
        auto* combo = Trova<QComboBox>(f, "MLCB_Scanner");
        QCOMPARE(combo->currentData().toString(), u"scanner-assente"_s);
        Trova<QTabWidget>(f, "PC_Impostazioni")->setCurrentIndex(1); // another tab lists nothing
        QCOMPARE(TF_Impostazioni::ElenchiScanner(), prima);
    });
    QCOMPARE(db.valore(u"SELECT SCANNERGUID || ' ' || SCANNERDPIX || ' ' || SCANNERDPIY FROM SETTINGS"_s).toString(),
             u"scanner-assente 0 600"_s);
    IN_IMPOSTAZIONI(u"admin"_s, {
        MostraSchedaScanner(f);
        QCOMPARE(TF_Impostazioni::ElenchiScanner(), prima + 1);
        QVERIFY(Trova<QComboBox>(f, "MLCB_Scanner")->findData(u"test:0"_s) >= 0);
        // Back and forth: listed once.
        Trova<QTabWidget>(f, "PC_Impostazioni")->setCurrentIndex(0);
        MostraSchedaScanner(f);
        QCOMPARE(TF_Impostazioni::ElenchiScanner(), prima + 1);
    });
}

// Every field typed is stored on closing and read back by the next opening and by the loaders of the prints and
// of new records; texts with apostrophes and an emptied copies field (0) included.
void TestImpostazioni::salvaERilegge()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString anamnesi = u"Nega patologie dell'infanzia.\nFumo: no"_s;
    IN_IMPOSTAZIONI(u"admin"_s, {
        Scrivi(f, "MLE_PathDocumenti", db.cartella());
        Spunta(f, "MLChB_UtilizzaStampeWord");
        Spunta(f, "MLChB_StampaDirettamente");
        Scrivi(f, "MLE_NrCopie", u"2x"_s); // the letter is not taken
        Spunta(f, "MLChB_ExcelStatisticheElenchi");
        Scrivi(f, "MLE_StudioNome", u"Studio Medico Sportivo D'Amico"_s);
        Scrivi(f, "MLE_StudioIndirizzo", u"Via Roma 1, Imola"_s);
        Scrivi(f, "MLE_StudioPartitaIva", u"01234567890"_s);
        Scrivi(f, "MLE_StudioTelefono", u"0542 123456"_s);
        Scrivi(f, "MLM_AnamnesiFamiliare", u"Nega patologie dell'infanzia."_s);
        QTest::keyClick(Trova<QWidget>(f, "MLM_AnamnesiFamiliare"), Qt::Key_Return);
        QTest::keyClicks(Trova<QWidget>(f, "MLM_AnamnesiFamiliare"), u"Fumo: no"_s);
        Scrivi(f, "MLM_Arti", u"Nella norma"_s);
        // The rules' terms: one changed, the others left empty for the rule's own.
        Scrivi(f, "MLE_GiorniSospensione", u"45"_s);
        Scrivi(f, "MLE_GiorniAvvisoNonIdoneita", QString());
    });
    QCOMPARE(LeggiGiorniSospensione(), 45);
    QCOMPARE(LeggiGiorniAvvisi().normale, 5);
    QCOMPARE(LeggiGiorniAvvisi().disabile, 15);
    QCOMPARE(LeggiAnniConservazione(), 5);
    TSettingStampe stampe;
    QVERIFY(CaricaSettingStampe(stampe));
    QCOMPARE(stampe.PathDocumenti, db.cartella() + u"/Documenti"_s);
    QVERIFY(stampe.UtilizzaWord && stampe.StampaDiretta && stampe.UtilizzaExcel);
    QCOMPARE(stampe.NumeroCopie, 2);
    QCOMPARE(
        QStringList({stampe.StudioNome, stampe.StudioIndirizzo, stampe.StudioPartitaIva, stampe.StudioTelefono}),
        QStringList({u"Studio Medico Sportivo D'Amico"_s, u"Via Roma 1, Imola"_s, u"01234567890"_s, u"0542 123456"_s}));
    TSettingsDefault predefiniti;
    QVERIFY(CaricaSettingsDefault(predefiniti));
    QCOMPARE(predefiniti.AnamnesiFamiliare.toString(), anamnesi);
    QCOMPARE(predefiniti.Arti.toString(), u"Nella norma"_s);
    IN_IMPOSTAZIONI(u"admin"_s, {
        QCOMPARE(Testo(f, "MLM_AnamnesiFamiliare"), anamnesi);
        QCOMPARE(Testo(f, "MLE_StudioNome"), u"Studio Medico Sportivo D'Amico"_s);
        QCOMPARE(Testo(f, "MLE_NrCopie"), u"2"_s);
        Scrivi(f, "MLE_NrCopie", QString());
    });
    QCOMPARE(db.conta(u"SELECT NUMEROCOPIESTAMPA FROM SETTINGS"_s), 0);
    QVERIFY(TestMessaggi::testi().isEmpty());
}

void TestImpostazioni::cartellaScelta()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    TestSceltaFile::rispondi(QString()); // cancelled: unchanged
    TestSceltaFile::rispondi(u"/srv/studio"_s);
    IN_IMPOSTAZIONI(u"admin"_s, {
        Scrivi(f, "MLE_PathDocumenti", u"/dati"_s);
        Clic(f, "PBB_SfogliaPathDocumenti");
        QCOMPARE(Testo(f, "MLE_PathDocumenti"), u"/dati"_s);
        Clic(f, "PBB_SfogliaPathDocumenti");
        QCOMPARE(Testo(f, "MLE_PathDocumenti"), u"/srv/studio"_s);
    });
    QCOMPARE(TestSceltaFile::titoli(), QStringList({u"Seleziona Cartella"_s, u"Seleziona Cartella"_s}));
    QCOMPARE(db.valore(u"SELECT PATHDOCUMENTI FROM SETTINGS"_s).toString(), u"/srv/studio"_s);
}

// No settings row: the controls keep their initial values, and closing creates the row.
void TestImpostazioni::senzaRiga()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"DELETE FROM SETTINGS"_s);
    IN_IMPOSTAZIONI(u"admin"_s, {
        QCOMPARE(Testo(f, "MLE_NrCopie"), u"0"_s);
        QCOMPARE(Testo(f, "MLE_DpiX"), u"0"_s);
        QVERIFY(!Trova<QCheckBox>(f, "MLChB_UtilizzaStampeWord")->isChecked());
        Scrivi(f, "MLE_StudioNome", u"Studio"_s);
    });
    QCOMPARE(db.valore(u"SELECT COUNT(*) || ' ' || MAX(ID) || ' ' || MAX(STUDIONOME) FROM SETTINGS"_s).toString(),
             u"1 1 Studio"_s);
}

// A save the database refuses is said; "No" keeps the window with what was typed, "Sì" closes it, and nothing
// of the settings nor of the base-table defaults was written.
void TestImpostazioni::salvataggioFallito()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"CREATE EXCEPTION E_PROVA 'impostazioni bloccate'"_s);
    QVERIFY_SQL(db, u"CREATE TRIGGER T_PROVA FOR SETTINGS BEFORE UPDATE AS BEGIN EXCEPTION E_PROVA; END"_s);
    TestMessaggi::rispondi(IDB_OK);
    TestMessaggi::rispondi(IDB_NO);
    TestMessaggi::rispondi(IDB_OK);
    TestMessaggi::rispondi(IDB_SI);
    bool apertaDopoNo = false;
    IN_IMPOSTAZIONI(u"admin"_s, {
        Scrivi(f, "MLE_StudioNome", u"Nuovo nome"_s);
        f->close();
        apertaDopoNo = f->isVisible() && Testo(f, "MLE_StudioNome") == u"Nuovo nome"_s;
    });
    QVERIFY(apertaDopoNo);
    const QStringList testi = TestMessaggi::testi();
    QCOMPARE(testi.size(), 4);
    QVERIFY2(testi.at(0).startsWith(u"Errori occorsi : "_s) && testi.at(0).contains(u"impostazioni bloccate"_s),
             qPrintable(testi.at(0)));
    QCOMPARE(testi.at(1), u"Le impostazioni non sono state salvate. Chiudere comunque la finestra?"_s);
    QVERIFY(db.valore(u"SELECT STUDIONOME FROM SETTINGS"_s).toString().isEmpty());
}

// Closing with a base-table kind chosen stores its default tick, in the same save as the settings.
void TestImpostazioni::predefinitoTabellaBase()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    int id = 0;
    IN_IMPOSTAZIONI(u"admin"_s, {
        // The last kind taken from the combo's open list, as a click in it does.
        auto* tipi = Trova<QComboBox>(f, "MLCB_TipoTabellaBase");
        tipi->setFocus();
        tipi->showPopup();
        tipi->view()->setCurrentIndex(tipi->model()->index(tipi->count() - 1, 0));
        QTest::keyClick(tipi->view(), Qt::Key_Return);
        auto* griglia = Trova<QTableWidget>(f, "ASG_TabelleBase");
        QVERIFY(griglia->rowCount() >= 2);
        // The last row's box ticked from the keyboard: it becomes the kind's only default.
        const int ultima = griglia->rowCount() - 1;
        id = griglia->item(ultima, 0)->data(Qt::UserRole).toInt();
        griglia->setFocus();
        griglia->setCurrentCell(ultima, 1);
        QTest::keyClick(griglia, Qt::Key_Space);
    });
    QVERIFY(id > 0);
    QCOMPARE(db.conta(u"SELECT ISDEFAULT FROM TABELLABASE WHERE ID = %1"_s.arg(id)), 1);
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM TABELLABASE WHERE ISDEFAULT = 1 AND TIPOTABELLAID = (SELECT "
                      "TIPOTABELLAID FROM TABELLABASE WHERE ID = %1)"_s.arg(id)),
             1);
}

QTEST_MAIN(TestImpostazioni)
#include "tst_impostazioni.moc"
