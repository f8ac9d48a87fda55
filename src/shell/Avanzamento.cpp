/*
 * Wraps a QProgressDialog that starts with range 0 to 0, so the bar only moves until a step
 * supplies a maximum. Each step updates the text, processes pending events and reports whether
 * "Annulla" was pressed.
 */
#include "shell/Avanzamento.h"

#include <QCoreApplication>

TAvanzamento::TAvanzamento(QWidget* parent, const QString& testo)
    : m_dialogo(testo, QStringLiteral("&Annulla"), 0, 0, parent)
{
    m_dialogo.setObjectName(QStringLiteral("Dialog_Avanzamento"));
    m_dialogo.setWindowTitle(QStringLiteral("Caricamento in corso..."));
    m_dialogo.setWindowModality(Qt::WindowModal);
    // Milliseconds before the dialog appears.
    m_dialogo.setMinimumDuration(300);
    m_dialogo.setValue(0);
}

bool TAvanzamento::prosegui(const QString& testo, int valore, int massimo)
{
    m_dialogo.setLabelText(testo);
    if (massimo > 0) {
        if (m_dialogo.maximum() != massimo)
            m_dialogo.setRange(0, massimo);
        m_dialogo.setValue(qBound(0, valore, massimo));
    }
    // Without this the dialog would neither repaint nor receive the click on "Annulla" during the
    // caller's loop.
    QCoreApplication::processEvents();
    return !m_dialogo.wasCanceled();
}
