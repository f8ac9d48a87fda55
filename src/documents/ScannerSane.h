#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <atomic>

class QThread;

// Scanners through SANE. Every SANE session (a device list, an acquisition) runs with the library opened for it
// and closed after it, one session at a time in the process.

// A device: its SANE name (what the settings store) and what the user reads.
struct DispositivoScanner
{
    QString nome;
    QString descrizione;
};

// The devices SANE finds. Blocking: probing the network can take seconds, so a window calls it from a worker or
// behind a busy cursor. False, with the reason in Italian, when SANE cannot be started.
bool ElencaScanner(QList<DispositivoScanner>& dispositivi, QString* errore = nullptr);

struct ParametriScansione
{
    QString dispositivo; // SANE name; empty: the first device found
    int dpi = 200;
    QString sorgente; // e.g. "Automatic Document Feeder"; empty: the device's own choice
};

struct RisultatoScansione
{
    bool riuscita = false;
    bool annullata = false;
    QString errore;       // why it failed, in Italian
    QList<QImage> pagine; // each with its resolution set; after a cancel or a failure, those read whole before it
};

// One acquisition on a worker thread: a flatbed gives one page, a document feeder every page it holds.
class TScannerSane : public QObject
{
    Q_OBJECT
public:
    explicit TScannerSane(QObject* parent = nullptr);
    // Cancels a running acquisition and waits for its thread.
    ~TScannerSane() override;

    // Starts the acquisition; terminata() comes when it is over (also when it fails or is cancelled).
    void Avvia(const ParametriScansione& parametri);
    // Asks the acquisition to stop (the device is stopped at its next block); safe from any thread. The
    // acquisition then ends as cancelled.
    void Annulla();
    bool InCorso() const;
    const RisultatoScansione& Risultato() const { return m_risultato; }

    // Avvia and wait for the end, events processed meanwhile (code without a window, tests).
    RisultatoScansione Acquisisci(const ParametriScansione& parametri);

signals:
    // Page (from 1) and its per cent read.
    void avanzamento(int pagina, int percento);
    void terminata();

private:
    RisultatoScansione Esegui(const ParametriScansione& parametri);

    QThread* m_thread = nullptr;
    RisultatoScansione m_risultato;
    std::atomic<bool> m_annulla{false};
};

// The file a scan of so many pages is saved as: name + ".jpg" for one page, name + ".pdf" for several.
QString FileScansione(const QString& nomeSenzaEstensione, int pagine);
// Saves the pages (FileScansione), replacing a file of that name whole, readable by its owner only. False with
// the reason in *errore.
bool SalvaScansione(const QList<QImage>& pagine, const QString& nomeSenzaEstensione, QString* errore = nullptr);

// The scanner and resolution of the settings (SCANNERGUID, SCANNERDPIX): an empty device means the first one
// found, a resolution not above 0 means 200 dpi.
ParametriScansione ScannerImpostato();
