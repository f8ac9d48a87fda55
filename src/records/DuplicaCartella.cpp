/*
 * Copies a record and its exams into a new record of another year, one transaction per attempt.
 * DuplicaCartella opens the transaction, takes the next number with ProssimoNumeroCartella and
 * hands it to Copia. Copia copies the record row by INSERT ... SELECT, reads the source's exam
 * list, and writes each exam through InserisciEsame with its detail row through CopiaDettaglio. A
 * duplicate key on the record row sends the loop to a fresh transaction and a fresh number, up to
 * TentativiNumero attempts. Any other failure ends it with the message prefixed by Prefisso.
 */
#include "records/DuplicaCartella.h"

#include "data/Costanti.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "records/Cartelle.h"
#include "records/EsamiCartella.h"

#include <QList>

namespace {
// Put before each database message DuplicaCartella returns; the missing-source and no-free-number
// messages stand without it.
const QString Prefisso = QStringLiteral("Errori occorsi durante la duplicazione della cartella : \r\n");
// Tries at a new number when other workstations keep taking the same one first.
constexpr int TentativiNumero = 5;

// The key condition with its leading space, appended straight after a table name: Chiave(a, n)
// gives " WHERE ANNO = a AND NUMERO = n".
QString Chiave(int anno, int numero)
{
    return QStringLiteral(" WHERE ANNO = ") + QString::number(anno) + QStringLiteral(" AND NUMERO = ") +
           QString::number(numero);
}

// Outcome of one copy attempt: DuplicaCartella retries only on tecNumeroOccupato, and
// tecNonTrovata gets its own message instead of the engine's.
enum TEsitoCopia
{
    tecCopiata,
    tecNonTrovata,
    tecNumeroOccupato,
    tecErrore
};

// The record row, copied by the engine: no text of it passes through the program, so none can be cut or
// change the statement.
TEsitoCopia CopiaRigaCartella(int annoOrigine, int numeroOrigine, int annoNuovo, int numeroNuovo, QString& errore)
{
    // Column of the copy, and what it takes from the source row.
    const QList<std::pair<const char*, QString>> colonne = {
        {"NUMERO", QString::number(numeroNuovo)},
        {"ANNO", QString::number(annoNuovo)},
        {"ULTERIORISPORT", QStringLiteral("COALESCE(ULTERIORISPORT, '')")},
        {"DATAVISITA", DataSQL(Orologio::Oggi())},
        {"MESIVALIDITA", QStringLiteral("MESIVALIDITA")},
        {"IMPORTO", QStringLiteral("0")},
        {"PRIMAVISITA", QStringLiteral("0")},
        {"ANNOVISITAPRECEDENTE", QString::number(annoOrigine)},
        {"VISITAPRECEDENTEESEGUITAPRESSO", QStringLiteral("''")},
        {"DESCRIZIONENONIDONEITA", QStringLiteral("COALESCE(DESCRIZIONENONIDONEITA, '')")},
    };
    // Names and values are built as two parallel lists, so the i-th value lands in the i-th
    // column; a new column must be appended to both in the same loop.
    QStringList nomi;
    QStringList valori;
    for (const auto& [colonna, valore] : colonne) {
        nomi << QString::fromLatin1(colonna);
        valori << valore;
    }
    // Missing references become 0 and missing texts '' in the copy, so the new row holds no NULL
    // in these columns.
    for (const char* riferimento :
         {"ATLETA_ID", "SOCIETA_ID", "SPORT_ID", "ASL_ID", "DOTTORE_ID", "ATTIVITASVOLTA_ID", "GRUPPOSANGUIGNO_ID",
          "FUMO_ID", "ALCOL_ID", "LIVELLO_ID", "TEMPO_ID", "VOLTESETTIMANA_ID", "DURATAORE_ID"}) {
        nomi << QString::fromLatin1(riferimento);
        valori << QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(riferimento));
    }
    for (const char* testo : {"ANAMNESIFAMILIARE", "ANAMNESIFISIOLOGICA", "INFORTUNI", "INTERVENTICHIRURGICI",
                              "MALATTIERICOVERI", "SINTOMIATTUALI", "TERAPIEINATTO"}) {
        nomi << QString::fromLatin1(testo);
        valori << QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(testo));
    }
    SqlQuery q;
    // With the source key in the WHERE, the SELECT yields at most that one row, so the INSERT
    // writes zero or one record.
    if (!q.esegui(QStringLiteral("INSERT INTO CARTELLE (") + nomi.join(QStringLiteral(", ")) +
                  QStringLiteral(") SELECT ") + valori.join(QStringLiteral(", ")) + QStringLiteral(" FROM CARTELLE") +
                  Chiave(annoOrigine, numeroOrigine))) {
        errore = q.errore();
        // A duplicate key means another workstation wrote this number after ProssimoNumeroCartella
        // read it; the caller then tries a new number.
        return q.chiaveDuplicata() ? tecNumeroOccupato : tecErrore;
    }
    // Zero rows written and no error means the source row no longer exists, for instance deleted
    // from another workstation.
    return q.righeModificate() == 1 ? tecCopiata : tecNonTrovata;
}

