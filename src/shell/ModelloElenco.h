#pragma once

#include "shell/FiltroElenco.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QStringList>

// One row of a registry list: its cells' texts and the key of its record (0 for the blank row of an empty list).
struct RigaElenco
{
    QStringList testi;
    int id = 0;
    // A fault of the record to point out (the row is shown in red with the text as its hint); "" for none.
    QString avviso = {};
};

struct ColonnaElenco
{
    QString intestazione;
    int larghezza = 100;
    bool centrata = false;
    bool grassetto = false;
};

// The rows of a registry list, held as texts and keys, with the search filter applied in memory: the filter
// hides rows without querying again, and a text typed further only looks at the rows still shown.
class TModelloElenco : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TModelloElenco(QList<ColonnaElenco> colonne, QObject* parent = nullptr);

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

    const QList<ColonnaElenco>& colonne() const { return m_colonne; }
    void ImpostaCarattere(const QFont& carattere);

    // Replaces every row; an empty list shows one blank row (no key), as an empty registry does.
    void ImpostaRighe(QList<RigaElenco> righe);
    // Appends rows read later (a long list arrives in parts, in its order); those the filter hides stay hidden.
    void AggiungiRighe(QList<RigaElenco> righe);
    // Rewrites the row shown at that position (it stays shown even if the filter would now hide it).
    void AggiornaRiga(int riga, RigaElenco nuova);
    void RimuoviRiga(int riga);
    // The key of the row shown at that position; 0 out of range and for the blank row.
    int id(int riga) const;
    const RigaElenco& riga(int riga) const { return m_righe.at(indiceReale(riga)); }
    // The first row shown carrying the key; -1 when none.
    int rigaDiId(int id) const;

    void ImpostaFiltro(const TFiltroElenco& filtro);
    const TFiltroElenco& filtro() const { return m_filtro; }

private:
    int indiceReale(int riga) const { return m_filtro.attivo() ? m_visibili.at(riga) : riga; }

    QList<ColonnaElenco> m_colonne;
    QList<RigaElenco> m_righe;
    QList<int> m_visibili; // with an active filter: the positions in m_righe of the rows shown, in order
    TFiltroElenco m_filtro;
    QFont m_grassetto;
};
