/*
 * Brings an older archive's schema up to the columns the fitness rules use, plus one index,
 * without stopping at the first failure. For each table and column pair it looks the column up in
 * the engine's catalogue (RDB$RELATION_FIELDS). When the column is absent, it takes the column's
 * definition from the schema's CREATE TABLE statement and runs ALTER TABLE ADD with it, so an
 * upgraded archive gets the same column a new one has. A freshly added SPORT.TABELLAIDONEITA is
 * filled for the existing sports before the loop moves on. Failures become lines in errori, and
 * the index is tried last in every case.
 */
#include "data/AggiornamentoRegole.h"

#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/Utilita.h"

#include <QRegularExpression>

namespace {
// The definition the schema gives a column of a table ("VARCHAR(1)", "INTEGER DEFAULT 0"), so both kinds of
// database get the same column.
QString DefinizioneDalloSchema(const QString& tabella, const QString& colonna)
{
    // The blank after the table name stops a table whose name merely begins with this one from
    // matching: "CREATE TABLE SPORT " does not start "CREATE TABLE SPORTX (". The first statement
    // that matches and also holds the column wins.
    const QString inizio = QStringLiteral("CREATE TABLE ") + tabella + u' ';
    for (const QString& istruzione : IstruzioniSchema()) {
        if (!istruzione.startsWith(inizio))
            continue;
        // Works line by line (MultilineOption). It wants the column name at a line's start after
        // any indent, then at least one blank, then the rest of the line taken lazily, so a
        // trailing comma and blanks are left out. A line "  ETAMINIMA INTEGER DEFAULT 0," gives
        // "INTEGER DEFAULT 0". ETAMINIMAX does not match, because a blank must follow the name.
        const QRegularExpression riga(QStringLiteral("^\\s*") + colonna + QStringLiteral("\\s+([^\\n]*?),?\\s*$"),
                                      QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = riga.match(istruzione);
        if (m.hasMatch())
            return m.captured(1);
    }
    // Empty when no CREATE TABLE statement of the schema declares the column; the caller turns
    // that into an error instead of adding a column with no type.
    return QString();
}

// Adds the column when the table lacks it; aggiunta tells whether it was added now.
bool AggiungiColonnaSchema(const QString& tabella, const QString& colonna, bool& aggiunta, QString* errore)
{
    // Cleared first, so every return path, failures included, leaves it false unless the ALTER
    // TABLE below succeeds.
    aggiunta = false;
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ") + QuotaSQL(tabella) +
                QStringLiteral(" AND RDB$FIELD_NAME = ") + QuotaSQL(colonna))) {
        *errore = q.errore();
        return false;
    }
    // A row means the column already exists: nothing is added and the result is true, unless
    // fetching that row failed, which returns false with the query's error.
    if (q.next() || q.fallita()) {
        *errore = q.errore();
        return !q.fallita();
    }
    const QString definizione = DefinizioneDalloSchema(tabella, colonna);
    if (definizione.isEmpty()) {
        *errore = QStringLiteral("colonna assente dallo schema");
        return false;
    }
    // Composed from the names and the schema's text as they stand, e.g. "ALTER TABLE SPORT ADD
    // ETAMINIMA INTEGER DEFAULT 0".
    if (!q.esegui(QStringLiteral("ALTER TABLE ") + tabella + QStringLiteral(" ADD ") + colonna + u' ' + definizione)) {
        *errore = q.errore();
        return false;
    }
    aggiunta = true;
    return true;
}

// An index of the schema the archive lacks, created as the schema says.
bool AggiungiIndiceSchema(const QString& nome, QString* errore)
{
    SqlQuery q;
    // Looked up by name first, so a second run finds the index and creates nothing.
    if (!q.apri(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ") + QuotaSQL(nome))) {
        *errore = q.errore();
        return false;
    }
    if (q.next() || q.fallita()) {
        *errore = q.errore();
        return !q.fallita();
    }
    // The trailing blank keeps a name that is a prefix of another index's name from also running
    // that index's statement.
    const QString crea = QStringLiteral("CREATE INDEX ") + nome + u' ';
    for (const QString& istruzione : IstruzioniSchema()) {
        if (istruzione.startsWith(crea) && !q.esegui(istruzione)) {
            *errore = q.errore();
            return false;
        }
    }
    return true;
}
} // namespace

