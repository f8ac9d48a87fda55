// The exams of a record and the record's own statements, without windows.
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "records/Cartelle.h"
#include "records/DuplicaCartella.h"
#include "records/EsamiCartella.h"
#include "support/DatabaseDiProva.h"

// A Qt Test case for the exam and record functions, run without any window. Each slot that touches
// data builds its own DatabaseDiProva, so no slot sees rows left by another. The stopped clock is
// a member, so it lives for the whole test object.
class TestEsamiCartella : public QObject
{
    Q_OBJECT
    // Every "today" of these tests: a fixed day, so that no result depends on when the tests run.
    OrologioFermo m_orologio{QDate(2024, 5, 17)};

private slots:
    // Runs once, before the first test slot, to set up what every DatabaseDiProva below relies on.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void dividiStringa_data();
    void dividiStringa();
    void creaEliminaEsame_data();
    void creaEliminaEsame();
    void esitoNonPatologico();
    void esamiObbligatoriSport();
    void eliminaCartella();
    void erroreInserimento();
    void dettaglioFallito();
    void prossimoNumero();
    void testiLunghi();
    void insertCartella();
    void updateCartella();
};

// The rows pin down how DividiStringa splits text. Empty text gives no pieces at all. A separator
// at the end gives no empty last piece, while a separator at the start or between two others gives
// an empty piece in its place. ";" alone therefore yields exactly one empty piece.
void TestEsamiCartella::dividiStringa_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("pezzi");
    QTest::newRow("vuoto") << QString() << QStringList();
    QTest::newRow("uno") << QStringLiteral("VisitaMedica") << QStringList{QStringLiteral("VisitaMedica")};
    QTest::newRow("tre") << QStringLiteral("ECGRiposo;Spirometria;VisitaMedica")
                         << QStringList{QStringLiteral("ECGRiposo"), QStringLiteral("Spirometria"),
                                        QStringLiteral("VisitaMedica")};
    QTest::newRow("separatore finale") << QStringLiteral("Spirometria;") << QStringList{QStringLiteral("Spirometria")};
    QTest::newRow("due separatori") << QStringLiteral("A;;B")
                                    << QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")};
    QTest::newRow("separatore iniziale") << QStringLiteral(";A") << QStringList{QString(), QStringLiteral("A")};
    QTest::newRow("solo separatore") << QStringLiteral(";") << QStringList{QString()};
}

void TestEsamiCartella::dividiStringa()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, pezzi);
    // The list starts with one item, so the comparison also proves that DividiStringa appends its
    // pieces after what the list already holds instead of replacing it.
    QStringList elenco{QStringLiteral("prima")};
    DividiStringa(testo, QStringLiteral(";"), elenco);
    QCOMPARE(elenco, QStringList{QStringLiteral("prima")} + pezzi);
}

// One row per exam kind, from 0 to NumeroTipiEsame - 1, each named after its description. An empty
// tabella marks a kind that has no detail table.
void TestEsamiCartella::creaEliminaEsame_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("tabella");
    for (int t = 0; t < NumeroTipiEsame; ++t) {
        const DatiTipoEsame& d = DatiEsame(static_cast<TTipoEsame>(t));
        QTest::newRow(qPrintable(d.descrizione)) << t << d.tabella;
    }
}

