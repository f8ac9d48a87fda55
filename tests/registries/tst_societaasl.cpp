// The two registry window patterns, through the clubs and the health authorities: what a save writes (and under
// which key), what it refuses, how the lists load, refresh, search and refuse to delete what is still referred to.
#include "SupportoRegistri.h"
#include "registries/frmAsl.h"
#include "registries/frmElencoAsl.h"
#include "registries/frmElencoSocieta.h"
#include "registries/frmSocieta.h"
#include "shell/ML_Memo.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemView>
#include <QCompleter>

using namespace ProvaRegistri;
using namespace Qt::StringLiterals;

// Qt Test case: QTEST_MAIN runs each private slot as a test function, and a slot ending in _data
// fills a table of named rows. The same-named test then runs once per row and reads each column
// with QFETCH.
class TestSocietaAsl : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void nuovaSocieta();
    void chiaviDallaSequenza();
    void modificaSocieta();
    void modificaDiUnaSocietaEliminata();
    void validazione();
    void annullaEdEsc();
    void tabDallaTastiera();
    void elencoVuoto();
    void eliminazione_data();
    void eliminazione();
    void ricercaSocieta_data();
    void ricercaSocieta();
    void nuovaAslDiventaCorrente();
    void modificaDallaTastiera();
    void comuneSede_data();
    void comuneSede();
    void comuneSceltoDallElenco();
};

