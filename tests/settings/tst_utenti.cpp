// User accounts through the settings window's tab and the user window: passwords stored only as salted hashes
// (the stored one never shown), and the accounts that must stay: the last administrator and the one logged in.
#include "SupportoImpostazioni.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "settings/Utenti.h"
#include "settings/frmUtenti.h"
#include "shell/Credenziali.h"
#include "shell/Login.h"
#include "support/AltraPostazione.h"
#include "support/ProvaFinestre.h"
#include "support/ServerDiProva.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace ProvaRegistri;
using namespace ProvaImpostazioni;
using namespace Qt::StringLiterals;

namespace {
// Accounts: "admin" (administrator, password "admin1"), "segreteria" (not, "segr1"); doctors ROSSI and BIANCHI.
void Fixture(DatabaseDiProva& db)
{
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'ROSSI MARIO')"_s);
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (2, 'BIANCHI ANNA')"_s);
    QString errore;
    QVERIFY2(InserisciUtente(u"admin"_s, u"admin1"_s, true, &errore), qPrintable(errore));
    QVERIFY2(InserisciUtente(u"segreteria"_s, u"segr1"_s, false, &errore), qPrintable(errore));
    QVERIFY_SQL(db, u"UPDATE UTENTI SET DOTTORE_ID = 1"_s);
}

QString Psw(DatabaseDiProva& db, const QString& nome)
{
    return db.valore(u"SELECT PSW FROM UTENTI WHERE USERNAME = '"_s + nome + u"'"_s).toString();
}

QStringList RigheUtenti(QWidget* f)
{
    auto* g = f->findChild<QTableWidget*>(u"ASG_Utenti"_s);
    QStringList r;
    for (int i = 0; i < g->rowCount(); ++i)
        r << g->item(i, 0)->text() + u'|' + g->item(i, 1)->text() + u'|' + g->item(i, 2)->text();
    return r;
}

bool ScegliUtente(QWidget* f, const QString& nome)
{
    auto* g = f->findChild<QTableWidget*>(u"ASG_Utenti"_s);
    for (int i = 0; i < g->rowCount(); ++i) {
        if (g->item(i, 0)->text() == nome) {
            g->setFocus();
            g->setCurrentCell(i, 0);
            return true;
        }
    }
    return false;
}

// Runs the action in the user window opened by the tab's button.
void NellaScheda(QWidget* f, const char* bottone, const std::function<void(TF_Utente*)>& azione)
{
    FinestraModale<TF_Utente> scheda(azione);
    Clic(f, bottone);
    ATTENDI_FINESTRA(scheda);
}
} // namespace

class TestUtenti : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(PreparaSaneDiProva(m_sane.path()));
        ProvaFinestre::initTestCase();
    }
    void cleanup()
    {
        SqlQuery::ImpostaSonda(nullptr);
        ProvaFinestre::cleanup();
    }
    void nuovoUtente();
    void validazione_data();
    void validazione();
    void stessoNomeDaAltraPostazione();
    void modifica();
    void elimina_data();
    void elimina();
    void ultimiAmministratoriDaDuePostazioni();
    void ruoli();

private:
    QTemporaryDir m_sane;
};

void TestUtenti::nuovoUtente()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Fixture(db);
    QStringList righe;
    IN_IMPOSTAZIONI(u"admin"_s, {
        QCOMPARE(RigheUtenti(f), QStringList({u"admin|Sì|ROSSI MARIO"_s, u"segreteria|No|ROSSI MARIO"_s}));
        NellaScheda(f, "PSB_NuovoUtente", [](TF_Utente* u) {
            QVERIFY(!Trova<QWidget>(u, "MLE_VecchiaPassword")->isVisibleTo(u));
            Scrivi(u, "MLE_NomeUtente", u"Bianchi"_s);
            Scrivi(u, "MLE_NuovaPassword", u"Nuova'Pass"_s);
            Scrivi(u, "MLE_ConfermaPassword", u"Nuova'Pass"_s);
            Spunta(u, "MLChB_Amministratore");
            QVERIFY(ScegliVoce(u, "MLCB_DottoreAssociato", u"BIANCHI ANNA"_s));
            Clic(u, "PSB_Salva");
        });
        righe = RigheUtenti(f);
    });
    // By name as the database orders it (capitals first).
    QCOMPARE(righe,
             QStringList({u"Bianchi|Sì|BIANCHI ANNA"_s, u"admin|Sì|ROSSI MARIO"_s, u"segreteria|No|ROSSI MARIO"_s}));
    const QString psw = Psw(db, u"Bianchi"_s);
    QVERIFY(EHashPassword(psw));
    QVERIFY(VerificaPassword(u"Nuova'Pass"_s, psw));
    QVERIFY(!psw.contains(u"Nuova"_s));
    QCOMPARE(db.conta(u"SELECT AMMINISTRATORE * 10 + DOTTORE_ID FROM UTENTI WHERE USERNAME = 'Bianchi'"_s), 12);
    QVERIFY(TestMessaggi::testi().isEmpty());
}

