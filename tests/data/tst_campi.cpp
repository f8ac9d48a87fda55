// Fields declared once per table: the statements they compose, texts of any length as bound values, and the
// change counter that tells a save its row was changed or deleted on another workstation.
#include "data/Aggiornamento.h"
#include "data/Campi.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "support/AltraPostazione.h"
#include "support/DatabaseDiProva.h"

using namespace Qt::StringLiterals;

// Each database test starts from a fresh DatabaseDiProva and inserts a CARTELLE row before the
// ESAMI row that names its number and year. It then composes statements through a TTabellaCampi,
// runs them with SqlQuery and reads the row back. versione changes rows through AltraPostazione, a
// second connection, and checks ControllaVersione inside a TransazioneSql. aggiornamentoContatore
// strips the counters and expects AggiornaDatabase to restore them.
class TestCampi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void composizione();
    void testiLunghi_data();
    void testiLunghi();
    void versione();
    void aggiornamentoContatore();
};

namespace {
// One field of each type, built once as a function-local static. OBBLIGATORIO's own assignment
// text " =  " reaches the SQL verbatim as "OBBLIGATORIO =  1".
const TTabellaCampi& Prova()
{
    static const TTabellaCampi t(
        u"ESAMI"_s,
        {{.controllo = u"MLDTE_Data"_s, .colonna = u"DATAESAME"_s, .tipo = tcData},
         {.controllo = u"MLM_Note"_s, .colonna = u"NOTE"_s, .tipo = tcTesto},
         {.controllo = u"MLCB_Esito"_s, .colonna = u"ESITO_ID"_s, .tipo = tcIdCombo},
         {.controllo = u"ChB_Obbligatorio"_s, .colonna = u"OBBLIGATORIO"_s, .tipo = tcCheck, .assegnazione = u" =  "_s},
         {.controllo = u"MLE_Misura"_s, .colonna = u"MISURA"_s, .tipo = tcDecimale},
         {.controllo = u"MLCB_Codice"_s,
          .colonna = u"CODICE"_s,
          .tipo = tcCodiceCombo,
          .lista = &Liste::Spirografia()}});
    return t;
}
} // namespace

void TestCampi::composizione()
{
    // CODICE is given no value. NOTE holds an apostrophe, a NUL and a question mark.
    TValoriCampi v{{u"DATAESAME"_s, QDate(2013, 3, 5)},
                   {u"NOTE"_s, u"D'Angelo\u0000 ?"_s},
                   {u"ESITO_ID"_s, 7},
                   {u"OBBLIGATORIO"_s, 1},
                   {u"MISURA"_s, 12.5}};
    // QDate(2013, 3, 5) is written month first as '03/05/2013', and the key pairs are joined with
    // AND in the order given.
    const TIstruzioneSql u = Prova().update(v, ClausolaChiave({{u"ANNO"_s, 2013}, {u"NUMERO"_s, 5}}));
    // Texts are bound, never literals; a column left out is written with its default.
    QCOMPARE(u.sql, u"UPDATE ESAMI SET  DATAESAME = '03/05/2013', NOTE = ?, ESITO_ID = 7, OBBLIGATORIO =  1, "
                    "MISURA = 12.5, CODICE = ? WHERE ANNO = 2013 AND NUMERO = 5"_s);
    // The bound values follow placeholder order: NOTE with its NUL dropped, then CODICE's default
    // as a null QString.
    QCOMPARE(u.valori, QVariantList({u"D'Angelo ?"_s, QString()}));
    // testo() puts the bound values back as literals for display, doubling the apostrophe; the
    // null string becomes ''.
    QCOMPARE(u.testo(), u"UPDATE ESAMI SET  DATAESAME = '03/05/2013', NOTE = 'D''Angelo ?', ESITO_ID = 7, "
                        "OBBLIGATORIO =  1, MISURA = 12.5, CODICE = '' WHERE ANNO = 2013 AND NUMERO = 5"_s);

    // An invalid QDate is written as NULL.
    v.insert(u"DATAESAME"_s, QDate());
    // Only the listed columns go in, in the list's order rather than the declaration order, so
    // NOTE is the only bound value.
    const TIstruzioneSql i = Prova().insert(v, {u"ESITO_ID"_s, u"DATAESAME"_s, u"NOTE"_s});
    QCOMPARE(i.sql, u"INSERT INTO ESAMI (ESITO_ID, DATAESAME, NOTE) VALUES (7, NULL, ?)"_s);
    QCOMPARE(i.valori.size(), 1);
    // campo finds declared columns only; an undeclared name gives a null result.
    QVERIFY(Prova().campo(u"NOTE"_s));
    QVERIFY(!Prova().campo(u"NONDICHIARATA"_s));
}

void TestCampi::testiLunghi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    // Past the engine's literal limit (32,767 bytes, 16,383 two-byte characters), with quotes and a NUL.
    QString lungo = u"Nota d'esame \"prima\" ; è"_s.repeated(834) + QChar(0) + u"fine"_s;
    QString senzaNul = lungo;
    senzaNul.remove(QChar(0));
    QTest::newRow("20.000 caratteri") << lungo << senzaNul;
    QTest::newRow("vuoto") << QString() << QString();
    // A question mark inside the text must come back unchanged and not be taken as a placeholder.
    QTest::newRow("apici e punto interrogativo") << u"'?'"_s << u"'?'"_s;
}

