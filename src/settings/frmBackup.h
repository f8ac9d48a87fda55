#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TML_Edit;

// The tab "Backup" of the settings window: the archive's destination, an optional password, the backup with its
// progress, the restore of an archive into a new folder or over the current archive, the import of the previous
// version's archive, and the date of the last backup.
class TTabBackup : public QWidget
{
    Q_OBJECT
public:
    // radice: the central folder as the settings window holds it at the moment of the backup.
    TTabBackup(std::function<QString()> radice, QWidget* parent = nullptr);

    void ProponiNomeBackup();
    void MostraUltimoBackup();
    void PBB_DestBackupClick();
    void PSB_BackupClick();
    void PSB_RipristinaClick();
    // Replaces the program's archive with a backup's content, after a safety copy.
    void PSB_SostituisciClick();
    // Imports the previous version's archive into a new one beside the archive in use and offers to use it.
    void PSB_ImportaArchivioClick();

signals:
    // The database and documents now in use are the restored ones: what the window shows is to be read again.
    void archivioSostituito();
    // The archive now in use is the one just imported, entered as utente.
    void archivioImportato(const QString& utente);

private:
    // Moves the bar and keeps the windows painting; false once the user pressed "Annulla".
    bool AggiornaProgresso(int percento);

    std::function<QString()> m_radice;
    TML_Edit* MLE_DestBackup = nullptr;
    TML_Edit* MLE_PasswordBackup = nullptr;
    TML_Edit* MLE_ConfermaPassword = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* L_UltimoBackup = nullptr;
};

// Asks the password of an encrypted backup (restore and replace ask it themselves, whatever the tab holds).
class TDialogPasswordBackup : public QDialog
{
    Q_OBJECT
public:
    TDialogPasswordBackup(const QString& archivio, QWidget* parent = nullptr);
    TML_Edit* MLE_PasswordArchivio = nullptr;
};

// The password of an encrypted archive, typed by the user; false when the user cancelled.
bool ChiediPasswordBackup(const QString& archivio, QString& password, QWidget* parent);

// Where the safety copy before a replace goes: the folder of the backup destination, unless it lies inside the
// central folder (which the replace rewrites) or does not exist; then beside the central folder.
QString CartellaCopiaSicurezza(const QString& destinazioneBackup, const QString& radice);

// The current user's desktop folder, with a trailing separator (the home folder when there is none).
QString PercorsoDesktop();