void TestEsamiCartella::creaEliminaEsame()
{
    QFETCH(int, tipo);
    QFETCH(QString, tabella);
    // Every run of the data-driven test gets a fresh database, so the IDs asserted below (1 and 2)
    // hold for each row alike.
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Another exam, written with its own key, holds the key the sequence gives next: the new exam gets the one after,
    // and deleting it must not touch the other one.
    for (int numero : {1, 3})
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES "
                                       "(%1, 2013, '01/01/2013', 12, 0)")
                            .arg(numero));
    // Exam 1 is written by hand, together with its spirometry detail row, and belongs to record
    // 1/2013. Record 3/2013 receives the new exam.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, "
                                   "'Spirometria', 1, 2013)"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMISPIROMETRIA (ID) VALUES (1)"));

    const QString descrizione = DatiEsame(static_cast<TTipoEsame>(tipo)).descrizione;
    int id = 0;
    QString errore;
    // The arguments are description, empty note, obligatory, record number 3 of 2013, the outcome
    // ID and then the out-parameters for the new ID and the error text.
    QVERIFY2(InserisciEsame(descrizione, QString(), true, 3, 2013, EsitoNonPatologico(), id, errore),
             qPrintable(errore));
    QCOMPARE(id, 2);
    // Only two default texts are set, and one of them contains an apostrophe, so the composed
    // detail statement must quote it for the insert to succeed.
    TSettingsDefault testi;
    testi.ApparatoLocomotore = QStringLiteral("Nella norma");
    testi.Arti = QStringLiteral("Simmetrici, l'uno e l'altro");
    // ComponiDettaglioEsame only composes the statement and runs nothing: it returns empty exactly
    // for kinds without a detail table, and otherwise the test executes it itself.
    const QString dettaglio = ComponiDettaglioEsame(static_cast<TTipoEsame>(tipo), id, testi);
    QCOMPARE(dettaglio.isEmpty(), tabella.isEmpty());
    if (!tabella.isEmpty()) {
        QVERIFY_SQL(db, dettaglio);
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = 2").arg(tabella)), 1);
    }
    // A single join reads the exam's own columns and the description of its outcome, so the
    // outcome ID is checked as well as stored.
    const QList<QVariantList> righe = db.righe(QStringLiteral(
        "SELECT E.DESCRIZIONE, E.DATAESAME, E.OBBLIGATORIO, E.CARTELLA_NUMERO, E.CARTELLA_ANNO, T.DESCRIZIONE FROM "
        "ESAMI E JOIN TABELLABASE T ON T.ID = E.ESITO_ID WHERE E.ID = 2"));
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe[0][0].toString(), descrizione);
    // The exam's date is the stopped clock's day, not the visit date of the record.
    QCOMPARE(righe[0][1].toDate(), Orologio::Oggi());
    QCOMPARE(righe[0][2].toInt(), 1);
    QCOMPARE(righe[0][3].toInt(), 3);
    QCOMPARE(righe[0][4].toInt(), 2013);
    QCOMPARE(righe[0][5].toString(), QStringLiteral("Non patologico"));
    // For the medical visit, each default text lands in its column, an unset text stays empty and
    // the weight starts at zero.
    if (tipo == tesaVisitaMedica) {
        const QList<QVariantList> visita = db.righe(QStringLiteral(
            "SELECT APPARATOLOCOMOTORE, APPARATORESPIRATORIOTORACE, ARTI, PESO FROM ESAMIVISITEMEDICHE WHERE ID = 2"));
        QCOMPARE(visita[0][0].toString(), QStringLiteral("Nella norma"));
        QCOMPARE(visita[0][1].toString(), QString());
        QCOMPARE(visita[0][2].toString(), QStringLiteral("Simmetrici, l'uno e l'altro"));
        QCOMPARE(visita[0][3].toDouble(), 0.0);
    }

    // Deleting exam 2 must remove its detail row too, while exam 1 and its spirometry row stay, as
    // the last two counts show.
    QVERIFY(EliminaEsame(2, &errore));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE ID = 2")), 0);
    if (!tabella.isEmpty())
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = 2").arg(tabella)), 0);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE ID = 1")), 1);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMISPIROMETRIA WHERE ID = 1")), 1);
}

// EsitoNonPatologico returns the TABELLABASE ID of "Non patologico" among the rows of kind 9.
void TestEsamiCartella::esitoNonPatologico()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const int id = EsitoNonPatologico();
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONE FROM TABELLABASE WHERE ID = %1").arg(id)).toString(),
             QStringLiteral("Non patologico"));
    // The same text under another kind is not an exam outcome.
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM TABELLABASE WHERE TIPOTABELLAID = 9"));
    // Once kind 9 is emptied, the only "Non patologico" left belongs to kind 6. The expected 0
    // shows that the lookup is limited to kind 9 and gives 0 when nothing matches.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (900, 6, 'Non "
                                   "patologico')"));
    QCOMPARE(EsitoNonPatologico(), 0);
}