// Another workstation creates an account of the same name between the check and the write of this one: the write
// is refused as the check refuses it, and the name stays one account's.
void TestUtenti::stessoNomeDaAltraPostazione()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Fixture(db);
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    bool scritto = false;
    SqlQuery::ImpostaSonda([&](const QString& sql) {
        if (scritto || !sql.startsWith(u"INSERT INTO UTENTI"_s))
            return;
        scritto = true;
        QVERIFY2(altra.esegui(u"INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE, DOTTORE_ID) VALUES (90, "
                              u"'Bianchi', '', 0, 2)"_s),
                 qPrintable(altra.errore()));
    });
    IN_IMPOSTAZIONI(u"admin"_s, {
        NellaScheda(f, "PSB_NuovoUtente", [](TF_Utente* u) {
            Scrivi(u, "MLE_NomeUtente", u"Bianchi"_s);
            Scrivi(u, "MLE_NuovaPassword", u"x1"_s);
            Scrivi(u, "MLE_ConfermaPassword", u"x1"_s);
            QVERIFY(ScegliVoce(u, "MLCB_DottoreAssociato", u"ROSSI MARIO"_s));
            Clic(u, "PSB_Salva");
            QVERIFY(u->isVisible());
            u->done(QDialog::Rejected); // leaves without the question on the changes typed
        });
    });
    SqlQuery::ImpostaSonda(nullptr);
    QVERIFY(scritto);
    QCOMPARE(TestMessaggi::testi(),
             QStringList{u"Non è possibile salvare i dati : \r\nNome utente già presente.\r\n"_s});
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM UTENTI WHERE USERNAME = 'Bianchi'"_s), 1);
    QCOMPARE(db.conta(u"SELECT ID FROM UTENTI WHERE USERNAME = 'Bianchi'"_s), 90);
}

void TestUtenti::validazione_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("dottore");
    QTest::addColumn<QString>("nuova");
    QTest::addColumn<QString>("conferma");
    QTest::addColumn<QString>("righe"); // the lines after "Non è possibile salvare i dati : "
    QTest::newRow("tutto vuoto") << QString() << QString() << QString() << QString()
                                 << u"Nome utente non valorizzato.\r\nDottore associato non valorizzato.\r\n"
                                    "Password non valorizzata.\r\n"_s;
    QTest::newRow("conferma diversa (maiuscole)")
        << u"nuovo"_s << u"ROSSI MARIO"_s << u"abc"_s << u"ABC"_s << u"Password non confermata correttamente.\r\n"_s;
    QTest::newRow("nome già presente") << u"segreteria"_s << u"ROSSI MARIO"_s << u"x1"_s << u"x1"_s
                                       << u"Nome utente già presente.\r\n"_s;
}

void TestUtenti::validazione()
{
    QFETCH(QString, nome);
    QFETCH(QString, dottore);
    QFETCH(QString, nuova);
    QFETCH(QString, conferma);
    QFETCH(QString, righe);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Fixture(db);
    IN_IMPOSTAZIONI(u"admin"_s, {
        NellaScheda(f, "PSB_NuovoUtente", [&](TF_Utente* u) {
            Scrivi(u, "MLE_NomeUtente", nome);
            Scrivi(u, "MLE_NuovaPassword", nuova);
            Scrivi(u, "MLE_ConfermaPassword", conferma);
            if (!dottore.isEmpty())
                QVERIFY(ScegliVoce(u, "MLCB_DottoreAssociato", dottore));
            Clic(u, "PSB_Salva");
            QVERIFY(u->isVisible());
            u->done(QDialog::Rejected); // leaves without the question on the changes typed
        });
    });
    QCOMPARE(TestMessaggi::testi(), QStringList{u"Non è possibile salvare i dati : \r\n"_s + righe});
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM UTENTI"_s), 2);
}

