/*
 * Runs the normal start-up with windows switched off and messages captured. It then prints where
 * the configuration, the archive and the data folder are, and turns the outcome into an exit
 * status.
 */
#include "shell/Preparazione.h"

#include "data/dmErgalon.h"
#include "shell/Avvio.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <QFile>
#include <cstdio>

int PreparaSenzaFinestre()
{
    // The message seam collects the messages instead of showing them, and answers with the first button.
    TestMessaggi::attiva();
    // The flag is raised only around the start-up call, so code that runs afterwards sees it false
    // again.
    SoloPreparazione() = true;
    QString utente, percorso;
    AvvioProgramma(utente, percorso);
    SoloPreparazione() = false;
    const QList<TestMessaggi::Mostrato> messaggi = TestMessaggi::mostrati();
    TestMessaggi::disattiva();
    for (const TestMessaggi::Mostrato& m : messaggi)
        std::fprintf(stderr, "%s\n", m.testo.toLocal8Bit().constData());

    const QString configurazione = PathImpostazioni();
    const QString archivio = PercorsoArchivio();
    std::printf("Configurazione: %s\nArchivio: %s\nDati: %s\n", configurazione.toLocal8Bit().constData(),
                archivio.toLocal8Bit().constData(), CartellaDati().toLocal8Bit().constData());
    std::fflush(stdout);
    // A remote archive is not looked for on disk; a local one must exist as a file.
    const bool pronti =
        QFile::exists(configurazione) && !archivio.isEmpty() && (EServerRemoto(archivio) || QFile::exists(archivio));
    return pronti && messaggi.isEmpty() ? 0 : 1;
}
