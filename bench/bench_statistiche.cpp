// The statistics on the archive of a busy practice: Tables A and B of a quarter against the raw fetch of their
// one statement (at most 1.5 times), and the records-list workbook of a year against the raw fetch of its query
// (at most 2 times). Exits 1 when a limit is missed.
#include "BancoProva.h"

#include "data/ElencoCartelle.h"
#include "data/Query.h"
#include "services/ScrittoreXlsx.h"
#include "statistics/EsportaStatistiche.h"
#include "statistics/FileStatistiche.h"
#include "statistics/StatisticaTrimestrale.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// The quarter's statistic, timed by its best run, may take at most 1.5 times the best raw fetch.
// For example, 30 ms against 24 ms gives 1.25 and passes, while 1.6 sets the failure flag.
constexpr double RapportoTabelleMassimo = 1.5;
constexpr double RapportoElencoMassimo = 2.0;
// Each figure is measured this many times and only the smallest is kept by Minimo, so one slow run
// alone does not decide the outcome.
constexpr int Giri = 5;
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    const DimensioniArchivio dimensioni;
    // Setup failures exit with 2, which keeps them apart from 1, the code for a ratio over its
    // limit.
    if (ApriArchivioBanco(dimensioni).isEmpty())
        return 2;
    QString errore;
    // A whole year of the archive (the one before the last, which ends today) and its second quarter.
    const int anno = InizioArchivio(dimensioni).year() + dimensioni.anni - 2;
    const int trimestre = 2;
    QDate primo;
    QDate ultimo;
    DateTrimestre(trimestre, anno, primo, ultimo);

    bool superato = false;
    for (const TTabellaStatistica tabella : {ttstA, ttstB}) {
        // Midnight of the day after the last one is passed, so the whole last day falls before
        // that bound. The table's letter gets a trailing %.
        const QVariantList valori = {QDateTime(primo, QTime(0, 0)), QDateTime(ultimo.addDays(1), QTime(0, 0)),
                                     LetteraTabella(tabella) + u'%'};
        LetturaGrezza(ComponiQueryStatistica(), valori); // warms the engine's page cache
        QList<double> grezza, conteggio;
        int righe = 0;
        ContatoriStatistica c;
        for (int giro = 0; giro < Giri; ++giro) {
            // The raw fetch runs right before each generation in the same round, so both see a
            // similarly warm cache.
            const Misura g = LetturaGrezza(ComponiQueryStatistica(), valori);
            QElapsedTimer t;
            t.start();
            if (GeneraStatisticaTrimestrale(tabella, trimestre, anno, c, errore) != tstaCompletata) {
                std::fprintf(stderr, "Statistica non riuscita: %s\n", qPrintable(errore));
                return 2;
            }
            // Nanoseconds are divided by 1e6 to give fractional milliseconds: 2,500,000 ns becomes
            // 2.5 ms.
            conteggio << t.nsecsElapsed() / 1e6;
            grezza << g.ms;
            // c is declared outside the loop and shared by every run. The count printed is
            // whatever it holds after the last run.
            righe = g.righe;
        }
        // The ratio is the best run against the best run, not an average.
        const double rapporto = Minimo(conteggio) / Minimo(grezza);
        std::printf("Tabella %s, trimestre %d/%d, %d righe (%d contate; il migliore di %d giri)\n",
                    qPrintable(LetteraTabella(tabella)), trimestre, anno, righe, c.righeContate, Giri);
        std::printf("  lettura grezza della query      : %8.1f ms\n", Minimo(grezza));
        std::printf("  statistica (lettura e conteggio): %8.1f ms\n", Minimo(conteggio));
        std::printf("  statistica / lettura grezza     : %8.2f (massimo %.2f)\n", rapporto, RapportoTabelleMassimo);
        // A missed limit does not stop the program: the other table and the list are still
        // measured, and the flag decides the exit code at the end.
        if (rapporto > RapportoTabelleMassimo) {
            std::printf("ERRORE: la statistica supera %.2f volte la lettura grezza\n", RapportoTabelleMassimo);
            superato = true;
        }
    }

    // The records list of the whole year into the workbook.
    QTemporaryDir dir;
    // The templates go into the temporary directory, which QTemporaryDir removes when dir is
    // destroyed.
    if (!InstallaModelliStatistiche(dir.path(), &errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    FiltroCartelle filtro;
    filtro.dataVisitaDa = QDate(anno, 1, 1);
    filtro.dataVisitaA = QDate(anno, 12, 31);
    const QString sql = ComponiQueryCartelle(filtro);
    // This first fetch only warms the cache, and its result is discarded.
    LetturaGrezza(sql);
    QList<double> grezza, esportazione, grezzaCpu, esportazioneCpu;
    int righe = 0;
    qint64 dimensione = 0;
    const QString lavoro = dir.filePath(QStringLiteral("lavoro.xlsx"));
    for (int giro = 0; giro < Giri; ++giro) {
        const Misura g = LetturaGrezza(sql);
        // Each run first prepares lavoro again from the list template, then exports into it.
        PreparaFileLavoro(dir.filePath(NomeModelloElenco()), lavoro, &errore);
        QElapsedTimer t;
        // CPU time is sampled before the clock starts and subtracted afterwards, giving the
        // export's CPU milliseconds next to its elapsed ones.
        const double cpu = CpuMs();
        t.start();
        if (EsportaElencoCartelle(filtro, lavoro, righe, errore) != tstaCompletata) {
            std::fprintf(stderr, "Esportazione non riuscita: %s\n", qPrintable(errore));
            return 2;
        }
        esportazione << t.nsecsElapsed() / 1e6;
        esportazioneCpu << CpuMs() - cpu;
        grezza << g.ms;
        grezzaCpu << g.cpuMs;
        // The last run's size is the one printed, in whole KB: 1,536,000 bytes gives 1500.
        dimensione = QFile(lavoro).size();
    }
    const double rapporto = Minimo(esportazione) / Minimo(grezza);
    std::printf("Elenco cartelle dell'anno %d, %d righe (il migliore di %d giri)\n", anno, righe, Giri);
    std::printf("  lettura grezza della query      : %8.1f ms (cpu %.1f)\n", Minimo(grezza), Minimo(grezzaCpu));
    std::printf("  elenco scritto nel foglio       : %8.1f ms (cpu %.1f; file di %lld KB)\n", Minimo(esportazione),
                Minimo(esportazioneCpu), static_cast<long long>(dimensione / 1024));
    std::printf("  elenco / lettura grezza         : %8.2f (massimo %.2f)\n", rapporto, RapportoElencoMassimo);
    if (rapporto > RapportoElencoMassimo) {
        std::printf("ERRORE: l'elenco supera %.2f volte la lettura grezza\n", RapportoElencoMassimo);
        superato = true;
    }
    {
        // Where the time goes: the rows read and handed to the writer, then the workbook written.
        PreparaFileLavoro(dir.filePath(NomeModelloElenco()), lavoro, &errore);
        // This part has no limit. The same rows are written by hand to split the time between
        // reading rows into cells and saving the workbook.
        TScrittoreXlsx foglio;
        foglio.apri(lavoro);
        QElapsedTimer t;
        t.start();
        SqlQuery q;
        q.apriSequenziale(sql);
        // Rows start at index 2 and advance by one per record. Column 0 gets the first field as a
        // number, and columns 1 to 8 get the next eight as text.
        int r = 2;
        while (q.next()) {
            foglio.scriviNumero(0, r, q.intero(0));
            for (int c = 1; c < 9; ++c)
                foglio.scriviTesto(c, r, q.testo(c));
            ++r;
        }
        const double lettura = t.nsecsElapsed() / 1e6;
        // The timer is restarted so the second figure counts only salva.
        t.restart();
        foglio.salva();
        std::printf("  di cui: righe al foglio %.1f ms, scrittura del file %.1f ms\n", lettura, t.nsecsElapsed() / 1e6);
    }
    StampaMessaggi();
    // A ratio over its limit gives 1, otherwise 0. Every setup failure has already returned 2.
    return superato ? 1 : 0;
}
