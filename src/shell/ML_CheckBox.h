#pragma once

#include <QCheckBox>

// Check box of the program: Arial bold in the system highlight colour.
class TML_CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit TML_CheckBox(QWidget* parent = nullptr);
    explicit TML_CheckBox(const QString& testo, QWidget* parent = nullptr);

private:
    void Aspetto();
};

// "1" when checked, else "0".
QString CheckToSQL(const QCheckBox* casella);
