#pragma once

#include "shell/ML_Stile.h"

#include <QLineEdit>

// Single-line edit of the program: light blue and bold while focused, white and normal otherwise.
class TML_Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TML_Edit(QWidget* parent = nullptr);

signals:
    // The field was left (the exit event).
    void uscita();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    StatoFuoco m_fuoco;
};
