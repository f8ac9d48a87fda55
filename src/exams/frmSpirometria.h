#pragma once

#include "exams/frmEsameGenerico.h"

// Spirometry: five lung-function measures typed with decimals and the verdict on the spirogram.
class TF_Spirometria : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_Spirometria(QWidget* parent = nullptr);

protected:
    void PreparaControlli() override;

private:
    TML_Edit* MLE_PEF = nullptr;
    TML_Edit* MLE_FVC = nullptr;
    TML_Edit* MLE_FEV1 = nullptr;
    TML_Edit* MLE_FEV1_FVC = nullptr;
    TML_Edit* MLE_MVV = nullptr;
    TML_ComboBox* MLCB_Spirografia = nullptr;
};
