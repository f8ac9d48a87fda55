#pragma once

#include "data/Costanti.h"

#include <QDialog>
#include <QList>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TML_ComboBox;
class TML_DTEdit;
class TML_Edit;
class TML_Memo;

// What a measure's edit lets the user type.
enum TFiltroMisura
{
    tfmNessuno,
    tfmInteri,
    tfmDecimali
};

// The window of one exam: date, outcome and note, common to every kind, and for the generic kind the exam type.
// The kinds with measures of their own derive from it and put their controls in AreaDettaglio().
class TF_EsameGenerico : public QDialog
{
    Q_OBJECT
public:
    explicit TF_EsameGenerico(QWidget* parent = nullptr);

    // Prepares the controls and loads the exam, then runs the window modally: true when closed with "Salva".
    bool Apri(int idEsame, TTipoStatoRecord stato, TTipoEsame tipo);

    void PSB_SalvaClick();
    void PSB_AnnullaClick();
    void PBB_AddTipoEsameClick();

protected:
    // Fills the lists and shows or hides controls; runs before CaricaDati.
    virtual void PreparaControlli();
    // Loads the exam into the controls.
    virtual void CaricaDati();
    // Writes the exam; true when every statement succeeded.
    virtual bool SalvaDati();

    // The UPDATE of the detail row, run by the derived windows before the base save. A database error is shown
    // here; a missing row is reported by the base save, once for the whole exam.
    bool SalvaDettaglio(const QString& sql);

    // Where a derived window lays out its own controls (between the common fields and the note).
    QWidget* AreaDettaglio() const { return m_areaDettaglio; }
    // A measure's edit: the name of the control, the key filter, the longest text (0: no limit), initial "0".
    // The key filter sits on the field itself (it also filters pasted text), so no field needs a key handler.
    TML_Edit* NuovaMisura(const QString& nome, TFiltroMisura filtro, int lunghezzaMassima = 0);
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
    bool m_dettaglioMancante = false;
};

// A measure as its edit shows it: the shortest decimal form with a comma, "0" for zero.
QString MisuraInTesto(double valore);
// An integer as its edit shows it ("0" for zero).
QString InteroInCampo(int valore);
