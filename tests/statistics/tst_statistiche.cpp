// The statistics window: its starting year, the charts, and the two workbooks written through its buttons.
#include "data/Orologio.h"
#include "services/ScrittoreLibreOffice.h"
#include "services/ScrittoreXlsx.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"
#include "statistics/frmStatistiche.h"
#include "support/AperturaDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/LetturaDocumenti.h"
#include "support/LibreOfficeFinto.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDesktopServices>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QXmlStreamReader>

// Drives the TF_Statistiche window through its widgets and checks the messages shown and the files
// it asks to open.
class TestStatistiche : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void annoIniziale_data();
    void annoIniziale();
    void etichetteDottori_data();
    void etichetteDottori();
    void passoAsse_data();
    void passoAsse();
    void grafici();
    void parametriMancanti_data();
    void parametriMancanti();
    void statisticaTrimestrale();
    void elencoCartelle();
    void conLibreOffice();
    void libreOfficeFermato_data();
    void libreOfficeFermato();

private:
    // Runs the statistic of the second quarter of 2025 (Table B) or the list of the visits from May 2025.
    void Genera(TF_Statistiche& f, bool tabella);
    void Popola();
    std::unique_ptr<DatabaseDiProva> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
    // aperti holds the paths of the files the window opened. It is cleared in init and checked
    // after each button press.
    AperturaDiProva m_apertura;
};

void TestStatistiche::initTestCase()
{
    PreparaAmbienteDiProva();
}

// init runs before each test. It clears the captured messages and opened files, builds a new
// database and points PATHDOCUMENTI at a new temporary folder, so no test sees another's data or
// documents.
void TestStatistiche::init()
{
    TestMessaggi::svuota();
    m_apertura.aperti.clear();
    m_db = std::make_unique<DatabaseDiProva>();
    QVERIFY(m_db->valido());
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = '%1'").arg(m_dir->path()));
}

void TestStatistiche::cleanup()
{
    // The database goes first. The check then fails any test that leaves a visible top-level
    // window, such as a message box or a loading dialog.
    m_db.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](QWidget* w) { return w->isVisible(); }));
}

void TestStatistiche::Popola()
{
    // The two doctors differ only by the "Dott. " title, so they share one chart label.
    QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO ASL (ID, DESCRIZIONE) VALUES (3, 'IMOLA')"));
    QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Mario Rossi')"));
    QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (2, 'Mario Rossi')"));
    QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (1, "
                                      "'BIANCHI', 'ANNA', 'Femminile', '01/01/1985')"));
    QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, SPORTSTATISTICHESTRING) VALUES (1, "
                                      "'NUOTO', 'B1', 'B_Nuoto')"));
    // Each string gives NUMERO, ANNO, DATAVISITA (month first), DOTTORE_ID and the judgment. The
    // dates are 1 March and 1 June 2023, and 10 May, 11 May and 11 August 2025. Record 2/2025 has
    // doctor 0, which matches no doctor.
    const QStringList cartelle = {
        QStringLiteral("1, 2023, '03/01/2023', 1, 'Idoneo'"), QStringLiteral("2, 2023, '06/01/2023', 2, 'Idoneo'"),
        QStringLiteral("1, 2025, '05/10/2025', 1, 'Sospeso'"), QStringLiteral("2, 2025, '05/11/2025', 0, 'Sospeso'"),
        QStringLiteral("3, 2025, '08/11/2025', 1, 'Idoneo'")};
    // MESIVALIDITA 12, IMPORTO 0, athlete 1 and sport 1 are appended to every record.
    for (const QString& c : cartelle)
        QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, DOTTORE_ID, IDONEITASTRING, "
                                          "MESIVALIDITA, IMPORTO, ATLETA_ID, SPORT_ID) VALUES (%1, 12, 0, 1, 1)")
                               .arg(c));
    // Every record belongs to IMOLA, authority 3.
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE CARTELLE SET ASL_ID = 3"));
}

void TestStatistiche::annoIniziale_data()
{
    // Up to 31 March the window starts on the previous year. From 1 April it starts on the current
    // year.
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<QString>("anno");
    QTest::newRow("febbraio") << QDate(2025, 2, 10) << QStringLiteral("2024");
    QTest::newRow("31 marzo") << QDate(2025, 3, 31) << QStringLiteral("2024");
    QTest::newRow("aprile") << QDate(2025, 4, 1) << QStringLiteral("2025");
}

