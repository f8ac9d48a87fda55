// Running LibreOffice: what each way a run ends says, and that a run stopped at its time limit or from the progress
// window leaves nothing of it running. A stand-in takes LibreOffice's place, so no case depends on timing.
#include "services/Annullamento.h"
#include "services/LibreOffice.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "support/LibreOfficeFinto.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestLibreOffice : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void esiti_data();
    void esiti();
    void mancante();
    void annullataPrimaDiPartire();
    void annullataDallaFinestra();
};

void TestLibreOffice::cleanup()
{
    ChiudiCaricamento();
    ImpostaProgrammaLibreOffice(nullptr);
}

void TestLibreOffice::esiti_data()
{
    QTest::addColumn<int>("comportamento");
    QTest::addColumn<int>("codice");
    QTest::addColumn<int>("esito"); // TEsitoLibreOffice
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<QString>("scritto"); // on its error output
    QTest::newRow("finita") << int(LibreOfficeFinto::Finisce) << 0 << int(TEsitoLibreOffice::Riuscito) << QString()
                            << QStringLiteral("Warning: failed to launch javaldx - java may not function correctly");
    QTest::newRow("errore") << int(LibreOfficeFinto::Finisce) << 3 << int(TEsitoLibreOffice::Errore)
                            << QStringLiteral("LibreOffice ha segnalato un errore: guasto") << QStringLiteral("guasto");
    // What it says, exiting with 0, about a document whose XML is not valid.
    QTest::newRow("documento non caricato")
        << int(LibreOfficeFinto::Finisce) << 0 << int(TEsitoLibreOffice::Errore)
        << QStringLiteral("LibreOffice non è riuscito a leggere il documento: source file could not be loaded")
        << QStringLiteral("Warning: failed to launch javaldx\nError: source file could not be loaded");
    QTest::newRow("tempo scaduto") << int(LibreOfficeFinto::Attende) << 0 << int(TEsitoLibreOffice::Scaduto)
                                   << QStringLiteral("LibreOffice non ha finito entro 1 secondi ed è stato fermato.")
                                   << QString();
}

// The usual headless arguments on a profile of the run's own, then the caller's.
void TestLibreOffice::esiti()
{
    QFETCH(int, comportamento);
    QFETCH(int, codice);
    QFETCH(int, esito);
    QFETCH(QString, messaggio);
    QFETCH(QString, scritto);
    LibreOfficeFinto finto(LibreOfficeFinto::Comportamento(comportamento), codice, scritto);
    OpzioniLibreOffice opzioni;
    opzioni.limiteSecondi = 1;
    QString errore;
    QCOMPARE(int(EseguiLibreOffice({QStringLiteral("--convert-to"), QStringLiteral("pdf")}, opzioni, &errore)), esito);
    QCOMPARE(errore, messaggio);
    const QStringList argomenti = finto.argomenti();
    QCOMPARE(argomenti.size(), 9);
    QVERIFY2(argomenti.first().startsWith(QStringLiteral("-env:UserInstallation=file:///")), qPrintable(argomenti[0]));
    QCOMPARE(argomenti.mid(1),
             (QStringList{QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
                          QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
                          QStringLiteral("--convert-to"), QStringLiteral("pdf")}));
    // Stopped at the limit with the child it had started, as LibreOffice's launcher starts the office.
    QTRY_VERIFY(finto.fermo());
}

void TestLibreOffice::mancante()
{
    ImpostaProgrammaLibreOffice([] { return QString(); });
    QString errore;
    QCOMPARE(EseguiLibreOffice({}, {}, &errore), TEsitoLibreOffice::Mancante);
    QCOMPARE(errore, QStringLiteral("LibreOffice non è installato."));
}

void TestLibreOffice::annullataPrimaDiPartire()
{
    LibreOfficeFinto finto(LibreOfficeFinto::Finisce);
    TAnnullamento annullamento;
    annullamento.Richiedi();
    OpzioniLibreOffice opzioni;
    opzioni.annullamento = &annullamento;
    QString errore;
    QCOMPARE(EseguiLibreOffice({}, opzioni, &errore), TEsitoLibreOffice::Annullato);
    QCOMPARE(errore, MessaggioLibreOfficeAnnullato());
    QCOMPARE(finto.avvii(), 0);
}

// While LibreOffice works the windows stay alive: "Annulla" in the progress window is heard (the progress window
// takes clicks, every other window still ignores them) and ends the run and what it started.
void TestLibreOffice::annullataDallaFinestra()
{
    QWidget altra;
    auto* bottone = new QPushButton(QStringLiteral("Altro"), &altra);
    int clicAltrove = 0;
    connect(bottone, &QPushButton::clicked, [&] { ++clicAltrove; });
    altra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&altra));

    LibreOfficeFinto finto(LibreOfficeFinto::Attende);
    ApriCaricamento(0, QStringLiteral("Prova"), true);
    TDialogCaricamentoInCorso* finestra = FinestraCaricamento();
    QVERIFY(finestra->PSB_Annulla->isVisible());
    QTimer clic;
    clic.setInterval(10);
    connect(&clic, &QTimer::timeout, [&] {
        if (!finto.avviato())
            return;
        clic.stop();
        QTest::mouseClick(bottone, Qt::LeftButton);
        QTest::mouseClick(finestra->PSB_Annulla, Qt::LeftButton);
    });
    clic.start();
    OpzioniLibreOffice opzioni;
    opzioni.annullamento = AnnullamentoCaricamento();
    QString errore;
    QCOMPARE(EseguiLibreOffice({QStringLiteral("-p"), QStringLiteral("documento.odt")}, opzioni, &errore),
             TEsitoLibreOffice::Annullato);
    QCOMPARE(errore, MessaggioLibreOfficeAnnullato());
    QVERIFY(CaricamentoAnnullato());
    QCOMPARE(clicAltrove, 0);
    QCOMPARE(finestra->L_Messaggio->text(), QStringLiteral("Annullamento in corso..."));
    QVERIFY(!finestra->PSB_Annulla->isEnabled());
    QTRY_VERIFY(finto.fermo());
    ChiudiCaricamento();
    QVERIFY(!CaricamentoAnnullato());
    QVERIFY(!AnnullamentoCaricamento());
}

QTEST_MAIN(TestLibreOffice)
#include "tst_libreoffice.moc"
