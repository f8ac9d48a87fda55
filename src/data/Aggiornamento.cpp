#include "data/Aggiornamento.h"

#include "data/AggiornamentoRegole.h"
#include "data/AggiornamentoRicevute.h"
#include "data/Chiavi.h"
#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"

#include <QRegularExpression>

// >>> Password column
namespace {
// UTENTI.PSW holds a salted Argon2id hash (up to 127 characters): an older, narrower column is widened, or the
// hash that replaces a clear-text password at login could never be written.
bool AllargaColonnaPassword(QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN "
                               "RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = "
                               "'UTENTI' AND R.RDB$FIELD_NAME = 'PSW'"))) {
        *errore = q.errore();
        return false;
    }
    if (!q.next()) {
        *errore = q.errore(); // no such column is not ours to mend; a read error is reported
        return !q.fallita();
    }
    constexpr int TipoChar = 14;
    const bool fissa = q.intero(0) == TipoChar;
    if (q.intero(1) >= 255 && !fissa)
        return true;
    SqlQuery modifica;
    if (!modifica.esegui(QStringLiteral("ALTER TABLE UTENTI ALTER PSW TYPE VARCHAR(255)"))) {
        *errore = modifica.errore();
        return false;
    }
    // A fixed-length column padded the clear-text passwords with blanks, which the login would compare.
    if (fissa && !modifica.esegui(QStringLiteral("UPDATE UTENTI SET PSW = TRIM(TRAILING FROM PSW)"))) {
        *errore = modifica.errore();
        return false;
    }
    return true;
}
} // namespace
// <<< Password column

// >>> Archive of the previous version
namespace {
// The previous version kept its texts as Windows-1252 bytes in columns without a character set: over this program's
// UTF-8 connection its accented letters come out wrong, and what is written now would be in another encoding.
bool TestiSenzaCodifica(QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT FIRST 1 1 FROM RDB$RELATIONS T JOIN RDB$RELATION_FIELDS R ON "
                               "R.RDB$RELATION_NAME = T.RDB$RELATION_NAME JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                               "R.RDB$FIELD_SOURCE WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND F.RDB$FIELD_TYPE IN "
                               "(14, 37) AND COALESCE(F.RDB$CHARACTER_SET_ID, 0) = 0"))) {
        *errore = q.errore();
        return false;
    }
    const bool trovati = q.next();
    *errore = q.errore();
    return trovati;
}

// Echocardiogram measures have decimals (a diameter of 5,2 cm): whole-number columns of an older archive are widened.
bool MisureEcoConDecimali(QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                               "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = "
                               "'ESAMIECOCARDIOGRAMMI' AND R.RDB$FIELD_NAME <> 'ID' AND F.RDB$FIELD_TYPE IN (7, 8, 16) "
                               "AND COALESCE(F.RDB$FIELD_SCALE, 0) = 0"))) {
        *errore = q.errore();
        return false;
    }
    QStringList colonne;
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    while (q.next()) {
        if (nome.match(q.testo(0)).hasMatch())
            colonne << q.testo(0);
    }
    if (q.fallita()) {
        *errore = q.errore();
        return false;
    }
    for (const QString& colonna : std::as_const(colonne)) {
        SqlQuery modifica;
        if (!modifica.esegui(QStringLiteral("ALTER TABLE ESAMIECOCARDIOGRAMMI ALTER ") + colonna +
                             QStringLiteral(" TYPE DOUBLE PRECISION"))) {
            *errore = colonna + QStringLiteral(": ") + modifica.errore();
            return false;
        }
    }
    return true;
}
} // namespace
// <<< Archive of the previous version

