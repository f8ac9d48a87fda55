/*
 * Implements the date field. Typed keys pass through the input mask and keyPressEvent, which lets
 * OnChanging veto each key before the change event fires; arrow keys and F7 replace the text
 * through setText. Leaving the field runs DoExit: LeggiTesto reads the three parts of the text and
 * completes a short year, dates before the minimum are lifted to it, a year too far ahead is
 * warned about, the text is rewritten and uscita is emitted. DataValue runs the same correction
 * without rewriting the text. Warnings use MessaggioSistema and take the focus back when the field
 * can hold it.
 */
#include "shell/ML_DTEdit.h"

#include "data/Orologio.h"
#include "data/Utilita.h"
#include "shell/MLMessage.h"

#include <QKeyEvent>

namespace {
// "05" is 2005 and "13" is 1913: short years are read as the practice has always typed them.
int CompletaAnno(int anno)
{
    // Traced: 5 becomes 2005, 45 becomes 1945, 945 becomes 1945; from 1000 on a year is taken as
    // typed.
    if (anno >= 0 && anno <= 10)
        return anno + 2000;
    if (anno >= 11 && anno <= 99)
        return anno + 1900;
    if (anno >= 100 && anno <= 999)
        return anno + 1000;
    return anno;
}

// The earliest date kept: ControllaDTMinima lifts any earlier valid date to it.
const QDate DataMinima(1900, 1, 1);
} // namespace

QDate TML_DTEdit::Oggi()
{
    return Orologio::Oggi();
}

TML_DTEdit::TML_DTEdit(QWidget* parent) : QLineEdit(parent)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    setFont(f);
    setInputMask(Maschera);
    ApplicaStileFuoco(this, false);
    connect(this, &QLineEdit::textChanged, this, &TML_DTEdit::Change);
}

QSize TML_DTEdit::sizeHint() const
{
    const QSize base = QLineEdit::sizeHint();
    QFont grassetto = font();
    grassetto.setBold(true);
    const QFontMetrics fm(grassetto);
    // QLineEdit asks for 17 'x' plus its margins; keep the margins, room for a date and the cursor.
    const int margini = base.width() - 17 * fontMetrics().horizontalAdvance(u'x');
    return QSize(qMin(base.width(), margini + fm.horizontalAdvance(QStringLiteral("00/00/00000"))), base.height());
}

void TML_DTEdit::setMax_Anni_Futuro(int valore)
{
    // Negative values are ignored; zero is accepted and turns the future-date check off in
    // ControllaDTMassima.
    if (valore >= 0)
        m_nMax_Anni_Futuro = valore;
}

void TML_DTEdit::setText(const QString& testo)
{
    // The same text does nothing: OnChanging is not asked and no change event fires.
    if (testo == Text())
        return;
    if (m_bEnableChanging && m_OnChanging) {
        QString nuovo = testo;
        bool puoCambiare = true;
        // OnChanging may rewrite nuovo or refuse it; a refusal leaves the text untouched.
        m_OnChanging(this, Text(), nuovo, puoCambiare);
        if (!puoCambiare)
            return;
        QLineEdit::setText(nuovo);
        return;
    }
    QLineEdit::setText(testo);
}

// With both flags false nothing is rewritten, except that an empty field not admitting null dates
// is still filled with today and shows its message, since that branch ignores the flags.
QDate TML_DTEdit::DataValue() const
{
    // Reading the value corrects the field as leaving it would (without rewriting the text), so the date saved
    // is always the date the field shows once left.
    return const_cast<TML_DTEdit*>(this)->CorreggiData(false, false);
}

void TML_DTEdit::setDataValue(const QDate& data)
{
    // OnChanging is skipped by switching consultation off around setText; the change event still
    // fires through textChanged.
    const bool consulta = m_bEnableChanging;
    m_bEnableChanging = false;
    setText(data.isValid() ? DataInTesto(data) : TestoVuoto);
    m_bEnableChanging = consulta;
}

bool TML_DTEdit::Anno_Is_Completo()
{
    bool ok = false;
    // The '0' prefix makes an empty year read as 0 instead of failing: "26  " gives "026", 26, not
    // complete.
    int anno = (u'0' + Text().mid(6, 4).trimmed()).toInt(&ok);
    if (!ok)
        anno = 0;
    const bool completo = anno >= 1000;
    // An incomplete year clears the far-future flag, so the warning can come again once the year
    // is full.
    if (!completo)
        m_bDataSopraMax = false;
    return completo;
}

