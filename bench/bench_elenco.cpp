// The record list of the main window on the archive of a busy practice: the raw fetch of the list query against
// the full load of the grid for the same rows. The load must stay within 1.3 times the fetch.
#include "GeneratoreArchivio.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/ElencoCartelle.h"
#include "records/ModelloCartelle.h"
#include "shell/Applicazione.h"
#include "shell/FormMain.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

constexpr double RapportoMassimo = 1.3;
constexpr int Giri = 5;

struct Misura
{
    double ms = 0;
    double primaRigaMs = 0;
    int righe = 0;
};

// What the driver gives at best: every row read once, forward only, every column's value taken.
Misura LetturaGrezza(const QString& sql)
{
    Misura m;
    QElapsedTimer t;
    t.start();
    SqlQuery q;
    if (!q.apriSequenziale(sql)) {
        std::fprintf(stderr, "Query non riuscita: %s\n", qPrintable(q.errore()));
        return m;
    }
    const int colonne = q.query().record().count();
    qint64 nulli = 0;
    while (q.next()) {
        if (m.righe == 0)
            m.primaRigaMs = t.nsecsElapsed() / 1e6;
        for (int c = 0; c < colonne; ++c)
            nulli += q.query().value(c).isNull();
        ++m.righe;
    }
    m.ms = t.nsecsElapsed() / 1e6;
    if (nulli < 0)
        std::puts("");
    return m;
}

Misura CaricamentoGriglia(TF_Main& finestra, const QDate& da, const QDate& a)
{
    Misura m;
    QElapsedTimer t;
    t.start();
    finestra.CaricaGriglia(0, 0, TuttaLaGriglia, da, a);
    QApplication::processEvents(); // the view lays out and paints the new rows
    m.ms = t.nsecsElapsed() / 1e6;
    m.righe = finestra.modelloCartelle()->rowCount();
    return m;
}

// The best of the rounds: on a shared machine the other processes only ever add time, so the least time of each
// measure is the one nearest to its own cost.
double Minimo(const QList<double>& valori)
{
    return *std::min_element(valori.begin(), valori.end());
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
    InizializzaApplicazione();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestMessaggi::attiva(); // nothing modal in a benchmark: messages are recorded and printed

    QString errore;
    const QString archivio = ArchivioDiProva(QStringLiteral(ERGALON_CARTELLA_BENCH), DimensioniArchivio(), &errore);
    if (archivio.isEmpty()) {
        std::fprintf(stderr, "Archivio di prova non creato: %s\n", qPrintable(errore));
        return 2;
    }
    DataModule().preparaConnessione({archivio, QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                                     QString::fromLatin1(TXMLImpostazioni::PasswordDefault)});
    if (!DataModule().apri(&errore)) {
        std::fprintf(stderr, "Connessione non riuscita: %s\n", qPrintable(errore));
        return 2;
    }

    // The main window's query over the whole archive: every record of the ten years.
    FiltroCartelle filtro;
    {
        SqlQuery q;
        q.apri(QStringLiteral("SELECT MIN(DATAVISITA), MAX(DATAVISITA) FROM CARTELLE"));
        q.next();
        filtro.dataVisitaDa = q.data(0);
        filtro.dataVisitaA = q.data(1);
    }
    const QString sql = ComponiQueryCartelle(filtro);

    TF_Main finestra;
    finestra.resize(1280, 800);
    finestra.show();
    QApplication::processEvents();

    LetturaGrezza(sql); // warms the engine's page cache
    QList<double> grezza, griglia, primaRiga;
    int righeGrezza = 0, righeGriglia = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        const Misura g = LetturaGrezza(sql);
        const Misura c = CaricamentoGriglia(finestra, filtro.dataVisitaDa, filtro.dataVisitaA);
        grezza << g.ms;
        primaRiga << g.primaRigaMs;
        griglia << c.ms;
        righeGrezza = g.righe;
        righeGriglia = c.righe;
        std::printf("giro %d: lettura %.0f ms, griglia %.0f ms\n", giro + 1, g.ms, c.ms);
    }
    const double tGrezza = Minimo(grezza);
    const double tGriglia = Minimo(griglia);
    const double rapporto = tGriglia / tGrezza;
    std::printf("\nElenco cartelle, %d righe (il migliore di %d giri)\n", righeGrezza, Giri);
    std::printf("  lettura grezza della query : %8.0f ms (prima riga %.1f ms)\n", tGrezza, Minimo(primaRiga));
    std::printf("  caricamento della griglia  : %8.0f ms (%d righe)\n", tGriglia, righeGriglia);
    std::printf("  rapporto                   : %8.2f (massimo %.2f)\n", rapporto, RapportoMassimo);
    std::printf("  memoria del processo       : %s (picco %s)\n", qPrintable(Memoria("VmRSS:")),
                qPrintable(Memoria("VmHWM:")));
    for (const QString& t : TestMessaggi::testi())
        std::printf("  messaggio: %s\n", qPrintable(t));
    finestra.close();
    DataModule().chiudi();
    if (righeGriglia != righeGrezza || !TestMessaggi::testi().isEmpty()) {
        std::printf("ERRORE: la griglia non ha le stesse righe della query\n");
        return 1;
    }
    if (rapporto > RapportoMassimo) {
        std::printf("ERRORE: il caricamento supera %.2f volte la lettura grezza\n", RapportoMassimo);
        return 1;
    }
    return 0;
}
