#pragma once

#include "data/Campi.h"
#include "data/Costanti.h"

#include <QDialog>
#include <QList>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TML_ComboBox;
class TML_DTEdit;
class TML_Edit;
class TML_Memo;
class TCampiFinestra;

// The window of one exam: date, outcome and note, common to every kind, and for the generic kind the exam type.
// The kinds with measures of their own derive from it and put their controls in AreaDettaglio().
class TF_EsameGenerico : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EsameGenerico(QWidget* parent = nullptr);
    ~TF_EsameGenerico() override;

    // Prepares the controls and loads the exam, then runs the window modally: true when closed with "Salva".
    bool Apri(int idEsame, TTipoStatoRecord stato, TTipoEsame tipo);

    void PSB_SalvaClick();
    void PSB_AnnullaClick();
    void PBB_AddTipoEsameClick();
    // Escape and "Annulla": what was typed is lost only when the user says so.
    void reject() override;

protected:
    // Fills the lists and shows or hides controls; runs before CaricaDati.
    virtual void PreparaControlli();
    // Loads the exam (its ESAMI row and, for the kinds with one, its detail row) into the controls.
    virtual void CaricaDati();
    // Refuses what must not be stored; true when the save may go on (the reasons are shown here).
    virtual bool ControllaDati();
    // Writes the exam and its detail row in one transaction; true when everything was written.
    virtual bool SalvaDati();

    // Where a derived window lays out its own controls (between the common fields and the note).
    QWidget* AreaDettaglio() const { return m_areaDettaglio; }
    // A measure's edit with its control name, initial "0"; its key filter and size come from its table's
    // declaration when the window opens.
    TML_Edit* NuovaMisura(const QString& nome);
    // One row of a grid from the given column on: the caption, then the field with its unit after it, if any.
    static void AggiungiRiga(QGridLayout* griglia, int riga, int colonna, const QString& etichetta, QWidget* campo,
                             const QString& unita = QString());

    // Tab order in reading order: the common fields, then the window's own controls, then note and buttons.
    void OrdinaTab(const QList<QWidget*>& controlliPropri);

    int _idEsame = 0;
    TTipoStatoRecord _statoRecord = tstrNull;
    TTipoEsame _tipoEsame = tesaEsameGenerico;

    TML_DTEdit* MLDTE_DataEsame = nullptr;
    TML_ComboBox* MLCB_Esito = nullptr;
    QLabel* L_TipoEsame = nullptr;
    TML_ComboBox* MLCB_TipoEsame = nullptr;
    QToolButton* PBB_AddTipoEsame = nullptr;
    TML_Memo* MLM_Note = nullptr;
    QPushButton* PSB_Salva = nullptr;
    QPushButton* PSB_Annulla = nullptr;

private:
    QWidget* m_areaDettaglio = nullptr;
    // The change counter of the exam when it was loaded.
    int m_versione = -1;
    // What the controls showed when the window opened, to tell whether anything was changed.
    QList<TValoriCampi> m_mostrati;
    std::unique_ptr<TCampiFinestra> m_campiEsame;
    std::unique_ptr<TCampiFinestra> m_campiDettaglio;

    QList<TValoriCampi> ValoriMostrati() const;
};
