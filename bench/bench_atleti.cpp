// The athlete list on the archive of a busy practice (20,000 athletes): how long the user waits for the list to be
// painted with its first rows, and for it to narrow at each key typed in its search box once every row is in.
// Limits: 100 ms to open, 20 ms a key; the benchmark fails when one is missed. The raw read of the rows and the time
// until the last row is in the list are printed for reference.
#include "GeneratoreArchivio.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "registries/frmElencoAtleti.h"
#include "shell/Applicazione.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int Giri = 7;
constexpr double AperturaMassimoMs = 100;
constexpr double TastoMassimoMs = 20;
// Typed key by key, as a user looks for one athlete: a surname with a blank, then a name.
const QString Ricerca = QStringLiteral("DE LUCA MARCO");

double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Tempo
{
    double ms = 0;
    double cpuMs = 0;
};

Tempo Cronometra(const std::function<void()>& azione)
{
    QElapsedTimer t;
    const double cpu = CpuMs();
    t.start();
    azione();
    return {t.nsecsElapsed() / 1e6, CpuMs() - cpu};
}

// Lets the window system deliver and paint what the action caused.
void Disegna()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

Tempo Migliore(const QList<Tempo>& t)
{
    Tempo m{-1, -1};
    for (const Tempo& x : t)
        if (m.ms < 0 || x.ms < m.ms)
            m = x;
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InizializzaApplicazione();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    TestMessaggi::attiva();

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

    // The raw read of the list's rows, for reference: the statement the list runs, every row taken.
    QList<Tempo> letture;
    QList<Tempo> aperture;
    QList<Tempo> complete; // until the last row is in the list
    QList<Tempo> tasti;    // the worst key of each round
    int righe = 0;
    int trovate = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        letture << Cronometra([&] {
            SqlQuery q;
            q.apriSequenziale(QStringLiteral("SELECT ID, COGNOME, NOME, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, "
                                             "NAZIONENASCITA, COMUNERESIDENZA, PROVINCIARESIDENZA, INDIRIZZO FROM "
                                             "ATLETI ORDER BY COGNOME, NOME, DATANASCITA"));
            while (q.next()) {
            }
        });
        TF_ElencoAtleti elenco;
        QElapsedTimer tutte;
        tutte.start();
        aperture << Cronometra([&] {
            elenco.CaricaGriglia();
            elenco.show();
            Disegna();
        });
        // The other rows arrive while the window is in use; the search is timed on the whole list.
        while (elenco.InCaricamento())
            QApplication::processEvents();
        complete << Tempo{tutte.nsecsElapsed() / 1e6, 0};
        righe = elenco.modello()->rowCount();
        auto* ricerca = elenco.findChild<QLineEdit*>(QStringLiteral("MLE_Ricerca"));
        ricerca->setFocus();
        Disegna();
        Tempo peggiore;
        for (const QChar c : Ricerca) {
            const Tempo t = Cronometra([&] {
                QTest::keyClicks(ricerca, QString(c));
                Disegna();
            });
            if (t.ms > peggiore.ms)
                peggiore = t;
        }
        tasti << peggiore;
        trovate = elenco.modello()->rowCount();
        std::printf("giro %d: lettura %.1f ms (processore %.1f), apertura %.1f ms (processore %.1f), tutte le righe "
                    "%.1f ms, tasto peggiore %.1f ms (processore %.1f)\n",
                    giro + 1, letture.last().ms, letture.last().cpuMs, aperture.last().ms, aperture.last().cpuMs,
                    complete.last().ms, peggiore.ms, peggiore.cpuMs);
        elenco.done(QDialog::Rejected);
    }

    const Tempo lettura = Migliore(letture);
    const Tempo apertura = Migliore(aperture);
    const Tempo tasto = Migliore(tasti);
    const bool aperturaFuori = apertura.ms < 0 || apertura.ms > AperturaMassimoMs;
    const bool tastoFuori = tasto.ms < 0 || tasto.ms > TastoMassimoMs;
    std::printf("\nElenco atleti: %d righe, \"%s\" ne lascia %d (il migliore di %d giri)\n", righe, qPrintable(Ricerca),
                trovate, Giri);
    std::printf("  %-34s: %7.1f ms (processore %.1f ms; riferimento)\n", "lettura delle righe", lettura.ms,
                lettura.cpuMs);
    std::printf("  %-34s: %7.1f ms (processore %.1f ms; massimo %.0f ms)%s\n", "elenco aperto e disegnato", apertura.ms,
                apertura.cpuMs, AperturaMassimoMs, aperturaFuori ? "  SUPERATO" : "");
    std::printf("  %-34s: %7.1f ms (riferimento)\n", "tutte le righe nell'elenco", Migliore(complete).ms);
    std::printf("  %-34s: %7.1f ms (processore %.1f ms; massimo %.0f ms)%s\n", "ricerca, il tasto peggiore", tasto.ms,
                tasto.cpuMs, TastoMassimoMs, tastoFuori ? "  SUPERATO" : "");
    for (const QString& m : TestMessaggi::testi())
        std::printf("  messaggio: %s\n", qPrintable(m));
    DataModule().chiudi();
    if (aperturaFuori || tastoFuori || righe < 20000 || !TestMessaggi::testi().isEmpty()) {
        std::printf("ERRORE: limite superato, righe mancanti o messaggio inatteso\n");
        return 1;
    }
    return 0;
}
