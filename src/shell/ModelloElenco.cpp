/*
 * Keeps every row in m_righe. While a filter is active, shown positions map to real ones through
 * m_visibili, and every public position is a shown one translated by indiceReale. Construction,
 * ImpostaRighe and removing the last row each leave one blank row with key 0 instead of an empty
 * list. Setting a filter rebuilds the visible list and resets the view, while appends and removals
 * report exact row ranges.
 */
#include "shell/ModelloElenco.h"

#include <QColor>

TModelloElenco::TModelloElenco(QList<ColonnaElenco> colonne, QObject* parent)
    : QAbstractTableModel(parent), m_colonne(std::move(colonne))
{
    m_righe.append(RigaElenco{});
    // Bold on the default font until ImpostaCarattere supplies the list's own font.
    m_grassetto.setBold(true);
}

int TModelloElenco::rowCount(const QModelIndex& padre) const
{
    if (padre.isValid())
        return 0;
    return int(m_filtro.attivo() ? m_visibili.size() : m_righe.size());
}

int TModelloElenco::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : int(m_colonne.size());
}

QVariant TModelloElenco::data(const QModelIndex& indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= m_colonne.size())
        return {};
    const ColonnaElenco& c = m_colonne.at(indice.column());
    switch (ruolo) {
    case Qt::DisplayRole: {
        const RigaElenco& r = m_righe.at(indiceReale(indice.row()));
        return indice.column() < r.testi.size() ? r.testi.at(indice.column()) : QString();
    }
    case Qt::UserRole:
        // UserRole gives the record's key, so a view can reach the record from an index alone.
        return id(indice.row());
    case Qt::TextAlignmentRole:
        return c.centrata ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        return c.grassetto ? QVariant(m_grassetto) : QVariant();
    case Qt::ForegroundRole:
    // Both roles read the row's warning. A non-empty one turns the text dark red and serves as its
    // hint, and an empty one gives neither role a value.
    case Qt::ToolTipRole: {
        const QString& avviso = m_righe.at(indiceReale(indice.row())).avviso;
        if (avviso.isEmpty())
            return {};
        return ruolo == Qt::ToolTipRole ? QVariant(avviso) : QVariant(QColor(0xb0, 0, 0));
    }
    default:
        return {};
    }
}

QVariant TModelloElenco::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < m_colonne.size())
        return m_colonne.at(sezione).intestazione;
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

void TModelloElenco::ImpostaCarattere(const QFont& carattere)
{
    m_grassetto = carattere;
    m_grassetto.setBold(true);
}

void TModelloElenco::ImpostaRighe(QList<RigaElenco> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    if (m_righe.isEmpty())
        m_righe.append(RigaElenco{});
    m_filtro = TFiltroElenco();
    m_visibili.clear();
    endResetModel();
}

void TModelloElenco::AggiungiRighe(QList<RigaElenco> righe)
{
    if (righe.isEmpty())
        return;
    // The real position in m_righe that the first new row will take, whether or not a filter is
    // active.
    const int primo = int(m_righe.size());
    if (!m_filtro.attivo()) {
        beginInsertRows(QModelIndex(), primo, primo + int(righe.size()) - 1);
        m_righe.append(std::move(righe));
        endInsertRows();
        return;
    }
    QList<int> mostrate;
    for (int i = 0; i < righe.size(); ++i) {
        const RigaElenco& r = righe.at(i);
        // Only the first cell is matched against the filter, and a row with no texts never shows
        // while filtering.
        if (!r.testi.isEmpty() && m_filtro.corrisponde(r.testi.at(0)))
            mostrate.append(primo + i);
    }
    m_righe.append(std::move(righe));
    if (mostrate.isEmpty())
        return;
    // The matching rows go at the end of the visible list, since they come after every row already
    // there: with 4 shown and 2 matching, rows 4 to 5 are inserted.
    beginInsertRows(QModelIndex(), int(m_visibili.size()), int(m_visibili.size() + mostrate.size()) - 1);
    m_visibili.append(mostrate);
    endInsertRows();
}

void TModelloElenco::AggiornaRiga(int riga, RigaElenco nuova)
{
    if (riga < 0 || riga >= rowCount())
        return;
    m_righe[indiceReale(riga)] = std::move(nuova);
    emit dataChanged(index(riga, 0), index(riga, columnCount() - 1));
}

void TModelloElenco::RimuoviRiga(int riga)
{
    if (riga < 0 || riga >= rowCount())
        return;
    const int reale = indiceReale(riga);
    beginRemoveRows(QModelIndex(), riga, riga);
    m_righe.removeAt(reale);
    if (m_filtro.attivo()) {
        // Removing the real row shifts every later row in m_righe down by one, so each later entry
        // of m_visibili drops by one: {1,4,7} with shown row 1 (real 4) removed leaves {1,6}.
        m_visibili.removeAt(riga);
        for (int i = riga; i < m_visibili.size(); ++i)
            --m_visibili[i];
    }
    endRemoveRows();
    // The last record gone: the list shows its blank row again.
    if (m_righe.isEmpty()) {
        beginResetModel();
        m_righe.append(RigaElenco{});
        // The filter is cleared too, so the blank row shows even though it would match nothing.
        m_filtro = TFiltroElenco();
        m_visibili.clear();
        endResetModel();
    }
}

int TModelloElenco::id(int riga) const
{
    if (riga < 0 || riga >= rowCount())
        return 0;
    return m_righe.at(indiceReale(riga)).id;
}

int TModelloElenco::rigaDiId(int id) const
{
    // A linear scan over the shown rows through id(), so a row hidden by the filter is never
    // found.
    for (int r = 0; r < rowCount(); ++r) {
        if (this->id(r) == id)
            return r;
    }
    return -1;
}

void TModelloElenco::ImpostaFiltro(const TFiltroElenco& filtro)
{
    // When the new filter only narrows the old one, just the rows still shown need testing;
    // otherwise every row is tested again.
    const bool soloVisibili = m_filtro.attivo() && filtro.restringe(m_filtro);
    QList<int> visibili;
    if (filtro.attivo()) {
        const auto prova = [&](int i) {
            const RigaElenco& r = m_righe.at(i);
            if (!r.testi.isEmpty() && filtro.corrisponde(r.testi.at(0)))
                visibili.append(i);
        };
        if (soloVisibili) {
            visibili.reserve(m_visibili.size());
            for (int i : std::as_const(m_visibili))
                prova(i);
        } else {
            for (int i = 0; i < m_righe.size(); ++i)
                prova(i);
        }
    }
    beginResetModel();
    m_filtro = filtro;
    m_visibili = std::move(visibili);
    endResetModel();
}
