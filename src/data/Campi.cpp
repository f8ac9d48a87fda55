/*
 * Turns a table's field declarations into row reads, defaults and statements. leggi maps each
 * field of a query row to a value by its kind, and vuoti gives the matching defaults. update and
 * insert pass every value through aggiungiValore, which appends "?" plus a bound value for text
 * kinds and a literal for the others, keeping TIstruzioneSql::sql and valori in step.
 * LeggiVersione and ControllaVersione carry out the VERSIONE check: read at load, then lock, read
 * again and compare at save.
 */
#include "data/Campi.h"

#include "data/Query.h"
#include "data/Utilita.h"

#include <QSqlError>

namespace {
bool ValoreTestuale(TTipoCampo tipo)
{
    return tipo == tcTesto || tipo == tcTestoCombo || tipo == tcCodiceCombo;
}

// A field read through colonnaLettura holds the joined column's text whatever its kind, so its
// default is an empty text, matching what leggi stores for it.
QVariant Vuoto(const TCampo& c)
{
    if (!c.colonnaLettura.isEmpty())
        return QString();
    switch (c.tipo) {
    case tcTesto:
    case tcTestoCombo:
    case tcCodiceCombo:
        return QString();
    case tcIntero:
    case tcIdCombo:
    case tcSiNoCombo:
    case tcCheck:
        return 0;
    case tcDecimale:
        return 0.0;
    case tcData:
        return QDate();
    }
    return QVariant();
}
} // namespace

// Walks the statement character by character, flipping inLetterale at every quote, so a "?" inside
// a literal is kept as written. Example: sql "UPDATE T SET A = ?, B = 'x?'" with valori {"ab"}
// gives "UPDATE T SET A = " + QuotaSQL("ab") + ", B = 'x?'". A "?" beyond the last value stays as
// it is.
QString TIstruzioneSql::testo() const
{
    QString risultato;
    int prossimo = 0;
    bool inLetterale = false;
    for (const QChar c : sql) {
        if (c == u'\'')
            inLetterale = !inLetterale;
        if (c == u'?' && !inLetterale && prossimo < valori.size())
            risultato += QuotaSQL(valori.at(prossimo++).toString());
        else
            risultato += c;
    }
    return risultato;
}

TCampo CampoTesto(const QString& controllo, const QString& colonna, int dimensione, TFiltroCampo filtro)
{
    return {.controllo = controllo, .colonna = colonna, .tipo = tcTesto, .dimensione = dimensione, .filtro = filtro};
}

TCampo CampoIntero(const QString& controllo, const QString& colonna, int dimensione, TFiltroCampo filtro)
{
    return {.controllo = controllo, .colonna = colonna, .tipo = tcIntero, .dimensione = dimensione, .filtro = filtro};
}

// Empty list: empty string. Each pair adds " WHERE " or " AND ", then the column and the decimal
// value.
QString ClausolaChiave(std::initializer_list<std::pair<QString, int>> chiave)
{
    QString condizione;
    for (const auto& [colonna, valore] : chiave) {
        condizione += condizione.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        condizione += colonna + QStringLiteral(" = ") + QString::number(valore);
    }
    return condizione;
}

QString TestoPerArchivio(const QString& testo)
{
    // The common case, a text with no NUL, is returned as given.
    if (!testo.contains(QChar(0)))
        return testo;
    QString pulito = testo;
    pulito.remove(QChar(0));
    return pulito;
}

TTabellaCampi::TTabellaCampi(QString tabella, QList<TCampo> campi, QString dopoSet)
    : m_tabella(std::move(tabella)), m_campi(std::move(campi)), m_dopoSet(std::move(dopoSet))
{
}

// Linear search over the declaration, first match wins; the pointer refers into m_campi and stays
// valid only while this table lives.
const TCampo* TTabellaCampi::campo(const QString& colonna) const
{
    for (const TCampo& c : m_campi) {
        if (c.colonna == colonna)
            return &c;
    }
    return nullptr;
}

// colonnaLettura takes precedence over the kind: that field is read as text from the other column
// but stored under colonna. For the exam outcome, the value under ESITO_ID is the text read from
// ESITO.
TValoriCampi TTabellaCampi::leggi(const SqlQuery& q) const
{
    TValoriCampi valori;
    for (const TCampo& c : m_campi) {
        if (!c.colonnaLettura.isEmpty()) {
            valori.insert(c.colonna, q.testo(c.colonnaLettura));
            continue;
        }
        switch (c.tipo) {
        case tcTesto:
        case tcTestoCombo:
        case tcCodiceCombo:
            valori.insert(c.colonna, q.testo(c.colonna));
            break;
        case tcIntero:
        case tcIdCombo:
        case tcSiNoCombo:
        case tcCheck:
            valori.insert(c.colonna, q.intero(c.colonna));
            break;
        case tcDecimale:
            valori.insert(c.colonna, q.reale(c.colonna));
            break;
        case tcData:
            valori.insert(c.colonna, q.data(c.colonna));
            break;
        }
    }
    return valori;
}

