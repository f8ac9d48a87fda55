/*
 * Runs LibreOffice headless as a child process and keeps one reusable profile folder for the whole
 * process. Two function-local statics hold the shared state: the program finder, replaceable for
 * tests, and the profile with its in-use flag. A run takes the profile with
 * ProfiloLibreOfficeDelProcesso, marks it with UsaProfiloLibreOffice(true) and releases it with
 * UsaProfiloLibreOffice(false, outcome), which deletes the folder after a failure.
 * EseguiLibreOffice starts the office in its own process group, waits in an event loop for its
 * end, the time limit or a cancel request, and kills the whole group when it must stop it.
 */
#include "services/LibreOffice.h"

#include "services/Annullamento.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <optional>

#include <signal.h>
#include <unistd.h>

namespace {
QString CercaProgramma()
{
    // "soffice" is tried before "libreoffice" in the executable search path.
    for (const char* nome : {"soffice", "libreoffice"}) {
        const QString p = QStandardPaths::findExecutable(QLatin1String(nome));
        if (!p.isEmpty())
            return p;
    }
    return QString();
}

struct ProfiloProcesso
{
    // Optional so that the folder is made only at the first run and can be reset, which deletes it
    // through QTemporaryDir's destructor.
    std::optional<QTemporaryDir> cartella;
    bool inUso = false;
};

ProfiloProcesso& Profilo()
{
    // Created at the first call and destroyed at process exit, taking the profile folder with it.
    static ProfiloProcesso profilo;
    return profilo;
}

std::function<QString()>& Trova()
{
    // Replaced by ImpostaProgrammaLibreOffice; read anew at every call of ProgrammaLibreOffice, so
    // the search is not cached.
    static std::function<QString()> trova = CercaProgramma;
    return trova;
}

TEsitoLibreOffice Esito(TEsitoLibreOffice esito, QString* errore, const QString& testo)
{
    // Written on success too, with an empty text, so errore never keeps an earlier reason.
    if (errore)
        *errore = testo;
    return esito;
}

// The whole process group: LibreOffice's launcher runs the office as a child of its own, and ending the launcher
// alone would leave the office working on, on a profile about to be deleted.
void Ferma(QProcess& p)
{
    const qint64 pid = p.processId();
    // A negative pid addresses the process group, which exists because the child made itself its
    // group's leader before exec; a pid of 0 (not started) skips this.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    p.kill();
    // Waits up to five seconds so that the killed process is reaped before the QProcess goes out
    // of scope.
    p.waitForFinished(5000);
}
} // namespace

QString ProgrammaLibreOffice()
{
    return Trova()();
}

void ImpostaProgrammaLibreOffice(std::function<QString()> trova)
{
    Trova() = trova ? std::move(trova) : CercaProgramma;
}

QString ProfiloLibreOfficeDelProcesso()
{
    ProfiloProcesso& p = Profilo();
    // Only one run may use the folder; the caller falls back to a temporary one. This does not
    // mark it in use: the caller must call UsaProfiloLibreOffice(true).
    if (p.inUso)
        return QString();
    if (!p.cartella || !p.cartella->isValid())
        p.cartella.emplace(QDir::tempPath() + QStringLiteral("/ergalon-libreoffice-XXXXXX"));
    return p.cartella->isValid() ? p.cartella->path() : QString();
}

void UsaProfiloLibreOffice(bool inUso, bool riuscito)
{
    ProfiloProcesso& p = Profilo();
    p.inUso = inUso;
    // Dropping the folder means the next run sets up a new profile from scratch.
    if (!inUso && !riuscito)
        p.cartella.reset();
}

QString MessaggioLibreOfficeAnnullato()
{
    return QStringLiteral("Operazione annullata: LibreOffice è stato fermato.");
}