void AggiornaSchemaRegole(QStringList& errori)
{
    const QList<std::pair<QString, QString>> colonne = {
        {QStringLiteral("SPORT"), QStringLiteral("TABELLAIDONEITA")},
        {QStringLiteral("SPORT"), QStringLiteral("ETAMINIMA")},
        {QStringLiteral("SPORT"), QStringLiteral("ETAMASSIMA")},
        {QStringLiteral("SPORT"), QStringLiteral("CONTEGGIOETASTRING")},
        {QStringLiteral("CARTELLE"), QStringLiteral("CONFERMAREGOLEUTENTE")},
        {QStringLiteral("CARTELLE"), QStringLiteral("CONFERMAREGOLEDATA")},
        {QStringLiteral("CARTELLE"), QStringLiteral("CONFERMAREGOLEPUNTI")},
        {QStringLiteral("CARTELLE"), QStringLiteral("DIAGNOSINONIDONEITA")},
        {QStringLiteral("CARTELLE"), QStringLiteral("FEDERAZIONE")},
        {QStringLiteral("CARTELLE"), QStringLiteral("DATAAVVISOATLETA")},
        {QStringLiteral("CARTELLE"), QStringLiteral("DATAAVVISOASL")},
        {QStringLiteral("CARTELLE"), QStringLiteral("DATAAVVISOSOCIETA")},
        {QStringLiteral("SETTINGS"), QStringLiteral("GIORNIAVVISONONIDONEITA")},
        {QStringLiteral("SETTINGS"), QStringLiteral("GIORNIAVVISODISABILI")},
        {QStringLiteral("CARTELLE"), QStringLiteral("ESAMIRICHIESTI")},
        {QStringLiteral("CARTELLE"), QStringLiteral("SCADENZASOSPENSIONE")},
        {QStringLiteral("SETTINGS"), QStringLiteral("GIORNISOSPENSIONE")},
        {QStringLiteral("SETTINGS"), QStringLiteral("ANNICONSERVAZIONE")},
        {QStringLiteral("CARTELLE"), QStringLiteral("FATTORIRISCHIO")},
    };
    // Pairs are independent: a failed one is logged with its table and column, and the next is
    // still tried.
    for (const auto& [tabella, colonna] : colonne) {
        bool aggiunta = false;
        QString errore;
        if (!AggiungiColonnaSchema(tabella, colonna, aggiunta, &errore)) {
            errori << QStringLiteral("Errori nella creazione del campo ") + tabella + u'.' + colonna +
                          QStringLiteral(": ") + errore;
            continue;
        }
        // The statistics groups name the table ("A - Bocce", "B - Calcio"): the sports already there take it once,
        // when the column comes; the practice sets the others.
        if (aggiunta && colonna == QLatin1String("TABELLAIDONEITA")) {
            // Runs only when the column was added in this run, so values set afterwards are never
            // touched again; the IS NULL test also spares any row that already has a table.
            SqlQuery q;
            for (const QString& t : {QStringLiteral("A"), QStringLiteral("B")}) {
                // Each pass sets the sports whose statistics code starts with the letter and an
                // underscore: "B_Calcio" takes "B", while "Nessuno" matches neither and stays
                // NULL. A failed UPDATE is logged and the other letter is still tried.
                if (!q.esegui(QStringLiteral("UPDATE SPORT SET TABELLAIDONEITA = ") + QuotaSQL(t) +
                              QStringLiteral(" WHERE TABELLAIDONEITA IS NULL AND SPORTSTATISTICHESTRING STARTING "
                                             "WITH ") +
                              QuotaSQL(t + u'_')))
                    errori << QStringLiteral("Errori nell'assegnazione della tabella agli sport: ") + q.errore();
            }
        }
    }
    // The index is tried after all the columns, whether or not some of them failed.
    QString errore;
    if (!AggiungiIndiceSchema(QStringLiteral("IDX_CARTELLE_SOSPENSIONE"), &errore))
        errori << QStringLiteral("Errori nella creazione dell'indice IDX_CARTELLE_SOSPENSIONE: ") + errore;
}
