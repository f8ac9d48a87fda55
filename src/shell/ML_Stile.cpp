#include "shell/ML_Stile.h"

#include <QPalette>
#include <QWidget>

void ImpostaSfondo(QWidget* controllo, const QColor& colore)
{
    QPalette p = controllo->palette();
    p.setColor(QPalette::Base, colore);
    controllo->setPalette(p);
}

void ImpostaGrassetto(QWidget* controllo, bool grassetto)
{
    QFont f = controllo->font();
    f.setBold(grassetto);
    controllo->setFont(f);
}

void ApplicaStileFuoco(QWidget* controllo, bool fuoco)
{
    ImpostaSfondo(controllo, fuoco ? ColoreFuoco : QColor(Qt::white));
    ImpostaGrassetto(controllo, fuoco);
}

bool StatoFuoco::entra()
{
    if (m_dentro)
        return false;
    m_dentro = true;
    return true;
}

bool StatoFuoco::esce(const QWidget* controllo)
{
    if (!m_dentro)
        return false;
    // Moving to another control of the same window makes that control the window's focused one; a pop-up, a
    // message box or another window leaves the field focused within its own window.
    if (controllo->window()->focusWidget() == controllo)
        return false;
    m_dentro = false;
    return true;
}
