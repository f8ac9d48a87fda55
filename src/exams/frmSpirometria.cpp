#include "exams/frmSpirometria.h"

#include "data/Utilita.h"
#include "data/UtilitaCombo.h"
#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
// Two decimals with a comma and no thousands grouping (a grouping point would not read back as a number).
QString DueDecimali(double valore)
{
    return QString::number(valore, 'f', 2).replace(u'.', u',');
}
} // namespace

TF_Spirometria::TF_Spirometria(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_Spirometria"));
    setWindowTitle(QStringLiteral("Spirometria"));
    QWidget* area = AreaDettaglio();
    auto* gb = new QGroupBox(QStringLiteral("Misure"), area);
    MLE_PEF = NuovaMisura(QStringLiteral("MLE_PEF"), tfmDecimali);
    MLE_FVC = NuovaMisura(QStringLiteral("MLE_FVC"), tfmDecimali);
    MLE_FEV1 = NuovaMisura(QStringLiteral("MLE_FEV1"), tfmDecimali);
    MLE_FEV1_FVC = NuovaMisura(QStringLiteral("MLE_FEV1_FVC"), tfmDecimali);
    MLE_MVV = NuovaMisura(QStringLiteral("MLE_MVV"), tfmDecimali);
    MLCB_Spirografia = new TML_ComboBox(gb);
    MLCB_Spirografia->setObjectName(QStringLiteral("MLCB_Spirografia"));
    MLCB_Spirografia->setMinimumContentsLength(30);
    auto* g = new QGridLayout(gb);
    int riga = 0;
    AggiungiRiga(g, riga++, 0, QStringLiteral("Picco flusso espiratorio (PEF)"), MLE_PEF, QStringLiteral("l/s"));
    AggiungiRiga(g, riga++, 0, QStringLiteral("Capacità vitale forzata (FVC)"), MLE_FVC, QStringLiteral("l"));
    AggiungiRiga(g, riga++, 0, QStringLiteral("Volume espiratorio max (FEV1)"), MLE_FEV1, QStringLiteral("l"));
    AggiungiRiga(g, riga++, 0, QStringLiteral("Indice tiffenau (FEV1/FVC)"), MLE_FEV1_FVC, QStringLiteral("%"));
    AggiungiRiga(g, riga++, 0, QStringLiteral("Ventilazione volontaria max (MVV)"), MLE_MVV, QStringLiteral("l/min"));
    AggiungiRiga(g, riga++, 0, QStringLiteral("Spirografia"), MLCB_Spirografia);
    g->setColumnStretch(3, 1);
    for (TML_Edit* e : {MLE_PEF, MLE_FVC, MLE_FEV1, MLE_FEV1_FVC, MLE_MVV})
        e->setMaximumWidth(80);

    auto* colonna = new QVBoxLayout(area);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(gb);
    OrdinaTab({MLE_PEF, MLE_FVC, MLE_FEV1, MLE_FEV1_FVC, MLE_MVV, MLCB_Spirografia});
    resize(560, 480);
}

void TF_Spirometria::PreparaControlli()
{
    TF_EsameGenerico::PreparaControlli();
    CaricaComboSpirografia(MLCB_Spirografia);
}

void TF_Spirometria::CaricaDati()
{
    TF_EsameGenerico::CaricaDati();
    if (_statoRecord != tstrModify)
        return;
    TDatiSpirometria d;
    if (!LeggiSpirometria(_idEsame, d))
        return;
    MLE_PEF->setText(DueDecimali(d.piccoFlusso));
    MLE_FVC->setText(DueDecimali(d.capacitaVitale));
    MLE_FEV1->setText(DueDecimali(d.volumeEspiratorio));
    MLE_FEV1_FVC->setText(DueDecimali(d.indiceTiffenau));
    MLE_MVV->setText(DueDecimali(d.ventilazioneMassima));
    // A stored code that is no verdict (or "Nullo") shows the empty item.
    if (!d.spirografia.isEmpty())
        MLCB_Spirografia->setCurrentIndex(
            MLCB_Spirografia->findText(DescrizioneDaCodice(Liste::Spirografia(), d.spirografia)));
}

bool TF_Spirometria::SalvaDati()
{
    bool dettaglio = true;
    if (_statoRecord == tstrModify) {
        TDatiSpirometria d;
        d.piccoFlusso = StrToFloatZero(MLE_PEF->text());
        d.capacitaVitale = StrToFloatZero(MLE_FVC->text());
        d.volumeEspiratorio = StrToFloatZero(MLE_FEV1->text());
        d.indiceTiffenau = StrToFloatZero(MLE_FEV1_FVC->text());
        d.ventilazioneMassima = StrToFloatZero(MLE_MVV->text());
        d.spirografia = CodiceDaDescrizione(Liste::Spirografia(), MLCB_Spirografia->currentText());
        dettaglio = SalvaDettaglio(SqlAggiornaSpirometria(_idEsame, d));
    }
    const bool esame = TF_EsameGenerico::SalvaDati();
    return dettaglio && esame;
}

bool ApriSpirometria(int idEsame, TTipoStatoRecord stato)
{
    TF_Spirometria finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaSpirometria);
}
