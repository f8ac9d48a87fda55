/*
 * The medical-visit window: in the generic exam window's detail area it stacks three group boxes
 * (measures, findings by body system, sight and hearing) and gives the findings box the spare
 * height. Two local helpers build the note boxes and the lists with the settings they share, while
 * the measure edits come from the base class. The choice lists are filled in PreparaControlli
 * after the base class's own preparation and before the exam is loaded, and a free function opens
 * the window modally for one exam.
 */
#include "exams/frmVisitaMedica.h"

#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A findings box whose scroll bar always shows; Tab moves to the next control instead of typing a
// tab, so the tab order set by OrdinaTab runs through the five boxes.
TML_Memo* NuovoReperto(QWidget* parent, const QString& nome)
{
    auto* m = new TML_Memo(parent);
    m->setObjectName(nome);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setTabChangesFocus(true);
    m->setMinimumHeight(60);
    return m;
}

// A list wide enough for twelve characters; its items are loaded later, in PreparaControlli.
TML_ComboBox* NuovaLista(QWidget* parent, const QString& nome)
{
    auto* c = new TML_ComboBox(parent);
    c->setObjectName(nome);
    c->setMinimumContentsLength(12);
    return c;
}
} // namespace

TF_VisitaMedica::TF_VisitaMedica(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_VisitaMedica"));
    setWindowTitle(QStringLiteral("Visita Medica"));
    QWidget* area = AreaDettaglio();

    // Measures and blood pressure.
    auto* gbMisure = new QGroupBox(QStringLiteral("Misure"), area);
    MLE_Statura = NuovaMisura(QStringLiteral("MLE_Statura"));
    // The weight is stored with its decimals (72,5 kg), so its field takes the comma and room for it.
    MLE_Peso = NuovaMisura(QStringLiteral("MLE_Peso"));
    MLE_CirconferenzaAddominale = NuovaMisura(QStringLiteral("MLE_CirconferenzaAddominale"));
    MLCB_Trofismo = NuovaLista(gbMisure, QStringLiteral("MLCB_Trofismo"));
    // Blood pressure is built directly, not through NuovaMisura, so it gets neither the initial
    // "0" nor the key filter and size of the measures.
    MLE_PressRip = new TML_Edit(gbMisure);
    MLE_PressRip->setObjectName(QStringLiteral("MLE_PressRip"));
    for (TML_Edit* e : {MLE_Statura, MLE_Peso, MLE_CirconferenzaAddominale})
        e->setMaximumWidth(60);
    auto* gMisure = new QGridLayout(gbMisure);
    AggiungiRiga(gMisure, 0, 0, QStringLiteral("Statura (cm)"), MLE_Statura);
    AggiungiRiga(gMisure, 0, 2, QStringLiteral("Peso"), MLE_Peso, QStringLiteral("kg"));
    AggiungiRiga(gMisure, 1, 0, QStringLiteral("Circonferenza addominale"), MLE_CirconferenzaAddominale,
                 QStringLiteral("cm"));
    AggiungiRiga(gMisure, 1, 2, QStringLiteral("Trofismo"), MLCB_Trofismo);
    AggiungiRiga(gMisure, 2, 0, QStringLiteral("Pressione a riposo"), MLE_PressRip, QStringLiteral("mmHg"));
    gMisure->setColumnStretch(4, 1);

    // The findings by body system, two to a row.
    auto* gbReperti = new QGroupBox(QStringLiteral("Esame obiettivo"), area);
    MLM_AppLocomotore = NuovoReperto(gbReperti, QStringLiteral("MLM_AppLocomotore"));
    MLM_AppRespTor = NuovoReperto(gbReperti, QStringLiteral("MLM_AppRespTor"));
    MLM_AppCardio = NuovoReperto(gbReperti, QStringLiteral("MLM_AppCardio"));
    MLM_OrgGenAdd = NuovoReperto(gbReperti, QStringLiteral("MLM_OrgGenAdd"));
    MLM_Arti = NuovoReperto(gbReperti, QStringLiteral("MLM_Arti"));
    // Captions on several lines: a Qt label breaks its lines at "\n" alone.
    auto* gReperti = new QGridLayout(gbReperti);
    AggiungiRiga(gReperti, 0, 0, QStringLiteral("App.\nlocomotore"), MLM_AppLocomotore);
    AggiungiRiga(gReperti, 0, 2, QStringLiteral("App.\nrespiratorio\ntorace"), MLM_AppRespTor);
    AggiungiRiga(gReperti, 1, 0, QStringLiteral("App.\ncardiocircol."), MLM_AppCardio);
    AggiungiRiga(gReperti, 1, 2, QStringLiteral("Organi\ngenitali\ne addome"), MLM_OrgGenAdd);
    AggiungiRiga(gReperti, 2, 0, QStringLiteral("Arti"), MLM_Arti);
    // The two note columns share the spare width equally, so side-by-side boxes keep the same
    // width.
    gReperti->setColumnStretch(1, 1);
    gReperti->setColumnStretch(3, 1);

    // Sight and hearing: visual acuity in tenths, natural then corrected, right eye first.
    auto* gbSensi = new QGroupBox(QStringLiteral("Vista e udito"), area);
    MLCB_AcuVis = NuovaLista(gbSensi, QStringLiteral("MLCB_AcuVis"));
    MLE_AVNatDx = NuovaMisura(QStringLiteral("MLE_AVNatDx"));
    MLE_AVNatSx = NuovaMisura(QStringLiteral("MLE_AVNatSx"));
    MLE_AVCorDx = NuovaMisura(QStringLiteral("MLE_AVCorDx"));
    MLE_AVCorSx = NuovaMisura(QStringLiteral("MLE_AVCorSx"));
    MLCB_SensoCromatico = NuovaLista(gbSensi, QStringLiteral("MLCB_SensoCromatico"));
    MLCB_Udito = NuovaLista(gbSensi, QStringLiteral("MLCB_Udito"));
    for (TML_Edit* e : {MLE_AVNatDx, MLE_AVNatSx, MLE_AVCorDx, MLE_AVCorSx})
        e->setMaximumWidth(40);
    // The four acuity edits share one row of their own, each between its caption and "/10", and
    // the row spans all five grid columns below the acuity list.
    auto* acuita = new QHBoxLayout;
    const QList<QPair<QString, TML_Edit*>> occhi = {{QStringLiteral("A.V. nat. dx"), MLE_AVNatDx},
                                                    {QStringLiteral("nat. sx"), MLE_AVNatSx},
                                                    {QStringLiteral("cor. dx"), MLE_AVCorDx},
                                                    {QStringLiteral("cor. sx"), MLE_AVCorSx}};
    for (const auto& [etichetta, campo] : occhi) {
        auto* l = new QLabel(etichetta, gbSensi);
        l->setBuddy(campo);
        acuita->addWidget(l);
        acuita->addWidget(campo);
        acuita->addWidget(new QLabel(QStringLiteral("/10"), gbSensi));
        acuita->addSpacing(12);
    }
    // The trailing stretch keeps the four groups packed to the left instead of spread over the
    // row.
    acuita->addStretch(1);
    auto* gSensi = new QGridLayout(gbSensi);
    AggiungiRiga(gSensi, 0, 0, QStringLiteral("Acuità visiva"), MLCB_AcuVis);
    gSensi->addLayout(acuita, 1, 0, 1, 5);
    AggiungiRiga(gSensi, 2, 0, QStringLiteral("Senso crom."), MLCB_SensoCromatico);
    AggiungiRiga(gSensi, 2, 2, QStringLiteral("Udito"), MLCB_Udito);
    gSensi->setColumnStretch(4, 1);

    auto* colonna = new QVBoxLayout(area);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(gbMisure);
    // Only the findings box has stretch 1, so extra height from resizing goes to the note boxes.
    colonna->addWidget(gbReperti, 1);
    colonna->addWidget(gbSensi);

    // The order follows the layout: the measures box row by row, the findings left to right and
    // top to bottom, then acuity, the four eyes, colour sense and hearing.
    OrdinaTab({MLE_Statura, MLE_Peso, MLE_CirconferenzaAddominale, MLCB_Trofismo, MLE_PressRip, MLM_AppLocomotore,
               MLM_AppRespTor, MLM_AppCardio, MLM_OrgGenAdd, MLM_Arti, MLCB_AcuVis, MLE_AVNatDx, MLE_AVNatSx,
               MLE_AVCorDx, MLE_AVCorSx, MLCB_SensoCromatico, MLCB_Udito});
    resize(760, 720);
}

// The base class prepares first, then the four lists are loaded; all of it runs before the exam's
// values are put in the controls.
void TF_VisitaMedica::PreparaControlli()
{
    TF_EsameGenerico::PreparaControlli();
    CaricaComboTrofismo(MLCB_Trofismo);
    CaricaComboAcuitaVisiva(MLCB_AcuVis);
    CaricaComboSensoCromatico(MLCB_SensoCromatico);
    CaricaComboUdito(MLCB_Udito);
}

// Opens modally over the active window and gives back Apri's result, true only when saved.
bool ApriVisitaMedica(int idEsame, TTipoStatoRecord stato)
{
    TF_VisitaMedica finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaVisitaMedica);
}
