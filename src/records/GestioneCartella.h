#pragma once

#include "data/Costanti.h"
#include "printing/Segnalibri.h"
#include "records/Cartelle.h"
#include "rules/VerificheIdoneita.h"

#include <QDialog>
#include <memory>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class QToolButton;
class TML_CheckBox;
class TML_ComboBox;
class TML_DTEdit;
class TML_Edit;
class TML_Memo;
class TModelloEsami;
class TCampiFinestra;
class TPaginaDocumenti;
class TBarraRicevuta;
struct TRicevuta;

// The record editor: one medical file with its anamnesis, its exams and its documents.
class TF_GestioneCartella : public QDialog
{
    Q_OBJECT
public:
    explicit TF_GestioneCartella(QWidget* parent = nullptr);
    ~TF_GestioneCartella() override;

    TTipoStatoRecord StatoRecord() const { return _statoRecord; }
    void SetStatoRecord(TTipoStatoRecord stato) { _statoRecord = stato; }
    void ImpostaChiave(int anno, int numero);
    int anno() const { return _nAnno; }
    int numero() const { return _nNumero; }
    // The change counter of the record as loaded (or last saved) here.
    int versione() const { return m_letta.versione; }

    // Fills the window before it is shown: a new record is written at once. False when the new record could not
    // be written, or the record could not be read (the error has been shown).
    bool CaricaCartella();

    // The exam tab.
    void CaricaEsami(int idEsame = 0, int riga = -1);
    int CreaEsame(const QString& codice, bool obbligatorio);
    bool ApriEsame(TTipoStatoRecord stato, TTipoEsame tipo, int idEsame);
    void SelezionaEsame(int idEsame);
    void CreaMenuEsami(QMenu* menu);

    void PSB_SalvaClick();
    void PSB_AnnullaClick();
    void PSB_StampaClick();
    // The notices of a not-fit verdict, for the record as saved.
    void PSB_AvvisiNonIdoneitaClick();
    // What the prints take from the window: the controls as they are now, saved or not.
    TDatiStampaCartella DatiStampa() const;
    void PBB_AddAtletaClick();
    void PBB_AddSocietaClick();
    void ChB_PrimaVisitaClick();
    void MLCB_AtletaCloseUp();
    void MLCB_SportCloseUp();
    void PSB_NuovoEsameClick();
    void AggiungiEsameIntegrativo(QAction* voce);
    void PSB_ModificaEsameClick();
    void PSB_EliminaEsameClick();

    TModelloEsami* modelloEsami() const { return m_esami; }
    TPaginaDocumenti* documenti() const { return m_documenti; }
    QString _szPathLogo;
    TSettingStampe _settingStampe;

    // Closing without "Salva" (Annulla, Escape, the window's close button): when something typed, or the exams of a
    // new record, would be lost, the user is asked first.
    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* CreaPannelloDati();
    QWidget* CreaAnamnesi();
    QWidget* CreaEsami();
    QWidget* CreaDocumenti();
    void CaricaListe();
    bool CaricaNuovaCartella();
    bool CaricaCartellaEsistente();
    void MostraCartella(const CartellaLetta& letta);
    void AbilitaDatiFemminili();
    void ImpostaDatiSport();
    QStringList ControllaDati() const;
    // The record as the checks of the fitness rules read it: the controls as they are now.
    TCartellaDaVerificare DatiVerifica() const;
    // The failed points of the checks for the given uses of the record, without repeats; false when a read failed
    // (said to the user).
    bool PuntiDaConfermare(const QList<TVerificaIdoneita>& verifiche, QStringList& punti) const;
    // Lists the points and asks whether to go on with the action ("Stampare", "Salvare"); the doctor's yes is
    // stored with the record (who, when, which points). A record whose stored confirmation has the very same
    // points is not asked again. False when the user said no or the confirmation could not be stored.
    bool ConfermaPunti(const QStringList& punti, const QString& azione);
    void MostraConferma();
    // The diagnosis, the federation and the notices belong to a not-fit verdict only.
    void AggiornaNonIdoneita();
    // A verdict chosen as "Sospeso" proposes the due day of the further exams (the setting's days after the visit).
    void ProponiScadenzaSospensione();
    void MostraAvvisiEmessi();
    bool SalvaCartella();
    void CaricaEsamiDaQuery(int idEsame, int riga, bool creaObbligatori);
    int RigaEsameCorrente() const;
    bool ModificheNonSalvate() const;
    // The record's receipt: while one is issued, the amount and payment status are the receipt's.
    void MostraRicevuta();
    void RicevutaEmessa(const TRicevuta& ricevuta, int versione);

