#pragma once

#include "data/Campi.h"
#include "records/ModelloCartelle.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <memory>

class QLabel;
class QTableView;
class SqlQuery;
class TML_ComboBox;
class TML_Edit;

// Loads a search's records into a list a slice at a time, going back to the window system between slices, so that
// typing goes on while a long result comes in: the first rows are shown after the first slice, the others in
// blocks. A new search replaces the one under way.
class TCaricamentoRicerca : public QObject
{
    Q_OBJECT
public:
    explicit TCaricamentoRicerca(TModelloCartelle* modello, QObject* parent = nullptr);
    ~TCaricamentoRicerca() override;

    // Opens the statement and starts reading. False with the database's message when it cannot be opened (the
    // list keeps what it showed).
    bool Avvia(const TIstruzioneSql& istruzione, QString* errore);
    // Stops reading; the rows read so far stay shown.
    void Ferma();
    bool InCorso() const { return m_query != nullptr; }

signals:
    // Every row is shown (righe: how many; errore: why the reading stopped early, empty when it did not).
    void conclusa(int righe, const QString& errore);

private:
    void Passo();
    void Concludi(const QString& errore);

    TModelloCartelle* m_modello;
    std::unique_ptr<SqlQuery> m_query; // the open result, released when the load ends or is replaced
    std::unique_ptr<LettoreRigheCartelle> m_lettore;
    QList<RigaCartella> m_prime; // read, not shown yet (before the first rows replace the old list)
    bool m_mostrate = false;
    int m_lette = 0;
    int m_generazione = 0;
    QElapsedTimer m_ultimoBlocco;
};

// The record search: filters, the result list, "Duplica" and "Esci". Enter in a filter searches; the athlete's
// surname, name or tax code searches as it is typed.
class TF_RicercaCartelle : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RicercaCartelle(QWidget* parent = nullptr);
    ~TF_RicercaCartelle() override;

    // The athletes and clubs of the filter combos.
    void CaricaListe();
    void ImpostaDuplicata(bool duplicata) { _bDuplicata = duplicata; }
    int numero() const { return _nNumero; }
    int anno() const { return _nAnno; }
    bool duplicata() const { return _bDuplicata; }

    // Runs the search with the filters as they are. conMessaggio: a search without results says so (Enter);
    // a search while typing only shows it in the list and its count.
    void CercaCartelle(bool conMessaggio);
    bool RicercaInCorso() const;
    void ASG_CartelleDblClick();
    void PSB_DuplicaClick();
    void PSB_EsciClick();

    TModelloCartelle* modelloCartelle() const { return m_modello; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void EseguiRicercaKeyDown();
    void RicercaConclusa(int righe, const QString& errore);
    int RigaCorrente() const;

    int _nAnno = 0;
    int _nNumero = 0;
    bool _bDuplicata = false;
    bool m_conMessaggio = false;

    TML_Edit* MLE_CercaAtleta = nullptr;
    TML_ComboBox* MLCB_Atleta = nullptr;
    TML_ComboBox* MLCB_Societa = nullptr;
    TML_Edit* MLE_Numero = nullptr;
    TML_Edit* MLE_Anno = nullptr;
    QTableView* ASG_Cartelle = nullptr;
    QLabel* L_Risultato = nullptr;
    TModelloCartelle* m_modello = nullptr;
    TCaricamentoRicerca* m_caricamento = nullptr;
};

// Opens the search. True when a record was chosen (double click) or created (Duplica): its number and year come
// back, and duplicata is set when it was created by duplication (otherwise it keeps the value given).
bool ApriRicercaCartelle(int& numero, int& anno, bool& duplicata, QWidget* parent = nullptr);
