#pragma once

#include "data/Costanti.h"
#include "shell/MLMessage.h"
#include "shell/ModelloElenco.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class SqlQuery;

// The registry list window, shared by every registry: a grid of the records with "&Nuovo" (where the registry
// creates its records here), "&Modifica", "&Elimina", "E&sci" above it and, for the long lists, a search box
// that narrows the rows already loaded as the user types.
//
// A registry gives its texts and columns (TImpostazioniElenco) and three things of its own: the cells of a row
// (RigaDaQuery), the edit window (ApriScheda) and the records that refer to one of its records
// (CercaRiferimenti). Keyboard: Enter or a double click on the grid modifies, Delete deletes, Escape closes,
// the arrow keys in the search box move through the grid.
struct TImpostazioniElenco
{
    QString nome;    // the window's objectName (TF_ElencoSocieta)
    QString titolo;  // caption
    QString griglia; // the grid's objectName (ASG_Societa)
    QList<ColonnaElenco> colonne;
    QString tabella;                     // SELECT campi FROM tabella
    QString campi = QStringLiteral("*"); // the columns the rows are made from (a long list reads only those)
    QString ordine;                      // " ORDER BY ..."
    bool conNuovo = true; // "&Nuovo" (the registries whose records are created by the record editor have none)
    bool conRicerca = false;
    bool spaziComeJolly = false;     // in the search, a blank stands for any one character
    QString selezionaModifica;       // "&Modifica" with no record selected
    QString selezionaElimina;        // "&Elimina" with no record selected
    QString domandaElimina;          // the question before deleting
    QString rifiuto;                 // the refusal of a referenced record, before the referring lines
    bool rifiutoNeiDettagli = false; // the referring lines go into the message's details
    // A failed DELETE: the text before the database's message (rifiuto when empty), its kind and whether the
    // database's message goes into the details.
    QString erroreEliminazione;
    TTipoMessaggio tipoErroreEliminazione = tmsgInformazione;
    bool erroreNeiDettagli = false;
    int larghezza = 700;
    int altezza = 450;
};

class TF_ElencoRegistro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_ElencoRegistro(TImpostazioniElenco impostazioni, QWidget* parent = nullptr);
    ~TF_ElencoRegistro() override;

    // Fills the grid: every record (riga -1), or only the record with the key, rewritten in place at that row.
    // False when the statement failed (the reason has been shown). A long list shows its first rows at once and
    // reads the others in short parts while the window is already in use (the search applies to them as they come).
    bool CaricaGriglia(int id = 0, int riga = -1);
    // Reads at once the rows still to come (before an action that needs the whole list).
    void CompletaCaricamento();
    // Rows still being read.
    bool InCaricamento() const { return static_cast<bool>(m_lettura); }
    // Makes the first row carrying the key the current row (nothing when none does).
    void SelezionaRiga(int id);
    // Hides the rows whose first column does not match the search text (all shown again for an empty text).
    void ApplicaFiltro();

    void PSB_NuovoClick();
    void PSB_ModificaClick();
    void PSB_EliminaClick();
    void PSB_EsciClick();

    TModelloElenco* modello() const { return m_modello; }
    QTableView* griglia() const { return m_griglia; }

protected:
    // The cells and key of the current row of the query.
    virtual RigaElenco RigaDaQuery(const SqlQuery& q) const = 0;
    // Opens the registry's edit window; true when it saved (id then holds the record's key).
    virtual bool ApriScheda(TTipoStatoRecord stato, int& id) = 0;
    // The lines naming what refers to the record; empty when nothing does. False when the check failed.
    virtual bool CercaRiferimenti(int id, QStringList& righe, QString* errore) = 0;
    // Deletes the record; false with the database's message.
    virtual bool EliminaRecord(int id, QString* errore);

    const TImpostazioniElenco& impostazioni() const { return m_impostazioni; }

    bool eventFilter(QObject* oggetto, QEvent* evento) override;

    QPushButton* PSB_Nuovo = nullptr;
    QPushButton* PSB_Modifica = nullptr;
    QPushButton* PSB_Elimina = nullptr;
    QPushButton* PSB_Esci = nullptr;
    QLineEdit* MLE_Ricerca = nullptr;

private:
    int RigaCorrente() const;
    // A part of the rows still to come (all of them with tutte), then the next part queued.
    void LeggiAltreRighe(bool tutte);

    TImpostazioniElenco m_impostazioni;
    TModelloElenco* m_modello = nullptr;
    QTableView* m_griglia = nullptr;
    std::unique_ptr<SqlQuery> m_lettura; // the full list's statement while rows are still to come
    int m_caricamento = 0;               // counts the full loads, so a part queued by an older one is dropped
};

// The open routine of every list: busy cursor while the grid fills, then the window modally.
template <typename T> void ApriElenco(QWidget* parent)
{
    T finestra(parent);
    finestra.CaricaGriglia();
    finestra.exec();
}
