/*
 * Wraps QSqlQuery for the program's Firebird connection. Each run method notifies the test probe,
 * then hands its statement as a lambda to conRipresa. That method checks the connection
 * generation, runs the statement and, on a lost connection, reopens once and retries unless a
 * transaction is active. Failures fill m_errore and m_codiceErrore through fallito. Successful
 * SELECTs index their column names, so the typed getters read by index and map NULL to the
 * program's defaults. PianoIstruzione asks the client library for a prepared statement's plan, and
 * LeggiRigaUnica combines apri, numeroRighe and the error display for single-row reads.
 */
#include "data/Query.h"

#include "data/Notifica.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <ibase.h>
#include <utility>

namespace {
// A function-local static, so one probe is shared by every SqlQuery object.
std::function<void(const QString&)>& Sonda()
{
    static std::function<void(const QString&)> sonda;
    return sonda;
}
} // namespace

void SqlQuery::ImpostaSonda(std::function<void(const QString&)> sonda)
{
    Sonda() = std::move(sonda);
}

void SqlQuery::AvvisaSonda(const QString& sql)
{
    if (!Sonda())
        return;
    // A probe that runs statements of its own (another workstation's) is not probed again.
    const std::function<void(const QString&)> sonda = std::exchange(Sonda(), nullptr);
    sonda(sql);
    // If the probe installed another probe while it ran, that one is kept; otherwise the original
    // goes back.
    if (!Sonda())
        Sonda() = sonda;
}

namespace {
// The program's connection as it is: a closed one is opened by the first statement, which then reports why it
// could not be.
QSqlDatabase ConnessioneProgramma()
{
    // Called only so that the data module exists before its named connection is looked up.
    DataModule();
    // With false, the connection is not opened here. pronta opens it, so the failing statement
    // carries the reason.
    return QSqlDatabase::database(QLatin1String(TDataModuleErgalon::NomeConnessione), false);
}
} // namespace

SqlQuery::SqlQuery() : SqlQuery(ConnessioneProgramma()) {}

SqlQuery::SqlQuery(const QSqlDatabase& db)
    : m_query(db), m_programma(db.connectionName() == QLatin1String(TDataModuleErgalon::NomeConnessione))
{
    m_query.setForwardOnly(true);
    // A closed connection leaves m_generazione at -1, so pronta rebuilds m_query once the
    // connection has been opened.
    if (m_programma && db.isOpen())
        m_generazione = DataModule().generazione();
}

bool SqlQuery::pronta()
{
    // A connection other than the program's is used as it is, with no opening and no generation
    // check.
    if (!m_programma)
        return true;
    TDataModuleErgalon& modulo = DataModule();
    // A failed open leaves its reason in m_errore through the pointer.
    if (!modulo.aperta() && !modulo.apri(&m_errore))
        return false;
    if (m_generazione != modulo.generazione()) {
        // Made before the connection was (re)opened: its statement would go to the old one.
        m_query = QSqlQuery(modulo.dbErgalon());
        m_generazione = modulo.generazione();
        // The new QSqlQuery holds no prepared statement, so esegui must prepare again.
        m_preparata.clear();
    }
    return true;
}

bool SqlQuery::conRipresa(const std::function<bool()>& azione)
{
    // Cleared first so that fallita() reflects only this statement.
    m_errore.clear();
    m_codiceErrore.clear();
    // azione runs at most twice. Example: exec fails, connessionePersa reports the link down, no
    // transaction is open and riapri succeeds. pronta then sees a new generation, rebuilds
    // m_query, and azione runs again on it.
    if (!pronta())
        return false;
    if (azione())
        return true;
    fallito();
    QString motivo;
    // An ordinary error on a live connection returns here with the engine's text from fallito.
    if (!m_programma || !DataModule().connessionePersa(&motivo))
        return false;
    // Inside a TransazioneSql there is no reopening: the action fails with the archive reported
    // unreachable.
    if (TransazioneSql::attiva() || !DataModule().riapri(&motivo)) {
        m_errore = ArchivioIrraggiungibile(motivo);
        return false;
    }
    // The reopen worked, so the first failure's text is dropped before the second try.
    m_errore.clear();
    if (!pronta())
        return false;
    if (azione())
        return true;
    fallito();
    // Only a second loss replaces the text; an ordinary error on the retry keeps fallito's
    // message.
    if (DataModule().connessionePersa(&motivo))
        m_errore = ArchivioIrraggiungibile(motivo);
    return false;
}

