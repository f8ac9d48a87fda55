// The receipt register: the stamp duty's threshold, numbering within the year (also when another workstation takes
// a number at the same moment), cancellation, the record following its receipt, and the reprint.
#include "data/AggiornamentoRicevute.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Sessione.h"
#include "printing/ReportErgalon.h"
#include "printing/Segnalibri.h"
#include "receipts/Ricevute.h"
#include "receipts/frmRicevuta.h"
#include "records/GestioneCartella.h"
#include "shell/MLMessage.h"
#include "support/AltraPostazione.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"
#include "support/LetturaDocumenti.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
// Tests the receipt register through its functions and through the record editor. Each test opens
// a fresh test database and fills it with PreparaArchivio, and most fix "today" with
// OrologioFermo, so numbers per year and issue dates can be compared exactly. Amounts travel as
// cents (qint64) from Nuova into EmettiRicevuta, and the test then reads back both the returned
// TRicevuta and the CARTELLE and RICEVUTE rows. Modal windows are driven by FinestraModale
// callbacks, which run when the window opens and must be set up before the call that opens it.
// numeroPresoAltrove uses a SQL probe and a second connection to write a competing receipt while
// this one is being issued.
const QString Archivio = QStringLiteral(
    "INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, CODICEFISCALE, COMUNERESIDENZA, INDIRIZZO) "
    "VALUES (1, 'ROSSI', 'MARIO', 'Maschile', '01/07/1990', 'RSSMRA90A01A944X', 'IMOLA', 'VIA EMILIA 5')");

// Each statement runs only if the previous one succeeded, so the first failure stops the rest and
// returns false; the caller then prints db.errore(). The sport has 12 months of validity and a
// default cost of 50.
bool PreparaArchivio(DatabaseDiProva& db)
{
    bool ok =
        db.esegui(Archivio) &&
        db.esegui(QStringLiteral("INSERT INTO SOCIETA (ID, RAGIONESOCIALE, PARTITAIVA) VALUES (1, 'POLISPORTIVA', "
                                 "'01234567890')")) &&
        db.esegui(QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO, CODICEFISCALE) VALUES (1, 'Dott. Verdi', "
                                 "'VRDLGU70A01A944Z')")) &&
        db.esegui(QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT) VALUES (1, "
                                 "'CALCIO', 'B1', 12, 50)"));
    // Records 1 to 4 of 2026 all point to athlete, company, sport and doctor 1, and start unpaid
    // with amount 0 and verdict "Idoneo"; the loop ends early if one insert fails.
    for (int n = 1; ok && n <= 4; ++n)
        ok = db.esegui(
            QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                           "ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID, STATOPAGAMENTOSTRING, IDONEITASTRING) "
                           "VALUES (%1, 2026, '12/01/2026', 12, 0, 1, 1, 1, 1, 'Non pagato', 'Idoneo')")
                .arg(n));
    return ok;
}

// importo is in cents, so 8000 stands for 80,00 (numerazione reads the record's amount back as
// 80.00). versione is handed to EmettiRicevuta as the record's change counter; a counter that does
// not match, such as 7 in numerazione, makes the issue fail.
TNuovaRicevuta Nuova(int cartella, qint64 importo, int versione = 0)
{
    TNuovaRicevuta n;
    n.cartellaAnno = 2026;
    n.cartellaNumero = cartella;
    n.versioneCartella = versione;
    n.dottoreId = 1;
    n.atletaId = 1;
    n.societaId = 1;
    n.dataPagamento = QDate(2026, 12, 14);
    n.mezzo = QStringLiteral("Carta di pagamento");
    n.importo = importo;
    n.identificativoBollo = QStringLiteral("01234567890123");
    return n;
}

// The first line whose bookmark name matches wins; a missing bookmark yields "<assente>", so a
// failed QCOMPARE shows a readable value instead of an empty one.
QString Valore(const QStringList& lista, const QString& nome)
{
    for (const QString& riga : lista)
        if (NomeSegnalibro(riga) == nome)
            return ValoreSegnalibro(riga);
    return QStringLiteral("<assente>");
}
} // namespace

class TestRicevute : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void bollo_data();
    void bollo();
    void numerazione();
    void numeroPresoAltrove();
    void ristampaUguale();
    void archivioPrecedente();
    void dallaCartella();
};

