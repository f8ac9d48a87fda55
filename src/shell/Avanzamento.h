#pragma once

#include <QProgressDialog>
#include <QString>

// The progress of a long run that the user may stop with "Annulla": each step lets the windows repaint and tells
// whether to go on. Shown after a moment (a quick run never flashes it), modal to its parent's window.
class TAvanzamento
{
public:
    TAvanzamento(QWidget* parent, const QString& testo);
    TAvanzamento(const TAvanzamento&) = delete;
    TAvanzamento& operator=(const TAvanzamento&) = delete;

    // Shows the text and, when massimo is above 0, valore of massimo (otherwise the bar only moves). False once the
    // user chose "Annulla".
    bool prosegui(const QString& testo, int valore = 0, int massimo = 0);

    QProgressDialog& dialogo() { return m_dialogo; }

private:
    QProgressDialog m_dialogo;
};