TValoriCampi TTabellaCampi::vuoti() const
{
    TValoriCampi valori;
    for (const TCampo& c : m_campi)
        valori.insert(c.colonna, Vuoto(c));
    return valori;
}

// Texts are always bound. A tcCheck value is normalised, so anything but 1 (for example 2) is
// written as 0. The default branch serves tcIntero, tcIdCombo and tcSiNoCombo as plain decimal
// integers, so a yes/no value of -2 is written as -2.
void TTabellaCampi::aggiungiValore(const TCampo& c, const QVariant& valore, QString& sql, QVariantList& valori) const
{
    if (ValoreTestuale(c.tipo)) {
        sql += u'?';
        valori << TestoPerArchivio(valore.toString());
        return;
    }
    switch (c.tipo) {
    case tcData:
        sql += DataSQL(valore.toDate());
        break;
    case tcDecimale:
        sql += RealeSQL(valore.toDouble());
        break;
    case tcCheck:
        sql += QString::number(valore.toInt() == 1 ? 1 : 0);
        break;
    default:
        sql += QString::number(valore.toInt());
        break;
    }
}

// Every declared field is written, and a column absent from valori gets its Vuoto default. A
// partial valori therefore resets the other columns. condizione is appended verbatim; an empty one
// updates every row.
TIstruzioneSql TTabellaCampi::update(const TValoriCampi& valori, const QString& condizione) const
{
    TIstruzioneSql istruzione;
    istruzione.sql = QStringLiteral("UPDATE ") + m_tabella + QStringLiteral(" SET") + m_dopoSet;
    bool primo = true;
    for (const TCampo& c : m_campi) {
        if (!primo)
            istruzione.sql += QStringLiteral(", ");
        primo = false;
        istruzione.sql += c.colonna + c.assegnazione;
        aggiungiValore(c, valori.contains(c.colonna) ? valori.value(c.colonna) : Vuoto(c), istruzione.sql,
                       istruzione.valori);
    }
    istruzione.sql += condizione;
    return istruzione;
}

// The column list is colonne joined as given, so its order must match the VALUES produced by this
// loop.
TIstruzioneSql TTabellaCampi::insert(const TValoriCampi& valori, const QStringList& colonne) const
{
    TIstruzioneSql istruzione;
    QString valoriSql;
    for (const QString& colonna : colonne) {
        const TCampo* c = campo(colonna);
        Q_ASSERT_X(c, "TTabellaCampi::insert", "column not declared");
        if (!c)
            continue;
        if (!valoriSql.isEmpty())
            valoriSql += QStringLiteral(", ");
        aggiungiValore(*c, valori.contains(colonna) ? valori.value(colonna) : Vuoto(*c), valoriSql, istruzione.valori);
    }
    istruzione.sql = QStringLiteral("INSERT INTO ") + m_tabella + QStringLiteral(" (") +
                     colonne.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + valoriSql + u')';
    return istruzione;
}

int LeggiVersione(const QString& tabella, const QString& condizione, QString* errore)
{
    SqlQuery q;
    // apriSequenziale with only the first row read; a row that is missing and a failed fetch both
    // give -1.
    if (!q.apriSequenziale(QStringLiteral("SELECT VERSIONE FROM ") + tabella + condizione)) {
        if (errore)
            *errore = q.errore();
        return -1;
    }
    return q.next() ? q.intero(0) : -1;
}

// Example: versioneLetta 3 with the locked row now at 4 gives tevModificata. The same row still at
// 3 gives tevInvariata.
TEsitoVersione ControllaVersione(const QString& tabella, const QString& condizione, int versioneLetta, QString* errore)
{
    SqlQuery q;
    if (!q.apriSequenziale(QStringLiteral("SELECT VERSIONE FROM ") + tabella + condizione +
                           QStringLiteral(" WITH LOCK"))) {
        if (errore)
            *errore = q.errore();
        return tevErrore;
    }
    if (!q.next()) {
        // No row, or a failed fetch (a lock conflict surfaces here): tell the two apart.
        const QSqlError fetch = q.query().lastError();
        // SQLCODE -913: the lock waited for another workstation's transaction, which then committed a change
        // or deletion of the row; this transaction cannot see which, but either way the row is not as loaded.
        if (fetch.nativeErrorCode() == QStringLiteral("-913"))
            return tevModificata;
        // Any other error reported by the fetch is a plain failure. Only a fetch with no error at
        // all means the row is gone.
        if (fetch.isValid()) {
            if (errore)
                *errore = q.query().lastError().text().trimmed();
            return tevErrore;
        }
        return tevCancellata;
    }
    return q.intero(0) == versioneLetta ? tevInvariata : tevModificata;
}
