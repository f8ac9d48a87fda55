#pragma once

#include "shell/ElencoRegistro.h"

// The list of the athletes, with its search (athletes are created from the record editor).
class TF_ElencoAtleti : public TF_ElencoRegistro
{
    Q_OBJECT
public:
    explicit TF_ElencoAtleti(QWidget* parent = nullptr);

protected:
    RigaElenco RigaDaQuery(const SqlQuery& q) const override;
    bool ApriScheda(TTipoStatoRecord stato, int& id) override;
    bool CercaRiferimenti(int id, QStringList& righe, QString* errore) override;
};

void ApriElencoAtleti(QWidget* parent = nullptr);
