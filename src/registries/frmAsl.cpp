/*
 * Builds the health-authority edit window on the shared registry form, bound to TabellaAsl(): a
 * grid of labelled edits, a town completer that fills province and postcode, and a second lookup
 * when the town field is left, which also catches a town typed without choosing it from the
 * completer. MotiviRifiuto names what keeps a record from being saved, here only an empty
 * description. ApriAsl opens the window through ApriScheda with the key passed in id.
 */
#include "registries/frmAsl.h"

#include "registries/CompletamentoComune.h"
#include "registries/Comuni.h"
#include "registries/Registri.h"
#include "shell/ControlliFinestra.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QGridLayout>

using namespace Qt::StringLiterals;

TF_Asl::TF_Asl(QWidget* parent) : TF_SchedaRegistro(u"TF_Asl"_s, u"Asl"_s, TabellaAsl(), parent)
{
    // The fields are created in the area the base form provides, and the grid is set on that area.
    QWidget* a = AreaCampi();
    auto* g = new QGridLayout(a);
    MLE_Descrizione = Controllo<TML_Edit>(a, u"MLE_Descrizione"_s);
    MLE_ComSlg = Controllo<TML_Edit>(a, u"MLE_ComSlg"_s);
    MLE_PrvSlg = Controllo<TML_Edit>(a, u"MLE_PrvSlg"_s);
    MLE_CapSlg = Controllo<TML_Edit>(a, u"MLE_CapSlg"_s);
    auto* indirizzo = Controllo<TML_Edit>(a, u"MLE_IndSlg"_s);
    auto* telefono = Controllo<TML_Edit>(a, u"MLE_Telefono"_s);
    auto* fax = Controllo<TML_Edit>(a, u"MLE_Fax"_s);
    auto* email = Controllo<TML_Edit>(a, u"MLE_Email"_s);
    auto* referente = Controllo<TML_Edit>(a, u"MLE_NomeRef"_s);
    MLE_PrvSlg->setMaximumWidth(50);
    MLE_CapSlg->setMaximumWidth(80);

    // Town, province and postcode share row 1 at columns 0, 2 and 4; the fields alone on their
    // rows pass 5 as the last argument.
    AggiungiCampo(g, 0, 0, u"Descrizione"_s, MLE_Descrizione, 5);
    AggiungiCampo(g, 1, 0, u"Comune Sede"_s, MLE_ComSlg);
    AggiungiCampo(g, 1, 2, u"Prv. Sede"_s, MLE_PrvSlg);
    AggiungiCampo(g, 1, 4, u"Cap"_s, MLE_CapSlg);
    AggiungiCampo(g, 2, 0, u"Indirizzo"_s, indirizzo, 5);
    AggiungiCampo(g, 3, 0, u"Telefono"_s, telefono);
    AggiungiCampo(g, 3, 2, u"Fax"_s, fax, 3);
    AggiungiCampo(g, 4, 0, u"Email"_s, email, 5);
    AggiungiCampo(g, 5, 0, u"Referente"_s, referente, 5);
    // Column 1 takes the spare width, and row 6, below the last field, takes the spare height so
    // the fields stay at the top.
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);

    // The towns offered while typing; the one chosen fills the province and the postcode.
    new TCompletamentoComune(MLE_ComSlg, MLE_PrvSlg, MLE_CapSlg, false);
    // Runs on leaving the town even when the completer was not used, so a town typed by hand still
    // gets its province and postcode.
    connect(MLE_ComSlg, &TML_Edit::uscita, this, &TF_Asl::MLE_ComSlgExit);
    OrdinaTab({MLE_Descrizione, MLE_ComSlg, MLE_PrvSlg, MLE_CapSlg, indirizzo, telefono, fax, email, referente});
    resize(560, 260);
}

void TF_Asl::MLE_ComSlgExit()
{
    // Only a town typed since it was loaded or looked up is looked up again.
    if (!MLE_ComSlg->isModified())
        return;
    // Cleared before the lookup, so leaving the field again without typing does not look up again.
    MLE_ComSlg->setModified(false);
    // The province shown is the preferred one: of two towns with the same name, the one the user chose stays.
    QString provincia = MLE_PrvSlg->text();
    QString cap;
    const bool trovato = CercaComune(MLE_ComSlg->text(), provincia, cap);
    // When no town is found, province and postcode are both emptied, so no values from an earlier
    // town stay.
    MLE_PrvSlg->setText(trovato ? provincia : QString());
    // CapDaMostrare gets both the found postcode and the one shown, so which of the two is kept is
    // decided there.
    MLE_CapSlg->setText(trovato ? CapDaMostrare(cap, MLE_CapSlg->text()) : QString());
}

QStringList TF_Asl::MotiviRifiuto() const
{
    QStringList motivi;
    // Only the description is required; every other field may stay empty.
    if (MLE_Descrizione->text().isEmpty())
        motivi << u"Descrizione non valorizzata."_s;
    return motivi;
}

bool ApriAsl(TTipoStatoRecord stato, int& id, QWidget* parent)
{
    // Without a parent the active window is used, so the window still has an owner.
    return ApriScheda<TF_Asl>(stato, id, parent ? parent : QApplication::activeWindow());
}
