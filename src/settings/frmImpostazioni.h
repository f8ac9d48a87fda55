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
    // The practice's logo: chosen (copied at once into the images folder of the central folder shown), taken away,
    // and shown in the preview.
    void PSB_ScegliLogoClick();
    void PSB_TogliLogoClick();
    void MostraLogo();
    // Lists the scanners SANE finds and selects the stored one among them (once, when the tab is first shown:
    // probing takes seconds even with no scanner attached).
    void ElencaScanner();

    // How many times settings windows listed the scanners (tests).
    static int ElenchiScanner();

    TTipoTabellaTase _tipoTabOld = ttbaNull;
    // True when the archive was replaced from a backup, or an imported one put in use (the window then closed
    // without saving).
    bool ArchivioSostituito() const { return m_archivioSostituito; }
    // The user the imported archive was entered as; empty when no imported archive was put in use.
    QString UtenteNuovoArchivio() const { return m_utenteNuovoArchivio; }

public slots:
    void done(int risultato) override;

private:
    QWidget* PaginaStampe();
    QWidget* PaginaValori();
    QWidget* PaginaScanner();
    QWidget* PaginaRegole();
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
    QLabel* L_Logo = nullptr;
    QPushButton* PSB_ScegliLogo = nullptr;
    QPushButton* PSB_TogliLogo = nullptr;
    QWidget* m_paginaScanner = nullptr;
    // As loaded, until the list is made: shown and saved unchanged when the tab is never opened.
    QString m_scannerMemorizzato;
    int m_dpiMemorizzatiX = 0;
    int m_dpiMemorizzatiY = 0;
    bool m_scannerElencati = false;
    TTabTabelleBase* m_tabelleBase = nullptr;
    TTabUtenti* m_utenti = nullptr;
    TTabBackup* m_backup = nullptr;
    std::unique_ptr<TCampiFinestra> m_campi;
    bool m_chiusa = false;
    bool m_archivioSostituito = false;
    QString m_utenteNuovoArchivio;
};

// Opens the settings window modally. True when the archive in use was replaced from a backup, or an imported one
// put in use, meanwhile; in the second case *utenteNuovoArchivio (when given) gets the user now logged in.
bool ApriImpostazioni(const QString& utenteCorrente, QWidget* parent = nullptr, QString* utenteNuovoArchivio = nullptr);
