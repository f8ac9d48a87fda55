#pragma once

#include <QMainWindow>
#include <QStyle>

class QListWidget;
class QTableView;
class QToolButton;

// The main window: the record list and the commands of the program.
class TF_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit TF_Main(QWidget* parent = nullptr);

    // Start-up (login, schema upgrade, first load). False when the program must end.
    bool FormCreate();

    void PSB_NuovoClick();
    void PSB_ModificaClick();
    void PSB_EliminaClick();
    void PSB_RicercaClick();
    void LV_MenuClick(int voce);

    QString m_szIdUtente;
    QString m_szArchivio;

    QTableView* ASG_Cartelle = nullptr;
    QListWidget* LV_Menu = nullptr;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QToolButton* BottoneLaterale(const QString& nome, const QString& testo, QStyle::StandardPixmap icona);
    QToolButton* BottoneComando(const QString& nome, const QString& testo, QStyle::StandardPixmap icona);
    void FunzioneNonDisponibile();
    void EseguiComandoMenu(const QString& didascalia);
};
