/*
 * Keeps the program's single named QIBASE connection and turns engine failures into Italian text
 * for the user. The constructor registers the connection without opening it. preparaConnessione
 * stores the parameters and configures the driver, and apri opens it on demand; every open bumps a
 * generation counter that statement objects compare against. When opening fails, DiagnosiApertura
 * attaches a second time through the client library to read the engine's status codes.
 * connessionePersa probes an open handle with one info request, and the free functions at the end
 * set up the embedded engine's lock folder and make the program quit when the engine shuts down.
 */
#include "data/dmErgalon.h"

#include "data/Notifica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlError>

#include <QSqlDriver>
#include <QStandardPaths>
#include <QVariant>

#include <cerrno>
#include <ibase.h>
#include <iberror.h>

namespace {

// The codes and the operating-system error of a status vector, and the engine's text.
struct StatoMotore
{
    // The isc_arg_gds codes in the order met; erroreSistema stays 0 unless an isc_arg_unix entry
    // is present.
    QList<ISC_STATUS> codici;
    int erroreSistema = 0;
    QString testo;

    explicit StatoMotore(const ISC_STATUS* stato)
    {
        // The status vector is a run of type/value entries ending at isc_arg_end; isc_arg_cstring
        // carries a length and a pointer, so it skips two slots, and every other type skips one.
        for (const ISC_STATUS* p = stato; *p != isc_arg_end;) {
            const ISC_STATUS tipo = *p++;
            if (tipo == isc_arg_gds)
                codici << *p++;
            else if (tipo == isc_arg_unix)
                erroreSistema = static_cast<int>(*p++);
            else if (tipo == isc_arg_cstring)
                p += 2;
            else
                ++p;
        }
        testo = TestoStatoMotore(stato);
    }
    // A code counts wherever it sits in the vector, not only as the first one.
    bool ha(ISC_STATUS codice) const { return codici.contains(codice); }
};

// The parameter block is a version byte followed by entries of tag, one length byte and the value
// bytes. Because the length is a single byte, values are cut to 255 bytes; a user "admin" becomes
// tag, 5, then five bytes.
QByteArray ParametriAttacco(const ParametriConnessione& parametri)
{
    QByteArray dpb(1, char(isc_dpb_version1));
    auto aggiungi = [&dpb](char voce, const QByteArray& valore) {
        dpb += voce;
        dpb += char(qMin<qsizetype>(valore.size(), 255));
        dpb += valore.left(255);
    };
    aggiungi(isc_dpb_user_name, parametri.utente.toUtf8());
    aggiungi(isc_dpb_password, parametri.password.toUtf8());
    aggiungi(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    return dpb;
}

struct IndirizzoServer
{
    QString host;
    int porta = -1;
    QString percorso;
};

// Splits "host/port:path": "srv/3051:/data/a.fdb" gives host "srv", port 3051 and path
// "/data/a.fdb"; without a slash the port stays -1, which the driver reads as its default.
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

// Only registers the connection; every later lookup passes open=false, so nothing opens it as a
// side effect.
TDataModuleErgalon::TDataModuleErgalon(QObject* parent) : QObject(parent)
{
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QLatin1String(NomeConnessione));
}

// The inner scope destroys the QSqlDatabase copy before removeDatabase, because Qt warns while a
// copy of the connection is still alive.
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
    ArchivioDiNuovoRaggiungibile(); // another archive: its own failures are said
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    db.close();
    // A remote archive is given to the driver as separate host, port and path; a local one clears
    // host and port so values left from a previous remote archive are not reused.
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
    // Same character set as the parameter block of ParametriAttacco, so the diagnostic attach
    // speaks to the engine the way the driver does.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

// An already open connection returns true without changing the generation. Only a real open clears
// the last error and increments m_generazione, which tells statements built on an earlier opening
// to rebuild.
bool TDataModuleErgalon::apri(QString* errore)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    if (db.isOpen())
        return true;
    if (db.open()) {
        m_erroreApertura.clear();
        ++m_generazione;
        ArchivioDiNuovoRaggiungibile();
        return true;
    }
    // The trimmed driver text is the fallback reason when the engine's own status carries none.
    m_erroreApertura = DiagnosiApertura(m_parametri, db.lastError().text().trimmed());
    if (errore)
        *errore = m_erroreApertura;
    return false;
}

