#pragma once

#include <QString>
#include <QStringList>

// The command line: the few options a user may need. Everything else the program keeps in its configuration file
// and in the archive's settings.
struct RigaComando
{
    enum Azione
    {
        Avvia,            // start the program
        Prepara,          // --prepara: configuration and archive made ready, no window
        MostraAiuto,      // --help: print `testo` on standard output, exit 0
        MostraVersione,   // --version: print `testo` on standard output, exit 0
        ApriBackup,       // --apri-backup ARCHIVIO USCITA: an encrypted backup opened into a plain zip, no window
        EsportaSistemaTS, // --esporta-sistema-ts ANNO --medico ID --uscita CARTELLA: the year's file, no window
        Errore            // print `testo` on standard error, exit 2
    };
    Azione azione = Avvia;
    QString fileConfigurazione; // --config FILE, as written
    QString testo;
    QString archivio; // ApriBackup: the encrypted backup
    QString uscita;   // ApriBackup: the zip to write; EsportaSistemaTS: the folder
    int anno = 0;     // EsportaSistemaTS
    int medico = 0;
};

// Reads the arguments (the program's name first). With soloRisposte, only --help and --version are looked for and
// everything else is let through: that pass runs before the window system has taken its own options
// (-platform, -style …) out of the list, so that the two answers need no display.
RigaComando LeggiRigaComando(const QStringList& argomenti, bool soloRisposte = false);

// The arguments of main() as texts, the program's name first.
QStringList ArgomentiDi(int argc, char* argv[]);
// Prints the answer of MostraAiuto, MostraVersione (standard output, returns 0) or Errore (standard error,
// returns 2).
int Rispondi(const RigaComando& riga);

// "1.0.0 Build 1": the version set in the build (CMake's project()), as the login window shows it.
QString NumeroVersione();
