// The record list of the main window on the archive of a busy practice: how soon the first rows are painted after
// the load starts (at most 100 ms), and the whole load of the grid against the raw fetch of the grid's own query
// for the same rows (at most 1.15 times). With --server the same figures over a local Firebird server (the test
// suite's own, on 127.0.0.1 with a copy of the archive in its folder): the first rows keep their limit, the ratio
// is reported.
#include "BancoProva.h"

#include "data/ElencoCartelle.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/ModelloCartelle.h"
#include "shell/FormMain.h"
#include "support/ServerDiProva.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <cstdio>
#include <memory>

namespace {

constexpr double RapportoMassimo = 1.15;
constexpr double PrimeRigheMassimoMs = 100;
// Over the server the first rows keep their limit (the best of five rounds, three times the time measured). The
// ratio is reported only: the server's work runs in another process, which the user-interface thread's processor
// time does not see, and on a shared machine its wall time varied by half between rounds of the same run.
constexpr double PrimeRigheMassimoServerMs = 100;
constexpr int Giri = 5;

Misura CaricamentoGriglia(TF_Main& finestra, OsservaPrimeRighe& osserva, const QDate& da, const QDate& a)
{
    Misura m;
    QElapsedTimer t;
    const double cpu = CpuMs();
    osserva.avvia();
    t.start();
    finestra.CaricaGriglia(0, 0, TuttaLaGriglia, da, a);
    QApplication::processEvents(); // the view lays out and paints the last rows
    m.ms = t.nsecsElapsed() / 1e6;
    m.cpuMs = CpuMs() - cpu;
    osserva.ferma();
    m.primaRigaMs = osserva.ms();
    m.righe = finestra.modelloCartelle()->rowCount();
    return m;
}

QString Memoria(const char* voce)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    for (const QByteArray& riga : f.readAll().split('\n')) {
        if (riga.startsWith(voce))
            return QString::fromLatin1(riga.mid(qstrlen(voce))).simplified();
    }
    return QStringLiteral("?");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    const QString archivio = ArchivioBanco();
    if (archivio.isEmpty())
        return 2;
    // Over the server: its own folder holds a copy of the archive, reached as "127.0.0.1/port:path".
    const bool suServer = app.arguments().contains(QStringLiteral("--server"));
    std::unique_ptr<ServerDiProva> server;
    QString percorso = archivio;
    if (suServer) {
        server = std::make_unique<ServerDiProva>();
        if (server->avviato())
            percorso = server->copiaDatabase(archivio, QFileInfo(archivio).fileName());
        if (!server->avviato() || percorso.isEmpty()) {
            // As the tests that need a server: without one the figure is not taken, and nothing is failed.
            std::printf("Server Firebird di prova non disponibile (%s): misura sul server saltata\n",
                        qPrintable(server->motivo()));
            return 0;
        }
    }
    const double primeRigheMassimoMs = suServer ? PrimeRigheMassimoServerMs : PrimeRigheMassimoMs;
    if (!ConnettiBanco(percorso))
        return 2;

    // The main window's query over the whole archive: every record of the ten years.
    FiltroCartelle filtro;
    {
        SqlQuery q;
        q.apri(QStringLiteral("SELECT MIN(DATAVISITA), MAX(DATAVISITA) FROM CARTELLE"));
        q.next();
        filtro.dataVisitaDa = q.data(0);
        filtro.dataVisitaA = q.data(1);
    }
    // The grid's own statement: the raw fetch is measured on what the grid reads.
    const QString sql = ComponiQueryGrigliaCartelle(filtro);

    TF_Main finestra;
    finestra.resize(1280, 800);
    finestra.show();
    QApplication::processEvents();
    OsservaPrimeRighe osserva(finestra.ASG_Cartelle->viewport(), finestra.modelloCartelle());

    LetturaGrezza(sql); // warms the engine's page cache
    QList<double> grezza, griglia, primaRiga, primeRighe, grezzaCpu, grigliaCpu;
    int righeGrezza = 0, righeGriglia = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        const Misura g = LetturaGrezza(sql);
        const Misura c = CaricamentoGriglia(finestra, osserva, filtro.dataVisitaDa, filtro.dataVisitaA);
        grezza << g.ms;
        primaRiga << g.primaRigaMs;
        griglia << c.ms;
        primeRighe << (c.primaRigaMs < 0 ? c.ms : c.primaRigaMs);
        righeGrezza = g.righe;
        righeGriglia = c.righe;
        grezzaCpu << g.cpuMs;
        grigliaCpu << c.cpuMs;
        std::printf("giro %d: lettura %.0f ms (cpu %.0f), griglia %.0f ms (cpu %.0f), prime righe a %.1f ms\n",
                    giro + 1, g.ms, g.cpuMs, c.ms, c.cpuMs, primeRighe.last());
    }
    const double tGrezza = Minimo(grezza);
    const double tGriglia = Minimo(griglia);
    const double tPrime = Minimo(primeRighe);
    const double rapporto = tGriglia / tGrezza;
    std::printf("\nElenco cartelle, %d righe (il migliore di %d giri), %s\n", righeGrezza, Giri,
                suServer ? qPrintable(QStringLiteral("server Firebird locale ") + percorso.section(u':', 0, 0))
                         : "Firebird embedded");
    std::printf("  lettura grezza della query della griglia : %8.0f ms (prima riga %.1f ms)\n", tGrezza,
                Minimo(primaRiga));
    std::printf("  prime righe disegnate dall'avvio          : %8.1f ms (massimo %.0f ms)\n", tPrime,
                primeRigheMassimoMs);
    std::printf("  caricamento della griglia                 : %8.0f ms (%d righe)\n", tGriglia, righeGriglia);
    std::printf("  caricamento / lettura grezza              : %8.2f (%s %.2f)\n", rapporto,
                suServer ? "solo riferimento, in locale massimo" : "massimo", RapportoMassimo);
    std::printf("  memoria del processo                      : %s (picco %s)\n", qPrintable(Memoria("VmRSS:")),
                qPrintable(Memoria("VmHWM:")));
    const bool messaggi = StampaMessaggi();
    finestra.close();
    DataModule().chiudi();
    int esito = 0;
    if (righeGriglia != righeGrezza || messaggi) {
        std::printf("ERRORE: la griglia non ha le stesse righe della query\n");
        esito = 1;
    }
    if (tPrime > primeRigheMassimoMs) {
        std::printf("ERRORE: le prime righe compaiono dopo %.0f ms\n", primeRigheMassimoMs);
        esito = 1;
    }
    if (!suServer && rapporto > RapportoMassimo) {
        std::printf("ERRORE: il caricamento supera %.2f volte la lettura grezza\n", RapportoMassimo);
        esito = 1;
    }
    return esito;
}
