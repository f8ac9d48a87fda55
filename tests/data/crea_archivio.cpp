// Creates an archive with the program's own routine, in a process of its own: the creation test ends it half-way.
#include "data/CreazioneDatabase.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(ergalon_data);
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QString errore;
    if (!CreaDatabase(QString::fromLocal8Bit(argv[1]), QStringLiteral("SYSDBA"), QStringLiteral("brightowl"),
                      &errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 1;
    }
    return 0;
}
