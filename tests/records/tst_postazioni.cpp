// Two workstations on one Firebird server (started by the test): a record's identity never passes to another
// patient. A deleted record's number is never given again, so an editor, a cancel or an exam still holding it finds
// nothing and says so; the archive itself refuses an exam without its record; a registry's save never overwrites a
// change made meanwhile on the other workstation. And the upgrade of an older archive keeps the exams it already
// holds without a record, listed once.
#include "Guida.h"
#include "data/Aggiornamento.h"
#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/dmErgalon.h"
#include "records/Cartelle.h"
#include "records/EsamiCartella.h"
#include "registries/frmAtleta.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "support/AltraPostazione.h"
#include "support/ProvaFinestre.h"
#include "support/ServerDiProva.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <thread>

namespace {
QString Valore(const QString& sql)
{
    SqlQuery q;
    if (!q.apri(sql) || !q.next())
        return QStringLiteral("<errore: %1>").arg(q.errore());
    return q.testo(0);
}

int Conta(const QString& sql)
{
    return Valore(sql).toInt();
}

bool Esegui(const QString& sql)
{
    SqlQuery q;
    if (q.esegui(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.errore()));
    return false;
}

// A record saved with its patient.
QString InsertCartella(int numero, int atleta)
{
    return QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, SPORT_ID, "
                          "DOTTORE_ID, IDONEITASTRING) VALUES (%1, 2026, '03/05/2026', 12, 50, %2, 1, 1, 'Idoneo')")
        .arg(numero)
        .arg(atleta);
}

QString InsertEsame(int numero)
{
    return QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (NEXT VALUE FOR "
                          "SEQ_ESAMI, 'Audiometria', %1, 2026)")
        .arg(numero);
}

const QString EsamiSenzaCartella = QStringLiteral(
    "SELECT COUNT(*) FROM ESAMI E WHERE NOT EXISTS (SELECT 1 FROM CARTELLE C WHERE C.ANNO = E.CARTELLA_ANNO AND "
    "C.NUMERO = E.CARTELLA_NUMERO)");

template <typename T> T* Campo(QWidget* f, const char* nome)
{
    return f->findChild<T*>(QString::fromLatin1(nome));
}

void Clicca(QWidget* f, const char* nome)
{
    auto* b = Campo<QAbstractButton>(f, nome);
    QVERIFY2(b, nome);
    b->click();
}

bool TestoMostrato(const QString& parte)
{
    for (const QString& t : TestMessaggi::testi()) {
        if (t.contains(parte))
            return true;
    }
    return false;
}
} // namespace

class TestPostazioni : public ProvaFinestre
{
    Q_OBJECT
public:
    TestPostazioni() : ProvaFinestre(QDate(2026, 3, 5)) {}

private slots:
    void initTestCase();
    void cleanup();

    void numeroNonRiusato();
    void annullaNuova_data();
    void annullaNuova();
    void esamiDiCartellaEliminata();
    void atletaModificatoAltrove();
    void duePostazioniMiste();
    void cartelleAbbandonate();
    void aggiornamentoArchivio();
    void messaggi();

private:
    // A new archive on the server, opened by the program, with an athlete, a sport with three compulsory exams and
    // a doctor; false when it cannot be made.
    bool nuovoArchivio();

    std::unique_ptr<ServerDiProva> m_server;
    int m_database = 0;
};

void TestPostazioni::initTestCase()
{
    ProvaFinestre::initTestCase();
    m_server = std::make_unique<ServerDiProva>();
    if (!m_server->avviato())
        QSKIP(qPrintable(QStringLiteral("server Firebird di prova non disponibile: ") + m_server->motivo()));
}

void TestPostazioni::cleanup()
{
    ProvaFinestre::cleanup();
    DataModule().chiudi();
}

