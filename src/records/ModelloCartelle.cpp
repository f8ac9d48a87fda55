#include "records/ModelloCartelle.h"

#include "data/Costanti.h"
#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "shell/ControlliFinestra.h"
#include "shell/Dialog_CaricamentoInCorso.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlError>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace {
const QStringList Intestazioni = {QStringLiteral("Numero"),    QStringLiteral("Anno"),    QStringLiteral("Data visita"),
                                  QStringLiteral("Atleta"),    QStringLiteral("Sport"),   QStringLiteral("Idoneità"),
                                  QStringLiteral("Pagamento"), QStringLiteral("Dottore"), QStringLiteral("Note")};

// Initial widths of the nine columns of the record list.
const int LarghezzeColonne[] = {55, 50, 80, 175, 125, 90, 130, 120, 97};

// Rows alternate from white: the first data row is white.
QRgb ColoreAlternato(int riga)
{
    static const QRgb bianco = ColoriCartelle::Bianco.rgb();
    static const QRgb pallido = ColoriCartelle::Pallido.rgb();
    return riga % 2 == 0 ? bianco : pallido;
}
} // namespace

void RigaCartella::ImpostaTesti(const std::array<QString, NumeroTesti>& valori)
{
    qsizetype lunghezza = 0;
    for (const QString& v : valori)
        lunghezza += v.size();
    if (lunghezza == 0) {
        testi = QString();
        fine.fill(0);
        return;
    }
    // One allocation and a copy of each text: appending one by one costs several times more per row.
    testi = QString(lunghezza, Qt::Uninitialized);
    QChar* destinazione = testi.data();
    int posizione = 0;
    for (int t = 0; t < NumeroTesti; ++t) {
        const QString& v = valori[t];
        std::copy_n(v.constData(), v.size(), destinazione + posizione);
        posizione += static_cast<int>(v.size());
        fine[t] = posizione;
    }
}

TModelloCartelle::TModelloCartelle(QObject* parent) : QAbstractTableModel(parent), m_righe(1)
{
    m_grassetto.setBold(true);
}

int TModelloCartelle::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size() - m_accodate);
}

int TModelloCartelle::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonne;
}

QVariant TModelloCartelle::data(const QModelIndex& indice, int ruolo) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const RigaCartella& r = m_righe.at(indice.row());
    const int c = indice.column();
    switch (ruolo) {
    case Qt::DisplayRole:
        if (r.vuota)
            return QString();
        switch (c) {
        case colNumero:
            return QString::number(r.numero);
        case colAnno:
            return QString::number(r.anno);
        case colDataVisita:
            return DataInTesto(r.dataVisita);
        case colAtleta: {
            QString atleta = r.testo(RigaCartella::Cognome).toString();
            return atleta.append(u' ').append(r.testo(RigaCartella::Nome));
        }
        case colSport:
            return r.testo(RigaCartella::Sport).toString();
        case colIdoneita:
            return r.testo(RigaCartella::Idoneita).toString();
        case colPagamento:
            return r.testo(RigaCartella::Pagamento).toString();
        case colDottore:
            return r.testo(RigaCartella::Dottore).toString().remove(QStringLiteral("Dott. "));
        case colNote:
            return r.testo(RigaCartella::Note).toString();
        }
        break;
    case Qt::BackgroundRole:
        if (c == colIdoneita)
            return QColor::fromRgb(r.coloreIdoneita);
        if (c == colPagamento)
            return QColor::fromRgb(r.colorePagamento);
        return QColor::fromRgb(r.coloreBase);
    case Qt::FontRole:
        if ((c == colIdoneita && r.grassettoIdoneita) || (c == colPagamento && r.grassettoPagamento))
            return m_grassetto;
        break;
    }
    return QVariant();
}

QVariant TModelloCartelle::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione >= 0 && sezione < NumeroColonne)
        return Intestazioni.at(sezione);
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

void TModelloCartelle::ImpostaCarattere(const QFont& carattere)
{
    m_grassetto = carattere;
    m_grassetto.setBold(true);
}

int TModelloCartelle::numero(int r) const
{
    return r >= 0 && r < rowCount() ? m_righe.at(r).numero : 0;
}

