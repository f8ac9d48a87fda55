// The database the program creates, and reading and writing through the program's query conventions.
#include "data/Aggiornamento.h"
#include "data/Query.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "shell/Credenziali.h"
#include "shell/Login.h"
#include "support/DatabaseDiProva.h"

class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before the first slot, so every DatabaseDiProva built by the slots below is
    // created in the prepared test environment.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void nuovoDatabase();
    void testiEstraneiRestanoTesti();
    void testiLunghiUtf8();
    void regoleNull();
    void nuovoId();
    void aggiornamentoColonneMancanti();
    void aggiornamentoIndiciRicerca();
    void aggiornamentoNomiUtenteUnici_data();
    void aggiornamentoNomiUtenteUnici();
    void aggiornamentoSenzaColonneMancanti();
    void aggiornamentoRegoleSport();
};

// Checks the starter content of a newly created archive: the reference tables with their row
// counts, a sample town code, the single SETTINGS row, one base-table value, no accounts and the
// defaults of TABELLABASE.
void TestDatabase::nuovoDatabase()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    // Row counts of the reference tables as the archive is filled at creation.
    // aggiornamentoColonneMancanti expects the same COMUNISTORICI count after the upgrade
    // re-creates that table, so a change to the starter data must be made in both places.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM COMUNI")), 7904);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM NAZIONI")), 271);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM COMUNISTORICI")), 5229);
    QCOMPARE(db.valore(QStringLiteral("SELECT CODICEBELFIORE FROM COMUNI WHERE NOME = 'ABANO TERME'")).toString(),
             QStringLiteral("A001"));
    // Exactly one SETTINGS row, with ID 1. The SETTINGS loaders tested in tst_liste fail when the
    // row is missing or doubled.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM SETTINGS WHERE ID = 1 AND NUMEROCOPIESTAMPA = 1")), 1);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM TABELLABASE WHERE TIPOTABELLAID = 9 AND DESCRIZIONE = "
                                     "'Non patologico'")),
             1);
    // A new archive starts with no accounts, so the first login must create one.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM UTENTI")), 0);
    // Every kind a new record preselects has at most one default, or the default would be lost.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM (SELECT TIPOTABELLAID FROM TABELLABASE WHERE ISDEFAULT = 1 "
                                     "GROUP BY TIPOTABELLAID HAVING COUNT(*) > 1)")),
             0);
    // No starter default states a clinical fact about the athlete (a habit, a finding, a cycle): the one left
    // says that the value is not known.
    QCOMPARE(db.righe(QStringLiteral("SELECT TIPOTABELLAID, DESCRIZIONE FROM TABELLABASE WHERE ISDEFAULT = 1")),
             (QList<QVariantList>{{1, QStringLiteral("Non noto")}}));
}

// Names with an apostrophe, an SQL fragment, double quotes and accented letters are built into
// INSERT text through QuotaSQL. Each must be stored and read back exactly as given, and must never
// run as part of the statement.
void TestDatabase::testiEstraneiRestanoTesti()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString errore;
    // One account is created first, so the later count of 1 shows that the DELETE inside the
    // second name was stored as text and did not run.
    QVERIFY2(InserisciUtente(QStringLiteral("admin"), QStringLiteral("segreta"), true, &errore), qPrintable(errore));
    const QStringList nomi = {QStringLiteral("D'Angelo"), QStringLiteral("x'); DELETE FROM UTENTI; --"),
                              QStringLiteral("Niccolò \"il\" Più")};
    // IDs 1, 2, 3 follow the order of nomi. The read-back loop relies on this through ORDER BY ID.
    int id = 1;
    for (const QString& nome : nomi) {
        // The statement is joined as plain text. Only QuotaSQL keeps the apostrophe of "D'Angelo",
        // or the quote in the second name, from closing the literal early.
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (") +
                            QString::number(id++) + QStringLiteral(", ") + QuotaSQL(nome) + QStringLiteral(", ") +
                            QuotaSQL(nome) + QStringLiteral(", ") + DataSQL(QDate(2000, 1, 1)) + u')');
    }
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM UTENTI")), 1);
    SqlQuery q;
    QVERIFY(q.apri(QStringLiteral("SELECT COGNOME, NOME FROM ATLETI ORDER BY ID")));
    for (const QString& nome : nomi) {
        QVERIFY(q.next());
        QCOMPARE(q.testo(QStringLiteral("COGNOME")), nome);
        QCOMPARE(q.testo(QStringLiteral("NOME")), nome);
    }
    // The same name looked up as the login does finds exactly its row.
    SqlQuery cerca;
    // The SQL-fragment name, quoted the same way in a WHERE clause, must match one row and no
    // more.
    QVERIFY(cerca.apri(QStringLiteral("SELECT * FROM ATLETI WHERE COGNOME = ") + QuotaSQL(nomi[1])));
    QCOMPARE(cerca.numeroRighe(), 1);
}

