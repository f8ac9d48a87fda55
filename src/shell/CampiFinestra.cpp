/*
 * Binds each field of a TTabellaCampi to the child widget of a window named by its controllo,
 * after checking the widget's class and setting its length limit and input filter. mostra writes a
 * map of values keyed by column into those widgets, and raccogli reads them back into a map of the
 * same shape. dateNonValide reports date controls whose text is not a valid date. Controls that
 * are missing or of the wrong class are gathered in m_mancanti; they are checked only by a debug
 * assertion and are otherwise just skipped.
 */
#include "shell/CampiFinestra.h"

#include "data/Utilita.h"
#include "shell/ControlliFinestra.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Filtri.h"
#include "shell/ML_Memo.h"
#include "shell/UtilitaCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {
// Any tipo not listed returns false, so the field is treated like a missing control. A text field
// may also be a TML_Memo.
bool ClasseGiusta(const TCampo& c, QWidget* w)
{
    switch (c.tipo) {
    case tcTesto:
        return qobject_cast<QLineEdit*>(w) || qobject_cast<TML_Memo*>(w);
    case tcIntero:
    case tcDecimale:
        return qobject_cast<QLineEdit*>(w);
    case tcData:
        return qobject_cast<TML_DTEdit*>(w);
    case tcIdCombo:
    case tcTestoCombo:
    case tcCodiceCombo:
    case tcSiNoCombo:
        return qobject_cast<QComboBox*>(w);
    case tcCheck:
        return qobject_cast<QCheckBox*>(w);
    }
    return false;
}

void ImpostaControllo(const TCampo& c, QWidget* w)
{
    auto* edit = qobject_cast<QLineEdit*>(w);
    // An editable combo gets its length and filter through its own line edit. A combo that cannot
    // be edited has no line edit and stops at the return below.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        edit = combo->lineEdit();
    if (auto* memo = qobject_cast<TML_Memo*>(w); memo && c.dimensione > 0)
        memo->setMaxLength(c.dimensione);
    // A date control gets no length limit or filter.
    if (!edit || qobject_cast<TML_DTEdit*>(w))
        return;
    if (c.dimensione > 0)
        edit->setMaxLength(c.dimensione);
    switch (c.filtro) {
    case tfcNessuno:
        break;
    case tfcInteri:
        SoloNumeri(edit);
        break;
    case tfcDecimali:
        SoloNumeriDecimali(edit);
        break;
    case tfcMaiuscolo:
        Maiuscolo(edit);
        break;
    case tfcMinuscolo:
        Minuscolo(edit);
        break;
    }
}

// Zero shows as empty when zeroVuoto is set; otherwise it shows as "0", or with decimali 2 as
// "0,00". An integer field truncates, so 3.7 shows as "3". With decimali 2, the value 1234.5 shows
// as "1234,50", with a decimal comma and no grouping. A negative decimali falls back to
// RealeInTesto.
QString NumeroInCampo(const TCampo& c, double valore)
{
    if (valore == 0.0)
        return c.zeroVuoto
                   ? QString()
                   : (c.decimali > 0 ? QString::number(0.0, 'f', c.decimali).replace(u'.', u',') : QStringLiteral("0"));
    if (c.tipo == tcIntero)
        return QString::number(static_cast<int>(valore));
    if (c.decimali >= 0)
        return QString::number(valore, 'f', c.decimali).replace(u'.', u',');
    return RealeInTesto(valore);
}

QString TestoControllo(QWidget* w)
{
    if (auto* memo = qobject_cast<TML_Memo*>(w))
        return memo->toPlainText();
    // The static_cast relies on ClasseGiusta having let only a QLineEdit or a TML_Memo through for
    // text and number fields.
    return static_cast<QLineEdit*>(w)->text();
}
} // namespace

TCampiFinestra::TCampiFinestra(const TTabellaCampi& tabella, QWidget* finestra) : m_tabella(tabella)
{
    for (const TCampo& c : tabella.campi()) {
        // Fields with no control name have no widget and are never shown or collected.
        if (c.controllo.isEmpty())
            continue;
        auto* w = finestra->findChild<QWidget*>(c.controllo);
        if (!w || !ClasseGiusta(c, w)) {
            m_mancanti << c.controllo;
            continue;
        }
        // The map is keyed by column, so a second field on the same column replaces the widget of
        // the first.
        m_controlli.insert(c.colonna, w);
        ImpostaControllo(c, w);
    }
    Q_ASSERT_X(m_mancanti.isEmpty(), "TCampiFinestra", qPrintable(m_mancanti.join(u' ')));
}

