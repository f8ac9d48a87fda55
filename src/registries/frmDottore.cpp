/*
 * Builds the doctor edit window on the shared registry form, bound to TabellaDottori(). It has a
 * single name field, which must not be empty for a save, and ApriDottore opens it.
 */
#include "registries/frmDottore.h"

#include "registries/Registri.h"
#include "shell/ControlliFinestra.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QGridLayout>

using namespace Qt::StringLiterals;

TF_Dottore::TF_Dottore(QWidget* parent) : TF_SchedaRegistro(u"TF_Dottore"_s, u"Dottore"_s, TabellaDottori(), parent)
{
    QWidget* a = AreaCampi();
    auto* g = new QGridLayout(a);
    MLE_Nominativo = Controllo<TML_Edit>(a, u"MLE_Nominativo"_s);
    AggiungiCampo(g, 0, 0, u"Nominativo"_s, MLE_Nominativo);
    g->setColumnStretch(1, 1);
    // Row 1 is empty and takes the spare height, which keeps the name field at the top.
    g->setRowStretch(1, 1);
    OrdinaTab({MLE_Nominativo});
    resize(400, 110);
}

QStringList TF_Dottore::MotiviRifiuto() const
{
    QStringList motivi;
    if (MLE_Nominativo->text().isEmpty())
        motivi << u"Nominativo non valorizzato."_s;
    return motivi;
}

bool ApriDottore(TTipoStatoRecord stato, int& id, QWidget* parent)
{
    return ApriScheda<TF_Dottore>(stato, id, parent ? parent : QApplication::activeWindow());
}
