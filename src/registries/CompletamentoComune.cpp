#include "registries/CompletamentoComune.h"

#include "registries/Comuni.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>
#include <QKeyEvent>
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
    // Installed after the completer's own filter, so it sees the keys first.
    m_completer->popup()->installEventFilter(this);
}

bool TCompletamentoComune::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Tab takes the town highlighted in the list, as Enter does, and then moves on as Tab does.
    if (oggetto == m_completer->popup() && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        const QModelIndex corrente = m_completer->popup()->currentIndex();
        if ((tasto == Qt::Key_Tab || tasto == Qt::Key_Backtab) && m_completer->popup()->isVisible() &&
            corrente.isValid() && m_completer->popup()->selectionModel()->isSelected(corrente))
            scegli(corrente);
    }
    return QObject::eventFilter(oggetto, evento);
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
    if (comuni.isEmpty() || !m_comune->hasFocus()) {
        m_completer->popup()->hide();
        return;
    }
    // As wide as the longest line ("- non più esistente" included), never narrower than the edit.
    QAbstractItemView* lista = m_completer->popup();
    int larghezza = m_comune->width();
    for (int r = 0; r < m_modello->rowCount(); ++r)
        larghezza = qMax(larghezza, lista->fontMetrics().horizontalAdvance(m_modello->item(r)->text()) + 40);
    m_completer->complete(QRect(0, 0, larghezza, m_comune->height()));
}

void TCompletamentoComune::scegli(const QModelIndex& indice)
{
    if (!indice.isValid())
        return;
    m_comune->setText(indice.data(RuoloNome).toString());
    if (m_provincia)
        m_provincia->setText(indice.data(RuoloProvincia).toString());
    if (m_cap) {
        // A city with several postcodes: the district's is the user's to write, selected so that typing replaces it.
        m_cap->setText(CapDaMostrare(indice.data(RuoloCap).toString(), m_cap->text()));
        m_cap->selectAll();
    }
    emit scelto();
}
