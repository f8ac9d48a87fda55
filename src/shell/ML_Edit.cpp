/*
 * Applies the shared focus styling to a single-line edit: a real entry turns it light blue and
 * bold, and a real exit restores the plain look and then emits uscita.
 */
#include "shell/ML_Edit.h"

TML_Edit::TML_Edit(QWidget* parent) : QLineEdit(parent)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(font().pointSize() > 0 ? font().pointSize() : 8);
    setFont(f);
    ApplicaStileFuoco(this, false);
}

void TML_Edit::focusInEvent(QFocusEvent* evento)
{
    QLineEdit::focusInEvent(evento);
    if (m_fuoco.entra())
        ApplicaStileFuoco(this, true);
}

void TML_Edit::focusOutEvent(QFocusEvent* evento)
{
    QLineEdit::focusOutEvent(evento);
    if (!m_fuoco.esce(this))
        return;
    ApplicaStileFuoco(this, false);
    emit uscita();
}
