#pragma once

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

#include <functional>

// One statement on the program's connection. Create it where the statement runs and let it go out of scope:
// the result set and the statement handle are released with it, also when the statement failed.
//
// Columns are read by name with the program's NULL rules (text: "", integer and float: 0, date: null QDate,
// variant: stays null). Each name is resolved to its index once per result set: QSqlQuery::value(name) builds
// the whole record on every call, which makes large reads many times slower.
//
// On the program's connection, a statement that fails because the connection was lost (server restarted, network
// down) reopens the connection once and runs again, except inside a TransazioneSql, whose action then fails as a
// whole; when that does not help, errore() says that the archive cannot be reached and why.
class SqlQuery
{
public:
    SqlQuery();
    explicit SqlQuery(const QSqlDatabase& db);

    // SELECT: runs the statement and positions before the first row. False on failure (see errore()).
    bool apri(const QString& sql);
    // SELECT with bound values for its "?" place-holders, in order.
    bool apri(const QString& sql, const QVariantList& valori);
    // SELECT read once from first to last row (large lists): no row count, no rewinding, nothing cached.
    bool apriSequenziale(const QString& sql);
    // The same with bound values, in order for the "?" place-holders (what a user typed is never put into the text).
    bool apriSequenziale(const QString& sql, const QVariantList& valori);
    // INSERT, UPDATE, DELETE and schema statements. False on failure (see errore()).
    bool esegui(const QString& sql);
    // A statement with bound values (bulk loads, a SELECT on a typed text); the values go in order for the "?"
    // place-holders.
    bool esegui(const QString& sql, const QVariantList& valori);

    // The next row. False at the end of the rows and on a read error: after a loop, fallita() tells them apart, so
    // that a list cut short by an error is reported instead of shown as complete.
    bool next();
    // Number of rows of the result: reads the whole result once (the driver cannot tell it in advance), then
    // positions before the first row again. A read error leaves fallita() set.
    int numeroRighe();
    bool vuota();

    QString errore() const { return m_errore; }
    // True when the last statement, or a row read after it, failed (the reason in errore()).
    bool fallita() const { return !m_errore.isEmpty(); }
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
    // SELECT with bound values, scrollable or read once from first to last row.
    bool apriConValori(const QString& sql, const QVariantList& valori, bool sequenziale);
    bool fallito();
    bool pronta();
    bool conRipresa(const std::function<bool()>& azione);

    QSqlQuery m_query;
    bool m_programma = false; // on the program's connection, which is reopened when lost
    int m_generazione = -1;   // of the program's connection m_query was made on
    QString m_errore;
    QString m_codiceErrore;
    QHash<QString, int> m_colonne;
    QString m_preparata;
};

// The row of a SELECT that must return exactly one: true with q on it. False when there is not exactly one row, and
// when the statement or its reading failed, which the application's error display shows (MostraErroreDatabase).
bool LeggiRigaUnica(SqlQuery& q, const QString& sql);

// The engine's plan of a statement on the program's connection ("PLAN JOIN (CARTELLE ORDER ..., ...)"), prepared and
// not run; empty with the reason in *errore when it cannot be prepared.
QString PianoIstruzione(const QString& sql, QString* errore = nullptr);
