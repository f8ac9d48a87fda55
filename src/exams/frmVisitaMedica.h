/*
 * Declares the medical-visit window. It reuses the generic exam window's loading, checks and
 * saving and adds only its own controls, which the constructor builds and PreparaControlli fills
 * with their choice lists.
 */
#pragma once

#include "exams/frmEsameGenerico.h"

// The medical visit: anthropometric measures, the findings by body system, blood pressure, sight and hearing.
class TF_VisitaMedica : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_VisitaMedica(QWidget* parent = nullptr);

protected:
    void PreparaControlli() override;

private:
    TML_ComboBox* MLCB_Trofismo = nullptr;
    TML_Edit* MLE_Statura = nullptr;
    TML_Edit* MLE_Peso = nullptr;
    TML_Edit* MLE_CirconferenzaAddominale = nullptr;
    TML_Memo* MLM_AppLocomotore = nullptr;
    TML_Memo* MLM_AppRespTor = nullptr;
    TML_Memo* MLM_AppCardio = nullptr;
    TML_Memo* MLM_OrgGenAdd = nullptr;
    TML_Memo* MLM_Arti = nullptr;
    TML_Edit* MLE_PressRip = nullptr;
    TML_ComboBox* MLCB_AcuVis = nullptr;
    // The four visual-acuity edits, in tenths, laid out on one row in this order: natural right,
    // natural left, corrected right, corrected left.
    TML_Edit* MLE_AVNatDx = nullptr;
    TML_Edit* MLE_AVNatSx = nullptr;
    TML_Edit* MLE_AVCorDx = nullptr;
    TML_Edit* MLE_AVCorSx = nullptr;
    TML_ComboBox* MLCB_SensoCromatico = nullptr;
    TML_ComboBox* MLCB_Udito = nullptr;
};