// Amounts are text parsed by CentesimiDaTesto. The 77,47 and 77,48 rows bracket the stamp-duty
// threshold: below it there is no duty and the total is 7747; at 77,48 the duty is 200 cents,
// charged on top (7748 + 200 = 7948) or absorbed by the practice (total stays 7748).
void TestRicevute::bollo_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("addebitato");
    QTest::addColumn<QString>("virtuale");
    QTest::addColumn<qint64>("bollo");
    QTest::addColumn<qint64>("totale");
    QTest::addColumn<QString>("testo");
    const QString fisico = QStringLiteral("Imposta di bollo di € 2,00 assolta sull'originale, contrassegno n. "
                                          "01234567890123. ");
    // An empty expected text means that no duty note is printed at all.
    QTest::newRow("77,47: nessun bollo") << "77,47" << true << QString() << qint64(0) << qint64(7747) << QString();
    QTest::newRow("77,48: bollo addebitato") << "77,48" << true << QString() << qint64(200) << qint64(7948)
                                             << fisico + QStringLiteral("L'importo comprende l'imposta di bollo.");
    QTest::newRow("77,48: bollo assorbito") << "77,48" << false << QString() << qint64(200) << qint64(7748)
                                            << fisico + QStringLiteral("Imposta a carico dello studio.");
    // With an authorisation set, the note names it instead of the stamp number, and 12000 + 200
    // gives 12200.
    QTest::newRow("bollo virtuale")
        << "120" << true << QStringLiteral("AUT/2024/15") << qint64(200) << qint64(12200)
        << QStringLiteral(
               "Imposta di bollo di € 2,00 assolta in modo virtuale, autorizzazione n. AUT/2024/15. L'importo "
               "comprende l'imposta di bollo.");
}

void TestRicevute::bollo()
{
    QFETCH(QString, importo);
    QFETCH(bool, addebitato);
    QFETCH(QString, virtuale);
    TImpostazioniRicevute imp;
    imp.bolloAddebitato = addebitato;
    imp.autorizzazioneBolloVirtuale = virtuale;
    qint64 centesimi = 0;
    QVERIFY(CentesimiDaTesto(importo, centesimi));
    // The stamp number passed here is the same one expected in the physical-stamp texts.
    const TBollo b = CalcolaBollo(centesimi, imp, QStringLiteral("01234567890123"));
    QTEST(b.bollo, "bollo");
    QTEST(b.totale, "totale");
    QTEST(b.testo, "testo");
}

