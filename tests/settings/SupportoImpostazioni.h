#pragma once

// Shared by the settings window tests: check boxes ticked from the keyboard and the settings window opened
// modally with an action run inside it.

#include "SupportoRegistri.h"
#include "settings/frmImpostazioni.h"
#include "support/SaneDiProva.h"

namespace ProvaImpostazioni {

// Ticks or unticks a check box from the keyboard, as the user does (a click on the box's wide empty part would
// do nothing).
inline void Spunta(QWidget* finestra, const char* nome)
{
    if (auto* c = ProvaRegistri::Trova<QWidget>(finestra, nome)) {
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Space);
    }
}

// Opens the settings window as the main window does and runs the action in it; the window is then closed as
// the user closes it (its close button), which saves.
#define IN_IMPOSTAZIONI(utente, azione)                                                                                \
    do {                                                                                                               \
        FinestraModale<TF_Impostazioni> finestra_([&](TF_Impostazioni* f) {                                            \
            azione;                                                                                                    \
            f->close();                                                                                                \
        });                                                                                                            \
        ApriImpostazioni(utente);                                                                                      \
        ATTENDI_FINESTRA(finestra_);                                                                                   \
    } while (false)

} // namespace ProvaImpostazioni