// A new club with every field: the apostrophe of the name is stored as typed, the e-mail in small letters, and the
// window reopened on it shows what was typed.
void TestSocietaAsl::nuovaSocieta()
{
    // Each test builds its own database. The expectations rely on it starting with no clubs or
    // authorities, so the first key handed out is 1.
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The callback is armed before ApriSocieta, which returns only once the window has closed,
    // with its outcome. ATTENDI_FINESTRA then waits for the callback to have run.
    FinestraModale<TF_Societa> finestra([](TF_Societa* f) {
        QCOMPARE(f->windowTitle(), u"Societa"_s);
        // Typed in small letters; the expected row further down has it in capitals with the
        // apostrophe kept.
        Scrivi(f, "MLE_RagioneSociale", u"a.s.d. d'angelo"_s);
        Scrivi(f, "MLE_ComSlg", u"padova"_s);
        Scrivi(f, "MLE_PrvSlg", u"pd"_s);
        Scrivi(f, "MLE_IndSlg", u"Via dell'Arena 1"_s);
        // The VAT number is stored in capitals: "it01234567890" becomes "IT01234567890".
        Scrivi(f, "MLE_ParIva", u"it01234567890"_s);
        Scrivi(f, "MLE_Telefono", u"049123456"_s);
        // Nineteen digits are typed but only fifteen are kept: "0491234567890123456" becomes
        // "049123456789012".
        Scrivi(f, "MLE_Fax", u"0491234567890123456"_s);
        // Mixed case is typed, and the stored e-mail is all small letters.
        Scrivi(f, "MLE_Email", u"Info@DAngelo.IT"_s);
        Scrivi(f, "MLE_NomeRef", u"Mario Rossi"_s);
        Scrivi(f, "MLE_TelRef", u"3331234567"_s);
        Scrivi(f, "MLM_Note", u"Nota con 'apici'"_s);
        Clic(f, "PSB_Salva");
    });
    int id = 0;
    // True means saved; the new record's key comes back in id.
    QVERIFY(ApriSocieta(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    // First key of an empty table.
    QCOMPARE(id, 1);
    // A clean save shows no message box at all.
    QVERIFY(TestMessaggi::mostrati().isEmpty());
    const QList<QVariantList> r = db.righe(
        u"SELECT RAGIONESOCIALE, COMUNESEDELEGALE, PROVINCIASEDELEGALE, INDIRIZZOSEDELEGALE, PARTITAIVA, TELEFONO, "
        "FAX, EMAIL, REFERENTE, TELEFONOREFERENTE, NOTE FROM SOCIETA WHERE ID = 1"_s);
    QCOMPARE(r.size(), 1);
    // Listed in the SELECT's column order. Name, town, province and VAT number are in capitals.
    // Address, phones, referent and notes are as typed.
    const QVariantList atteso = {u"A.S.D. D'ANGELO"_s,  u"PADOVA"_s,          u"PD"_s,
                                 u"Via dell'Arena 1"_s, u"IT01234567890"_s,   u"049123456"_s,
                                 u"049123456789012"_s,  u"info@dangelo.it"_s, u"Mario Rossi"_s,
                                 u"3331234567"_s,       u"Nota con 'apici'"_s};
    // Compared as text, so the driver's variant type of each column does not matter.
    for (int i = 0; i < atteso.size(); ++i)
        QCOMPARE(r[0][i].toString(), atteso[i].toString());

    FinestraModale<TF_Societa> riaperta([](TF_Societa* f) {
        QCOMPARE(Testo(f, "MLE_RagioneSociale"), u"A.S.D. D'ANGELO"_s);
        QCOMPARE(Testo(f, "MLE_Email"), u"info@dangelo.it"_s);
        QCOMPARE(Testo(f, "MLM_Note"), u"Nota con 'apici'"_s);
        Clic(f, "PSB_Annulla");
    });
    // Opened on the same key to modify; leaving by Annulla returns false.
    QVERIFY(!ApriSocieta(tstrModify, id));
    ATTENDI_FINESTRA(riaperta);
}

// Keys come from the table's sequence: a deleted key is never handed out again, and a row written with a key of
// its own (another workstation, imported data) is stepped over.
void TestSocietaAsl::chiaviDallaSequenza()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Opens an authority window for insertion and saves it with Enter. It returns the key given,
    // or -1 when nothing was saved.
    const auto nuova = [](const QString& nome) {
        int id = 0;
        FinestraModale<TF_Asl> f([&](TF_Asl* w) {
            Scrivi(w, "MLE_Descrizione", nome);
            Tasto(Qt::Key_Return); // Enter in a one-line field saves
        });
        const bool salvata = ApriAsl(tstrInsert, id);
        // The wait runs inside a void lambda so that a bare return from a failing test macro stays
        // valid in this helper, which returns an int.
        [&] { ATTENDI_FINESTRA(f); }();
        return salvata ? id : -1;
    };
    // Empty table: key 1.
    QCOMPARE(nuova(u"ASL 1"_s), 1);
    QVERIFY_SQL(db, u"DELETE FROM ASL WHERE ID = 1"_s);
    // Key 1 was deleted yet is not handed out again: this save gets 2.
    QCOMPARE(nuova(u"ASL 2"_s), 2);
    QVERIFY_SQL(db, u"INSERT INTO ASL (ID, DESCRIZIONE) VALUES (3, 'ALTRA POSTAZIONE')"_s);
    // Key 3 was taken by a row written directly, so the sequence steps over it and gives 4.
    QCOMPARE(nuova(u"ASL 4"_s), 4);
    // Rows 2, 3 and 4 remain.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM ASL"_s), 3);
}

// Modify from the list: the UPDATE writes the record, the list rewrites its row in place.
void TestSocietaAsl::modificaSocieta()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Keys 4 and 7 are not row positions, so the modify must reach the record by its key; the
    // final SELECT reads ID 7. BETA has no province or address.
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE, COMUNESEDELEGALE, PROVINCIASEDELEGALE, "
                    "INDIRIZZOSEDELEGALE) VALUES (4, 'ALFA', 'ROMA', 'RM', 'Via Uno')"_s);
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE, COMUNESEDELEGALE) VALUES (7, 'BETA', 'MILANO')"_s);
    FinestraModale<TF_Societa> scheda([](TF_Societa* f) {
        QCOMPARE(Testo(f, "MLE_RagioneSociale"), u"BETA"_s);
        Scrivi(f, "MLE_PrvSlg", u"MI"_s);
        Scrivi(f, "MLE_IndSlg", u"Corso Due"_s);
        Clic(f, "PSB_Salva");
    });
    FinestraModale<TF_ElencoSocieta> elenco([](TF_ElencoSocieta* f) {
        auto* g = Trova<QTableView>(f, "ASG_Societa");
        // Each row is "name|town (province)|address". The parentheses appear only with a province,
        // which is why BETA shows plain "MILANO".
        QCOMPARE(Righe(g), (QStringList{u"ALFA|ROMA (RM)|Via Uno"_s, u"BETA|MILANO|"_s}));
        QVERIFY(ScegliRiga(g, u"BETA"_s));
        Clic(f, "PSB_Modifica");
        // The BETA row is rewritten with the province and address just saved; ALFA is unchanged.
        QCOMPARE(Righe(g), (QStringList{u"ALFA|ROMA (RM)|Via Uno"_s, u"BETA|MILANO (MI)|Corso Due"_s}));
        // The current row stays on the record just modified.
        QCOMPARE(RigaCorrente(g), u"BETA|MILANO (MI)|Corso Due"_s);
        Clic(f, "PSB_Esci");
    });
    ApriElencoSocieta();
    ATTENDI_FINESTRA(elenco);
    // Proves that Modifica opened the detail window.
    QVERIFY(scheda.eseguita());
    QCOMPARE(db.righe(u"SELECT PROVINCIASEDELEGALE, INDIRIZZOSEDELEGALE, RAGIONESOCIALE FROM SOCIETA WHERE ID = 7"_s),
             (QList<QVariantList>{{u"MI"_s, u"Corso Due"_s, u"BETA"_s}}));
}

