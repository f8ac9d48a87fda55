// The input controls, driven offscreen as the user drives them: typing, leaving the field, arrow keys, Enter.
#include "data/Orologio.h"
#include "shell/MLMessage.h"
#include "shell/ML_CheckBox.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Filtri.h"
#include "shell/ML_Memo.h"
#include "support/DatabaseDiProva.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {
// The text shown when a date does not exist or is incomplete on leaving the field.
const QString NonCorretta = QStringLiteral("ATTENZIONE! La data inserita non è corretta.");
// The text shown when a field that refuses empty dates is left empty.
const QString NonNulla = QStringLiteral("ATTENZIONE! La data non può essere nulla.");

// Warning for a date beyond the allowed years ahead. anni is the date's year minus the clock's
// year; for example 2029 with the clock at 2013 gives 16.
QString Supera(int anni)
{
    return QStringLiteral("ATTENZIONE! La data impostata supera di %1 anni la data odierna.").arg(anni);
}

// A window holding the control under test and one more field to move the focus to.
template <typename Controllo> struct Finestra
{
    // Owns both fields. The layout reparents them into it, so they are destroyed with the window.
    QWidget finestra;
    Controllo* campo = new Controllo;
    TML_Edit* altro = new TML_Edit;

    // Shows and activates the window and waits for it, so the focus changes below are real. A
    // failing QVERIFY here ends only the constructor.
    Finestra()
    {
        campo->setObjectName(QStringLiteral("campo"));
        altro->setObjectName(QStringLiteral("altro"));
        // The other field comes first and takes the focus when the window opens.
        auto* layout = new QVBoxLayout(&finestra);
        layout->addWidget(altro);
        layout->addWidget(campo);
        finestra.show();
        QApplication::setActiveWindow(&finestra);
        QVERIFY(QTest::qWaitForWindowActive(&finestra));
    }
    // Gives the field the focus with the Tab reason and checks that it took it.
    void entra()
    {
        campo->setFocus(Qt::TabFocusReason);
        QVERIFY(campo->hasFocus());
    }
    // Moving the focus to the other field is what makes the control under test run its leaving
    // checks.
    void esci() { altro->setFocus(Qt::TabFocusReason); }
};

// Types any text, one key event per character (QTest::keyClicks knows only ASCII).
void Digita(QWidget* w, const QString& testo)
{
    // Key_unknown with the character as text lets characters outside ASCII, such as accented
    // letters, reach the field's key handling.
    for (const QChar c : testo)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The weight of the text a field shows (a combo box shows it in its edit).
bool Grassetto(QWidget* w)
{
    // An editable combo paints its text in its line edit, so the font is read there.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return combo->lineEdit()->font().bold();
    return w->font().bold();
}

// The focused look is the ColoreFuoco background with bold text.
bool InFuoco(QWidget* w)
{
    return w->palette().color(QPalette::Base) == ColoreFuoco && Grassetto(w);
}

// The unfocused look is a white background with normal weight.
bool FuoriFuoco(QWidget* w)
{
    return w->palette().color(QPalette::Base) == QColor(Qt::white) && !Grassetto(w);
}
} // namespace

// Each slot drives one control, or one helper, offscreen and checks its text, value, signals and
// messages.
class TestControlli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void init();
    void cleanup();

    void digitazioneData();
    void uscitaDallaData_data();
    void uscitaDallaData();
    void cifraCancellata();
    void annoSovrascritto_data();
    void annoSovrascritto();
    void dataNonNulla();
    void frecce_data();
    void frecce();
    void tastoF7();
    void dataValue_data();
    void dataValue();
    void dataToSql();
    void avvisoFuturoUnaVolta();
    void avvisoFuturoLimiti_data();
    void avvisoFuturoLimiti();
    void onChanging();
    void aspettoInFuoco();
    void comboLasciatoConTestoLibero_data();
    void comboLasciatoConTestoLibero();
    void comboSelezioneSegueIlTesto();
    void comboAspetto();
    void comboTastoInvio();
    void comboNonPerdeIlTestoAllaComparsaDiUnPopup();
    void tastoValido_data();
    void tastoValido();
    void filtriDigitati_data();
    void filtriDigitati();
    void filtriIncollati_data();
    void filtriIncollati();
    void memo();
    void casella();
};

// Every date below is relative to this stopped clock: today is 15/06/2013, 10:00.
void TestControlli::init()
{
    TestMessaggi::svuota();
    Orologio::Imposta(QDateTime(QDate(2013, 6, 15), QTime(10, 0)));
}

// An invalid QDateTime gives the clock back. Then no window may remain visible; an offender is
// named with its class.
void TestControlli::cleanup()
{
    Orologio::Imposta(QDateTime());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(),
                 qPrintable(w->objectName() + u' ' + QString::fromLatin1(w->metaObject()->className())));
}

void TestControlli::digitazioneData()
{
    Finestra<TML_DTEdit> f;
    // The date field starts on the empty masked text and holds at most ten characters, as in
    // dd/MM/yyyy.
    QCOMPARE(f.campo->Text(), TML_DTEdit::TestoVuoto);
    QCOMPARE(f.campo->maxLength(), 10);
    f.entra();
    // The slashes are part of the mask: typing them or not gives the same text.
    QTest::keyClicks(f.campo, QStringLiteral("150845"));
    // Six digits fill the day, the month and the first two year places; the last two year places
    // stay blank.
    QCOMPARE(f.campo->Text(), QStringLiteral("15/08/45  "));
    // Empties the field and puts the cursor back at the start without selecting.
    f.campo->setDataValue(QDate());
    f.campo->home(false);
    QTest::keyClicks(f.campo, QStringLiteral("15/08/45"));
    QCOMPARE(f.campo->Text(), QStringLiteral("15/08/45  "));
    // Letters have no place in the mask.
    f.campo->setDataValue(QDate());
    f.campo->home(false);
    QTest::keyClicks(f.campo, QStringLiteral("1a5b"));
    // Letters are dropped, so "1a5b" leaves only 1 and 5 in the day.
    QCOMPARE(f.campo->Text(), QStringLiteral("15/  /    "));
}

