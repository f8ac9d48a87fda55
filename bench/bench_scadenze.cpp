// The certificates about to expire on the archive of a busy practice (100,000 records over ten years): how long the
// user waits from the command to the window painted with this month's certificates. Limit: 200 ms (the best of seven
// rounds, wall time); the benchmark fails when it is missed, or when the list's statement reads the records without
// the expiry's index or an athlete's newer records otherwise than through the athlete's index. For reference it prints
// the raw read of the list's statement, the count the main window makes at start (the next 30 days) and the change to
// next month in the open window.
#include "BancoProva.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "expiry/ScadenzeCertificati.h"
#include "expiry/frmScadenzeCertificati.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <memory>

namespace {

constexpr int Giri = 7;
constexpr double AperturaMassimoMs = 200;

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    if (ApriArchivioBanco().isEmpty())
        return 2;

    // The statements must read the records through the expiry's index, never every record.
    const QDate oggi = Orologio::Oggi();
    FiltroScadenze mese;
    IntervalloScadenze(tpsQuestoMese, oggi, mese.da, mese.a);
    bool pianoFuori = false;
    QString errore;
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
        const Misura lettura = LetturaGrezza(ComponiQueryScadenze(mese));
        letture << Tempo{lettura.ms, lettura.cpuMs};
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
    const auto processore = [](const Tempo& t) { return QStringLiteral("processore %1 ms; ").arg(t.cpuMs, 0, 'f', 1); };
    std::printf("\nScadenze certificati: %lld questo mese, %lld il mese prossimo, %d nei prossimi %d giorni (il "
                "migliore di %d giri)\n",
                static_cast<long long>(righe), static_cast<long long>(righeProssimo), numero, GiorniAvvisoScadenze,
                Giri);
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; riferimento)\n", "lettura delle righe del mese",
                Migliore(letture).ms, Migliore(letture).cpuMs);
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; riferimento)\n", "conteggio all'avvio (30 giorni)",
                Migliore(conteggi).ms, Migliore(conteggi).cpuMs);
    const bool aperturaFuori =
        StampaLimiteMs(36, "finestra aperta e disegnata", apertura.ms, AperturaMassimoMs, processore(apertura));
    std::printf("  %-36s: %7.1f ms (processore %.1f ms; riferimento)\n", "mese prossimo, a finestra aperta",
                Migliore(cambi).ms, Migliore(cambi).cpuMs);
    const bool messaggi = StampaMessaggi();
    DataModule().chiudi();
    return EsitoBanco(aperturaFuori || pianoFuori || righe == 0 || messaggi,
                      "limite superato, piano senza l'indice della scadenza o di un atleta, nessuna riga o messaggio "
                      "inatteso");
}