// The stored password is never shown; an empty new password keeps it, a confirmed one replaces it; the last
// administrator cannot be made an ordinary account.
void TestUtenti::modifica()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Fixture(db);
    const QString prima = Psw(db, u"segreteria"_s);
    IN_IMPOSTAZIONI(u"admin"_s, {
        QVERIFY(ScegliUtente(f, u"segreteria"_s));
        NellaScheda(f, "PSB_ModificaUtente", [](TF_Utente* u) {
            QVERIFY(!Trova<QWidget>(u, "MLE_NomeUtente")->isEnabled());
            QCOMPARE(Testo(u, "MLE_NomeUtente"), u"segreteria"_s);
            QVERIFY(!Trova<QWidget>(u, "MLE_VecchiaPassword")->isEnabled());
            QVERIFY(Testo(u, "MLE_VecchiaPassword").isEmpty());
            QVERIFY(ScegliVoce(u, "MLCB_DottoreAssociato", u"BIANCHI ANNA"_s));
            Clic(u, "PSB_Salva");
        });
    });
    QCOMPARE(Psw(db, u"segreteria"_s), prima);
    QCOMPARE(db.conta(u"SELECT DOTTORE_ID FROM UTENTI WHERE USERNAME = 'segreteria'"_s), 2);

    IN_IMPOSTAZIONI(u"admin"_s, {
        QVERIFY(ScegliUtente(f, u"segreteria"_s));
        NellaScheda(f, "PSB_ModificaUtente", [](TF_Utente* u) {
            Scrivi(u, "MLE_NuovaPassword", u"cambiata"_s);
            Scrivi(u, "MLE_ConfermaPassword", u"cambiata"_s);
            Clic(u, "PSB_Salva");
        });
        QVERIFY(ScegliUtente(f, u"admin"_s));
        NellaScheda(f, "PSB_ModificaUtente", [](TF_Utente* u) {
            Spunta(u, "MLChB_Amministratore");
            Clic(u, "PSB_Salva");
            QVERIFY(u->isVisible());
            u->done(QDialog::Rejected); // leaves without the question on the changes typed
        });
    });
    QVERIFY(VerificaPassword(u"cambiata"_s, Psw(db, u"segreteria"_s)));
    QCOMPARE(TestMessaggi::testi(),
             QStringList{u"Non è possibile salvare i dati : \r\nDeve restare almeno un amministratore.\r\n"_s});
    QCOMPARE(db.conta(u"SELECT AMMINISTRATORE FROM UTENTI WHERE USERNAME = 'admin'"_s), 1);
}

void TestUtenti::elimina_data()
{
    QTest::addColumn<QString>("connesso");
    QTest::addColumn<QString>("eliminato");
    QTest::addColumn<QString>("messaggio"); // after the question; empty: deleted
    QTest::newRow("un altro utente") << u"admin"_s << u"segreteria"_s << QString();
    QTest::newRow("se stesso") << u"admin"_s << u"admin"_s
                               << u"Non è possibile eliminare l'utente con cui si è entrati nel programma."_s;
}

void TestUtenti::elimina()
{
    QFETCH(QString, connesso);
    QFETCH(QString, eliminato);
    QFETCH(QString, messaggio);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Fixture(db);
    TestMessaggi::rispondi(IDB_NO);
    TestMessaggi::rispondi(IDB_SI);
    QStringList righe;
    IN_IMPOSTAZIONI(connesso, {
        QVERIFY(ScegliUtente(f, eliminato));
        Clic(f, "PSB_EliminaUtente"); // "No": nothing
        QCOMPARE(RigheUtenti(f).size(), 2);
        Clic(f, "PSB_EliminaUtente");
        righe = RigheUtenti(f);
    });
    const QString domanda = u"Sei sicuro di voler eliminare l'utente correntemente selezionato?"_s;
    QStringList attesi = {domanda, domanda};
    if (!messaggio.isEmpty())
        attesi << messaggio;
    QCOMPARE(TestMessaggi::testi(), attesi);
    const int rimasti = messaggio.isEmpty() ? 1 : 2;
    QCOMPARE(righe.size(), rimasti);
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM UTENTI"_s), rimasti);
}