// The record was deleted while its window was open: the save says so and the window keeps what was typed.
void TestSocietaAsl::modificaDiUnaSocietaEliminata()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (2, 'GAMMA')"_s);
    // Captures db by reference so the record can be deleted while its window is already open.
    FinestraModale<TF_Societa> finestra([&](TF_Societa* f) {
        // The window has already loaded GAMMA, so the save's UPDATE finds no row with key 2.
        QVERIFY(db.esegui(u"DELETE FROM SOCIETA WHERE ID = 2"_s));
        Scrivi(f, "MLE_RagioneSociale", u"GAMMA DUE"_s);
        Clic(f, "PSB_Salva");
        // The failed save neither closes the window nor clears the typed name.
        QVERIFY(f->isVisible());
        QCOMPARE(Testo(f, "MLE_RagioneSociale"), u"GAMMA DUE"_s);
        // Exactly one error-type message, with the text "Errori occorsi : " at its start.
        QCOMPARE(TestMessaggi::mostrati().size(), 1);
        QVERIFY(TestMessaggi::testi().at(0).startsWith(u"Errori occorsi : "_s));
        QCOMPARE(TestMessaggi::mostrati().at(0).tipo, tmsgErrore);
        Clic(f, "PSB_Annulla");
    });
    int id = 2;
    // The modify ends through Annulla, so it returns false.
    QVERIFY(!ApriSocieta(tstrModify, id));
    ATTENDI_FINESTRA(finestra);
    // The failed UPDATE did not put the deleted record back.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM SOCIETA"_s), 0);
}

// A club without a name and an authority without a description are refused with an information
// message naming the empty field. Neither window closes on the refusal, and nothing is written.
void TestSocietaAsl::validazione()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_Societa> societa([](TF_Societa* f) {
        // Only the town is filled; the required name stays empty.
        Scrivi(f, "MLE_ComSlg", u"ROMA"_s);
        Clic(f, "PSB_Salva");
        QVERIFY(f->isVisible());
        f->done(QDialog::Rejected); // leaves without the question that annullaEdEsc covers
    });
    int id = 0;
    QVERIFY(!ApriSocieta(tstrInsert, id));
    ATTENDI_FINESTRA(societa);
    FinestraModale<TF_Asl> asl([](TF_Asl* f) {
        // Save on an untouched authority window. Annulla then closes it with no question, since
        // nothing was typed.
        Clic(f, "PSB_Salva");
        Clic(f, "PSB_Annulla");
    });
    QVERIFY(!ApriAsl(tstrInsert, id));
    ATTENDI_FINESTRA(asl);
    // Each refusal is a heading, then one line per missing field, each ending in CRLF.
    QCOMPARE(TestMessaggi::testi(),
             (QStringList{u"Non è possibile salvare i dati : \r\nRagione sociale non valorizzata.\r\n"_s,
                          u"Non è possibile salvare i dati : \r\nDescrizione non valorizzata.\r\n"_s}));
    QCOMPARE(TestMessaggi::mostrati().at(0).tipo, tmsgInformazione);
    // Neither table received a row.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM SOCIETA"_s) + db.conta(u"SELECT COUNT(*) FROM ASL"_s), 0);
}

