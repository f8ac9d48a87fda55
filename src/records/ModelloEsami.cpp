/*
 * Serves a record's exam list to Qt views as a five-column table whose row 0 is the "Obbligatori"
 * heading, put there by the constructor. SostituisciRighe cuts the list back to the RigheFisse
 * rows before appending, and ImpostaRiga and RimuoviRiga refuse any index below RigheFisse, so the
 * heading survives every change. Heading rows get the button colour and the bold font in
 * m_grassetto, which ImpostaCarattere rebuilds from the view's font.
 */
#include "records/ModelloEsami.h"

#include "records/ModelloCartelle.h"

#include <QApplication>
#include <QPalette>

namespace {
const QStringList Intestazioni = {QStringLiteral("Descrizione"), QStringLiteral("Data esame"), QStringLiteral("Esito"),
                                  QStringLiteral("Note"), QStringLiteral("Obbl.")};
}

TModelloEsami::TModelloEsami(QObject* parent) : QAbstractTableModel(parent)
{
    m_righe << Intestazione(QStringLiteral("Obbligatori"));
    m_grassetto.setBold(true);
}

RigaEsame TModelloEsami::Intestazione(const QString& testo)
{
    RigaEsame r;
    r.genere = RigaEsame::Sezione;
    r.descrizione = testo;
    return r;
}

int TModelloEsami::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int TModelloEsami::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant TModelloEsami::data(const QModelIndex& indice, int ruolo) const
{
    // Rejects invalid indexes and child indexes, so the at() below only sees rows in range.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const RigaEsame& r = m_righe.at(indice.row());
    switch (ruolo) {
    case Qt::DisplayRole:
        switch (indice.column()) {
        case colDescrizione:
            return r.descrizione;
        case colDataEsame:
            return r.dataEsame;
        case colEsito:
            return r.esito;
        case colNote:
            return r.note;
        case colObbligatorio:
            return r.obbligatorio;
        }
        // A column outside the enum falls through to the empty QVariant at the end.
        break;
    case Qt::BackgroundRole:
        if (r.genere == RigaEsame::Sezione)
            return QApplication::palette().color(QPalette::Button);
        // Counted with the header as the grid's row 0: odd rows white, even rows pale, so the first exam is pale.
        return indice.row() % 2 == 0 ? ColoriCartelle::Bianco : ColoriCartelle::Pallido;
    case Qt::FontRole:
        if (r.genere == RigaEsame::Sezione)
            return m_grassetto;
        break;
    }
    return QVariant();
}

QVariant TModelloEsami::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < NumeroColonne)
        return Intestazioni.at(sezione);
    // Vertical headers and other roles are left to the base class.
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

void TModelloEsami::ImpostaCarattere(const QFont& carattere)
{
    m_grassetto = carattere;
    // Bold is set again because the assignment replaces the whole font, including the bold set in
    // the constructor.
    m_grassetto.setBold(true);
}

int TModelloEsami::idEsame(int r) const
{
    // Headings and empty rows also give 0, so callers can test the result without checking the
    // row's kind.
    if (r < 0 || r >= m_righe.size() || m_righe.at(r).genere != RigaEsame::Esame)
        return 0;
    return m_righe.at(r).id;
}

void TModelloEsami::SostituisciRighe(const QList<RigaEsame>& righe)
{
    beginResetModel();
    // Example: the heading plus three exams (4 rows) shrink to the heading alone, then the new
    // rows follow it.
    m_righe.resize(RigheFisse);
    m_righe << righe;
    endResetModel();
}

void TModelloEsami::ImpostaRiga(int r, const RigaEsame& riga)
{
    // Row 0 and indexes past the end are ignored silently.
    if (r < RigheFisse || r >= m_righe.size())
        return;
    m_righe[r] = riga;
    emit dataChanged(index(r, 0), index(r, NumeroColonne - 1));
}

void TModelloEsami::RimuoviRiga(int r)
{
    if (r < RigheFisse || r >= m_righe.size())
        return;
    beginRemoveRows(QModelIndex(), r, r);
    m_righe.removeAt(r);
    endRemoveRows();
}
