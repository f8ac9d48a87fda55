// The record list of the main window and its commands, driven offscreen on a fresh database.
#include "Guida.h"
#include "data/Orologio.h"

#include "data/Costanti.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "records/EsamiCartella.h"
#include "records/ModelloCartelle.h"
#include "records/frmRicercaCartelle.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/FormMain.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "statistics/frmStatistiche.h"
#include "support/FinestraModale.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {
// The exact question the delete command must ask before anything else.
const QString Domanda = QStringLiteral("Sei sicuro di voler eliminare la Cartella correntemente selezionata?");

// The main window with its list loaded, as after start-up.
struct Principale
{
    // The window is built first; the tester, made from it, is destroyed before it.
    TF_Main finestra;
    std::unique_ptr<QAbstractItemModelTester> tester;

    Principale()
    {
        // The tester is attached before the list loads, so every signal the model emits during the
        // load is checked, and any breach fails the current test.
        tester = std::make_unique<QAbstractItemModelTester>(finestra.modelloCartelle(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        finestra.CaricaElencoIniziale();
    }
    TModelloCartelle* m() { return finestra.modelloCartelle(); }
    // Finds the tool button by its object name and clicks it, as a user would.
    void clicca(const char* nome) { finestra.findChild<QToolButton*>(QString::fromLatin1(nome))->click(); }
    // Background colour of a cell, as the list model reports it through the background role.
    QColor colore(int r, int c) { return m()->index(r, c).data(Qt::BackgroundRole).value<QColor>(); }
    bool grassetto(int r, int c) { return m()->index(r, c).data(Qt::FontRole).value<QFont>().bold(); }
    QString testo(int r, int c) { return m()->index(r, c).data().toString(); }
};

// Fills the editor of a new record with what "Salva" needs, and saves.
void CompilaESalva(TF_GestioneCartella* f, const QString& idoneita, const QString& pagamento)
{
    // Athlete 2, sport 1 and doctor 1 are the rows the tests expect to find after PreparaArchivio:
    // BIANCHI ANNA, CALCIO and Verdi.
    QVERIFY(ScegliId(f->findChild<QComboBox*>(QStringLiteral("MLCB_Atleta")), 2));
    QVERIFY(ScegliId(f->findChild<QComboBox*>(QStringLiteral("MLCB_Sport")), 1));
    QVERIFY(ScegliId(f->findChild<QComboBox*>(QStringLiteral("MLCB_Dottore")), 1));
    QVERIFY(ScegliTesto(f->findChild<QComboBox*>(QStringLiteral("MLCB_Idoneita")), idoneita));
    QVERIFY(ScegliTesto(f->findChild<QComboBox*>(QStringLiteral("MLCB_StatoPagamento")), pagamento));
    // A not-fit verdict is saved with its reason.
    if (idoneita == QLatin1String("Non Idoneo"))
        f->findChild<TML_Memo*>(QStringLiteral("MLM_Diagnosi"))->setText(QStringLiteral("Cardiopatia"));
    // Salva runs with the editor still open inside FinestraModale, which waits for it to close.
    f->findChild<QAbstractButton*>(QStringLiteral("PSB_Salva"))->click();
}

// The record number the editor shows, as text.
QString NumeroNellEditor(TF_GestioneCartella* f)
{
    return f->findChild<TML_Edit*>(QStringLiteral("MLE_Numero"))->text();
}
} // namespace

// Every window test runs on the fixed day 17/05/2024, which the expected dates below are computed
// from.
class TestFormMain : public ProvaFinestre
{
    Q_OBJECT
public:
    TestFormMain() : ProvaFinestre(QDate(2024, 5, 17)) {}

private slots:
    // The base cleanup runs first, then the test fails if any window is still open, so each test
    // must close or destroy every window it opened.
    void cleanup();