// Short years, with the clock in 2013: 0 to 10 become 2000 to 2010, and 11 to 99 become 1911 to
// 1999, so even 13 becomes 1913. A three-digit year gets a leading 1: 999 becomes 1999 and 100
// becomes 1100.
void TestControlli::uscitaDallaData_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("messaggio");
    const QString nessuno;
    // A single-digit day and month get a leading zero, and year 3 becomes 2003.
    QTest::newRow("giorno 1 mese 2 anno 3") << QStringLiteral("1 /2 /3   ") << QStringLiteral("01/02/2003") << nessuno;
    QTest::newRow("anno 45") << QStringLiteral("15/08/45") << QStringLiteral("15/08/1945") << nessuno;
    QTest::newRow("anno 10") << QStringLiteral("15/08/10") << QStringLiteral("15/08/2010") << nessuno;
    QTest::newRow("anno 11") << QStringLiteral("15/08/11") << QStringLiteral("15/08/1911") << nessuno;
    QTest::newRow("anno 0") << QStringLiteral("15/08/0") << QStringLiteral("15/08/2000") << nessuno;
    QTest::newRow("anno 05") << QStringLiteral("15/08/05") << QStringLiteral("15/08/2005") << nessuno;
    QTest::newRow("anno 13") << QStringLiteral("15/08/13") << QStringLiteral("15/08/1913") << nessuno;
    QTest::newRow("anno 99") << QStringLiteral("15/08/99") << QStringLiteral("15/08/1999") << nessuno;
    QTest::newRow("anno 999") << QStringLiteral("15/08/999") << QStringLiteral("15/08/1999") << nessuno;
    // Moved to the first date taken, and said.
    const auto sotto = [](const QString& data) {
        return QStringLiteral("ATTENZIONE! Non sono ammesse date anteriori al 01/01/1900: la data inserita (%1) è "
                              "stata sostituita con 01/01/1900.")
            .arg(data);
    };
    // Year 100 becomes 1100, below 1900, so it is replaced by 01/01/1900, and the message quotes
    // the completed date.
    QTest::newRow("anno 100 sotto il minimo")
        << QStringLiteral("15/08/100") << QStringLiteral("01/01/1900") << sotto(QStringLiteral("15/08/1100"));
    QTest::newRow("1850 sotto il minimo")
        << QStringLiteral("31/12/1850") << QStringLiteral("01/01/1900") << sotto(QStringLiteral("31/12/1850"));
    QTest::newRow("1899") << QStringLiteral("31/12/1899") << QStringLiteral("01/01/1900")
                          << sotto(QStringLiteral("31/12/1899"));
    QTest::newRow("1900") << QStringLiteral("01/01/1900") << QStringLiteral("01/01/1900") << nessuno;
    QTest::newRow("29 febbraio bisestile") << QStringLiteral("29/02/2012") << QStringLiteral("29/02/2012") << nessuno;
    // A date that does not exist keeps its text and is refused with NonCorretta.
    QTest::newRow("31 febbraio") << QStringLiteral("31/02/2013") << QStringLiteral("31/02/2013") << NonCorretta;
    QTest::newRow("29 febbraio non bisestile")
        << QStringLiteral("29/02/2013") << QStringLiteral("29/02/2013") << NonCorretta;
    QTest::newRow("giorno 0") << QStringLiteral("00/01/2013") << QStringLiteral("00/01/2013") << NonCorretta;
    QTest::newRow("mese 13") << QStringLiteral("15/13/2013") << QStringLiteral("15/13/2013") << NonCorretta;
    QTest::newRow("anno mancante") << QStringLiteral("15/08/") << QStringLiteral("15/08/    ") << NonCorretta;
    QTest::newRow("giorno mancante") << QStringLiteral("  /08/2013") << QStringLiteral("  /08/2013") << NonCorretta;
    // An empty field is accepted only because the case enables null dates.
    QTest::newRow("vuota ammessa") << QString() << TML_DTEdit::TestoVuoto << nessuno;
}

void TestControlli::uscitaDallaData()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QFETCH(QString, messaggio);
    Finestra<TML_DTEdit> f;
    f.campo->setConDateNulle(true);
    f.entra();
    f.campo->setText(testo);
    // The spy is created after setText, so only the leave is counted. uscita fires once, whether
    // or not the date is accepted.
    QSignalSpy uscite(f.campo, &TML_DTEdit::uscita);
    f.esci();
    QCOMPARE(f.campo->Text(), atteso);
    QCOMPARE(uscite.size(), 1);
    if (messaggio.isEmpty()) {
        QCOMPARE(TestMessaggi::testi(), QStringList());
        QVERIFY(f.altro->hasFocus());
    } else {
        QCOMPARE(TestMessaggi::testi(), QStringList{messaggio});
        QVERIFY(TestMessaggi::mostrati().constFirst().sistema);
        // The field takes the focus back, with its focused look.
        QVERIFY(f.campo->hasFocus());
        QVERIFY(InFuoco(f.campo));
    }
}