int TModelloCartelle::anno(int r) const
{
    return r >= 0 && r < rowCount() ? m_righe.at(r).anno : 0;
}

void TModelloCartelle::Riserva(int righe)
{
    m_righe.reserve(righe);
}

QList<RigaCartella> TModelloCartelle::SostituisciRighe(QList<RigaCartella> righe)
{
    if (righe.isEmpty())
        righe.resize(1);
    beginResetModel();
    std::swap(m_righe, righe);
    m_accodate = 0;
    endResetModel();
    return righe;
}

void TModelloCartelle::AccodaRiga(RigaCartella riga)
{
    m_righe.append(std::move(riga));
    ++m_accodate;
}

void TModelloCartelle::MostraRigheAccodate()
{
    if (m_accodate == 0)
        return;
    const int primo = rowCount();
    beginInsertRows(QModelIndex(), primo, primo + static_cast<int>(m_accodate) - 1);
    m_accodate = 0;
    endInsertRows();
}

void TModelloCartelle::ImpostaRiga(int r, const RigaCartella& riga)
{
    if (r < 0)
        return;
    if (r >= m_righe.size()) {
        beginInsertRows(QModelIndex(), static_cast<int>(m_righe.size()), r);
        m_righe.resize(r + 1);
        m_righe[r] = riga;
        endInsertRows();
        return;
    }
    m_righe[r] = riga;
    emit dataChanged(index(r, 0), index(r, NumeroColonne - 1));
}

void TModelloCartelle::InserisciRigaVuota(int r)
{
    r = qBound(0, r, static_cast<int>(m_righe.size()));
    beginInsertRows(QModelIndex(), r, r);
    m_righe.insert(r, RigaCartella());
    endInsertRows();
}

void TModelloCartelle::RimuoviRiga(int r)
{
    if (r < 0 || r >= m_righe.size())
        return;
    if (m_righe.size() == 1) {
        // The list always keeps one row, empty when there is nothing to show.
        ImpostaRiga(0, RigaCartella());
        return;
    }
    beginRemoveRows(QModelIndex(), r, r);
    m_righe.removeAt(r);
    endRemoveRows();
}

void TModelloCartelle::ColoraRiga(int r, const QString& idoneita, const QString& pagamento, const QColor& base)
{
    if (r < 0 || r >= m_righe.size())
        return;
    ColoraRigaCartella(m_righe[r], idoneita, pagamento, base);
    emit dataChanged(index(r, 0), index(r, NumeroColonne - 1), {Qt::BackgroundRole, Qt::FontRole});
}

namespace {
// As ColoraRigaCartella, with the payment already mapped to the text shown.
void ColoraRigaMostrata(RigaCartella& riga, const QString& idoneita, const QString& mostrato, QRgb base)
{
    riga.coloreBase = base;
    riga.coloreIdoneita = base;
    riga.grassettoIdoneita = false;
    if (idoneita == QStringLiteral("Sospeso")) {
        riga.coloreIdoneita = ColoriCartelle::Arancio.rgb();
        riga.grassettoIdoneita = true;
    } else if (idoneita == QStringLiteral("Non Idoneo")) {
        riga.coloreIdoneita = ColoriCartelle::Rosso.rgb();
        riga.grassettoIdoneita = true;
    }
    riga.colorePagamento = base;
    riga.grassettoPagamento = false;
    if (mostrato == QStringLiteral("Non pagato")) {
        riga.colorePagamento = ColoriCartelle::Arancio.rgb();
        riga.grassettoPagamento = true;
    } else if (mostrato == QStringLiteral("Da pagare società")) {
        riga.colorePagamento = ColoriCartelle::Marrone.rgb();
        riga.grassettoPagamento = true;
    }
}

} // namespace

void ColoraRigaCartella(RigaCartella& riga, const QString& idoneita, const QString& pagamento, const QColor& base)
{
    ColoraRigaMostrata(riga, idoneita, DescrizioneStatoPagamento(pagamento), base.rgb());
}

