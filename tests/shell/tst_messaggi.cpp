// The message dialog and the progress window.
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"
#include "support/DatabaseDiProva.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {
// Collects the captions of the buttons that are not hidden, in the order bottoni() returns them.
// It checks isHidden rather than isVisible, so it also works on a dialog that was never shown, as
// in bottoni().
QStringList DidascalieVisibili(const TF_DlgErrMsg& d)
{
    QStringList t;
    for (QPushButton* b : d.bottoni())
        if (!b->isHidden())
            t << b->text();
    return t;
}
} // namespace

class TestMessaggi_ : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void cleanup();
    void bottoni_data();
    void bottoni();
    void dettagliAvantiEIndietro();
    void chiusuraSenzaRisposta();
    void rispostaDalBottone();
    void invioPremeIlBottoneInFuoco_data();
    void invioPremeIlBottoneInFuoco();
    void seamRegistraERisponde();
    void caricamentoAnnidato();
    void caricamentoSenzaTotale();
    void caricamentoAnnullabile();
};

// Runs after every test. It closes any loading window and turns the message seam back on, which
// the tests that call disattiva() rely on. It then fails if any top-level window is still visible,
// so a dialog left open by one test is reported there and does not leak into the next.
void TestMessaggi_::cleanup()
{
    ChiudiCaricamento();
    TestMessaggi::attiva();
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                         [](QWidget* w) { return w->isVisible(); }));
}

// Each row lists the requested button ids and the captions expected in order. Duplicates are kept,
// at most five captions appear, the details caption takes the fifth place when asked for, and
// IDB_NONE and IDB_CUSTOMBTN1 are dropped without changing the order of the other buttons.
void TestMessaggi_::bottoni_data()
{
    QTest::addColumn<QList<int>>("richiesti");
    QTest::addColumn<bool>("conDettagli");
    QTest::addColumn<QStringList>("attesi");
    QTest::newRow("ok due volte") << QList<int>{IDB_OK, IDB_OK} << false
                                  << QStringList{QStringLiteral("&Ok"), QStringLiteral("&Ok")};
    // Six ids are valid but only five captions are expected, so IDB_NOTUTTI, the sixth, is not
    // shown.
    QTest::newRow("sei validi, cinque mostrati")
        << QList<int>{IDB_OK, IDB_ANNULLA, IDB_SI, IDB_NO, IDB_SITUTTI, IDB_NOTUTTI} << false
        << QStringList{QStringLiteral("&Ok"), QStringLiteral("&Annulla"), QStringLiteral("&Sì"), QStringLiteral("&No"),
                       QStringLiteral("Sì &tutti")};
    // With conDettagli the fifth place shows the details caption instead of IDB_IGNORA's.
    QTest::newRow("dettagli al quinto posto")
        << QList<int>{IDB_OK, IDB_ANNULLA, IDB_SI, IDB_NO, IDB_IGNORA} << true
        << QStringList{QStringLiteral("&Ok"), QStringLiteral("&Annulla"), QStringLiteral("&Sì"), QStringLiteral("&No"),
                       QStringLiteral("&Dettagli >>")};
    QTest::newRow("fuori intervallo saltati")
        << QList<int>{IDB_NONE, IDB_CUSTOMBTN1, IDB_NO, IDB_SI, IDB_HELP} << false
        << QStringList{QStringLiteral("&No"), QStringLiteral("&Sì"), QStringLiteral("&Help")};
}

void TestMessaggi_::bottoni()
{
    // The ids arrive as ints because the data column is QList<int>, and are cast back to
    // TID_Bottone_MSG here.
    QFETCH(QList<int>, richiesti);
    QFETCH(bool, conDettagli);
    QFETCH(QStringList, attesi);
    QList<TID_Bottone_MSG> ids;
    for (int i : richiesti)
        ids << static_cast<TID_Bottone_MSG>(i);
    TF_DlgErrMsg d;
    d.PreparaBottoni(ids, conDettagli);
    QCOMPARE(DidascalieVisibili(d), attesi);
}