bool TestPostazioni::nuovoArchivio()
{
    const QString database = m_server->nuovoDatabase(QStringLiteral("postazioni%1.fdb").arg(++m_database));
    if (database.isEmpty())
        return false;
    DataModule().preparaConnessione({database, QStringLiteral("SYSDBA"), QStringLiteral("brightowl")});
    for (const QString& sql :
         {QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (1, 'ROSSI', "
                         "'MARIO', 'Maschile', '01/07/1990')"),
          QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (2, 'BIANCHI', "
                         "'ANNA', 'Femminile', '05/20/1995')"),
          QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, ESAMISTRING) VALUES "
                         "(1, 'CALCIO', 'B1', 12, 50, 'ECGRiposo;Spirometria;VisitaMedica')"),
          QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Verdi')")}) {
        if (!Esegui(sql))
            return false;
    }
    return true;
}

void TestPostazioni::numeroNonRiusato()
{
    QVERIFY(nuovoArchivio());
    for (int n = 1; n <= 3; ++n)
        QVERIFY(Esegui(InsertCartella(n, 1)));
    // Rossi's record 3 is open here.
    CartellaLetta letta;
    QString errore;
    QVERIFY2(LeggiCartella(3, 2026, letta, errore), qPrintable(errore));
    TValoriCampi dati = letta.valori;
    dati[QStringLiteral("DESCRIZIONENONIDONEITA")] = QStringLiteral("Scritta qui");

    // The other workstation deletes it and writes Bianchi's record.
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    QVERIFY2(altra.esegui(QStringLiteral("DELETE FROM CARTELLE WHERE ANNO = 2026 AND NUMERO = 3")),
             qPrintable(altra.errore()));
    // Number 3 is not given again, whoever writes it.
    QVERIFY(!altra.esegui(InsertCartella(3, 2)));
    QVERIFY2(altra.errore().contains(QStringLiteral("CARTELLA_ELIMINATA")), qPrintable(altra.errore()));
    QCOMPARE(ProssimoNumeroCartella(2026), 4);
    QVERIFY2(altra.esegui(InsertCartella(4, 2)), qPrintable(altra.errore()));
    int numero = 0;
    QVERIFY2(InserisciCartella(2026, DefaultCartella(), TSettingsDefault(), numero, errore), qPrintable(errore));
    QCOMPARE(numero, 5);

    // The stale editor writes nothing, and says that its record is gone.
    QCOMPARE(ScriviCartella(dati, letta, errore), tesEliminataAltrove);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE NUMERO = 3")), 0);
    QCOMPARE(Valore(QStringLiteral("SELECT ATLETA_ID || '|' || COALESCE(DESCRIZIONENONIDONEITA, '') FROM CARTELLE "
                                   "WHERE NUMERO = 4")),
             QStringLiteral("2|"));
    // Deleting it again from a list loaded before: nothing to delete, said so.
    QCOMPARE(EliminaCartellaCaricata(3, 2026, -1, &errore), tevCancellata);
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 4);
}

void TestPostazioni::annullaNuova_data()
{
    QTest::addColumn<QString>("altrove"); // %1: the new record's number
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<int>("cartelle"); // left at the end
    // It looked like a leftover with no athlete: deleted there, and Bianchi's record written.
    QTest::newRow("eliminata e sostituita") << QStringLiteral("DELETE FROM CARTELLE WHERE ANNO = 2026 AND NUMERO = %1")
                                            << QStringLiteral("era già stata "
                                                              "eliminata")
                                            << 2;
    // Opened there and saved with a patient: not this workstation's to delete any more.
    QTest::newRow("salvata altrove") << QStringLiteral("UPDATE CARTELLE SET ATLETA_ID = 2 WHERE ANNO = 2026 AND "
                                                       "NUMERO = %1")
                                     << QStringLiteral("è stata salvata da un'altra postazione") << 2;
}