bool SqlQuery::next()
{
    if (m_query.next())
        return true;
    if (m_query.lastError().isValid()) {
        fallito();
        QString motivo;
        // A read error from a lost connection is reported as the archive being unreachable,
        // without a retry.
        if (m_programma && DataModule().connessionePersa(&motivo))
            m_errore = ArchivioIrraggiungibile(motivo);
    }
    return false;
}

// An empty driver text falls back to databaseText, and the result goes through SpiegaErroreMotore.
// The native code is kept for chiaveDuplicata. The method always returns false.
bool SqlQuery::fallito()
{
    m_codiceErrore = m_query.lastError().nativeErrorCode();
    m_errore = m_query.lastError().text().trimmed();
    if (m_errore.isEmpty())
        m_errore = m_query.lastError().databaseText();
    m_errore = SpiegaErroreMotore(m_errore);
    return false;
}

void SqlQuery::indicizzaColonne()
{
    // Keys are upper-cased, as indice does with its argument, so lookups ignore case. insert
    // overwrites, so a repeated column name keeps its last index.
    m_colonne.clear();
    const QSqlRecord r = m_query.record();
    for (int i = 0; i < r.count(); ++i)
        m_colonne.insert(r.fieldName(i).toUpper(), i);
}

bool SqlQuery::chiaveDuplicata() const
{
    // SQLCODE -803: violation of a PRIMARY or UNIQUE KEY constraint.
    return m_codiceErrore == QStringLiteral("-803");
}

bool SqlQuery::apri(const QString& sql)
{
    AvvisaSonda(sql);
    const bool ok = conRipresa([&] {
        // Forward-only cannot be rewound; the row count needs a second pass, so keep the result scrollable.
        m_query.setForwardOnly(false);
        return m_query.exec(sql);
    });
    // Columns are indexed only on success; after a failure m_colonne still holds the previous
    // result's names.
    if (ok)
        indicizzaColonne();
    return ok;
}

bool SqlQuery::apriConValori(const QString& sql, const QVariantList& valori, bool sequenziale)
{
    AvvisaSonda(sql);
    const bool ok = conRipresa([&] {
        m_query.setForwardOnly(sequenziale);
        if (!m_query.prepare(sql))
            return false;
        // prepare replaced the statement, so the text remembered by esegui no longer matches what
        // m_query holds.
        m_preparata.clear();
        // Values bind by position: valori[0] goes to the first ?, valori[1] to the second, and so
        // on.
        for (int i = 0; i < valori.size(); ++i)
            m_query.bindValue(i, valori.at(i));
        return m_query.exec();
    });
    if (ok)
        indicizzaColonne();
    return ok;
}

bool SqlQuery::apri(const QString& sql, const QVariantList& valori)
{
    return apriConValori(sql, valori, false);
}

bool SqlQuery::apriSequenziale(const QString& sql)
{
    AvvisaSonda(sql);
    const bool ok = conRipresa([&] {
        // Forward-only, for results read once from the first row to the last.
        m_query.setForwardOnly(true);
        return m_query.exec(sql);
    });
    if (ok)
        indicizzaColonne();
    return ok;
}

bool SqlQuery::apriSequenziale(const QString& sql, const QVariantList& valori)
{
    return apriConValori(sql, valori, true);
}

bool SqlQuery::esegui(const QString& sql)
{
    AvvisaSonda(sql);
    return conRipresa([&] { return m_query.exec(sql); });
}

bool SqlQuery::esegui(const QString& sql, const QVariantList& valori)
{
    AvvisaSonda(sql);
    const bool ok = conRipresa([&] {
        // The same text run again skips prepare and only rebinds, so a bulk load prepares once.
        // pronta and apriConValori clear m_preparata whenever m_query holds another statement.
        if (m_preparata != sql) {
            if (!m_query.prepare(sql))
                return false;
            m_preparata = sql;
        }
        for (int i = 0; i < valori.size(); ++i)
            m_query.bindValue(i, valori.at(i));
        return m_query.exec();
    });
    // A SELECT with bound values is read by column name like any other.
    if (ok && m_query.isSelect())
        indicizzaColonne();
    return ok;
}

