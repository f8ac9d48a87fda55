#pragma once

#include <QLineEdit>

// Single-line edit of the program: light blue and bold while focused, white and normal otherwise.
class TML_Edit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TML_Edit(QWidget* parent = nullptr);

signals:
    void uscita();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
};
