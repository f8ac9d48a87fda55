#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Keys of the tables keyed by ID come from one Firebird sequence per table ("SEQ_" + the table's name): a value
// taken is never handed out again, not after a deletion nor after a rolled-back transaction, and taking one reads
// no table. The exam detail tables take the key of their ESAMI row, so they have no sequence of their own.

// The tables that have a key sequence.
QStringList TabelleConSequenza();
// The table's sequence; "" for a table without one.
QString SequenzaChiave(const QString& tabella);

// Moves the table's sequence past the table's highest ID (never back). False with the database's message.
bool AllineaSequenza(const QSqlDatabase& db, const QString& tabella, QString* errore);
// Creates the sequences an older database lacks, each started past its table's highest ID.
bool CreaSequenzeMancanti(const QSqlDatabase& db, QString* errore);
