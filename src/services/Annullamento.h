#pragma once

#include <QObject>

// A request to stop a long operation: the window that shows the operation makes it (the progress window's
// "Annulla"), the operation looks at it between its steps or waits on its signal.
class TAnnullamento : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool Richiesto() const { return m_richiesto; }
    // The first request signals; later ones change nothing.
    void Richiedi();

signals:
    void annullato();

private:
    bool m_richiesto = false;
};
