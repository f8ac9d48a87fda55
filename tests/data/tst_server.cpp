// The program on a real Firebird server (started by the test): connecting, a server restarted during an edit, a
// server that is down, an account refused, two workstations on the same record or numbering at once.
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "records/Cartelle.h"
#include "records/GestioneCartella.h"
#include "shell/Avvio.h"
#include "shell/Credenziali.h"
#include "shell/Impostazioni.h"
#include "shell/Login.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "support/AltraPostazione.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"
#include "support/ServerDiProva.h"

#include <QPushButton>
#include <QSemaphore>
#include <QSqlError>
#include <QThread>
#include <thread>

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

const QString InsertCartella = QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                              "PRIMAVISITA) VALUES (%1, 2026, '03/05/2026', 12, 0, 1)");

// Another workstation in a thread of its own, with its own attachment to the server: it runs a statement in a
// transaction it keeps open, waits until the program's attachment is busy on a statement that starts with
// "attesa" (seen in the server's monitoring tables, so the program is really waiting on its lock), then commits
// or rolls back. Its transaction ends in any case, so a program that never waits cannot hold the test.
class PostazioneInSospeso
{
public:
    PostazioneInSospeso(const QString& sql, const QString& attesa, bool conferma)
    {
        const QSqlDatabase modello = DataModule().dbErgalon();
        const int programma = Valore(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        // The connection's settings are read here: the program's connection belongs to this thread.
        m_thread =
            std::thread([this, host = modello.hostName(), porta = modello.port(), percorso = modello.databaseName(),
                         utente = modello.userName(), password = modello.password(), opzioni = modello.connectOptions(),
                         sql, attesa, programma, conferma] {
                lavora(host, porta, percorso, utente, password, opzioni, sql, attesa, programma, conferma);
            });
        m_pronta.acquire();
    }
    ~PostazioneInSospeso() { attendi(); }
    PostazioneInSospeso(const PostazioneInSospeso&) = delete;
    PostazioneInSospeso& operator=(const PostazioneInSospeso&) = delete;

    // Once the program's action has returned: until the other workstation is done.
    void attendi()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    QString errore() const { return m_errore; }
    bool vistaInAttesa() const { return m_vista; }

private:
    void lavora(const QString& host, int porta, const QString& percorso, const QString& utente, const QString& password,
                const QString& opzioni, const QString& sql, const QString& attesa, int programma, bool conferma)
    {
        const QString nome = QStringLiteral("postazione in sospeso");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
            for (const QString& n : {nome, nome + QStringLiteral(" monitor")}) {
                QSqlDatabase c = n == nome ? db : QSqlDatabase::cloneDatabase(db, n);
                c.setHostName(host);
                c.setPort(porta);
                c.setDatabaseName(percorso);
                c.setUserName(utente);
                c.setPassword(password);
                c.setConnectOptions(opzioni);
            }
            QSqlDatabase monitor = QSqlDatabase::database(nome + QStringLiteral(" monitor"), false);
            if (!db.open() || !monitor.open() || !db.transaction())
                m_errore = db.lastError().text() + monitor.lastError().text();
            QSqlQuery q(db);
            if (m_errore.isEmpty() && !q.exec(sql))
                m_errore = q.lastError().text();
            m_pronta.release();
            if (m_errore.isEmpty()) {
                // Each read in a transaction of its own: the monitoring tables are a snapshot per transaction.
                for (int i = 0; i < 400 && !m_vista; ++i) {
                    QSqlQuery m(monitor);
                    m_vista = m.exec(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                                    "MON$ATTACHMENT_ID = %1 AND MON$SQL_TEXT STARTING WITH '%2'")
                                         .arg(programma)
                                         .arg(attesa)) &&
                              m.next() && m.value(0).toInt() > 0;
                    if (!m_vista)
                        QThread::msleep(50);
                }
                if (!(conferma ? db.commit() : db.rollback()))
                    m_errore = db.lastError().text();
            }
            q = QSqlQuery();
            db.close();
            monitor.close();
        }
        QSqlDatabase::removeDatabase(nome + QStringLiteral(" monitor"));
        QSqlDatabase::removeDatabase(nome);
    }

    std::thread m_thread;
    QSemaphore m_pronta;
    QString m_errore;
    bool m_vista = false;
};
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
    void duePostazioni_data();
    void duePostazioni();

