#pragma once

#include "shell/SchedaRegistro.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TML_DTEdit;
class TML_Edit;

// An athlete (ATLETI): the registry edit window with the town lookups, the tax code computed on request and a note
// beside it when the code typed or stored does not agree with the athlete's data.
class TF_Atleta : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_Atleta(QWidget* parent = nullptr);

    // Leaving the birth town: its province (the one chosen among towns of the same name is kept), or none when the
    // town is unknown; a birth town means the nation ITALIA.
    void MLE_ComNasExit();
    // Leaving the residence town: its province and postcode, or neither when the town is unknown.
    void MLE_ComResExit();
    // Fills the tax code from the athlete's data; when data are missing (the birth town's province too, when the
    // town is not resolved) it names them and, rather than a code with placeholders, leaves the field as it was.
    void PBB_CalcolaCFClick();
    // The note beside the tax code, for the code and data shown now.
    void AggiornaNotaCodiceFiscale();

protected:
    void CaricaListe() override;
    void MostraRiga(const SqlQuery& q) override;
    QStringList MotiviRifiuto() const override;
    void DopoInserimento() override;
    // A tax code of a wrong form is saved only when the user confirms it.
    bool ConfermaSalvataggio() override;

private:
    // A birth town written means the nation ITALIA.
    void NazioneDelComune();
    // The line naming what keeps the birth town from giving its code.
    QString MotivoComuneNonRisolto() const;

    TML_Edit* MLE_Cognome = nullptr;
    TML_Edit* MLE_Nome = nullptr;
    QComboBox* MLCB_Sesso = nullptr;
    TML_DTEdit* MLDTE_DataNascita = nullptr;
    TML_Edit* MLE_ComNas = nullptr;
    TML_Edit* MLE_PrvNas = nullptr;
    QComboBox* MLCB_NazNas = nullptr;
    TML_Edit* MLE_CodFis = nullptr;
    QToolButton* PBB_CalcolaCF = nullptr;
    QLabel* L_NotaCodFis = nullptr;
    TML_Edit* MLE_ComRes = nullptr;
    TML_Edit* MLE_PrvRes = nullptr;
    TML_Edit* MLE_CapRes = nullptr;
    QComboBox* MLCB_TipDoc = nullptr;
    QComboBox* MLCB_Asl = nullptr;
};

// Opens the athlete window for a new athlete (tstrInsert) or the athlete id (tstrModify); true when saved, with
// the athlete's key in id.
bool ApriAtleta(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);