// Sport 1 lists its exams in ESAMISTRING, sport 2 has no list and sport 3 does not exist.
void TestEsamiCartella::esamiObbligatoriSport()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, ESAMISTRING) VALUES (1, 'CALCIO', "
                                   "'ECGRiposo;Spirometria;VisitaMedica')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE) VALUES (2, 'SCACCHI')"));
    QStringList codici;
    // The codes come back in the order they have in the string.
    EsamiObbligatoriSport(1, codici);
    QCOMPARE(codici,
             (QStringList{QStringLiteral("ECGRiposo"), QStringLiteral("Spirometria"), QStringLiteral("VisitaMedica")}));
    codici.clear();
    // Neither a sport without a list nor a missing sport adds anything, and neither one fails.
    EsamiObbligatoriSport(2, codici);
    EsamiObbligatoriSport(3, codici);
    QVERIFY(codici.isEmpty());
}

// Three records share numbers and years crosswise, so a lookup or deletion by number alone or by
// year alone would hit the wrong rows.
void TestEsamiCartella::eliminaCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    for (const auto& [numero, anno] : {std::pair{1, 2013}, std::pair{2, 2013}, std::pair{1, 2014}})
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                       "PRIMAVISITA) VALUES (%1, %2, '01/01/%2', 12, 0, 1)")
                            .arg(numero)
                            .arg(anno));
    // Four exams on a fresh database: the two of 1/2013 come first and so get IDs 1 and 2.
    int id = 0;
    QString errore;
    for (const auto& [numero, anno] : {std::pair{1, 2013}, std::pair{1, 2013}, std::pair{2, 2013}, std::pair{1, 2014}})
        QVERIFY(InserisciEsame(QStringLiteral("Audiometria"), QString(), false, numero, anno, 0, id, errore));

    // The list starts with 99 to show that ElencoEsamiCartella appends. It is sorted because the
    // order of the IDs it returns is not fixed by this test.
    QList<int> esami{99};
    QVERIFY(ElencoEsamiCartella(1, 2013, esami));
    std::sort(esami.begin(), esami.end());
    QCOMPARE(esami, (QList<int>{1, 2, 99}));

    // Only 1/2013 goes: 2/2013 and 1/2014 remain, which gives the count of 2.
    QVERIFY(EliminaCartella(1, 2013, &errore));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 2);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE NUMERO = 1 AND ANNO = 2013")), 0);
    // A record that does not exist is no failure.
    QVERIFY(EliminaCartella(7, 2013, &errore));
}

void TestEsamiCartella::erroreInserimento()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The sentinel -5 shows that a failed insert leaves the out ID untouched.
    int id = -5;
    QString errore;
    // A description longer than the column: the database refuses the row.
    QVERIFY(!InserisciEsame(QString(200, u'x'), QString(), false, 1, 2013, 0, id, errore));
    // The fixed prefix is 51 characters long, so a length above 55 proves that the database's own
    // message follows it.
    QVERIFY2(errore.startsWith(QStringLiteral("Errore occorso durante l'inserimento di un Esame : ")),
             qPrintable(errore));
    QVERIFY(errore.size() > 55);
    QCOMPARE(id, -5);
    // No half-written exam remains after the refusal.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
}

void TestEsamiCartella::dettaglioFallito()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, "
                                   "2013, '01/01/2013', 12, 0)"));
    QString errore;
    // CreaEsameCartella writes the exam together with its detail row. It returns the new ID, or 0
    // on failure with the reason in errore.
    const int id = CreaEsameCartella(QStringLiteral("Spirometria"), false, 1, 2013, errore);
    QVERIFY2(id > 0, qPrintable(errore));
    // A new exam has no outcome until the doctor gives one.
    QCOMPARE(db.conta(QStringLiteral("SELECT ESITO_ID FROM ESAMI WHERE ID = %1").arg(id)), 0);
    // Without the detail table neither half of an exam is written, nor deleted.
    QVERIFY_SQL(db, QStringLiteral("DROP TABLE ESAMISPIROMETRIA"));
    // With the detail table gone, the call fails with its own message, and the ESAMI count stays
    // at the one exam written before, so no exam row is left behind.
    QCOMPARE(CreaEsameCartella(QStringLiteral("Spirometria"), false, 1, 2013, errore), 0);
    QVERIFY2(errore.startsWith(QStringLiteral("Errori occorsi nell'inserimento dell'esame ")), qPrintable(errore));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 1);
    errore.clear();
    // Deleting the first exam now fails too, because its detail table is missing, and the exam row
    // stays.
    QVERIFY(!EliminaEsame(id, &errore));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 1);
}

