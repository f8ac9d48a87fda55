/*
 * Runs a private Firebird server for tests from a temporary folder. The constructor first calls
 * prepara, which links the installed engine's files into the folder, writes firebird.conf on a
 * free loopback port and builds the security database by running isql twice. It then calls avvia,
 * which starts the binary with an environment pointing at that folder and probes the port until a
 * connection succeeds. m_porta is shared by the configuration, the probe and the database strings
 * handed out. Every failure leaves its reason in m_motivo and leaves no process running.
 */
#include "support/ServerDiProva.h"

#include "support/DatabaseDiProva.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// prepara checks that this is executable, and avvia starts it with no arguments.
const char* const Binario = "/usr/sbin/firebird";

// The installed engine's own folder (plugins, character sets, messages), e.g. /usr/lib/x86_64-linux-gnu/firebird/3.0.
QString CartellaMotore()
{
    // Each subfolder of /usr/lib is tried in turn, and the first one holding the engine plugin
    // wins; an empty result makes prepara report the server as not installed.
    for (const QString& lib : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString c = QStringLiteral("/usr/lib/") + lib + QStringLiteral("/firebird/3.0");
        if (QFile::exists(c + QStringLiteral("/plugins/libEngine12.so")))
            return c;
    }
    return QString();
}

// A port nobody listens on now: the kernel picks one for a socket bound to port 0.
int PortaLibera()
{
    // The socket is closed before returning, so the port is free only at that moment. Any failure
    // yields 0, which scriviConfigurazione treats as failure.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

// isql and the server both get this environment, so both read firebird.conf and security3.fdb from
// the private folder; the lock and tmp subfolders are the ones prepara creates. The ISC_USER and
// ISC_PASSWORD values inherited from the test's environment are dropped.
QProcessEnvironment Ambiente(const QString& radice)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), radice);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), radice + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), radice + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("FIREBIRD_MSG"), radice);
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

// The server dies with the test process, whatever ends it.
void LegaAlGenitore()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

} // namespace

ServerDiProva::ServerDiProva()
{
    // On failure no process exists, so avviato() is false and motivo() holds the reason.
    if (!prepara())
        return;
    // The free port may be taken by someone else before the server binds it: then another one.
    for (int tentativo = 0; tentativo < 3 && !avvia(); ++tentativo) {
        // The loop calls avvia at most three times and writes a new port after each failure; if a
        // new configuration cannot be written, the reason from the last avvia stays.
        if (!scriviConfigurazione())
            return;
    }
}

ServerDiProva::~ServerDiProva()
{
    // This runs in the body, before m_dir's destructor removes the folder the server works in.
    ferma(true);
}

bool ServerDiProva::avviato() const
{
    // This is false before any start and after ferma, since ferma resets m_server.
    return m_server && m_server->state() == QProcess::Running;
}

bool ServerDiProva::prepara()
{
    // QTemporaryDir can fail to create its folder, and everything below needs it.
    if (!m_dir.isValid()) {
        m_motivo = QStringLiteral("cartella temporanea non creata");
        return false;
    }
    const QString motore = CartellaMotore();
    if (!QFileInfo(QString::fromLatin1(Binario)).isExecutable() || motore.isEmpty()) {
        m_motivo = QStringLiteral("server Firebird 3 non installato (%1, plugins/libEngine12.so): pacchetto "
                                  "firebird3.0-server")
                       .arg(QString::fromLatin1(Binario));
        return false;
    }
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty()) {
        m_motivo = QStringLiteral("isql-fb non trovato (pacchetto firebird3.0-utils)");
        return false;
    }
    const QString r = m_dir.path();
    // These match FIREBIRD_LOCK and FIREBIRD_TMP in Ambiente.
    QDir().mkpath(r + QStringLiteral("/lock"));
    QDir().mkpath(r + QStringLiteral("/tmp"));
    // The engine's own files, shared read-only; the configuration and the security database are the server's own.
    for (const char* voce : {"plugins", "intl", "lib", "UDF", "firebird.msg", "plugins.conf", "fbtrace.conf"}) {
        const QString nome = QString::fromLatin1(voce);
        // Missing entries are skipped, and a failed link is not checked.
        if (QFile::exists(motore + u'/' + nome))
            QFile::link(motore + u'/' + nome, r + u'/' + nome);
    }
    const QString sicurezza = r + QStringLiteral("/security3.fdb");
    // The configuration must exist before isql runs, since isql's embedded engine takes
    // SecurityDatabase from firebird.conf.
    if (!scriviConfigurazione()) {
        m_motivo = QStringLiteral("porta o configurazione del server non disponibili");
        return false;
    }
    // The temporary QFile creates an empty databases.conf and closes it at the end of the
    // statement.
    QFile(r + QStringLiteral("/databases.conf")).open(QIODevice::WriteOnly);

    // The security database, made by the engine embedded in isql under this configuration.
    auto esegui = [&](const QStringList& argomenti, const QByteArray& sql, QString* uscita) {
        QProcess p;
        p.setProcessEnvironment(Ambiente(r));
        p.setWorkingDirectory(r);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(isql, argomenti);
        // A run succeeds only if isql starts within 10 s, ends within 60 s with exit code 0 and
        // prints nothing. Under -q, any merged output is an error text, which goes into uscita for
        // m_motivo.
        if (!p.waitForStarted(10000))
            return false;
        p.write(sql);
        p.closeWriteChannel();
        const bool finito = p.waitForFinished(60000);
        *uscita = QString::fromLocal8Bit(p.readAll()).trimmed();
        if (!finito)
            p.kill(), p.waitForFinished(5000);
        return finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && uscita->isEmpty();
    };
    QString uscita;
    // The first run creates the database file. The second runs only if the first succeeded,
    // connects to the file and creates SYSDBA's password, then commits. uscita therefore holds the
    // output of whichever run failed.
    if (!esegui({QStringLiteral("-q")}, QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA';\n").arg(sicurezza).toUtf8(),
                &uscita) ||
        !esegui({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), sicurezza},
                QByteArrayLiteral("CREATE USER SYSDBA PASSWORD 'brightowl';\nCOMMIT;\n"), &uscita)) {
        m_motivo = QStringLiteral("database di sicurezza del server non creato: ") + uscita;
        return false;
    }
    return true;
}

