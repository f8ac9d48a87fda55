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
    MLE_FreqMedia = NuovaMisura(QStringLiteral("MLE_FreqMedia"), tfmInteri);
    MLE_PQ = NuovaMisura(QStringLiteral("MLE_PQ"), tfmNessuno);
    MLE_QT = NuovaMisura(QStringLiteral("MLE_QT"), tfmInteri);
    MLE_QRS = NuovaMisura(QStringLiteral("MLE_QRS"), tfmInteri);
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
    OrdinaTab({MLE_FreqMedia, MLE_PQ, MLE_QT, MLE_QRS});
    resize(520, 420);
}

void TF_ECGRiposo::CaricaDati()
{
    TF_EsameGenerico::CaricaDati();
    if (_statoRecord != tstrModify)
        return;
    TDatiECGRiposo d;
    if (!LeggiECGRiposo(_idEsame, d))
        return;
    MLE_FreqMedia->setText(InteroInCampo(d.frequenzaMedia));
    MLE_PQ->setText(InteroInCampo(d.pq));
    MLE_QT->setText(InteroInCampo(d.qt));
    MLE_QRS->setText(InteroInCampo(d.qrs));
}

bool TF_ECGRiposo::SalvaDati()
{
    bool dettaglio = true;
    if (_statoRecord == tstrModify) {
        TDatiECGRiposo d;
        d.frequenzaMedia = StrToIntZero(MLE_FreqMedia->text());
        d.pq = StrToIntZero(MLE_PQ->text());
        d.qt = StrToIntZero(MLE_QT->text());
        d.qrs = StrToIntZero(MLE_QRS->text());
        dettaglio = SalvaDettaglio(SqlAggiornaECGRiposo(_idEsame, d));
    }
    const bool esame = TF_EsameGenerico::SalvaDati();
    return dettaglio && esame;
}

bool ApriECGRiposo(int idEsame, TTipoStatoRecord stato)
{
    TF_ECGRiposo finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaEcgRiposo);
}