// Record numbers are counted per year: 1 for an empty year, otherwise the highest number of that
// year plus one. After the renumbering that gives 41 + 1 = 42 for 2013, and 1 for 2014.
void TestEsamiCartella::prossimoNumero()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QCOMPARE(ProssimoNumeroCartella(2013), 1);
    DefaultCartella valori;
    int numero = 0;
    QString errore;
    // InserisciCartella takes its number from the same rule, so the first record of 2013 is 1.
    QVERIFY(InserisciCartella(2013, valori, TSettingsDefault(), numero, errore));
    QCOMPARE(numero, 1);
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET NUMERO = 41"));
    QCOMPARE(ProssimoNumeroCartella(2013), 42);
    QCOMPARE(ProssimoNumeroCartella(2014), 1);
}

void TestEsamiCartella::testiLunghi()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Past the 16,383 characters of a literal: a default anamnesis for every new record, an exam's note copied.
    const QString lungo = QString(20000, u'a') + u'\'';
    TSettingsDefault testi;
    testi.AnamnesiFamiliare = lungo;
    int numero = 0;
    QString errore;
    QVERIFY2(InserisciCartella(2013, DefaultCartella(), testi, numero, errore), qPrintable(errore));
    int id = 0;
    QVERIFY2(InserisciEsame(QStringLiteral("Audiometria"), lungo, false, numero, 2013, 0, id, errore),
             qPrintable(errore));
    int copia = 0;
    // The copy goes into the same year and takes the next number, 2.
    QVERIFY2(DuplicaCartella(2013, numero, 2013, copia, errore), qPrintable(errore));
    QCOMPARE(copia, 2);
    // Ordered by number, row 0 is the original record and row 1 its copy.
    const QList<QVariantList> righe =
        db.righe(QStringLiteral("SELECT C.ANAMNESIFAMILIARE, E.NOTE FROM CARTELLE C JOIN ESAMI E ON E.CARTELLA_ANNO = "
                                "C.ANNO AND E.CARTELLA_NUMERO = C.NUMERO ORDER BY C.NUMERO"));
    QCOMPARE(righe.size(), 2);
    for (const QVariantList& r : righe)
        QCOMPARE(r.at(0).toString(), lungo);
    // The duplicate's exam starts without the note of the visit it was copied from.
    QCOMPARE(righe.at(0).at(1).toString(), lungo);
    QCOMPARE(righe.at(1).at(1).toString(), QString());

    // A default finding of the medical visit as long, written into every new visit.
    {
        // The setting is written as a bound value, which keeps the 20,000 characters out of the
        // statement's text.
        SqlQuery q;
        QVERIFY2(q.esegui(QStringLiteral("UPDATE SETTINGS SET DEF_VMAPPARATOLOCOMOTORE = ?, DEF_VMARTI = ''"),
                          {QString(20000, u'b')}),
                 qPrintable(q.errore()));
    }
    // A new medical visit takes its default findings from SETTINGS, so it must carry the long text
    // as well.
    const int visita = CreaEsameCartella(QStringLiteral("VisitaMedica"), false, numero, 2013, errore);
    QVERIFY2(visita > 0, qPrintable(errore));
    const QList<QVariantList> dettaglio =
        db.righe(QStringLiteral("SELECT APPARATOLOCOMOTORE, ARTI FROM ESAMIVISITEMEDICHE WHERE ID = ") +
                 QString::number(visita));
    QCOMPARE(dettaglio.size(), 1);
    QCOMPARE(dettaglio.at(0).at(0).toString(), QString(20000, u'b'));
    // An empty default is written as an empty text, not as NULL.
    QVERIFY(!dettaglio.at(0).at(1).isNull());
}