void TestPostazioni::annullaNuova()
{
    QFETCH(QString, altrove);
    QFETCH(QString, messaggio);
    QFETCH(int, cartelle);
    QVERIFY(nuovoArchivio());
    QVERIFY(Esegui(InsertCartella(1, 1)));
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        const int numero = f->numero();
        QCOMPARE(numero, 2);
        QVERIFY2(altra.esegui(altrove.arg(numero)), qPrintable(altra.errore()));
        if (altrove.startsWith(QStringLiteral("DELETE")))
            QVERIFY2(altra.esegui(InsertCartella(3, 2)), qPrintable(altra.errore()));
        Clicca(f, "PSB_Annulla");
    });
    int anno = 0, numero = 0;
    QVERIFY(!ApriCartella(tstrInsert, anno, numero));
    ATTENDI_FINESTRA(editor);
    QVERIFY2(TestoMostrato(messaggio), qPrintable(TestMessaggi::testi().join(u'|')));
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), cartelle);
    // The other workstation's record is whole.
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ATLETA_ID = 2")), 1);
}

void TestPostazioni::esamiDiCartellaEliminata()
{
    QVERIFY(nuovoArchivio());
    QVERIFY(Esegui(InsertCartella(1, 1)));
    QVERIFY(Esegui(QStringLiteral("UPDATE CARTELLE SET SPORT_ID = 0"))); // the sport is chosen in the editor
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QVERIFY2(altra.esegui(QStringLiteral("DELETE FROM CARTELLE WHERE NUMERO = 1")), qPrintable(altra.errore()));
        // The sport's compulsory exams, and an exam added from the menu: neither is written.
        auto* sport = Campo<QComboBox>(f, "MLCB_Sport");
        QVERIFY(ScegliId(sport, 1));
        QCOMPARE(f->CreaEsame(QStringLiteral("Audiometria"), false), 0);
        TestMessaggi::rispondi(IDB_SI); // leaving without saving the sport chosen
        Clicca(f, "PSB_Annulla");
    });
    int anno = 2026, numero = 1;
    QVERIFY(!ApriCartella(tstrModify, anno, numero));
    ATTENDI_FINESTRA(editor);
    const QStringList testi = TestMessaggi::testi();
    QVERIFY2(testi.filter(QStringLiteral("eliminata da un'altra postazione")).size() == 2,
             qPrintable(testi.join(u'|')));
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
    // Nor by another workstation: the archive refuses an exam without its record.
    QVERIFY(!altra.esegui(InsertEsame(1)));
    QVERIFY2(altra.errore().contains(QStringLiteral("ESAMI_SENZA_CARTELLA")), qPrintable(altra.errore()));
    QCOMPARE(Conta(EsamiSenzaCartella), 0);
}

void TestPostazioni::atletaModificatoAltrove()
{
    QVERIFY(nuovoArchivio());
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    // A saves a phone, B a mobile from a form loaded earlier: B is refused, A's phone stays.
    FinestraModale<TF_Atleta> scheda([&](TF_Atleta* f) {
        QVERIFY2(altra.esegui(QStringLiteral("UPDATE ATLETI SET TELEFONO = '0491234567' WHERE ID = 1")),
                 qPrintable(altra.errore()));
        Campo<TML_Edit>(f, "MLE_Cellulare")->setText(QStringLiteral("3331234567"));
        Clicca(f, "PSB_Salva");
        QVERIFY(f->isVisible());
        QVERIFY2(TestoMostrato(QStringLiteral("modificato da un'altra postazione")),
                 qPrintable(TestMessaggi::testi().join(u'|')));
        f->reject();
    });
    int id = 1;
    QVERIFY(!ApriAtleta(tstrModify, id));
    ATTENDI_FINESTRA(scheda);
    QCOMPARE(Valore(QStringLiteral("SELECT COALESCE(TELEFONO, '') || '|' || COALESCE(CELLULARE, '') FROM ATLETI "
                                   "WHERE ID = 1")),
             QStringLiteral("0491234567|"));
    // Opened again, the save goes through.
    FinestraModale<TF_Atleta> ancora([&](TF_Atleta* f) {
        Campo<TML_Edit>(f, "MLE_Cellulare")->setText(QStringLiteral("3331234567"));
        Clicca(f, "PSB_Salva");
    });
    QVERIFY(ApriAtleta(tstrModify, id));
    ATTENDI_FINESTRA(ancora);
    QCOMPARE(Valore(QStringLiteral("SELECT TELEFONO || '|' || CELLULARE FROM ATLETI WHERE ID = 1")),
             QStringLiteral("0491234567|3331234567"));
}

