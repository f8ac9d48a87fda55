#include "exams/frmEcocardiogramma.h"

#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>

namespace {
constexpr int RigheColonnaSinistra = 14;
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
    // One edit per declared measure, in the order of the columns.
    const QList<TCampo>& misure = TabellaEcocardiogramma().campi();
    for (int i = 0; i < misure.size(); ++i) {
        TML_Edit* e = NuovaMisura(misure.at(i).controllo);
        e->setMaximumWidth(70);
        ordine << e;
        const bool sinistra = i < RigheColonnaSinistra;
        AggiungiRiga(g, sinistra ? i : i - RigheColonnaSinistra, sinistra ? 0 : 3, misure.at(i).etichetta, e);
    }
    // A gap between the two columns of measures.
    g->setColumnMinimumWidth(2, 24);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);
    // Down the left column, then down the right one.
    OrdinaTab(ordine);
    resize(820, 620);
}

bool ApriEcocardiogramma(int idEsame, TTipoStatoRecord stato)
{
    TF_Ecocardiogramma finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tesaEcocardiogramma);
}