    void elencoIniziale();
    void elencoVuoto();
    void nuovaCartella();
    void nuovoAnnullato();
    void modifica();
    void eliminaCartella_data();
    void eliminaCartella();
    void eliminaDaConservare_data();
    void eliminaDaConservare();
    void trovaRiga();
    void colonnaNote();
    void menuNascosto_data();
    void menuNascosto();
    void iconeDistinte();
    void inputIgnoratoDuranteIlCaricamento();
};

void TestFormMain::cleanup()
{
    ProvaFinestre::cleanup();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Four records sit around the edge of the initial list: exactly twelve months ago, one day
// earlier, today and tomorrow.
void TestFormMain::elencoIniziale()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const QDate oggi = Orologio::Oggi();
    const auto inserisci = [&](int numero, const QDate& data) {
        return db.esegui(QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                        "PRIMAVISITA) VALUES (%1, %2, %3, 12, 0, 1)")
                             .arg(numero)
                             .arg(data.year())
                             .arg(DataSQL(data)));
    };
    QVERIFY(inserisci(1, oggi.addMonths(-12)));
    QVERIFY(inserisci(2, oggi.addMonths(-12).addDays(-1)));
    QVERIFY(inserisci(3, oggi));
    QVERIFY(inserisci(4, oggi.addDays(1)));
    // With today at 17/05/2024, the list must hold 3/2024 and 1/2023 only.
    Principale p;
    // The last twelve months, today included: not the day before, not tomorrow.
    QStringList chiavi;
    for (int r = 0; r < p.m()->rowCount(); ++r)
        chiavi << QStringLiteral("%1/%2").arg(p.m()->numero(r)).arg(p.m()->anno(r));
    QStringList attese{QStringLiteral("3/%1").arg(oggi.year()), QStringLiteral("1/%1").arg(oggi.addMonths(-12).year())};
    if (oggi.year() != oggi.addMonths(-12).year())
        std::swap(attese[0], attese[1]);
    // Both lists are sorted, so the comparison does not depend on the order of the rows.
    std::sort(attese.begin(), attese.end());
    std::sort(chiavi.begin(), chiavi.end());
    QCOMPARE(chiavi, attese);
    // After loading, the first row is the current one.
    QCOMPARE(p.finestra.RigaCorrente(), 0);
}

void TestFormMain::elencoVuoto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Principale p;
    // An empty archive still shows one blank row rather than none.
    QCOMPARE(p.m()->rowCount(), 1);
    QCOMPARE(p.testo(0, 0), QString());
    // "Modifica" on the empty row opens the editor on record 0/0: nothing to show, nothing to save.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QCOMPARE(NumeroNellEditor(f), QStringLiteral("0"));
        QVERIFY(f->findChild<QComboBox*>(QStringLiteral("MLCB_Atleta"))->currentIndex() < 0);
        f->findChild<QAbstractButton*>(QStringLiteral("PSB_Annulla"))->click();
    });
    p.clicca("PSB_Modifica");
    ATTENDI_FINESTRA(editor);
    // Cancelling that editor writes neither a record nor an exam.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 0);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
}

