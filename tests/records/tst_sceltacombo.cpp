// Choosing the sport and the athlete of a record the ways a user does: from the open list, by typing and leaving
// the field (Tab) or pressing Enter, by stepping with the arrow keys or the mouse wheel on the closed field. Every
// way must run the choice's actions once, for the final item only.
#include "Guida.h"

#include "data/Orologio.h"
#include "records/ModelloEsami.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "support/ProvaFinestre.h"

#include <QLabel>
#include <QWheelEvent>

namespace {
enum Modo
{
    daLista,
    digitaTab,
    digitaInvio,
    freccieTab,
    freccieInvio,
    rotellaTab
};

// One notch of the mouse wheel, turned down over the middle of the widget.
void Rotella(QWidget* w)
{
    const QPointF centro(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent rotella(centro, w->mapToGlobal(centro), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &rotella);
}

// Drives the combo to the item with the given text; `passi` is how far the arrow keys and the wheel step from an
// empty field.
void Scegli(QComboBox* combo, Modo modo, const QString& testo, const QString& digitato, int passi)
{
    auto tasto = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    if (modo == daLista) {
        QVERIFY(ScegliTesto(combo, testo));
        return;
    }
    combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(combo->hasFocus());
    switch (modo) {
    case digitaTab:
    case digitaInvio:
        QTest::keyClicks(QApplication::focusWidget(), digitato);
        break;
    case freccieTab:
    case freccieInvio:
        for (int i = 0; i < passi; ++i)
            tasto(Qt::Key_Down);
        break;
    case rotellaTab:
        for (int i = 0; i < passi; ++i)
            Rotella(combo);
        break;
    default:
        break;
    }
    if (modo == digitaInvio || modo == freccieInvio) {
        for (int i = 0; i < 3; ++i)
            if (QApplication::focusWidget() && QApplication::focusWidget()->window() == combo->window())
                tasto(Qt::Key_Return);
    } else {
        tasto(Qt::Key_Tab);
    }
    QCOMPARE(combo->currentText(), testo);
}

void Modi()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("lista") << int(daLista);
    QTest::newRow("digitazione e Tab") << int(digitaTab);
    QTest::newRow("digitazione e Invio") << int(digitaInvio);
    QTest::newRow("frecce e Tab") << int(freccieTab);
    QTest::newRow("frecce e Invio") << int(freccieInvio);
    QTest::newRow("rotella e Tab") << int(rotellaTab);
}

// A new record in an editor that is shown but not modal, so that the test drives it directly.
struct Editor
{
    TF_GestioneCartella f;
    bool aperto = false;
    Editor()
    {
        f.SetStatoRecord(tstrInsert);
        if (!f.CaricaCartella())
            return;
        f.show();
        QApplication::setActiveWindow(&f);
        aperto = QTest::qWaitForWindowActive(&f);
    }
    ~Editor() { f.done(QDialog::Rejected); }
    QComboBox* combo(const char* nome) { return f.findChild<QComboBox*>(QString::fromLatin1(nome)); }
    QString testo(const char* nome) { return f.findChild<TML_Edit*>(QString::fromLatin1(nome))->text(); }
};
} // namespace

class TestSceltaCombo : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void sport_data() { Modi(); }
    void sport();
    void atleta_data() { Modi(); }
    void atleta();
    void spostamentoSenzaScelta();
    void atletaCercato();
};

void TestSceltaCombo::sport()
{
    QFETCH(int, modo);
    const OrologioFermo oggi(QDate(2024, 3, 12));
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    Editor e;
    QVERIFY(e.aperto);
    // CALCIO, SCACCHI, TENNIS: the arrows and the wheel pass over the two sports before TENNIS, CALCIO with three
    // mandatory exams. Only TENNIS's one exam may be created.
    Scegli(e.combo("MLCB_Sport"), Modo(modo), QStringLiteral("TENNIS"), QStringLiteral("TEN"), 3);
    QCOMPARE(db.righe(QStringLiteral("SELECT DESCRIZIONE, OBBLIGATORIO FROM ESAMI")),
             (QList<QVariantList>{{QStringLiteral("Visita medica"), 1}}));
    QCOMPARE(e.testo("MLE_MesiValidita"), QStringLiteral("6"));
    QCOMPARE(e.testo("MLE_Importo"), QStringLiteral("45,00"));
    QVERIFY(TestMessaggi::testi().isEmpty());
}

void TestSceltaCombo::atleta()
{
    QFETCH(int, modo);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    Editor e;
    QVERIFY(e.aperto);
    auto* menarca = e.combo("MLCB_Menarca");
    auto* ciclo = e.f.findChild<QLabel*>(QStringLiteral("L_Ciclo"));
    // BIANCHI ANNA (female) comes first, ROSSI MARIO (male) second.
    Scegli(e.combo("MLCB_Atleta"), Modo(modo), QStringLiteral("ROSSI MARIO, 07/01/1990"), QStringLiteral("ROS"), 2);
    QVERIFY(!menarca->isEnabled());
    QVERIFY(!ciclo->isEnabled());
}

void TestSceltaCombo::spostamentoSenzaScelta()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    Editor e;
    QVERIFY(e.aperto);
    auto* sport = e.combo("MLCB_Sport");
    // Passing through the field changes nothing; the wheel over a field the user is not in does not choose.
    sport->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(sport->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!sport->hasFocus());
    Rotella(sport);
    QCOMPARE(sport->currentIndex(), -1);
    // A turn of the real wheel first gives the focus to a control that takes it from the wheel: the field must not.
    QVERIFY((sport->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
    QCOMPARE(e.testo("MLE_MesiValidita"), QStringLiteral("0"));
    // A list opened and closed without a choice chooses nothing either.
    sport->showPopup();
    QTest::keyClick(sport->view(), Qt::Key_Escape);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
}

void TestSceltaCombo::atletaCercato()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    // More athletes than a page of the list: the last ones are found by typing, and a record's athlete is shown
    // whatever page it is on.
    for (int i = 0; i < 300; ++i)
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES "
                                       "(%1, 'VERDI%2', 'LUCA', 'Maschile', '02/03/2001')")
                            .arg(100 + i)
                            .arg(i, 3, 10, QLatin1Char('0')));
    {
        Editor e;
        QVERIFY(e.aperto);
        QComboBox* atleta = e.combo("MLCB_Atleta");
        QVERIFY(atleta->count() < 300);
        atleta->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(atleta->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("verdi29"));
        QCOMPARE(atleta->currentText(), QStringLiteral("VERDI290 LUCA, 03/02/2001"));
        // Deleting the completed part and typing on narrows again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("9"));
        QCOMPARE(atleta->currentText(), QStringLiteral("VERDI299 LUCA, 03/02/2001"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(atleta->currentData().toInt(), 399);
    }
    QVERIFY_SQL(db, InsertCartellaSalvata(7, 2024, QStringLiteral("Idoneo"), QString()));
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET ATLETA_ID = 399 WHERE NUMERO = 7"));
    TF_GestioneCartella f;
    f.SetStatoRecord(tstrModify);
    f.ImpostaChiave(2024, 7);
    QVERIFY(f.CaricaCartella());
    QCOMPARE(f.findChild<QComboBox*>(QStringLiteral("MLCB_Atleta"))->currentText(),
             QStringLiteral("VERDI299 LUCA, 03/02/2001"));
    QVERIFY(TestMessaggi::testi().isEmpty());
}

QTEST_MAIN(TestSceltaCombo)
#include "tst_sceltacombo.moc"
