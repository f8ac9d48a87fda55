#pragma once

#include <QColor>

class QWidget;

// The shared look of the input controls: a focused field is light blue with a bold font.
inline const QColor ColoreFuoco(114, 196, 243);
void ApplicaStileFuoco(QWidget* controllo, bool fuoco);
// Only the font weight (the combo box changes colour and weight at different moments).
void ImpostaGrassetto(QWidget* controllo, bool grassetto);
void ImpostaSfondo(QWidget* controllo, const QColor& colore);

// Whether a field is "entered". Qt takes the focus away from a field also when its window is deactivated or a
// pop-up opens (a message box, a drop-down list): the field is still its window's focused control then, so its
// enter and exit handling must not run, or a combo box would drop its text each time its own list opens. The
// field is left only when another control of its window takes the focus.
class StatoFuoco
{
public:
    // True when the field is entered now (not when the focus merely comes back to it).
    bool entra();
    // True when the field is left now.
    bool esce(const QWidget* controllo);
    bool dentro() const { return m_dentro; }

private:
    bool m_dentro = false;
};
