#pragma once

#include "documents/ScannerSane.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window of an acquisition, with its cancel. It starts the acquisition when shown and closes
// itself when the acquisition is over; "Annulla" (or Escape) stops the device (the pages read before it are kept).
class TF_Scansione : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Scansione(const ParametriScansione& parametri, QWidget* parent = nullptr);

    // The acquisition's result; annullata when the user cancelled, whatever the device did meanwhile (with the
    // pages read whole before).
    RisultatoScansione Risultato() const;

    QLabel* L_Messaggio = nullptr;
    QProgressBar* PB_Avanzamento = nullptr;
    QPushButton* PSB_Annulla = nullptr;

    void reject() override;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void Terminata();

    ParametriScansione m_parametri;
    TScannerSane m_scanner;
    bool m_avviata = false;
    bool m_annullata = false;
};

// Scans a document into the folder: its name asked first (TF_NomeFile), then one acquisition after another while
// the user wants more pages of it; one page is saved as name + ".jpg", several as one name + ".pdf". A page that
// does not come (cancelled, failed) leaves the pages before it, which the user may still save. A file of that name
// is replaced only when the user says so; otherwise another name is asked for. The path of the saved file; empty
// when nothing was saved (the reason, if any, already shown).
QString ScansionaDocumento(const QString& cartella, QWidget* parent = nullptr);

// Fills a combo with the scanners SANE finds (text: what the user reads; data: the SANE name the settings store),
// with the busy cursor meanwhile. False, with the reason in *errore, when SANE cannot list them.
bool CaricaScanner(QComboBox* combo, QString* errore = nullptr);
