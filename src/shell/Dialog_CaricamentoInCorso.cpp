/*
 * Keeps one modeless progress window for the whole program in a static state record, opened by
 * ApriCaricamento and closed by ChiudiCaricamento; most other calls do nothing unless that window
 * is visible. While it is shown, an application-wide event filter drops user input aimed at other
 * windows, and AggiornaCaricamento pumps events so windows repaint, paced to about every 150 ms.
 * Annulla records a stop request in the window's TAnnullamento, which the running operation polls.
 * The filter is a child of the window, so deleting the window also removes it.
 */
#include "shell/Dialog_CaricamentoInCorso.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// While a long operation runs, the window system's messages are processed so that every window repaints, but
// what the user types or clicks is dropped: a click handled in the middle of a load would act on a half-built
// window (a record opened from a list still being filled, a second load started inside the first). The progress
// window's own "Annulla" is the exception.
class FiltroInput : public QObject
{
public:
    explicit FiltroInput(QWidget* finestra) : QObject(finestra), m_finestra(finestra) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        // Events of the progress window or its native handle pass untouched, except Close, which
        // falls to the rule below so the window manager's close is refused here too.
        if (DellaFinestra(oggetto) && evento->type() != QEvent::Close)
            return QObject::eventFilter(oggetto, evento);
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            // Consumed, not queued: input meant for other windows during the operation is lost.
            return true;
        case QEvent::Close:
            // The window manager's close button; the program's own close() is not spontaneous.
            return evento->spontaneous();
        default:
            return QObject::eventFilter(oggetto, evento);
        }
    }

private:
    bool DellaFinestra(QObject* oggetto) const
    {
        if (oggetto->isWidgetType())
            return static_cast<QWidget*>(oggetto)->window() == m_finestra;
        // Input reaches the native window before its widgets.
        return oggetto->isWindowType() && oggetto == m_finestra->windowHandle();
    }

    QWidget* m_finestra;
};

// QPointer fields turn null whenever their object is deleted, so CaricamentoVisibile stays correct
// however the window goes. ultimoValore is the last counter passed in, kept even when that call
// skipped the repaint.
struct Stato
{
    QPointer<TDialogCaricamentoInCorso> finestra;
    QPointer<FiltroInput> filtro;
    QElapsedTimer ultimoAggiornamento;
    int ultimoValore = 0;
};

Stato& Corrente()
{
    static Stato s;
    return s;
}

constexpr qint64 IntervalloAggiornamentoMs = 150;
} // namespace

