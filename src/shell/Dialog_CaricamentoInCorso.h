#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;

// The modeless progress window of long operations; at most one at a time.
class TDialogCaricamentoInCorso : public QDialog
{
    Q_OBJECT
public:
    explicit TDialogCaricamentoInCorso(QWidget* parent = nullptr);

    QLabel* L_Progressione = nullptr;
    QLabel* L_Messaggio = nullptr;
    int m_nTotali = 0;
};

// Shows the progress window. Until it is closed the windows keep repainting but ignore the user's clicks and keys.
void ApriCaricamento(int totale, const QString& messaggio);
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
