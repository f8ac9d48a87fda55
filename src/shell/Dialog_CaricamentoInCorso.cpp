#include "shell/Dialog_CaricamentoInCorso.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
struct Stato
{
    QPointer<TDialogCaricamentoInCorso> finestra;
    QElapsedTimer ultimoAggiornamento;
    int ultimoValore = 0;
};

Stato& Corrente()
{
    static Stato s;
    return s;
}

constexpr qint64 IntervalloAggiornamentoMs = 80;
} // namespace

TDialogCaricamentoInCorso::TDialogCaricamentoInCorso(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDialogCaricamentoInCorso"));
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
    auto* interno = new QVBoxLayout(pannello);
    interno->addWidget(L_Progressione);
    interno->addWidget(L_Messaggio);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pannello);
}

void ApriCaricamento(int totale, const QString& messaggio)
{
    if (CaricamentoVisibile())
        return; // the outer operation keeps its window
    auto* f = new TDialogCaricamentoInCorso(QApplication::activeWindow());
    f->setAttribute(Qt::WA_DeleteOnClose);
    Corrente().finestra = f;
    if (totale != 0) {
        f->L_Progressione->setText(QStringLiteral("1 di %1").arg(totale));
        f->m_nTotali = totale;
    }
    if (!messaggio.isEmpty())
        f->L_Messaggio->setText(messaggio);
    f->show();
    f->raise();
    f->repaint();
    Corrente().ultimoAggiornamento.start();
}

void AggiornaCaricamento(int corrente)
{
    if (!CaricamentoVisibile())
        return;
    Stato& s = Corrente();
    s.ultimoValore = corrente;
    if (s.ultimoAggiornamento.isValid() && s.ultimoAggiornamento.elapsed() < IntervalloAggiornamentoMs &&
        corrente != s.finestra->m_nTotali)
        return;
    if (corrente != 0)
        s.finestra->L_Progressione->setText(QStringLiteral("%1 di %2").arg(corrente).arg(s.finestra->m_nTotali));
    QApplication::processEvents();
    s.ultimoAggiornamento.start();
}

void ChiudiCaricamento()
{
    if (!CaricamentoVisibile())
        return;
    TDialogCaricamentoInCorso* f = Corrente().finestra;
    Corrente().finestra = nullptr;
    delete f;
}

bool CaricamentoVisibile()
{
    return Corrente().finestra && Corrente().finestra->isVisible();
}

TDialogCaricamentoInCorso* FinestraCaricamento()
{
    return Corrente().finestra;
}
