#include "data/dmErgalon.h"
#include "receipts/EsportazioneTerminale.h"
#include "settings/CifraturaBackup.h"
#include "shell/Applicazione.h"
#include "shell/FormMain.h"
#include "shell/Impostazioni.h"
#include "shell/Preparazione.h"
#include "shell/RigaComando.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // --help and --version answer before the window system starts, so they need no display.
    const RigaComando risposta = LeggiRigaComando(ArgomentiDi(argc, argv), true);
    // The export from the terminal needs no display either.
    if (risposta.azione == RigaComando::EsportaSistemaTS) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (risposta.azione != RigaComando::Avvia)
        return risposta.azione == RigaComando::ApriBackup ? ApriBackupDaTerminale(risposta.archivio, risposta.uscita)
                                                          : Rispondi(risposta);
    QApplication app(argc, argv);
    // Read again without the window system's own options.
    const RigaComando riga = LeggiRigaComando(QCoreApplication::arguments());
    if (riga.azione != RigaComando::Avvia && riga.azione != RigaComando::Prepara &&
        riga.azione != RigaComando::EsportaSistemaTS)
        return Rispondi(riga);
    InizializzaApplicazione();
    ImpostaFileConfigurazione(riga.fileConfigurazione);
    PreparaMotoreIncorporato();
    UscitaSuArrestoMotore();
    if (riga.azione == RigaComando::Prepara)
        return PreparaSenzaFinestre();
    if (riga.azione == RigaComando::EsportaSistemaTS)
        return EsportaSistemaTSDaTerminale(riga.anno, riga.medico, riga.uscita);
    TF_Main finestra;
    // Shows itself after the login, with its first rows.
    if (!finestra.FormCreate())
        return 0;
    return app.exec();
}