// >>> Former towns
namespace {
// COMUNISTORICI, for archives made before it: created as the schema says, then filled. An empty table is filled,
// so a filling that failed is done again at the next start.
bool AggiungiComuniStorici(QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'COMUNISTORICI'"))) {
        *errore = q.errore();
        return false;
    }
    const bool esiste = q.next();
    if (q.fallita()) {
        *errore = q.errore();
        return false;
    }
    if (!esiste) {
        for (const QString& istruzione : IstruzioniSchema()) {
            if ((istruzione.startsWith(QStringLiteral("CREATE TABLE COMUNISTORICI ")) ||
                 istruzione.startsWith(QStringLiteral("CREATE INDEX IDX_COMUNISTORICI_"))) &&
                !q.esegui(istruzione)) {
                *errore = q.errore();
                return false;
            }
        }
    }
    if (!q.apri(QStringLiteral("SELECT FIRST 1 1 FROM COMUNISTORICI"))) {
        *errore = q.errore();
        return false;
    }
    if (q.next() || q.fallita()) {
        *errore = q.errore();
        return !q.fallita();
    }
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        *errore = transazione.errore();
        return false;
    }
    QSqlDatabase db = DataModule().dbErgalon();
    if (!CaricaComuniStorici(db, errore))
        return false;
    if (!transazione.conferma()) {
        *errore = transazione.errore();
        return false;
    }
    return true;
}
} // namespace
// <<< Former towns

// >>> Athlete list index
namespace {
// An index of the schema that an older archive lacks, created as the schema says. Only a missing one: building an
// index over a large table takes a moment, and is done once.
bool AggiungiIndice(const QString& nome, QString* errore)
{
    {
        SqlQuery q;
        if (!q.apri(QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ") + QuotaSQL(nome))) {
            *errore = q.errore();
            return false;
        }
        if (q.next() || q.fallita()) {
            *errore = q.errore();
            return !q.fallita();
        }
    }
    const QString crea = QStringLiteral("CREATE INDEX ") + nome + u' ';
    const QString creaUnico = QStringLiteral("CREATE UNIQUE INDEX ") + nome + u' ';
    // The engine builds the index when the statement is committed: a unique index over rows that share a value
    // fails there, so the commit's outcome is the one that counts.
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        *errore = transazione.errore();
        return false;
    }
    SqlQuery q;
    for (const QString& istruzione : IstruzioniSchema()) {
        if ((istruzione.startsWith(crea) || istruzione.startsWith(creaUnico)) && !q.esegui(istruzione)) {
            *errore = q.errore();
            return false;
        }
    }
    if (!transazione.conferma()) {
        *errore = transazione.errore();
        return false;
    }
    return true;
}
} // namespace
// <<< Athlete list index

// >>> Search indexes
namespace {
// The indexes the record search reads through (by number, by the start of an athlete's surname, name or tax
// code): an older database lacks them, and without them every search would read every record.
const QStringList IndiciRicerca = {QStringLiteral("IDX_CARTELLE_NUMERO"), QStringLiteral("IDX_ATLETI_RICERCA_COGNOME"),
                                   QStringLiteral("IDX_ATLETI_RICERCA_NOME"), QStringLiteral("IDX_ATLETI_RICERCA_CF")};

// Creates each of them that is missing.
bool CreaIndiciMancanti(QString* errore)
{
    for (const QString& nome : IndiciRicerca) {
        QString motivo;
        if (!AggiungiIndice(nome, &motivo)) {
            *errore = nome + QStringLiteral(": ") + motivo;
            return false;
        }
    }
    return true;
}
} // namespace
// <<< Search indexes

// >>> Record identity
bool EsisteOggetto(const QString& sql, const QString& nome, bool& esiste, QString* errore)
{
    SqlQuery q;
    if (!q.apri(sql + QuotaSQL(nome))) {
        *errore = q.errore();
        return false;
    }
    esiste = q.next();
    *errore = q.errore();
    return !q.fallita();
}

// The schema's statements that begin with one of the texts, in the schema's order, each committed on its own.
bool EseguiDalloSchema(const QStringList& inizi, QString* errore)
{
    SqlQuery q;
    for (const QString& istruzione : IstruzioniSchema()) {
        for (const QString& inizio : inizi) {
            if (istruzione.startsWith(inizio) && !q.esegui(istruzione)) {
                *errore = q.errore();
                return false;
            }
        }
    }
    return true;
}