// "&Annulla" (Alt+A) and Escape ask before what was typed is lost, "No" first (Enter keeps the window), and close
// without writing on "Sì"; a window left as it was opened closes without a question.
void TestSocietaAsl::annullaEdEsc()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString domanda = u"Le modifiche non sono state salvate e andranno perse.\r\nUscire senza salvare?"_s;
    // The whole scenario runs twice: once closing through the Alt+A mnemonic of PSB_Annulla, once
    // through Escape.
    for (const bool esc : {false, true}) {
        const auto chiudi = [esc] {
            if (esc)
                Tasto(Qt::Key_Escape);
            else
                QVERIFY(Mnemonico("PSB_Annulla", u'A'));
        };
        FinestraModale<TF_Asl> f([&](TF_Asl* w) {
            Scrivi(w, "MLE_Descrizione", u"DA NON SALVARE"_s);
            // No answer is queued yet, so the question takes its default, the first of its
            // buttons. The window stays open with its text.
            chiudi();
            QVERIFY(w->isVisible());
            QCOMPARE(TestMessaggi::mostrati().value(0).bottoni,
                     (QStringList{DidascaliaBottone(IDB_NO), DidascaliaBottone(IDB_SI)}));
            QCOMPARE(Testo(w, "MLE_Descrizione"), u"DA NON SALVARE"_s);
            // Queues "Sì" for the next question; the second close then really closes.
            TestMessaggi::rispondi(IDB_SI);
            chiudi();
            QVERIFY(!w->isVisible());
        });
        int id = 0;
        QVERIFY(!ApriAsl(tstrInsert, id));
        ATTENDI_FINESTRA(f);
        // The window did not outlive its callback.
        QVERIFY(!f.lasciataAperta());
        // One question per close attempt, both with the same text.
        QCOMPARE(TestMessaggi::testi(), (QStringList{domanda, domanda}));
        // Clears the recorded messages so the untouched club window can be shown to ask nothing.
        TestMessaggi::svuota();
        // Nothing was typed in this window, so a single close ends it with no question.
        FinestraModale<TF_Societa> intatta([&](TF_Societa* w) {
            chiudi();
            QVERIFY(!w->isVisible());
        });
        QVERIFY(!ApriSocieta(tstrInsert, id));
        ATTENDI_FINESTRA(intatta);
        QVERIFY(!intatta.lasciataAperta());
        QCOMPARE(TestMessaggi::testi(), QStringList());
    }
    // Neither pass wrote an authority.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM ASL"_s), 0);
}

// Tab order of the authority window, and the postcode field's filter on what can be typed.
void TestSocietaAsl::tabDallaTastiera()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_Asl> f([](TF_Asl* w) {
        QStringList visitati;
        // Records the focused widget before each of the eleven Tab presses. The first is the
        // widget focused when the window opens, MLE_Descrizione.
        for (int i = 0; i < 11; ++i) {
            visitati << QApplication::focusWidget()->objectName();
            Tasto(Qt::Key_Tab);
        }
        QCOMPARE(visitati, (QStringList{u"MLE_Descrizione"_s, u"MLE_ComSlg"_s, u"MLE_PrvSlg"_s, u"MLE_CapSlg"_s,
                                        u"MLE_IndSlg"_s, u"MLE_Telefono"_s, u"MLE_Fax"_s, u"MLE_Email"_s,
                                        u"MLE_NomeRef"_s, u"PSB_Salva"_s, u"PSB_Annulla"_s}));
        // The postcode takes digits only.
        Scrivi(w, "MLE_CapSlg", u"35A12X9"_s);
        // Letters are dropped as typed: "35A12X9" keeps only "35129".
        QCOMPARE(Testo(w, "MLE_CapSlg"), u"35129"_s);
        Clic(w, "PSB_Annulla");
    });
    int id = 0;
    // Its result is ignored; only the window's behaviour is checked here.
    ApriAsl(tstrInsert, id);
    ATTENDI_FINESTRA(f);
}

// An empty registry shows one blank row; modify and delete on it ask for a selection (delete after its question).
void TestSocietaAsl::elencoVuoto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_ElencoSocieta> elenco([](TF_ElencoSocieta* f) {
        QCOMPARE(f->windowTitle(), u"Elenco Societa"_s);
        QVERIFY(f->findChild<QWidget*>(u"PSB_Nuovo"_s)); // clubs are added here too
        auto* g = Trova<QTableView>(f, "ASG_Societa");
        // One blank row with three empty columns prints as "||".
        QCOMPARE(Righe(g), QStringList{u"||"_s});
        // With no record, Modifica reports at once that no club is selected.
        Clic(f, "PSB_Modifica");
        // Queues "Sì" so that the delete question is passed and the missing selection is reported
        // after it.
        TestMessaggi::rispondi(IDB_SI);
        Clic(f, "PSB_Elimina");
        Clic(f, "PSB_Esci");
    });
    ApriElencoSocieta();
    ATTENDI_FINESTRA(elenco);
    QCOMPARE(TestMessaggi::testi(),
             (QStringList{u"Selezionare una Società."_s,
                          u"Sei sicuro di voler eliminare la Società correntemente selezionata?"_s,
                          u"Selezionare una Societa."_s}));
    // The second message is the delete question, with "No" as its first button.
    QCOMPARE(TestMessaggi::mostrati().at(1).tipo, tmsgDomanda);
    QCOMPARE(TestMessaggi::mostrati().at(1).bottoni,
             (QStringList{DidascaliaBottone(IDB_NO), DidascaliaBottone(IDB_SI)}));
}