void TestFormMain::nuovaCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    // A saved record of this year with number 1, so the new one is 2.
    QVERIFY_SQL(db, InsertCartellaSalvata(1, anno, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    Principale p;
    QCOMPARE(p.m()->rowCount(), 1);
    // The only row is white before any record is added.
    QCOMPARE(p.colore(0, 0), ColoriCartelle::Bianco);

    FinestraModale<TF_GestioneCartella> editor(
        [&](TF_GestioneCartella* f) { CompilaESalva(f, QStringLiteral("Sospeso"), QStringLiteral("Non pagato")); });
    p.clicca("PSB_Nuovo");
    ATTENDI_FINESTRA(editor);
    // Saving a complete record shows no message.
    QVERIFY(TestMessaggi::testi().isEmpty());
    // The saved record is the first row, coloured opposite to the row below it.
    QCOMPARE(p.m()->rowCount(), 2);
    QCOMPARE(p.m()->numero(0), 2);
    QCOMPARE(p.m()->anno(0), anno);
    QCOMPARE(p.testo(0, TModelloCartelle::colAtleta), QStringLiteral("BIANCHI ANNA"));
    QCOMPARE(p.testo(0, TModelloCartelle::colSport), QStringLiteral("CALCIO"));
    QCOMPARE(p.testo(0, TModelloCartelle::colDottore), QStringLiteral("Verdi"));
    QCOMPARE(p.testo(0, TModelloCartelle::colDataVisita), DataInTesto(Orologio::Oggi()));
    // Columns 0 to 4, 7 and 8 carry the row's pale colour. Idoneità and payment take colours of
    // their own, chosen by their texts.
    for (int c : {0, 1, 2, 3, 4, 7, 8})
        QCOMPARE(p.colore(0, c), ColoriCartelle::Pallido);
    // "Sospeso" and "Non pagato" both show orange and bold.
    QCOMPARE(p.colore(0, TModelloCartelle::colIdoneita), ColoriCartelle::Arancio);
    QVERIFY(p.grassetto(0, TModelloCartelle::colIdoneita));
    QCOMPARE(p.colore(0, TModelloCartelle::colPagamento), ColoriCartelle::Arancio);
    QVERIFY(p.grassetto(0, TModelloCartelle::colPagamento));
    QCOMPARE(p.m()->numero(1), 1);
    // The row below keeps white, so the colours alternate from the top.
    QCOMPARE(p.colore(1, 0), ColoriCartelle::Bianco);
    QCOMPARE(p.finestra.RigaCorrente(), 0);

    // The next one goes on top again, white over the pale one.
    FinestraModale<TF_GestioneCartella> editor2([&](TF_GestioneCartella* f) {
        CompilaESalva(f, QStringLiteral("Non Idoneo"), QStringLiteral("Da pagare società"));
    });
    p.clicca("PSB_Nuovo");
    ATTENDI_FINESTRA(editor2);
    // The second new record, number 3, is white again because the row under it is pale.
    QCOMPARE(p.m()->numero(0), 3);
    QCOMPARE(p.colore(0, 0), ColoriCartelle::Bianco);
    // "Non Idoneo" shows red and "Da pagare società" brown.
    QCOMPARE(p.colore(0, TModelloCartelle::colIdoneita), ColoriCartelle::Rosso);
    QCOMPARE(p.colore(0, TModelloCartelle::colPagamento), ColoriCartelle::Marrone);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 3);
}

void TestFormMain::nuovoAnnullato()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    // Record 6 is the highest of this year, so the editor proposes 7.
    QVERIFY_SQL(db, InsertCartellaSalvata(6, Orologio::Oggi().year(), QStringLiteral("Idoneo"), QString()));
    Principale p;
    QString primo, secondo;
    // A sport is chosen before cancelling, so the cancel must discard an editor that is no longer
    // blank.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        primo = NumeroNellEditor(f);
        QVERIFY(ScegliId(f->findChild<QComboBox*>(QStringLiteral("MLCB_Sport")), 1));
        f->findChild<QAbstractButton*>(QStringLiteral("PSB_Annulla"))->click();
    });
    p.clicca("PSB_Nuovo");
    ATTENDI_FINESTRA(editor);
    // After cancelling, the list still holds only record 6 and neither table has grown.
    QCOMPARE(p.m()->rowCount(), 1);
    QCOMPARE(p.m()->numero(0), 6);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 1);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);

    FinestraModale<TF_GestioneCartella> editor2([&](TF_GestioneCartella* f) {
        secondo = NumeroNellEditor(f);
        f->findChild<QAbstractButton*>(QStringLiteral("PSB_Annulla"))->click();
    });
    // From the keyboard: the user goes on from the list, not from the button that opened the editor.
    p.finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.finestra));
    auto* nuovo = p.finestra.findChild<QToolButton*>(QStringLiteral("PSB_Nuovo"));
    nuovo->setFocus();
    // Focus is on the button when it is clicked, so the check below proves that focus moves to the
    // list afterwards.
    nuovo->click();
    ATTENDI_FINESTRA(editor2);
    QCOMPARE(p.finestra.focusWidget(), p.finestra.ASG_Cartelle);
    QCOMPARE(primo, QStringLiteral("7"));
    // The cancelled record's number is not given again.
    QCOMPARE(secondo, QStringLiteral("8"));
    QCOMPARE(p.m()->rowCount(), 1);
    p.finestra.close();
}

