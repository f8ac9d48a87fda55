#pragma once

#include "registries/SchedaRegistro.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class TML_CheckBox;
class TML_ComboBox;
class TML_Edit;

// A user account. The password is stored only as its salted hash: the stored one is never shown, an empty new
// password keeps it.
class TF_Utente : public TF_SchedaRegistro
{
    Q_OBJECT
public:
    explicit TF_Utente(QWidget* parent = nullptr);

protected:
    void CaricaListe() override;
    void MostraRiga(const SqlQuery& q) override;
    QStringList MotiviRifiuto() const override;
    QString MotivoChiaveDuplicata() const override;
    TValoriCampi ValoriDaSalvare() const override;

private:
    TML_Edit* MLE_NomeUtente = nullptr;
    QLabel* L_VecchiaPassword = nullptr;
    TML_Edit* MLE_VecchiaPassword = nullptr;
    TML_Edit* MLE_NuovaPassword = nullptr;
    TML_Edit* MLE_ConfermaPassword = nullptr;
    TML_CheckBox* MLChB_Amministratore = nullptr;
    TML_ComboBox* MLCB_DottoreAssociato = nullptr;
    QString m_pswMemorizzata;
};

bool ApriUtente(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr);

// The tab "Gestione utenti" of the settings window.
class TTabUtenti : public QWidget
{
    Q_OBJECT
public:
    // utenteCorrente: the name the program was entered with (that account cannot be deleted here).
    TTabUtenti(const QString& utenteCorrente, QWidget* parent = nullptr);

    void CaricaUtenti();
    void PSB_NuovoUtenteClick();
    void PSB_ModificaUtenteClick();
    void PSB_EliminaUtenteClick();

private:
    int IdCorrente() const;

    QString m_utenteCorrente;
    QTableWidget* ASG_Utenti = nullptr;
};
