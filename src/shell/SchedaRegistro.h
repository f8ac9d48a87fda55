#pragma once

#include "data/Campi.h"
#include "data/Costanti.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QGridLayout;
class QPushButton;
class SqlQuery;
class TCampiFinestra;

// The registry edit window, shared by every registry: one record of a table opened in insert or modify state,
// its fields in the upper panel and "&Salva", "&Annulla" at the bottom.
//
// A registry builds its controls in AreaCampi() (named as its table's field declaration names them), gives its
// validation lines (MotiviRifiuto) and, where it needs to, adds to loading and saving. Apri then binds the
// declared fields to the controls, fills the lists (CaricaListe), loads the record in modify state (CaricaDati)
// and runs the window. "&Salva" checks (ControllaDati), writes (SalvaDati) and closes; "&Annulla" and Escape
// close without writing (asking first when something was changed). Enter in a one-line field saves, as "&Salva",
// after the field's own exit has run, as leaving it would.
class TF_SchedaRegistro : public QDialog
{
    Q_OBJECT
public:
    TF_SchedaRegistro(const QString& nome, const QString& titolo, const TTabellaCampi& tabella,
                      QWidget* parent = nullptr);
    ~TF_SchedaRegistro() override;

    // Runs the window for a new record (tstrInsert) or the record with the key (tstrModify). True when it was
    // saved; id then holds the record's key (the new one after an insert).
    bool Apri(TTipoStatoRecord stato, int& id);

    void PSB_SalvaClick();
    void PSB_AnnullaClick();
    // Escape and "&Annulla": what was typed is lost only when the user says so.
    void reject() override;

protected:
    // The upper panel, where the registry lays out its controls.
    QWidget* AreaCampi() const { return m_area; }
    // Adds a caption (with the control as its buddy) and the control to a grid at row, column.
    static void AggiungiCampo(QGridLayout* griglia, int riga, int colonna, const QString& etichetta, QWidget* campo,
                              int colonneCampo = 1);
    // The Tab order of the registry's own controls, which the buttons then follow.
    void OrdinaTab(const QList<QWidget*>& controlli);

    virtual void CaricaListe() {}
    // Reads the record ("SELECT * FROM T WHERE T.ID = id"); only exactly one row fills the controls.
    virtual void CaricaDati();
    // Fills the controls from the record's row.
    virtual void MostraRiga(const SqlQuery& q);
    // One line per failed check, in order; empty when the record may be saved.
    virtual QStringList MotiviRifiuto() const = 0;
    // Shows the failed checks in one message; true when there is none.
    bool ControllaDati();
    // After the checks: a doubtful value the user may still want saved (asked here); false keeps the window open.
    virtual bool ConfermaSalvataggio() { return true; }
    // The refusal line when the insert breaks a unique key of the table (another workstation wrote the same value
    // meanwhile); empty: the database's message is shown.
    virtual QString MotivoChiaveDuplicata() const { return {}; }
    // Checks that must hold when the record is written (another workstation may change things after ControllaDati):
    // run inside the save's transaction before anything is written; one line per failure, nothing then written.
    virtual QStringList MotiviNellaTransazione() { return {}; }
    // The values written: those of the controls, to which a registry adds what no single control holds.
    virtual TValoriCampi ValoriDaSalvare() const;
    // Writes the record in one transaction: an insert with a new key from the table's sequence, or an update of
    // the record, which must still be there. False (the reason shown) when nothing was written.
    bool SalvaDati();
    // After a successful insert (the new key in _id).
    virtual void DopoInserimento() {}

    TCampiFinestra& Campi() const { return *m_campi; }
    const TTabellaCampi& Tabella() const { return m_tabella; }

    int _id = 0;
    TTipoStatoRecord _statoRecord = tstrNull;

    QPushButton* PSB_Salva = nullptr;
    QPushButton* PSB_Annulla = nullptr;

private:
    // "Non è possibile salvare i dati : " and the lines.
    static void MostraRifiuto(const QStringList& motivi);

    const TTabellaCampi& m_tabella;
    // The record's change counter as loaded (-1: none, the table has no counter).
    int m_versione = -1;
    QWidget* m_area = nullptr;
    std::unique_ptr<TCampiFinestra> m_campi;
    // What the controls showed when the window opened, to tell whether anything was changed.
    TValoriCampi m_mostrati;
};

// The open routine of every edit window: creates it, runs it, and on a save gives back the record's key.
template <typename T> bool ApriScheda(TTipoStatoRecord stato, int& id, QWidget* parent)
{
    T finestra(parent);
    return finestra.Apri(stato, id);
}
