// The program on a real Firebird server (started by the test): connecting, a server restarted during an edit, a
// server that is down, an account refused.
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "records/GestioneCartella.h"
#include "shell/Avvio.h"
#include "shell/Credenziali.h"
#include "shell/Impostazioni.h"
#include "shell/Login.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "support/DatabaseDiProva.h"
#include "support/Interazione.h"
#include "support/ServerDiProva.h"

#include <QPushButton>

namespace {
ParametriConnessione Parametri(const QString& database, const QString& password = QStringLiteral("brightowl"))
{
    return {database, QStringLiteral("SYSDBA"), password};
}

QString Valore(const QString& sql)
{
    SqlQuery q;
    if (!q.apri(sql) || !q.next())
        return QStringLiteral("<errore: %1>").arg(q.errore());
    return q.testo(0);
}

const QString Irraggiungibile = QStringLiteral("L'archivio non è raggiungibile.\r\nMotivo: ");
} // namespace

class TestServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { TestMessaggi::attiva(); }
    void cleanup();

    void avvioSulServer();
    void riavvioDuranteUnaModifica();
    void riavvioDuranteUnaTransazione();
    void serverFermo();
    void accountRifiutato();

private:
    std::unique_ptr<ServerDiProva> m_server;
};

void TestServer::initTestCase()
{
    PreparaAmbienteDiProva();
    m_server = std::make_unique<ServerDiProva>();
    if (!m_server->avviato())
        QSKIP(qPrintable(QStringLiteral("server Firebird di prova non disponibile: ") + m_server->motivo()));
}

void TestServer::cleanup()
{
    AnnullaAttese();
    DataModule().chiudi();
    ImpostaCartellaEseguibile(QString());
    if (m_server && !m_server->avviato())
        QVERIFY2(m_server->avvia(), qPrintable(m_server->motivo()));
}

void TestServer::avvioSulServer()
{
    const QString database = m_server->nuovoDatabase(QStringLiteral("avvio.fdb"));
    QVERIFY2(!database.isEmpty(), qPrintable(m_server->motivo()));
    DataModule().preparaConnessione(Parametri(database));
    QString errore;
    QVERIFY2(InserisciUtente(QStringLiteral("medico"), QStringLiteral("pw"), false, &errore), qPrintable(errore));
    DataModule().chiudi();

    // Impostazioni.xml names the server as a workstation's would.
    QTemporaryDir cartella;
    ImpostaCartellaEseguibile(cartella.path());
    QVERIFY(ScriviFileTesto(QStringLiteral("<impostazioni><database>") + database +
                                QStringLiteral("</database></impostazioni>"),
                            PathImpostazioni()));
    QuandoAppare(QStringLiteral("TF_Login"), [](QWidget* w) {
        auto* login = qobject_cast<TF_Login*>(w);
        login->MLE_User->setText(QStringLiteral("medico"));
        login->MLE_Password->setText(QStringLiteral("pw"));
        login->B_OKClick();
    });
    QString utente, percorso;
    QVERIFY2(AvvioProgramma(utente, percorso), qPrintable(TestMessaggi::testi().join(u'|')));
    QCOMPARE(percorso, database);
    QVERIFY(TestMessaggi::mostrati().isEmpty());
    QCOMPARE(Valore(QStringLiteral("SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = "
                                   "CURRENT_CONNECTION")),
             QStringLiteral("TCPv4"));
    QVERIFY(NuovoId(QStringLiteral("ESAMI")) > 0);
}

void TestServer::riavvioDuranteUnaModifica()
{
    const QString database = m_server->nuovoDatabase(QStringLiteral("modifica.fdb"));
    QVERIFY(!database.isEmpty());
    DataModule().preparaConnessione(Parametri(database));
    for (const QString& sql :
         {QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (1, 'ROSSI', "
                         "'MARIO', 'Maschile', '01/07/1990')"),
          QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, ESAMISTRING) VALUES "
                         "(1, 'SCACCHI', 'A1', 24, 25, '')"),
          QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Verdi')"),
          QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                         "ATLETA_ID, SPORT_ID, DOTTORE_ID, IDONEITASTRING) VALUES (1, 2024, '03/05/2024', 24, 25, 1, "
                         "1, 1, 1, 'Idoneo')")}) {
        SqlQuery q;
        QVERIFY2(q.esegui(sql), qPrintable(q.errore()));
    }

    // The record is loaded into its editor; the server restarts while the user types; "Salva" then writes it.
    bool salvata = false;
    bool ancoraAperta = false;
    QuandoAppare(QStringLiteral("TF_GestioneCartella"), [&](QWidget* w) {
        auto* editor = qobject_cast<TF_GestioneCartella*>(w);
        editor->findChild<TML_Memo*>(QStringLiteral("MLM_Note"))
            ->setText(QStringLiteral("Scritto mentre il server ripartiva"));
        QVERIFY(m_server->riavvia());
        editor->findChild<QPushButton*>(QStringLiteral("PSB_Salva"))->click();
        ancoraAperta = editor->isVisible();
        if (ancoraAperta)
            editor->reject();
    });
    int anno = 2024, numero = 1;
    salvata = ApriCartella(tstrModify, anno, numero);
    QVERIFY2(TestMessaggi::mostrati().isEmpty(), qPrintable(TestMessaggi::testi().join(u'|')));
    QVERIFY(!ancoraAperta);
    QVERIFY(salvata);
    QCOMPARE(Valore(QStringLiteral("SELECT DESCRIZIONENONIDONEITA FROM CARTELLE WHERE ANNO = 2024 AND NUMERO = 1")),
             QStringLiteral("Scritto mentre il server ripartiva"));
}