QDate TML_DTEdit::ControllaData(const QDate& data, bool forzaAnnoCompleto)
{
    QDate risultato = ControllaDTMinima(data);
    // The maximum is checked only on a year already typed in four digits, or when forced, so a
    // year still being typed does not warn.
    if (forzaAnnoCompleto || Anno_Is_Completo())
        risultato = ControllaDTMassima(risultato);
    return risultato;
}

QDate TML_DTEdit::ControllaDTMinima(const QDate& data) const
{
    if (!data.isValid())
        return QDate();
    return data < DataMinima ? DataMinima : data;
}

QDate TML_DTEdit::ControllaDTMassima(const QDate& data)
{
    if (!m_bCheckDTMassima || m_nMax_Anni_Futuro <= 0)
        return data;
    const int annoCorrente = Oggi().year();
    // Example: in 2026 with 15 years, 2041 passes and 2042 warns of 16 years; the date is returned
    // unchanged either way.
    if (data.year() <= annoCorrente + m_nMax_Anni_Futuro) {
        m_bDataSopraMax = false;
    } else if (!m_bDataSopraMax) {
        m_bDataSopraMax = true;
        MessaggioSistema(QStringLiteral("ATTENZIONE! La data impostata supera di %1 anni la data odierna.")
                             .arg(data.year() - annoCorrente));
    }
    return data;
}

QDate TML_DTEdit::LeggiTesto() const
{
    const QString testo = Text();
    bool okG = false, okM = false, okA = false;
    // Fixed places of the mask: day 0-1, month 3-4, year 6-9; a blank part fails toInt and the
    // whole date is null.
    const int giorno = testo.mid(0, 2).trimmed().toInt(&okG);
    const int mese = testo.mid(3, 2).trimmed().toInt(&okM);
    const int anno = testo.mid(6, 4).trimmed().toInt(&okA);
    if (!okG || !okM || !okA)
        return QDate();
    return QDate(CompletaAnno(anno), mese, giorno);
}

void TML_DTEdit::Correggi_Data(bool correggiTesto, bool mostraMessaggio)
{
    CorreggiData(correggiTesto, mostraMessaggio);
}

QDate TML_DTEdit::CorreggiData(bool correggiTesto, bool mostraMessaggio)
{
    // An empty field is the null date when null dates are allowed; otherwise it becomes today,
    // with a message, whatever the flags.
    if (Text() == TestoVuoto) {
        if (m_bAmmDateNulle)
            return QDate();
        MessaggioSistema(QStringLiteral("ATTENZIONE! La data non può essere nulla."));
        setText(DataInTesto(Oggi()));
        PrendiFuoco();
        const QDate oggi = LeggiTesto();
        return oggi.isValid() ? ControllaData(oggi, false) : QDate();
    }
    const QDate letta = LeggiTesto();
    if (!letta.isValid()) {
        if (mostraMessaggio) {
            MessaggioSistema(QStringLiteral("ATTENZIONE! La data inserita non è corretta."));
            PrendiFuoco();
        }
        return QDate();
    }
    // letta keeps the typed date for the message, while data may be lifted to 01/01/1900.
    const QDate data = ControllaData(letta, false);
    if (correggiTesto)
        setText(DataInTesto(data));
    // The date was moved to the first one the program takes: never without a word.
    if (mostraMessaggio && letta < DataMinima) {
        MessaggioSistema(QStringLiteral("ATTENZIONE! Non sono ammesse date anteriori al %1: la data inserita (%2) è "
                                        "stata sostituita con %1.")
                             .arg(DataInTesto(DataMinima), DataInTesto(letta)));
        PrendiFuoco();
    }
    return data;
}

void TML_DTEdit::PrendiFuoco()
{
    // A hidden, disabled or unfocusable field does not ask for the focus.
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

void TML_DTEdit::Change()
{
    // Suspended while keyPressEvent applies a key, which calls Change once the key is settled.
    if (m_bCambioSospeso || !m_bEnableChange)
        return;
    setModified(true);
    emit cambiato();
}

void TML_DTEdit::DoExit()
{
    // The date is corrected, rewritten and reported before uscita, so its listeners read the
    // corrected date.
    Correggi_Data(true, true);
    emit uscita();
}

void TML_DTEdit::focusInEvent(QFocusEvent* evento)
{
    QLineEdit::focusInEvent(evento);
    if (m_fuoco.entra())
        ApplicaStileFuoco(this, true);
}

void TML_DTEdit::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    // When m_fuoco.esce reports false, the field is not taken as left: no style change, correction
    // or exit event.
    if (!m_fuoco.esce(this))
        return;
    ApplicaStileFuoco(this, false);
    DoExit();
}

