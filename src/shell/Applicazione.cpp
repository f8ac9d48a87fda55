#include "shell/Applicazione.h"

#include "data/Notifica.h"
#include "shell/MLMessage.h"
#include "shell/RigaComando.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

static void InizializzaRisorse()
{
    Q_INIT_RESOURCE(ergalon_data);
    Q_INIT_RESOURCE(ergalon_gui);
}

void InizializzaApplicazione()
{
    InizializzaRisorse();
    // Without TZ the C library re-reads /etc/localtime for every date the database driver converts, a fifth of
    // the time of a long list. Naming the zone file keeps it read once.
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    QApplication::setApplicationName(QStringLiteral("Ergalon"));
    QApplication::setOrganizationName(QStringLiteral("Ergalon"));
    QApplication::setApplicationVersion(NumeroVersione());
    // The desktop entry's name (the application id under Wayland) and the icon of every window.
    QGuiApplication::setDesktopFileName(QStringLiteral("it.ergalon.Ergalon"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ergalon/ergalon.svg")));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Qt's own texts (the file and print dialogs, the standard buttons) in Italian too, where the system has Qt's
    // translations; otherwise they stay in English.
    if (auto* app = QCoreApplication::instance()) {
        auto traduzione = std::make_unique<QTranslator>();
        if (traduzione->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            traduzione->setParent(app);
            QCoreApplication::installTranslator(traduzione.release());
        }
    }
    ImpostaVisualizzatoreErrori([](const QString& testo) { MostraErroriOccorsi(testo); });
}