void TestFormMain::modifica()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    // "NonPagato" is the stored code. The list shows it as "Non pagato", as the first check reads.
    for (int n = 1; n <= 3; ++n)
        QVERIFY_SQL(db, InsertCartellaSalvata(n, anno, QStringLiteral("Idoneo"), QStringLiteral("NonPagato")));
    Principale p;
    QCOMPARE(p.testo(1, TModelloCartelle::colPagamento), QStringLiteral("Non pagato"));
    // Row 1 is record 2, because the list shows the highest number first.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QCOMPARE(NumeroNellEditor(f), QStringLiteral("2"));
        QVERIFY(ScegliTesto(f->findChild<QComboBox*>(QStringLiteral("MLCB_Idoneita")), QStringLiteral("Non Idoneo")));
        QVERIFY(ScegliTesto(f->findChild<QComboBox*>(QStringLiteral("MLCB_StatoPagamento")), QStringLiteral("Pagato")));
        f->findChild<TML_Memo*>(QStringLiteral("MLM_Diagnosi"))->setText(QStringLiteral("Cardiopatia"));
        f->findChild<QAbstractButton*>(QStringLiteral("PSB_Salva"))->click();
    });
    // A double click on the row opens it as "Modifica" does.
    p.finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.finestra));
    const QRect cella = p.finestra.ASG_Cartelle->visualRect(p.m()->index(1, 3));
    // A single click first selects row 1, column 3, and the double click at the same point then
    // opens it.
    QTest::mouseClick(p.finestra.ASG_Cartelle->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::mouseDClick(p.finestra.ASG_Cartelle->viewport(), Qt::LeftButton, {}, cella.center());
    ATTENDI_FINESTRA(editor);
    // Only that row is read again.
    QCOMPARE(p.m()->rowCount(), 3);
    QCOMPARE(p.m()->numero(1), 2);
    QCOMPARE(p.testo(1, TModelloCartelle::colIdoneita), QStringLiteral("Non Idoneo"));
    QCOMPARE(p.colore(1, TModelloCartelle::colIdoneita), ColoriCartelle::Rosso);
    QCOMPARE(p.testo(1, TModelloCartelle::colPagamento), QStringLiteral("Pagato"));
    // "Pagato" needs no warning colour: the cell keeps the row's pale colour.
    QCOMPARE(p.colore(1, TModelloCartelle::colPagamento), ColoriCartelle::Pallido);
    QCOMPARE(p.testo(2, TModelloCartelle::colPagamento), QStringLiteral("Non pagato"));
    p.finestra.close();
}

// The answers to the question: yes, no, and a dialog closed without any button.
void TestFormMain::eliminaCartella_data()
{
    QTest::addColumn<int>("risposta");
    QTest::newRow("sì") << static_cast<int>(IDB_SI);
    QTest::newRow("no") << static_cast<int>(IDB_NO);
    // IDB_NONE queues no answer, so the dialog ends without a choice, and the test expects nothing
    // deleted.
    QTest::newRow("chiuso") << static_cast<int>(IDB_NONE);
}

