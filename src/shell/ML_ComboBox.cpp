#include "shell/ML_ComboBox.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

TML_ComboBox::TML_ComboBox(QWidget* parent) : QComboBox(parent)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    setFont(f);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing completes the text with the first matching item, in place. (A list that dropped down while typing
    // would take the keyboard from the field and the Enter presses with it.)
    if (completer()) {
        completer()->setCompletionMode(QCompleter::InlineCompletion);
        completer()->setCaseSensitivity(Qt::CaseInsensitive);
    }
    ImpostaSfondo(this, Qt::white);
    connect(this, &QComboBox::editTextChanged, this, &TML_ComboBox::TestoCambiato);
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
    ImpostaGrassetto(this, true);
    QComboBox::showPopup();
}

void TML_ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    ImpostaGrassetto(this, false);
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
        ImpostaGrassetto(this, true);
    }
}

void TML_ComboBox::focusOutEvent(QFocusEvent* evento)
{
    QComboBox::focusOutEvent(evento);
    if (!m_fuoco.esce(this))
        return;
    ImpostaSfondo(this, Qt::white);
    // A field that is not focused is never bold, also when it is left empty.
    ImpostaGrassetto(this, false);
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
}

void TML_ComboBox::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        ++m_Enter;
        if (m_Enter <= 2) {
            evento->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(evento);
}