    TTipoStatoRecord _statoRecord = tstrNull;
    int _nAnno = 0;
    int _nNumero = 0;
    // The record as loaded: a save checks that no other workstation changed or deleted it since.
    CartellaLetta m_letta;
    std::unique_ptr<TCampiFinestra> m_campi;
    // The fields as the window showed them on opening, read back the way a save reads them.
    TValoriCampi m_mostrati;

    TML_Edit* MLE_Numero = nullptr;
    TML_Edit* MLE_Anno = nullptr;
    TML_DTEdit* MLDTE_DataVisita = nullptr;
    TML_ComboBox* MLCB_Atleta = nullptr;
    TML_ComboBox* MLCB_Societa = nullptr;
    TML_ComboBox* MLCB_Sport = nullptr;
    TML_Edit* MLE_MesiValidita = nullptr;
    TML_Edit* MLE_UlterioriSport = nullptr;
    TML_ComboBox* MLCB_Dottore = nullptr;
    TML_ComboBox* MLCB_Asl = nullptr;
    TML_ComboBox* MLCB_StatoPagamento = nullptr;
    TML_Edit* MLE_Importo = nullptr;
    TML_ComboBox* MLCB_Idoneita = nullptr;
    TML_DTEdit* MLDTE_DataChiusura = nullptr;
    TML_CheckBox* ChB_PrimaVisita = nullptr;
    // Other cardiovascular risk factors: above 60, the non-competitive visit needs a yearly ECG at rest.
    TML_CheckBox* ChB_FattoriRischio = nullptr;
    TML_Edit* MLE_AnnoPrimaVisita = nullptr;
    TML_Edit* MLE_LuogoPrimaVisita = nullptr;
    TML_Memo* MLM_Note = nullptr;
    // The doctor's confirmation of the failed checks, when there is one.
    QLabel* L_ConfermaRegole = nullptr;
    QLabel* L_Diagnosi = nullptr;
    TML_Memo* MLM_Diagnosi = nullptr;
    QLabel* L_Federazione = nullptr;
    TML_Edit* MLE_Federazione = nullptr;
    QLabel* L_AvvisiEmessi = nullptr;
    QLabel* L_EsamiRichiesti = nullptr;
    TML_Memo* MLM_EsamiRichiesti = nullptr;
    QLabel* L_ScadenzaSospensione = nullptr;
    TML_DTEdit* MLDTE_ScadenzaSospensione = nullptr;
    QPushButton* PSB_AvvisiNonIdoneita = nullptr;
    ConfermaIdoneita m_conferma;

    TML_ComboBox* MLCB_Livello = nullptr;
    TML_ComboBox* MLCB_DaQuantoTempo = nullptr;
    TML_ComboBox* MLCB_NrVolteSettimana = nullptr;
    TML_ComboBox* MLCB_Durata = nullptr;
    TML_Memo* MLM_AnamnesiFamiliare = nullptr;
    TML_Memo* MLM_AnamnesiFisiologica = nullptr;
    TML_ComboBox* MLCB_AttivitaSvolta = nullptr;
    QLabel* L_Menarca = nullptr;
    TML_ComboBox* MLCB_Menarca = nullptr;
    QLabel* L_Ciclo = nullptr;
    TML_ComboBox* MLCB_Ciclo = nullptr;
    TML_ComboBox* MLCB_GruppoSanguigno = nullptr;
    TML_ComboBox* MLCB_Fumo = nullptr;
    TML_ComboBox* MLCB_Alcol = nullptr;
    TML_Memo* MLM_Infortuni = nullptr;
    TML_Memo* MLM_InterventiChirurgici = nullptr;
    TML_Memo* MLM_MalattieRicoveri = nullptr;
    TML_Memo* MLM_SintomiAttuali = nullptr;
    TML_Memo* MLM_TerapieAtto = nullptr;

    QTabWidget* PC_Details = nullptr;
    QWidget* TS_Anamnesi = nullptr;
    QTableView* ASG_Esami = nullptr;
    TModelloEsami* m_esami = nullptr;
    QToolButton* PSB_NuovoEsame = nullptr;
    QMenu* PopupMenuNuovoEsame = nullptr;
    TPaginaDocumenti* m_documenti = nullptr;
    TBarraRicevuta* m_barraRicevuta = nullptr;
};

// Opens the record editor on a new record (tstrInsert: the record is written at once, and its year and number
// come back in anno and numero, also when the window is cancelled, which deletes it again with its exams) or on
// the record anno/numero (tstrModify). True when the window was closed with "Salva".
bool ApriCartella(TTipoStatoRecord stato, int& anno, int& numero, QWidget* parent = nullptr);
