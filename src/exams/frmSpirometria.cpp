/*
 * The spirometry window: five measure edits and a spirogram list grouped under "Misure" in the
 * generic exam window's detail area, with a function that opens it for one exam. The constructor
 * only builds and lays out the controls. PreparaControlli fills the list after the base class's
 * own preparation, and the base class loads, checks and saves the values.
 */
#include "exams/frmSpirometria.h"

#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TF_Spirometria::TF_Spirometria(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_Spirometria"));
    setWindowTitle(QStringLiteral("Spirometria"));
    QWidget* area = AreaDettaglio();
    auto* gb = new QGroupBox(QStringLiteral("Misure"), area);
    // The measure edits are made without a parent; they end up inside the group box through its
    // grid.
    MLE_PEF = NuovaMisura(QStringLiteral("MLE_PEF"));
    MLE_FVC = NuovaMisura(QStringLiteral("MLE_FVC"));
    MLE_FEV1 = NuovaMisura(QStringLiteral("MLE_FEV1"));
    MLE_FEV1_FVC = NuovaMisura(QStringLiteral("MLE_FEV1_FVC"));
    MLE_MVV = NuovaMisura(QStringLiteral("MLE_MVV"));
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
    // The spare width goes to an empty column right of the rows, so the edits and their units stay
    // packed on the left.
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

// Opens like the other exam kinds: modal over the active window, true only when the exam was
// saved.
bool ApriSpirometria(int idEsame, TTipoStatoRecord stato)
{
    TF_Spirometria finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaSpirometria);
}
