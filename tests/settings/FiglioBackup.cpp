// Child process of the backup tests: runs a backup or a replace of the archive and dies (as a power cut or a kill
// would end the program) at the chosen point.
//   figlio_backup <database> <central folder> <archive> backup            dies half-way through the archive
//   figlio_backup <database> <central folder> <archive> sostituisci <n>   dies at step n of the switch (0: while
//                                                                         the backup's files are unpacked)
// Exit code: 9 died on purpose, 0 ended without dying, else failed.
#include "data/dmErgalon.h"
#include "settings/Backup.h"
#include "shell/Impostazioni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Ergalon"));
    app.setOrganizationName(QStringLiteral("Ergalon"));
    const QStringList a = app.arguments();
    QTextStream err(stderr);
    if (a.size() < 5) {
        err << "uso: figlio_backup <database> <cartella> <archivio> backup|sostituisci [passo]\n";
        return 2;
    }
    const ParametriConnessione database{a.at(1), QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                                        QString::fromLatin1(TXMLImpostazioni::PasswordDefault)};
    DataModule().preparaConnessione(database);
    QString errore;
    if (!DataModule().apri(&errore)) {
        err << errore << '\n';
        return 2;
    }
    int file = 0;
    bool riuscito = false;
    if (a.at(4) == QStringLiteral("backup")) {
        ParametriBackup p;
        p.destinazione = a.at(3);
        p.radice = a.at(2);
        p.database = database;
        // Killed while the archive is being written beside its destination.
        const QFileInfo destinazione(p.destinazione);
        riuscito = EseguiBackup(p, file, &errore, [&destinazione](int) {
            if (!destinazione.absoluteDir()
                     .entryList({destinazione.fileName() + QStringLiteral(".*.parziale.*")})
                     .isEmpty())
                _exit(9);
            return true;
        });
    } else {
        const int passo = a.value(5).toInt();
        ImpostaSondaSostituzione([passo](int n) {
            if (n == passo)
                _exit(9);
        });
        riuscito = SostituisciArchivio(a.at(3), QString(), a.at(2), a.at(3) + QStringLiteral(".sicurezza.zip"), file,
                                       &errore, [passo](int percento) {
                                           if (passo == 0 && percento >= 60)
                                               _exit(9);
                                           return true;
                                       });
    }
    if (!riuscito) {
        err << errore << '\n';
        return 3;
    }
    return 0;
}