void TestMessaggi_::dettagliAvantiEIndietro()
{
    // An empty details text gives no details button, even when asked to unfold.
    MostraMessaggio(QStringLiteral("Messaggio"), {IDB_OK}, tmsgErrore, QString(), true);
    // mostrati() records each message shown through the seam with its button captions, so no
    // dialog is needed to check them.
    QCOMPARE(TestMessaggi::mostrati().last().bottoni, QStringList{QStringLiteral("&Ok")});

    TF_DlgErrMsg d;
    d.PreparaBottoni({IDB_OK}, true);
    d.ImpostaTesti(QStringLiteral("Errore"), QStringLiteral("violazione di chiave"));
    d.show();
    // With one answer button and details, the details button is PSB_5, the fifth place, not the
    // second.
    QPushButton* dettagli = d.findChild<QPushButton*>(QStringLiteral("PSB_5"));
    auto* testo = d.findChild<QPlainTextEdit*>(QStringLiteral("ME_Dettagli"));
    // Unfolding sets the height to AltezzaDettagli, shows the details text and flips the arrow in
    // the caption.
    dettagli->click();
    QCOMPARE(d.height(), TF_DlgErrMsg::AltezzaDettagli);
    QVERIFY(testo->isVisible());
    QCOMPARE(dettagli->text(), QStringLiteral("&Dettagli <<"));
    QCOMPARE(testo->toPlainText(), QStringLiteral("violazione di chiave"));
    dettagli->click();
    // Folding restores both dimensions exactly, not just the height.
    QCOMPARE(d.size(), QSize(TF_DlgErrMsg::Larghezza, TF_DlgErrMsg::Altezza));
    QVERIFY(!testo->isVisible());
    QCOMPARE(dettagli->text(), QStringLiteral("&Dettagli >>"));
    QVERIFY(d.isVisible()); // the details button is no answer
    // Answering with Ok hides the dialog, so cleanup() finds no visible window.
    d.findChild<QPushButton*>(QStringLiteral("PSB_1"))->click();
}

// Neither close() nor Escape hides the dialog or sets an answer. Only a button does: PSB_2 is the
// second requested id, here IDB_SI.
void TestMessaggi_::chiusuraSenzaRisposta()
{
    TF_DlgErrMsg d;
    d.PreparaBottoni({IDB_NO, IDB_SI}, false);
    d.show();
    d.close();
    QVERIFY(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);
    QVERIFY(d.isVisible());
    QCOMPARE(d.risultato(), IDB_NONE);
    d.findChild<QPushButton*>(QStringLiteral("PSB_2"))->click();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.risultato(), IDB_SI);
}

void TestMessaggi_::rispostaDalBottone()
{
    // The real modal road: the dialog is shown and a click answers it.
    TestMessaggi::disattiva();
    // A zero timer runs once MostraMessaggio has entered the dialog's modal loop, which is why the
    // dialog is found through activeModalWidget. A failing check inside the lambda only leaves the
    // lambda.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<TF_DlgErrMsg*>(QApplication::activeModalWidget());
        QVERIFY(d);
        // tmsgDomanda gives this title.
        QCOMPARE(d->windowTitle(), QStringLiteral("Rispondi alla domanda"));
        QCOMPARE(d->findChild<QLabel*>(QStringLiteral("L_Msg"))->text(), QStringLiteral("Procedere?"));
        d->findChild<QPushButton*>(QStringLiteral("PSB_2"))->click();
    });
    QCOMPARE(MostraMessaggio(QStringLiteral("Procedere?"), {IDB_NO, IDB_SI}, tmsgDomanda), IDB_SI);
}

