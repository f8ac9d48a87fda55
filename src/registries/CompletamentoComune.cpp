#include "registries/CompletamentoComune.h"

#include "registries/Comuni.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {
enum Ruolo
{
    RuoloNome = Qt::UserRole + 1,
    RuoloProvincia,
    RuoloCap
};
} // namespace

TCompletamentoComune::TCompletamentoComune(QLineEdit* comune, QLineEdit* provincia, QLineEdit* cap, bool storici)
    : QObject(comune), m_comune(comune), m_provincia(provincia), m_cap(cap), m_storici(storici),
      m_modello(new QStandardItemModel(this)), m_completer(new QCompleter(m_modello, this))
{
    // The list is made here for each text typed, so the completer shows it as it is; it is tied to the edit without
    // replacing its text while the user moves in the list.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(comune);
    m_completer->setMaxVisibleItems(12);
    connect(comune, &QLineEdit::textEdited, this, &TCompletamentoComune::aggiorna);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, &TCompletamentoComune::scegli);
}

void TCompletamentoComune::aggiorna(const QString& testo)
{
    m_modello->clear();
    // A failing read shows its message once, through the default display; the edit keeps working without a list.
    const QList<Comune> comuni = ComuniSuggeriti(testo, m_storici, Massimo);
    for (const Comune& c : comuni) {
        auto* voce =
            new QStandardItem(c.storico ? c.descrizione() + QStringLiteral(" - non più esistente") : c.descrizione());
        voce->setData(c.nome, RuoloNome);
        voce->setData(c.provincia, RuoloProvincia);
        voce->setData(c.cap, RuoloCap);
        voce->setEditable(false);
        m_modello->appendRow(voce);
    }
    if (comuni.isEmpty() || !m_comune->hasFocus())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void TCompletamentoComune::scegli(const QModelIndex& indice)
{
    if (!indice.isValid())
        return;
    m_comune->setText(indice.data(RuoloNome).toString());
    if (m_provincia)
        m_provincia->setText(indice.data(RuoloProvincia).toString());
    if (m_cap)
        m_cap->setText(indice.data(RuoloCap).toString());
    emit scelto();
}
