#pragma once

#include "shell/ElencoRegistro.h"

// The list of the doctors.
class TF_ElencoDottori : public TF_ElencoRegistro
{
    Q_OBJECT
public:
    explicit TF_ElencoDottori(QWidget* parent = nullptr);

protected:
    RigaElenco RigaDaQuery(const SqlQuery& q) const override;
    bool ApriScheda(TTipoStatoRecord stato, int& id) override;
    // The records first; only when none, the user accounts.
    bool CercaRiferimenti(int id, QStringList& righe, QString* errore) override;
};

void ApriElencoDottori(QWidget* parent = nullptr);