private:
    std::unique_ptr<ServerDiProva> m_server;
    int m_database = 0;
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
    SqlQuery::ImpostaSonda(nullptr);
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
                            cartella.filePath(QStringLiteral("Impostazioni.xml"))));
    FinestraModale<> finestraLogin(
        [](QWidget* w) {
            auto* login = qobject_cast<TF_Login*>(w);
            login->MLE_User->setText(QStringLiteral("medico"));
            login->MLE_Password->setText(QStringLiteral("pw"));
            login->B_OKClick();
        },
        QStringLiteral("TF_Login"));
    QString utente, percorso;
    QVERIFY2(AvvioProgramma(utente, percorso), qPrintable(TestMessaggi::testi().join(u'|')));
    ATTENDI_FINESTRA(finestraLogin);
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
    FinestraModale<> finestraEditor(
        [&](QWidget* w) {
            auto* editor = qobject_cast<TF_GestioneCartella*>(w);
            editor->findChild<TML_Memo*>(QStringLiteral("MLM_Note"))
                ->setText(QStringLiteral("Scritto mentre il server ripartiva"));
            QVERIFY(m_server->riavvia());
            editor->findChild<QPushButton*>(QStringLiteral("PSB_Salva"))->click();
            ancoraAperta = editor->isVisible();
            if (ancoraAperta)
                editor->reject();
        },
        QStringLiteral("TF_GestioneCartella"));
    int anno = 2024, numero = 1;
    salvata = ApriCartella(tstrModify, anno, numero);
    ATTENDI_FINESTRA(finestraEditor);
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

// The program's connection and a second attachment of another workstation on the same server database, through
// the program's own reading, saving and numbering of records. "altrove" runs on the other workstation: committed
// before the program's action (a new record: right between its number read and its INSERT), or kept open while the
// program acts and then committed or rolled back, once the program is seen waiting on it.
enum TModoAltrove
{
    tmaConfermata,
    tmaInSospesoConfermata,
    tmaInSospesoAnnullata
};

void TestServer::duePostazioni_data()
{
    QTest::addColumn<QString>("altrove");
    QTest::addColumn<int>("modo");
    QTest::addColumn<int>("esito"); // of the save; for a new record (no "salva") the number it gets
    QTest::addColumn<QString>("note");
    const QString salvata = QStringLiteral("UPDATE CARTELLE SET DESCRIZIONENONIDONEITA = 'Scritta altrove' WHERE "
                                           "NUMERO = 3");
    const QString eliminata = QStringLiteral("DELETE FROM CARTELLE WHERE NUMERO = 3");
    const QString nuova = InsertCartella.arg(4);
    QTest::newRow("salvata due volte") << salvata << int(tmaConfermata) << int(tesModificataAltrove)
                                       << QStringLiteral("Scritta altrove");
    QTest::newRow("salvata nello stesso momento")
        << salvata << int(tmaInSospesoConfermata) << int(tesModificataAltrove) << QStringLiteral("Scritta altrove");
    QTest::newRow("salvataggio altrui annullato")
        << salvata << int(tmaInSospesoAnnullata) << int(tesSalvata) << QStringLiteral("Scritta qui");
    QTest::newRow("eliminata") << eliminata << int(tmaConfermata) << int(tesEliminataAltrove) << QString();
    QTest::newRow("eliminata nello stesso momento")
        << eliminata << int(tmaInSospesoConfermata) << int(tesEliminataAltrove) << QString();
    QTest::newRow("due nuove") << nuova << int(tmaConfermata) << 5 << QString();
    QTest::newRow("due nuove nello stesso momento") << nuova << int(tmaInSospesoConfermata) << 5 << QString();
    QTest::newRow("nuova altrui annullata") << nuova << int(tmaInSospesoAnnullata) << 4 << QString();
}