TEsitoLibreOffice EseguiLibreOffice(const QStringList& argomenti, const OpzioniLibreOffice& opzioni, QString* errore)
{
    const QString programma = ProgrammaLibreOffice();
    if (programma.isEmpty())
        return Esito(TEsitoLibreOffice::Mancante, errore, QStringLiteral("LibreOffice non è installato."));
    const TAnnullamento* annullamento = opzioni.annullamento;
    const auto annullato = [annullamento] { return annullamento && annullamento->Richiesto(); };
    if (annullato())
        return Esito(TEsitoLibreOffice::Annullato, errore, MessaggioLibreOfficeAnnullato());

    // A run-only profile, deleted when this function returns; used only when the caller gave none
    // and the process profile is busy or cannot be made.
    std::optional<QTemporaryDir> temporaneo;
    QString profilo = opzioni.profilo;
    bool profiloDelProcesso = false;
    // A profile given by the caller is neither marked nor released here; the caller manages it.
    if (profilo.isEmpty()) {
        profilo = ProfiloLibreOfficeDelProcesso();
        profiloDelProcesso = !profilo.isEmpty();
    }
    if (profilo.isEmpty()) {
        temporaneo.emplace();
        if (!temporaneo->isValid())
            return Esito(TEsitoLibreOffice::NonAvviato, errore,
                         QStringLiteral("Impossibile creare la cartella temporanea per LibreOffice."));
        profilo = temporaneo->path();
    }
    // The process's profile is released on every way out, and dropped when the run did not end well.
    struct Rilascio
    {
        bool attivo;
        bool riuscito = false;
        ~Rilascio()
        {
            // riuscito is set just before the only successful return, so every other way out drops
            // the process profile.
            if (attivo)
                UsaProfiloLibreOffice(false, riuscito);
        }
    } rilascio{profiloDelProcesso};
    if (profiloDelProcesso)
        UsaProfiloLibreOffice(true);
    QProcess p;
    p.setProgram(programma);
    // The profile goes as a file URL, since UserInstallation takes a URL rather than a path.
    p.setArguments(QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profilo).toString(),
                               QStringLiteral("--headless"), QStringLiteral("--invisible"),
                               QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
                               QStringLiteral("--nolockcheck")} +
                   argomenti);
    // Runs in the child between fork and exec: setpgid(0, 0) makes its group id equal its pid,
    // which Ferma then kills as a group.
    p.setChildProcessModifier([] { ::setpgid(0, 0); });

    // Waited for in an event loop: the windows repaint and the progress window's "Annulla" is heard.
    QEventLoop attesa;
    bool scaduto = false;
    QTimer limite;
    limite.setSingleShot(true);
    // The timer only records the expiry and leaves the loop; the decision to stop LibreOffice is
    // taken after the loop.
    QObject::connect(&limite, &QTimer::timeout, &attesa, [&] {
        scaduto = true;
        attesa.quit();
    });
    QObject::connect(&p, &QProcess::finished, &attesa, &QEventLoop::quit);
    if (annullamento)
        QObject::connect(annullamento, &TAnnullamento::annullato, &attesa, &QEventLoop::quit);

    p.start();
    if (!p.waitForStarted(10000)) {
        const QString motivo = p.errorString();
        Ferma(p);
        return Esito(TEsitoLibreOffice::NonAvviato, errore, QStringLiteral("LibreOffice non si avvia: ") + motivo);
    }
    // Started only once the process is running, so start-up time does not count; 120 seconds gives
    // 120000 ms.
    limite.start(opzioni.limiteSecondi * 1000);
    // Re-checked after each return from exec, since any of the three connected signals ends it.
    while (p.state() != QProcess::NotRunning && !scaduto && !annullato())
        attesa.exec();
    if (p.state() != QProcess::NotRunning) {
        Ferma(p);
        // When the time ran out and a cancel was also requested, the run is reported as cancelled.
        if (scaduto && !annullato())
            return Esito(TEsitoLibreOffice::Scaduto, errore,
                         QStringLiteral("LibreOffice non ha finito entro ") + QString::number(opzioni.limiteSecondi) +
                             QStringLiteral(" secondi ed è stato fermato."));
        return Esito(TEsitoLibreOffice::Annullato, errore, MessaggioLibreOfficeAnnullato());
    }
    const QString scritto = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return Esito(TEsitoLibreOffice::Errore, errore,
                     QStringLiteral("LibreOffice ha segnalato un errore: ") + scritto);
    // A document it cannot load is only said ("Error: source file could not be loaded"), and the exit code is 0.
    for (const QString& riga : scritto.split(u'\n')) {
        if (riga.startsWith(QStringLiteral("Error:")))
            return Esito(TEsitoLibreOffice::Errore, errore,
                         (riga.contains(QStringLiteral("could not be loaded"))
                              ? QStringLiteral("LibreOffice non è riuscito a leggere il documento: ")
                              : QStringLiteral("LibreOffice ha segnalato un errore: ")) +
                             riga.mid(6).trimmed());
    }
    rilascio.riuscito = true;
    return Esito(TEsitoLibreOffice::Riuscito, errore, QString());
}