void TestCampi::testiLunghi()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(
        db,
        u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, 2013, '01/01/2013', 12, 0)"_s);
    QVERIFY_SQL(db, u"INSERT INTO ESAMI (ID, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, 1, 2013)"_s);
    // The field is declared with only its control and its column.
    const TTabellaCampi note(u"ESAMI"_s, {{.controllo = u"MLM_Note"_s, .colonna = u"NOTE"_s}});
    const TIstruzioneSql u = note.update({{u"NOTE"_s, testo}}, ClausolaChiave({{u"ID"_s, 1}}));
    SqlQuery q;
    // The values travel apart from the statement, so the long text never enters the SQL string.
    QVERIFY2(q.esegui(u.sql, u.valori), qPrintable(q.errore()));
    SqlQuery lettura;
    QVERIFY(lettura.apri(u"SELECT NOTE FROM ESAMI WHERE ID = 1"_s));
    QVERIFY(lettura.next());
    // It is read back through the same field list's leggi, as the program would load it.
    QCOMPARE(note.leggi(lettura).value(u"NOTE"_s).toString(), atteso);
}

void TestCampi::versione()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    QVERIFY_SQL(
        db,
        u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, 2013, '01/01/2013', 12, 0)"_s);
    QVERIFY_SQL(db, u"INSERT INTO ESAMI (ID, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, 1, 2013)"_s);
    const QString chiave = ClausolaChiave({{u"ID"_s, 1}});
    // A freshly inserted row reads 0; a key with no row reads -1.
    const int letta = LeggiVersione(u"ESAMI"_s, chiave);
    QCOMPARE(letta, 0);
    QCOMPARE(LeggiVersione(u"ESAMI"_s, ClausolaChiave({{u"ID"_s, 2}})), -1);
    {
        TransazioneSql t;
        QVERIFY(t.avviata());
        // With no change since the read, comparing against 0 gives tevInvariata.
        QCOMPARE(ControllaVersione(u"ESAMI"_s, chiave, letta), tevInvariata);
    }
    // Every UPDATE raises the counter, whichever workstation runs it.
    QVERIFY2(altra.esegui(u"UPDATE ESAMI SET NOTE = 'altra' WHERE ID = 1"_s), qPrintable(altra.errore()));
    {
        TransazioneSql t;
        // After the other connection's update the stored counter is 1, so the earlier read 0 is
        // stale and 1 matches.
        QCOMPARE(ControllaVersione(u"ESAMI"_s, chiave, letta), tevModificata);
        QCOMPARE(ControllaVersione(u"ESAMI"_s, chiave, letta + 1), tevInvariata);
    }
    QVERIFY2(altra.esegui(u"DELETE FROM ESAMI WHERE ID = 1"_s), qPrintable(altra.errore()));
    {
        TransazioneSql t;
        QCOMPARE(ControllaVersione(u"ESAMI"_s, chiave, letta + 1), tevCancellata);
        QString errore;
        // An unknown table gives tevErrore and fills errore with the reason.
        QCOMPARE(ControllaVersione(u"NONESISTE"_s, chiave, 0, &errore), tevErrore);
        QVERIFY(!errore.isEmpty());
    }
    // The same counter on the records, keyed by year and number.
    QVERIFY_SQL(db, u"UPDATE CARTELLE SET MESIVALIDITA = 6 WHERE ANNO = 2013 AND NUMERO = 1"_s);
    // One UPDATE takes this record's counter from 0 to 1.
    QCOMPARE(LeggiVersione(u"CARTELLE"_s, ClausolaChiave({{u"ANNO"_s, 2013}, {u"NUMERO"_s, 1}})), 1);
}

void TestCampi::aggiornamentoContatore()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // A database of before the counters, with an exam and a record in it.
    for (const QString& tabella : {u"ESAMI"_s, u"CARTELLE"_s}) {
        QVERIFY_SQL(db, u"DROP TRIGGER "_s + tabella + u"_VERSIONE"_s);
        QVERIFY_SQL(db, u"ALTER TABLE "_s + tabella + u" DROP VERSIONE"_s);
    }
    QVERIFY_SQL(
        db,
        u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (1, 2013, '01/01/2013', 12, 0)"_s);
    QVERIFY_SQL(db, u"INSERT INTO ESAMI (ID, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (1, 1, 2013)"_s);
    // The empty list means nothing was reported. The existing rows start at 0, and the restored
    // trigger raises the count to 1 on the next UPDATE.
    QCOMPARE(AggiornaDatabase(), QStringList());
    QCOMPARE(LeggiVersione(u"ESAMI"_s, ClausolaChiave({{u"ID"_s, 1}})), 0);
    QVERIFY_SQL(db, u"UPDATE ESAMI SET NOTE = 'x' WHERE ID = 1"_s);
    QCOMPARE(LeggiVersione(u"ESAMI"_s, ClausolaChiave({{u"ID"_s, 1}})), 1);
    // No CARTELLE row is updated here, so the records' trigger is checked directly in the engine's
    // system table.
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'CARTELLE_VERSIONE'"_s), 1);
    // Run again on an up-to-date database: nothing to do, nothing reported.
    QCOMPARE(AggiornaDatabase(), QStringList());
}

// This gives the test its own main with an application object. The .moc include holds the
// meta-object code for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestCampi)
#include "tst_campi.moc"
