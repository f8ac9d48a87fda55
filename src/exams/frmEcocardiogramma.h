#pragma once

#include "exams/DatiEsami.h"
#include "exams/frmEsameGenerico.h"

#include <array>

// The echocardiogram: 27 measures typed by the doctor (ratios included, nothing is computed), in two columns.
class TF_Ecocardiogramma : public TF_EsameGenerico
{
    Q_OBJECT
public:
    explicit TF_Ecocardiogramma(QWidget* parent = nullptr);

protected:
    void CaricaDati() override;
    bool SalvaDati() override;

private:
    // In the order of ColonneEcocardiogramma(): the first fourteen in the left column, the others in the right.
    std::array<TML_Edit*, NumeroMisureEcocardiogramma> m_misure{};
};
