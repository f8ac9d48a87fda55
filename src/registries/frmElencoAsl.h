#pragma once

#include "shell/ElencoRegistro.h"

// The list of the local health authorities.
class TF_ElencoAsl : public TF_ElencoRegistro
{
    Q_OBJECT
public:
    explicit TF_ElencoAsl(QWidget* parent = nullptr);

protected:
    RigaElenco RigaDaQuery(const SqlQuery& q) const override;
    bool ApriScheda(TTipoStatoRecord stato, int& id) override;
    // The records first; only when none, the athletes.
    bool CercaRiferimenti(int id, QStringList& righe, QString* errore) override;
};

void ApriElencoAsl(QWidget* parent = nullptr);
