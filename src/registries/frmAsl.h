#pragma once

#include "shell/SchedaRegistro.h"

class TML_Edit;

// A local health authority (ASL).
class TF_Asl : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_Asl(QWidget* parent = nullptr);

    // Leaving the town: province and postcode of the town found, both emptied when it is not a known town.
    void MLE_ComSlgExit();

protected:
    QStringList MotiviRifiuto() const override;

private:
    TML_Edit* MLE_Descrizione = nullptr;
    TML_Edit* MLE_ComSlg = nullptr;
    TML_Edit* MLE_PrvSlg = nullptr;
    TML_Edit* MLE_CapSlg = nullptr;
};

// Opens the health-authority window; true when saved, with its key in id.
bool ApriAsl(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);