void TCampiFinestra::mostra(const TValoriCampi& valori) const
{
    for (const TCampo& c : m_tabella.campi()) {
        QWidget* w = m_controlli.value(c.colonna);
        // Columns missing from valori leave their control untouched, so a partial map updates only
        // those controls.
        if (!w || !valori.contains(c.colonna))
            continue;
        const QVariant v = valori.value(c.colonna);
        auto* combo = qobject_cast<QComboBox*>(w);
        // A combo whose field has a colonnaLettura is filled by text from that value, whatever its
        // tipo.
        if (combo && !c.colonnaLettura.isEmpty()) {
            if (!v.toString().isEmpty())
                SelezionaTestoCombo(combo, v.toString());
            continue;
        }
        switch (c.tipo) {
        case tcTesto:
            if (auto* memo = qobject_cast<TML_Memo*>(w))
                memo->setPlainText(v.toString());
            else
                static_cast<QLineEdit*>(w)->setText(v.toString());
            break;
        case tcIntero:
        case tcDecimale:
            static_cast<QLineEdit*>(w)->setText(NumeroInCampo(c, v.toDouble()));
            break;
        case tcData:
            static_cast<TML_DTEdit*>(w)->setDataValue(v.toDate());
            break;
        case tcIdCombo:
            // An id of 0 or less leaves the combo's current selection as it is.
            if (v.toInt() > 0)
                SelezionaIdCombo(combo, v.toInt());
            break;
        case tcTestoCombo:
            if (!v.toString().isEmpty())
                SelezionaTestoCombo(combo, v.toString());
            break;
        case tcCodiceCombo:
            // A stored code that is not in the list (or the code of the empty item) shows the empty item.
            if (!v.toString().isEmpty())
                combo->setCurrentIndex(combo->findText(DescrizioneDaCodice(*c.lista, v.toString())));
            break;
        case tcSiNoCombo:
            // If findText matches nothing it returns -1, which clears the selection.
            combo->setCurrentIndex(combo->findText(BoolToSiNo(v.toInt())));
            break;
        case tcCheck:
            static_cast<QCheckBox*>(w)->setChecked(IntToBool(v.toInt()));
            break;
        }
    }
}

TValoriCampi TCampiFinestra::raccogli() const
{
    TValoriCampi valori;
    for (const TCampo& c : m_tabella.campi()) {
        // Only columns that have a control appear in the result.
        QWidget* w = m_controlli.value(c.colonna);
        if (!w)
            continue;
        auto* combo = qobject_cast<QComboBox*>(w);
        switch (c.tipo) {
        case tcTesto:
            valori.insert(c.colonna, TestoControllo(w));
            break;
        case tcIntero:
            valori.insert(c.colonna, StrToIntZero(TestoControllo(w)));
            break;
        case tcDecimale:
            valori.insert(c.colonna, StrToFloatZero(TestoControllo(w)));
            break;
        case tcData:
            valori.insert(c.colonna, static_cast<TML_DTEdit*>(w)->DataValue());
            break;
        case tcIdCombo:
            valori.insert(c.colonna, GetIdCombo(combo));
            break;
        case tcTestoCombo:
            valori.insert(c.colonna, combo->currentText());
            break;
        case tcCodiceCombo:
            valori.insert(c.colonna, CodiceDaDescrizione(*c.lista, combo->currentText()));
            break;
        case tcSiNoCombo: {
            // A text that matches no item leaves nothing selected: stored as the empty item, nothing said.
            constexpr int NonIndicato = -2;
            valori.insert(c.colonna, combo->currentIndex() < 0 ? NonIndicato : GetIdCombo(combo));
            break;
        }
        case tcCheck:
            valori.insert(c.colonna, BoolToInt(static_cast<QCheckBox*>(w)->isChecked()));
            break;
        }
    }
    return valori;
}

QStringList TCampiFinestra::dateNonValide() const
{
    QStringList nomi;
    for (const TCampo& c : m_tabella.campi()) {
        auto* d = qobject_cast<TML_DTEdit*>(m_controlli.value(c.colonna));
        // The names returned are control names, not column names. A date counts as invalid only
        // when its text is neither TestoVuoto nor blank and it still gives no valid date.
        if (d && d->Text() != TML_DTEdit::TestoVuoto && !d->Text().trimmed().isEmpty() && !d->DataValue().isValid())
            nomi << c.controllo;
    }
    return nomi;
}