TDialogCaricamentoInCorso::TDialogCaricamentoInCorso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDialogCaricamentoInCorso"));
    // Only the title hint is asked for, so no close, minimise or maximise buttons are requested.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("TDialogCaricamentoInCorso { background: rgb(241, 245, 250); }"));
    setFixedSize(384, 134);
    auto* pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("P_Centro"));
    pannello->setStyleSheet(QStringLiteral("#P_Centro { background: white; }"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(11);
    font.setBold(true);
    L_Progressione = new QLabel(pannello);
    L_Progressione->setObjectName(QStringLiteral("L_Progressione"));
    L_Messaggio = new QLabel(QStringLiteral("Elaborazione in corso"), pannello);
    L_Messaggio->setObjectName(QStringLiteral("L_Messaggio"));
    for (QLabel* l : {L_Progressione, L_Messaggio}) {
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
    }
    PSB_Annulla = new QPushButton(QStringLiteral("&Annulla"), pannello);
    PSB_Annulla->setObjectName(QStringLiteral("PSB_Annulla"));
    PSB_Annulla->hide();
    auto* interno = new QVBoxLayout(pannello);
    interno->addWidget(L_Progressione);
    interno->addWidget(L_Messaggio);
    interno->addWidget(PSB_Annulla, 0, Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pannello);
    connect(PSB_Annulla, &QPushButton::clicked, this, &TDialogCaricamentoInCorso::PSB_AnnullaClick);
}

void TDialogCaricamentoInCorso::PSB_AnnullaClick()
{
    // Disabled at once so another press, or Esc through reject, cannot request again; the message
    // stays until the operation notices the request.
    PSB_Annulla->setEnabled(false);
    L_Messaggio->setText(QStringLiteral("Annullamento in corso..."));
    m_annullamento.Richiedi();
}

void TDialogCaricamentoInCorso::reject()
{
    // QDialog::reject is never called, so Esc does not close the window.
    if (PSB_Annulla->isVisible() && PSB_Annulla->isEnabled())
        PSB_AnnullaClick();
}

namespace {
void MostraAnnulla(TDialogCaricamentoInCorso* f)
{
    // Grows the window only the first time: height 134 plus the button's hint plus 6, so a
    // 23-pixel hint gives 163.
    if (f->PSB_Annulla->isHidden()) {
        f->PSB_Annulla->show();
        f->setFixedSize(384, 134 + f->PSB_Annulla->sizeHint().height() + 6);
    }
}
} // namespace

void ApriCaricamento(int totale, const QString& messaggio, bool annullabile)
{
    if (CaricamentoVisibile()) {
        // The outer operation keeps its window; the inner one may still be stopped from it.
        if (annullabile)
            MostraAnnulla(Corrente().finestra);
        return;
    }
    auto* f = new TDialogCaricamentoInCorso(QApplication::activeWindow());
    f->setAttribute(Qt::WA_DeleteOnClose);
    Corrente().finestra = f;
    // With totale 0 the counter stays blank and m_nTotali stays 0 until ImpostaTotaleCaricamento;
    // with 250 it starts at "1 di 250".
    if (totale != 0) {
        f->L_Progressione->setText(QStringLiteral("1 di %1").arg(totale));
        f->m_nTotali = totale;
    }
    if (!messaggio.isEmpty())
        f->L_Messaggio->setText(messaggio);
    if (annullabile)
        MostraAnnulla(f);
    auto* filtro = new FiltroInput(f);
    // On the application object the filter sees every event of every object before its target.
    QCoreApplication::instance()->installEventFilter(filtro);
    Corrente().filtro = filtro;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f->show();
    f->raise();
    // repaint draws at once, so the window shows before the operation holds the event loop.
    f->repaint();
    Corrente().ultimoValore = 0;
    Corrente().ultimoAggiornamento.start();
}

void ImpostaTotaleCaricamento(int totale)
{
    if (!CaricamentoVisibile())
        return;
    Stato& s = Corrente();
    s.finestra->m_nTotali = totale;
    // qMax shows at least 1: with no update yet and a total of 40 it reads "1 di 40"; after update
    // 12, "12 di 40".
    s.finestra->L_Progressione->setText(QStringLiteral("%1 di %2").arg(qMax(s.ultimoValore, 1)).arg(totale));
}

int TotaleCaricamento()
{
    return CaricamentoVisibile() ? Corrente().finestra->m_nTotali : 0;
}

bool AggiornamentoDovuto(int corrente)
{
    const Stato& s = Corrente();
    if (!CaricamentoVisibile())
        return false;
    // Due when the timer is invalid (AggiornaCaricamentoSubito), 150 ms after the last repaint, or
    // when the value equals the total, so a final count that is reported is always painted.
    return !s.ultimoAggiornamento.isValid() || s.ultimoAggiornamento.elapsed() >= IntervalloAggiornamentoMs ||
           corrente == s.finestra->m_nTotali;
}

void AggiornaCaricamentoSubito(int corrente)
{
    if (!CaricamentoVisibile())
        return;
    Corrente().ultimoAggiornamento.invalidate();
    AggiornaCaricamento(corrente);
}

void AggiornaCaricamento(int corrente)
{
    if (!CaricamentoVisibile())
        return;
    Stato& s = Corrente();
    // Stored before the pacing test, so ImpostaTotaleCaricamento shows the latest value even when
    // this call skips the repaint.
    s.ultimoValore = corrente;
    if (!AggiornamentoDovuto(corrente))
        return;
    if (corrente != 0)
        s.finestra->L_Progressione->setText(QStringLiteral("%1 di %2").arg(corrente).arg(s.finestra->m_nTotali));
    // Pressing Annulla runs PSB_AnnullaClick inside this call; clicks elsewhere are dropped by the
    // filter.
    QApplication::processEvents();
    s.ultimoAggiornamento.start();
}

void ChiudiCaricamento()
{
    if (!CaricamentoVisibile())
        return;
    TDialogCaricamentoInCorso* f = Corrente().finestra;
    // Cleared before the delete, so CaricamentoVisibile is false from here on.
    Corrente().finestra = nullptr;
    Corrente().filtro = nullptr;
    QApplication::restoreOverrideCursor();
    delete f; // with its input filter
}

bool CaricamentoAnnullato()
{
    // Once the window is closed the request is no longer seen: the result turns false again.
    return CaricamentoVisibile() && Corrente().finestra->m_annullamento.Richiesto();
}

const TAnnullamento* AnnullamentoCaricamento()
{
    return CaricamentoVisibile() ? &Corrente().finestra->m_annullamento : nullptr;
}

bool CaricamentoVisibile()
{
    return Corrente().finestra && Corrente().finestra->isVisible();
}

TDialogCaricamentoInCorso* FinestraCaricamento()
{
    return Corrente().finestra;
}

void MessaggioCaricamento(const QString& testo)
{
    // Goes by the window existing, not by it being visible.
    if (TDialogCaricamentoInCorso* f = FinestraCaricamento())
        f->L_Messaggio->setText(testo);
}
