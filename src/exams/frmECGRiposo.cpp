/*
 * Builds the resting-ECG window: four measure edits in a "Tracciato" box inside the shared
 * window's detail area, added to the tab chain. Loading, checking and saving are all left to the
 * shared window.
 */
#include "exams/frmECGRiposo.h"

#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TF_ECGRiposo::TF_ECGRiposo(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_ECGRiposo"));
    setWindowTitle(QStringLiteral("ECG Riposo"));
    QWidget* area = AreaDettaglio();
    auto* gb = new QGroupBox(QStringLiteral("Tracciato"), area);
    // The object names must match the controls named in the detail table's declaration for this
    // kind.
    MLE_FreqMedia = NuovaMisura(QStringLiteral("MLE_FreqMedia"));
    MLE_PQ = NuovaMisura(QStringLiteral("MLE_PQ"));
    MLE_QT = NuovaMisura(QStringLiteral("MLE_QT"));
    MLE_QRS = NuovaMisura(QStringLiteral("MLE_QRS"));
    auto* g = new QGridLayout(gb);
    AggiungiRiga(g, 0, 0, QStringLiteral("Frequenza media"), MLE_FreqMedia, QStringLiteral("bpm"));
    AggiungiRiga(g, 1, 0, QStringLiteral("PQ"), MLE_PQ, QStringLiteral("ms"));
    AggiungiRiga(g, 2, 0, QStringLiteral("QT"), MLE_QT, QStringLiteral("ms"));
    AggiungiRiga(g, 3, 0, QStringLiteral("QRS"), MLE_QRS, QStringLiteral("ms"));
    g->setColumnStretch(3, 1);
    for (TML_Edit* e : {MLE_FreqMedia, MLE_PQ, MLE_QT, MLE_QRS})
        e->setMaximumWidth(80);

    auto* colonna = new QVBoxLayout(area);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(gb);
    // Places the four measures between the exam-type button and the note in the tab order.
    OrdinaTab({MLE_FreqMedia, MLE_PQ, MLE_QT, MLE_QRS});
    resize(520, 420);
}

bool ApriECGRiposo(int idEsame, TTipoStatoRecord stato)
{
    // Apri returns true only when Salva succeeded and closed the dialog.
    TF_ECGRiposo finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaEcgRiposo);
}