// Two workstations on the server, each entered by one of the two administrators, delete each other at the same
// moment: the second one's check and delete are made again once the first has committed, and refuse.
void TestUtenti::ultimiAmministratoriDaDuePostazioni()
{
    ServerDiProva server;
    if (!server.avviato())
        QSKIP(qPrintable(server.motivo()));
    const QString database = server.nuovoDatabase();
    QVERIFY2(!database.isEmpty(), qPrintable(server.motivo()));
    DataModule().preparaConnessione({database, u"SYSDBA"_s, u"brightowl"_s});
    QString errore;
    QVERIFY2(InserisciUtente(u"anna"_s, u"a1"_s, true, &errore), qPrintable(errore));
    QVERIFY2(InserisciUtente(u"bruno"_s, u"b1"_s, true, &errore), qPrintable(errore));
    SqlQuery id;
    QVERIFY(id.apri(u"SELECT ID FROM UTENTI WHERE USERNAME = 'bruno'"_s) && id.next());
    const int bruno = id.intero(0);
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    // Bruno, at the other workstation, deletes Anna after this workstation's transaction began (its check found
    // Anna still there, as this one's does).
    bool eliminata = false;
    SqlQuery::ImpostaSonda([&](const QString&) {
        if (eliminata || !TransazioneSql::attiva())
            return;
        eliminata = true;
        QVERIFY2(altra.esegui(u"DELETE FROM UTENTI WHERE USERNAME = 'anna'"_s), qPrintable(altra.errore()));
    });
    QCOMPARE(EliminaUtente(bruno, u"anna"_s, &errore), teuUltimoAmministratore);
    SqlQuery::ImpostaSonda(nullptr);
    QVERIFY(eliminata);
    SqlQuery q;
    QVERIFY(q.apri(u"SELECT LIST(USERNAME) FROM UTENTI WHERE AMMINISTRATORE = 1"_s) && q.next());
    QCOMPARE(q.testo(0), u"bruno"_s);
    DataModule().chiudi();
}

// Only administrators manage the accounts, the base tables, restore, replace and import archives; any other user
// sees his own account, changes its password (nothing else of it) and makes backups.
void TestUtenti::ruoli()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Fixture(db);
    IN_IMPOSTAZIONI(u"segreteria"_s, {
        QCOMPARE(RigheUtenti(f), QStringList{u"segreteria|No|ROSSI MARIO"_s});
        QVERIFY(!Trova<QWidget>(f, "PSB_NuovoUtente")->isEnabled());
        QVERIFY(!Trova<QWidget>(f, "PSB_EliminaUtente")->isEnabled());
        auto* schede = Trova<QTabWidget>(f, "PC_Impostazioni");
        QStringList visibili;
        for (int i = 0; i < schede->count(); ++i)
            if (schede->isTabVisible(i))
                visibili << schede->tabText(i);
        QVERIFY2(!visibili.contains(u"Tabelle base"_s) && visibili.contains(u"Backup"_s),
                 qPrintable(visibili.join(u'|')));
        for (const char* riservato : {"PSB_Ripristina", "PSB_Sostituisci", "PSB_ImportaArchivio"})
            QVERIFY2(!Trova<QWidget>(f, riservato)->isEnabled(), riservato);
        QVERIFY(Trova<QWidget>(f, "PSB_Backup")->isEnabled());
        QVERIFY(ScegliUtente(f, u"segreteria"_s));
        NellaScheda(f, "PSB_ModificaUtente", [](TF_Utente* u) {
            QVERIFY(!Trova<QWidget>(u, "MLChB_Amministratore")->isEnabled());
            QVERIFY(!Trova<QWidget>(u, "MLCB_DottoreAssociato")->isEnabled());
            Scrivi(u, "MLE_NuovaPassword", u"mia"_s);
            Scrivi(u, "MLE_ConfermaPassword", u"mia"_s);
            Clic(u, "PSB_Salva");
        });
    });
    QVERIFY(VerificaPassword(u"mia"_s, Psw(db, u"segreteria"_s)));
    QCOMPARE(db.conta(u"SELECT AMMINISTRATORE * 10 + DOTTORE_ID FROM UTENTI WHERE USERNAME = 'segreteria'"_s), 1);
    // An administrator has it all.
    IN_IMPOSTAZIONI(u"admin"_s, {
        QCOMPARE(RigheUtenti(f).size(), 2);
        for (const char* bottone :
             {"PSB_NuovoUtente", "PSB_EliminaUtente", "PSB_Ripristina", "PSB_Sostituisci", "PSB_ImportaArchivio"})
            QVERIFY2(Trova<QWidget>(f, bottone)->isEnabled(), bottone);
        auto* schede = Trova<QTabWidget>(f, "PC_Impostazioni");
        for (int i = 0; i < schede->count(); ++i)
            QVERIFY2(schede->isTabVisible(i), qPrintable(schede->tabText(i)));
    });
    QVERIFY(TestMessaggi::testi().isEmpty());
    QVERIFY(UtenteAmministratore(u"admin"_s));
    QVERIFY(!UtenteAmministratore(u"segreteria"_s));
    QVERIFY(!UtenteAmministratore(u"nessuno"_s));
    // An old archive whose flag gave no rights may have no administrator: anyone manages it, or nobody could.
    QVERIFY_SQL(db, u"UPDATE UTENTI SET AMMINISTRATORE = 0"_s);
    QVERIFY(UtenteAmministratore(u"segreteria"_s));
}

QTEST_MAIN(TestUtenti)
#include "tst_utenti.moc"