struct EsameOrigine
{
    int id = 0;
    QString descrizione;
    bool obbligatorio = false;
};

// Fills esami in ID order with every exam of the source record; OBBLIGATORIO counts as set only
// when it is exactly 1.
bool LeggiEsamiOrigine(int annoOrigine, int numeroOrigine, QList<EsameOrigine>& esami, QString& errore)
{
    SqlQuery q;
    if (!q.apriSequenziale(QStringLiteral("SELECT ID, DESCRIZIONE, OBBLIGATORIO FROM ESAMI WHERE "
                                          "CARTELLA_ANNO = ") +
                           QString::number(annoOrigine) + QStringLiteral(" AND CARTELLA_NUMERO = ") +
                           QString::number(numeroOrigine) + QStringLiteral(" ORDER BY ID"))) {
        errore = q.errore();
        return false;
    }
    while (q.next())
        esami << EsameOrigine{q.intero(0), q.testo(1), q.intero(2) == 1};
    if (q.fallita()) { // a short list would leave exams out of the copy
        errore = q.errore();
        return false;
    }
    return true;
}

// The detail row of the copied exam, when the source has one: the medical visit's findings copied by the engine,
// any other kind's row as a new exam's.
bool CopiaDettaglio(const EsameOrigine& origine, int idNuovo, QString& errore)
{
    // The detail table is found from the exam's description; a type with no table has no detail
    // row to copy.
    const TTipoEsame tipo = TipoEsameDaDescrizione(origine.descrizione);
    const QString tabella = DatiEsame(tipo).tabella;
    if (tabella.isEmpty())
        return true;
    SqlQuery q;
    // Only the medical visit keeps its values: every column listed by TabellaVisitaMedica is
    // selected from the source row and written under the new key, appended as ID last in both
    // lists.
    if (tipo == tesaVisitaMedica) {
        QStringList colonne;
        for (const TCampo& c : TabellaVisitaMedica().campi())
            colonne << c.colonna;
        if (!q.esegui(QStringLiteral("INSERT INTO ESAMIVISITEMEDICHE (") + colonne.join(QStringLiteral(", ")) +
                      QStringLiteral(", ID) SELECT ") + colonne.join(QStringLiteral(", ")) + QStringLiteral(", ") +
                      QString::number(idNuovo) + QStringLiteral(" FROM ESAMIVISITEMEDICHE WHERE ID = ") +
                      QString::number(origine.id))) {
            errore = q.errore();
            return false;
        }
        return true;
    }
    // For other types only the presence of a source row matters: when there is one, the copy gets
    // the same fresh row a new exam would; when there is none, the copy gets none either.
    if (!q.apri(QStringLiteral("SELECT ID FROM ") + tabella + QStringLiteral(" WHERE ID = ") +
                QString::number(origine.id))) {
        errore = q.errore();
        return false;
    }
    const bool esiste = q.next();
    if (q.fallita()) {
        errore = q.errore();
        return false;
    }
    if (!esiste)
        return true;
    SqlQuery inserimento;
    // Default-constructed settings: the non-visit statements reached here carry no settings texts.
    if (!inserimento.esegui(ComponiDettaglioEsame(tipo, idNuovo, TSettingsDefault()))) {
        errore = inserimento.errore();
        return false;
    }
    return true;
}