// For the health authority or the club, references are added, one deletion is attempted and its
// refusal recorded. Optionally some references are then removed and a second attempt follows.
void TestSocietaAsl::eliminazione_data()
{
    QTest::addColumn<bool>("asl");
    QTest::addColumn<QStringList>("prima");  // statements before the list opens
    QTest::addColumn<QString>("messaggio");  // the refusal; empty: deleted
    QTest::addColumn<QStringList>("poi");    // statements before a second attempt
    QTest::addColumn<QString>("messaggio2"); // the second refusal; empty: deleted

    // Athlete linked to authority 1. Its birth date appears in the refusal with day and month in
    // the other order from this SQL literal.
    const QString atleta = u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, ASL_ID) VALUES (5, 'ROSSI', "
                           "'MARIO', '03/02/1990', 1)"_s;
    // No references: the first confirmed attempt deletes.
    QTest::newRow("società libera") << false << QStringList() << QString() << QStringList() << QString();
    // The refusal lists each record as number/year. Once the records are removed, the second
    // attempt deletes.
    QTest::newRow("società in due cartelle")
        << false << QStringList{InsertCartella(3, 2023, 0, 1, 0, 0, 0), InsertCartella(12, 2024, 0, 1, 0, 0, 0)}
        << u"La società non può essere eliminata perchè referenziata nelle seguenti cartelle : \r\n3/2023\r\n12/2024\r\n"_s
        << QStringList{u"DELETE FROM CARTELLE"_s} << QString();
    // Records first; the athletes only once no record refers to the authority.
    QTest::newRow("asl in cartella e atleta")
        << true << QStringList{InsertCartella(8, 2024, 0, 0, 0, 0, 1), atleta}
        << u"La Asl non può essere eliminata perchè referenziato nelle seguenti entità : \r\nCartella : 8/2024\r\n"_s
        << QStringList{u"DELETE FROM CARTELLE"_s}
        << u"La Asl non può essere eliminata perchè referenziato nelle seguenti entità : \r\nAtleta : ROSSI MARIO nato "
           "il 02/03/1990\r\n"_s;
}