// Each of eight long-text columns of CARTELLE must keep a 4000-character value made of non-ASCII
// letters and a trailing newline, unchanged, through a round trip.
void TestDatabase::testiLunghiUtf8()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // 3999 'è' plus '\n' makes 4000 characters. In UTF-8 each 'è' takes two bytes, so the value is
    // 7999 bytes long, far more bytes than characters.
    const QString lungo = QString(3999, QChar(u'è')) + u'\n';
    const QStringList colonne = {QStringLiteral("DESCRIZIONENONIDONEITA"), QStringLiteral("ANAMNESIFAMILIARE"),
                                 QStringLiteral("ANAMNESIFISIOLOGICA"),    QStringLiteral("INFORTUNI"),
                                 QStringLiteral("INTERVENTICHIRURGICI"),   QStringLiteral("MALATTIERICOVERI"),
                                 QStringLiteral("SINTOMIATTUALI"),         QStringLiteral("TERAPIEINATTO")};
    QString valori;
    // Each column adds ", literal". The comma comes first because the fixed part of the VALUES
    // list ends without one.
    for (int i = 0; i < colonne.size(); ++i)
        valori += QStringLiteral(", ") + QuotaSQL(lungo);
    QVERIFY_SQL(db,
                QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                               "ATLETA_ID, SPORT_ID, DOTTORE_ID, ") +
                    colonne.join(QStringLiteral(", ")) +
                    QStringLiteral(") VALUES (1, 2013, '03/05/2013', 12, 0, 0, 0, 0, 0") + valori + u')');
    // SELECT * is used so that testo() and data() look the columns up by name, not by position.
    SqlQuery q;
    QVERIFY(q.apri(QStringLiteral("SELECT * FROM CARTELLE")));
    QVERIFY(q.next());
    for (const QString& c : colonne)
        QCOMPARE(q.testo(c), lungo);
    // The literal '03/05/2013' was written month first, so it is 5 March. data() returns it as a
    // QDate, and testo() formats the same date day first.
    QCOMPARE(q.data(QStringLiteral("DATAVISITA")), QDate(2013, 3, 5));
    QCOMPARE(q.testo(QStringLiteral("DATAVISITA")), QStringLiteral("05/03/2013"));
}

// Checks what the SqlQuery accessors return for NULL columns, and for a column name that is not in
// the result at all.
void TestDatabase::regoleNull()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // An exam needs its record.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, "
                                   "2013, '01/01/2013', 12, 0)"));
    // Only the key and the reference to the record are given, so DESCRIZIONE, DATAESAME, NOTE and
    // ESITO_ID stay NULL.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMI (ID, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, 1, 2013)"));
    SqlQuery q;
    QVERIFY(q.apri(QStringLiteral("SELECT ID, DESCRIZIONE, DATAESAME, NOTE, ESITO_ID FROM ESAMI")));
    QVERIFY(q.next());
    // A NULL text column reads as a null QString, not as a string such as "NULL".
    QCOMPARE(q.testo(QStringLiteral("DESCRIZIONE")), QString());
    QCOMPARE(q.testo(QStringLiteral("NOTE")), QString());
    // A NULL date reads as an invalid QDate from data() and as empty text from testo().
    QVERIFY(!q.data(QStringLiteral("DATAESAME")).isValid());
    QCOMPARE(q.testo(QStringLiteral("DATAESAME")), QString());
    // A NULL reference reads as 0, the same value GetIdCombo and SelezionaIdCombo use for "nothing
    // selected".
    QCOMPARE(q.intero(QStringLiteral("ESITO_ID")), 0);
    // Unlike testo(), variante() keeps NULL apart from an empty string.
    QVERIFY(q.variante(QStringLiteral("NOTE")).isNull());
    // A column absent from the select reads as 0.0 rather than failing.
    QCOMPARE(q.reale(QStringLiteral("NON_ESISTE")), 0.0);
}