void TestControlli::cifraCancellata()
{
    Finestra<TML_DTEdit> f;
    f.entra();
    QTest::keyClicks(f.campo, QStringLiteral("15082013"));
    // Position 7 holds the second year digit. Delete blanks it in place without shifting the rest,
    // giving "15/08/2 13".
    f.campo->setCursorPosition(7);
    QTest::keyClick(f.campo, Qt::Key_Delete);
    QCOMPARE(f.campo->Text(), QStringLiteral("15/08/2 13"));
    // The blank makes the date incorrect. The text is kept and the focus goes back to the field.
    f.esci();
    QCOMPARE(TestMessaggi::testi(), QStringList{NonCorretta});
    QCOMPARE(f.campo->Text(), QStringLiteral("15/08/2 13"));
    QVERIFY(f.campo->hasFocus());
}

void TestControlli::annoSovrascritto_data()
{
    // A prefilled 15/08/2026 (the clock says 2013), overtyped from a place of the field.
    QTest::addColumn<int>("cursore");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<bool>("controllo"); // Check_Data_Massima
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<QString>("messaggio");
    const QString nessuno;
    // From position 6, the start of the year, "45" is taken as a short year: 1945, as if typed
    // into an empty year.
    QTest::newRow("45 sull'anno") << 6 << QStringLiteral("45") << false << QStringLiteral("15/08/1945") << nessuno;
    QTest::newRow("45 sull'anno, con controllo")
        << 6 << QStringLiteral("45") << true << QStringLiteral("15/08/1945") << nessuno;
    QTest::newRow("10 sull'anno") << 6 << QStringLiteral("10") << false << QStringLiteral("15/08/2010") << nessuno;
    QTest::newRow("una cifra sull'anno") << 6 << QStringLiteral("7") << false << QStringLiteral("15/08/2007")
                                         << nessuno;
    // Position 5 is the separator; typing there runs on into the year with the same result.
    QTest::newRow("dal separatore") << 5 << QStringLiteral("45") << false << QStringLiteral("15/08/1945") << nessuno;
    QTest::newRow("anno intero") << 6 << QStringLiteral("2027") << false << QStringLiteral("15/08/2027") << nessuno;
    QTest::newRow("data intera") << 0 << QStringLiteral("01022013") << false << QStringLiteral("01/02/2013") << nessuno;
    QTest::newRow("giorno e mese, anno lasciato")
        << 0 << QStringLiteral("0102") << false << QStringLiteral("01/02/2026") << nessuno;
    // From position 8 only the last two digits are overwritten, so 2026 becomes 2045.
    QTest::newRow("ultime due cifre") << 8 << QStringLiteral("45") << false << QStringLiteral("15/08/2045") << nessuno;
    // 4526 minus the clock's 2013 gives 2513 years.
    QTest::newRow("anno assurdo avvisato")
        << 6 << QStringLiteral("4526") << true << QStringLiteral("15/08/4526") << Supera(4526 - 2013);
}

