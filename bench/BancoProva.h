#pragma once

// What the benchmarks share: the application set up for a run, the generated archive opened on the program's
// connection, wall and processor time, the best of the rounds, the raw fetch a list is judged against, the first
// paint of a list, and the lines that state a limit and the outcome.
#include "GeneratoreArchivio.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

class QAbstractItemModel;
class QEvent;
class QWidget;

// The program's resources and conventions, stdout written line by line (the rounds show as they end), and messages
// recorded instead of shown: nothing modal in a benchmark.
void PreparaBanco();

// The archive of a busy practice in the build folder (generated on first use, several minutes); empty, with the
// reason printed, on failure.
QString ArchivioBanco(const DimensioniArchivio& dimensioni = DimensioniArchivio());
// The program's connection opened on a database file ("host/port:path" for a server); false, with the reason
// printed, on failure.
bool ConnettiBanco(const QString& percorso);
// Both: the archive of the given size, generated when missing and connected. Empty after printing the reason.
QString ApriArchivioBanco(const DimensioniArchivio& dimensioni = DimensioniArchivio());

// Processor time of the calling thread: on a machine shared with other work it measures what the program itself
// costs the user-interface thread, which wall time cannot while the other processes come and go.
double CpuMs();

struct Tempo
{
    double ms = 0;
    double cpuMs = 0;
};
// Wall and processor time of an action.
Tempo Cronometra(const std::function<void()>& azione);
// Its wall time alone, in milliseconds.
double TempoMs(const std::function<void()>& azione);

// The best of the rounds: on a shared machine the other processes only ever add time, so the least time of each
// measure is the one nearest to its own cost. -1 when nothing was measured.
double Minimo(const QList<double>& valori);
// The round with the least wall time; {-1, -1} when nothing was measured.
Tempo Migliore(const QList<Tempo>& tempi);

// Lets the window system deliver and paint what the action caused.
void Disegna();

struct Misura
{
    double ms = 0;
    double cpuMs = 0;
    double primaRigaMs = 0; // first row read (raw fetch) or first rows painted (window)
    int righe = 0;
};
// What the driver gives at best: every row read once, forward only, every column's value taken; the values go in
// order for the statement's "?" place-holders.
Misura LetturaGrezza(const QString& sql, const QVariantList& valori = {});

// Notes the end of the first paint of a list after its model has replaced its rows.
class OsservaPrimeRighe : public QObject
{
public:
    OsservaPrimeRighe(QWidget* area, QAbstractItemModel* modello);
    void avvia();
    void ferma() { m_avviato = false; }
    // Since avvia(); -1 when the new rows were not painted yet.
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QWidget* m_area;
    QElapsedTimer m_orologio;
    bool m_avviato = false;
    bool m_nuove = false;
    double m_ms = -1;
};

// A time against its limit, as "  name      :    12.3 ms (massimo 50 ms)" and "  SUPERATO" when it is missed or was
// not measured (negative); `larghezza` aligns the names of one table, `prima` and `dopo` go into the parentheses
// around the limit. True when the limit is missed.
bool StampaLimiteMs(int larghezza, const char* nome, double ms, double massimoMs, const QString& prima = QString(),
                    const QString& dopo = QString());

// Prints every message the run recorded; true when there was one.
bool StampaMessaggi();

// The exit status of a benchmark: 1 after "ERRORE: <motivo>" when `fallito`, else 0.
int EsitoBanco(bool fallito, const char* motivo = "limite superato o messaggio inatteso");
