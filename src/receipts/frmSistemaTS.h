#pragma once

#include "receipts/SistemaTS.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTableWidget;

// "Impostazioni ricevute": stamp duty, VAT exemption, the practice's VAT number, the doctors' tax codes, the codes
// of the sending and the system's encryption certificate (chosen from a file, with its expiry shown).
class TF_ImpostazioniRicevute : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ImpostazioniRicevute(QWidget* parent = nullptr);
    bool CaricaDati();
    void accept() override;
    void PSB_CertificatoClick();

private:
    QStringList ControllaDati() const;
    void MostraCertificato();

    TImpostazioniRicevute m_imp;
    QList<TDottoreRicevute> m_dottori;
    QLineEdit* LE_PartitaIva = nullptr;
    QLineEdit* LE_SogliaBollo = nullptr;
    QLineEdit* LE_ImportoBollo = nullptr;
    QComboBox* CB_Bollo = nullptr;
    QLineEdit* LE_AutorizzazioneBollo = nullptr;
    QPlainTextEdit* ME_Esenzione = nullptr;
    QLineEdit* LE_TipoSpesa = nullptr;
    QLineEdit* LE_NaturaIva = nullptr;
    QSpinBox* SB_Dispositivo = nullptr;
    QLabel* L_Certificato = nullptr;
    QTableWidget* TW_Dottori = nullptr;
};
bool ApriImpostazioniRicevute(QWidget* parent = nullptr);

// "Invio Sistema TS": for a doctor and a year, the receipts to send and those that cannot be sent (and why); "Crea
// file" writes the ZIPs into the chosen folder.
class TF_InvioSistemaTS : public QDialog
{
    Q_OBJECT
public:
    explicit TF_InvioSistemaTS(QWidget* parent = nullptr);
    void Aggiorna();
    void PSB_CartellaClick();
    void PSB_CreaFileClick();

private:
    TInvioTS m_invio;
    QComboBox* CB_Dottore = nullptr;
    QSpinBox* SB_Anno = nullptr;
    QLineEdit* LE_Cartella = nullptr;
    QTableWidget* TW_DaInviare = nullptr;
    QTableWidget* TW_Escluse = nullptr;
    QLabel* L_Riepilogo = nullptr;
};
void ApriInvioSistemaTS(QWidget* parent = nullptr);