void TestControlli::annoSovrascritto()
{
    QFETCH(int, cursore);
    QFETCH(QString, digitato);
    QFETCH(bool, controllo);
    QFETCH(QString, atteso);
    QFETCH(QString, messaggio);
    Finestra<TML_DTEdit> f;
    f.campo->setConDateNulle(true);
    f.campo->setCheck_Data_Massima(controllo);
    // Prefilled with a date ahead of the clock; the rows check that it does not by itself turn a
    // short typed year into a future date.
    f.campo->setDataValue(QDate(2026, 8, 15));
    QSignalSpy cambi(f.campo, &TML_DTEdit::cambiato);
    f.entra();
    f.campo->setCursorPosition(cursore);
    QTest::keyClicks(f.campo, digitato);
    f.esci();
    QCOMPARE(f.campo->Text(), atteso);
    // The value must match the shown text parsed as dd/MM/yyyy.
    QCOMPARE(f.campo->DataValue(), QDate::fromString(atteso, QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(TestMessaggi::testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QVERIFY(!cambi.isEmpty()); // the window learns that the date was changed
}

// Null dates are refused by default. Leaving the field empty warns, fills in today's date and
// keeps the focus.
void TestControlli::dataNonNulla()
{
    Finestra<TML_DTEdit> f;
    QVERIFY(!f.campo->ConDateNulle());
    f.entra();
    f.esci();
    QCOMPARE(TestMessaggi::testi(), QStringList{NonNulla});
    QCOMPARE(f.campo->Text(), QStringLiteral("15/06/2013"));
    QVERIFY(f.campo->hasFocus());
    // Once filled, leaving is quiet.
    TestMessaggi::svuota();
    // A second leave, now with a date, is quiet, and the value is today.
    f.esci();
    QCOMPARE(TestMessaggi::testi(), QStringList());
    QCOMPARE(f.campo->DataValue(), QDate(2013, 6, 15));
}

// Up and Down move by a day, by a month with Shift and by a year with Ctrl. A move that would land
// on a day that does not exist, such as 31 February or 29 February 2013, leaves the date
// unchanged.
void TestControlli::frecce_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("tasto");
    QTest::addColumn<Qt::KeyboardModifiers>("modificatori");
    QTest::addColumn<QString>("atteso");
    // Keys are kept as int in the column and cast back to Qt::Key when sent.
    const int su = Qt::Key_Up;
    const int giu = Qt::Key_Down;
    const Qt::KeyboardModifiers nessuno = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("giorno dopo a fine anno")
        << QStringLiteral("31/12/2013") << su << nessuno << QStringLiteral("01/01/2014");
    QTest::newRow("giorno prima a inizio anno")
        << QStringLiteral("01/01/2014") << giu << nessuno << QStringLiteral("31/12/2013");
    QTest::newRow("giorno dopo a fine febbraio")
        << QStringLiteral("28/02/2013") << su << nessuno << QStringLiteral("01/03/2013");
    QTest::newRow("giorno dopo a fine febbraio bisestile")
        << QStringLiteral("28/02/2012") << su << nessuno << QStringLiteral("29/02/2012");
    QTest::newRow("mese dopo dal 31 gennaio")
        << QStringLiteral("31/01/2013") << su << shift << QStringLiteral("31/01/2013");
    QTest::newRow("mese dopo dal 30 gennaio")
        << QStringLiteral("30/01/2013") << su << shift << QStringLiteral("30/01/2013");
    QTest::newRow("mese dopo dal 28 gennaio")
        << QStringLiteral("28/01/2013") << su << shift << QStringLiteral("28/02/2013");
    QTest::newRow("mese dopo a dicembre")
        << QStringLiteral("15/12/2013") << su << shift << QStringLiteral("15/01/2014");
    QTest::newRow("mese prima a gennaio")
        << QStringLiteral("15/01/2013") << giu << shift << QStringLiteral("15/12/2012");
    QTest::newRow("mese prima dal 31 marzo")
        << QStringLiteral("31/03/2013") << giu << shift << QStringLiteral("31/03/2013");
    QTest::newRow("anno prima dal 29 febbraio")
        << QStringLiteral("29/02/2012") << giu << ctrl << QStringLiteral("29/02/2012");
    QTest::newRow("anno dopo dal 29 febbraio")
        << QStringLiteral("29/02/2012") << su << ctrl << QStringLiteral("29/02/2012");
    QTest::newRow("anno dopo") << QStringLiteral("28/02/2012") << su << ctrl << QStringLiteral("28/02/2013");
    // Shift and Ctrl together move by one day, as with no modifier.
    QTest::newRow("shift e ctrl: un giorno")
        << QStringLiteral("15/08/2013") << su << (shift | ctrl) << QStringLiteral("16/08/2013");
    // An impossible date and an empty field are left as they are.
    QTest::newRow("data non valida") << QStringLiteral("31/02/2013") << su << nessuno << QStringLiteral("31/02/2013");
    QTest::newRow("campo vuoto") << QStringLiteral("") << giu << nessuno << QStringLiteral("  /  /    ");
}

void TestControlli::frecce()
{
    QFETCH(QString, testo);
    QFETCH(int, tasto);
    QFETCH(Qt::KeyboardModifiers, modificatori);
    QFETCH(QString, atteso);
    Finestra<TML_DTEdit> f;
    f.campo->setConDateNulle(true);
    f.entra();
    f.campo->setText(testo);
    QTest::keyClick(f.campo, static_cast<Qt::Key>(tasto), modificatori);
    QCOMPARE(f.campo->Text(), atteso);
    // The arrows keep the focus and show no message.
    QVERIFY(f.campo->hasFocus());
    QCOMPARE(TestMessaggi::testi(), QStringList());
}

void TestControlli::tastoF7()
{
    Finestra<TML_DTEdit> f;
    f.entra();
    // F7 alone writes today's date from the stopped clock.
    QTest::keyClick(f.campo, Qt::Key_F7);
    QCOMPARE(f.campo->Text(), QStringLiteral("15/06/2013"));
    // With a modifier F7 is an ordinary key.
    f.campo->setDataValue(QDate());
    // The field was emptied just above; Shift+F7 leaves it empty.
    QTest::keyClick(f.campo, Qt::Key_F7, Qt::ShiftModifier);
    QCOMPARE(f.campo->Text(), TML_DTEdit::TestoVuoto);
}

void TestControlli::dataValue_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("atteso");
    QTest::newRow("vuota") << QString() << QDate();
    QTest::newRow("data") << QStringLiteral("05/03/2013") << QDate(2013, 3, 5);
    QTest::newRow("impossibile") << QStringLiteral("31/02/2013") << QDate();
    QTest::newRow("incompleta") << QStringLiteral("05/03/") << QDate();
    // Read before leaving the field: the same date that leaving would show.
    QTest::newRow("anno breve") << QStringLiteral("15/08/45") << QDate(1945, 8, 15);
    // A date before 1900 reads as the minimum date.
    QTest::newRow("sotto il minimo") << QStringLiteral("31/12/1850") << QDate(1900, 1, 1);
}

void TestControlli::dataValue()
{
    QFETCH(QString, testo);
    QFETCH(QDate, atteso);
    // The field is never shown: DataValue works on its text alone.
    TML_DTEdit campo;
    campo.setConDateNulle(true);
    campo.setText(testo);
    const QString prima = campo.Text();
    QCOMPARE(campo.DataValue(), atteso);
    // Reading neither rewrites the text nor complains.
    QCOMPARE(campo.Text(), prima);
    QCOMPARE(TestMessaggi::testi(), QStringList());
}

void TestControlli::dataToSql()
{
    TML_DTEdit campo;
    campo.setConDateNulle(true);
    // An empty field gives the SQL word NULL.
    QCOMPARE(DataToSQL(&campo), QStringLiteral("NULL"));
    campo.setDataValue(QDate(2013, 3, 5));
    QCOMPARE(campo.Text(), QStringLiteral("05/03/2013"));
    // The SQL literal is month/day/year: 5 March 2013 becomes '03/05/2013'.
    QCOMPARE(DataToSQL(&campo), QStringLiteral("'03/05/2013'"));
    campo.setDataValue(QDate());
    QCOMPARE(campo.Text(), TML_DTEdit::TestoVuoto);
    QCOMPARE(DataToSQL(&campo), QStringLiteral("NULL"));
    campo.setText(QStringLiteral("31/02/2013"));
    // A date that does not exist also gives NULL.
    QCOMPARE(DataToSQL(&campo), QStringLiteral("NULL"));
}

// The limit in effect here lets 31/12/2028 through and warns on 01/01/2029. The warning is given
// once, until a date within the limit re-arms it.
void TestControlli::avvisoFuturoUnaVolta()
{
    Finestra<TML_DTEdit> f;
    f.campo->setConDateNulle(true);
    f.campo->setCheck_Data_Massima(true);
    f.entra();
    f.campo->setText(QStringLiteral("01/01/2029"));
    f.esci();
    QCOMPARE(TestMessaggi::testi(), QStringList{Supera(16)});
    // The far date is kept, not replaced, and DataSopraMax reports it.
    QVERIFY(f.campo->DataSopraMax());
    QCOMPARE(f.campo->Text(), QStringLiteral("01/01/2029"));
    // Given once: leaving again, reading the value, another far date say nothing more.
    f.entra();
    f.esci();
    QCOMPARE(f.campo->DataValue(), QDate(2029, 1, 1));
    f.entra();
    f.campo->setText(QStringLiteral("01/01/2040"));
    f.esci();
    // Still one message: the 2040 date, though farther, is not warned while the warning is spent.
    QCOMPARE(TestMessaggi::testi().size(), 1);
    // A date within the limit re-arms the warning.
    f.entra();
    f.campo->setText(QStringLiteral("31/12/2028"));
    f.esci();
    QVERIFY(!f.campo->DataSopraMax());
    QCOMPARE(TestMessaggi::testi().size(), 1);
    f.entra();
    f.campo->setText(QStringLiteral("01/01/2030"));
    f.esci();
    // After re-arming, 2030 warns with 17 years.
    QCOMPARE(TestMessaggi::testi(), (QStringList{Supera(16), Supera(17)}));
}

void TestControlli::avvisoFuturoLimiti_data()
{
    QTest::addColumn<bool>("controllo");
    QTest::addColumn<int>("anni");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("messaggio");
    // With 15 years and the clock in 2013, the last allowed year is 2028.
    QTest::newRow("2029 avvisa") << true << 15 << QStringLiteral("01/01/2029") << Supera(16);
    QTest::newRow("2028 no") << true << 15 << QStringLiteral("31/12/2028") << QString();
    QTest::newRow("controllo spento") << false << 15 << QStringLiteral("01/01/2099") << QString();
    // Zero years means no limit at all.
    QTest::newRow("zero anni: nessun limite") << true << 0 << QStringLiteral("01/01/2099") << QString();
    // A negative value behaves like the 15-year row: 2029 warns with 16.
    QTest::newRow("negativo ignorato") << true << -3 << QStringLiteral("01/01/2029") << Supera(16);
    // With one year, 2014 passes and 2015 warns with 2.
    QTest::newRow("limite di 1 anno") << true << 1 << QStringLiteral("01/01/2015") << Supera(2);
    // A short year is completed into the past, never checked.
    QTest::newRow("anno breve") << true << 1 << QStringLiteral("01/01/10") << QString();
}

void TestControlli::avvisoFuturoLimiti()
{
    QFETCH(bool, controllo);
    QFETCH(int, anni);
    QFETCH(QString, testo);
    QFETCH(QString, messaggio);
    Finestra<TML_DTEdit> f;
    f.campo->setConDateNulle(true);
    f.campo->setCheck_Data_Massima(controllo);
    f.campo->setMax_Anni_Futuro(anni);
    f.entra();
    f.campo->setText(testo);
    f.esci();
    QCOMPARE(TestMessaggi::testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
}

void TestControlli::onChanging()
{
    Finestra<TML_DTEdit> f;
    f.campo->setConDateNulle(true);
    QStringList chiamate;
    bool permetti = true;
    // The handler gets the sender, the old text, the proposed new text (writable) and a flag that
    // may refuse the change. QCOMPARE inside it returns only from the handler.
    f.campo->setOnChanging([&](TML_DTEdit* mittente, const QString& vecchio, QString& nuovo, bool& puoCambiare) {
        QCOMPARE(mittente, f.campo);
        chiamate << vecchio + u'>' + nuovo;
        puoCambiare = permetti;
    });
    QSignalSpy cambi(f.campo, &TML_DTEdit::cambiato);
    f.entra();
    f.campo->home(false);

    // A refused key leaves the text as it was and fires no change.
    permetti = false;
    QTest::keyClick(f.campo, Qt::Key_1);
    QCOMPARE(f.campo->Text(), TML_DTEdit::TestoVuoto);
    // The handler sees the masked text before and after the key.
    QCOMPARE(chiamate, QStringList{QStringLiteral("  /  /    >1 /  /    ")});
    QCOMPARE(cambi.size(), 0);

    // An allowed key fires the change once.
    permetti = true;
    QTest::keyClick(f.campo, Qt::Key_1);
    QCOMPARE(f.campo->Text(), QStringLiteral("1 /  /    "));
    QCOMPARE(cambi.size(), 1);

    // Writing the text: the handler may replace the new text.
    f.campo->setOnChanging([&](TML_DTEdit*, const QString&, QString& nuovo, bool&) {
        chiamate << nuovo;
        // Overwriting nuovo changes what is written.
        nuovo = QStringLiteral("02/02/2002");
    });
    f.campo->setText(QStringLiteral("01/01/2001"));
    QCOMPARE(f.campo->Text(), QStringLiteral("02/02/2002"));
    // The arrow keys write the text the same way.
    QTest::keyClick(f.campo, Qt::Key_Up);
    QCOMPARE(f.campo->Text(), QStringLiteral("02/02/2002"));
    // Up proposed 03/02/2002, and the handler put back 02/02/2002.
    QCOMPARE(chiamate.last(), QStringLiteral("03/02/2002"));

    // Writing the value does not consult it; a text equal to the current one neither.
    const int prima = chiamate.size();
    f.campo->setDataValue(QDate(2013, 3, 5));
    QCOMPARE(f.campo->Text(), QStringLiteral("05/03/2013"));
    f.campo->setText(QStringLiteral("05/03/2013"));
    QCOMPARE(chiamate.size(), prima);

    // With Enable_On_Change off, no change is fired.
    f.campo->setOnChanging({});
    cambi.clear();
    // With Enable_On_Change off, the value still changes but cambiato is not emitted.
    f.campo->setEnable_On_Change(false);
    f.campo->setDataValue(QDate(2013, 3, 6));
    QCOMPARE(cambi.size(), 0);
    f.campo->setEnable_On_Change(true);
    f.campo->setDataValue(QDate(2013, 3, 7));
    QCOMPARE(cambi.size(), 1);
}

void TestControlli::aspettoInFuoco()
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* data = new TML_DTEdit;
    data->setConDateNulle(true);
    auto* edit = new TML_Edit;
    auto* memo = new TML_Memo;
    const QList<QWidget*> campi = {data, edit, memo};
    for (QWidget* w : campi)
        layout->addWidget(w);
    for (QWidget* w : campi) {
        // Before showing, every field has the Verdana font and the unfocused look.
        QCOMPARE(w->font().family(), QStringLiteral("Verdana"));
        QVERIFY(FuoriFuoco(w));
    }
    finestra.show();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    // The first field is entered when the window opens.
    QVERIFY(InFuoco(data));
    QSignalSpy usciteEdit(edit, &TML_Edit::uscita);
    QSignalSpy usciteMemo(memo, &TML_Memo::uscita);
    // Giving each field the focus in turn gives only that field the focused look.
    for (QWidget* w : campi) {
        w->setFocus(Qt::TabFocusReason);
        for (QWidget* altro : campi)
            QVERIFY(altro == w ? InFuoco(altro) : FuoriFuoco(altro));
    }
    // Focus went data, edit, memo, so the edit was left once and the memo not yet.
    QCOMPARE(usciteEdit.size(), 1);
    // A window that loses activation does not make its field leave.
    QWidget altraFinestra;
    altraFinestra.show();
    QApplication::setActiveWindow(&altraFinestra);
    QVERIFY(QTest::qWaitForWindowActive(&altraFinestra));
    // Another window taking activation leaves the memo with its focused look and without an
    // uscita.
    QVERIFY(InFuoco(memo));
    QCOMPARE(usciteMemo.size(), 0);
    altraFinestra.hide();
    QApplication::setActiveWindow(&finestra);
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    data->setFocus(Qt::TabFocusReason);
    QVERIFY(FuoriFuoco(memo));
    // A focus move inside the window does make the memo leave.
    QCOMPARE(usciteMemo.size(), 1);
}

// On leaving, text that equals an item (ignoring case) or starts one selects and shows that item.
// Anything else is cleared, with nothing selected, and no item is added.
void TestControlli::comboLasciatoConTestoLibero_data()
{
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso");
    QTest::addColumn<int>("indice");
    QTest::newRow("testo libero") << QStringLiteral("Scherma") << QString() << -1;
    QTest::newRow("voce") << QStringLiteral("Nuoto") << QStringLiteral("Nuoto") << 1;
    QTest::newRow("voce in minuscolo") << QStringLiteral("nuoto") << QStringLiteral("Nuoto") << 1;
    QTest::newRow("inizio di una voce, completato") << QStringLiteral("Nuot") << QStringLiteral("Nuoto") << 1;
    QTest::newRow("voce e altro") << QStringLiteral("Nuotox") << QString() << -1;
    QTest::newRow("vuoto") << QString() << QString() << -1;
}

void TestControlli::comboLasciatoConTestoLibero()
{
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);
    QFETCH(int, indice);
    Finestra<TML_ComboBox> f;
    f.campo->addItem(QStringLiteral("Calcio"), 10);
    f.campo->addItem(QStringLiteral("Nuoto"), 20);
    f.campo->setCurrentIndex(0);
    f.entra();
    // Select all and Delete empty the edit before typing.
    f.campo->lineEdit()->selectAll();
    QTest::keyClick(f.campo, Qt::Key_Delete);
    QTest::keyClicks(f.campo, digitato);
    QSignalSpy uscite(f.campo, &TML_ComboBox::uscita);
    f.esci();
    QCOMPARE(f.campo->currentText(), atteso);
    QCOMPARE(f.campo->currentIndex(), indice);
    QCOMPARE(f.campo->count(), 2);
    // Exactly one uscita per leave.
    QCOMPARE(uscite.size(), 1);
}

