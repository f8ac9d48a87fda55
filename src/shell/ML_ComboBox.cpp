#include "shell/ML_ComboBox.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>

namespace {
// Only the text shown in the field turns bold: a font change of the combo box itself reaches its list and lays
// every item out again, which with thousands of items takes a visible moment at every focus change.
void ImpostaGrassettoCampo(QComboBox* combo, bool grassetto)
{
    ImpostaGrassetto(combo->lineEdit() ? static_cast<QWidget*>(combo->lineEdit()) : combo, grassetto);
}
} // namespace

TML_ComboBox::TML_ComboBox(QWidget* parent) : QComboBox(parent)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    setFont(f);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The mouse wheel must not enter the field: Qt gives a wheel-focus control the focus before the turn reaches it,
    // and the turn would then choose an item of a field the user was not in.
    setFocusPolicy(Qt::StrongFocus);
    // Typing completes the text with the first matching item, in place. (A list that dropped down while typing
    // would take the keyboard from the field and the Enter presses with it.)
    if (completer()) {
        completer()->setCompletionMode(QCompleter::InlineCompletion);
        completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
    // Lists of thousands of items (the athletes): every row has the height of the first, and the field's width
    // does not depend on the longest item, so neither filling nor showing the list measures every item.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    if (auto* lista = qobject_cast<QListView*>(view()))
        lista->setUniformItemSizes(true);
    // The open list keeps a white background of its own: inheriting the focused field's blue, every item would look
    // chosen and the one under the mouse could not be told apart.
    ImpostaSfondo(view(), Qt::white);
    ImpostaSfondo(this, Qt::white);
    connect(this, &QComboBox::editTextChanged, this, &TML_ComboBox::TestoCambiato);
    connect(this, &QComboBox::activated, this, &TML_ComboBox::Attivata);
    if (lineEdit())
        connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& testo) {
            m_daConfermare = true;
            if (ConRicerca())
                Cerca(testo);
        });
}

void TML_ComboBox::ImpostaRicerca(RicercaPerInizio perInizio, RicercaPerId perId)
{
    m_perInizio = std::move(perInizio);
    m_perId = std::move(perId);
    // The list starts with its first page, as it drops down on an empty field.
    Cerca(QString());
}

void TML_ComboBox::Cerca(const QString& testo)
{
    const QList<Voce> voci = m_perInizio(testo);
    QLineEdit* edit = lineEdit();
    const int cursore = edit->cursorPosition();
    {
        const QSignalBlocker silenzio(this);
        clear();
        for (const Voce& v : voci)
            addItem(v.testo, v.id);
        setCurrentIndex(-1);
    }
    // Refilling the list empties the edit: what was typed comes back, and the item it names is selected. The
    // completer, which works on the same items, then completes the text inline from the new page.
    edit->setText(testo);
    edit->setCursorPosition(cursore);
}

void TML_ComboBox::AssicuraVoce(int id)
{
    if (!ConRicerca() || id <= 0 || findData(id) >= 0)
        return;
    const QSignalBlocker silenzio(this);
    const int selezione = currentIndex();
    for (const Voce& v : m_perId(id))
        addItem(v.testo, v.id);
    setCurrentIndex(selezione);
}

void TML_ComboBox::Attivata()
{
    // The open list reports its choice after closing: that is the close-up. Arrow keys and the wheel on the
    // closed field activate every item they pass over: only the last one counts, once confirmed.
    if (m_listaAperta) {
        m_listaAperta = false;
        m_daConfermare = false;
        emit sceltaConfermata();
        return;
    }
    m_daConfermare = true;
}

void TML_ComboBox::ConfermaScelta()
{
    if (!m_daConfermare)
        return;
    m_daConfermare = false;
    emit sceltaConfermata();
}

void TML_ComboBox::wheelEvent(QWheelEvent* evento)
{
    // The wheel turned over a field the user is not in scrolls the window, it does not change the record behind
    // the user's back; in the field it steps through the items like the arrow keys.
    if (!m_fuoco.dentro()) {
        evento->ignore();
        return;
    }
    QComboBox::wheelEvent(evento);
}

int TML_ComboBox::CercaVoce(const QString& testo) const
{
    const int esatta = findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (esatta >= 0)
        return esatta;
    // As a Windows combo box finds its items: "calcio" is the item "Calcio".
    return findText(testo, Qt::MatchFixedString);
}

void TML_ComboBox::TestoCambiato(const QString& testo)
{
    // The selected item follows the text, so that what is saved is what is shown: a text that is not an item
    // selects nothing (and stays as typed until the field is left); an emptied field selects nothing either.
    const int attuale = currentIndex();
    if (attuale >= 0 ? itemText(attuale) == testo : testo.isEmpty())
        return;
    const int indice = testo.isEmpty() ? -1 : findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (indice >= 0) {
        setCurrentIndex(indice);
        return;
    }
    if (attuale < 0)
        return;
    // Unselecting rewrites the edit with the empty text: put back what was typed.
    QLineEdit* edit = lineEdit();
    const int cursore = edit ? edit->cursorPosition() : 0;
    setCurrentIndex(-1);
    if (edit && edit->text() != testo) {
        edit->setText(testo);
        edit->setCursorPosition(cursore);
    }
}

void TML_ComboBox::showPopup()
{
    // A searched list shows the page of what the field holds (the first page when it is empty).
    if (ConRicerca() && (count() == 0 || currentIndex() < 0))
        Cerca(currentText());
    ImpostaGrassettoCampo(this, true);
    m_listaAperta = true;
    QComboBox::showPopup();
}

void TML_ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    ImpostaGrassettoCampo(this, false);
    // The item taken from the list is reported right after this (activated); a list closed without a choice
    // reports nothing, and a later choice on the closed field is not taken for one from the list.
    QMetaObject::invokeMethod(
        this, [this] { m_listaAperta = false; }, Qt::QueuedConnection);
}

void TML_ComboBox::focusInEvent(QFocusEvent* evento)
{
    QComboBox::focusInEvent(evento);
    if (!m_fuoco.entra())
        return;
    m_Enter = 0;
    ImpostaSfondo(this, ColoreFuoco);
    if (!currentText().isEmpty()) {
        const int indice = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (indice >= 0)
            setCurrentIndex(indice);
    } else {
        ImpostaGrassettoCampo(this, true);
    }
}

void TML_ComboBox::focusOutEvent(QFocusEvent* evento)
{
    QComboBox::focusOutEvent(evento);
    if (!m_fuoco.esce(this))
        return;
    ImpostaSfondo(this, Qt::white);
    // A field that is not focused is never bold, also when it is left empty.
    ImpostaGrassettoCampo(this, false);
    const int indice = CercaVoce(currentText());
    if (indice >= 0) {
        setCurrentIndex(indice);
        if (lineEdit() && lineEdit()->text() != itemText(indice))
            lineEdit()->setText(itemText(indice));
    } else {
        setCurrentIndex(-1);
        if (lineEdit())
            lineEdit()->clear();
    }
    m_Enter = 0;
    emit uscita();
    ConfermaScelta();
}

void TML_ComboBox::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        ++m_Enter;
        // Enter confirms what was typed or stepped to, when it is an item.
        const int indice = CercaVoce(currentText());
        if (indice >= 0 && m_daConfermare) {
            setCurrentIndex(indice);
            if (lineEdit() && lineEdit()->text() != itemText(indice))
                lineEdit()->setText(itemText(indice));
            ConfermaScelta();
        }
        if (m_Enter <= 2) {
            evento->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(evento);
}