void TestServer::riavvioDuranteUnaTransazione()
{
    const QString database = m_server->nuovoDatabase(QStringLiteral("transazione.fdb"));
    QVERIFY(!database.isEmpty());
    DataModule().preparaConnessione(Parametri(database));
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM DOTTORI")), QStringLiteral("0"));

    // Restarted before the action: the transaction starts on a reopened connection and the action completes.
    QVERIFY(m_server->riavvia());
    {
        TransazioneSql t;
        QVERIFY2(t.avviata(), qPrintable(t.errore()));
        SqlQuery q;
        QVERIFY2(q.esegui(QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Uno')")),
                 qPrintable(q.errore()));
        QVERIFY2(t.conferma(), qPrintable(t.errore()));
    }
    // Restarted in the middle of the action: what it wrote is gone with the connection, so it fails as a whole and
    // says why; nothing is reopened behind its back.
    {
        TransazioneSql t;
        QVERIFY(t.avviata());
        SqlQuery q;
        QVERIFY(q.esegui(QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (2, 'Dott. Due')")));
        QVERIFY(m_server->riavvia());
        SqlQuery seconda;
        QVERIFY(!seconda.esegui(QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (3, 'Dott. Tre')")));
        QVERIFY2(seconda.errore().startsWith(Irraggiungibile), qPrintable(seconda.errore()));
        QVERIFY(!t.conferma());
    }
    // The next action reopens and finds only what was committed.
    QCOMPARE(Valore(QStringLiteral("SELECT LIST(ID) FROM DOTTORI")), QStringLiteral("1"));
}

void TestServer::serverFermo()
{
    const QString database = m_server->nuovoDatabase(QStringLiteral("fermo.fdb"));
    QVERIFY(!database.isEmpty());
    DataModule().preparaConnessione(Parametri(database));
    QCOMPARE(Valore(QStringLiteral("SELECT COUNT(*) FROM SETTINGS")), QStringLiteral("1"));

    m_server->ferma(true);
    SqlQuery q;
    QVERIFY(!q.esegui(QStringLiteral("UPDATE SETTINGS SET NUMEROCOPIESTAMPA = 2")));
    QVERIFY2(q.errore().startsWith(Irraggiungibile), qPrintable(q.errore()));
    QVERIFY(q.errore().size() > Irraggiungibile.size());

    DataModule().chiudi();
    QString errore;
    QVERIFY(!DataModule().apri(&errore));
    QVERIFY2(errore.startsWith(QStringLiteral("Il server dell'archivio non risponde")), qPrintable(errore));
    QVERIFY(errore.contains(QStringLiteral("\r\nMotivo: ")));

    QVERIFY(m_server->avvia());
    SqlQuery dopo;
    QVERIFY2(dopo.esegui(QStringLiteral("UPDATE SETTINGS SET NUMEROCOPIESTAMPA = 2")), qPrintable(dopo.errore()));
}

void TestServer::accountRifiutato()
{
    const QString database = m_server->nuovoDatabase(QStringLiteral("account.fdb"));
    QVERIFY(!database.isEmpty());
    DataModule().preparaConnessione(Parametri(database, QStringLiteral("sbagliata")));
    QString errore;
    QVERIFY(!DataModule().apri(&errore));
    QVERIFY2(errore.startsWith(QStringLiteral("Il server ha rifiutato l'account dell'archivio")), qPrintable(errore));

    const QString mancante = database.left(database.lastIndexOf(u'/')) + QStringLiteral("/manca.fdb");
    DataModule().preparaConnessione(Parametri(mancante));
    QVERIFY(!DataModule().apri(&errore));
    QVERIFY2(errore.contains(QStringLiteral(" non esiste o non può essere aperto.")), qPrintable(errore));
}

QTEST_MAIN(TestServer)
#include "tst_server.moc"
