#pragma once

#include "exams/frmEsameGenerico.h"

// The urine exam: whether the sample was handed in.
class TF_EsameUrine : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_EsameUrine(QWidget* parent = nullptr);

protected:
    void PreparaControlli() override;

private:
    TML_ComboBox* MLCB_CampioneConsegnato = nullptr;
};
