/*
 * Edits one club. The constructor lays out the fields as label and field pairs in a grid, hooks
 * the town box to a completer and to a lookup when focus leaves it, and sets the tab order. On
 * leaving the town box, the province is refilled from the town lookup. A save is refused while the
 * company name is empty. ApriSocieta opens the window through the shared record template.
 */
#include "registries/frmSocieta.h"

#include "registries/CompletamentoComune.h"
#include "registries/Comuni.h"
#include "registries/Registri.h"
#include "shell/ControlliFinestra.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"

#include <QApplication>
#include <QGridLayout>

using namespace Qt::StringLiterals;

TF_Societa::TF_Societa(QWidget* parent) : TF_SchedaRegistro(u"TF_Societa"_s, u"Societa"_s, TabellaSocieta(), parent)
{
    QWidget* a = AreaCampi();
    auto* g = new QGridLayout(a);
    // Only the three boxes read after construction are kept as members; the others stay local to
    // the constructor.
    MLE_RagioneSociale = Controllo<TML_Edit>(a, u"MLE_RagioneSociale"_s);
    MLE_ComSlg = Controllo<TML_Edit>(a, u"MLE_ComSlg"_s);
    MLE_PrvSlg = Controllo<TML_Edit>(a, u"MLE_PrvSlg"_s);
    auto* indirizzo = Controllo<TML_Edit>(a, u"MLE_IndSlg"_s);
    auto* partitaIva = Controllo<TML_Edit>(a, u"MLE_ParIva"_s);
    auto* telefono = Controllo<TML_Edit>(a, u"MLE_Telefono"_s);
    auto* fax = Controllo<TML_Edit>(a, u"MLE_Fax"_s);
    auto* email = Controllo<TML_Edit>(a, u"MLE_Email"_s);
    auto* referente = Controllo<TML_Edit>(a, u"MLE_NomeRef"_s);
    auto* telReferente = Controllo<TML_Edit>(a, u"MLE_TelRef"_s);
    auto* note = Controllo<TML_Memo>(a, u"MLM_Note"_s);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setTabChangesFocus(true);
    MLE_PrvSlg->setMaximumWidth(50);

    AggiungiCampo(g, 0, 0, u"Rag. Sociale"_s, MLE_RagioneSociale, 3);
    AggiungiCampo(g, 1, 0, u"Comune Sede"_s, MLE_ComSlg);
    AggiungiCampo(g, 1, 2, u"Provincia"_s, MLE_PrvSlg);
    AggiungiCampo(g, 2, 0, u"Indirizzo"_s, indirizzo, 3);
    AggiungiCampo(g, 3, 0, u"P.IVA"_s, partitaIva);
    AggiungiCampo(g, 4, 0, u"Telefono"_s, telefono);
    AggiungiCampo(g, 4, 2, u"Fax"_s, fax);
    AggiungiCampo(g, 5, 0, u"Email"_s, email, 3);
    AggiungiCampo(g, 6, 0, u"Referente"_s, referente);
    AggiungiCampo(g, 6, 2, u"Cellulare"_s, telReferente);
    AggiungiCampo(g, 7, 0, u"Note"_s, note, 3);
    // Column 1 and row 7 take the spare space, so the field column widens and the notes box grows
    // with the window.
    g->setColumnStretch(1, 1);
    g->setRowStretch(7, 1);

    // The towns offered while typing; the one chosen fills the province.
    new TCompletamentoComune(MLE_ComSlg, MLE_PrvSlg, nullptr, false);
    // The lookup runs on the edit's own uscita signal rather than on every keystroke.
    connect(MLE_ComSlg, &TML_Edit::uscita, this, &TF_Societa::MLE_ComSlgExit);
    OrdinaTab({MLE_RagioneSociale, MLE_ComSlg, MLE_PrvSlg, indirizzo, partitaIva, telefono, fax, email, referente,
               telReferente, note});
    resize(560, 380);
}

void TF_Societa::MLE_ComSlgExit()
{
    // Only a town typed since it was loaded or looked up is looked up again.
    if (!MLE_ComSlg->isModified())
        return;
    // The flag is cleared before the lookup, so leaving the box again without typing does not
    // repeat the lookup.
    MLE_ComSlg->setModified(false);
    // The province shown is the preferred one: of two towns with the same name, the one the user chose stays.
    QString provincia = MLE_PrvSlg->text();
    QString cap;
    const bool trovato = CercaComune(MLE_ComSlg->text(), provincia, cap);
    // The postal code found is discarded. A town that is not found clears the province instead of
    // leaving one that may belong to a different town.
    MLE_PrvSlg->setText(trovato ? provincia : QString());
}

QStringList TF_Societa::MotiviRifiuto() const
{
    QStringList motivi;
    // The company name is the only required field; an empty list means there is no reason to
    // refuse.
    if (MLE_RagioneSociale->text().isEmpty())
        motivi << u"Ragione sociale non valorizzata."_s;
    return motivi;
}

bool ApriSocieta(TTipoStatoRecord stato, int& id, QWidget* parent)
{
    return ApriScheda<TF_Societa>(stato, id, parent ? parent : QApplication::activeWindow());
}
