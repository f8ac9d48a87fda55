#pragma once

// Driving modal windows from a test, the one way for the whole suite. A modal window runs its own event loop, so
// the test cannot act on it after the call that opens it: the action is queued first, runs inside that loop as
// soon as the window is the active modal widget, and the test then waits for it with ATTENDI_FINESTRA, which
// fails within seconds when the window never came instead of hanging until the test timeout:
//
//   FinestraModale<TF_EsameGenerico> esame([&](TF_EsameGenerico* f) { ...; Clic(f, "PSB_Salva"); });
//   ApriSpirometria(1, tstrModify);
//   ATTENDI_FINESTRA(esame);
//
// A window the action leaves open is cancelled (lasciataAperta() tells), and when no such window comes within the
// wait, whatever other modal window is active is cancelled too: either way the call that opened it returns and
// the test goes on to report. With ogniVolta the action runs on every such window until the object goes out of
// scope (windows opened by the control under test, as an exam window from the record editor).
// Nothing outlives the object: its checks are queued on a member, so they stop with it.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <functional>

constexpr int AttesaFinestraMs = 5000;

template <typename T = QWidget> class FinestraModale
{
public:
    // nome: the window's objectName, when the class alone does not tell it.
    explicit FinestraModale(std::function<void(T*)> azione, const QString& nome = QString(), bool ogniVolta = false,
                            int attesaMs = AttesaFinestraMs)
        : m_azione(std::move(azione)), m_nome(nome), m_ogniVolta(ogniVolta), m_attesaMs(attesaMs)
    {
        QTimer::singleShot(0, &m_contesto, [this] { controlla(); });
    }
    ~FinestraModale() = default;
    FinestraModale(const FinestraModale&) = delete;
    FinestraModale& operator=(const FinestraModale&) = delete;

    bool eseguita() const { return m_volte > 0; }
    int volte() const { return m_volte; }
    bool lasciataAperta() const { return m_lasciataAperta; }
    bool scaduta() const { return m_scaduta; }
    // Done waiting: the action ran (once), or the wait ran out.
    bool conclusa() const { return (eseguita() && !m_ogniVolta) || m_scaduta; }

private:
    void controlla()
    {
        // The wait counts from the first check: the work before the window's event loop runs (creating a
        // database, say) holds the checks back anyway.
        if (!m_orologio.isValid())
            m_orologio.start();
        QWidget* attiva = QApplication::activeModalWidget();
        T* finestra = qobject_cast<T*>(attiva);
        if (finestra && finestra->isVisible() && (m_nome.isEmpty() || finestra->objectName() == m_nome)) {
            QPointer<T> viva(finestra);
            QApplication::setActiveWindow(finestra);
            m_azione(finestra);
            ++m_volte;
            if (viva && viva->isVisible() && viva == QApplication::activeModalWidget()) {
                m_lasciataAperta = true;
                Chiudi(viva);
            }
            if (!m_ogniVolta)
                return;
        } else if (!m_ogniVolta && m_orologio.elapsed() > m_attesaMs) {
            m_scaduta = true;
            if (attiva)
                Chiudi(attiva);
            return;
        }
        QTimer::singleShot(10, &m_contesto, [this] { controlla(); });
    }

    static void Chiudi(QWidget* w)
    {
        // done() and not reject(): a window that asks before discarding what was typed must still close here.
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected);
        else
            w->close();
    }

    std::function<void(T*)> m_azione;
    QString m_nome;
    bool m_ogniVolta = false;
    int m_attesaMs = AttesaFinestraMs;
    QElapsedTimer m_orologio;
    QObject m_contesto;
    int m_volte = 0;
    bool m_lasciataAperta = false;
    bool m_scaduta = false;
};

// Fails the test unless the queued action ran; waits at most a little longer than the helper itself.
#define ATTENDI_FINESTRA(finestra)                                                                                     \
    do {                                                                                                               \
        QTRY_VERIFY_WITH_TIMEOUT((finestra).conclusa(), AttesaFinestraMs + 2000);                                      \
        QVERIFY2((finestra).eseguita(), "la finestra attesa non si è aperta");                                         \
    } while (false)

// No top-level window left shown after a test (call it in cleanup()).
#define NESSUNA_FINESTRA_APERTA()                                                                                      \
    do {                                                                                                               \
        for (QWidget * w : QApplication::topLevelWidgets())                                                            \
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));                                                    \
    } while (false)