void TestFormMain::eliminaCartella()
{
    QFETCH(int, risposta);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    QVERIFY_SQL(db, InsertCartellaSalvata(1, anno, QStringLiteral("Idoneo"), QString()));
    QVERIFY_SQL(db, InsertCartellaSalvata(2, anno, QStringLiteral("Idoneo"), QString()));
    // A non-competitive sport: no period of keeping (below) stands before the deletion.
    QVERIFY_SQL(db, QStringLiteral("UPDATE SPORT SET TABELLAIDONEITA = 'N'"));
    // Five exams of record 2, of kinds with and without detail rows; one exam of record 1.
    int id = 0;
    QString errore;
    // Five kinds, four of them with a detail table, so record 2 has five exams and four detail
    // rows.
    const QStringList codici = {QStringLiteral("VisitaMedica"), QStringLiteral("ECGRiposo"),
                                QStringLiteral("Spirometria"), QStringLiteral("Audiometria"),
                                QStringLiteral("EsameUrine")};
    for (const QString& codice : codici) {
        const QString descrizione = DescrizioneDaCodiceEsame(codice);
        QVERIFY(InserisciEsame(descrizione, QString(), true, 2, anno, 0, id, errore));
        const QString dettaglio = ComponiDettaglioEsame(TipoEsameDaDescrizione(descrizione), id, TSettingsDefault());
        if (!dettaglio.isEmpty())
            QVERIFY_SQL(db, dettaglio);
    }
    QVERIFY(InserisciEsame(QStringLiteral("Spirometria"), QString(), true, 1, anno, 0, id, errore));
    // Record 1's spirometry exam is the one detail row that must outlast the deletion.
    QVERIFY_SQL(db, ComponiDettaglioEsame(tesaSpirometria, id, TSettingsDefault()));

    Principale p;
    // Record 2, the highest number, is the current first row that Elimina acts on.
    QCOMPARE(p.m()->numero(0), 2);
    if (risposta != IDB_NONE)
        TestMessaggi::rispondi(static_cast<TID_Bottone_MSG>(risposta));
    p.clicca("PSB_Elimina");
    const QList<TestMessaggi::Mostrato> mostrati = TestMessaggi::mostrati();
    QCOMPARE(mostrati.size(), 1);
    QCOMPARE(mostrati[0].testo, Domanda);
    QCOMPARE(mostrati[0].tipo, tmsgDomanda);
    // Exactly one message, and its buttons come in the order No, then Sì.
    QCOMPARE(mostrati[0].bottoni, (QStringList{DidascaliaBottone(IDB_NO), DidascaliaBottone(IDB_SI)}));

    // The four detail tables summed in one query. RDB$DATABASE is Firebird's one-row system table,
    // which gives the query its single row.
    const int dettagli = db.conta(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM ESAMIVISITEMEDICHE) + (SELECT COUNT(*) FROM ESAMIECGRIPOSO) + (SELECT COUNT(*) "
        "FROM ESAMISPIROMETRIA) + (SELECT COUNT(*) FROM ESAMIURINE) FROM RDB$DATABASE"));
    // Yes removes record 2 together with its five exams and four detail rows. The list then holds
    // only record 1.
    if (risposta == IDB_SI) {
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE NUMERO = 2")), 0);
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE CARTELLA_NUMERO = 2")), 0);
        QCOMPARE(dettagli, 1); // record 1's spirometry stays
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 1);
        QCOMPARE(p.m()->rowCount(), 1);
        QCOMPARE(p.m()->numero(0), 1);
    } else {
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 2);
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 6);
        QCOMPARE(dettagli, 5);
        QCOMPARE(p.m()->rowCount(), 2);
    }
}

// Today is 17/05/2024, and the last day of keeping is the visit plus the years, minus one day. So
// 17/05/2023 with 5 years gives 16/05/2028. A visit on 18/05/2019 is still kept today, while one
// on 17/05/2019 was kept up to 16/05/2024 and asks nothing. With 10 years that visit gives
// 16/05/2029. A sport without a table counts as competitive; 'N' does not.
void TestFormMain::eliminaDaConservare_data()
{
    QTest::addColumn<QString>("tabella"); // the sport's
    QTest::addColumn<QDate>("visita");
    QTest::addColumn<int>("anni");       // the setting; 0 not set
    QTest::addColumn<int>("seconda");    // the answer to the second question; IDB_NONE when none is asked
    QTest::addColumn<QString>("fino");   // the last day of keeping the question names
    const QDate oggi = Orologio::Oggi(); // 17/05/2024
    QTest::newRow("agonistica recente, confermata")
        << u"B"_s << oggi.addYears(-1) << 0 << int(IDB_SI) << u"16/05/2028"_s;
    QTest::newRow("agonistica recente, non confermata") << u"A"_s << oggi.addYears(-1) << 0 << int(IDB_NO) << QString();
    QTest::newRow("tabella da impostare") << QString() << oggi << 0 << int(IDB_NO) << u"16/05/2029"_s;
    QTest::newRow("ultimo giorno") << u"B"_s << QDate(2019, 5, 18) << 0 << int(IDB_NO) << u"17/05/2024"_s;
    QTest::newRow("oltre cinque anni") << u"B"_s << QDate(2019, 5, 17) << 0 << int(IDB_NONE) << QString();
    QTest::newRow("impostazione a 10 anni") << u"B"_s << QDate(2019, 5, 17) << 10 << int(IDB_NO) << u"16/05/2029"_s;
    QTest::newRow("non agonistica") << u"N"_s << oggi << 0 << int(IDB_NONE) << QString();
}

