// The documents part of the backup (every file under the central folder into one zip archive, pictures stored)
// against `zip -r -q -n .jpg:.png` on the same tree: 2,000 files as a practice's folder holds them (scanned JPEG
// pages, PDF prints whose streams are compressed already, templates and small texts), generated once into
// build/bench/albero-backup. Three rounds each, best of each; the page cache is warm for both, since the tree is read
// once before timing. Limits: at least 1.2 times as fast as zip, archive within 2% of zip's size. "As fast" is
// judged on processor time (zip's process, ours with every thread), the work each does to write the same archive:
// on a shared machine the wall time of either swings with the other processes, and with it the ratio of the two
// (1.15 to 1.48 over runs of the same build). The wall times are printed beside.
#include "BancoProva.h"

#include "settings/Backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cstdio>
#include <sys/resource.h>

namespace {
constexpr int Giri = 3;

// Processor time, user and system, of this process (RUSAGE_SELF, every thread) or of its ended children
// (RUSAGE_CHILDREN), in milliseconds.
double CpuMs(int chi)
{
    rusage uso{};
    getrusage(chi, &uso);
    return (uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1e3 + (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e3;
}
constexpr double VelocitaMinima = 1.2;
constexpr double ScartoDimensione = 0.02;

// Bytes that look as a picture or a compressed stream do to a compressor (incompressible).
QByteArray Casuali(QRandomGenerator& g, int n)
{
    QByteArray b(n, Qt::Uninitialized);
    g.fillRange(reinterpret_cast<quint32*>(b.data()), n / 4);
    return b;
}

// Italian-looking text (compressible, as templates and PDF page descriptions are).
QByteArray Testo(QRandomGenerator& g, int n)
{
    static const char* parole[] = {"visita ",  "medica ",   "idoneità ",   "agonistica ",   "atleta ",
                                   "società ", "sportiva ", "pressione ",  "frequenza ",    "cardiaca ",
                                   "nella ",   "norma ",    "0 0 1 rg ",   "BT /F1 12 Tf ", "ET\n",
                                   "esame ",   "urine ",    "spirometria "};
    QByteArray b;
    b.reserve(n);
    while (b.size() < n)
        b.append(parole[g.bounded(int(std::size(parole)))]);
    b.truncate(n);
    return b;
}

bool CreaAlbero(const QString& radice)
{
    QRandomGenerator g(20261214);
    for (int i = 0; i < 2000; ++i) {
        const int atleta = i / 8;
        const QString cartella =
            radice + QStringLiteral("/Documenti/Atleti/ATLETA %1 01_01_2000/%2 2025/").arg(atleta).arg(i % 3 + 1);
        QDir().mkpath(cartella);
        QString nome;
        QByteArray dati;
        switch (i % 5) {
        case 0:
        case 1: // a scanned page
            nome = QStringLiteral("scansione %1.jpg").arg(i);
            dati = QByteArray("\xff\xd8\xff\xe0", 4) + Casuali(g, 60000 + g.bounded(120000));
            break;
        case 2:
        case 3: { // a print: a text header, compressed streams, a text trailer
            nome = QStringLiteral("Certificato %1.pdf").arg(i);
            dati = "%PDF-1.4\n" + Testo(g, 3000 + g.bounded(4000)) + Casuali(g, 20000 + g.bounded(60000)) +
                   Testo(g, 2000) + "%%EOF\n";
            break;
        }
        default: // notes, lists, templates
            nome = i % 10 == 4 ? QStringLiteral("note %1.txt").arg(i) : QStringLiteral("modello %1.xml").arg(i);
            dati = Testo(g, 2000 + g.bounded(30000));
            break;
        }
        QFile f(cartella + nome);
        if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
            return false;
    }
    return true;
}

qint64 LeggiTutto(const QString& radice)
{
    qint64 totale = 0;
    QDirIterator it(radice, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            totale += f.readAll().size();
    }
    return totale;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString base = QStringLiteral(ERGALON_CARTELLA_BENCH);
    const QString radice = base + QStringLiteral("/albero-backup");
    const QString zipComando = QStandardPaths::findExecutable(QStringLiteral("zip"));
    if (zipComando.isEmpty()) {
        std::fprintf(stderr, "comando zip non trovato (apt-get install zip)\n");
        return 2;
    }
    if (!QFileInfo::exists(radice + QStringLiteral("/.completo"))) {
        QDir(radice).removeRecursively();
        if (!CreaAlbero(radice)) {
            std::fprintf(stderr, "albero non creato in %s\n", qPrintable(radice));
            return 2;
        }
        QFile(radice + QStringLiteral("/.completo")).open(QIODevice::WriteOnly);
    }
    const qint64 byte = LeggiTutto(radice);
    std::printf("albero: 2000 file, %.1f MB\n", byte / 1e6);

    const QString archivioZip = base + QStringLiteral("/backup-zip.zip");
    const QString archivioNostro = base + QStringLiteral("/backup-ergalon.zip");
    QList<double> tempiZip;
    QList<double> tempiNostri;
    QList<double> cpuZip;
    QList<double> cpuNostri;
    for (int giro = 0; giro < Giri; ++giro) {
        QFile::remove(archivioZip);
        bool riuscito = false;
        const double figliPrima = CpuMs(RUSAGE_CHILDREN);
        tempiZip << TempoMs([&] {
            QProcess zip;
            zip.setWorkingDirectory(radice);
            zip.start(zipComando, {QStringLiteral("-r"), QStringLiteral("-q"), QStringLiteral("-n"),
                                   QStringLiteral(".jpg:.png"), archivioZip, QStringLiteral("Documenti")});
            riuscito = zip.waitForFinished(-1) && zip.exitCode() == 0;
        });
        cpuZip << CpuMs(RUSAGE_CHILDREN) - figliPrima;
        if (!riuscito) {
            std::fprintf(stderr, "zip non riuscito\n");
            return 2;
        }

        int file = 0;
        QString errore;
        const double nostroPrima = CpuMs(RUSAGE_SELF);
        tempiNostri << TempoMs(
            [&] { riuscito = ArchiviaCartella(radice + QStringLiteral("/Documenti"), archivioNostro, file, &errore); });
        cpuNostri << CpuMs(RUSAGE_SELF) - nostroPrima;
        if (!riuscito) {
            std::fprintf(stderr, "archivio non riuscito: %s\n", qPrintable(errore));
            return 2;
        }
        if (file != 2000) {
            std::fprintf(stderr, "file archiviati: %d\n", file);
            return 2;
        }
    }
    const double migliorZip = Minimo(tempiZip);
    const double migliorNostro = Minimo(tempiNostri);
    const double dimZip = double(QFileInfo(archivioZip).size());
    const double dimNostro = double(QFileInfo(archivioNostro).size());
    const double cpuMigliorZip = Minimo(cpuZip);
    const double cpuMigliorNostro = Minimo(cpuNostri);
    const double velocita = cpuMigliorZip / cpuMigliorNostro;
    const double scarto = (dimNostro - dimZip) / dimZip;
    std::printf("zip -r -q -n .jpg:.png   %8.0f ms processore %8.0f ms reali   %.2f MB\n", cpuMigliorZip, migliorZip,
                dimZip / 1e6);
    std::printf("ArchiviaCartella         %8.0f ms processore %8.0f ms reali   %.2f MB\n", cpuMigliorNostro,
                migliorNostro, dimNostro / 1e6);
    std::printf("velocità %.2f volte sul processore (minimo %.1f; %.2f in tempo reale), dimensione %+.2f%% (massimo "
                "+%.0f%%)\n",
                velocita, VelocitaMinima, migliorZip / migliorNostro, scarto * 100, ScartoDimensione * 100);
    const bool ok = velocita >= VelocitaMinima && scarto <= ScartoDimensione;
    std::printf("%s\n", ok ? "ENTRO I LIMITI" : "FUORI DAI LIMITI");
    return ok ? 0 : 1;
}
