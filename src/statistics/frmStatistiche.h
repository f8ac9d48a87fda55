#pragma once

#include "data/Costanti.h"
#include "statistics/StatisticaTrimestrale.h"

#include <QDialog>

class QChart;
class QChartView;
class QPainter;
class QPrinter;
class QPushButton;
class QTabWidget;
class QWidget;
class TML_ComboBox;
class TML_DTEdit;
class TML_Edit;

// The statistics window: the two charts, the records list written into a workbook, and the quarterly tables
// for the health authority.
class TF_Statistiche : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Statistiche(QWidget* parent = nullptr);

    void InizializzaStatistiche();
    void GraficoCartellePerAnno();
    void GraficoCartellePerDottore();
    // Both charts side by side on the painter's device (the PNG and the printout).
    void DisegnaGrafici(QPainter& pittore, const QRect& area);
    // The two charts as PNG files in the work folder; the paths, or empty with a message when it fails.
    QStringList SalvaGrafici();
    void StampaGrafici(QPrinter& stampante);

    // The file a run filled last (opened with the desktop's program); empty when none.
    QString UltimoFile() const { return m_ultimoFile; }

    QTabWidget* PC_Statistiche = nullptr;
    QWidget* TS_Statistiche = nullptr;
    QWidget* TS_Report = nullptr;
    QWidget* TS_StatisticaASL = nullptr;
    QChartView* Chart1 = nullptr;
    QChartView* Chart2 = nullptr;
    QPushButton* PSB_SalvaGrafici = nullptr;
    QPushButton* PSB_StampaGrafici = nullptr;
    TML_DTEdit* MLDTE_DaDataVisita = nullptr;
    TML_DTEdit* MLDTE_ADataVisita = nullptr;
    TML_DTEdit* MLDTE_DaDataChiusura = nullptr;
    TML_DTEdit* MLDTE_ADataChiusura = nullptr;
    TML_ComboBox* MLCB_Idoneita = nullptr;
    TML_ComboBox* MLCB_StatoPagamento = nullptr;
    TML_ComboBox* MLCB_Atleta = nullptr;
    TML_ComboBox* MLCB_Societa = nullptr;
    QPushButton* PSB_Stampa = nullptr;
    TML_ComboBox* MLCB_Trimestre = nullptr;
    TML_Edit* MLE_Anno = nullptr;
    TML_ComboBox* MLCB_Asl = nullptr;
    TML_Edit* MLE_Responsabile = nullptr;
    QPushButton* PSB_StatTabA = nullptr;
    QPushButton* PSB_StatTabB = nullptr;

private:
    void PSB_StatTabAClick();
    void PSB_StatTabBClick();
    void PSB_StampaClick();
    void PSB_SalvaGraficiClick();
    void PSB_StampaGraficiClick();
    void GeneraStatisticaTrimestrale(TTabellaStatistica tabella);
    // The template copied into the work folder (for the spreadsheet application also the practice's .ods or .xls
    // template); empty with the reason when it cannot be.
    QString PreparaLavoro(const QString& nomeModello, QString& errore);
    // False, with the message shown, when the settings ask for LibreOffice and it is not installed.
    bool ApplicazioneDisponibile();

    TSettingStampe m_settingStampe;
    QString m_ultimoFile;
};

// Opens the statistics window modally.
void ApriStatistiche(QWidget* parent = nullptr);

// Label of a doctor's slice: every "Dott. " removed; longer than 15 characters, its first 12 and "...".
QString EtichettaDottore(const QString& nominativo);

// The step between the ticks of an axis of counts up to massimo: a round number (1, 2 or 5 times a power of ten), so
// that there are about five ticks and every label is a whole, round count.
int PassoAsseConteggi(int massimo);
