/*
 * Builds the statistics dialog with three tabs: charts of records per year and per doctor, a
 * filtered list of records written to a sheet, and the quarterly Table A or B statistic.
 * ApriStatistiche builds the dialog, fills its lists and draws both charts under a busy cursor,
 * then shows it modally. Its buttons save or print the charts, or fill a copy of a template
 * through a sheet writer that the print settings loaded in InizializzaStatistiche select. Both
 * sheet exports run inside the progress window, whose cancel is checked by the Avanzamento
 * callback and is also handed to the writer. Any message is shown only after that window closes.
 */
#include "statistics/frmStatistiche.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "documents/DocumentiFinestra.h"
#include "services/ScrittoreLibreOffice.h"
#include "shell/ControlliFinestra.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"
#include "statistics/EsportaStatistiche.h"
#include "statistics/FileStatistiche.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {
const QString NessunaCartella = QStringLiteral("Non sono state trovate cartelle con i parametri impostati.");
const QString ErroreEsportazione = QStringLiteral("Problemi occorsi durante l'esportazione del file Excel.");

// The user's stop ends a run before any sheet is kept: both exports delete the template's copy
// when it was already made.
const QString Annullata = QStringLiteral("Elaborazione annullata: il file non è stato scritto.");

// The key "Tutte" carries in the health-authority list: every authority's records.
constexpr int TutteLeAsl = -1;

// The run's account, with the records left out and why in the details.
void MostraRiepilogo(const ContatoriStatistica& contatori, const QString& file)
{
    // A numbered detail line is added for each excluded record; the hint to mend the records and
    // repeat the run is added only when there are any.
    QString testo = RiepilogoStatistica(contatori);
    QStringList dettagli;
    for (const CartellaEsclusa& c : contatori.escluse)
        dettagli << QStringLiteral("Cartella %1/%2 %3: %4").arg(c.numero).arg(c.anno).arg(c.atleta, c.motivo);
    if (!dettagli.isEmpty())
        testo += QStringLiteral("\r\nLe cartelle non contate sono elencate qui sotto e nel foglio \"Cartelle non "
                                "contate\" di ") +
                 file + QStringLiteral(": correggerle e ripetere la statistica.");
    MostraMessaggio(testo, {IDB_OK}, tmsgInformazione, dettagli.join(QStringLiteral("\r\n")), !dettagli.isEmpty());
}

// The progress of a run in the progress window, whose "Annulla" stops it.
AvanzamentoStatistica Avanzamento(const QString& testo)
{
    // testo is captured by value, because the callback outlives this call. With no progress window
    // the label update is skipped, but the refresh and the cancel check still run; once cancelled,
    // the callback returns false and the run stops.
    return [testo](int righe) {
        if (TDialogCaricamentoInCorso* f = FinestraCaricamento())
            f->L_Progressione->setText(testo.arg(righe));
        AggiornaCaricamento(0);
        return !CaricamentoAnnullato();
    };
}

QLabel* Etichetta(const QString& testo, QWidget* buddy)
{
    // The label takes its parent from its field and is linked to it as its buddy.
    auto* l = new QLabel(testo, buddy->parentWidget());
    l->setFont(Verdana8());
    l->setBuddy(buddy);
    return l;
}

// Colours of the first six doctors' slices.
const QColor ColoriFette[] = {QColor(0x7B, 0xB2, 0xCB), QColor(0x00, 0x7D, 0x9D), QColor(0x04, 0x98, 0xC0),
                              QColor(0x91, 0xCC, 0x40), QColor(0x82, 0xB8, 0x3C), QColor(0x65, 0x89, 0x2F)};
} // namespace

// Picks the first of 1, 2, 5, 10, 20, 50… that reaches a fifth of the maximum, giving about five
// ticks: 37 → 7.4 → 10. A maximum of 0 gives 1. The cap returns 10⁹ at most, before potenza × 10
// would overflow an int.
int PassoAsseConteggi(int massimo)
{
    const double grezzo = massimo / 5.0;
    for (int potenza = 1;; potenza *= 10) {
        for (const int fattore : {1, 2, 5}) {
            if (fattore * potenza >= grezzo || potenza > 100000000)
                return fattore * potenza;
        }
    }
}

