#include "shell/Applicazione.h"

#include "data/Notifica.h"
#include "shell/MLMessage.h"

#include <QApplication>
#include <QLocale>

static void InizializzaRisorse()
{
    Q_INIT_RESOURCE(ergalon_data);
    Q_INIT_RESOURCE(ergalon_gui);
}

void InizializzaApplicazione()
{
    InizializzaRisorse();
    QApplication::setApplicationName(QStringLiteral("Ergalon"));
    QApplication::setOrganizationName(QStringLiteral("Ergalon"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ImpostaVisualizzatoreErrori([](const QString& testo) {
        MostraMessaggio(QStringLiteral("Errori occorsi : ") + testo, {IDB_OK}, tmsgErrore);
    });
}