// The clinical file of a competitive visit is kept 5 years (a setting): deleting a younger one asks a second time,
// naming the rule and the day.
void TestFormMain::eliminaDaConservare()
{
    QFETCH(QString, tabella);
    QFETCH(QDate, visita);
    QFETCH(int, anni);
    QFETCH(int, seconda);
    QFETCH(QString, fino);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    QVERIFY_SQL(db, InsertCartellaSalvata(1, visita.year(), QStringLiteral("Idoneo"), QString()));
    // The visit date is set afterwards, so the record carries the date of the row under test.
    QVERIFY_SQL(db, u"UPDATE CARTELLE SET DATAVISITA = %1"_s.arg(DataSQL(visita)));
    // An empty tabella is stored as NULL, not as an empty text.
    QVERIFY_SQL(db, u"UPDATE SPORT SET TABELLAIDONEITA = %1"_s.arg(tabella.isEmpty() ? u"NULL"_s : QuotaSQL(tabella)));
    if (anni > 0)
        QVERIFY_SQL(db, u"UPDATE SETTINGS SET ANNICONSERVAZIONE = %1"_s.arg(anni));
    Principale p;
    // The whole range from 2000 is loaded, because the twelve-month list would leave out the older
    // visits.
    p.finestra.CaricaGriglia(0, 0, TuttaLaGriglia, QDate(2000, 1, 1), Orologio::Oggi());
    QCOMPARE(p.m()->rowCount(), 1);
    // Sì is queued for the first question, then the row's answer for the second, if one is asked.
    TestMessaggi::rispondi(IDB_SI);
    if (seconda != IDB_NONE)
        TestMessaggi::rispondi(static_cast<TID_Bottone_MSG>(seconda));
    p.clicca("PSB_Elimina");
    const QStringList testi = TestMessaggi::testi();
    QCOMPARE(testi.size(), seconda == IDB_NONE ? 1 : 2);
    if (seconda != IDB_NONE) {
        QVERIFY2(testi[1].contains(u"vanno conservati per almeno %1 anni (D.M. 18/02/1982)"_s.arg(anni ? anni : 5)),
                 qPrintable(testi[1]));
        if (!fino.isEmpty())
            QVERIFY2(testi[1].contains(u"fino al "_s + fino), qPrintable(testi[1]));
    }
    // The record is deleted unless the second question is answered No.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM CARTELLE"_s), seconda == IDB_NO ? 1 : 0);
}

void TestFormMain::trovaRiga()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const int anno = Orologio::Oggi().year();
    // 40 records of this year, listed from 40 down to 1, so number 5 sits in row 35 (40 - 5).
    for (int n = 1; n <= 40; ++n)
        QVERIFY_SQL(db, InsertCartellaSalvata(n, anno, QStringLiteral("Idoneo"), QString()));
    Principale p;
    p.finestra.resize(900, 400);
    p.finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.finestra));
    // The window is 400 pixels high, too small for 40 rows, so finding row 35 must scroll the
    // list.
    QVERIFY(p.finestra.TrovaRigaCartella(5, anno));
    QCOMPARE(p.finestra.RigaCorrente(), 35);
    QVERIFY(p.finestra.ASG_Cartelle->verticalScrollBar()->value() > 0);
    // A key that does not exist returns false and leaves the current row where it was.
    QVERIFY(!p.finestra.TrovaRigaCartella(5, anno - 1));
    QCOMPARE(p.finestra.RigaCorrente(), 35);
    p.finestra.close();
}

void TestFormMain::colonnaNote()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Principale p;
    p.finestra.resize(1200, 500);
    p.finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.finestra));
    // The last column, the notes, takes the width left over after the frame on both sides, the
    // vertical scroll bar and columns 0 to 7.
    const auto verifica = [&] {
        QTableView* g = p.finestra.ASG_Cartelle;
        int attesa = g->width() - 2 * g->frameWidth() - g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
        for (int c = 0; c < 8; ++c)
            attesa -= g->columnWidth(c);
        QCOMPARE(g->columnWidth(8), attesa);
    };
    verifica();
    p.finestra.resize(1400, 500);
    // Waits until the resize has been applied before checking the widths again.
    QTRY_COMPARE(p.finestra.width(), 1400);
    verifica();
    p.finestra.close();
}