void TestSocietaAsl::eliminazione()
{
    QFETCH(bool, asl);
    QFETCH(QStringList, prima);
    QFETCH(QString, messaggio);
    QFETCH(QStringList, poi);
    QFETCH(QString, messaggio2);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Two rows named UNO and DUE in each table; UNO (key 1) is the one deleted, so DUE becomes the
    // current row.
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (1, 'UNO')"_s);
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (2, 'DUE')"_s);
    QVERIFY_SQL(db, u"INSERT INTO ASL (ID, DESCRIZIONE) VALUES (1, 'UNO')"_s);
    QVERIFY_SQL(db, u"INSERT INTO ASL (ID, DESCRIZIONE) VALUES (2, 'DUE')"_s);
    // References are written before the list opens, so its first load already sees them.
    for (const QString& s : prima)
        QVERIFY_SQL(db, s);
    const QString tabella = asl ? u"ASL"_s : u"SOCIETA"_s;
    const char* griglia = asl ? "ASG_Asl" : "ASG_Societa";

    // A first answer "No" deletes nothing and checks nothing.
    TestMessaggi::rispondi(IDB_NO);
    // Consumed by the second press: after "Sì" the references are checked.
    TestMessaggi::rispondi(IDB_SI);
    const auto prova = [&](QDialog* f) {
        auto* g = Trova<QTableView>(f, griglia);
        QVERIFY(ScegliRiga(g, u"UNO"_s));
        Clic(f, "PSB_Elimina");
        // After the "No" only the question has been recorded: no refusal, nothing checked.
        QCOMPARE(TestMessaggi::testi().size(), 1);
        Clic(f, "PSB_Elimina");
        if (!messaggio.isEmpty()) {
            QCOMPARE(TestMessaggi::testi().last(), messaggio);
            // A refused deletion leaves both rows in the grid.
            QCOMPARE(Righe(g).size(), 2);
            // Removed from inside the open window, so the next attempt's check sees the change.
            for (const QString& s : poi)
                QVERIFY(db.esegui(s));
            // Each question consumes one queued answer, so the third attempt needs its own "Sì".
            TestMessaggi::rispondi(IDB_SI);
            Clic(f, "PSB_Elimina");
            if (!messaggio2.isEmpty())
                QCOMPARE(TestMessaggi::testi().last(), messaggio2);
        }
        // Whether the final attempt deleted. For "società libera" messaggio2 is empty, giving 1
        // row with DUE current. For "asl in cartella e atleta" the second refusal keeps 2 rows
        // with UNO current.
        const bool eliminata = messaggio2.isEmpty();
        QCOMPARE(Righe(g).size(), eliminata ? 1 : 2);
        // Only the name is set, so the town and address columns print empty.
        QCOMPARE(RigaCorrente(g), eliminata ? u"DUE||"_s : u"UNO||"_s);
        Clic(f, "PSB_Esci");
    };
    // The test body only needs a QDialog, so the same lambda drives both list windows.
    if (asl) {
        FinestraModale<TF_ElencoAsl> f(prova);
        ApriElencoAsl();
        ATTENDI_FINESTRA(f);
    } else {
        FinestraModale<TF_ElencoSocieta> f(prova);
        ApriElencoSocieta();
        ATTENDI_FINESTRA(f);
    }
    // Key 1 survives only when the last attempt was refused; key 2 is never touched.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM "_s + tabella + u" WHERE ID = 1"_s), messaggio2.isEmpty() ? 0 : 1);
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM "_s + tabella + u" WHERE ID = 2"_s), 1);
}

void TestSocietaAsl::ricercaSocieta_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("visibili");
    // An empty search leaves every club visible.
    QTest::newRow("tutte") << QString()
                           << QStringList{u"A.S.D. DE LUCA"_s, u"DEXLUCA"_s, u"POL. LUCANA"_s, u"DE-LUCA"_s};
    // The text can match anywhere in the name, not only at its start.
    QTest::newRow("dentro il nome") << u"LUCA"_s
                                    << QStringList{u"A.S.D. DE LUCA"_s, u"DEXLUCA"_s, u"POL. LUCANA"_s, u"DE-LUCA"_s};
    // The blank is a blank here (the athlete list alone takes it for any character).
    QTest::newRow("con uno spazio") << u"DE LUCA"_s << QStringList{u"A.S.D. DE LUCA"_s};
    // "?" stands for exactly one character: the blank, the X and the hyphen all match. "POL.
    // LUCANA" has no such character between DE and LUCA.
    QTest::newRow("jolly") << u"DE?LUCA"_s << QStringList{u"A.S.D. DE LUCA"_s, u"DEXLUCA"_s, u"DE-LUCA"_s};
    // No name matches, so the grid shows nothing.
    QTest::newRow("nessuna") << u"ZETA"_s << QStringList();
}

// Typing narrows the list at every key; emptying the box shows every row again.
void TestSocietaAsl::ricercaSocieta()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, visibili);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    int id = 0;
    for (const QString& nome : {u"A.S.D. DE LUCA"_s, u"DEXLUCA"_s, u"POL. LUCANA"_s, u"DE-LUCA"_s})
        QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (%1, %2)"_s.arg(++id).arg(QuotaSQL(nome)));
    FinestraModale<TF_ElencoSocieta> elenco([&](TF_ElencoSocieta* f) {
        auto* g = Trova<QTableView>(f, "ASG_Societa");
        // The list opens with focus in the search box.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"MLE_Ricerca"_s);
        // Typed in small letters against names stored in capitals, so matching ignores case.
        QTest::keyClicks(QApplication::focusWidget(), testo.toLower());
        QStringList nomi;
        for (const QString& r : Righe(g))
            nomi << r.section(u'|', 0, 0);
        // The grid is ordered by name. For "jolly" the sorted expectation is "A.S.D. DE LUCA",
        // "DE-LUCA", "DEXLUCA", since "-" comes before "X".
        QStringList attesi = visibili;
        std::sort(attesi.begin(), attesi.end());
        QCOMPARE(nomi, attesi);
        // Enter in the search box does not close the list, even when no row is shown.
        Tasto(Qt::Key_Return);
        QVERIFY(f->isVisible());
        // Emptying the box brings all four clubs back.
        Scrivi(f, "MLE_Ricerca", QString());
        QCOMPARE(Righe(g).size(), 4);
        // Escape closes the list; lasciataAperta confirms it.
        Tasto(Qt::Key_Escape);
    });
    ApriElencoSocieta();
    ATTENDI_FINESTRA(elenco);
    QVERIFY(!elenco.lasciataAperta());
}