// The statement is compared as text with its values inlined. A date becomes 'MM/DD/YYYY', so 5
// March 2013 reads '03/05/2013'. IDs left unset are 0, MESIVALIDITA and IMPORTO are 0 and
// PRIMAVISITA is 1. Unset texts become '' and an apostrophe is doubled.
void TestEsamiCartella::insertCartella()
{
    DefaultCartella v;
    v.idAttivitaSvolta = 10;
    v.idMenarca = 2;
    v.idCiclo = 3;
    v.idGruppoSanguigno = 1;
    v.idFumo = 4;
    v.idAlcol = 5;
    v.idLivello = 12;
    v.idTempo = 13;
    v.idVolteSettimana = 14;
    v.idDurata = 15;
    TSettingsDefault t;
    t.AnamnesiFamiliare = QStringLiteral("Negativa");
    t.TerapieInAtto = QStringLiteral("Nessun'altra");
    // The expected text is matched character for character, including its spacing and the order of
    // its columns.
    QCOMPARE(ComponiInsertCartella(7, 2013, QDate(2013, 3, 5), v, t).testo(),
             QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                            "ATLETA_ID, SPORT_ID, DOTTORE_ID, ATTIVITASVOLTA_ID, MENARCA_ID, CICLO_ID, "
                            "GRUPPOSANGUIGNO_ID, FUMO_ID, ALCOL_ID, LIVELLO_ID, TEMPO_ID, VOLTESETTIMANA_ID, "
                            "DURATAORE_ID, ANAMNESIFAMILIARE, ANAMNESIFISIOLOGICA, INFORTUNI, INTERVENTICHIRURGICI, "
                            "MALATTIERICOVERI, SINTOMIATTUALI, TERAPIEINATTO) VALUES (7, 2013, '03/05/2013', 0, 0, 1, "
                            "0, 0, 0, 10, 2, 3, 1, 4, 5, 12, 13, 14, 15, 'Negativa', '', '', '', '', '', "
                            "'Nessun''altra')"));
}

