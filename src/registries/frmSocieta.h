#pragma once

#include "shell/SchedaRegistro.h"

class TML_Edit;
class TML_Memo;

// A sports club (SOCIETA).
class TF_Societa : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_Societa(QWidget* parent = nullptr);

    // Leaving the town: the province of the town found, or none when it is not a known town.
    void MLE_ComSlgExit();

protected:
    QStringList MotiviRifiuto() const override;

private:
    TML_Edit* MLE_RagioneSociale = nullptr;
    TML_Edit* MLE_ComSlg = nullptr;
    TML_Edit* MLE_PrvSlg = nullptr;
};

// Opens the club window; true when saved, with the club's key in id.
bool ApriSocieta(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);