namespace {
// The table of deleted numbers and the triggers that keep a record's identity, for archives made before them. The
// exams an older archive already holds for records that are no longer there are kept (the practice decides about
// them): they are listed once, in messaggi, and their numbers are never given to a new record, which would
// otherwise take them over.
bool ProteggiIdentitaCartelle(QStringList& messaggi, QString* errore)
{
    bool esiste = false;
    if (!EsisteOggetto(QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = "),
                       QStringLiteral("ESAMI_CARTELLA"), esiste, errore))
        return false;
    if (esiste)
        return true;
    if (!EsisteOggetto(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "),
                       QStringLiteral("CARTELLEELIMINATE"), esiste, errore))
        return false;
    if (!esiste && !EseguiDalloSchema({QStringLiteral("CREATE TABLE CARTELLEELIMINATE ")}, errore))
        return false;
    if (!EseguiDalloSchema({QStringLiteral("CREATE OR ALTER EXCEPTION ")}, errore))
        return false;

    QStringList orfani;
    {
        TransazioneSql transazione;
        if (!transazione.avviata()) {
            *errore = transazione.errore();
            return false;
        }
        const QString senzaCartella = QStringLiteral(
            " FROM ESAMI E WHERE NOT EXISTS (SELECT 1 FROM CARTELLE C WHERE C.ANNO = E.CARTELLA_ANNO AND "
            "C.NUMERO = E.CARTELLA_NUMERO)");
        SqlQuery q;
        if (!q.apriSequenziale(QStringLiteral("SELECT E.ID, E.DESCRIZIONE, E.DATAESAME, E.CARTELLA_NUMERO, "
                                              "E.CARTELLA_ANNO") +
                               senzaCartella + QStringLiteral(" ORDER BY E.CARTELLA_ANNO, E.CARTELLA_NUMERO, E.ID"))) {
            *errore = q.errore();
            return false;
        }
        while (q.next()) {
            const QDate data = q.data(2);
            orfani << QStringLiteral("- esame %1 \"%2\"%3, cartella %4/%5")
                          .arg(q.intero(0))
                          .arg(q.testo(1), data.isValid()
                                               ? QStringLiteral(" del ") + data.toString(QStringLiteral("dd/MM/yyyy"))
                                               : QString())
                          .arg(q.intero(3))
                          .arg(q.intero(4));
        }
        if (q.fallita()) {
            *errore = q.errore();
            return false;
        }
        SqlQuery scrivi;
        if (!scrivi.esegui(QStringLiteral("INSERT INTO CARTELLEELIMINATE (ANNO, NUMERO) SELECT DISTINCT "
                                          "E.CARTELLA_ANNO, E.CARTELLA_NUMERO") +
                           senzaCartella +
                           QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CARTELLEELIMINATE D WHERE D.ANNO = "
                                          "E.CARTELLA_ANNO AND D.NUMERO = E.CARTELLA_NUMERO)"))) {
            *errore = scrivi.errore();
            return false;
        }
        if (!transazione.conferma()) {
            *errore = transazione.errore();
            return false;
        }
    }
    // The exam trigger last: it is what tells that all of this was done.
    if (!EseguiDalloSchema({QStringLiteral("CREATE OR ALTER TRIGGER CARTELLE_ELIMINATA "),
                            QStringLiteral("CREATE OR ALTER TRIGGER CARTELLE_NUMERO_LIBERO "),
                            QStringLiteral("CREATE OR ALTER TRIGGER ESAMI_CARTELLA ")},
                           errore))
        return false;
    if (!orfani.isEmpty())
        messaggi << QStringLiteral("L'archivio contiene %1 esami di cartelle che non esistono più (eliminate "
                                   "mentre un'altra postazione vi aggiungeva esami). Non sono stati eliminati: "
                                   "restano in archivio, e nessuna nuova cartella prenderà il loro numero.\r\n"
                                   "Annotarli per verificarli:\r\n")
                            .arg(orfani.size()) +
                        orfani.join(QStringLiteral("\r\n"));
    return true;
}
} // namespace
// <<< Record identity

