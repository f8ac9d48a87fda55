#pragma once

#include "shell/SchedaRegistro.h"

class QListWidget;
class TML_ComboBox;
class TML_Edit;

// A sport: what a new medical file takes from it (validity, cost, fitness table, statistics category) and the
// exams compulsory for it.
class TF_Sport : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_Sport(QWidget* parent = nullptr);

protected:
    void CaricaListe() override;
    void MostraRiga(const SqlQuery& q) override;
    QStringList MotiviRifiuto() const override;
    TValoriCampi ValoriDaSalvare() const override;

private:
    TML_Edit* MLE_Descrizione = nullptr;
    TML_ComboBox* MLCB_Tabella = nullptr;
    TML_Edit* MLE_Mesi = nullptr;
    TML_Edit* MLE_CostoDef = nullptr;
    TML_ComboBox* MLCB_Statistiche = nullptr;
    QListWidget* ChLB_EsamiObbl = nullptr;
};

bool ApriSport(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);