bool TDataModuleErgalon::riapri(QString* errore)
{
    chiudi();
    return apri(errore);
}

// Returns false whenever it cannot tell (closed, no driver, a handle of another size), so true
// always rests on an engine error code.
bool TDataModuleErgalon::connessionePersa(QString* motivo)
{
    QSqlDatabase db = QSqlDatabase::database(QLatin1String(NomeConnessione), false);
    if (!db.isOpen() || !db.driver())
        return false;
    const QVariant maniglia = db.driver()->handle();
    // The size check guards the cast of the variant's data to an isc_db_handle.
    if (!maniglia.isValid() || maniglia.metaType().sizeOf() != sizeof(isc_db_handle))
        return false;
    isc_db_handle handle = *static_cast<const isc_db_handle*>(maniglia.constData());
    // One round trip to the engine: a connection that still works answers; a dead one fails with its network code.
    ISC_STATUS_ARRAY stato{};
    const char voce[] = {isc_info_ods_version};
    char risposta[32];
    // A zero status from the info call means the engine answered, so the connection is alive.
    if (!isc_database_info(stato, &handle, sizeof voce, voce, sizeof risposta, risposta))
        return false;
    const StatoMotore s(stato);
    // Only network, shutdown and bad-handle codes count as lost; any other error leaves the answer
    // false.
    const bool persa = s.ha(isc_network_error) || s.ha(isc_net_read_err) || s.ha(isc_net_write_err) ||
                       s.ha(isc_lost_db_connection) || s.ha(isc_conn_lost) || s.ha(isc_att_shutdown) ||
                       s.ha(isc_shutdown) || s.ha(isc_bad_db_handle);
    if (persa && motivo)
        *motivo = s.testo;
    return persa;
}

// A reason such as "Impossibile aprire…\r\nMotivo: net" becomes "L'archivio non è
// raggiungibile.\r\nMotivo: Impossibile aprire…\r\nnet", so the label appears only once.
QString ArchivioIrraggiungibile(const QString& motivo)
{
    // A reason from a failed reopening already has its own "Motivo: " line (the engine's text): said once.
    const QString etichetta = QStringLiteral("\r\nMotivo: ");
    QString spiegazione = motivo;
    spiegazione.replace(etichetta, QStringLiteral("\r\n"));
    return QStringLiteral("L'archivio non è raggiungibile.") + etichetta + spiegazione;
}

QString SpiegaErroreMotore(const QString& testo)
{
    // Case-insensitive substrings of the engine text; the first match adds the Italian disk-full
    // sentence in front of it.
    static const QStringList discoPieno = {
        QStringLiteral("No space left on device"), QStringLiteral("could not expand database file"),
        QStringLiteral("No free space found in temporary directories"), QStringLiteral("Disk quota exceeded")};
    for (const QString& segno : discoPieno) {
        if (testo.contains(segno, Qt::CaseInsensitive))
            return QStringLiteral("Lo spazio sul disco dell'archivio è esaurito: i dati non sono stati salvati. "
                                  "Liberare spazio sul disco (sul server, per un archivio in rete) e riprovare."
                                  "\r\nMotivo: ") +
                   testo;
    }
    return testo;
}