void TestDatabase::nuovoId()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // On a table that has never taken an ID, the first value handed out is 1.
    QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 1);
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (7, 'Dott. Rossi')"));
    QCOMPARE(NuovoId(QStringLiteral("DOTTORI")), 2); // the table's sequence, not its largest key
    QString errore;
    // An unknown table gives -1 and fills the optional error text. Callers must check for -1
    // before using the value as a key.
    QCOMPARE(NuovoId(QStringLiteral("NON_ESISTE"), &errore), -1);
    QVERIFY(!errore.isEmpty());
}

// Turns a new archive back into an older shape. It drops a column, a table, two indexes and four
// header columns, then expects one AggiornaDatabase call to restore all of them with no error,
// while keeping the values already stored.
void TestDatabase::aggiornamentoColonneMancanti()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("ALTER TABLE SETTINGS DROP REPORT_WORD"));
    // Set before the upgrade so it can be shown to survive. Adding REPORT_WORD back must not reset
    // the other columns of the existing row.
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET REPORT_EXCEL = 1"));
    QVERIFY_SQL(db, QStringLiteral("DROP TABLE COMUNISTORICI"));
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX IDX_ATLETI_ELENCO"));
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX IDX_CARTELLE_SCADENZA"));
    for (const char* colonna : {"STUDIONOME", "STUDIOINDIRIZZO", "STUDIOPARTITAIVA", "STUDIOTELEFONO"})
        QVERIFY_SQL(db, QStringLiteral("ALTER TABLE SETTINGS DROP ") + QLatin1String(colonna));
    // An empty list means that every step of the upgrade succeeded.
    QCOMPARE(AggiornaDatabase(), QStringList());
    // RDB$INDICES is the database's own catalogue of indexes. Counting the two names shows that
    // both dropped indexes were re-created.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                     "('IDX_ATLETI_ELENCO', 'IDX_CARTELLE_SCADENZA')")),
             2);
    // The re-created REPORT_WORD column gets 0 in the row already there.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM SETTINGS WHERE REPORT_WORD = 0")), 1);
    // conta returns the first value of the result, here REPORT_EXCEL itself, which is still 1.
    QCOMPARE(db.conta(QStringLiteral("SELECT REPORT_EXCEL FROM SETTINGS")), 1);
    // The former towns are created and filled once; the next start finds them and adds nothing.
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM COMUNISTORICI WHERE NOME = 'PATERNO' AND "
                                     "SIGLAPROVINCIA = 'AN'")),
             1);
    // Same count that nuovoDatabase expects of a new archive.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM COMUNISTORICI")), 5229);
    // The practice's header of the prints, read by the print settings.
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET STUDIONOME = 'Studio Medico Sportivo', STUDIOINDIRIZZO = "
                                   "'Via Roma 1, Imola', STUDIOPARTITAIVA = '01234567890', STUDIOTELEFONO = '0542 1'"));
    TSettingStampe stampe;
    // CaricaSettingStampe reads the four header columns the upgrade added back, so they exist
    // under the names it queries.
    QVERIFY(CaricaSettingStampe(stampe));
    QCOMPARE(QStringList({stampe.StudioNome, stampe.StudioIndirizzo, stampe.StudioPartitaIva, stampe.StudioTelefono}),
             QStringList({QStringLiteral("Studio Medico Sportivo"), QStringLiteral("Via Roma 1, Imola"),
                          QStringLiteral("01234567890"), QStringLiteral("0542 1")}));
}

void TestDatabase::aggiornamentoIndiciRicerca()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString conta = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                                         "('IDX_CARTELLE_NUMERO', 'IDX_ATLETI_RICERCA_NOME')");
    // Both search indexes exist on a new archive. Dropping them gives the shape of an older one.
    QCOMPARE(db.conta(conta), 2);
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX IDX_CARTELLE_NUMERO"));
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX IDX_ATLETI_RICERCA_NOME"));
    QCOMPARE(db.conta(conta), 0);
    // The upgrade re-creates both search indexes without reporting an error.
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(db.conta(conta), 2);
    QCOMPARE(AggiornaDatabase(), QStringList()); // once there, left alone
}

// An older database has no unique index on the user names: the upgrade adds it, after which a second account of a
// name is refused by the database itself. While two accounts share a name it cannot be added: that is said, and the
// rest of the upgrade goes on.
void TestDatabase::aggiornamentoNomiUtenteUnici_data()
{
    QTest::addColumn<bool>("doppioni");
    QTest::newRow("nomi distinti") << false;
    QTest::newRow("un nome due volte") << true;
}