void TestRicevute::numerazione()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    OrologioFermo orologio(QDate(2026, 12, 15));
    ImpostaUtenteSessione(QStringLiteral("segreteria"));
    TRicevuta prima, seconda;
    // -1 makes it visible that EmettiRicevuta wrote the record's new counter into it.
    int versione = -1;
    QString errore;
    // 8000 cents is above the threshold, so the total is 8000 + 200 = 8200, while the record keeps
    // 80.00 without the duty.
    QVERIFY2(EmettiRicevuta(Nuova(1, 8000), prima, &versione, &errore), qPrintable(errore));
    QCOMPARE(prima.numeroTesto(), QStringLiteral("1/2026"));
    QCOMPARE(prima.dataEmissione, QDate(2026, 12, 15));
    QCOMPARE(prima.totale, qint64(8200));
    // The record follows its receipt: amount, payment status, and a new change counter for the editor.
    QCOMPARE(
        db.valore(QStringLiteral(
                      "SELECT CAST(IMPORTO AS NUMERIC(9, 2)) || '|' || STATOPAGAMENTOSTRING || '|' || VERSIONE FROM "
                      "CARTELLE WHERE NUMERO = 1"))
            .toString(),
        QStringLiteral("80.00|Pagato|%1").arg(versione));
    // One active receipt per record; a record changed elsewhere since it was loaded gets none.
    QVERIFY(!EmettiRicevuta(Nuova(1, 8000, versione), seconda, nullptr, &errore));
    // Record 2 has no receipt yet, so this refusal comes only from the counter 7 not matching.
    QVERIFY(!EmettiRicevuta(Nuova(2, 5000, 7), seconda, nullptr, &errore));
    QVERIFY2(errore.contains(QStringLiteral("modificata o eliminata")), qPrintable(errore));
    // Stamp duty due, no stamp number: refused.
    TNuovaRicevuta senzaMarca = Nuova(2, 9000);
    senzaMarca.identificativoBollo.clear();
    QVERIFY(!EmettiRicevuta(senzaMarca, seconda, nullptr, &errore));
    // A single row shows that none of the refused attempts wrote anything.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RICEVUTE")), 1);

    // Cancelled: kept and marked, a second cancellation refused, and a new receipt takes the next number.
    QVERIFY2(AnnullaRicevuta(prima.id, &errore), qPrintable(errore));
    QVERIFY(!AnnullaRicevuta(prima.id, &errore));
    QCOMPARE(db.valore(QStringLiteral("SELECT ANNULLATA || '|' || ANNULLATADA || '|' || "
                                      "CAST(ANNULLATAIL AS DATE) FROM RICEVUTE WHERE NUMERO = 1"))
                 .toString(),
             QStringLiteral("1|segreteria|2026-12-15"));
    // After the cancellation record 1 can take a receipt again, using the counter returned by the
    // first issue; 5000 cents is below the threshold, so no duty applies.
    TNuovaRicevuta societa = Nuova(1, 5000, versione);
    societa.pagaSocieta = true;
    QVERIFY2(EmettiRicevuta(societa, seconda, nullptr, &errore), qPrintable(errore));
    QCOMPARE(seconda.numeroTesto(), QStringLiteral("2/2026"));
    QVERIFY2(seconda.intestazione.startsWith(QStringLiteral("\"POLISPORTIVA\"")), qPrintable(seconda.intestazione));
    QCOMPARE(seconda.motivazione, QStringLiteral("visita medica sportiva dell'atleta ROSSI MARIO"));
    QCOMPARE(seconda.bollo, qint64(0));

    // A new year starts again from 1.
    Orologio::Imposta(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    TRicevuta nuovoAnno;
    QVERIFY2(EmettiRicevuta(Nuova(3, 5000), nuovoAnno, nullptr, &errore), qPrintable(errore));
    QCOMPARE(nuovoAnno.numeroTesto(), QStringLiteral("1/2027"));
}

void TestRicevute::numeroPresoAltrove()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    OrologioFermo orologio(QDate(2026, 12, 15));
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    // Between this workstation reading the year's last number and writing its receipt, the other one writes
    // receipt 1 for another record.
    int scritte = 0;
    // The probe sees every SQL text. scritte++ == 0 makes only the first receipt insert trigger
    // the other workstation's write, so a repeated attempt is not disturbed; the competing row
    // takes number 1 for record 4.
    SqlQuery::ImpostaSonda([&](const QString& sql) {
        if (sql.startsWith(QStringLiteral("INSERT INTO RICEVUTE")) && scritte++ == 0)
            altra.esegui(QStringLiteral(
                "INSERT INTO RICEVUTE (ID, ANNO, NUMERO, CARTELLA_ANNO, CARTELLA_NUMERO, DATAEMISSIONE, "
                "DATAPAGAMENTO, MEZZOPAGAMENTO, IMPORTO, TOTALE, EMESSAIL) VALUES (GEN_ID(SEQ_RICEVUTE, 1), 2026, 1, "
                "2026, 4, '12/15/2026', '12/15/2026', 'Contanti', 50, 50, CURRENT_TIMESTAMP)"));
    });
    TRicevuta r;
    QString errore;
    const bool emessa = EmettiRicevuta(Nuova(1, 5000), r, nullptr, &errore);
    SqlQuery::ImpostaSonda(nullptr);
    QVERIFY2(altra.errore().isEmpty(), qPrintable(altra.errore()));
    QVERIFY2(emessa, qPrintable(errore));
    // Number 2 and two distinct numbers in 2026 show that the clash produced no duplicate.
    QCOMPARE(r.numero, 2);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(DISTINCT NUMERO) FROM RICEVUTE WHERE ANNO = 2026")), 2);
    // The record was written once, by the attempt that was kept.
    QCOMPARE(db.valore(QStringLiteral("SELECT STATOPAGAMENTOSTRING FROM CARTELLE WHERE NUMERO = 1")).toString(),
             QStringLiteral("Pagato"));
}