void TestServer::duePostazioni()
{
    QFETCH(QString, altrove);
    QFETCH(int, modo);
    QFETCH(int, esito);
    QFETCH(QString, note);
    const QString database = m_server->nuovoDatabase(QStringLiteral("postazioni%1.fdb").arg(++m_database));
    QVERIFY2(!database.isEmpty(), qPrintable(m_server->motivo()));
    DataModule().preparaConnessione(Parametri(database));
    for (int n = 1; n <= 3; ++n) {
        SqlQuery q;
        QVERIFY2(q.esegui(InsertCartella.arg(n)), qPrintable(q.errore()));
    }
    const bool salva = !altrove.startsWith(QStringLiteral("INSERT"));
    const auto conta = [](const QString& condizione) {
        return Valore(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ") + condizione).toInt();
    };

    CartellaLetta letta;
    QString errore;
    if (salva) {
        QVERIFY2(LeggiCartella(3, 2026, letta, errore), qPrintable(errore));
        QVERIFY(letta.trovata);
    }
    TValoriCampi dati = letta.valori;
    dati[QStringLiteral("DESCRIZIONENONIDONEITA")] = QStringLiteral("Scritta qui");
    const CartellaLetta prima = letta;
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    if (modo == tmaConfermata && salva)
        QVERIFY2(altra.esegui(altrove), qPrintable(altra.errore()));
    if (modo == tmaConfermata && !salva) {
        SqlQuery::ImpostaSonda([&, scritta = false](const QString& sql) mutable {
            if (!scritta && sql.startsWith(QStringLiteral("INSERT INTO CARTELLE"))) {
                scritta = true;
                QVERIFY2(altra.esegui(altrove), qPrintable(altra.errore()));
            }
        });
    }
    std::unique_ptr<PostazioneInSospeso> inSospeso;
    if (modo != tmaConfermata)
        inSospeso = std::make_unique<PostazioneInSospeso>(
            altrove, salva ? QStringLiteral("SELECT VERSIONE") : QStringLiteral("INSERT INTO CARTELLE"),
            modo == tmaInSospesoConfermata);

    int risultato = 0;
    if (salva) {
        risultato = ScriviCartella(dati, letta, errore);
    } else {
        int numero = 0;
        if (InserisciCartella(2026, DefaultCartella(), TSettingsDefault(), numero, errore))
            risultato = numero;
    }
    SqlQuery::ImpostaSonda(nullptr);
    if (inSospeso) {
        inSospeso->attendi();
        QVERIFY2(inSospeso->errore().isEmpty(), qPrintable(inSospeso->errore()));
        // The program waited for the other workstation's transaction, and went on once it ended.
        QVERIFY(inSospeso->vistaInAttesa());
    }
    QVERIFY2(risultato == esito, qPrintable(QStringLiteral("%1: %2").arg(risultato).arg(errore)));

    if (!salva) {
        QCOMPARE(conta(QStringLiteral("ANNO = 2026")), esito);
        QCOMPARE(conta(QStringLiteral("ANNO = 2026 AND NUMERO = %1").arg(esito)), 1);
        return;
    }
    QCOMPARE(Valore(QStringLiteral("SELECT LIST(DESCRIZIONENONIDONEITA) FROM CARTELLE WHERE NUMERO = 3")), note);
    if (esito == tesSalvata)
        return;
    // Refused: said in Italian, nothing written, the loaded record kept as it was.
    QVERIFY(!MessaggioEsitoSalvataggio(TEsitoSalvataggio(esito)).isEmpty());
    QCOMPARE(letta, prima);
    if (esito == tesEliminataAltrove) {
        QCOMPARE(conta(QStringLiteral("NUMERO = 3")), 0);
        return;
    }
    // Loaded again, the other workstation's text is there and the save goes through.
    QVERIFY2(LeggiCartella(3, 2026, letta, errore), qPrintable(errore));
    QCOMPARE(letta.valori.value(QStringLiteral("DESCRIZIONENONIDONEITA")).toString(),
             QStringLiteral("Scritta altrove"));
    QVERIFY2(ScriviCartella(dati, letta, errore) == tesSalvata, qPrintable(errore));
    QCOMPARE(Valore(QStringLiteral("SELECT DESCRIZIONENONIDONEITA FROM CARTELLE WHERE NUMERO = 3")),
             QStringLiteral("Scritta qui"));
}

QTEST_MAIN(TestServer)
#include "tst_server.moc"