void TestPostazioni::duePostazioniMiste()
{
    QVERIFY(nuovoArchivio());
    // Each record's patient, as given when it was written; a record's number is never given twice.
    QMutex mutex;
    QHash<int, int> pazienti;
    QList<int> dateDueVolte;
    const auto annota = [&](int numero, int atleta) {
        QMutexLocker blocco(&mutex);
        if (pazienti.contains(numero))
            dateDueVolte << numero;
        pazienti.insert(numero, atleta);
    };
    constexpr int Passi = 40;
    constexpr qint64 DurataMassimaMs = 8000; // bounds the run on a slow machine; no result depends on it

    // The other workstation: new records, exams and deletions in transactions of its own, on its own attachment.
    const QSqlDatabase modello = DataModule().dbErgalon();
    QString erroreAltra;
    std::thread altra([&, host = modello.hostName(), porta = modello.port(), percorso = modello.databaseName(),
                       utente = modello.userName(), password = modello.password(), opzioni = modello.connectOptions()] {
        const QString nome = QStringLiteral("altra postazione mista");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
            db.setHostName(host);
            db.setPort(porta);
            db.setDatabaseName(percorso);
            db.setUserName(utente);
            db.setPassword(password);
            db.setConnectOptions(opzioni);
            if (!db.open()) {
                erroreAltra = db.lastError().text();
            } else {
                QRandomGenerator caso(7);
                QElapsedTimer tempo;
                tempo.start();
                for (int i = 0; i < Passi && tempo.elapsed() < DurataMassimaMs; ++i) {
                    db.transaction();
                    QSqlQuery q(db);
                    bool ok = q.exec(QStringLiteral(
                                  "SELECT MAXVALUE(COALESCE((SELECT MAX(NUMERO) FROM CARTELLE WHERE ANNO = 2026), 0), "
                                  "COALESCE((SELECT MAX(NUMERO) FROM CARTELLEELIMINATE WHERE ANNO = 2026), 0)) FROM "
                                  "RDB$DATABASE")) &&
                              q.next();
                    const int ultimo = ok ? q.value(0).toInt() : 0;
                    const int numero = ultimo > 0 ? 1 + int(caso.bounded(ultimo)) : 1;
                    int creato = 0;
                    switch (caso.bounded(3)) {
                    case 0:
                        creato = ultimo + 1;
                        ok = q.exec(InsertCartella(creato, 100 + i));
                        break;
                    case 1:
                        ok = q.exec(InsertEsame(numero));
                        break;
                    default:
                        ok = q.exec(QStringLiteral("DELETE FROM ESAMI WHERE CARTELLA_ANNO = 2026 AND CARTELLA_NUMERO "
                                                   "= %1")
                                        .arg(numero)) &&
                             q.exec(
                                 QStringLiteral("DELETE FROM CARTELLE WHERE ANNO = 2026 AND NUMERO = %1").arg(numero));
                        break;
                    }
                    q = QSqlQuery();
                    // Refusals (a record gone, a number taken, a conflict) are the archive doing its work.
                    if (ok && db.commit()) {
                        if (creato > 0)
                            annota(creato, 100 + i);
                    } else {
                        db.rollback();
                    }
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });

    // This workstation, through the program's own routines.
    QRandomGenerator caso(11);
    QList<CartellaLetta> aperte; // editors loaded some steps ago
    QElapsedTimer tempo;
    tempo.start();
    for (int i = 0; i < Passi && tempo.elapsed() < DurataMassimaMs; ++i) {
        QString errore;
        const int ultimo = ProssimoNumeroCartella(2026) - 1;
        const int numero = ultimo > 0 ? 1 + int(caso.bounded(ultimo)) : 1;
        switch (caso.bounded(4)) {
        case 0: {
            int nuovo = 0;
            if (!InserisciCartella(2026, DefaultCartella(), TSettingsDefault(), nuovo, errore))
                break;
            CartellaLetta letta;
            if (!LeggiCartella(nuovo, 2026, letta, errore) || !letta.trovata)
                break;
            TValoriCampi dati = letta.valori;
            dati[QStringLiteral("ATLETA_ID")] = 200 + i;
            if (ScriviCartella(dati, letta, errore) == tesSalvata)
                annota(nuovo, 200 + i);
            else
                EliminaCartellaCaricata(nuovo, 2026, letta.versione);
            break;
        }
        case 1:
            CreaEsameCartella(QStringLiteral("Spirometria"), false, numero, 2026, errore);
            break;
        case 2: {
            CartellaLetta letta;
            if (LeggiCartella(numero, 2026, letta, errore) && letta.trovata)
                aperte << letta;
            EliminaCartellaCaricata(numero, 2026, -1);
            break;
        }
        default:
            // A save from an editor loaded earlier: its own record's patient, or nothing at all.
            if (!aperte.isEmpty()) {
                CartellaLetta letta = aperte.takeFirst();
                TValoriCampi dati = letta.valori;
                dati[QStringLiteral("DESCRIZIONENONIDONEITA")] = QStringLiteral("salvata");
                ScriviCartella(dati, letta, errore);
            }
            break;
        }
        if (caso.bounded(3) == 0) {
            CartellaLetta letta;
            if (LeggiCartella(numero, 2026, letta, errore) && letta.trovata)
                aperte << letta;
        }
    }
    altra.join();
    QVERIFY2(erroreAltra.isEmpty(), qPrintable(erroreAltra));

    QCOMPARE(dateDueVolte, QList<int>());
    QCOMPARE(Conta(EsamiSenzaCartella), 0);
    SqlQuery q;
    QVERIFY(q.apri(QStringLiteral("SELECT NUMERO, ATLETA_ID FROM CARTELLE WHERE ATLETA_ID <> 0")));
    while (q.next())
        QVERIFY2(
            pazienti.value(q.intero(0)) == q.intero(1),
            qPrintable(QStringLiteral("la cartella %1 è passata all'atleta %2").arg(q.intero(0)).arg(q.intero(1))));
    QVERIFY(!q.fallita());
}

void TestPostazioni::cartelleAbbandonate()
{
    QVERIFY(nuovoArchivio());
    // A crash left record 1 (yesterday) and record 2 (today) new; 3 was saved, 4 is new and being filled in there.
    for (const QString& sql :
         {QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, 2026, "
                         "'03/04/2026', 0, 0)"),
          QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (2, 2026, "
                         "'03/05/2026', 0, 0)"),
          InsertCartella(3, 1), InsertEsame(1)})
        QVERIFY(Esegui(sql));
    QList<std::pair<int, int>> trovate;
    QString errore;
    {
        // While another workstation is connected, today's may be one it has open.
        AltraPostazione altra;
        QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
        QVERIFY2(CartelleAbbandonate(trovate, errore), qPrintable(errore));
        QCOMPARE(trovate, (QList<std::pair<int, int>>{{1, 2026}}));
    }
    QVERIFY2(CartelleAbbandonate(trovate, errore), qPrintable(errore));
    QCOMPARE(trovate, (QList<std::pair<int, int>>{{1, 2026}, {2, 2026}}));
    // Saved meanwhile on another workstation: kept.
    QVERIFY(Esegui(QStringLiteral("UPDATE CARTELLE SET ATLETA_ID = 2 WHERE NUMERO = 2")));
    QCOMPARE(EliminaCartelleAbbandonate(trovate, errore), 1);
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QCOMPARE(Valore(QStringLiteral("SELECT LIST(NUMERO) FROM (SELECT NUMERO FROM CARTELLE ORDER BY NUMERO)")),
             QStringLiteral("2,3"));
    QCOMPARE(Conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
}

void TestPostazioni::aggiornamentoArchivio()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // An archive of before: no deleted numbers kept, exams of records deleted meanwhile, registries without counter.
    for (const QString& sql :
         {QStringLiteral("DROP TRIGGER ESAMI_CARTELLA"), QStringLiteral("DROP TRIGGER CARTELLE_NUMERO_LIBERO"),
          QStringLiteral("DROP TRIGGER CARTELLE_ELIMINATA"), QStringLiteral("DROP TABLE CARTELLEELIMINATE"),
          QStringLiteral("DROP TRIGGER ATLETI_VERSIONE"), QStringLiteral("ALTER TABLE ATLETI DROP VERSIONE")})
        QVERIFY_SQL(db, sql);
    for (int n : {1, 2})
        QVERIFY_SQL(db, InsertCartella(n, 1));
    for (int n : {2, 3, 5, 5})
        QVERIFY_SQL(db, InsertEsame(n));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (1, 'A', 'B', "
                                   "'01/01/2000')"));

    const QStringList messaggi = AggiornaDatabase();
    QCOMPARE(messaggi.size(), 1);
    QVERIFY2(messaggi[0].contains(QStringLiteral("3 esami di cartelle che non esistono più")), qPrintable(messaggi[0]));
    for (const char* riga : {"cartella 3/2026", "cartella 5/2026"})
        QVERIFY2(messaggi[0].contains(QLatin1String(riga)), qPrintable(messaggi[0]));
    // Kept, and their numbers never given to a new record.
    QCOMPARE(db.conta(EsamiSenzaCartella), 3);
    QCOMPARE(ProssimoNumeroCartella(2026), 6);
    QVERIFY(!db.esegui(InsertEsame(4)));
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM CARTELLE WHERE NUMERO = 2"));
    QVERIFY(!db.esegui(InsertCartella(2, 1)));
    QVERIFY_SQL(db, QStringLiteral("UPDATE ATLETI SET NOTE = 'x' WHERE ID = 1"));
    QCOMPARE(db.conta(QStringLiteral("SELECT VERSIONE FROM ATLETI WHERE ID = 1")), 1);
    // Reported once.
    QCOMPARE(AggiornaDatabase(), QStringList());
}

