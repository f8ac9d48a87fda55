#include "exams/frmEcocardiogramma.h"

#include "data/Utilita.h"
#include "exams/Esami.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>

namespace {
struct Misura
{
    const char* controllo;
    const char* etichetta;
};

// Controls and captions, in the order of the columns of ESAMIECOCARDIOGRAMMI.
constexpr std::array<Misura, NumeroMisureEcocardiogramma> Misure = {{
    {"MLE_SupCor", "Superficie corporea (mq)"},
    {"MLE_VSX_DTD", "Vent. SX - Diametro T.D. (cm)"},
    {"MLE_VSX_DTS", "Vent. SX - Diametro T.S. (cm)"},
    {"MLE_VSX_SSIV_TD", "Vent. SX - Spessore S.I.V. - T.D. (cm)"},
    {"MLE_VSX_SSIV_TS", "Vent. SX - Spessore S.I.V. - T.S. (cm)"},
    {"MLE_VSX_SPP_TD", "Vent. SX - Spessore P.P. - T.D. (cm)"},
    {"MLE_VSX_SPP_TS", "Vent. SX - Spessore P.P. - T.S. (cm)"},
    {"MLE_VSX_FE", "Vent. SX - F.E. (ellisse s.p.) (cm)"},
    {"MLE_VSX_DTD_SC", "Vent. SX - Diam. T.D. / Sup.C. (cm)"},
    {"MLE_VSX_FA", "Vent. SX - Fraz. Accorciamento (%)"},
    {"MLE_VSX_FSTD_R", "Vent. SX - Spess. T.D. / raggio (cm)"},
    {"MLE_VSX_SIV_PP", "Vent. SX - S.I.V. / P.P. (cm)"},
    {"MLE_VSX_Insp_SIV", "Vent. SX - Inspessimento S.I.V. (cm)"},
    {"MLE_VSX_Insp_PP", "Vent. SX - Inspessimento P.P. (cm)"},
    {"MLE_VSX_Vol_TD", "Vent. SX - Volume T.D. (ml)"},
    {"MLE_VSX_Vol_TS", "Vent. SX - Volume T.S. (ml)"},
    {"MLE_VSX_Gitt_Sist", "Vent. SX - Gittata sistolica (ml)"},
    {"MLE_VSX_Massa_Mioc", "Vent. SX - Massa mioc."},
    {"MLE_VSX_Massa_Vol", "Vent. SX - Massa / Volume (ml)"},
    {"MLE_AtrioSX_Dim_AP", "Atrio SX - Dimensione A.P. (ml)"},
    {"MLE_Aorta_Diam", "Aorta - Diametro"},
    {"MLE_Aorta_Ape_Cusp", "Aorta - Apertura cuspidi"},
    {"MLE_Aorta_AtrioSX_Aorta", "Aorta - Atrio SX / Aorta"},
    {"MLE_Doppler_Aorta", "Doppler - Aorta"},
    {"MLE_Doppler_Mitrale", "Doppler - Mitrale"},
    {"MLE_Doppler_Tricuspide", "Doppler - Tricuspide"},
    {"MLE_Doppler_Polmonare", "Doppler - Polmonare"},
}};
constexpr int RigheColonnaSinistra = 14;
// Room for the decimals ("123,45"); only digits and the comma can be typed, so a point never turns into 0.
constexpr int LunghezzaMisura = 6;
} // namespace

TF_Ecocardiogramma::TF_Ecocardiogramma(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_Ecocardiogramma"));
    setWindowTitle(QStringLiteral("Ecocardiogramma"));
    QWidget* area = AreaDettaglio();
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    QList<QWidget*> ordine;
    for (int i = 0; i < NumeroMisureEcocardiogramma; ++i) {
        const Misura& m = Misure[size_t(i)];
        TML_Edit* e = NuovaMisura(QString::fromLatin1(m.controllo), tfmDecimali, LunghezzaMisura);
        e->setMaximumWidth(70);
        m_misure[size_t(i)] = e;
        ordine << e;
        const bool sinistra = i < RigheColonnaSinistra;
        AggiungiRiga(g, sinistra ? i : i - RigheColonnaSinistra, sinistra ? 0 : 3, QString::fromUtf8(m.etichetta), e);
    }
    // A gap between the two columns of measures.
    g->setColumnMinimumWidth(2, 24);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    // Down the left column, then down the right one.
    OrdinaTab(ordine);
    resize(820, 620);
}

void TF_Ecocardiogramma::CaricaDati()
{
    TF_EsameGenerico::CaricaDati();
    if (_statoRecord != tstrModify)
        return;
    TDatiEcocardiogramma d;
    if (!LeggiEcocardiogramma(_idEsame, d))
        return;
    for (int i = 0; i < NumeroMisureEcocardiogramma; ++i)
        m_misure[size_t(i)]->setText(MisuraInTesto(d.misure[size_t(i)]));
}

bool TF_Ecocardiogramma::SalvaDati()
{
    bool dettaglio = true;
    if (_statoRecord == tstrModify) {
        TDatiEcocardiogramma d;
        for (int i = 0; i < NumeroMisureEcocardiogramma; ++i)
            d.misure[size_t(i)] = StrToFloatZero(m_misure[size_t(i)]->text());
        dettaglio = SalvaDettaglio(SqlAggiornaEcocardiogramma(_idEsame, d));
    }
    const bool esame = TF_EsameGenerico::SalvaDati();
    return dettaglio && esame;
}

bool ApriEcocardiogramma(int idEsame, TTipoStatoRecord stato)
{
    TF_Ecocardiogramma finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaEcocardiogramma);
}
