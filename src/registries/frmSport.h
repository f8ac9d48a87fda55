#pragma once

#include "shell/SchedaRegistro.h"

class QListWidget;
class TML_ComboBox;
class TML_Edit;

// A sport: what a new medical file takes from it (validity, cost, fitness table, statistics category), the exams
// compulsory for it, and what the checks before a certificate hold it to (its table, which proposes the exams the
// table requires, and the federation's age limits with their way of counting).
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
    // A table chosen by the user checks the exams the table requires (the others stay as they are).
    void ProponiEsamiTabella();

private:
    TML_Edit* MLE_Descrizione = nullptr;
    TML_ComboBox* MLCB_Tabella = nullptr;
    TML_Edit* MLE_Mesi = nullptr;
    TML_Edit* MLE_CostoDef = nullptr;
    TML_ComboBox* MLCB_Statistiche = nullptr;
    QListWidget* ChLB_EsamiObbl = nullptr;
    TML_ComboBox* MLCB_TabellaIdoneita = nullptr;
    TML_Edit* MLE_EtaMinima = nullptr;
    TML_Edit* MLE_EtaMassima = nullptr;
    TML_ComboBox* MLCB_ConteggioEta = nullptr;
};

bool ApriSport(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);
