/*
 * Sets up a benchmark run, opens the generated archive on the program's data module, and measures
 * actions in both wall time and the calling thread's processor time. ArchivioBanco and
 * ConnettiBanco are chained by ApriArchivioBanco, which returns an empty path when either step
 * fails. LetturaGrezza gives the baseline fetch of a statement. OsservaPrimeRighe times the first
 * paint of a list after its model resets, counting only resets that come after avvia(). The
 * printing helpers report times against limits and recorded messages, and EsitoBanco turns the
 * outcome into an exit status.
 */
#include "BancoProva.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "shell/Applicazione.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QSqlRecord>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <ctime>

void PreparaBanco()
{
    InizializzaApplicazione();
    // Line buffering makes each printed line leave at once, even when stdout is a pipe. The call
    // comes before anything is printed, which setvbuf requires.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestMessaggi::attiva(); // messages are recorded and printed
}

QString ArchivioBanco(const DimensioniArchivio& dimensioni)
{
    QString errore;
    const QString archivio = ArchivioDiProva(QStringLiteral(ERGALON_CARTELLA_BENCH), dimensioni, &errore);
    if (archivio.isEmpty())
        std::fprintf(stderr, "Archivio di prova non creato: %s\n", qPrintable(errore));
    return archivio;
}

bool ConnettiBanco(const QString& percorso)
{
    // The connection is first described, with the same default user and password the archive
    // generator creates the database with, and only then opened.
    DataModule().preparaConnessione({percorso, QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                                     QString::fromLatin1(TXMLImpostazioni::PasswordDefault)});
    QString errore;
    if (!DataModule().apri(&errore)) {
        std::fprintf(stderr, "Connessione non riuscita: %s\n", qPrintable(errore));
        return false;
    }
    return true;
}

QString ApriArchivioBanco(const DimensioniArchivio& dimensioni)
{
    const QString archivio = ArchivioBanco(dimensioni);
    // Short-circuit: no connection is attempted when the archive could not be made.
    if (archivio.isEmpty() || !ConnettiBanco(archivio))
        return QString();
    return archivio;
}

double CpuMs()
{
    // Thread processor time in milliseconds: 2 s and 500000000 ns give 2000 + 500 = 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

Tempo Cronometra(const std::function<void()>& azione)
{
    QElapsedTimer t;
    // Processor time is read just before the wall clock starts, so both measures cover the action
    // alone.
    const double cpu = CpuMs();
    t.start();
    azione();
    return {t.nsecsElapsed() / 1e6, CpuMs() - cpu};
}

double TempoMs(const std::function<void()>& azione)
{
    return Cronometra(azione).ms;
}

double Minimo(const QList<double>& valori)
{
    // -1 is the sentinel for an empty list, which also keeps min_element's end iterator from being
    // dereferenced.
    return valori.isEmpty() ? -1 : *std::min_element(valori.cbegin(), valori.cend());
}

Tempo Migliore(const QList<Tempo>& tempi)
{
    // The first round always replaces the {-1, -1} start. A later one wins only with strictly less
    // wall time, so a tie keeps the earlier round: {5, 3, 3} picks the first 3.
    Tempo m{-1, -1};
    for (const Tempo& t : tempi)
        if (m.ms < 0 || t.ms < m.ms)
            m = t;
    return m;
}

void Disegna()
{
    // Called twice so that events posted while the first pass runs get a pass of their own.
    QApplication::processEvents();
    QApplication::processEvents();
}

Misura LetturaGrezza(const QString& sql, const QVariantList& valori)
{
    // On a failed query the zeroed Misura is returned, with righe still 0.
    Misura m;
    QElapsedTimer t;
    const double cpu = CpuMs();
    t.start();
    SqlQuery q;
    // Without values the statement is opened with no bindings.
    if (!(valori.isEmpty() ? q.apriSequenziale(sql) : q.apriSequenziale(sql, valori))) {
        std::fprintf(stderr, "Query non riuscita: %s\n", qPrintable(q.errore()));
        return m;
    }
    const int colonne = q.query().record().count();
    qint64 nulli = 0;
    while (q.next()) {
        // The first-row time counts from before the query object was made, so it includes opening
        // and executing the statement.
        if (m.righe == 0)
            m.primaRigaMs = t.nsecsElapsed() / 1e6;
        for (int c = 0; c < colonne; ++c)
            nulli += q.query().value(c).isNull();
        ++m.righe;
    }
    m.ms = t.nsecsElapsed() / 1e6;
    m.cpuMs = CpuMs() - cpu;
    if (nulli < 0) // keeps the values' reading from being optimised away
        std::puts("");
    return m;
}

OsservaPrimeRighe::OsservaPrimeRighe(QWidget* area, QAbstractItemModel* modello) : m_area(area)
{
    area->installEventFilter(this);
    // A reset marks new rows only while the watcher is started, so resets before avvia() or after
    // ferma() are ignored.
    QObject::connect(modello, &QAbstractItemModel::modelReset, this, [this] { m_nuove = m_avviato; });
}

void OsservaPrimeRighe::avvia()
{
    m_avviato = true;
    // Each start clears the previous result; ms() stays -1 until the first paint after the next
    // reset.
    m_nuove = false;
    m_ms = -1;
    m_orologio.start();
}

bool OsservaPrimeRighe::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Only the first paint after a reset since avvia() is taken; m_ms < 0 lets later paints
    // through untouched.
    if (oggetto == m_area && evento->type() == QEvent::Paint && m_nuove && m_ms < 0) {
        // Time taken when the paint ends: the rows are on the screen then.
        m_area->removeEventFilter(this);
        // The filter is removed before the same paint event is sent on, or sendEvent would come
        // straight back into this filter. Returning true then stops the widget from painting a
        // second time.
        QCoreApplication::sendEvent(m_area, evento);
        m_area->installEventFilter(this);
        m_ms = m_orologio.nsecsElapsed() / 1e6;
        return true;
    }
    return QObject::eventFilter(oggetto, evento);
}

bool StampaLimiteMs(int larghezza, const char* nome, double ms, double massimoMs, const QString& prima,
                    const QString& dopo)
{
    // A negative time means nothing was measured, and it counts as a missed limit.
    const bool fuori = ms < 0 || ms > massimoMs;
    std::printf("  %-*s: %7.1f ms (%smassimo %.0f ms%s)%s\n", larghezza, nome, ms, qPrintable(prima), massimoMs,
                qPrintable(dopo), fuori ? "  SUPERATO" : "");
    return fuori;
}

bool StampaMessaggi()
{
    const QStringList testi = TestMessaggi::testi();
    for (const QString& t : testi)
        std::printf("  messaggio: %s\n", qPrintable(t));
    return !testi.isEmpty();
}

int EsitoBanco(bool fallito, const char* motivo)
{
    if (!fallito)
        return 0;
    std::printf("ERRORE: %s\n", motivo);
    return 1;
}