QString DiagnosiApertura(const ParametriConnessione& parametri, const QString& testoDriver)
{
    const QByteArray percorso = parametri.database.toUtf8();
    const QByteArray dpb = ParametriAttacco(parametri);
    ISC_STATUS_ARRAY stato{};
    isc_db_handle db = 0;
    // A zero return means the attach succeeded; the engine's status is read only after a failure.
    if (!isc_attach_database(stato, static_cast<short>(percorso.size()), percorso.constData(), &db,
                             static_cast<short>(dpb.size()), dpb.constData())) {
        // It opens now: whatever stopped the driver is gone; its own text is all there is to say.
        isc_detach_database(stato, &db);
        return QStringLiteral("Impossibile aprire l'archivio ") + parametri.database + QStringLiteral(".\r\nMotivo: ") +
               testoDriver;
    }
    const StatoMotore s(stato);
    QString frase;
    // The branches are tried in order and the first match wins, so a missing-file open error with
    // no system error is named before the broader I/O cases below it.
    if (s.ha(isc_already_opened) || s.ha(isc_lock_timeout))
        frase = QStringLiteral("L'archivio è già aperto da un'altra copia del programma: chiuderla e riprovare.");
    else if (s.ha(isc_login))
        frase = QStringLiteral("Il server ha rifiutato l'account dell'archivio: controllare utente e password in "
                               "Impostazioni.xml.");
    else if (s.ha(isc_network_error))
        frase = QStringLiteral("Il server dell'archivio non risponde: controllare che il server Firebird sia acceso e "
                               "raggiungibile in rete.");
    else if (s.ha(isc_io_error) && s.ha(isc_io_open_err) && s.erroreSistema == 0)
        // Through a server the system's error comes as text only: missing or forbidden cannot be told apart.
        frase = QStringLiteral("Il file dell'archivio ") + parametri.database +
                QStringLiteral(" non esiste o non può essere aperto.");
    else if (s.ha(isc_bad_db_format) || s.ha(isc_wrong_ods) || s.ha(isc_db_corrupt) ||
             (s.ha(isc_io_error) && s.erroreSistema == 0))
        // An I/O error with no system error: the file is shorter than its own header says (empty, truncated).
        frase = QStringLiteral("Il file ") + parametri.database +
                QStringLiteral(" non è un archivio del programma (non è un database, oppure è vuoto o incompleto).");
    else if (s.ha(isc_io_error) && s.erroreSistema == ENOENT)
        frase = QStringLiteral("Il file dell'archivio ") + parametri.database + QStringLiteral(" non esiste.");
    else if (s.ha(isc_no_priv) || s.ha(isc_io_error))
        frase = QStringLiteral("Il file dell'archivio ") + parametri.database +
                QStringLiteral(" non può essere letto o scritto: controllare i permessi del file e della cartella.");
    else
        frase = QStringLiteral("Impossibile aprire l'archivio ") + parametri.database + u'.';
    return frase + QStringLiteral("\r\nMotivo: ") + (s.testo.isEmpty() ? testoDriver : s.testo);
}

// Keeps the parameters, so apri or dbErgalon can open the same archive again.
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
    // A connection that has never been prepared has no database name and is not opened.
    if (!db.isOpen() && !db.databaseName().isEmpty())
        apri(); // a failure is kept in erroreApertura() for the statement that needed the connection
    return db;
}

TDataModuleErgalon& DataModule()
{
    // The QPointer clears itself if the module is destroyed along with the application, and a new
    // one is created on the next call.
    static QPointer<TDataModuleErgalon> modulo;
    if (!modulo)
        modulo = new TDataModuleErgalon(QCoreApplication::instance());
    return *modulo;
}

namespace {
int ArrestoMotore(const int motivo, const int, void*)
{
    // Only a signal or emergency shutdown ends the program; the quit is queued so it runs from the
    // event loop, not inside the engine's callback.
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
    // Registered for the finish phase of the engine's shutdown; the callback returns 0.
    fb_shutdown_callback(stato, ArrestoMotore, fb_shut_finish, nullptr);
}

QString PreparaMotoreIncorporato()
{
    // A FIREBIRD_LOCK value already set is kept as it is and returned.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return qEnvironmentVariable("FIREBIRD_LOCK");
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return QString();
    const QString cartella = runtime + QStringLiteral("/ergalon-firebird");
    // The folder must exist and be owner-only (read, write, enter); otherwise nothing is set and
    // an empty result is returned.
    if (!QDir().mkpath(cartella) ||
        !QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return QString();
    // Placed in this process's environment, where the engine loaded into the process reads it.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(cartella));
    return cartella;
}