// The whole copy inside the caller's transaction.
TEsitoCopia Copia(int annoOrigine, int numeroOrigine, int annoNuovo, int numeroNuovo, QString& errore)
{
    // The record row comes first, so tecNonTrovata and tecNumeroOccupato reach the caller before
    // any exam is written under the new number.
    const TEsitoCopia esito = CopiaRigaCartella(annoOrigine, numeroOrigine, annoNuovo, numeroNuovo, errore);
    if (esito != tecCopiata)
        return esito;
    // The whole exam list is read before the first copy is inserted into the same table.
    QList<EsameOrigine> esami;
    if (!LeggiEsamiOrigine(annoOrigine, numeroOrigine, esami, errore))
        return tecErrore;
    // Each exam gets a new key from InserisciEsame and its detail row is written under that key; a
    // failure at any exam returns tecErrore, which the caller never confirms.
    for (const EsameOrigine& e : esami) {
        int idNuovo = 0;
        // Without outcome and note: the copy's measures start again, and last year's conclusions beside them would
        // read as this year's.
        if (!InserisciEsame(e.descrizione, QString(), e.obbligatorio, numeroNuovo, annoNuovo, 0, idNuovo, errore))
            return tecErrore;
        if (!CopiaDettaglio(e, idNuovo, errore))
            return tecErrore;
    }
    return tecCopiata;
}
} // namespace

bool DuplicaCartella(int annoOrigine, int numeroOrigine, int annoNuovo, int& numeroNuovo, QString& errore)
{
    // Each attempt runs in its own transaction; the loop ends only through its returns, the last
    // at attempt TentativiNumero.
    for (int tentativo = 1;; ++tentativo) {
        QString motivo;
        TransazioneSql transazione;
        if (!transazione.avviata()) {
            errore = Prefisso + transazione.errore();
            return false;
        }
        // The number is taken inside the transaction; a negative one means the read failed, with
        // the reason in motivo.
        const int numero = ProssimoNumeroCartella(annoNuovo, &motivo);
        if (numero < 0) {
            errore = Prefisso + motivo;
            return false;
        }
        // With TentativiNumero = 5, duplicate keys at attempts 1 to 4 retry and a fifth one ends
        // with the busy message.
        switch (Copia(annoOrigine, numeroOrigine, annoNuovo, numero, motivo)) {
        case tecCopiata:
            if (!transazione.conferma()) {
                errore = Prefisso + transazione.errore();
                return false;
            }
            // numeroNuovo is written only after the commit succeeds, so on every false return it
            // keeps the caller's value.
            numeroNuovo = numero;
            return true;
        case tecNonTrovata:
            errore = QStringLiteral("La cartella %1/%2 da duplicare non esiste: può essere stata eliminata da "
                                    "un'altra postazione.")
                         .arg(numeroOrigine)
                         .arg(annoOrigine);
            return false;
        case tecErrore:
            errore = Prefisso + motivo;
            return false;
        // Falls through to the limit check and, below it, to the next iteration with a new
        // transaction and number.
        case tecNumeroOccupato:
            break;
        }
        if (tentativo == TentativiNumero) {
            errore = QStringLiteral("Non è stato possibile dare un numero alla nuova cartella: altre postazioni ne "
                                    "stanno creando nello stesso momento. Riprovare.");
            return false;
        }
    }
}