void TestStatistiche::annoIniziale()
{
    QFETCH(QDate, oggi);
    QFETCH(QString, anno);
    OrologioFermo orologio(oggi);
    TF_Statistiche f;
    f.InizializzaStatistiche();
    QCOMPARE(f.MLE_Anno->text(), anno);
    QCOMPARE(f.PC_Statistiche->currentWidget(), f.TS_Statistiche);
    // The quarter combo holds 5 items, and index 2 is the second quarter.
    QCOMPARE(f.MLCB_Trimestre->count(), 5);
    QCOMPARE(f.MLCB_Trimestre->itemText(2), QStringLiteral("II Trimestre"));
}

void TestStatistiche::etichetteDottori_data()
{
    QTest::addColumn<QString>("nominativo");
    QTest::addColumn<QString>("etichetta");
    // The title is dropped. A name still longer than 15 characters is shortened with "..." (20
    // characters give "Massimiliano..."). Exactly 15 characters stay whole, and a null name stays
    // null.
    QTest::newRow("titolo tolto") << QStringLiteral("Dott. Mario Rossi") << QStringLiteral("Mario Rossi");
    QTest::newRow("lungo") << QStringLiteral("Dott. Massimiliano Bianchi") << QStringLiteral("Massimiliano...");
    QTest::newRow("15 caratteri") << QStringLiteral("Anna Maria Neri") << QStringLiteral("Anna Maria Neri");
    QTest::newRow("nessuno") << QString() << QString();
}

void TestStatistiche::etichetteDottori()
{
    QFETCH(QString, nominativo);
    QFETCH(QString, etichetta);
    QCOMPARE(EtichettaDottore(nominativo), etichetta);
}

void TestStatistiche::passoAsse_data()
{
    QTest::addColumn<int>("massimo");
    QTest::addColumn<int>("passo");
    // Even with no records the step is 1, never 0. 12 gives 5, 1000 gives 200, and both 10020 and
    // 20000 give 5000.
    QTest::newRow("nessuna cartella") << 0 << 1;
    QTest::newRow("poche") << 3 << 1;
    QTest::newRow("dodici") << 12 << 5;
    QTest::newRow("mille") << 1000 << 200;
    QTest::newRow("diecimila e venti") << 10020 << 5000;
    QTest::newRow("ventimila") << 20000 << 5000;
}

// The count axis steps by round numbers (1, 2 or 5 times a power of ten), never 2004, 4008...
void TestStatistiche::passoAsse()
{
    QFETCH(int, massimo);
    QFETCH(int, passo);
    QCOMPARE(PassoAsseConteggi(massimo), passo);
}

void TestStatistiche::grafici()
{
    Popola();
    TF_Statistiche f;
    // Both charts are drawn from Popola's five records.
    f.GraficoCartellePerAnno();
    f.GraficoCartellePerDottore();
    auto* barre = qobject_cast<QBarSeries*>(f.Chart1->chart()->series().value(0));
    QVERIFY(barre);
    // The bars have one value per year that has records: 2 in 2023 and 3 in 2025. Only those two
    // years become categories, so 2024 has no bar.
    QCOMPARE(barre->barSets().value(0)->count(), 2);
    QCOMPARE(barre->barSets().value(0)->at(0), 2.0);
    QCOMPARE(barre->barSets().value(0)->at(1), 3.0);
    auto* anni = qobject_cast<QBarCategoryAxis*>(f.Chart1->chart()->axes(Qt::Horizontal).value(0));
    QVERIFY(anni);
    QCOMPARE(anni->categories(), (QStringList{QStringLiteral("2023"), QStringLiteral("2025")}));
    QVERIFY(!anni->truncateLabels()); // a year is shown whole, never "2…"
    QVERIFY(barre->isLabelsVisible());
    QVERIFY(!f.Chart1->chart()->legend()->isVisible());

    // Two doctors under the same label (stored differently), and the records without one.
    auto* torta = qobject_cast<QPieSeries*>(f.Chart2->chart()->series().value(0));
    QVERIFY(torta);
    QStringList etichette;
    double totale = 0;
    for (const QPieSlice* fetta : torta->slices()) {
        etichette << fetta->label();
        totale += fetta->value();
    }
    // The record with no doctor gives the unnamed slice, listed first. Doctors 1 and 2 give two
    // slices with the same label. The slices add up to all 5 records.
    QCOMPARE(etichette, (QStringList{QString(), QStringLiteral("Mario Rossi"), QStringLiteral("Mario Rossi")}));
    QCOMPARE(totale, 5.0);
    QCOMPARE(torta->slices().at(0)->brush().color(), QColor(0x7B, 0xB2, 0xCB));
    QCOMPARE(torta->slices().at(2)->brush().color(), QColor(0x04, 0x98, 0xC0));

    // Saved as pictures and printed.
    const QStringList immagini = f.SalvaGrafici();
    QCOMPARE(immagini.size(), 2);
    for (const QString& i : immagini)
        QVERIFY(!QImage(i).isNull());
    QPrinter stampante;
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(m_dir->filePath(QStringLiteral("grafici.pdf")));
    f.StampaGrafici(stampante);
    // A PDF over 1000 bytes shows the charts were drawn onto the printer.
    QVERIFY(QFileInfo(m_dir->filePath(QStringLiteral("grafici.pdf"))).size() > 1000);
}