// The list is ordered by description, yet the record just added is the current row.
void TestSocietaAsl::nuovaAslDiventaCorrente()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Descriptions "ASL 01" to "ASL 30" are zero-padded, so text order matches number order.
    for (int i = 1; i <= 30; ++i)
        QVERIFY_SQL(db, u"INSERT INTO ASL (ID, DESCRIZIONE) VALUES (%1, 'ASL %2')"_s.arg(i).arg(i, 2, 10, QChar(u'0')));
    FinestraModale<TF_Asl> scheda([](TF_Asl* f) {
        Scrivi(f, "MLE_Descrizione", u"ASL 15 BIS"_s);
        Scrivi(f, "MLE_ComSlg", u"PADOVA"_s);
        Scrivi(f, "MLE_PrvSlg", u"PD"_s);
        // Alt+S saves in the detail window; in the list the same letter is PSB_Esci's mnemonic.
        QVERIFY(Mnemonico("PSB_Salva", u'S'));
    });
    FinestraModale<TF_ElencoAsl> elenco([](TF_ElencoAsl* f) {
        QVERIFY(Mnemonico("PSB_Nuovo", u'N'));
        auto* g = Trova<QTableView>(f, "ASG_Asl");
        // Thirty rows plus the new one. "ASL 15 BIS" sorts right after "ASL 15", at row index 15,
        // since "ASL 01" is at 0.
        QCOMPARE(Righe(g).size(), 31);
        QCOMPARE(RigaCorrente(g), u"ASL 15 BIS|PADOVA (PD)|"_s);
        QCOMPARE(g->currentIndex().row(), 15);
        QVERIFY(Mnemonico("PSB_Esci", u'S'));
    });
    ApriElencoAsl();
    ATTENDI_FINESTRA(elenco);
    QVERIFY(scheda.eseguita());
    QVERIFY(!elenco.lasciataAperta());
}

// From the keyboard alone: arrows from the search box into the grid, Enter modifies the current row.
void TestSocietaAsl::modificaDallaTastiera()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (1, 'ALFA')"_s);
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (2, 'BETA')"_s);
    QVERIFY_SQL(db, u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (3, 'GAMMA')"_s);
    FinestraModale<TF_Societa> scheda([](TF_Societa* f) {
        QCOMPARE(Testo(f, "MLE_RagioneSociale"), u"BETA"_s);
        Tasto(Qt::Key_Escape);
    });
    FinestraModale<TF_ElencoSocieta> elenco([](TF_ElencoSocieta* f) {
        // One Down from the search box moves the focus into the grid and lands on the second row,
        // BETA.
        Tasto(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"ASG_Societa"_s);
        QCOMPARE(RigaCorrente(Trova<QTableView>(f, "ASG_Societa")), u"BETA||"_s);
        // Enter opens BETA for modification. The detail window's Escape closes it unchanged, and
        // the next Escape closes the list.
        Tasto(Qt::Key_Return);
        Tasto(Qt::Key_Escape);
    });
    ApriElencoSocieta();
    ATTENDI_FINESTRA(elenco);
    QVERIFY(scheda.eseguita());
    QVERIFY(!elenco.lasciataAperta());
}

void TestSocietaAsl::comuneSede_data()
{
    QTest::addColumn<bool>("asl");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia"); // typed before the town is left
    QTest::addColumn<QString>("provinciaAttesa");
    QTest::addColumn<QString>("capAtteso"); // health authority only; the club has no postcode

    // A known town fills its province.
    QTest::newRow("società: trovato") << false << u"PADOVA"_s << QString() << u"PD"_s << QString();
    // An unknown town empties the province typed before it.
    QTest::newRow("società: sconosciuto svuota") << false << u"XYZ"_s << u"RM"_s << QString() << QString();
    // Small letters and a trailing apostrophe still find the town; its province is CT.
    QTest::newRow("società: scritto con l'apostrofo") << false << u"paterno'"_s << QString() << u"CT"_s << QString();
    // Of two towns with the same name, the province already shown decides.
    QTest::newRow("società: omonimo della provincia") << false << u"PATERNO"_s << u"CT"_s << u"CT"_s << QString();
    // The lookup replaces both the typed province RM and the preset postcode 00100 with the town's
    // own.
    QTest::newRow("asl: trovato") << true << u"ABANO TERME"_s << u"RM"_s << u"PD"_s << u"35031"_s;
    // A city with a postcode per district: none written over the user's.
    QTest::newRow("asl: più CAP") << true << u"PADOVA"_s << u"RM"_s << u"PD"_s << QString();
    // An unknown town empties the postcode too.
    QTest::newRow("asl: sconosciuto svuota") << true << u"XYZ"_s << u"RM"_s << QString() << QString();
}

