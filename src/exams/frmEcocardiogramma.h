#pragma once

#include "exams/frmEsameGenerico.h"

// The echocardiogram: 27 measures typed by the doctor (ratios included, nothing is computed), in two columns:
// the first fourteen of its table's declaration on the left, the others on the right.
class TF_Ecocardiogramma : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_Ecocardiogramma(QWidget* parent = nullptr);
};