void TestEsamiCartella::updateCartella()
{
    // Column-value pairs, written in the order given. Dates, numbers, texts and one null date
    // cover each kind of value.
    const TValoriCampi v = {
        {QStringLiteral("DATAVISITA"), QDate(2013, 3, 5)},
        {QStringLiteral("ATLETA_ID"), 1},
        {QStringLiteral("SOCIETA_ID"), 2},
        {QStringLiteral("SPORT_ID"), 3},
        {QStringLiteral("MESIVALIDITA"), 12},
        {QStringLiteral("ULTERIORISPORT"), QStringLiteral("NUOTO TENNIS")},
        {QStringLiteral("DOTTORE_ID"), 4},
        {QStringLiteral("ASL_ID"), 5},
        {QStringLiteral("STATOPAGAMENTOSTRING"), QStringLiteral("Non pagato")},
        {QStringLiteral("IMPORTO"), 35.5},
        {QStringLiteral("IDONEITASTRING"), QStringLiteral("Idoneo")},
        {QStringLiteral("DATACHIUSURAVISITA"), QDate()},
        {QStringLiteral("PRIMAVISITA"), 0},
        {QStringLiteral("ANNOVISITAPRECEDENTE"), 2012},
        {QStringLiteral("VISITAPRECEDENTEESEGUITAPRESSO"), QStringLiteral("SANT'ANNA")},
        {QStringLiteral("DESCRIZIONENONIDONEITA"), QStringLiteral("Riga 1\nRiga 2")},
        {QStringLiteral("LIVELLO_ID"), 6},
        {QStringLiteral("TEMPO_ID"), 7},
        {QStringLiteral("VOLTESETTIMANA_ID"), 8},
        {QStringLiteral("DURATAORE_ID"), 9},
        {QStringLiteral("ANAMNESIFAMILIARE"), QStringLiteral("AF")},
        {QStringLiteral("ANAMNESIFISIOLOGICA"), QStringLiteral("AFis")},
        {QStringLiteral("ATTIVITASVOLTA_ID"), 10},
        {QStringLiteral("MENARCA_ID"), 11},
        {QStringLiteral("CICLO_ID"), 12},
        {QStringLiteral("GRUPPOSANGUIGNO_ID"), 13},
        {QStringLiteral("FUMO_ID"), 14},
        {QStringLiteral("ALCOL_ID"), 15},
        {QStringLiteral("INFORTUNI"), QStringLiteral("I")},
        {QStringLiteral("INTERVENTICHIRURGICI"), QStringLiteral("IC")},
        {QStringLiteral("MALATTIERICOVERI"), QStringLiteral("MR")},
        {QStringLiteral("SINTOMIATTUALI"), QStringLiteral("SA")},
        {QStringLiteral("TERAPIEINATTO"), QStringLiteral("TA")},
        {QStringLiteral("DIAGNOSINONIDONEITA"), QStringLiteral("D")},
        {QStringLiteral("FEDERAZIONE"), QStringLiteral("FIGC")},
        {QStringLiteral("ESAMIRICHIESTI"), QStringLiteral("E")},
        {QStringLiteral("SCADENZASOSPENSIONE"), QDate(2013, 6, 2)},
        {QStringLiteral("FATTORIRISCHIO"), 1},
    };
    // The fifteen bound values are exactly the fifteen texts of the list. Numbers and dates are
    // written into the statement itself.
    const TIstruzioneSql u = ComponiUpdateCartella(7, 2013, v);
    // The texts are bound values; with each written back as its literal the statement reads as always.
    QCOMPARE(u.valori.size(), 15);
    // A text is absent from the raw SQL, so it travels only as a bound value.
    QVERIFY(!u.sql.contains(QStringLiteral("NUOTO")));
    // testo() puts each bound value back as a quoted literal: the null date becomes NULL and
    // 'SANT''ANNA' gets its quote doubled.
    QCOMPARE(
        u.testo(),
        QStringLiteral("UPDATE CARTELLE SET  DATAVISITA = '03/05/2013', ATLETA_ID = 1, SOCIETA_ID = 2, SPORT_ID = "
                       "3, MESIVALIDITA = 12, ULTERIORISPORT = 'NUOTO TENNIS', DOTTORE_ID = 4, ASL_ID = 5, "
                       "STATOPAGAMENTOSTRING = 'Non pagato', IMPORTO = 35.5, IDONEITASTRING = 'Idoneo', "
                       "DATACHIUSURAVISITA = NULL, PRIMAVISITA =  0, ANNOVISITAPRECEDENTE = 2012, "
                       "VISITAPRECEDENTEESEGUITAPRESSO = 'SANT''ANNA', DESCRIZIONENONIDONEITA = 'Riga 1\nRiga 2', "
                       "LIVELLO_ID = 6, TEMPO_ID = 7, VOLTESETTIMANA_ID = 8, DURATAORE_ID = 9, ANAMNESIFAMILIARE = "
                       "'AF', ANAMNESIFISIOLOGICA = 'AFis', ATTIVITASVOLTA_ID = 10, MENARCA_ID = 11, CICLO_ID = 12, "
                       "GRUPPOSANGUIGNO_ID = 13, FUMO_ID = 14, ALCOL_ID = 15, INFORTUNI = 'I', "
                       "INTERVENTICHIRURGICI = 'IC', MALATTIERICOVERI = 'MR', SINTOMIATTUALI = 'SA', TERAPIEINATTO "
                       "= 'TA', DIAGNOSINONIDONEITA = 'D', FEDERAZIONE = 'FIGC', ESAMIRICHIESTI = 'E', "
                       "SCADENZASOSPENSIONE = '06/02/2013', FATTORIRISCHIO = 1 WHERE ANNO = 2013 AND NUMERO = 7"));
}

// Builds the test program's main, which runs every private slot in the order declared.
QTEST_MAIN(TestEsamiCartella)
#include "tst_esamicartella.moc"
