#pragma once

#include <QDate>
#include <QMainWindow>

class QLabel;
class QListWidget;
class QTableView;
class QToolButton;
class TModelloCartelle;

// The commands of the side column and of the hidden command list, in the list's order.
enum TComandoMenu
{
    tcmDottori = 0,
    tcmSport,
    tcmSocieta,
    tcmAtleti,
    tcmAsl,
    tcmStatistiche,
    tcmImpostazioni,
    tcmEsci
};

// The main window: the record list and the commands of the program.
class TF_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit TF_Main(QWidget* parent = nullptr);

    // Start-up: the login, then MostraDopoAccesso. False when the program must end.
    bool FormCreate();
    // What follows the login: the window shown at once with the first rows of its list, and only then the rest of
    // the start (schema upgrade, print templates, backup reminder, expiry note), queued after them.
    void MostraDopoAccesso();
    // The rest of the start, after the first rows.
    void CompletaAvvio();
    // The records of the last twelve months.
    void CaricaElencoIniziale();

    // Loads the records with this number, year and visit-date range (0 and invalid dates leave a filter out):
    // TuttaLaGriglia rebuilds the list, a row index reloads that row.
    void CaricaGriglia(int numero, int anno, int rigaDestinazione, const QDate& dataDa, const QDate& dataA);
    // Makes the row of that record current, in the middle of the view. False when the list does not hold it.
    bool TrovaRigaCartella(int numero, int anno);

    void PSB_NuovoClick();
    void PSB_ModificaClick();
    void PSB_EliminaClick();
    void PSB_RicercaClick();
    // The certificates about to expire, this month's.
    void PSB_ScadenzeClick();
    // The suspended judgements due, to reopen.
    void PSB_SospesiClick();
    // The note of the certificates expiring in the coming days, counted again; hidden when there are none.
    void AggiornaAvvisoScadenze();
    // At start: the new records a crash left behind (no athlete, never saved), offered for removal.
    void OffriEliminazioneAbbandonate();
    // A click on the item at that position of the hidden command list.
    void LV_MenuClick(int voce);
    void EseguiComando(TComandoMenu comando);

    TModelloCartelle* modelloCartelle() const { return m_modello; }
    // The current row of the list, -1 when there is none.
    int RigaCorrente() const;

    QString m_szIdUtente;
    QString m_szArchivio;

    QTableView* ASG_Cartelle = nullptr;
    QListWidget* LV_Menu = nullptr;
    // In the status bar: "N certificati scadono nei prossimi 30 giorni"; a click opens them.
    QLabel* L_AvvisoScadenze = nullptr;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QToolButton* BottoneLaterale(const QString& nome, const QString& testo, const QString& icona);
    QToolButton* BottoneComando(QWidget* banda, const QString& nome, const QString& testo, const QString& icona);
    // A record just written (new or duplicated) as the first row of the list, current.
    void MostraNuovaCartella(int numero, int anno);
    void ImpostaRigaCorrente(int riga);

    TModelloCartelle* m_modello = nullptr;
};
