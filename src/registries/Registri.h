#pragma once

#include "data/Campi.h"
#include "data/Costanti.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class SqlQuery;

// The registries' tables, each field declared once (data/Campi.h), and what their windows need without a window.

const TTabellaCampi& TabellaSocieta();
const TTabellaCampi& TabellaAsl();
const TTabellaCampi& TabellaSport();
const TTabellaCampi& TabellaDottori();
// The base-table value window: the description, with kind and default flag (no control) written on insert.
const TTabellaCampi& TabellaBaseValori();

// SPORT.ESAMISTRING: the codes of the chosen kinds joined by ";", in the order of the check list (by shown name,
// without regard to case); "" when none. The generic kind is never stored.
QString ComponiEsamiString(const QList<TTipoEsame>& tipi);
// The kinds named by a stored text, in its order; names no kind has (and a trailing ";") are skipped.
QList<TTipoEsame> TipiEsameDaString(const QString& esami);
// The kinds of the check list in its order (ordinals 0 to 10 by shown name).
QList<TTipoEsame> TipiEsameInOrdine();

// Runs a SELECT and turns each row into one line of a refusal. False (with the reason) when the statement or a
// row read failed: a check that could not be made must never count as "not referenced".
bool RigheRiferimenti(const QString& sql, const std::function<QString(const SqlQuery&)>& riga, QStringList& righe,
                      QString* errore, const QVariantList& valori = {});
// "NUMERO/ANNO" of every record whose column holds the id, with the prefix before each line.
bool CartelleCheRiferiscono(const QString& colonna, int id, const QString& prefisso, QStringList& righe,
                            QString* errore);

// The reference a base-table value of a kind may have (the table and column checked before deleting it).
struct RiferimentoTabellaBase
{
    QString tabella;
    QString colonna;
};
// Empty tabella for ttbaNull.
RiferimentoTabellaBase RiferimentoDiTabellaBase(TTipoTabellaTase tipo);
// The records using a value (for the generic exam names: the exams whose description is the value's text).
// trovato is true when any row refers to it, even when no line could be built for it.
bool RiferimentiTabellaBase(TTipoTabellaTase tipo, int id, const QString& descrizione, bool& trovato,
                            QStringList& righe, QString* errore);

// One row of the base-table grid when the defaults are saved.
struct ValoreTabellaBase
{
    QString descrizione;
    int id = 0;
};
// Writes the default flag of every row of a kind (1 for idDefault, 0 for the others) in one transaction (the
// caller's, when one is active); a row that has disappeared meanwhile is written again with a new key. False with
// the reason when nothing was written.
bool SalvaDefaultTabellaBase(TTipoTabellaTase tipo, const QList<ValoreTabellaBase>& righe, int idDefault,
                             QString* errore);
