/*
 * Gives the plain-text edit the same focus styling and exit signal as the single-line edit, plus a
 * length limit that is enforced after each text change by cutting off the surplus.
 */
#include "shell/ML_Memo.h"

#include <QTextCursor>

TML_Memo::TML_Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(font().pointSize() > 0 ? font().pointSize() : 8);
    setFont(f);
    // Tab moves to the next control instead of inserting a tab character, as it does in a
    // single-line field.
    setTabChangesFocus(true);
    ApplicaStileFuoco(this, false);
    connect(this, &QPlainTextEdit::textChanged, this, &TML_Memo::TagliaTesto);
}

void TML_Memo::setMaxLength(int lunghezza)
{
    m_maxLength = qMax(0, lunghezza);
    TagliaTesto();
}

void TML_Memo::TagliaTesto()
{
    if (m_maxLength <= 0)
        return;
    const QString testo = toPlainText();
    if (testo.size() <= m_maxLength)
        return;
    // Whatever goes past the limit is dropped, typed or pasted, as a single-line edit does.
    QTextCursor cursore(document());
    // With a limit of 5 and the text "abcdefg", the anchor stands at 5 and the selection runs to
    // the end, over "fg". Removing it fires textChanged again, and that call returns at once.
    cursore.setPosition(m_maxLength);
    cursore.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursore.removeSelectedText();
}

void TML_Memo::focusInEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusInEvent(evento);
    if (m_fuoco.entra())
        ApplicaStileFuoco(this, true);
}

void TML_Memo::focusOutEvent(QFocusEvent* evento)
{
    QPlainTextEdit::focusOutEvent(evento);
    if (!m_fuoco.esce(this))
        return;
    ApplicaStileFuoco(this, false);
    emit uscita();
}