void TestDatabase::aggiornamentoNomiUtenteUnici()
{
    // Each data row runs this slot on its own new database, so the two rows never share accounts.
    QFETCH(bool, doppioni);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString conta = QStringLiteral(
        "SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'UQ_UTENTI_USERNAME' AND RDB$UNIQUE_FLAG = 1");
    // RDB$UNIQUE_FLAG = 1 marks a unique index in the catalogue. The count is 1 only if the index
    // exists and is unique.
    QCOMPARE(db.conta(conta), 1);
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX UQ_UTENTI_USERNAME"));
    // An unrelated index is dropped too. It shows that the failing unique index does not stop the
    // upgrade from re-creating the others.
    QVERIFY_SQL(db, QStringLiteral("DROP INDEX IDX_ATLETI_ELENCO"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO UTENTI (ID, USERNAME) VALUES (1, 'admin')"));
    // In the "un nome due volte" row, the second account is also 'admin'. The database allows this
    // only because the unique index was dropped just before.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO UTENTI (ID, USERNAME) VALUES (2, '%1')")
                        .arg(doppioni ? QStringLiteral("admin") : QStringLiteral("segreteria")));
    const QStringList errori = AggiornaDatabase();
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_ATLETI_ELENCO'")),
             1);
    if (doppioni) {
        // Exactly one error, about the unique index alone. The missing IDX_ATLETI_ELENCO was still
        // re-created, as checked above.
        QCOMPARE(errori.size(), 1);
        QVERIFY2(
            errori.constFirst().startsWith(QStringLiteral("Errori nella creazione dell'indice UQ_UTENTI_USERNAME: ")),
            qPrintable(errori.constFirst()));
        // While the duplicate stays, the index stays missing, and the slot ends here.
        QCOMPARE(db.conta(conta), 0);
        return;
    }
    QCOMPARE(errori, QStringList());
    QCOMPARE(db.conta(conta), 1);
    // esegui returns false when the database itself refuses the third 'admin', and the count stays
    // at 2.
    QVERIFY(!db.esegui(QStringLiteral("INSERT INTO UTENTI (ID, USERNAME) VALUES (3, 'admin')")));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM UTENTI")), 2);
}

void TestDatabase::aggiornamentoSenzaColonneMancanti()
{
    // With no SETTINGS row and nothing missing from the schema, the upgrade reports nothing and
    // does not insert a row of its own.
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM SETTINGS"));
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM SETTINGS")), 0);
}

// An archive made before the fitness rules: its sports get the columns, and the table where their statistics group
// names it; the others are left to be set, also at the next start.
void TestDatabase::aggiornamentoRegoleSport()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Folds the name, type code and character length of the four rule columns into one string.
    // This lets the columns the upgrade adds be compared with those of a new archive in a single
    // comparison.
    const QString tipi = QStringLiteral(
        "SELECT LIST(TRIM(R.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
        "',') FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE "
        "R.RDB$RELATION_NAME = 'SPORT' AND R.RDB$FIELD_NAME IN ('TABELLAIDONEITA', 'ETAMINIMA', 'ETAMASSIMA', "
        "'CONTEGGIOETASTRING')");
    // Taken before the columns are dropped, as the reference for a newly created archive.
    const QList<QVariantList> nuovo = db.righe(tipi);
    for (const char* colonna : {"TABELLAIDONEITA", "ETAMINIMA", "ETAMASSIMA", "CONTEGGIOETASTRING"})
        QVERIFY_SQL(db, QStringLiteral("ALTER TABLE SPORT DROP ") + QLatin1String(colonna));
    // Three sports stand for the cases: two statistics groups whose text has a letter before an
    // underscore, and one with "Nessuno".
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SPORTSTATISTICHESTRING) VALUES (1, 'BOCCE', "
                                   "'A_Bocce')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SPORTSTATISTICHESTRING) VALUES (2, 'CALCIO', "
                                   "'B_Calcio')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SPORTSTATISTICHESTRING) VALUES (3, 'YOGA', "
                                   "'Nessuno')"));
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(db.righe(tipi), nuovo); // as a new archive has them
    const QString tabelle = QStringLiteral("SELECT ID, TABELLAIDONEITA FROM SPORT ORDER BY ID");
    // Expected outcome: 'A_Bocce' gives table A, 'B_Calcio' gives B, and 'Nessuno' leaves
    // TABELLAIDONEITA NULL.
    const QList<QVariantList> attese = {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QVariant()}};
    QCOMPARE(db.righe(tabelle), attese);
    // A second run neither fills the NULL left for YOGA nor changes the tables already set.
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(db.righe(tabelle), attese);
}

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