void TestPostazioni::messaggi()
{
    // Disk full, in Italian with the engine's own text kept as the reason.
    const QString pieno = QStringLiteral("I/O error during \"write\" operation for file \"/srv/Ergalon.fdb\" Error "
                                         "while trying to write to file No space left on device");
    const QString spiegato = SpiegaErroreMotore(pieno);
    QVERIFY2(spiegato.startsWith(QStringLiteral("Lo spazio sul disco dell'archivio è esaurito")), qPrintable(spiegato));
    QVERIFY(spiegato.endsWith(QStringLiteral("\r\nMotivo: ") + pieno));
    QCOMPARE(SpiegaErroreMotore(QStringLiteral("lock conflict")), QStringLiteral("lock conflict"));
    // The server unreachable: one reason line, the failed reopening's own one folded in.
    const QString irraggiungibile = ArchivioIrraggiungibile(
        QStringLiteral("Il server dell'archivio non risponde.\r\nMotivo: Unable to complete network request"));
    QCOMPARE(irraggiungibile.count(QStringLiteral("Motivo:")), 1);
    QVERIFY(irraggiungibile.startsWith(QStringLiteral("L'archivio non è raggiungibile.\r\nMotivo: Il server")));
    // A window filling its lists while the archive is unreachable says so once, until it is reached again.
    ImpostaVisualizzatoreErrori([](const QString& testo) { MostraErroriOccorsi(testo); });
    for (int i = 0; i < 17; ++i)
        MostraErroreDatabase(irraggiungibile);
    QCOMPARE(TestMessaggi::testi().size(), 1);
    ArchivioDiNuovoRaggiungibile();
    MostraErroreDatabase(irraggiungibile);
    MostraErroreDatabase(QStringLiteral("altro errore"));
    QCOMPARE(TestMessaggi::testi().size(), 3);
}

QTEST_MAIN(TestPostazioni)
#include "tst_postazioni.moc"
