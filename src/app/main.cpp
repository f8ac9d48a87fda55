#include "data/dmErgalon.h"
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
    if (const RigaComando risposta = LeggiRigaComando(ArgomentiDi(argc, argv), true);
        risposta.azione != RigaComando::Avvia)
        return risposta.azione == RigaComando::ApriBackup ? ApriBackupDaTerminale(risposta.archivio, risposta.uscita)
                                                          : Rispondi(risposta);
    QApplication app(argc, argv);
    // Read again without the window system's own options.
    const RigaComando riga = LeggiRigaComando(QCoreApplication::arguments());
    if (riga.azione != RigaComando::Avvia && riga.azione != RigaComando::Prepara)
        return Rispondi(riga);
    InizializzaApplicazione();
    ImpostaFileConfigurazione(riga.fileConfigurazione);
    PreparaMotoreIncorporato();
    UscitaSuArrestoMotore();
    if (riga.azione == RigaComando::Prepara)
        return PreparaSenzaFinestre();
    TF_Main finestra;
    // Shows itself after the login, with its first rows.
    if (!finestra.FormCreate())
        return 0;
    return app.exec();
}
