#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

enum TID_Bottone_MSG
{
    IDB_NONE = 0,
    IDB_OK,
    IDB_ANNULLA,
    IDB_SI,
    IDB_NO,
    IDB_SITUTTI,
    IDB_NOTUTTI,
    IDB_IGNORA,
    IDB_HELP,
    IDB_CUSTOMBTN1,
    IDB_CUSTOMBTN2,
    IDB_CUSTOMBTN3,
    IDB_CUSTOMBTN4,
    IDB_CUSTOMBTN5
};

enum TTipoMessaggio
{
    tmsgInformazione = 0,
    tmsgErrore,
    tmsgDomanda,
    tmsgSistema
};

// The program's message dialog: every message, error and question goes through MostraMessaggio.
class TF_DlgErrMsg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Larghezza = 507;
    static constexpr int Altezza = 200;
    static constexpr int AltezzaDettagli = 550;

    explicit TF_DlgErrMsg(QWidget* parent = nullptr);

    void PreparaBottoni(const QList<TID_Bottone_MSG>& bottoni, bool conDettagli);
    // Buttons with the given captions, answering IDB_CUSTOMBTN1, IDB_CUSTOMBTN2, ... in order; a caption wider than
    // a button widens the buttons and the dialog with them.
    void PreparaScelte(const QStringList& scelte);
    void ImpostaIcona(TTipoMessaggio tipo);
    void SuonoMessaggio(TTipoMessaggio tipo);
    void ImpostaTesti(const QString& messaggio, const QString& dettagli);
    void ImpostaTipo(TTipoMessaggio tipo);
    // Folds or unfolds the details section, as a click on the details button.
    void CommutaDettagli();

    void setBringToFront(bool valore) { m_bBringToFront = valore; }
    TID_Bottone_MSG risultato() const { return m_Result; }
    bool dettagliAperti() const;
    QList<QPushButton*> bottoni() const { return m_aBtn; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;
    void showEvent(QShowEvent* evento) override;

private:
    void Btn_Click(QPushButton* bottone);

    QLabel* m_icona = nullptr;
    QLabel* m_messaggio = nullptr;
    QPlainTextEdit* m_dettagli = nullptr;
    QList<QPushButton*> m_aBtn;
    QPushButton* m_bottoneDettagli = nullptr;
    TID_Bottone_MSG m_Result = IDB_NONE;
    bool m_bBringToFront = false;
    int m_larghezza = Larghezza;
};

QString DidascaliaBottone(TID_Bottone_MSG id);
QString TitoloMessaggio(TTipoMessaggio tipo);

TID_Bottone_MSG MostraMessaggio(const QString& messaggio, const QList<TID_Bottone_MSG>& bottoni = {IDB_OK},
                                TTipoMessaggio tipo = tmsgInformazione, const QString& dettagli = QString(),
                                bool apriDettagli = false);

// A question whose answers are the captions given (at most five, each said in full: "Crea nuovo archivio"), in
// order; returns IDB_CUSTOMBTN1 for the first, IDB_CUSTOMBTN2 for the second, and so on.
TID_Bottone_MSG MostraScelta(const QString& messaggio, const QStringList& scelte, TTipoMessaggio tipo = tmsgDomanda);

// "Errori occorsi : " and the reason, as an error with one OK button: how every failed save says why.
void MostraErroriOccorsi(const QString& motivo);

// The plain system message box (used by the date field, which does not go through the program's dialog).
void MessaggioSistema(const QString& messaggio);

// Test seam: while active, messages are not shown modally; each is recorded and answered from a queue of
// scripted answers (or with its first button when the queue is empty).
namespace TestMessaggi {
struct Mostrato
{
    QString testo;
    TTipoMessaggio tipo = tmsgInformazione;
    QStringList bottoni; // captions, in order
    QString dettagli;
    bool sistema = false; // shown by MessaggioSistema
};
void attiva();
void disattiva();
bool attivo();
void rispondi(TID_Bottone_MSG risposta);
int risposteRimaste();
QList<Mostrato> mostrati();
QStringList testi();
void svuota();
} // namespace TestMessaggi