void TestRicevute::ristampaUguale()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    TRicevuta r;
    QString errore;
    {
        OrologioFermo orologio(QDate(2026, 12, 15));
        QVERIFY2(EmettiRicevuta(Nuova(1, 8000), r, nullptr, &errore), qPrintable(errore));
    }
    // Months later, with the athlete's address and the settings changed meanwhile.
    OrologioFermo dopo(QDate(2027, 4, 20));
    QVERIFY2(db.esegui(QStringLiteral("UPDATE ATLETI SET INDIRIZZO = 'VIA NUOVA 1'")), qPrintable(db.errore()));
    TImpostazioniRicevute imp;
    QVERIFY(LeggiImpostazioniRicevute(imp, &errore));
    imp.testoEsenzione = QStringLiteral("Altro testo");
    QVERIFY2(SalvaImpostazioniRicevute(imp, &errore), qPrintable(errore));
    TRicevuta riletta;
    QVERIFY2(LeggiRicevuta(r.id, riletta, &errore), qPrintable(errore));
    TDatiStampaCartella d;
    // The bookmarks come from the receipt read back from the database, after the address and the
    // settings have changed.
    d.segnalibriRicevuta = SegnalibriRicevuta(riletta);
    QStringList lista;
    QVERIFY(PreparaSegnalibri(tproRicevuta, d, lista, &errore));
    // They must equal those of the receipt as issued; 8000 + 200 cents shows as 82,00.
    QCOMPARE(lista, SegnalibriRicevuta(r));
    QCOMPARE(Valore(lista, QStringLiteral("bkNumero1")), QStringLiteral("1/2026"));
    QCOMPARE(Valore(lista, QStringLiteral("bkData2")), QStringLiteral("15/12/2026"));
    QCOMPARE(Valore(lista, QStringLiteral("bkImportoInCifre1")), QStringLiteral("82,00"));
    // The old address, VIA EMILIA 5, shows that the reprint uses what was stored at issue and not
    // the current athlete row.
    QVERIFY(Valore(lista, QStringLiteral("bkCognome1")).contains(QStringLiteral("VIA EMILIA 5")));

    if (!PdfLeggibili())
        QSKIP("pdftotext (poppler-utils) non installato");
    QTemporaryDir dir;
    QString testi[2];
    // The PDF is made twice, the second time 40 days later; equal text proves that nothing printed
    // depends on today's date. lista is cleared so that each pass fills it anew.
    for (int volta = 0; volta < 2; ++volta) {
        if (volta == 1)
            Orologio::Avanza(86400 * 40);
        TReportErgalon report(QStringLiteral(":/ergalon/prototipi/Ricevuta.xml"),
                              PreparaSegnalibri(tproRicevuta, d, lista, &errore) ? lista : QStringList());
        QVERIFY2(report.ok(), qPrintable(report.GetErrore()));
        const QString pdf = dir.filePath(QStringLiteral("ricevuta%1.pdf").arg(volta));
        QVERIFY2(report.SaveToPdf(pdf, &errore), qPrintable(errore));
        testi[volta] = TestoDelPdf(pdf, &errore);
        QVERIFY2(!testi[volta].isEmpty(), qPrintable(errore));
        lista.clear();
    }
    QCOMPARE(testi[1], testi[0]);
    QVERIFY2(testi[0].contains(QStringLiteral("1/2026")) && testi[0].contains(QStringLiteral("15/12/2026")) &&
                 testi[0].contains(QStringLiteral("Carta di pagamento")),
             qPrintable(testi[0]));
}

void TestRicevute::archivioPrecedente()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    // Removes the receipt tables, their sequence and the doctors' tax-code column, so
    // AggiungiTabelleRicevute has to create them.
    for (const char* sql : {"DROP TABLE RICEVUTE", "DROP TABLE IMPOSTAZIONIRICEVUTE", "DROP SEQUENCE SEQ_RICEVUTE",
                            "ALTER TABLE DOTTORI DROP CODICEFISCALE"})
        QVERIFY_SQL(db, QLatin1String(sql));
    QString errore;
    QVERIFY2(AggiungiTabelleRicevute(&errore), qPrintable(errore));
    // The second call must succeed on a schema where everything already exists.
    QVERIFY2(AggiungiTabelleRicevute(&errore), qPrintable(errore)); // a second start finds it all there
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    TRicevuta r;
    QVERIFY2(EmettiRicevuta(Nuova(1, 5000), r, nullptr, &errore), qPrintable(errore));
    // RDB$INDICES is the Firebird system table of indices; the count checks that all four indices
    // on RICEVUTE were created.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'RICEVUTE'")), 4);
}