// Eight items of the hidden list, in order, each with the window it opens. Only the last one,
// Esci, opens none.
void TestFormMain::menuNascosto_data()
{
    QTest::addColumn<int>("voce");
    QTest::addColumn<QString>("didascalia");
    QTest::addColumn<QString>("elenco"); // the window it opens; empty: none
    const QStringList didascalie = {
        QStringLiteral("Dottori"),      QStringLiteral("Sport"), QStringLiteral("Società sportive"),
        QStringLiteral("Atleti"),       QStringLiteral("ASL"),   QStringLiteral("Statistiche"),
        QStringLiteral("Impostazioni"), QStringLiteral("Esci")};
    const QStringList elenchi = {QStringLiteral("TF_ElencoDottori"), QStringLiteral("TF_ElencoSport"),
                                 QStringLiteral("TF_ElencoSocieta"), QStringLiteral("TF_ElencoAtleti"),
                                 QStringLiteral("TF_ElencoAsl"),     QStringLiteral("TF_Statistiche"),
                                 QStringLiteral("TF_Impostazioni"),  QString()};
    for (int i = 0; i < didascalie.size(); ++i)
        QTest::newRow(qPrintable(didascalie[i])) << i << didascalie[i] << elenchi[i];
}

void TestFormMain::menuNascosto()
{
    QFETCH(int, voce);
    QFETCH(QString, didascalia);
    QFETCH(QString, elenco);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Principale p;
    p.finestra.show();
    QCOMPARE(p.finestra.LV_Menu->item(voce)->text(), didascalia);
    if (!elenco.isEmpty()) {
        // The item and the side button open the same window.
        const char* bottoni[] = {"PngSpeedButton2", "PngSpeedButton3", "PngSpeedButton4", "PngSpeedButton5",
                                 "PngSpeedButton6", "PngSpeedButton7", "PngSpeedButton8"};
        // The first pass opens the window from the list item, the second from the side button.
        for (int volta = 0; volta < 2; ++volta) {
            FinestraModale<QDialog> lista(
                [](QDialog* f) {
                    // The lists close by "E&sci", the settings window (which has no such button) as a window.
                    if (auto* esci = f->findChild<QAbstractButton*>(QStringLiteral("PSB_Esci")))
                        esci->click();
                    else
                        f->close();
                },
                elenco);
            if (volta == 0)
                p.finestra.LV_MenuClick(voce);
            else
                p.clicca(bottoni[voce]);
            ATTENDI_FINESTRA(lista);
            // FinestraModale reports whether the window was left open after the handler ran; here
            // it must have been closed.
            QVERIFY(!lista.lasciataAperta());
        }
        QVERIFY(TestMessaggi::testi().isEmpty());
        p.finestra.close();
        return;
    }
    // The last item closes the program.
    QCOMPARE(didascalia, QStringLiteral("Esci"));
    // Esci hides the main window and shows no message.
    p.finestra.LV_MenuClick(voce);
    QVERIFY(!p.finestra.isVisible());
    QVERIFY(TestMessaggi::testi().isEmpty());
}

