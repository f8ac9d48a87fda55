#pragma once

#include "expiry/ScadenzeCertificati.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TML_ComboBox;
class TML_DTEdit;
class TModelloElenco;

// The certificates about to expire: a period (this month, next month, a range), the club and sport filters, the
// list sorted by expiry, the letters to the clubs and the list as a workbook. The list follows every change of
// the period and of the filters.
class TF_ScadenzeCertificati : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ScadenzeCertificati(QWidget* parent = nullptr);
    ~TF_ScadenzeCertificati() override;

    // The clubs and sports of the filters.
    void CaricaListe();
    // The range as the period (its list is loaded by CaricaGriglia).
    void ImpostaIntervallo(const QDate& da, const QDate& a);
    // Reads the list for the period and filters as they are. False when the statement failed (the reason has been
    // shown) or the range is not a valid one (the list is then empty).
    bool CaricaGriglia();

    void PSB_LettereClick();
    void PSB_EsportaClick();
    void PSB_EsciClick();

    const QList<RigaScadenza>& righe() const { return m_righe; }
    TModelloElenco* modello() const { return m_modello; }

private:
    // The period chosen, its range shown in the date fields; false when the range typed is not a valid one.
    bool LeggiPeriodo(QDate& da, QDate& a);
    // Reloads when the period or a filter differs from the list shown.
    void FiltriCambiati();
    FiltroScadenze FiltroAttuale(bool* valido);

    QRadioButton* RB_QuestoMese = nullptr;
    QRadioButton* RB_MeseProssimo = nullptr;
    QRadioButton* RB_Intervallo = nullptr;
    TML_DTEdit* MLDTE_Dal = nullptr;
    TML_DTEdit* MLDTE_Al = nullptr;
    TML_ComboBox* MLCB_Societa = nullptr;
    TML_ComboBox* MLCB_Sport = nullptr;
    QTableView* ASG_Scadenze = nullptr;
    QLabel* L_Risultato = nullptr;
    QPushButton* PSB_Lettere = nullptr;
    QPushButton* PSB_Esporta = nullptr;
    QPushButton* PSB_Esci = nullptr;
    TModelloElenco* m_modello = nullptr;

    QList<RigaScadenza> m_righe; // the certificates shown
    FiltroScadenze m_filtro;     // what they were read for
    bool m_caricato = false;
};

// Opens the window on this month's certificates, or on the range given, and runs it modally.
void ApriScadenzeCertificati(QWidget* parent = nullptr, const QDate& da = QDate(), const QDate& a = QDate());
