#pragma once

#include "services/Annullamento.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;

// The modeless progress window of long operations; at most one at a time.
class TDialogCaricamentoInCorso : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogCaricamentoInCorso(QWidget* parent = nullptr);

    QLabel* L_Progressione = nullptr;
    QLabel* L_Messaggio = nullptr;
    // "&Annulla", shown for an operation that can be stopped.
    QPushButton* PSB_Annulla = nullptr;
    int m_nTotali = 0;
    TAnnullamento m_annullamento;

    // Esc: "Annulla" when the operation can be stopped; the window itself closes only with the operation.
    void reject() override;

private:
    void PSB_AnnullaClick();
};

// Shows the progress window. Until it is closed the windows keep repainting but ignore the user's clicks and keys,
// except those on the progress window itself. With annullabile the window shows "Annulla", which requests the
// operation to stop (CaricamentoAnnullato, AnnullamentoCaricamento); a call while a window is shown leaves its
// texts, and adds "Annulla" when asked.
void ApriCaricamento(int totale, const QString& messaggio, bool annullabile = false);
// True once "Annulla" was pressed in the progress window shown.
bool CaricamentoAnnullato();
// The stop request of the progress window shown, for an operation that waits on it; null when none is shown.
const TAnnullamento* AnnullamentoCaricamento();
// The total, when it is known only once the operation has started.
void ImpostaTotaleCaricamento(int totale);
// The total shown by the progress window (0 when there is none or it is not known).
int TotaleCaricamento();
// True when AggiornaCaricamento with this value would repaint now (a caller may hand over its rows first).
bool AggiornamentoDovuto(int corrente);
// As AggiornaCaricamento, repainting at once.
void AggiornaCaricamentoSubito(int corrente);
// Updates the counter and lets the window system repaint. The repaint is paced by time, not by call: a long
// load calls this once per row, and repainting a full window per row would cost more than the load itself.
void AggiornaCaricamento(int corrente);
// The line that says what is being done, in the progress window shown (none: nothing happens).
void MessaggioCaricamento(const QString& testo);
void ChiudiCaricamento();
bool CaricamentoVisibile();
TDialogCaricamentoInCorso* FinestraCaricamento();

// Closes the progress window when it goes out of scope, also on an early return.
class ChiusuraCaricamento
{
public:
    ChiusuraCaricamento() = default;
    ~ChiusuraCaricamento() { ChiudiCaricamento(); }
    ChiusuraCaricamento(const ChiusuraCaricamento&) = delete;
    ChiusuraCaricamento& operator=(const ChiusuraCaricamento&) = delete;
};