void TestMessaggi_::invioPremeIlBottoneInFuoco_data()
{
    // The value 3 does not mean three plain Tab presses: it selects the branch that also passes a
    // details text and goes through the details button.
    QTest::addColumn<int>("tab"); // Tab presses before Enter
    QTest::addColumn<int>("tasto");
    QTest::addColumn<int>("atteso");
    // With {IDB_NO, IDB_SI}, Enter on the first button answers IDB_NO, and one Tab moves to
    // IDB_SI.
    QTest::newRow("invio sul primo") << 0 << int(Qt::Key_Return) << int(IDB_NO);
    QTest::newRow("tab e invio") << 1 << int(Qt::Key_Return) << int(IDB_SI);
    QTest::newRow("invio del tastierino") << 1 << int(Qt::Key_Enter) << int(IDB_SI);
    QTest::newRow("giro completo") << 3 << int(Qt::Key_Return) << int(IDB_SI);
}

void TestMessaggi_::invioPremeIlBottoneInFuoco()
{
    QFETCH(int, tab);
    QFETCH(int, tasto);
    QFETCH(int, atteso);
    // The real modal dialog, driven from the keyboard alone; with details, the details button is in the Tab
    // order too and Enter on it unfolds them without answering.
    TestMessaggi::disattiva();
    bool eseguita = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TF_DlgErrMsg*>(QApplication::activeModalWidget());
        QVERIFY(d);
        // Whatever fails below, the dialog is answered with a click ("Annulla", never asked for), so that the
        // test ends with its failure instead of waiting on the dialog.
        const auto chiudi = qScopeGuard([d] {
            if (d->isVisible()) {
                // Replacing the buttons with Annulla alone makes first() that button, whatever the
                // test had reached.
                d->PreparaBottoni({IDB_ANNULLA}, false);
                d->bottoni().first()->click();
            }
        });
        // Focus can arrive after the dialog is shown, so this waits for it instead of reading it
        // at once.
        QTRY_VERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("PSB_1"));
        if (tab == 3) {
            // With two answer buttons and details, two Tabs go from PSB_1 through PSB_2 to PSB_5.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("PSB_5"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(d->dettagliAperti());
            QVERIFY(d->isVisible());
            // Round the Tab order (the details text is in it now) to "Sì".
            for (int i = 0; i < 5 && QApplication::focusWidget()->objectName() != QStringLiteral("PSB_2"); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("PSB_2"));
        } else {
            for (int i = 0; i < tab; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(tasto));
        eseguita = true;
    });
    // Only the tab == 3 row passes a details text, so only that dialog has a details button.
    const QString dettagli = tab == 3 ? QStringLiteral("violazione di chiave") : QString();
    QCOMPARE(MostraMessaggio(QStringLiteral("Procedere?"), {IDB_NO, IDB_SI}, tmsgDomanda, dettagli), atteso);
    QVERIFY(eseguita);
}

void TestMessaggi_::seamRegistraERisponde()
{
    // One queued answer is consumed by the first message. The second call, with only IDB_OK, still
    // returns IDB_OK without a queued answer, and the final count of 0 shows that nothing was left
    // over or consumed twice.
    TestMessaggi::rispondi(IDB_NO);
    QCOMPARE(MostraMessaggio(QStringLiteral("Eliminare?"), {IDB_NO, IDB_SI}, tmsgDomanda), IDB_NO);
    QCOMPARE(MostraMessaggio(QStringLiteral("Fatto."), {IDB_OK}), IDB_OK);
    // testi() keeps the messages in the order they were shown.
    QCOMPARE(TestMessaggi::testi(), (QStringList{QStringLiteral("Eliminare?"), QStringLiteral("Fatto.")}));
    QCOMPARE(TestMessaggi::mostrati().first().tipo, tmsgDomanda);
    QCOMPARE(TestMessaggi::risposteRimaste(), 0);
}

