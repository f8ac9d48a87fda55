#pragma once

#include <QList>
#include <QString>
#include <optional>

// Italian towns (COMUNI) and former towns (COMUNISTORICI: merged, suppressed, renamed), looked up the way people
// type them: regardless of case, accents (PATERNÒ, PATERNO'), apostrophes, hyphens and stray blanks.
// The two tables are read once per connection into an index kept in memory: a lookup or a completion reads no table.

// A town, or a former town (storico, no postcode).
struct Comune
{
    QString nome;
    QString provincia;
    QString cap;
    QString codiceBelfiore;
    bool storico = false;

    // "NOME (PV)", as a list of choices shows it.
    QString descrizione() const;
};

// The name as spelt: capitals, an accented letter written as the letter and an apostrophe (PATERNÒ = PATERNO'),
// hyphens as blanks, one blank between words and none beside an apostrophe.
QString ChiaveGrafia(const QString& nome);
// Only the letters (accents dropped) and digits of the name: "REGGIO NELL'EMILIA" gives REGGIONELLEMILIA.
QString ChiaveCompatta(const QString& nome);

// The towns with that name, trying in turn the exact name, the same spelling, the same letters; the first way that
// finds any decides. With a province, only towns of that province count. With storici, the former towns are tried
// (the same three ways) when no current town was found. Several towns come back when the name is ambiguous.
// A failing read returns nothing, with the reason in errore (without errore: the default error display).
QList<Comune> TrovaComuni(const QString& nome, const QString& provincia, bool storici, QString* errore = nullptr);

// The one town meant by a name: the one of the preferred province when the name has one there, otherwise the only
// town with that name; nothing when the name is unknown or ambiguous.
std::optional<Comune> TrovaComune(const QString& nome, const QString& provinciaPreferita, bool storici,
                                  QString* errore = nullptr);

// The town's province and postcode, for the edits that show them. provincia goes in as the preferred province (the
// one the user chose among towns of the same name) and comes out as the town's; both outputs keep what the caller
// put in them when no single town is found. Returns whether one was found.
bool CercaComune(const QString& nome, QString& provincia, QString& cap, QString* errore = nullptr);

// Whether the town's postcode (the first of its own, as the reference data give it) is the first of a range: the
// cities with one postcode per district, whose first is xx118 or xx121 (Rome 00118, Milan 20121).
bool CapMultipli(const QString& capComune);
// The postcode to show for a town: its own, or for a city with several the one shown now when it is one of the
// city's (same first three digits), else none: the user writes the district's.
QString CapDaMostrare(const QString& capComune, const QString& capAttuale);

// The towns offered while a name is typed, best first: the same letters, then names that begin with the letters
// typed, then names whose words begin with the words typed, in order ("reggio emilia" offers REGGIO NELL'EMILIA).
// Current towns come before former ones (only with storici) of the same rank. At most massimo.
QList<Comune> ComuniSuggeriti(const QString& testo, bool storici, int massimo, QString* errore = nullptr);
