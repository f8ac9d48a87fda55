#pragma once

#include "data/Costanti.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class TCampiFinestra;
class TML_CheckBox;
class TML_ComboBox;
class TML_Edit;
class TTabTabelleBase;
class TTabUtenti;
class TTabBackup;

// The settings window: the SETTINGS row (folders, printing options, the practice's header, default texts,
// scanner), the base tables, the user accounts and the backup. It has no OK or cancel button: everything is
// saved, in one transaction, when it closes; a save that fails is said, and the window stays open unless the
// user chooses to close it anyway.
class TF_Impostazioni : public QDialog
{
    Q_OBJECT
public:
    // utenteCorrente: the name the program was entered with.
    explicit TF_Impostazioni(const QString& utenteCorrente, QWidget* parent = nullptr);
    ~TF_Impostazioni() override;

    void InizializzaFinestra();
    void CaricaImpostazioni();
    // Writes the settings row and the base-table defaults in one transaction; false (the reason shown) when
    // nothing was written.
    bool SalvaTutto();

    // Direct printing, and with it the number of copies, only together with Word printing.
    void RegolaWord();
    void RegolaStampaDiretta();
    void MLCB_ScannerCloseUp();
    void PBB_SfogliaPathDocumentiClick();
    void PBB_SfogliaPathPrototipiClick();

    TTipoTabellaTase _tipoTabOld = ttbaNull;

public slots:
    void done(int risultato) override;

private:
    QWidget* PaginaStampe();
    QWidget* PaginaValori();
    QWidget* PaginaScanner();
    bool SalvaImpostazioni(QString* errore);

    QTabWidget* PC_Impostazioni = nullptr;
    TML_Edit* MLE_PathPrototipi = nullptr;
    TML_Edit* MLE_PathDocumenti = nullptr;
    TML_CheckBox* MLChB_UtilizzaStampeWord = nullptr;
    TML_CheckBox* MLChB_StampaDirettamente = nullptr;
    QLabel* L_NrCopie = nullptr;
    TML_Edit* MLE_NrCopie = nullptr;
    TML_CheckBox* MLChB_ExcelStatisticheElenchi = nullptr;
    TML_ComboBox* MLCB_Scanner = nullptr;
    TML_Edit* MLE_DpiX = nullptr;
    TML_Edit* MLE_DpiY = nullptr;
    QLabel* L_ErroreScanner = nullptr;
    TTabTabelleBase* m_tabelleBase = nullptr;
    TTabUtenti* m_utenti = nullptr;
    TTabBackup* m_backup = nullptr;
    std::unique_ptr<TCampiFinestra> m_campi;
    bool m_chiusa = false;
};

// Opens the settings window modally.
void ApriImpostazioni(const QString& utenteCorrente, QWidget* parent = nullptr);
