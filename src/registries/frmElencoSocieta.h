#pragma once

#include "shell/ElencoRegistro.h"

// The list of the sports clubs, with its search (clubs are created from the record editor).
class TF_ElencoSocieta : public TF_ElencoRegistro
{
    Q_OBJECT
public:
    explicit TF_ElencoSocieta(QWidget* parent = nullptr);

protected:
    RigaElenco RigaDaQuery(const SqlQuery& q) const override;
    bool ApriScheda(TTipoStatoRecord stato, int& id) override;
    bool CercaRiferimenti(int id, QStringList& righe, QString* errore) override;
};

void ApriElencoSocieta(QWidget* parent = nullptr);
