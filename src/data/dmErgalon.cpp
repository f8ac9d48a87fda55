#include "data/dmErgalon.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlError>

#include <ibase.h>

namespace {

struct IndirizzoServer
{
    QString host;
    int porta = -1;
    QString percorso;
};

IndirizzoServer ScomponiServer(const QString& database)
{
    IndirizzoServer s;
    const int dueePunti = database.indexOf(u':');
    QString host = database.left(dueePunti);
    s.percorso = database.mid(dueePunti + 1);
    const int barra = host.indexOf(u'/');
    if (barra >= 0) {
        s.porta = host.mid(barra + 1).toInt();
        host = host.left(barra);
    }
    s.host = host;
    return s;
}

} // namespace

bool EServerRemoto(const QString& database)
{
    // "C:/..." style drive letters are not servers; a server name is longer than one letter.
    const int dueePunti = database.indexOf(u':');
    if (dueePunti <= 1)
        return false;
    const QString host = database.left(dueePunti);
    return !host.contains(u'\\') && host.count(u'/') <= 1 && !host.startsWith(u'/') && !host.startsWith(u'.');
}

TDataModuleErgalon::TDataModuleErgalon(QObject* parent) : QObject(parent)
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QLatin1String(NomeConnessione));
}

TDataModuleErgalon::~TDataModuleErgalon()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(NomeConnessione));
}

void TDataModuleErgalon::preparaConnessione(const ParametriConnessione& parametri)
{
    m_parametri = parametri;
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    db.close();
    if (EServerRemoto(parametri.database)) {
        const IndirizzoServer s = ScomponiServer(parametri.database);
        db.setHostName(s.host);
        db.setPort(s.porta);
        db.setDatabaseName(s.percorso);
    } else {
        db.setHostName(QString());
        db.setPort(-1);
        db.setDatabaseName(parametri.database);
    }
    db.setUserName(parametri.utente);
    db.setPassword(parametri.password);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

bool TDataModuleErgalon::apri(QString* errore)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    if (db.isOpen())
        return true;
    if (db.open())
        return true;
    if (errore)
        *errore = db.lastError().text().trimmed();
    return false;
}

void TDataModuleErgalon::chiudi()
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    db.close();
}

bool TDataModuleErgalon::aperta() const
{
    return QSqlDatabase::database(QLatin1String(NomeConnessione), false).isOpen();
}

QSqlDatabase TDataModuleErgalon::dbErgalon()
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    if (!db.isOpen() && !db.databaseName().isEmpty())
        db.open();
    return db;
}

TDataModuleErgalon& DataModule()
{
    static QPointer<TDataModuleErgalon> modulo;
    if (!modulo)
        modulo = new TDataModuleErgalon(QCoreApplication::instance());
    return *modulo;
}

namespace {
int ArrestoMotore(const int motivo, const int, void*)
{
    if (motivo == fb_shutrsn_signal || motivo == fb_shutrsn_emergency) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    return 0;
}
} // namespace

void UscitaSuArrestoMotore()
{
    ISC_STATUS_ARRAY stato{};
    fb_shutdown_callback(stato, ArrestoMotore, fb_shut_finish, nullptr);
}