bool ServerDiProva::scriviConfigurazione()
{
    // Each call picks a new port, and opening with WriteOnly truncates the previous firebird.conf.
    m_porta = PortaLibera();
    QFile conf(m_dir.filePath(QStringLiteral("firebird.conf")));
    if (m_porta == 0 || !conf.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    conf.write(QStringLiteral("RemoteServicePort = %1\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = %2\n"
                              "ServerMode = Super\n"
                              "AuthServer = Srp\n"
                              "UserManager = Srp\n"
                              "DefaultDbCachePages = 256\n")
                   .arg(m_porta)
                   .arg(m_dir.filePath(QStringLiteral("security3.fdb")))
                   .toUtf8());
    return true;
}

bool ServerDiProva::inAscolto(int attesaMs) const
{
    // The port is probed every 50 ms until attesaMs runs out, so 20000 ms allows about 400 tries.
    // The do-while makes at least one try, and the loop stops early once the server process has
    // ended.
    QDeadlineTimer scadenza(attesaMs);
    do {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(m_porta));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        if (ok)
            return true;
        if (!m_server || m_server->state() != QProcess::Running)
            return false;
        QThread::msleep(50);
    } while (!scadenza.hasExpired());
    return false;
}

bool ServerDiProva::avvia()
{
    if (avviato())
        return true;
    // m_porta is 0 only if no configuration was ever written.
    if (m_porta == 0)
        return false;
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(Ambiente(m_dir.path()));
    m_server->setWorkingDirectory(m_dir.path());
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // The modifier runs in the forked child before exec, so the death signal is tied to the server
    // process itself.
    m_server->setChildProcessModifier(LegaAlGenitore);
    m_server->start(QString::fromLatin1(Binario), {});
    // The reason combines QProcess's error, the server's own output and the last 2000 bytes of
    // firebird.log. ferma then discards the process so the next avvia starts afresh.
    if (!m_server->waitForStarted(10000) || !inAscolto(20000)) {
        QString log;
        QFile f(m_dir.filePath(QStringLiteral("firebird.log")));
        if (f.open(QIODevice::ReadOnly))
            log = QString::fromLocal8Bit(f.readAll().right(2000));
        m_motivo = QStringLiteral("il server Firebird non è partito sulla porta %1: %2 %3 %4")
                       .arg(m_porta)
                       .arg(m_server->errorString(), QString::fromLocal8Bit(m_server->readAll()), log);
        ferma(true);
        return false;
    }
    return true;
}

void ServerDiProva::ferma(bool brusco)
{
    if (!m_server)
        return;
    if (m_server->state() != QProcess::NotRunning) {
        if (brusco) {
            m_server->kill();
        } else {
            m_server->terminate();
            // A graceful stop waits 10 s for SIGTERM before killing, and the wait at the end then
            // gives SIGKILL up to 10 s more.
            if (!m_server->waitForFinished(10000))
                m_server->kill();
        }
        m_server->waitForFinished(10000);
    }
    // After the reset, avviato() is false and avvia builds a new QProcess.
    m_server.reset();
}

bool ServerDiProva::riavvia(bool brusco)
{
    // The server restarts on the same port and configuration, and connections open before the
    // restart are lost.
    ferma(brusco);
    return avvia();
}

QString ServerDiProva::nuovoDatabase(const QString& nome)
{
    QString errore;
    const QString modello = DatabaseDiProva::Modello(&errore);
    if (modello.isEmpty()) {
        m_motivo = QStringLiteral("database del server non copiato: ") + errore;
        return QString();
    }
    return copiaDatabase(modello, nome);
}

QString ServerDiProva::copiaDatabase(const QString& origine, const QString& nome)
{
    const QString file = m_dir.filePath(nome);
    // QFile::copy does not overwrite, so a second call with the same nome fails.
    if (!QFile::copy(origine, file)) {
        m_motivo = QStringLiteral("database del server non copiato: ") + origine;
        return QString();
    }
    // The copy gets owner read and write, so the server can write it even when the source file is
    // read-only.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(file);
}