void TestStatistiche::parametriMancanti_data()
{
    QTest::addColumn<int>("trimestre");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<int>("asl");
    QTest::addColumn<QString>("messaggio");
    const QString parametri = QStringLiteral("Impostare i parametri Trimestre, Anno ed Asl correttamente.");
    // A missing quarter, authority 0, or an empty or non-numeric year give the same message. A
    // negative year passes that check and fails when the quarter dates are computed. Quarter 4 of
    // 2025 has no records, because the last one is in August.
    QTest::newRow("senza trimestre") << 0 << QStringLiteral("2025") << 3 << parametri;
    QTest::newRow("senza asl") << 2 << QStringLiteral("2025") << 0 << parametri;
    QTest::newRow("senza anno") << 2 << QString() << 3 << parametri;
    QTest::newRow("anno non numerico") << 2 << QStringLiteral("duem") << 3 << parametri;
    QTest::newRow("anno negativo") << 2 << QStringLiteral("-5") << 3
                                   << QStringLiteral("Data inizio e data fine non sono state calcolate "
                                                     "correttamente.\r\nContattare l'assistenza tecnica.");
    QTest::newRow("nessuna cartella") << 4 << QStringLiteral("2025") << 3
                                      << QStringLiteral("Non sono state trovate cartelle con i parametri impostati.");
}

void TestStatistiche::parametriMancanti()
{
    QFETCH(int, trimestre);
    QFETCH(QString, anno);
    QFETCH(int, asl);
    QFETCH(QString, messaggio);
    Popola();
    TF_Statistiche f;
    f.InizializzaStatistiche();
    SelezionaIdCombo(f.MLCB_Trimestre, trimestre);
    SelezionaIdCombo(f.MLCB_Asl, asl);
    f.MLE_Anno->setText(anno);
    f.PSB_StatTabB->click();
    // Exactly one message is shown and no file is opened.
    QCOMPARE(TestMessaggi::testi(), QStringList{messaggio});
    QVERIFY(m_apertura.aperti.isEmpty());
}

