#pragma once

#include "receipts/Ricevute.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Emetti ricevuta": what the receipt states besides the record (payment date and means, payer, amount, the
// patient's opposition to the sending, the stamp's number when one is due).
class TF_EmettiRicevuta : public QDialog
{
    Q_OBJECT
public:
    TF_EmettiRicevuta(const TNuovaRicevuta& proposta, const TImpostazioniRicevute& imp, QWidget* parent = nullptr);
    // The data as typed, on the record of the proposal.
    TNuovaRicevuta Dati() const;
    void accept() override;

private:
    void AggiornaBollo();

    TNuovaRicevuta m_proposta;
    TImpostazioniRicevute m_imp;
    QComboBox* CB_Pagante = nullptr;
    QDateEdit* DE_DataPagamento = nullptr;
    QComboBox* CB_MezzoPagamento = nullptr;
    QLineEdit* LE_Importo = nullptr;
    QLineEdit* LE_IdentificativoBollo = nullptr;
    QCheckBox* ChB_Opposizione = nullptr;
    QLabel* L_Totale = nullptr;
};

// What the record editor knows when a receipt is issued: the record (as loaded), and the fields the receipt
// proposes (the amount as typed, the payment status's position: 3 "Pagato società").
struct TContestoRicevuta
{
    int anno = 0;
    int numero = 0;
    int versione = -1;
    bool salvata = true;
    int dottoreId = 0;
    int atletaId = 0;
    int societaId = 0;
    int statoPagamento = 0;
    QString importo;
};

// The record editor's receipt row: the record's receipt ("Ricevuta n. 12/2026 del 15/12/2026"), "Emetti ricevuta"
// and "Annulla ricevuta".
class TBarraRicevuta : public QWidget
{
    Q_OBJECT
public:
    TBarraRicevuta(std::function<TContestoRicevuta()> contesto, QWidget* parent = nullptr);
    // Reads the record's receipt again.
    void Aggiorna();
    bool attiva() const { return m_attiva; }
    const TRicevuta& ricevuta() const { return m_ricevuta; }
    void PSB_EmettiRicevutaClick();
    void PSB_AnnullaRicevutaClick();

signals:
    // Issued: the record now holds its amount and payment status, with this change counter.
    void ricevutaEmessa(const TRicevuta& ricevuta, int versioneCartella);
    void ricevutaAnnullata();

private:
    std::function<TContestoRicevuta()> m_contesto;
    bool m_attiva = false;
    TRicevuta m_ricevuta;
    QLabel* L_Ricevuta = nullptr;
    QPushButton* PSB_EmettiRicevuta = nullptr;
    QPushButton* PSB_AnnullaRicevuta = nullptr;
};
