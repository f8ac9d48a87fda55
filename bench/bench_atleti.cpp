// The athlete list on the archive of a busy practice (20,000 athletes): how long the user waits for the list to be
// painted with its first rows, and for it to narrow at each key typed in its search box once every row is in.
// Limits: 100 ms to open, 20 ms a key; the benchmark fails when one is missed. The raw read of the rows and the time
// until the last row is in the list are printed for reference.
#include "BancoProva.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "registries/frmElencoAtleti.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdio>

namespace {

constexpr int Giri = 7;
constexpr double AperturaMassimoMs = 100;
constexpr double TastoMassimoMs = 20;
// Typed key by key, as a user looks for one athlete: a surname with a blank, then a name.
const QString Ricerca = QStringLiteral("DE LUCA MARCO");

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    if (ApriArchivioBanco().isEmpty())
        return 2;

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
    const auto processore = [](const Tempo& t) { return QStringLiteral("processore %1 ms; ").arg(t.cpuMs, 0, 'f', 1); };
    std::printf("\nElenco atleti: %d righe, \"%s\" ne lascia %d (il migliore di %d giri)\n", righe, qPrintable(Ricerca),
                trovate, Giri);
    std::printf("  %-34s: %7.1f ms (processore %.1f ms; riferimento)\n", "lettura delle righe", lettura.ms,
                lettura.cpuMs);
    const bool aperturaFuori =
        StampaLimiteMs(34, "elenco aperto e disegnato", apertura.ms, AperturaMassimoMs, processore(apertura));
    std::printf("  %-34s: %7.1f ms (riferimento)\n", "tutte le righe nell'elenco", Migliore(complete).ms);
    const bool tastoFuori =
        StampaLimiteMs(34, "ricerca, il tasto peggiore", tasto.ms, TastoMassimoMs, processore(tasto));
    const bool messaggi = StampaMessaggi();
    DataModule().chiudi();
    return EsitoBanco(aperturaFuori || tastoFuori || righe < 20000 || messaggi,
                      "limite superato, righe mancanti o messaggio inatteso");
}