void TestStatistiche::statisticaTrimestrale()
{
    Popola();
    // The year field is never set here. On 3 July the window starts on 2025, and this date is
    // printed in A36.
    OrologioFermo orologio(QDate(2025, 7, 3));
    TF_Statistiche f;
    f.InizializzaStatistiche();
    SelezionaIdCombo(f.MLCB_Trimestre, 2);
    SelezionaIdCombo(f.MLCB_Asl, 3);
    f.MLE_Responsabile->setText(QStringLiteral("Dott. Verdi"));
    // A record of another authority's, in the same quarter and table.
    QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, DOTTORE_ID, IDONEITASTRING, "
                                      "MESIVALIDITA, IMPORTO, ATLETA_ID, SPORT_ID, ASL_ID) VALUES (4, 2025, "
                                      "'05/12/2025', 1, 'Sospeso', 12, 0, 1, 1, 5)"));
    // For authority 3 only the two May records are read. The August record is outside the quarter,
    // and the new record belongs to authority 5.
    f.PSB_StatTabB->click();
    // The run's account.
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Cartelle lette: 2; contate: 2; non contate: 0.")});
    TestMessaggi::svuota();
    QCOMPARE(m_apertura.aperti.size(), 1);
    const QString file = m_apertura.aperti.at(0);
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("StatisticaTrimestraleTabellaB.xlsx"));
    // The workbook is written under the data folder's temp and opened once.
    QCOMPARE(QFileInfo(file).absolutePath(), CartellaDati() + QStringLiteral("temp"));
    // Two suspended women of 40 swimming in the second quarter (the third record is of August).
    QCOMPARE(ValoreCella(file, QStringLiteral("S27")), QStringLiteral("2"));
    // A cell with no records holds 0 rather than staying blank.
    QCOMPARE(ValoreCella(file, QStringLiteral("H24")), QStringLiteral("0"));
    QCOMPARE(ValoreCella(file, QStringLiteral("A2")), QStringLiteral("II Trimestre"));
    QCOMPARE(ValoreCella(file, QStringLiteral("B2")), QStringLiteral("Anno 2025"));
    QCOMPARE(ValoreCella(file, QStringLiteral("G2")),
             QStringLiteral("DIPARTIMENTO DI SANITA' PUBBLICA - AUSL DI IMOLA"));
    QCOMPARE(ValoreCella(file, QStringLiteral("A36")), QStringLiteral("Data 03/07/2025"));
    QCOMPARE(ValoreCella(file, QStringLiteral("J36")),
             QStringLiteral("Il Responsabile del Centro di riferimento Dott. Verdi"));
    // The templates were installed in the templates folder on the way.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("Prototipi/StatisticaTrimestraleTabellaA.xlsx"))));

    QVERIFY(ValoreCella(file, QStringLiteral("A4")).contains(QStringLiteral("dell'AUSL di IMOLA")));

    // "Tutte": every authority's records, and the heading says so.
    SelezionaIdCombo(f.MLCB_Asl, -1);
    QCOMPARE(f.MLCB_Asl->currentText(), QStringLiteral("Tutte"));
    f.PSB_StatTabB->click();
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Cartelle lette: 3; contate: 3; non contate: 0.")});
    TestMessaggi::svuota();
    QCOMPARE(ValoreCella(m_apertura.aperti.last(), QStringLiteral("S27")), QStringLiteral("3"));
    QCOMPARE(ValoreCella(m_apertura.aperti.last(), QStringLiteral("G2")),
             QStringLiteral("DIPARTIMENTO DI SANITA' PUBBLICA - TUTTE LE AUSL"));

    // Table A finds none of these sports.
    f.PSB_StatTabA->click();
    // Every sport here has SIGLA B1, so Table A selects nothing and reports that no records were
    // found.
    QCOMPARE(TestMessaggi::testi(),
             QStringList{QStringLiteral("Non sono state trovate cartelle con i parametri impostati.")});
}

void TestStatistiche::elencoCartelle()
{
    Popola();
    TF_Statistiche f;
    f.InizializzaStatistiche();
    f.PC_Statistiche->setCurrentWidget(f.TS_Report);
    // The dates are entered day first. 1 May to 31 December 2025 covers the three records of 2025.
    f.MLDTE_DaDataVisita->setText(QStringLiteral("01/05/2025"));
    f.MLDTE_ADataVisita->setText(QStringLiteral("31/12/2025"));
    f.PSB_Stampa->click();
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'\n')));
    QCOMPARE(m_apertura.aperti.size(), 1);
    const QString file = m_apertura.aperti.at(0);
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("ElencoCartelle.xlsx"));
    // The list starts at row 3 with record 3 (11 August) and ends at row 5 with record 1. Row 6 is
    // empty, so exactly three records are listed, newest first, with dates shown day first.
    QCOMPARE(ValoreCella(file, QStringLiteral("A3")), QStringLiteral("3"));
    QCOMPARE(ValoreCella(file, QStringLiteral("C3")), QStringLiteral("11/08/2025"));
    QCOMPARE(ValoreCella(file, QStringLiteral("A5")), QStringLiteral("1"));
    QCOMPARE(ValoreCella(file, QStringLiteral("A6")), QString());

    // No record is Non Idoneo. The message appears and no second file is opened.
    SelezionaTestoCombo(f.MLCB_Idoneita, QStringLiteral("Non Idoneo"));
    f.PSB_Stampa->click();
    QCOMPARE(TestMessaggi::testi(),
             QStringList{QStringLiteral("Non sono state trovate cartelle con i parametri impostati.")});
    QCOMPARE(m_apertura.aperti.size(), 1);
}

