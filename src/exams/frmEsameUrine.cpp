/*
 * The urine exam window: the generic exam window plus one yes/no list in its detail area, filled
 * in PreparaControlli before the exam loads, and a function that opens the window for one exam.
 */
#include "exams/frmEsameUrine.h"

#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "shell/ML_ComboBox.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>

namespace {
// The value of the empty item of the yes/no list: nothing said.
constexpr int NonIndicato = -2;
} // namespace

TF_EsameUrine::TF_EsameUrine(QWidget* parent) : TF_EsameGenerico(parent)
{
    setObjectName(QStringLiteral("TF_EsameUrine"));
    setWindowTitle(QStringLiteral("Esame Urine"));
    QWidget* area = AreaDettaglio();
    MLCB_CampioneConsegnato = new TML_ComboBox(area);
    MLCB_CampioneConsegnato->setObjectName(QStringLiteral("MLCB_CampioneConsegnato"));
    MLCB_CampioneConsegnato->setMinimumContentsLength(6);
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    AggiungiRiga(g, 0, 0, QStringLiteral("Campione consegnato"), MLCB_CampioneConsegnato);
    // The empty third column takes the spare width, so the list keeps its own size at the left.
    g->setColumnStretch(2, 1);
    OrdinaTab({MLCB_CampioneConsegnato});
    resize(520, 320);
}

void TF_EsameUrine::PreparaControlli()
{
    TF_EsameGenerico::PreparaControlli();
    CaricaComboSiNo(MLCB_CampioneConsegnato);
}

// Runs the window modally over the active window and hands back Apri's result, true only after
// Salva; the window lives on the stack and is gone on return.
bool ApriEsameUrine(int idEsame, TTipoStatoRecord stato)
{
    TF_EsameUrine finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaEsameUrine);
}
