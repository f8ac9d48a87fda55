// The certificates about to expire on the archive of a busy practice (100,000 records over ten years): how long the
// user waits from the command to the window painted with this month's certificates. Limit: 200 ms (the best of seven
// rounds, wall time); the benchmark fails when it is missed, or when the list's statement reads the records without
// the expiry's index or an athlete's newer records otherwise than through the athlete's index. For reference it prints
// the raw read of the list's statement, the count the main window makes at start (the next 30 days) and the change to
// next month in the open window.
#include "GeneratoreArchivio.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/ScadenzeCertificati.h"
#include "records/frmScadenzeCertificati.h"
#include "shell/Applicazione.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

constexpr int Giri = 7;
constexpr double AperturaMassimoMs = 200;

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

    // The statements must read the records through the expiry's index, never every record.
    const QDate oggi = Orologio::Oggi();
    FiltroScadenze mese;
    IntervalloScadenze(tpsQuestoMese, oggi, mese.da, mese.a);
    bool pianoFuori = false;
    for (const QString& sql : {ComponiQueryScadenze(mese), ComponiConteggioScadenze({oggi, oggi.addDays(30)})}) {
        const QString piano = PianoIstruzione(sql, &errore);
        std::printf("piano: %s\n", qPrintable(piano.isEmpty() ? errore : piano));
        if (!piano.contains(QStringLiteral("IDX_CARTELLE_SCADENZA")) ||
            !piano.contains(QStringLiteral("PLAN (NUOVA INDEX (IDX_CARTELLE_ATLETA))")))
            pianoFuori = true;
    }

    QList<Tempo> letture;  // the raw read of the list's statement
    QList<Tempo> conteggi; // the main window's count at start
    QList<Tempo> aperture; // command to window painted
    QList<Tempo> cambi;    // next month, in the open window
    qsizetype righe = 0;
    qsizetype righeProssimo = 0;
    int numero = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        letture << Cronometra([&] {
            SqlQuery q;
            q.apriSequenziale(ComponiQueryScadenze(mese));
            while (q.next()) {
            }
        });
        conteggi << Cronometra([&] { ContaScadenzeProssime(oggi, GiorniAvvisoScadenze, numero); });
        {
            std::unique_ptr<TF_ScadenzeCertificati> finestra;
            aperture << Cronometra([&] {
                finestra = std::make_unique<TF_ScadenzeCertificati>();
                finestra->CaricaListe();
                finestra->CaricaGriglia();
                finestra->show();
                Disegna();
            });
            righe = finestra->righe().size();
            auto* prossimo = finestra->findChild<QRadioButton*>(QStringLiteral("RB_MeseProssimo"));
            cambi << Cronometra([&] {
                QTest::mouseClick(prossimo, Qt::LeftButton);
                Disegna();
            });
            righeProssimo = finestra->righe().size();
            finestra->done(QDialog::Rejected);
        }
        std::printf("giro %d: lettura %.1f ms, conteggio %.1f ms, apertura %.1f ms (processore %.1f), mese "
                    "prossimo %.1f ms\n",
                    giro + 1, letture.last().ms, conteggi.last().ms, aperture.last().ms, aperture.last().cpuMs,
                    cambi.last().ms);
    }

    const Tempo apertura = Migliore(aperture);
    const bool aperturaFuori = apertura.ms < 0 || apertura.ms > AperturaMassimoMs;
    std::printf("\nScadenze certificati: %lld questo mese, %lld il mese prossimo, %d nei prossimi %d giorni (il "
                "migliore di %d giri)\n",
                static_cast<long long>(righe), static_cast<long long>(righeProssimo), numero, GiorniAvvisoScadenze,
                Giri);
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; riferimento)\n", "lettura delle righe del mese",
                Migliore(letture).ms, Migliore(letture).cpuMs);
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; riferimento)\n", "conteggio all'avvio (30 giorni)",
                Migliore(conteggi).ms, Migliore(conteggi).cpuMs);
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; massimo %.0f ms)%s\n", "finestra aperta e disegnata",
                apertura.ms, apertura.cpuMs, AperturaMassimoMs, aperturaFuori ? "  SUPERATO" : "");
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; riferimento)\n", "mese prossimo, a finestra aperta",
                Migliore(cambi).ms, Migliore(cambi).cpuMs);
    for (const QString& m : TestMessaggi::testi())
        std::printf("  messaggio: %s\n", qPrintable(m));
    DataModule().chiudi();
    if (aperturaFuori || pianoFuori || righe == 0 || !TestMessaggi::testi().isEmpty()) {
        std::printf("ERRORE: limite superato, piano senza l'indice della scadenza, nessuna riga o messaggio "
                    "inatteso\n");
        return 1;
    }
    return 0;
}
