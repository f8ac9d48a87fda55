#pragma once

#include "shell/SchedaRegistro.h"

class TML_Edit;

// A new value of a base-table kind (values are never edited: an unused one is deleted and another added).
class TF_TabellaBase : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_TabellaBase(QWidget* parent = nullptr);

    TTipoTabellaTase _tipoTabBase = ttbaNull;

protected:
    QStringList MotiviRifiuto() const override;
    TValoriCampi ValoriDaSalvare() const override;

private:
    TML_Edit* MLE_Descrizione = nullptr;
};

// Adds a value of the kind; true with its key in id when saved. A new value is never the default.
bool ApriTabellaBase(TTipoStatoRecord stato, TTipoTabellaTase tipo, int& id, QWidget* parent = nullptr);
