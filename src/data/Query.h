#pragma once

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

// One statement on the program's connection. Create it where the statement runs and let it go out of scope:
// the result set and the statement handle are released with it, also when the statement failed.
//
// Columns are read by name with the program's NULL rules (text: "", integer and float: 0, date: null QDate,
// variant: stays null). Each name is resolved to its index once per result set: QSqlQuery::value(name) builds
// the whole record on every call, which makes large reads many times slower.
class SqlQuery
{
public:
    SqlQuery();
    explicit SqlQuery(const QSqlDatabase& db);

    // SELECT: runs the statement and positions before the first row. False on failure (see errore()).
    bool apri(const QString& sql);
    // SELECT read once from first to last row (large lists): no row count, no rewinding, nothing cached.
    bool apriSequenziale(const QString& sql);
    // INSERT, UPDATE, DELETE and schema statements. False on failure (see errore()).
    bool esegui(const QString& sql);
    // A statement with bound values (bulk loads); the values go in order for the "?" place-holders.
    bool esegui(const QString& sql, const QVariantList& valori);

    bool next() { return m_query.next(); }
    // Number of rows of the result: reads the whole result once (the driver cannot tell it in advance), then
    // positions before the first row again.
    int numeroRighe();
    bool vuota();

    QString errore() const { return m_errore; }
    // The last failure was a duplicate of a primary or unique key (another workstation wrote the same key first).
    bool chiaveDuplicata() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int righeModificate() const { return m_query.numRowsAffected(); }

    int indice(const QString& colonna) const;
    QString testo(const QString& colonna) const { return testo(indice(colonna)); }
    int intero(const QString& colonna) const { return intero(indice(colonna)); }
    double reale(const QString& colonna) const { return reale(indice(colonna)); }
    QDate data(const QString& colonna) const { return data(indice(colonna)); }
    QVariant variante(const QString& colonna) const { return variante(indice(colonna)); }
    bool isNull(const QString& colonna) const { return m_query.isNull(indice(colonna)); }

    QString testo(int indice) const;
    int intero(int indice) const;
    double reale(int indice) const;
    QDate data(int indice) const;
    QVariant variante(int indice) const;

    QSqlQuery& query() { return m_query; }

    // Test seam: called with the text of every statement right before it runs, and with "COMMIT" before a
    // TransazioneSql commits (the crash test ends the process there). Never set by the program itself.
    static void ImpostaSonda(std::function<void(const QString&)> sonda);
    static void AvvisaSonda(const QString& sql);

private:
    void indicizzaColonne();
    bool fallito();

    QSqlQuery m_query;
    QString m_errore;
    QString m_codiceErrore;
    QHash<QString, int> m_colonne;
    QString m_preparata;
};