// Every "Dott. " is removed. A name still longer than 15 characters becomes its first 12 plus
// "...", so 15 in all.
QString EtichettaDottore(const QString& nominativo)
{
    QString etichetta = nominativo;
    etichetta.remove(QStringLiteral("Dott. "));
    if (etichetta.size() > 15)
        etichetta = etichetta.left(12) + QStringLiteral("...");
    return etichetta;
}

// Builds all three tabs. Signals are connected last, once every widget they use exists.
TF_Statistiche::TF_Statistiche(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Statistiche"));
    setWindowTitle(QStringLiteral("Statistiche"));
    setModal(true);
    PC_Statistiche = Controllo<QTabWidget>(this, QStringLiteral("PC_Statistiche"));

    // Charts.
    TS_Statistiche = Controllo<QWidget>(PC_Statistiche, QStringLiteral("TS_Statistiche"));
    Chart1 = Controllo<QChartView>(TS_Statistiche, QStringLiteral("Chart1"));
    Chart2 = Controllo<QChartView>(TS_Statistiche, QStringLiteral("Chart2"));
    // Both views share antialiasing and square corners, so saved and printed images match the
    // screen.
    for (QChartView* v : {Chart1, Chart2}) {
        v->setRenderHint(QPainter::Antialiasing);
        v->chart()->setBackgroundRoundness(0);
    }
    Chart1->chart()->setTitle(QStringLiteral("Cartelle per anno"));
    // The bar chart has a single set, so a legend would add nothing; the pie's legend names the
    // doctors.
    Chart1->chart()->legend()->hide();
    Chart2->chart()->setTitle(QStringLiteral("Cartelle per dottore"));
    Chart2->chart()->legend()->setAlignment(Qt::AlignRight);
    PSB_SalvaGrafici = Bottone(TS_Statistiche, QStringLiteral("PSB_SalvaGrafici"), QStringLiteral("Salva &immagini"),
                               QStyle::SP_DialogSaveButton);
    PSB_StampaGrafici = Bottone(TS_Statistiche, QStringLiteral("PSB_StampaGrafici"), QStringLiteral("S&tampa grafici"),
                                QStyle::SP_FileDialogDetailedView);
    // The two charts side by side in row 0, their buttons right-aligned in row 1 across both
    // columns.
    auto* grafici = new QGridLayout(TS_Statistiche);
    grafici->addWidget(Chart1, 0, 0);
    grafici->addWidget(Chart2, 0, 1);
    auto* bottoniGrafici = new QHBoxLayout;
    bottoniGrafici->addStretch();
    bottoniGrafici->addWidget(PSB_SalvaGrafici);
    bottoniGrafici->addWidget(PSB_StampaGrafici);
    grafici->addLayout(bottoniGrafici, 1, 0, 1, 2);
    PC_Statistiche->addTab(TS_Statistiche, QStringLiteral("Statistiche"));

    // Records list.
    TS_Report = Controllo<QWidget>(PC_Statistiche, QStringLiteral("TS_Report"));
    MLDTE_DaDataVisita = CampoData(TS_Report, QStringLiteral("MLDTE_DaDataVisita"));
    MLDTE_ADataVisita = CampoData(TS_Report, QStringLiteral("MLDTE_ADataVisita"));
    MLDTE_DaDataChiusura = CampoData(TS_Report, QStringLiteral("MLDTE_DaDataChiusura"));
    MLDTE_ADataChiusura = CampoData(TS_Report, QStringLiteral("MLDTE_ADataChiusura"));
    MLCB_Idoneita = Controllo<TML_ComboBox>(TS_Report, QStringLiteral("MLCB_Idoneita"));
    MLCB_StatoPagamento = Controllo<TML_ComboBox>(TS_Report, QStringLiteral("MLCB_StatoPagamento"));
    MLCB_Atleta = Controllo<TML_ComboBox>(TS_Report, QStringLiteral("MLCB_Atleta"));
    MLCB_Societa = Controllo<TML_ComboBox>(TS_Report, QStringLiteral("MLCB_Societa"));
    PSB_Stampa =
        Bottone(TS_Report, QStringLiteral("PSB_Stampa"), QStringLiteral("&Genera"), QStyle::SP_FileDialogContentsView);
    auto* report = new QGridLayout(TS_Report);
    const QList<std::pair<QString, QWidget*>> campiReport = {{QStringLiteral("Da data visita"), MLDTE_DaDataVisita},
                                                             {QStringLiteral("A data visita"), MLDTE_ADataVisita},
                                                             {QStringLiteral("Da data chiusura"), MLDTE_DaDataChiusura},
                                                             {QStringLiteral("A data chiusura"), MLDTE_ADataChiusura},
                                                             {QStringLiteral("Idoneità"), MLCB_Idoneita},
                                                             {QStringLiteral("Stato pagamento"), MLCB_StatoPagamento},
                                                             {QStringLiteral("Atleta"), MLCB_Atleta},
                                                             {QStringLiteral("Società"), MLCB_Societa}};
    // Two fields per row, each label above its field: field i goes to column i % 2, its label to
    // row (i / 2) × 2. For example, i = 5 puts the label at row 4, column 1 and the field at row
    // 5. The eight fields fill rows 0 to 7, so the stretch goes on row 8 and the button on row 9.
    for (int i = 0; i < campiReport.size(); ++i) {
        report->addWidget(Etichetta(campiReport[i].first, campiReport[i].second), (i / 2) * 2, i % 2);
        report->addWidget(campiReport[i].second, (i / 2) * 2 + 1, i % 2);
    }
    report->setRowStretch(8, 1);
    report->addWidget(PSB_Stampa, 9, 1, Qt::AlignRight);
    PC_Statistiche->addTab(TS_Report, QStringLiteral("Stampa elenco cartelle"));

    // Quarterly statistics.
    TS_StatisticaASL = Controllo<QWidget>(PC_Statistiche, QStringLiteral("TS_StatisticaASL"));
    MLCB_Trimestre = Controllo<TML_ComboBox>(TS_StatisticaASL, QStringLiteral("MLCB_Trimestre"));
    MLE_Anno = Controllo<TML_Edit>(TS_StatisticaASL, QStringLiteral("MLE_Anno"));
    // Four digits, within the years DateTrimestre accepts.
    MLE_Anno->setMaxLength(4);
    MLCB_Asl = Controllo<TML_ComboBox>(TS_StatisticaASL, QStringLiteral("MLCB_Asl"));
    MLE_Responsabile = Controllo<TML_Edit>(TS_StatisticaASL, QStringLiteral("MLE_Responsabile"));
    MLE_Responsabile->setMaxLength(100);
    PSB_StatTabA =
        Bottone(TS_StatisticaASL, QStringLiteral("PSB_StatTabA"),
                QStringLiteral("&Genera statistica trimestrale \"Tabella A\""), QStyle::SP_FileDialogContentsView);
    PSB_StatTabB =
        Bottone(TS_StatisticaASL, QStringLiteral("PSB_StatTabB"),
                QStringLiteral("G&enera statistica trimestrale \"Tabella B\""), QStyle::SP_FileDialogContentsView);
    auto* asl = new QGridLayout(TS_StatisticaASL);
    asl->addWidget(Etichetta(QStringLiteral("Trimestre"), MLCB_Trimestre), 0, 0);
    asl->addWidget(Etichetta(QStringLiteral("Anno"), MLE_Anno), 0, 1);
    asl->addWidget(MLCB_Trimestre, 1, 0);
    asl->addWidget(MLE_Anno, 1, 1);
    asl->addWidget(Etichetta(QStringLiteral("Asl"), MLCB_Asl), 2, 0);
    asl->addWidget(MLCB_Asl, 3, 0, 1, 2);
    asl->addWidget(Etichetta(QStringLiteral("Responsabile"), MLE_Responsabile), 4, 0);
    asl->addWidget(MLE_Responsabile, 5, 0, 1, 2);
    asl->setRowStretch(6, 1);
    asl->addWidget(PSB_StatTabA, 7, 0);
    asl->addWidget(PSB_StatTabB, 7, 1);
    PC_Statistiche->addTab(TS_StatisticaASL, QStringLiteral("Stampa statistica ASL"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PC_Statistiche);
    resize(934, 413);
    // The charts tab opens first, since ApriStatistiche draws the charts before showing the
    // dialog.
    PC_Statistiche->setCurrentWidget(TS_Statistiche);

    connect(PSB_StatTabA, &QPushButton::clicked, this, &TF_Statistiche::PSB_StatTabAClick);
    connect(PSB_StatTabB, &QPushButton::clicked, this, &TF_Statistiche::PSB_StatTabBClick);
    connect(PSB_Stampa, &QPushButton::clicked, this, &TF_Statistiche::PSB_StampaClick);
    connect(PSB_SalvaGrafici, &QPushButton::clicked, this, &TF_Statistiche::PSB_SalvaGraficiClick);
    connect(PSB_StampaGrafici, &QPushButton::clicked, this, &TF_Statistiche::PSB_StampaGraficiClick);
}

// Must run before any export: PreparaLavoro and ApplicazioneDisponibile read the m_settingStampe
// loaded here.
void TF_Statistiche::InizializzaStatistiche()
{
    CaricaSettingStampe(m_settingStampe);
    CaricaComboIdoneita(MLCB_Idoneita);
    CaricaComboStatoPagamento(MLCB_StatoPagamento);
    CaricaComboAtleti(MLCB_Atleta);
    CaricaComboSocieta(MLCB_Societa);
    CaricaComboTrimestri(MLCB_Trimestre);
    CaricaComboAsl(MLCB_Asl);
    // A practice that sends every record to one authority counts them all.
    AggiungiVoceCombo(MLCB_Asl, QStringLiteral("Tutte"), TutteLeAsl);
    // The last quarter closed: in the first quarter it belongs to the year before.
    const QDate oggi = Orologio::Oggi();
    MLE_Anno->setText(QString::number(oggi.month() > 3 ? oggi.year() : oggi.year() - 1));
}

// Series and axes are removed first, so a second call replaces the chart instead of stacking axes
// on it.
void TF_Statistiche::GraficoCartellePerAnno()
{
    QChart* grafico = Chart1->chart();
    grafico->removeAllSeries();
    for (QAbstractAxis* asse : grafico->axes())
        grafico->removeAxis(asse);
    auto* serie = new QBarSeries;
    auto* barre = new QBarSet(QStringLiteral("Cartelle"));
    QStringList anni;
    int massimo = 0;
    SqlQuery q;
    // Columns are read by position: 0 is the count, 1 the year. Bar i and label i are appended
    // together, so each bar stays under its year.
    if (q.apriSequenziale(QStringLiteral("SELECT COUNT(*) AS CONTA, ANNO FROM CARTELLE GROUP BY ANNO ORDER BY ANNO")))
        while (q.next()) {
            anni << QString::number(q.intero(1));
            *barre << q.intero(0);
            // The highest count sets the scale of the Y axis.
            massimo = std::max(massimo, q.intero(0));
        }
    serie->append(barre);
    serie->setLabelsVisible(true);
    serie->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    grafico->addSeries(serie);
    auto* asseX = new QBarCategoryAxis;
    asseX->append(anni);
    // A year is read whole or not at all: "2…" says nothing. Many years are written upwards, so that each has the
    // room of the whole label on screen and on the half page it is printed on.
    asseX->setTruncateLabels(false);
    if (anni.size() > 6)
        asseX->setLabelsAngle(-90);
    grafico->addAxis(asseX, Qt::AlignBottom);
    serie->attachAxis(asseX);
    auto* asseY = new QValueAxis;
    // Whole-number ticks (counts of records): a fixed tick count over a small range would label fractions, all
    // shown as the same whole number. Room above the highest bar for its label.
    const int passo = PassoAsseConteggi(massimo);
    // The top is a whole number of steps, with 15% room: 37 → step 10 → ceil(42.55 / 10) = 5 → 50.
    // With no records, 0 gives max(1, 0) = 1, so the range is never empty.
    const int cima = qMax(passo, static_cast<int>(std::ceil(massimo * 1.15 / passo)) * passo);
    asseY->setRange(0, cima);
    asseY->setTickType(QValueAxis::TicksDynamic);
    asseY->setTickAnchor(0);
    asseY->setTickInterval(passo);
    asseY->setLabelFormat(QStringLiteral("%d"));
    grafico->addAxis(asseY, Qt::AlignLeft);
    serie->attachAxis(asseY);
    // A failure is reported after the chart is built; the chart keeps the bars read before it.
    if (q.fallita())
        MostraErroriOccorsi(q.errore());
}

// A pie has no axes, so removing the series is enough to redraw. Records without a doctor join the
// outer join as one group with no name.
void TF_Statistiche::GraficoCartellePerDottore()
{
    QChart* grafico = Chart2->chart();
    grafico->removeAllSeries();
    auto* serie = new QPieSeries;
    SqlQuery q;
    if (q.apriSequenziale(QStringLiteral(
            "SELECT COUNT(*) AS CONTA, DOTTORI.NOMINATIVO AS DOTTORE FROM CARTELLE LEFT OUTER JOIN DOTTORI ON "
            "CARTELLE.DOTTORE_ID = DOTTORI.ID GROUP BY DOTTORI.NOMINATIVO ORDER BY DOTTORI.NOMINATIVO")))
        while (q.next()) {
            QPieSlice* fetta = serie->append(EtichettaDottore(q.testo(1)), q.intero(0));
            // The index of the slice just added; after the sixth, slices keep the series' own
            // colours.
            const qsizetype i = serie->count() - 1;
            if (i < qsizetype(std::size(ColoriFette)))
                fetta->setBrush(ColoriFette[i]);
        }
    grafico->addSeries(serie);
    if (q.fallita())
        MostraErroriOccorsi(q.errore());
}

void TF_Statistiche::DisegnaGrafici(QPainter& pittore, const QRect& area)
{
    // The right chart takes whatever is left, so an odd width loses no pixel: 1001 → 500 and 501.
    const int meta = area.width() / 2;
    Chart1->render(&pittore, QRectF(area.left(), area.top(), meta, area.height()));
    Chart2->render(&pittore, QRectF(area.left() + meta, area.top(), area.width() - meta, area.height()));
}

// Returns the saved paths, or an empty list on any failure; the first failure stops the loop, and
// a file already saved stays on disk.
QStringList TF_Statistiche::SalvaGrafici()
{
    QString errore;
    const QString cartella = CartellaLavoro(&errore);
    if (cartella.isEmpty()) {
        MostraMessaggio(errore, {IDB_OK}, tmsgInformazione);
        return {};
    }
    QStringList file;
    for (const auto& [vista, nome] : {std::pair{Chart1, QStringLiteral("CartellePerAnno.png")},
                                      std::pair{Chart2, QStringLiteral("CartellePerDottore.png")}}) {
        // At least 800 × 600. The view is resized to the image before rendering, so the chart lays
        // out at that size, then put back so the dialog looks unchanged.
        const QSize dimensione = vista->size().expandedTo(QSize(800, 600));
        QImage immagine(dimensione, QImage::Format_ARGB32);
        immagine.fill(Qt::white);
        QPainter pittore(&immagine);
        pittore.setRenderHint(QPainter::Antialiasing);
        const QSize prima = vista->size();
        vista->resize(dimensione);
        vista->render(&pittore);
        // The painter is closed before the view shrinks back and before the image is saved.
        pittore.end();
        vista->resize(prima);
        const QString percorso = cartella + nome;
        if (!immagine.save(percorso, "PNG")) {
            MostraMessaggio(QStringLiteral("Impossibile salvare l'immagine \"%1\".").arg(percorso), {IDB_OK},
                            tmsgInformazione);
            return {};
        }
        file << percorso;
    }
    return file;
}

void TF_Statistiche::StampaGrafici(QPrinter& stampante)
{
    // Set before the painter opens the printer, since the page layout is read for the whole job.
    stampante.setPageOrientation(QPageLayout::Landscape);
    QPainter pittore(&stampante);
    // A printer's painter already has its origin at the paint rectangle's corner, so the rectangle
    // is moved to 0,0 to fill the printable area.
    DisegnaGrafici(pittore, stampante.pageLayout()
                                .paintRectPixels(stampante.resolution())
                                .translated(-stampante.pageLayout().paintRectPixels(stampante.resolution()).topLeft()));
}

void TF_Statistiche::PSB_SalvaGraficiClick()
{
    const QStringList file = SalvaGrafici();
    if (!file.isEmpty())
        MostraMessaggio(QStringLiteral("Grafici salvati:\r\n") + file.join(QStringLiteral("\r\n")), {IDB_OK},
                        tmsgInformazione);
}

void TF_Statistiche::PSB_StampaGraficiClick()
{
    QPrinter stampante(QPrinter::HighResolution);
    QPrintDialog dialogo(&stampante, this);
    if (dialogo.exec() == QDialog::Accepted)
        StampaGrafici(stampante);
}

// Callers treat an empty path as failure, with the reason in errore.
QString TF_Statistiche::PreparaLavoro(const QString& nomeModello, QString& errore)
{
    return PreparaLavoroDaModello(m_settingStampe.PathPrototipi, nomeModello, &errore, m_settingStampe.UtilizzaExcel);
}

bool TF_Statistiche::ApplicazioneDisponibile()
{
    // LibreOffice is needed only when UtilizzaExcel is set. The check runs before the progress
    // window opens, so its message isn't hidden behind that window.
    if (!m_settingStampe.UtilizzaExcel || !ProgrammaLibreOffice().isEmpty())
        return true;
    MostraMessaggio(MessaggioFoglioSenzaLibreOffice(), {IDB_OK}, tmsgInformazione);
    return false;
}

void TF_Statistiche::PSB_StatTabAClick()
{
    GeneraStatisticaTrimestrale(ttstA);
}

void TF_Statistiche::PSB_StatTabBClick()
{
    GeneraStatisticaTrimestrale(ttstB);
}

void TF_Statistiche::GeneraStatisticaTrimestrale(TTabellaStatistica tabella)
{
    // The authority list's "Tutte" entry carries TutteLeAsl (-1). Any other key that isn't
    // positive, a quarter not chosen, or a year that reads as 0 stops here.
    const int trimestre = GetIdCombo(MLCB_Trimestre);
    const int anno = StrToIntZero(MLE_Anno->text());
    const int idAsl = GetIdCombo(MLCB_Asl);
    if (trimestre <= 0 || (idAsl <= 0 && idAsl != TutteLeAsl) || anno == 0) {
        MostraMessaggio(QStringLiteral("Impostare i parametri Trimestre, Anno ed Asl correttamente."), {IDB_OK},
                        tmsgInformazione);
        return;
    }
    QDate primo;
    QDate ultimo;
    // The same check the counting makes, done here so that a bad year is reported before the
    // progress window opens.
    if (!DateTrimestre(trimestre, anno, primo, ultimo)) {
        MostraMessaggio(QStringLiteral("Data inizio e data fine non sono state calcolate correttamente.\r\nContattare "
                                       "l'assistenza tecnica."),
                        {IDB_OK}, tmsgInformazione);
        return;
    }
    if (!ApplicazioneDisponibile())
        return;
    // Told once the progress window is closed: it holds the user's clicks while it shows.
    std::function<void()> messaggio;
    QString file;
    ContatoriStatistica contatori;
    {
        // The inner block bounds the progress window: chiusura lives until its end, and the
        // messages are kept for after it.
        ApriCaricamento(0, QStringLiteral("Statistica trimestrale \"Tabella %1\"").arg(LetteraTabella(tabella)), true);
        ChiusuraCaricamento chiusura;
        QString errore;
        switch (::GeneraStatisticaTrimestrale(tabella, trimestre, anno, contatori, errore,
                                              Avanzamento(QStringLiteral("Cartelle lette: %1")), std::max(0, idAsl))) {
        case tstaCompletata:
            break;
        case tstaNessunaCartella:
            messaggio = [] { MostraMessaggio(NessunaCartella, {IDB_OK}, tmsgInformazione); };
            break;
        case tstaAnnullata:
            messaggio = [] { MostraMessaggio(Annullata, {IDB_OK}, tmsgInformazione); };
            break;
        case tstaParametriErrati:
        case tstaErrore:
            // errore is copied into the message, because the variable ends with the block.
            messaggio = [errore] { MostraErroriOccorsi(errore); };
            break;
        }
        // The sheet is written only after a completed count, including one where every record was
        // excluded.
        if (!messaggio) {
            file = PreparaLavoro(NomeModelloStatistica(LetteraTabella(tabella)), errore);
            // With "Tutte" the authority text is left empty.
            const IntestazioneStatistica intestazione{MLCB_Trimestre->currentText(), MLE_Anno->text(),
                                                      idAsl > 0 ? MLCB_Asl->currentText() : QString(),
                                                      MLE_Responsabile->text(), Orologio::Oggi()};
            const auto foglio = CreaScrittoreFoglio(m_settingStampe.UtilizzaExcel, AnnullamentoCaricamento());
            MessaggioCaricamento(m_settingStampe.UtilizzaExcel ? QStringLiteral("Scrittura del foglio con LibreOffice")
                                                               : QStringLiteral("Scrittura del foglio"));
            AggiornaCaricamentoSubito(0);
            // An empty path (the template copy failed) takes this branch too. The writer's cancel
            // state tells a user stop from a failure.
            if (file.isEmpty() || !ScriviStatistica(*foglio, file, contatori, intestazione, &errore)) {
                if (foglio->annullato()) {
                    QFile::remove(file); // the template's copy, left unfilled
                    messaggio = [] { MostraMessaggio(Annullata, {IDB_OK}, tmsgInformazione); };
                } else {
                    messaggio = [errore] {
                        MostraMessaggio(ErroreEsportazione, {IDB_OK}, tmsgInformazione, errore, true);
                    };
                }
                // Cleared so that no path from a failed or stopped run is kept or opened.
                file.clear();
            }
        }
    }
    if (messaggio) {
        messaggio();
        return;
    }
    // The last written file is remembered before the summary is shown and the file opened.
    m_ultimoFile = file;
    MostraRiepilogo(contatori, file);
    ApriFileQuandoLibero(this, file);
}

// The filter is read from the fields first. The export then runs inside the progress window, and
// its outcome is shown only after the window closes.
void TF_Statistiche::PSB_StampaClick()
{
    FiltroCartelle filtro;
    filtro.idAtleta = GetIdCombo(MLCB_Atleta);
    filtro.idSocieta = GetIdCombo(MLCB_Societa);
    filtro.dataVisitaDa = MLDTE_DaDataVisita->DataValue();
    filtro.dataVisitaA = MLDTE_ADataVisita->DataValue();
    filtro.dataChiusuraDa = MLDTE_DaDataChiusura->DataValue();
    filtro.dataChiusuraA = MLDTE_ADataChiusura->DataValue();
    filtro.idoneita = MLCB_Idoneita->currentText();
    filtro.statoPagamento = MLCB_StatoPagamento->currentText(); // as the list shows it: every stored spelling
    if (!ApplicazioneDisponibile())
        return;
    QString file;
    QString errore;
    // Stays tstaErrore when the template copy fails, so the switch shows PreparaLavoro's reason.
    TEsitoStatistica esito = tstaErrore;
    {
        ApriCaricamento(0,
                        m_settingStampe.UtilizzaExcel ? QStringLiteral("Elenco cartelle (LibreOffice)")
                                                      : QStringLiteral("Elenco cartelle"),
                        true);
        ChiusuraCaricamento chiusura;
        file = PreparaLavoro(NomeModelloElenco(), errore);
        if (!file.isEmpty()) {
            int righe = 0;
            const auto foglio = CreaScrittoreFoglio(m_settingStampe.UtilizzaExcel, AnnullamentoCaricamento());
            // Rows written are reported through the same progress callback as the quarterly run,
            // and its cancel ends the export.
            esito = EsportaElencoCartelle(*foglio, filtro, file, righe, errore,
                                          Avanzamento(QStringLiteral("Cartelle scritte: %1")));
        }
    }
    switch (esito) {
    case tstaCompletata:
        m_ultimoFile = file;
        ApriFileQuandoLibero(this, file);
        return;
    case tstaNessunaCartella:
        MostraMessaggio(NessunaCartella, {IDB_OK}, tmsgInformazione);
        return;
    case tstaAnnullata:
        QFile::remove(file); // the template's copy, left unfilled
        MostraMessaggio(Annullata, {IDB_OK}, tmsgInformazione);
        return;
    case tstaParametriErrati:
    case tstaErrore:
        MostraMessaggio(ErroreEsportazione, {IDB_OK}, tmsgInformazione, errore, true);
        return;
    }
}

// The dialog lives on the stack for the length of exec. The busy cursor covers only the loading of
// lists and charts, not the time the dialog is open.
void ApriStatistiche(QWidget* parent)
{
    TF_Statistiche finestra(parent);
    {
        CursoreOccupato cursore;
        finestra.InizializzaStatistiche();
        finestra.GraficoCartellePerAnno();
        finestra.GraficoCartellePerDottore();
    }
    finestra.exec();
}
