#pragma once

#include "data/ElencoCartelle.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <array>

// Colours of the record list.
namespace ColoriCartelle {
inline const QColor Bianco(255, 255, 255);
// Windows' default colour of inactive caption gradients, the pale band of alternate rows.
inline const QColor Pallido(215, 228, 242);
inline const QColor Arancio(255, 106, 0); // suspended verdict, unpaid
inline const QColor Rosso(255, 28, 28);   // unfit
inline const QColor Marrone(193, 77, 0);  // to be paid by the club
} // namespace ColoriCartelle

// One row of the record list. The key is kept as numbers (read back by the commands), the date as a date; the
// texts are those shown. A row without a record (the empty row of an empty list) shows nothing and has key 0/0.
struct RigaCartella
{
    bool vuota = true;
    int numero = 0;
    int anno = 0;
    QDate dataVisita;
    // The texts as read (the list shows "surname name" and the doctor without "Dott. "), kept in one string, each
    // ending where its entry of `fine` says: one allocation per row instead of seven, which a long list frees
    // several times faster.
    enum Testo
    {
        Cognome = 0,
        Nome,
        Sport,
        Idoneita,
        Pagamento,
        Dottore,
        Note,
        NumeroTesti
    };
    QString testi;
    std::array<int, NumeroTesti> fine{};

    QStringView testo(Testo t) const
    {
        const int da = t == 0 ? 0 : fine[t - 1];
        return QStringView(testi).sliced(da, fine[t] - da);
    }
    void ImpostaTesti(const std::array<QString, NumeroTesti>& valori);
    QRgb coloreBase = ColoriCartelle::Bianco.rgb();
    QRgb coloreIdoneita = ColoriCartelle::Bianco.rgb();
    QRgb colorePagamento = ColoriCartelle::Bianco.rgb();
    bool grassettoIdoneita = false;
    bool grassettoPagamento = false;
};
// Moved in memory as a block when a list of rows grows.
Q_DECLARE_TYPEINFO(RigaCartella, Q_RELOCATABLE_TYPE);

// The nine columns of the record list (main window and record search). Colours and bold come through the
// background and font roles; the list is never sorted by the view.
class TModelloCartelle : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonna
    {
        colNumero = 0,
        colAnno,
        colDataVisita,
        colAtleta,
        colSport,
        colIdoneita,
        colPagamento,
        colDottore,
        colNote,
        NumeroColonne
    };

    explicit TModelloCartelle(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

    // The font of the view, so that the bold cells keep its family and size.
    void ImpostaCarattere(const QFont& carattere);

    const RigaCartella& riga(int r) const { return m_righe.at(r); }
    int numero(int r) const;
    int anno(int r) const;

    // Replaces every row (an empty list keeps one empty row) and hands back the old ones, so that the caller can
    // free a long list when it suits it.
    QList<RigaCartella> SostituisciRighe(QList<RigaCartella> righe);
    // Room for this many rows, when a load knows how many are coming.
    void Riserva(int righe);
    // A load in progress queues its rows after the last one without showing them, then shows all those queued at
    // once (a block): the rows are read into the list's own storage and never moved or copied. Rows are queued only
    // while a load runs; the other changes of the list come after it.
    void AccodaRiga(RigaCartella riga);
    void MostraRigheAccodate();
    void ImpostaRiga(int r, const RigaCartella& riga);
    void InserisciRigaVuota(int r);
    void RimuoviRiga(int r);
    void ColoraRiga(int r, const QString& idoneita, const QString& pagamento, const QColor& base);

private:
    QList<RigaCartella> m_righe;
    qsizetype m_accodate = 0; // the last rows of m_righe, not shown yet
    QFont m_grassetto;
};

class QTableView;

// The record grid of the main window and of the search, set up alike: a read-only list (GrigliaElenco), Verdana 8
// for the view and for the model's bold cells, the columns' initial widths.
void PreparaGrigliaCartelle(QTableView* griglia, TModelloCartelle* modello);
// Column "Note" takes the width the other columns leave, at least its initial one (when the grid is resized).
void AdattaColonnaNote(QTableView* griglia);

// Colours a row: the base colour everywhere, the verdict and the payment columns flagged in colour and bold.
// The verdict is compared as stored, the payment after mapping the older codes.
void ColoraRigaCartella(RigaCartella& riga, const QString& idoneita, const QString& pagamento, const QColor& base);
void ColoraRigaCartella(TModelloCartelle& griglia, const QString& idoneita, const QString& pagamento,
                        const QColor& base, int riga);

class SqlQuery;

// Reads the rows of the grid's query: each column's index is resolved once, then a row at a time.
class LettoreRigheCartelle
{
public:
    explicit LettoreRigheCartelle(const SqlQuery& q);
    // The query's current row as the list shows it, coloured; `riga` is its position in the list (the bands).
    RigaCartella leggi(const SqlQuery& q, int riga) const;

private:
    int m_numero, m_anno, m_dataVisita, m_cognome, m_nome, m_sport, m_idoneita, m_pagamento, m_dottore, m_note;
};

// Target row of a load that rebuilds the whole list.
constexpr int TuttaLaGriglia = -1;

// With TuttaLaGriglia empties the list; with a row, empties that row.
void IntestazioniCartelle(TModelloCartelle& griglia, int riga);

// The number of records the list's query returns, the progress window's total. False in *ok when a count failed;
// the progress window is closed and the error shown.
int ContaCartelle(const FiltroCartelle& filtro, bool* ok);

// Loads the records that pass the filter, with the progress window. TuttaLaGriglia rebuilds the list (the first
// row white, then alternately pale): its first rows are shown at once and the others follow in blocks while the
// windows keep repainting; clicks and keys are ignored until the load ends. A row index reloads the record(s)
// found into the rows from that one on. True when the query returned at least one row. A database error is
// shown; the rows read before it stay.
bool CaricaElencoCartelle(TModelloCartelle& griglia, const FiltroCartelle& filtro, int rigaDestinazione);
