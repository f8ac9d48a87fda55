#pragma once

#include "exams/frmEsameGenerico.h"

class QLineEdit;

// The ECG after exertion, with the recovery index (IRI) from the beats counted between the 60th and the 90th
// second of recovery, its proposed class and the test mode.
class TF_ECGDopoSforzo : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_ECGDopoSforzo(QWidget* parent = nullptr);

    // Leaving the beat count shows its index and proposes its class (the doctor may choose another).
    void MLE_FC6090Exit();

protected:
    void PreparaControlli() override;
    void CaricaDati() override;

private:
    TML_Edit* MLE_FreqMassima = nullptr;
    TML_Edit* MLE_PQ = nullptr;
    TML_Edit* MLE_QT = nullptr;
    TML_Edit* MLE_QRS = nullptr;
    TML_Edit* MLE_FC6090 = nullptr;
    QLineEdit* MLE_ValIRINumero = nullptr;
    TML_ComboBox* MLCB_ValIri = nullptr;
    TML_Edit* MLE_PrArtDopoSforzo = nullptr;
    TML_ComboBox* MLCB_Modalita = nullptr;
};
