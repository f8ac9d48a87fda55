#pragma once

#include "exams/frmEsameGenerico.h"

// The ECG at rest: mean heart rate and the PQ, QT and QRS intervals.
class TF_ECGRiposo : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_ECGRiposo(QWidget* parent = nullptr);

private:
    TML_Edit* MLE_FreqMedia = nullptr;
    TML_Edit* MLE_PQ = nullptr;
    TML_Edit* MLE_QT = nullptr;
    TML_Edit* MLE_QRS = nullptr;
};