void TestRicevute::dallaCartella()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    OrologioFermo orologio(QDate(2026, 12, 15));
    // Issued from the record editor, then the record saved: the receipt's amount is the record's, and the save is
    // not taken for a change made elsewhere.
    QString etichetta;
    bool importoBloccato = false;
    QString importo;
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // Registered inside the editor's callback, before the click that opens the receipt dialog,
        // so it handles that dialog.
        FinestraModale<TF_EmettiRicevuta> emetti([&](TF_EmettiRicevuta* e) {
            e->findChild<QLineEdit*>(QStringLiteral("LE_Importo"))->setText(QStringLiteral("90"));
            QTest::keyClicks(e->findChild<QLineEdit*>(QStringLiteral("LE_IdentificativoBollo")),
                             QStringLiteral("01234567890123"));
            e->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        f->findChild<QPushButton*>(QStringLiteral("PSB_EmettiRicevuta"))->click();
        etichetta = f->findChild<QLabel*>(QStringLiteral("L_Ricevuta"))->text();
        auto* campo = f->findChild<QLineEdit*>(QStringLiteral("MLE_Importo"));
        // Once a receipt exists the editor disables the amount field and shows the receipt's
        // amount, 90,00.
        importoBloccato = !campo->isEnabled();
        importo = campo->text();
        f->findChild<QPushButton*>(QStringLiteral("PSB_Salva"))->click();
    });
    int anno = 2026;
    int numero = 1;
    const bool salvata = ApriCartella(tstrModify, anno, numero);
    ATTENDI_FINESTRA(editor);
    QVERIFY2(salvata, qPrintable(TestMessaggi::testi().join(u'|')));
    QCOMPARE(etichetta, QStringLiteral("Ricevuta n. 1/2026 del 15/12/2026"));
    QVERIFY(importoBloccato);
    QCOMPARE(importo, QStringLiteral("90,00"));
    QCOMPARE(db.valore(QStringLiteral("SELECT CAST(IMPORTO AS NUMERIC(9, 2)) || '|' || STATOPAGAMENTOSTRING FROM "
                                      "CARTELLE WHERE NUMERO = 1"))
                 .toString(),
             QStringLiteral("90.00|Pagato"));
    // 9000 + 200 cents of duty gives a receipt total of 92.00, while the record keeps 90.00.
    QCOMPARE(db.valore(QStringLiteral("SELECT CAST(TOTALE AS NUMERIC(9, 2)) || '' FROM RICEVUTE")).toString(),
             QStringLiteral("92.00"));

    // Cancelled from the editor: "Emetti ricevuta" comes back, and the amount may be typed again.
    bool emettiAttivo = false;
    FinestraModale<TF_GestioneCartella> ancora([&](TF_GestioneCartella* f) {
        // The "yes" is queued before the click that asks to confirm the cancellation;
        // risposteRimaste() == 0 at the end shows it was used.
        TestMessaggi::rispondi(IDB_SI);
        f->findChild<QPushButton*>(QStringLiteral("PSB_AnnullaRicevuta"))->click();
        etichetta = f->findChild<QLabel*>(QStringLiteral("L_Ricevuta"))->text();
        emettiAttivo = f->findChild<QPushButton*>(QStringLiteral("PSB_EmettiRicevuta"))->isEnabled() &&
                       f->findChild<QLineEdit*>(QStringLiteral("MLE_Importo"))->isEnabled();
        // Closing with Annulla leaves the record as the cancellation left it.
        f->findChild<QPushButton*>(QStringLiteral("PSB_Annulla"))->click();
    });
    ApriCartella(tstrModify, anno, numero);
    ATTENDI_FINESTRA(ancora);
    QCOMPARE(etichetta, QStringLiteral("Nessuna ricevuta emessa"));
    QVERIFY(emettiAttivo);
    QCOMPARE(db.valore(QStringLiteral("SELECT ANNULLATA FROM RICEVUTE")).toInt(), 1);
    QCOMPARE(TestMessaggi::risposteRimaste(), 0);
}

QTEST_MAIN(TestRicevute)
#include "tst_ricevute.moc"