void TML_DTEdit::SpostaData(int tasto, Qt::KeyboardModifiers modificatori)
{
    const QDate data = LeggiTesto();
    const int verso = tasto == Qt::Key_Up ? 1 : -1;
    QDate nuova;
    if (data.isValid()) {
        // Only Shift alone or Ctrl alone change the step; Shift+Ctrl moves by a day.
        if (modificatori == Qt::ShiftModifier) {
            int mese = data.month() + verso;
            int anno = data.year();
            // December plus a month is January of the next year; January minus a month is December
            // of the one before.
            if (mese > 12) {
                mese = 1;
                ++anno;
            } else if (mese < 1) {
                mese = 12;
                --anno;
            }
            // The day stays: 31 January has no month after it.
            nuova = QDate(anno, mese, data.day());
        } else if (modificatori == Qt::ControlModifier) {
            // 29/02 moved by a year is no date, so the text stays as it is.
            nuova = QDate(data.year() + verso, data.month(), data.day());
        } else {
            nuova = data.addDays(verso);
        }
    }
    // An unreadable text or a date that does not exist leaves the text unchanged and only takes
    // the focus.
    if (!nuova.isValid()) {
        PrendiFuoco();
        return;
    }
    setText(DataInTesto(nuova));
}

void TML_DTEdit::keyPressEvent(QKeyEvent* evento)
{
    // Keypad and other flags are masked out, so the keypad arrows still count as unmodified.
    const Qt::KeyboardModifiers modificatori =
        evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (evento->key() == Qt::Key_F7 && modificatori == Qt::NoModifier) {
        setText(DataInTesto(Oggi()));
        evento->accept();
        return;
    }
    if (evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down) {
        SpostaData(evento->key(), modificatori);
        evento->accept();
        return;
    }
    // The key is applied with the change event detached; then OnChanging, when there is one, decides whether the
    // new text stays, and the change event fires once if the text changed.
    const QString prima = Text();
    const int cursore = cursorPosition();
    m_bCambioSospeso = true;
    // The year is emptied before Qt applies the digit, so the digit lands on a blank year.
    SvuotaAnnoSovrascritto(evento);
    QLineEdit::keyPressEvent(evento);
    const QString dopo = Text();
    if (dopo != prima && m_bEnableChanging && m_OnChanging) {
        QString nuovo = dopo;
        bool puoCambiare = true;
        m_OnChanging(this, prima, nuovo, puoCambiare);
        if (!puoCambiare) {
            // The old text and cursor come back while the change event is still detached, so
            // nothing is reported.
            QLineEdit::setText(prima);
            setCursorPosition(cursore);
            m_bCambioSospeso = false;
            return;
        }
    }
    m_bCambioSospeso = false;
    // The change event fires once per key, only if the text really changed, also when OnChanging
    // rewrote it.
    if (dopo != prima)
        Change();
}

void TML_DTEdit::SvuotaAnnoSovrascritto(const QKeyEvent* evento)
{
    // A digit typed on the first place of a full year starts a new year: the places after it are emptied, so that
    // "45" typed over 2026 is the short year 45 (1945), not 4526.
    const QString tasto = evento->text();
    if (tasto.size() != 1 || !tasto.at(0).isDigit() || hasSelectedText())
        return;
    int posizione = cursorPosition();
    if (posizione == 5)
        posizione = 6; // on the separator, the digit goes to the year's first place
    const QString testo = Text();
    // Nothing is emptied when the year holds only its first digit: the digit then just overwrites
    // it.
    if (posizione != 6 || testo.size() != TestoVuoto.size() || testo.mid(7).trimmed().isEmpty())
        return;
    // Traced: "12/03/2026" becomes "12/03/2   ", and the typed digit then overwrites the 2.
    QLineEdit::setText(testo.left(7) + QString(testo.size() - 7, u' '));
    setCursorPosition(6);
}

QString DataToSQL(const TML_DTEdit* campo)
{
    // Goes through DataValue, so the date written is the corrected one.
    return DataSQL(campo->DataValue());
}
