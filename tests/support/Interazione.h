#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace Interazione {
inline QList<QPointer<QTimer>>& Attese()
{
    static QList<QPointer<QTimer>> attese;
    return attese;
}
} // namespace Interazione

// Acts on a modal window as soon as it is the active modal widget: queue it before the action that opens the
// window. Polls every few milliseconds and gives up after attesaMs of real time.
inline void QuandoAppare(const QString& nomeFinestra, std::function<void(QWidget*)> azione, int attesaMs = 5000)
{
    auto* timer = new QTimer(qApp);
    auto orologio = std::make_shared<QElapsedTimer>();
    orologio->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, orologio, nomeFinestra, azione, attesaMs] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nomeFinestra) {
            timer->stop();
            timer->deleteLater();
            azione(w);
            return;
        }
        if (orologio->elapsed() > attesaMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    Interazione::Attese() << timer;
    timer->start();
}

// Drops every interaction still waiting (call it in cleanup(), so that none acts on the next test's windows).
inline void AnnullaAttese()
{
    for (const QPointer<QTimer>& t : Interazione::Attese())
        if (t)
            t->deleteLater(), t->stop();
    Interazione::Attese().clear();
}