namespace {
// A column an older database lacks: added with the definition (and default) the schema gives it.
bool AggiungiColonna(SqlQuery& q, const QString& tabella, const QString& colonna, const QString& definizione,
                     QString* errore)
{
    if (q.esegui(QStringLiteral("SELECT FIRST 1 ") + colonna + QStringLiteral(" FROM ") + tabella))
        return true;
    if (!q.errore().contains(QStringLiteral("Column unknown")))
        return true; // any other failure of the probe is not ours to report
    if (!q.esegui(QStringLiteral("ALTER TABLE ") + tabella + QStringLiteral(" ADD ") + colonna + u' ' + definizione)) {
        *errore = q.errore();
        return false;
    }
    return true;
}
} // namespace

QStringList AggiornaDatabase()
{
    QStringList errori;
    // >>> Archive of the previous version
    QString erroreCodifica;
    if (TestiSenzaCodifica(&erroreCodifica))
        errori << QStringLiteral("L'archivio in uso è della versione precedente del programma: i suoi testi sono in "
                                 "un'altra codifica (Windows-1252), e le lettere accentate non sono mostrate né "
                                 "cercate correttamente. Importarlo in un nuovo archivio con \"Importa archivio "
                                 "esistente...\" (Impostazioni, scheda Backup).");
    QString erroreEco;
    if (!MisureEcoConDecimali(&erroreEco))
        errori << QStringLiteral("Errori nell'ampliamento dei campi di ESAMIECOCARDIOGRAMMI: ") + erroreEco;
    // <<< Archive of the previous version
    SqlQuery q;
    for (const QString& colonna : {QStringLiteral("REPORT_WORD"), QStringLiteral("REPORT_EXCEL")}) {
        if (q.esegui(QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM SETTINGS")))
            continue;
        if (!q.errore().contains(QStringLiteral("Column unknown")))
            continue; // any other failure of the probe is not ours to report
        const bool ok = q.esegui(QStringLiteral("ALTER TABLE SETTINGS ADD ") + colonna + QStringLiteral(" SMALLINT")) &&
                        q.esegui(QStringLiteral("COMMIT")) &&
                        q.esegui(QStringLiteral("UPDATE SETTINGS SET ") + colonna + QStringLiteral(" = 0"));
        if (!ok)
            errori << QStringLiteral("Errori nella creazione del campo SETTINGS.") + colonna + u'.';
    }

    // The practice's header on the prints, and the backup reminder.
    for (const auto& [colonna, definizione] :
         {std::pair{QStringLiteral("STUDIONOME"), QStringLiteral("VARCHAR(100)")},
          std::pair{QStringLiteral("STUDIOINDIRIZZO"), QStringLiteral("VARCHAR(255)")},
          std::pair{QStringLiteral("STUDIOPARTITAIVA"), QStringLiteral("VARCHAR(16)")},
          std::pair{QStringLiteral("STUDIOTELEFONO"), QStringLiteral("VARCHAR(30)")},
          // The last backup and after how many days without one the program reminds of it (0: never).
          std::pair{QStringLiteral("ULTIMOBACKUP"), QStringLiteral("DATE")},
          std::pair{QStringLiteral("GIORNIPROMEMORIABACKUP"), QStringLiteral("INTEGER DEFAULT 0")}}) {
        QString errore;
        if (!AggiungiColonna(q, QStringLiteral("SETTINGS"), colonna, definizione, &errore))
            errori << QStringLiteral("Errori nella creazione del campo SETTINGS.") + colonna + QStringLiteral(": ") +
                          errore;
    }

    // >>> Key sequences
    QString errore;
    if (!CreaSequenzeMancanti(DataModule().dbErgalon(), &errore))
        errori << QStringLiteral("Errori nella creazione delle sequenze delle chiavi: ") + errore;
    // <<< Key sequences

    // >>> Password column
    QString erroreColonna;
    if (!AllargaColonnaPassword(&erroreColonna))
        errori << QStringLiteral("Errori nell'ampliamento del campo UTENTI.PSW: ") + erroreColonna;
    // <<< Password column

    // >>> Former towns
    QString erroreStorici;
    if (!AggiungiComuniStorici(&erroreStorici))
        errori << QStringLiteral("Errori nella creazione della tabella COMUNISTORICI: ") + erroreStorici;
    // <<< Former towns

    // >>> Athlete list index
    QString erroreIndice;
    if (!AggiungiIndice(QStringLiteral("IDX_ATLETI_ELENCO"), &erroreIndice))
        errori << QStringLiteral("Errori nella creazione dell'indice IDX_ATLETI_ELENCO: ") + erroreIndice;
    // <<< Athlete list index

    // The change counters of records and exams, and the triggers that raise them (taken from the schema, so
    // both kinds of database run the same ones; CREATE OR ALTER makes them safe to run again).
    for (const QString& tabella :
         {QStringLiteral("CARTELLE"), QStringLiteral("ESAMI"), QStringLiteral("ATLETI"), QStringLiteral("SOCIETA"),
          QStringLiteral("ASL"), QStringLiteral("SPORT"), QStringLiteral("DOTTORI"), QStringLiteral("TABELLABASE")}) {
        QString errore;
        bool ok = AggiungiColonna(q, tabella, QStringLiteral("VERSIONE"), QStringLiteral("INTEGER DEFAULT 0 NOT NULL"),
                                  &errore);
        // Only a missing trigger is created: schema statements at every start would compete with the other
        // workstations using the table.
        const QString nome = tabella + QStringLiteral("_VERSIONE");
        if (ok && q.apri(QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = ") + QuotaSQL(nome)) &&
            !q.next() && !q.fallita()) {
            const QString trigger = QStringLiteral("CREATE OR ALTER TRIGGER ") + nome + u' ';
            for (const QString& istruzione : IstruzioniSchema()) {
                if (istruzione.startsWith(trigger) && !q.esegui(istruzione)) {
                    errore = q.errore();
                    ok = false;
                }
            }
        }
        if (!ok)
            errori << QStringLiteral("Errori nella creazione del campo ") + tabella + QStringLiteral(".VERSIONE: ") +
                          errore;
    }

    // >>> Record identity
    QString erroreIdentita;
    if (!ProteggiIdentitaCartelle(errori, &erroreIdentita))
        errori << QStringLiteral("Errori nella protezione delle cartelle eliminate: ") + erroreIdentita;
    // <<< Record identity

    // >>> Expiry index
    QString erroreScadenza;
    if (!AggiungiIndice(QStringLiteral("IDX_CARTELLE_SCADENZA"), &erroreScadenza))
        errori << QStringLiteral("Errori nella creazione dell'indice IDX_CARTELLE_SCADENZA: ") + erroreScadenza;
    // <<< Expiry index

    // >>> Unique user names
    // Fails while two accounts share a name (the login refuses both): said at each start until one is renamed or
    // deleted.
    QString erroreUtenti;
    if (!AggiungiIndice(QStringLiteral("UQ_UTENTI_USERNAME"), &erroreUtenti))
        errori << QStringLiteral("Errori nella creazione dell'indice UQ_UTENTI_USERNAME: ") + erroreUtenti;
    // <<< Unique user names

    // >>> Search indexes
    QString erroreIndici;
    if (!CreaIndiciMancanti(&erroreIndici))
        errori << QStringLiteral("Errori nella creazione degli indici della ricerca: ") + erroreIndici;
    // <<< Search indexes

    AggiornaSchemaRegole(errori);
    // >>> Receipts
    QString erroreRicevute;
    if (!AggiungiTabelleRicevute(&erroreRicevute))
        errori << QStringLiteral("Errori nella creazione delle tabelle delle ricevute: ") + erroreRicevute;
    // <<< Receipts
    return errori;
}
