#include "records/ModelloCartelle.h"

#include "data/Costanti.h"
#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "shell/Dialog_CaricamentoInCorso.h"

#include <QSqlError>

namespace {
const QStringList Intestazioni = {QStringLiteral("Numero"),    QStringLiteral("Anno"),    QStringLiteral("Data visita"),
                                  QStringLiteral("Atleta"),    QStringLiteral("Sport"),   QStringLiteral("Idoneità"),
                                  QStringLiteral("Pagamento"), QStringLiteral("Dottore"), QStringLiteral("Note")};

// Rows alternate from white: the first data row is white.
QColor ColoreAlternato(int riga)
{
    return riga % 2 == 0 ? ColoriCartelle::Bianco : ColoriCartelle::Pallido;
}
} // namespace

TModelloCartelle::TModelloCartelle(QObject* parent) : QAbstractTableModel(parent), m_righe(1)
{
    m_grassetto.setBold(true);
}

int TModelloCartelle::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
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
        case colAtleta:
            return r.atleta;
        case colSport:
            return r.sport;
        case colIdoneita:
            return r.idoneita;
        case colPagamento:
            return r.pagamento;
        case colDottore:
            return r.dottore;
        case colNote:
            return r.note;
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
    return r >= 0 && r < m_righe.size() ? m_righe.at(r).numero : 0;
}

int TModelloCartelle::anno(int r) const
{
    return r >= 0 && r < m_righe.size() ? m_righe.at(r).anno : 0;
}

void TModelloCartelle::SostituisciRighe(QList<RigaCartella> righe)
{
    if (righe.isEmpty())
        righe.resize(1);
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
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

void ColoraRigaCartella(RigaCartella& riga, const QString& idoneita, const QString& pagamento, const QColor& base)
{
    riga.coloreBase = base.rgb();
    riga.coloreIdoneita = base.rgb();
    riga.grassettoIdoneita = false;
    if (idoneita == QStringLiteral("Sospeso")) {
        riga.coloreIdoneita = ColoriCartelle::Arancio.rgb();
        riga.grassettoIdoneita = true;
    } else if (idoneita == QStringLiteral("Non Idoneo")) {
        riga.coloreIdoneita = ColoriCartelle::Rosso.rgb();
        riga.grassettoIdoneita = true;
    }
    riga.colorePagamento = base.rgb();
    riga.grassettoPagamento = false;
    const QString mostrato = DescrizioneStatoPagamento(pagamento);
    if (mostrato == QStringLiteral("Non pagato")) {
        riga.colorePagamento = ColoriCartelle::Arancio.rgb();
        riga.grassettoPagamento = true;
    } else if (mostrato == QStringLiteral("Da pagare società")) {
        riga.colorePagamento = ColoriCartelle::Marrone.rgb();
        riga.grassettoPagamento = true;
    }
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

bool CaricaElencoCartelle(TModelloCartelle& griglia, const FiltroCartelle& filtro, int rigaDestinazione)
{
    // The count first, so that the rows are then read once, forward only, without caching the whole result.
    int totale = 0;
    {
        SqlQuery conteggio;
        if (!conteggio.apri(ComponiConteggioCartelle(filtro))) {
            MostraErroreDatabase(conteggio.errore());
            return false;
        }
        if (conteggio.next())
            totale = conteggio.intero(0);
    }
    SqlQuery q;
    if (!q.apriSequenziale(ComponiQueryCartelle(filtro))) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    const int iNumero = q.indice(QStringLiteral("NUMERO"));
    const int iAnno = q.indice(QStringLiteral("ANNO"));
    const int iDataVisita = q.indice(QStringLiteral("DATAVISITA"));
    const int iCognome = q.indice(QStringLiteral("COGNOME"));
    const int iNome = q.indice(QStringLiteral("NOME"));
    const int iSport = q.indice(QStringLiteral("SPORT"));
    const int iIdoneita = q.indice(QStringLiteral("IDONEITASTRING"));
    const int iPagamento = q.indice(QStringLiteral("STATOPAGAMENTOSTRING"));
    const int iDottore = q.indice(QStringLiteral("DOTTORE"));
    const int iNote = q.indice(QStringLiteral("DESCRIZIONENONIDONEITA"));
    const QString dott = QStringLiteral("Dott. ");

    const bool tutta = rigaDestinazione == TuttaLaGriglia;
    if (!tutta)
        IntestazioniCartelle(griglia, rigaDestinazione);
    QList<RigaCartella> righe;
    if (tutta)
        righe.reserve(totale);

    ChiusuraCaricamento chiusura;
    ApriCaricamento(totale, QStringLiteral("Caricamento cartelle in corso"));
    int r = tutta ? 0 : rigaDestinazione;
    int lette = 0;
    while (q.next()) {
        RigaCartella riga;
        riga.vuota = false;
        riga.numero = q.intero(iNumero);
        riga.anno = q.intero(iAnno);
        riga.dataVisita = q.data(iDataVisita);
        riga.atleta = q.testo(iCognome) + u' ' + q.testo(iNome);
        riga.sport = q.testo(iSport);
        const QString idoneita = q.testo(iIdoneita);
        const QString pagamento = q.testo(iPagamento);
        riga.idoneita = idoneita;
        riga.pagamento = DescrizioneStatoPagamento(pagamento);
        riga.dottore = q.testo(iDottore);
        riga.dottore.remove(dott);
        riga.note = q.testo(iNote);
        ColoraRigaCartella(riga, idoneita, pagamento, ColoreAlternato(r));
        if (tutta)
            righe.append(std::move(riga));
        else
            griglia.ImpostaRiga(r, riga);
        ++r;
        AggiornaCaricamento(++lette);
    }
    if (q.fallita()) {
        // The progress window goes first, so that the error is not shown behind it.
        ChiudiCaricamento();
        MostraErroreDatabase(q.errore());
    }
    if (tutta)
        griglia.SostituisciRighe(std::move(righe));
    return lette > 0;
}
