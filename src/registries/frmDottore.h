/*
 * Declares the doctor edit window, which adds only a name field and its check to the registry
 * form.
 */
#pragma once

#include "shell/SchedaRegistro.h"

class TML_Edit;

// A doctor.
class TF_Dottore : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_Dottore(QWidget* parent = nullptr);

protected:
    QStringList MotiviRifiuto() const override;

private:
    TML_Edit* MLE_Nominativo = nullptr;
};

bool ApriDottore(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);