// Leaving the town: province (and postcode) of the town found, emptied for a town not known.
void TestSocietaAsl::comuneSede()
{
    QFETCH(bool, asl);
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, provinciaAttesa);
    QFETCH(QString, capAtteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const auto prova = [&](QDialog* f) {
        // The province is written first so the test can see whether leaving the town replaces or
        // empties it.
        Scrivi(f, "MLE_PrvSlg", provincia);
        if (asl)
            Scrivi(f, "MLE_CapSlg", u"00100"_s);
        Scrivi(f, "MLE_ComSlg", comune);
        // Leaving the town field is what starts the lookup.
        Tasto(Qt::Key_Tab);
        QCOMPARE(Testo(f, "MLE_PrvSlg"), provinciaAttesa);
        if (asl)
            QCOMPARE(Testo(f, "MLE_CapSlg"), capAtteso);
        Clic(f, "PSB_Annulla");
    };
    int id = 0;
    // The test body only needs a QDialog, so the same lambda drives both detail windows.
    if (asl) {
        FinestraModale<TF_Asl> f(prova);
        ApriAsl(tstrInsert, id);
        ATTENDI_FINESTRA(f);
    } else {
        FinestraModale<TF_Societa> f(prova);
        ApriSocieta(tstrInsert, id);
        ATTENDI_FINESTRA(f);
    }
}

// The towns are offered while typing; the one taken from the list writes name, province and postcode.
void TestSocietaAsl::comuneSceltoDallElenco()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_Asl> f([](TF_Asl* w) {
        // A partial name in small letters is enough to open the completion list.
        Scrivi(w, "MLE_ComSlg", u"reggio emil"_s);
        auto* comune = Trova<QLineEdit>(w, "MLE_ComSlg");
        // Takes the popup of the completer attached to the line edit. When there is none, any
        // QCompleter under the window is used.
        QAbstractItemView* lista = comune->completer() ? comune->completer()->popup() : nullptr;
        if (!lista) {
            const auto completamenti = w->findChildren<QCompleter*>();
            QVERIFY(!completamenti.isEmpty());
            lista = completamenti.first()->popup();
        }
        // The popup appears asynchronously, so its visibility is polled until it shows or the wait
        // times out.
        QTRY_VERIFY(lista->isVisible());
        // Each entry is shown as name with the province in parentheses.
        QCOMPARE(lista->model()->index(0, 0).data().toString(), u"REGGIO NELL'EMILIA (RE)"_s);
        // Down selects the first entry and Return accepts it.
        QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        // The accepted entry writes the name without "(RE)", and the province goes to its own
        // field.
        QCOMPARE(Testo(w, "MLE_ComSlg"), u"REGGIO NELL'EMILIA"_s);
        QCOMPARE(Testo(w, "MLE_PrvSlg"), u"RE"_s);
        // A city with a postcode per district: the district's is the user's to write.
        QCOMPARE(Testo(w, "MLE_CapSlg"), QString());
        Scrivi(w, "MLE_CapSlg", u"42123"_s);
        Scrivi(w, "MLE_Descrizione", u"AUSL REGGIO"_s);
        Clic(w, "PSB_Salva");
    });
    int id = 0;
    // A confirmed save returns true and the new key in id, which the SELECT below reads.
    QVERIFY(ApriAsl(tstrInsert, id));
    ATTENDI_FINESTRA(f);
    QCOMPARE(db.righe(u"SELECT COMUNE, CAP FROM ASL WHERE ID = "_s + QString::number(id)),
             (QList<QVariantList>{{u"REGGIO NELL'EMILIA"_s, u"42123"_s}}));
}

QTEST_MAIN(TestSocietaAsl)
#include "tst_societaasl.moc"
