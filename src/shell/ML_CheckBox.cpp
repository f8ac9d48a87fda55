/*
 * Gives the program's check boxes their look when built, and turns a check box into the "1" or "0"
 * text written to the database.
 */
#include "shell/ML_CheckBox.h"

#include <QPalette>

TML_CheckBox::TML_CheckBox(QWidget* parent) : QCheckBox(parent)
{
    Aspetto();
}

TML_CheckBox::TML_CheckBox(const QString& testo, QWidget* parent) : QCheckBox(testo, parent)
{
    Aspetto();
}

void TML_CheckBox::Aspetto()
{
    QFont f(QStringLiteral("Arial"));
    // A font set in pixels reports a point size of -1, so the widget's own point size is kept when
    // it has one and 8 is used otherwise.
    f.setPointSize(font().pointSize() > 0 ? font().pointSize() : 8);
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Highlight));
    setPalette(p);
}

QString CheckToSQL(const QCheckBox* casella)
{
    return casella->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}