void TestFormMain::iconeDistinte()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Principale p;
    // Each icon is compared as a 32 by 32 image.
    const auto immagine = [](const QIcon& icona) { return icona.pixmap(32, 32).toImage(); };
    QList<QImage> viste;
    QStringList nomi;
    const QStringList laterali = {QStringLiteral("PngSpeedButton2"), QStringLiteral("PngSpeedButton3"),
                                  QStringLiteral("PngSpeedButton4"), QStringLiteral("PngSpeedButton5"),
                                  QStringLiteral("PngSpeedButton6"), QStringLiteral("PngSpeedButton7"),
                                  QStringLiteral("PngSpeedButton8"), QStringLiteral("PngSpeedButton1")};
    // The eight side buttons, with PngSpeedButton1 last, then the five commands of the list. Each
    // picture must differ from every picture before it.
    for (const QString& nome : laterali + QStringList{QStringLiteral("PSB_Nuovo"), QStringLiteral("PSB_Modifica"),
                                                      QStringLiteral("PSB_Elimina"), QStringLiteral("PSB_Ricerca"),
                                                      QStringLiteral("PSB_Scadenze")}) {
        auto* b = p.finestra.findChild<QToolButton*>(nome);
        QVERIFY2(b, qPrintable(nome));
        const QImage i = immagine(b->icon());
        QVERIFY2(!i.isNull(), qPrintable(nome));
        for (int k = 0; k < viste.size(); ++k)
            QVERIFY2(viste[k] != i, qPrintable(nome + QStringLiteral(" ha la figura di ") + nomi[k]));
        viste << i;
        nomi << nome;
    }
    // The hidden list offers the same commands with the same pictures, in the same order.
    QCOMPARE(p.finestra.LV_Menu->count(), laterali.size());
    for (int v = 0; v < laterali.size(); ++v) {
        QCOMPARE(p.finestra.LV_Menu->item(v)->text(), p.finestra.findChild<QToolButton*>(laterali[v])->text());
        QCOMPARE(immagine(p.finestra.LV_Menu->item(v)->icon()), viste[v]);
    }
}

void TestFormMain::inputIgnoratoDuranteIlCaricamento()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // More rows than the first block, so that the load hands its first rows to the view and repaints midway.
    const QDate oggi = Orologio::Oggi();
    // 150 records dated today, so all of them are in the initial list.
    for (int n = 1; n <= 150; ++n)
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                       "PRIMAVISITA) VALUES (%1, %2, %3, 12, 0, 1)")
                            .arg(n)
                            .arg(oggi.year())
                            .arg(DataSQL(oggi)));
    TF_Main finestra;
    QAbstractItemModelTester tester(finestra.modelloCartelle(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    auto* ricerca = finestra.findChild<QToolButton*>(QStringLiteral("PSB_Ricerca"));
    auto* esci = finestra.findChild<QToolButton*>(QStringLiteral("PngSpeedButton1"));

    bool aMetaCaricamento = false;
    int righeAMeta = 0;
    // The zero-delay timer can only fire while CaricaElencoIniziale hands control back to the
    // event loop, so the probe really runs in the middle of the load.
    QTimer::singleShot(0, [&] {
        // Timers and paints go on while the list loads; the first rows are there already.
        aMetaCaricamento = CaricamentoVisibile();
        righeAMeta = finestra.modelloCartelle()->rowCount();
        // A search click, Alt+R, an exit click and the Down key, all sent while loading: none of
        // them may open a window, close the program, move the current row or show a message.
        QTest::mouseClick(ricerca, Qt::LeftButton);
        QTest::keyClick(&finestra, Qt::Key_R, Qt::AltModifier);
        QTest::mouseClick(esci, Qt::LeftButton);
        QTest::keyClick(finestra.ASG_Cartelle, Qt::Key_Down);
    });
    finestra.CaricaElencoIniziale();
    QVERIFY(aMetaCaricamento);
    QVERIFY(righeAMeta > 0 && righeAMeta < 150);
    // Delivers any events still pending, so the checks below see their effect.
    QCoreApplication::processEvents();
    // All 150 rows are there, the highest number first, and the loading indicator has gone.
    QCOMPARE(finestra.modelloCartelle()->rowCount(), 150);
    QCOMPARE(finestra.modelloCartelle()->numero(0), 150);
    QVERIFY(TestMessaggi::testi().isEmpty());
    QVERIFY(finestra.isVisible());
    QCOMPARE(finestra.RigaCorrente(), 0);
    QVERIFY(!CaricamentoVisibile());
    // Once loaded, the same click is handled.
    FinestraModale<TF_RicercaCartelle> cerca([](TF_RicercaCartelle* f) { f->PSB_EsciClick(); });
    QTest::mouseClick(ricerca, Qt::LeftButton);
    ATTENDI_FINESTRA(cerca);
    QVERIFY(TestMessaggi::testi().isEmpty());
    finestra.close();
}

QTEST_MAIN(TestFormMain)
#include "tst_formmain.moc"