void ColoraRigaCartella(TModelloCartelle& griglia, const QString& idoneita, const QString& pagamento,
                        const QColor& base, int riga)
{
    griglia.ColoraRiga(riga, idoneita, pagamento, base);
}

void IntestazioniCartelle(TModelloCartelle& griglia, int riga)
{
    if (riga == TuttaLaGriglia)
        griglia.SostituisciRighe({});
    else
        griglia.ImpostaRiga(riga, RigaCartella());
}

LettoreRigheCartelle::LettoreRigheCartelle(const SqlQuery& q)
    : m_numero(q.indice(QStringLiteral("NUMERO"))), m_anno(q.indice(QStringLiteral("ANNO"))),
      m_dataVisita(q.indice(QStringLiteral("DATAVISITA"))), m_cognome(q.indice(QStringLiteral("COGNOME"))),
      m_nome(q.indice(QStringLiteral("NOME"))), m_sport(q.indice(QStringLiteral("SPORT"))),
      m_idoneita(q.indice(QStringLiteral("IDONEITASTRING"))),
      m_pagamento(q.indice(QStringLiteral("STATOPAGAMENTOSTRING"))), m_dottore(q.indice(QStringLiteral("DOTTORE"))),
      m_note(q.indice(QStringLiteral("DESCRIZIONENONIDONEITA")))
{
}

RigaCartella LettoreRigheCartelle::leggi(const SqlQuery& q, int riga) const
{
    RigaCartella r;
    r.vuota = false;
    r.numero = q.intero(m_numero);
    r.anno = q.intero(m_anno);
    r.dataVisita = q.data(m_dataVisita);
    const QString idoneita = q.testo(m_idoneita);
    const QString pagamento = DescrizioneStatoPagamento(q.testo(m_pagamento));
    r.ImpostaTesti({q.testo(m_cognome), q.testo(m_nome), q.testo(m_sport), idoneita, pagamento, q.testo(m_dottore),
                    q.testo(m_note)});
    ColoraRigaMostrata(r, idoneita, pagamento, ColoreAlternato(riga));
    return r;
}

namespace {
// The rows shown before anything else: more than a screenful, few enough to be read in a few milliseconds.
constexpr int PrimeRighe = 100;
// The later rows reach the view in blocks, at most one a second.
constexpr qint64 IntervalloBlocchiMs = 1000;
// Rows read between two looks at the clocks of the blocks and of the progress window.
constexpr int RigheTraControlli = 64;

// Reads one count; false after showing the error (the progress window closed first, so that the error is not
// shown behind it).
bool LeggiConteggio(const QString& sql, int* valore)
{
    SqlQuery conteggio;
    if (!conteggio.apri(sql)) {
        ChiudiCaricamento();
        MostraErroreDatabase(conteggio.errore());
        return false;
    }
    *valore = conteggio.next() ? conteggio.intero(0) : 0;
    return true;
}

// Beyond this many records outside the visit range, the direct count is the cheaper one.
constexpr int FuoriIntervalloMassimo = 1000;
} // namespace

int ContaCartelle(const FiltroCartelle& filtro, bool* ok)
{
    int totale = 0;
    const QString fuori = ComponiConteggioFuoriIntervallo(filtro, FuoriIntervalloMassimo);
    if (!fuori.isEmpty()) {
        int esclusi = 0;
        *ok = LeggiConteggio(fuori, &esclusi);
        if (!*ok)
            return 0;
        if (esclusi < FuoriIntervalloMassimo) {
            *ok = LeggiConteggio(ComponiConteggioTutteLeCartelle(), &totale);
            return *ok ? qMax(totale - esclusi, 0) : 0;
        }
    }
    *ok = LeggiConteggio(ComponiConteggioCartelle(filtro), &totale);
    return totale;
}