void TestStatistiche::Genera(TF_Statistiche& f, bool tabella)
{
    f.InizializzaStatistiche();
    // The table path sets quarter, authority and year before pressing the Table B button. The list
    // path sets only the start date, so it has no end date.
    if (tabella) {
        SelezionaIdCombo(f.MLCB_Trimestre, 2);
        SelezionaIdCombo(f.MLCB_Asl, 3);
        f.MLE_Anno->setText(QStringLiteral("2025"));
        f.PSB_StatTabB->click();
    } else {
        f.MLDTE_DaDataVisita->setText(QStringLiteral("01/05/2025"));
        f.PSB_Stampa->click();
    }
}

// With "Utilizza Excel per statistiche ed elenchi" LibreOffice writes the workbook: the same cells, the totals
// already computed.
void TestStatistiche::conLibreOffice()
{
    // The test is skipped when no LibreOffice program is found.
    if (ProgrammaLibreOffice().isEmpty())
        QSKIP("LibreOffice non è installato");
    Popola();
    // REPORT_EXCEL = 1 makes the window write its workbooks through LibreOffice.
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE SETTINGS SET REPORT_EXCEL = 1"));
    TF_Statistiche f;
    Genera(f, true);
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Cartelle lette: 2; contate: 2; non contate: 0.")});
    QCOMPARE(m_apertura.aperti.size(), 1);
    const QString file = m_apertura.aperti.at(0);
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("StatisticaTrimestraleTabellaB.xlsx"));
    QCOMPARE(ValoreCella(file, QStringLiteral("S27")), QStringLiteral("2"));
    QCOMPARE(ValoreCella(file, QStringLiteral("H24")), QStringLiteral("0"));
    // Z is the column after the last counter column (Y), and row 34 is below the last group row
    // (33). Both hold 2, so the totals are computed values in the file.
    QCOMPARE(ValoreCella(file, QStringLiteral("Z27")), QStringLiteral("2"));
    QCOMPARE(ValoreCella(file, QStringLiteral("Z34")), QStringLiteral("2"));
    // The loading dialog is closed once the work ends.
    QVERIFY(!CaricamentoVisibile());
}

void TestStatistiche::libreOfficeFermato_data()
{
    QTest::addColumn<bool>("tabella");
    QTest::addColumn<bool>("installato");
    QTest::addColumn<QString>("lavoro");
    const QString b = QStringLiteral("StatisticaTrimestraleTabellaB.xlsx");
    const QString elenco = QStringLiteral("ElencoCartelle.xlsx");
    // Both workbooks are tried twice: once with no program found, and once with the fake
    // LibreOffice cancelled after it starts.
    QTest::newRow("tabella, senza LibreOffice") << true << false << b;
    QTest::newRow("elenco, senza LibreOffice") << false << false << elenco;
    QTest::newRow("tabella, annullata") << true << true << b;
    QTest::newRow("elenco, annullato") << false << true << elenco;
}

// Without LibreOffice the setting is told at once; "Annulla" while it writes ends it and leaves no work file.
void TestStatistiche::libreOfficeFermato()
{
    QFETCH(bool, tabella);
    QFETCH(bool, installato);
    QFETCH(QString, lavoro);
    Popola();
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE SETTINGS SET REPORT_EXCEL = 1"));
    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/temp/") + lavoro;
    // Any leftover work file is removed first, so the final existence check reflects only this
    // run.
    QFile::remove(file);
    // The fake waits once it is started. annullaQuandoAvviato makes the run get cancelled at that
    // point. Otherwise, a lookup that returns an empty path makes LibreOffice look missing.
    LibreOfficeFinto finto(LibreOfficeFinto::Attende);
    if (installato)
        finto.annullaQuandoAvviato();
    else
        ImpostaProgrammaLibreOffice([] { return QString(); });
    TF_Statistiche f;
    Genera(f, tabella);
    QCOMPARE(TestMessaggi::testi(),
             QStringList{installato ? QStringLiteral("Elaborazione annullata: il file non è stato scritto.")
                                    : MessaggioFoglioSenzaLibreOffice()});
    QVERIFY(m_apertura.aperti.isEmpty());
    QVERIFY(!QFile::exists(file));
    // The fake was started once when present, and never when missing.
    QCOMPARE(finto.avvii(), installato ? 1 : 0);
    // Stopping the fake may finish after the button's work returns, so the check retries until it
    // holds.
    QTRY_VERIFY(finto.fermo());
    QVERIFY(!CaricamentoVisibile());
}

QTEST_MAIN(TestStatistiche)
#include "tst_statistiche.moc"
