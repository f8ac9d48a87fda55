#pragma once

// Controls driven as the user drives them, the same way in every test.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QStringList>
#include <QtTest>

// Chooses an item of a combo with the arrow keys, as from the keyboard.
inline bool ScegliConFrecce(QComboBox* combo, const QString& voce)
{
    const int indice = combo->findText(voce);
    if (indice < 0)
        return false;
    combo->setFocus();
    for (int passi = 0; combo->currentIndex() != indice && passi < 100; ++passi)
        QTest::keyClick(combo, combo->currentIndex() < indice ? Qt::Key_Down : Qt::Key_Up);
    return combo->currentIndex() == indice;
}

// The rows of a list as shown: one line per row, its cells joined by "|".
inline QStringList RigheModello(const QAbstractItemModel* m)
{
    QStringList righe;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < m->columnCount(); ++c)
            celle << m->index(r, c).data().toString();
        righe << celle.join(u'|');
    }
    return righe;
}
