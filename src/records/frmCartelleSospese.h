#pragma once

#include "rules/GiudiziSospesi.h"

#include <QDialog>

class QTableWidget;

// The suspended judgements whose further exams are due: one row each (record, athlete, sport, visit, due day, exams
// asked), "&Riapri" opening the record to judge it again (Enter and a double click too), "E&sci".
class TF_CartelleSospese : public QDialog
{
    Q_OBJECT
public:
    explicit TF_CartelleSospese(QWidget* parent = nullptr);

    // Reads the records due today. False when the read failed (said to the user).
    bool CaricaGriglia();
    void PSB_RiapriClick();

    const QList<CartellaSospesa>& righe() const { return m_righe; }
    QTableWidget* ASG_Sospese = nullptr;

private:
    QList<CartellaSospesa> m_righe;
};

void ApriCartelleSospese(QWidget* parent = nullptr);