void TestMessaggi_::caricamentoAnnidato()
{
    // The window opens at step 1 of the total: 10 gives "1 di 10".
    ApriCaricamento(10, QStringLiteral("Caricamento cartelle in corso"));
    TDialogCaricamentoInCorso* f = FinestraCaricamento();
    QVERIFY(CaricamentoVisibile());
    QCOMPARE(f->L_Progressione->text(), QStringLiteral("1 di 10"));
    // A nested open reuses the same window and keeps the first message and total. The later update
    // shows "10 di 10", not "10 di 99".
    ApriCaricamento(99, QStringLiteral("Altro"));
    QCOMPARE(FinestraCaricamento(), f);
    QCOMPARE(f->L_Messaggio->text(), QStringLiteral("Caricamento cartelle in corso"));
    AggiornaCaricamento(10);
    QCOMPARE(f->L_Progressione->text(), QStringLiteral("10 di 10"));
    ChiudiCaricamento(); // the inner caller's close closes the shared window
    QVERIFY(!CaricamentoVisibile());
    AggiornaCaricamento(3); // nothing to update, no crash
}

void TestMessaggi_::caricamentoSenzaTotale()
{
    {
        ChiusuraCaricamento chiusura;
        // A total of 0 shows no progress text, and an empty message falls back to a default text.
        // Updating to 0 keeps the progress text empty.
        ApriCaricamento(0, QString());
        QCOMPARE(FinestraCaricamento()->L_Progressione->text(), QString());
        QCOMPARE(FinestraCaricamento()->L_Messaggio->text(), QStringLiteral("Elaborazione in corso"));
        AggiornaCaricamento(0);
        QCOMPARE(FinestraCaricamento()->L_Progressione->text(), QString());
    }
    QVERIFY(!CaricamentoVisibile());
}

// "Annulla" shows only for an operation that can be stopped (also when it runs inside another's window), asks
// once, and a later window starts anew.
void TestMessaggi_::caricamentoAnnullabile()
{
    // Closes the window at the end of the function even when a check fails early.
    ChiusuraCaricamento chiusura;
    ApriCaricamento(3, QStringLiteral("Esterna"));
    TDialogCaricamentoInCorso* f = FinestraCaricamento();
    QVERIFY(f->PSB_Annulla->isHidden());
    // A cancellation object exists even for a window that cannot be stopped, yet Escape neither
    // closes it nor marks it cancelled.
    QVERIFY(AnnullamentoCaricamento());
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(CaricamentoVisibile());
    QVERIFY(!CaricamentoAnnullato());
    // The inner cancellable call shows "Annulla" in the shared window but leaves the outer
    // message.
    ApriCaricamento(0, QStringLiteral("Interna"), true);
    QCOMPARE(FinestraCaricamento(), f);
    QCOMPARE(f->L_Messaggio->text(), QStringLiteral("Esterna"));
    QVERIFY(f->PSB_Annulla->isVisible());
    QSignalSpy richieste(AnnullamentoCaricamento(), &TAnnullamento::annullato);
    QVERIFY(!CaricamentoAnnullato());
    QTest::keyClick(f, Qt::Key_Escape); // the same as "Annulla"; the window stays
    QVERIFY(CaricamentoVisibile());
    QVERIFY(CaricamentoAnnullato());
    // After one request the message changes and the button is disabled, so the second click emits
    // no second signal and the count stays 1.
    QCOMPARE(f->L_Messaggio->text(), QStringLiteral("Annullamento in corso..."));
    QVERIFY(!f->PSB_Annulla->isEnabled());
    QTest::mouseClick(f->PSB_Annulla, Qt::LeftButton);
    QCOMPARE(richieste.size(), 1);
    // Closing clears the cancelled flag and drops the cancellation object, so the next window
    // starts uncancelled.
    ChiudiCaricamento();
    QVERIFY(!CaricamentoAnnullato());
    QVERIFY(!AnnullamentoCaricamento());
    ApriCaricamento(0, QString(), true);
    QVERIFY(!CaricamentoAnnullato());
    QTest::mouseClick(FinestraCaricamento()->PSB_Annulla, Qt::LeftButton);
    QVERIFY(CaricamentoAnnullato());
}

// Generates main() with a QApplication, which the widgets need.
QTEST_MAIN(TestMessaggi_)
#include "tst_messaggi.moc"
