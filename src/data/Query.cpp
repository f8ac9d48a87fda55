#include "data/Query.h"

#include "data/Utilita.h"
#include "data/dmErgalon.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlRecord>
#include <utility>

namespace {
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
    if (!Sonda())
        Sonda() = sonda;
}

SqlQuery::SqlQuery() : SqlQuery(DataModule().dbErgalon()) {}

SqlQuery::SqlQuery(const QSqlDatabase& db) : m_query(db)
{
    m_query.setForwardOnly(true);
}

bool SqlQuery::fallito()
{
    m_codiceErrore = m_query.lastError().nativeErrorCode();
    m_errore = m_query.lastError().text().trimmed();
    if (m_errore.isEmpty())
        m_errore = m_query.lastError().databaseText();
    return false;
}

void SqlQuery::indicizzaColonne()
{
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
    m_errore.clear();
    m_codiceErrore.clear();
    AvvisaSonda(sql);
    // Forward-only cannot be rewound; the row count needs a second pass, so keep the result scrollable.
    m_query.setForwardOnly(false);
    if (!m_query.exec(sql))
        return fallito();
    indicizzaColonne();
    return true;
}

bool SqlQuery::apriSequenziale(const QString& sql)
{
    m_errore.clear();
    m_codiceErrore.clear();
    AvvisaSonda(sql);
    m_query.setForwardOnly(true);
    if (!m_query.exec(sql))
        return fallito();
    indicizzaColonne();
    return true;
}

bool SqlQuery::esegui(const QString& sql)
{
    m_errore.clear();
    m_codiceErrore.clear();
    AvvisaSonda(sql);
    if (!m_query.exec(sql))
        return fallito();
    return true;
}

bool SqlQuery::esegui(const QString& sql, const QVariantList& valori)
{
    m_errore.clear();
    m_codiceErrore.clear();
    if (m_preparata != sql) {
        if (!m_query.prepare(sql))
            return fallito();
        m_preparata = sql;
    }
    for (int i = 0; i < valori.size(); ++i)
        m_query.bindValue(i, valori.at(i));
    AvvisaSonda(sql);
    if (!m_query.exec())
        return fallito();
    return true;
}

int SqlQuery::numeroRighe()
{
    const int posizione = m_query.at();
    int n = 0;
    if (m_query.last())
        n = m_query.at() + 1;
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
        return DataInTesto(v.toDate());
    case QMetaType::Double:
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
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v;
}
