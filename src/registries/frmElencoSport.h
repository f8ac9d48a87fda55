#pragma once

#include "shell/ElencoRegistro.h"

// The list of the sports, with their fitness table ("Da impostare" where still to be chosen) and an "X" under each
// compulsory exam.
class TF_ElencoSport : public TF_ElencoRegistro
{
    Q_OBJECT
public:
    explicit TF_ElencoSport(QWidget* parent = nullptr);

protected:
    RigaElenco RigaDaQuery(const SqlQuery& q) const override;
    bool ApriScheda(TTipoStatoRecord stato, int& id) override;
    bool CercaRiferimenti(int id, QStringList& righe, QString* errore) override;
};

void ApriElencoSport(QWidget* parent = nullptr);