void TestControlli::comboSelezioneSegueIlTesto()
{
    Finestra<TML_ComboBox> f;
    f.campo->addItem(QStringLiteral("Calcio"), 10);
    f.campo->addItem(QStringLiteral("Nuoto"), 20);
    f.campo->setCurrentIndex(1);
    f.entra();
    // Text edited away from the item: nothing is selected any more, and the typed text stays.
    f.campo->lineEdit()->end(false);
    // Typing "x" after "Nuoto" gives text matching no item, so the index drops to -1 while the
    // text stays.
    QTest::keyClicks(f.campo, QStringLiteral("x"));
    QCOMPARE(f.campo->currentText(), QStringLiteral("Nuotox"));
    QCOMPARE(f.campo->currentIndex(), -1);
    QTest::keyClick(f.campo, Qt::Key_Backspace);
    // Backspace restores "Nuoto", and with it index 1.
    QCOMPARE(f.campo->currentIndex(), 1);
    f.campo->lineEdit()->selectAll();
    QTest::keyClick(f.campo, Qt::Key_Delete);
    // An empty text selects nothing.
    QCOMPARE(f.campo->currentIndex(), -1);
    // An item with empty text is selected only when chosen.
    f.campo->addItem(QString(), 0);
    f.campo->setCurrentIndex(2);
    QCOMPARE(f.campo->currentIndex(), 2);
    f.campo->setCurrentIndex(-1);
    QCOMPARE(f.campo->currentIndex(), -1);
}