int SqlQuery::numeroRighe()
{
    const int posizione = m_query.at();
    int n = 0;
    // at() is zero-based, so a last row at position 41 gives 42 rows. An empty result leaves n at
    // 0.
    if (m_query.last())
        n = m_query.at() + 1;
    // A row that fails to be read ends the pass early, on the last good row, with the error kept.
    if (m_query.lastError().isValid())
        fallito();
    // The earlier position is restored, or BeforeFirstRow when reading had not started (at()
    // negative).
    if (posizione < 0)
        m_query.seek(QSql::BeforeFirstRow);
    else
        m_query.seek(posizione);
    return n;
}

bool SqlQuery::vuota()
{
    return numeroRighe() == 0;
}

int SqlQuery::indice(const QString& colonna) const
{
    // An unknown name gives -1. value(-1) returns an invalid QVariant, which isNull reports, so
    // the getters give their null values.
    return m_colonne.value(colonna.toUpper(), -1);
}

QString SqlQuery::testo(int indice) const
{
    const QVariant v = m_query.value(indice);
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QByteArray: // text blobs come as the bytes of the UTF-8 connection
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // A timestamp keeps only its date part.
        return DataInTesto(v.toDate());
    case QMetaType::Double:
        // Shortest form with a comma decimal: 2.5 gives "2,5", and 3.0 gives "3".
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
    default:
        return v.toString();
    }
}

int SqlQuery::intero(int indice) const
{
    const QVariant v = m_query.value(indice);
    if (v.isNull())
        return 0;
    // The cast truncates toward zero: 2.9 gives 2, and -2.9 gives -2.
    if (v.typeId() == QMetaType::Double)
        return static_cast<int>(v.toDouble());
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray()).trimmed().toInt();
    return v.toInt();
}

double SqlQuery::reale(int indice) const
{
    const QVariant v = m_query.value(indice);
    if (v.isNull())
        return 0.0;
    return v.toDouble();
}

QDate SqlQuery::data(int indice) const
{
    const QVariant v = m_query.value(indice);
    if (v.isNull())
        return QDate();
    return v.toDate();
}

QVariant SqlQuery::variante(int indice) const
{
    const QVariant v = m_query.value(indice);
    if (v.isNull())
        return QVariant();
    // Blob bytes become a QString, so callers see blob text like any other string. NULL comes back
    // as an invalid QVariant, not a typed null.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}

QString PianoIstruzione(const QString& sql, QString* errore)
{
    // Writes the reason only when the caller passed a pointer, and returns the empty plan.
    const auto fallita = [errore](const QString& motivo) {
        if (errore)
            *errore = motivo;
        return QString();
    };
    if (!DataModule().aperta() && !DataModule().apri(errore))
        return QString();
    // A separate QSqlQuery that is prepared and never executed.
    QSqlQuery query(DataModule().dbErgalon());
    if (!query.prepare(sql))
        return fallita(query.lastError().text().trimmed());
    // The driver's handle of the prepared statement: the client library tells its plan.
    const QVariant maniglia = query.result()->handle();
    // The handle is used only when its size matches isc_stmt_handle, the type it is then read as.
    if (!maniglia.isValid() || maniglia.metaType().sizeOf() != sizeof(isc_stmt_handle))
        return fallita(QStringLiteral("istruzione non preparata dal driver Firebird"));
    isc_stmt_handle istruzione = *static_cast<const isc_stmt_handle*>(maniglia.constData());
    ISC_STATUS_ARRAY stato{};
    const char voce[] = {isc_info_sql_get_plan};
    QByteArray risposta(32768, '\0');
    // The plan item is requested into a 32768-byte buffer, with one byte kept out of the size
    // passed. A reply whose first byte is not the plan tag counts as no plan.
    if (isc_dsql_sql_info(stato, &istruzione, sizeof voce, voce, static_cast<short>(risposta.size() - 1),
                          risposta.data()) ||
        risposta.at(0) != isc_info_sql_get_plan)
        return fallita(QStringLiteral("piano non disponibile"));
    // After the tag come two bytes of length in little-endian order, read by isc_vax_integer, and
    // then the plan text.
    const int lunghezza = static_cast<int>(isc_vax_integer(risposta.constData() + 1, 2));
    return QString::fromUtf8(risposta.constData() + 3, lunghezza).trimmed();
}

bool LeggiRigaUnica(SqlQuery& q, const QString& sql)
{
    // Only two failures are shown: a failing statement and a failing count.
    if (!q.apri(sql)) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    const int righe = q.numeroRighe();
    if (q.fallita()) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    // Zero rows or several return false silently. Example: a count of 3 leaves q unmoved and gives
    // false; a count of 1 lets next place q on the row.
    return righe == 1 && q.next();
}
