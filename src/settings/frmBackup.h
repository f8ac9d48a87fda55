#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class TML_Edit;

// The tab "Backup" of the settings window: the archive's destination, an optional password, the backup with its
// progress, the restore of an archive into a new folder, and the date of the last backup.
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

private:
    void AggiornaProgresso(int percento);

    std::function<QString()> m_radice;
    TML_Edit* MLE_DestBackup = nullptr;
    TML_Edit* MLE_PasswordBackup = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* L_UltimoBackup = nullptr;
};

// The current user's desktop folder, with a trailing separator (the home folder when there is none).
QString PercorsoDesktop();