void TestControlli::comboAspetto()
{
    Finestra<TML_ComboBox> f;
    // The combo uses Verdana at 8 points and is editable.
    QCOMPARE(f.campo->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(f.campo->font().pointSize(), 8);
    QVERIFY(f.campo->isEditable());
    f.campo->addItem(QStringLiteral("Calcio"), 10);
    f.campo->setCurrentIndex(-1);
    // Empty: light blue and bold.
    f.entra();
    // Empty and focused, it has the full focused look.
    QVERIFY(InFuoco(f.campo));
    f.esci();
    QVERIFY(FuoriFuoco(f.campo));
    // With an item: light blue, normal weight; bold while its list is open.
    f.campo->setCurrentIndex(0);
    f.entra();
    // With an item chosen, it keeps the focused background but normal weight.
    QCOMPARE(f.campo->palette().color(QPalette::Base), ColoreFuoco);
    QVERIFY(!Grassetto(f.campo));
    f.campo->showPopup();
    // Bold only while the list is open.
    QVERIFY(Grassetto(f.campo));
    // The open list is not painted in the field's colour: every item would look chosen.
    QCOMPARE(f.campo->view()->palette().color(QPalette::Base), QColor(Qt::white));
    f.campo->hidePopup();
    QVERIFY(!Grassetto(f.campo));
    // The list keeps its own font: re-laying out thousands of items at every focus change is what made the
    // athlete field slow.
    QVERIFY(!f.campo->view()->font().bold());
    f.entra();
    f.esci();
    QVERIFY(FuoriFuoco(f.campo));
    // Focusing in and out does not change the chosen item's text.
    QCOMPARE(f.campo->currentText(), QStringLiteral("Calcio"));
}

// Enter() counts Return and keypad Enter presses. The first two are swallowed, and only the third
// reaches the line edit's returnPressed.
void TestControlli::comboTastoInvio()
{
    Finestra<TML_ComboBox> f;
    f.campo->addItem(QStringLiteral("Calcio"), 10);
    QSignalSpy invii(f.campo->lineEdit(), &QLineEdit::returnPressed);
    f.entra();
    QTest::keyClick(f.campo, Qt::Key_Return);
    QTest::keyClick(f.campo, Qt::Key_Enter);
    QCOMPARE(invii.size(), 0);
    QTest::keyClick(f.campo, Qt::Key_Return);
    QCOMPARE(invii.size(), 1);
    // Three presses counted: Return, Enter, Return.
    QCOMPARE(f.campo->Enter(), 3);
    // The count starts again each time the field gets the focus.
    f.esci();
    f.entra();
    QTest::keyClick(f.campo, Qt::Key_Return);
    QTest::keyClick(f.campo, Qt::Key_Return);
    QCOMPARE(invii.size(), 1);
    QTest::keyClick(f.campo, Qt::Key_Return);
    QCOMPARE(invii.size(), 2);
}

void TestControlli::comboNonPerdeIlTestoAllaComparsaDiUnPopup()
{
    Finestra<TML_ComboBox> f;
    f.campo->addItem(QStringLiteral("Calcio"), 10);
    f.campo->setCurrentIndex(-1);
    f.entra();
    // The text typed matches no item, so losing it would show as an empty current text.
    QTest::keyClicks(f.campo, QStringLiteral("Xyz"));
    QSignalSpy uscite(f.campo, &TML_ComboBox::uscita);
    // The drop-down list takes the keyboard for a while: the field is not left.
    f.campo->showPopup();
    f.campo->hidePopup();
    QCOMPARE(f.campo->currentText(), QStringLiteral("Xyz"));
    QCOMPARE(uscite.size(), 0);
}

// Checks TastoValido(character, backspace and Enter allowed, comma allowed, colon allowed). ASCII
// digits pass whatever the flags. The comma, the colon, backspace (8) and carriage return (13)
// each pass only with their own flag. Everything else fails, including the digit-like characters
// of the last rows.
void TestControlli::tastoValido_data()
{
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("backspaceInvio");
    QTest::addColumn<bool>("virgola");
    QTest::addColumn<bool>("duePunti");
    QTest::addColumn<bool>("valido");
    QTest::newRow("0") << QChar(u'0') << false << false << false << true;
    QTest::newRow("9") << QChar(u'9') << false << false << false << true;
    QTest::newRow("a") << QChar(u'a') << true << true << true << false;
    QTest::newRow("punto") << QChar(u'.') << true << true << true << false;
    QTest::newRow("virgola no") << QChar(u',') << true << false << true << false;
    QTest::newRow("virgola si") << QChar(u',') << false << true << false << true;
    QTest::newRow("due punti no") << QChar(u':') << true << true << false << false;
    QTest::newRow("due punti si") << QChar(u':') << false << false << true << true;
    QTest::newRow("backspace no") << QChar(8) << false << true << true << false;
    QTest::newRow("backspace si") << QChar(8) << true << false << false << true;
    QTest::newRow("invio si") << QChar(13) << true << false << false << true;
    QTest::newRow("invio no") << QChar(13) << false << false << false << false;
    QTest::newRow("spazio") << QChar(u' ') << true << true << true << false;
    QTest::newRow("meno") << QChar(u'-') << true << true << true << false;
    QTest::newRow("apice 2") << QChar(0xB2) << true << true << true << false;
    QTest::newRow("cifra araba") << QChar(0x0663) << true << true << true << false;
    QTest::newRow("cifra a tutta larghezza") << QChar(0xFF11) << true << true << true << false;
}

void TestControlli::tastoValido()
{
    QFETCH(QChar, c);
    QFETCH(bool, backspaceInvio);
    QFETCH(bool, virgola);
    QFETCH(bool, duePunti);
    QFETCH(bool, valido);
    QCOMPARE(TastoValido(c, backspaceInvio, virgola, duePunti), valido);
}

void TestControlli::filtriDigitati_data()
{
    QTest::addColumn<bool>("decimali");
    QTest::addColumn<QString>("tasti");
    QTest::addColumn<QString>("atteso");
    // SoloNumeri keeps digits only. SoloNumeriDecimali also keeps the comma, but not the dot or
    // the colon.
    QTest::newRow("numeri") << false << QStringLiteral("1a.,2:") << QStringLiteral("12");
    QTest::newRow("decimali") << true << QStringLiteral("1a.,2:") << QStringLiteral("1,2");
    // The accented letters are why Digita is used instead of keyClicks.
    QTest::newRow("numeri, lettere accentate") << false << QStringLiteral("è1ò") << QStringLiteral("1");
}

void TestControlli::filtriDigitati()
{
    QFETCH(bool, decimali);
    QFETCH(QString, tasti);
    QFETCH(QString, atteso);
    Finestra<TML_Edit> f;
    if (decimali)
        SoloNumeriDecimali(f.campo);
    else
        SoloNumeri(f.campo);
    f.entra();
    Digita(f.campo, tasti);
    QCOMPARE(f.campo->text(), atteso);
    // Backspace and Enter still work.
    QSignalSpy invii(f.campo, &QLineEdit::returnPressed);
    QTest::keyClick(f.campo, Qt::Key_Backspace);
    // chopped(1) is the text without its last character.
    QCOMPARE(f.campo->text(), atteso.chopped(1));
    QTest::keyClick(f.campo, Qt::Key_Return);
    QCOMPARE(invii.size(), 1);
}

void TestControlli::filtriIncollati_data()
{
    QTest::addColumn<bool>("decimali");
    QTest::addColumn<QString>("incollato");
    QTest::addColumn<QString>("atteso");
    // The paste follows a typed 4. Letters, dots, spaces, tabs and newlines are dropped, and the
    // comma is kept only with decimals.
    QTest::newRow("numeri") << false << QStringLiteral("12a,5.3") << QStringLiteral("41253");
    QTest::newRow("decimali") << true << QStringLiteral("12a,5.3") << QStringLiteral("412,53");
    QTest::newRow("solo lettere") << false << QStringLiteral("abc") << QStringLiteral("4");
    QTest::newRow("a capo e spazi") << true << QStringLiteral(" 1 2\n3\t") << QStringLiteral("4123");
}

void TestControlli::filtriIncollati()
{
    QFETCH(bool, decimali);
    QFETCH(QString, incollato);
    QFETCH(QString, atteso);
    Finestra<TML_Edit> f;
    if (decimali)
        SoloNumeriDecimali(f.campo);
    else
        SoloNumeri(f.campo);
    f.entra();
    QTest::keyClick(f.campo, Qt::Key_4);
    QApplication::clipboard()->setText(incollato);
    f.campo->paste();
    QCOMPARE(f.campo->text(), atteso);
    // The cursor stays after what was pasted.
    QCOMPARE(f.campo->cursorPosition(), atteso.size());
    f.campo->clear();
    // insert() goes through the same filter. The field was cleared first, so the typed 4 is
    // missing and the expectation drops its first character.
    f.campo->insert(incollato);
    QCOMPARE(f.campo->text(), atteso.mid(1));
}

void TestControlli::memo()
{
    TML_Memo memo;
    memo.setText(QStringLiteral("riga 1\nriga 2"));
    QCOMPARE(memo.text(), QStringLiteral("riga 1\nriga 2"));
    // In the memo, Tab moves the focus instead of being typed.
    QVERIFY(memo.tabChangesFocus());
    memo.setMaxLength(8);
    // setMaxLength cuts the text already there, with the newline counting as one character: "riga
    // 1\nr" is 8.
    QCOMPARE(memo.text(), QStringLiteral("riga 1\nr"));
    memo.clear();
    memo.insertPlainText(QString(20, u'x'));
    // Inserted text is cut to the limit too.
    QCOMPARE(memo.text(), QString(8, u'x'));
}

void TestControlli::casella()
{
    TML_CheckBox casella(QStringLiteral("Disabile"));
    // The check box uses bold Arial with its text in the palette's Highlight colour.
    QCOMPARE(casella.font().family(), QStringLiteral("Arial"));
    QVERIFY(casella.font().bold());
    QCOMPARE(casella.palette().color(QPalette::WindowText), casella.palette().color(QPalette::Highlight));
    // CheckToSQL gives "0" for unchecked and "1" for checked.
    QCOMPARE(CheckToSQL(&casella), QStringLiteral("0"));
    casella.setChecked(true);
    QCOMPARE(CheckToSQL(&casella), QStringLiteral("1"));
}

// QTEST_MAIN builds the application object and runs every private slot in declaration order.
QTEST_MAIN(TestControlli)
#include "tst_controlli.moc"
