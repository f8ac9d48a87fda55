#pragma once

#include "shell/SchedaRegistro.h"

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

    // An ordinary user at his own account: only the password can be changed.
    void SoloPassword() { m_soloPassword = true; }

protected:
    void CaricaListe() override;
    void MostraRiga(const SqlQuery& q) override;
    QStringList MotiviRifiuto() const override;
    QString MotivoChiaveDuplicata() const override;
    QStringList MotiviNellaTransazione() override;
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
    bool m_soloPassword = false;
    bool m_eraAmministratore = false; // as loaded
};

// soloPassword: see TF_Utente::SoloPassword.
bool ApriUtente(TTipoStatoRecord stato, int& id, QWidget* parent = nullptr, bool soloPassword = false);

// The tab "Gestione utenti" of the settings window.
class TTabUtenti : public QWidget
{
    Q_OBJECT
public:
    // utenteCorrente: the name the program was entered with (that account cannot be deleted here). Only an
    // administrator manages the accounts; any other user sees his own and may change its password.
    TTabUtenti(const QString& utenteCorrente, bool amministratore, QWidget* parent = nullptr);

    void CaricaUtenti();
    void PSB_NuovoUtenteClick();
    void PSB_ModificaUtenteClick();
    void PSB_EliminaUtenteClick();

private:
    int IdCorrente() const;

    QString m_utenteCorrente;
    bool m_amministratore = false;
    QTableWidget* ASG_Utenti = nullptr;
};
