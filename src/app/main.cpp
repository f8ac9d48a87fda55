#include "data/dmErgalon.h"
#include "shell/Applicazione.h"
#include "shell/FormMain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InizializzaApplicazione();
    UscitaSuArrestoMotore();
    TF_Main finestra;
    if (!finestra.FormCreate())
        return 0;
    finestra.showMaximized();
    return app.exec();
}