bool CaricaElencoCartelle(TModelloCartelle& griglia, const FiltroCartelle& filtro, int rigaDestinazione)
{
    // Read once, forward only, nothing cached; the grid's own columns, not the statistics' wider set.
    SqlQuery q;
    if (!q.apriSequenziale(ComponiQueryGrigliaCartelle(filtro))) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    const LettoreRigheCartelle lettore(q);

    const bool tutta = rigaDestinazione == TuttaLaGriglia;
    ChiusuraCaricamento chiusura;
    ApriCaricamento(0, QStringLiteral("Caricamento cartelle in corso"));
    // A whole list is shown as soon as its first rows are read; the rest is appended in blocks while the progress
    // window runs. Each step leaves the model whole: the first rows replace the old ones, later ones are appended.
    // After the first rows, the rows are queued straight into the model's storage, sized once the total is known,
    // and shown a block at a time.
    // The total for the progress window. A whole list counts it once its first rows are painted (-1: the count
    // failed and said why; the load stops with the rows it has).
    const auto conta = [&] {
        bool ok = false;
        const int totale = ContaCartelle(filtro, &ok);
        if (!ok)
            return -1;
        ImpostaTotaleCaricamento(totale);
        return totale;
    };
    if (!tutta) {
        const int totale = conta();
        if (totale < 0)
            return false;
        griglia.Riserva(totale);
        IntestazioniCartelle(griglia, rigaDestinazione);
    }
    QList<RigaCartella> righe;      // a whole list: its first rows
    QList<RigaCartella> precedenti; // freed once the first rows are painted, not before
    QElapsedTimer ultimoBlocco;
    bool mostrata = !tutta;
    int r = tutta ? 0 : rigaDestinazione;
    int lette = 0;
    while (q.next()) {
        RigaCartella riga = lettore.leggi(q, r);
        ++r;
        ++lette;
        if (!tutta) {
            griglia.ImpostaRiga(r - 1, riga);
            AggiornaCaricamento(lette);
            continue;
        }
        if (mostrata) {
            griglia.AccodaRiga(std::move(riga));
        } else {
            righe.append(std::move(riga));
        }
        if (!mostrata && lette == PrimeRighe) {
            precedenti = griglia.SostituisciRighe(std::exchange(righe, {}));
            mostrata = true;
            AggiornaCaricamentoSubito(lette);
            // The old rows go now rather than at the end: the rows still to be read take their memory, warm,
            // instead of new pages, and the two lists are never held at once.
            precedenti = {};
            const int totale = conta();
            if (totale < 0)
                return true;
            // Room for every row at once: a growing list would move every row it holds each time it grows.
            griglia.Riserva(totale);
            ultimoBlocco.start();
            continue;
        }
        // The clocks are read every few rows, not per row: two readings cost more than the rest of a row's work.
        if (lette % RigheTraControlli != 0)
            continue;
        // Each block costs the view a new layout and a repaint, so blocks are handed over more seldom than the
        // progress window repaints.
        if (mostrata && ultimoBlocco.elapsed() >= IntervalloBlocchiMs && AggiornamentoDovuto(lette)) {
            griglia.MostraRigheAccodate();
            ultimoBlocco.start();
        }
        AggiornaCaricamento(lette);
    }
    if (tutta) {
        if (mostrata)
            griglia.MostraRigheAccodate();
        else
            precedenti = griglia.SostituisciRighe(std::move(righe));
    }
    if (q.fallita()) {
        // The progress window goes first, so that the error is not shown behind it.
        ChiudiCaricamento();
        MostraErroreDatabase(q.errore());
    }
    return lette > 0;
}

void PreparaGrigliaCartelle(QTableView* griglia, TModelloCartelle* modello)
{
    GrigliaElenco(griglia);
    griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    griglia->horizontalHeader()->setHighlightSections(false);
    const QFont verdana = Verdana8();
    griglia->setFont(verdana);
    modello->ImpostaCarattere(verdana);
    griglia->setModel(modello);
    for (int c = 0; c < TModelloCartelle::NumeroColonne; ++c)
        griglia->setColumnWidth(c, LarghezzeColonne[c]);
}

void AdattaColonnaNote(QTableView* griglia)
{
    int larghezza = griglia->width() - 2 * griglia->frameWidth() -
                    griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, griglia);
    for (int c = 0; c < TModelloCartelle::colNote; ++c)
        larghezza -= griglia->columnWidth(c);
    griglia->setColumnWidth(TModelloCartelle::colNote, qMax(larghezza, LarghezzeColonne[TModelloCartelle::colNote]));
}
