/*
 * Writes and deletes exam rows of ESAMI and their per-type detail rows, which share the exam's
 * key. The public entry points open a TransazioneSql, call helpers that work inside it
 * (ScriviEsame, CancellaEsame, LeggiEsamiCartella, EliminaCartella) and confirm only when every
 * step succeeded, so an early return leaves the work unconfirmed. InserisciEsame writes the exam
 * row under a key from NuovoId; IstruzioneDettaglioEsame gives the INSERT of the matching detail
 * row with starting values, or an empty statement for types without one. The remaining functions
 * read a record's exam keys, a sport's mandatory exam codes and the outcome key of "Non
 * patologico".
 */
#include "records/EsamiCartella.h"

#include "data/Campi.h"
#include "data/Notifica.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Settings.h"
#include "data/Transazione.h"
#include "data/Utilita.h"

#include <QDate>

// Writes one exam row dated today, inside whatever transaction the caller holds; nuovoId is set
// only on success, and errore gets the prefixed message on failure.
bool InserisciEsame(const QString& descrizione, const QString& note, bool obbligatorio, int numero, int anno,
                    int idEsito, int& nuovoId, QString& errore)
{
    const QString prefisso = QStringLiteral("Errore occorso durante l'inserimento di un Esame : ");
    QString e;
    const int id = NuovoId(QStringLiteral("ESAMI"), &e);
    // NuovoId signals failure with a negative key and its message in e.
    if (id < 0) {
        errore = prefisso + e;
        return false;
    }
    // A null description or note is replaced by an empty text before binding, so the row stores ''
    // rather than NULL; idEsito 0 is written as it is.
    SqlQuery q;
    // The texts bound: a note copied from another exam may be longer than any literal the engine takes.
    if (!q.esegui(QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, NOTE, OBBLIGATORIO, CARTELLA_NUMERO, "
                                 "CARTELLA_ANNO, ESITO_ID) VALUES (") +
                      QString::number(id) + QStringLiteral(", ?, ") + DataSQL(Orologio::Oggi()) +
                      QStringLiteral(", ?, ") + QString::number(BoolToInt(obbligatorio)) + QStringLiteral(", ") +
                      QString::number(numero) + QStringLiteral(", ") + QString::number(anno) + QStringLiteral(", ") +
                      QString::number(idEsito) + u')',
                  {TestoPerArchivio(descrizione.isNull() ? QStringLiteral("") : descrizione),
                   TestoPerArchivio(note.isNull() ? QStringLiteral("") : note)})) {
        errore = prefisso + q.errore();
        return false;
    }
    nuovoId = id;
    return true;
}

// Gives the INSERT of the detail row for an exam type under idEsame, numeric measures all 0, with
// the values its placeholders take; audiometry and generic exams get an empty instruction.
TIstruzioneSql IstruzioneDettaglioEsame(TTipoEsame tipo, int idEsame, const TSettingsDefault& testi)
{
    // An empty default is written as '', as every empty text (a null one would be bound as NULL).
    const auto Testo = [](const QVariant& valore) {
        const QString t = valore.toString();
        return TestoPerArchivio(t.isNull() ? QStringLiteral("") : t);
    };
    const QString id = QString::number(idEsame);
    switch (tipo) {
    case tesaEcgRiposo:
        return {QStringLiteral("INSERT INTO ESAMIECGRIPOSO (ID, FREQUENZAMEDIA, PQ, QT, QRS) VALUES (") + id +
                    QStringLiteral(", 0, 0, 0, 0)"),
                {}};
    case tesaEcgDopoSforzo:
        return {QStringLiteral("INSERT INTO ESAMIECGSOTTOSFORZO (ID, FREQUENZAMASSIMA, PQ, QT, QRS, FC6090, "
                               "PRESSIONEARTERIOSADOPOSFORZO) VALUES (") +
                    id + QStringLiteral(", 0, 0, 0, 0, 0, 0)"),
                {}};
    // The 27 columns after ID match the 27 ", 0" the repeat appends; a column added to the list
    // needs the count raised with it.
    case tesaEcocardiogramma:
        return {
            QStringLiteral(
                "INSERT INTO ESAMIECOCARDIOGRAMMI (ID, SUPERFICIECORPOREA, VENTSXDIAMETROTD, VENTSXDIAMETROTS, "
                "VENTSXSPESSORESIVTD, VENTSXSPESSORESIVTS, VENTSXSPESSOREPPTD, VENTSXSPESSOREPPTS, "
                "VENTSXFEELLISSESP, VENTSXDIAMETROTDDIVSUPC, VENTSXFRAZACCORCIAMENTO, VENTSXSPESSTDDIVRAGGIO, "
                "VENTSXSIVDIVPP, VENTSXINSPESSIMENTOSIV, VENTSXINSPESSIMENTOPP, VENTSXVOLUMETD, VENTSXVOLUMETS, "
                "VENTSXGITTATASISTOLICA, VENTSXMASSAMIOC, VENTSXMASSADIVVOLUME, ATRIOSXDIMENSIONEAP, AORTADIAMETRO, "
                "AORTAAPERTURACUSPIDI, AORTAATRIOSXDIVAORTA, DOPPLERAORTA, DOPPLERMITRALE, DOPPLERTRICUSPIDE, "
                "DOPPLERPOLMONARE) VALUES (") +
                id + QStringLiteral(", 0").repeated(27) + u')',
            {}};
    case tesaEegPrimaVisita:
        return {QStringLiteral("INSERT INTO ESAMIEEGPRIMEVISITE (ID) VALUES (") + id + u')', {}};
    case tesaEsameNeurologico:
        return {QStringLiteral("INSERT INTO ESAMINEUROLOGICI (ID) VALUES (") + id + u')', {}};
    case tesaEsameOculistico:
        return {QStringLiteral("INSERT INTO ESAMIOCULISTICI (ID) VALUES (") + id + u')', {}};
    case tesaEsameOtorinolangoiatrico:
        return {QStringLiteral("INSERT INTO ESAMIOTORINOLARINGOIATRICI (ID) VALUES (") + id + u')', {}};
    case tesaEsameUrine:
        return {QStringLiteral("INSERT INTO ESAMIURINE (ID) VALUES (") + id + u')', {}};
    case tesaSpirometria:
        return {QStringLiteral("INSERT INTO ESAMISPIROMETRIA (ID, PICCOFLUSSOESPIRATORIO, CAPACITAVITALEFORZATA, "
                               "VOLUMEESPIRATORIOMAX, INDICETIFFENAU, VENTILAZIONEVOLANTARIAMAX) VALUES (") +
                    id + QStringLiteral(", 0, 0, 0, 0, 0)"),
                {}};
    // Twelve columns after ID: three numeric zeros, five placeholders, four zeros; the five bound
    // texts must stay in their columns' order.
    case tesaVisitaMedica:
        return {
            QStringLiteral("INSERT INTO ESAMIVISITEMEDICHE (ID, PESO, STATURA, CIRCOFERENZAADDOME, "
                           "APPARATOLOCOMOTORE, APPARATORESPIRATORIOTORACE, APPARATOCARDIOCIRCOLATORIO, "
                           "ORGANIGENITALIADDOME, ARTI, ACUITAVISIVANATURALEOCCHIODX, ACUITAVISIVANATURALEOCCHIOSX, "
                           "ACUITAVISIVACORRETTAOCCHIODX, ACUITAVISIVACORRETTAOCCHIOSX) VALUES (") +
                id + QStringLiteral(", 0, 0, 0, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
            // The practice's default findings are bound: a long one would pass the engine's limit of a
            // statement's literal text.
            {Testo(testi.ApparatoLocomotore), Testo(testi.ApparatoRespTorace), Testo(testi.ApparatoCardiocircolatorio),
             Testo(testi.OrganiGenitaliAddome), Testo(testi.Arti)}};
    case tesaAudiometria:
    case tesaEsameGenerico:
        break;
    }
    return {};
}

// The same detail statement as a single text, for callers that execute it without bound values, as
// the record copy does.
QString ComponiDettaglioEsame(TTipoEsame tipo, int idEsame, const TSettingsDefault& testi)
{
    return IstruzioneDettaglioEsame(tipo, idEsame, testi).testo();
}

namespace {
// The exam row and then its detail row, inside the caller's transaction. Returns the key, 0 on failure.
int ScriviEsame(const QString& codice, bool obbligatorio, int numero, int anno, int idEsito,
                const TSettingsDefault& testi, QString& errore)
{
    // The code is turned into the stored description, and the type, hence the detail table, is
    // found from that description.
    const QString descrizione = DescrizioneDaCodiceEsame(codice);
    const TTipoEsame tipo = TipoEsameDaDescrizione(descrizione);
    int id = 0;
    // InserisciEsame has already written errore with its own prefix, so a failure here just
    // returns 0.
    if (!InserisciEsame(descrizione, QString(), obbligatorio, numero, anno, idEsito, id, errore))
        return 0;
    const TIstruzioneSql dettaglio = IstruzioneDettaglioEsame(tipo, id, testi);
    // Types without a detail table yield an empty statement and get only the exam row.
    if (!dettaglio.sql.isEmpty()) {
        SqlQuery q;
        if (!q.esegui(dettaglio.sql, dettaglio.valori)) {
            errore = QStringLiteral("Errori occorsi nell'inserimento dell'esame ") + q.errore();
            return 0;
        }
    }
    return id;
}

// The exam row and then its detail row, inside the caller's transaction.
bool CancellaEsame(int idEsame, QString* errore)
{
    const QString id = QString::number(idEsame);
    QString descrizione;
    {
        // The description is read before the delete, since the detail table is known only from it;
        // a missing exam leaves it empty and the exam delete still runs.
        SqlQuery q;
        if (!q.apri(QStringLiteral("SELECT DESCRIZIONE FROM ESAMI WHERE ID = ") + id)) {
            if (errore)
                *errore = q.errore();
            return false;
        }
        if (q.next())
            descrizione = q.testo(0);
    }
    // Deleting a key with no row is not an error: only a failing statement returns false.
    SqlQuery elimina;
    if (!elimina.esegui(QStringLiteral("DELETE FROM ESAMI WHERE ID = ") + id)) {
        if (errore)
            *errore = elimina.errore();
        return false;
    }
    const QString tabella = DatiEsame(TipoEsameDaDescrizione(descrizione)).tabella;
    if (!tabella.isEmpty()) {
        // A detail row left behind would be inherited by the next exam given this key.
        SqlQuery dettaglio;
        if (!dettaglio.esegui(QStringLiteral("DELETE FROM ") + tabella + QStringLiteral(" WHERE ID = ") + id)) {
            if (errore)
                *errore = dettaglio.errore();
            return false;
        }
    }
    return true;
}

// The keys of the record's exams.
bool LeggiEsamiCartella(int numero, int anno, QList<int>& elenco, QString* errore)
{
    // Appends to elenco without clearing it; the keys come in no set order, as the query has no
    // ORDER BY.
    SqlQuery q;
    if (!q.apriSequenziale(QStringLiteral("SELECT ID FROM ESAMI WHERE CARTELLA_NUMERO = ") + QString::number(numero) +
                           QStringLiteral(" AND CARTELLA_ANNO = ") + QString::number(anno))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    while (q.next())
        elenco << q.intero(0);
    if (q.fallita()) { // a short list would leave exams behind
        if (errore)
            *errore = q.errore();
        return false;
    }
    return true;
}

// The medical visit starts with the default findings of the settings.
TSettingsDefault TestiPerEsami(const QStringList& codici)
{
    // Settings are loaded once, at the first code whose description is a medical visit; otherwise
    // the default-constructed texts come back unused.
    TSettingsDefault testi;
    for (const QString& codice : codici) {
        if (TipoEsameDaDescrizione(DescrizioneDaCodiceEsame(codice)) == tesaVisitaMedica) {
            CaricaSettingsDefault(testi);
            break;
        }
    }
    return testi;
}
} // namespace

// Adds one exam to a record in its own transaction and returns its key, or 0 with errore set.
int CreaEsameCartella(const QString& codice, bool obbligatorio, int numero, int anno, QString& errore)
{
    const QString prefisso = QStringLiteral("Errore occorso durante l'inserimento di un Esame : ");
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        errore = prefisso + transazione.errore();
        return 0;
    }
    // No outcome until the doctor gives one: a visit nobody recorded must not print as "Non patologico".
    const int id = ScriviEsame(codice, obbligatorio, numero, anno, 0, TestiPerEsami({codice}), errore);
    // ScriviEsame has set errore; returning before conferma leaves the exam and its detail row
    // unconfirmed.
    if (id <= 0)
        return 0;
    if (!transazione.conferma()) {
        errore = prefisso + transazione.errore();
        return 0;
    }
    return id;
}

// Adds every mandatory exam of the sport to the record in one transaction: if any fails, none is
// confirmed.
bool CreaEsamiObbligatori(int numero, int anno, int idSport, QString& errore)
{
    const QString prefisso = QStringLiteral("Errore occorso durante l'inserimento di un Esame : ");
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        errore = prefisso + transazione.errore();
        return false;
    }
    QStringList codici;
    // On a read error EsamiObbligatoriSport shows the message itself and the list stays empty.
    EsamiObbligatoriSport(idSport, codici);
    // No mandatory exams: true with nothing written.
    if (codici.isEmpty())
        return true;
    // One settings load for the whole list, shared by every exam written.
    const TSettingsDefault testi = TestiPerEsami(codici);
    for (const QString& codice : codici) {
        if (ScriviEsame(codice, true, numero, anno, 0, testi, errore) <= 0)
            return false;
    }
    if (!transazione.conferma()) {
        errore = prefisso + transazione.errore();
        return false;
    }
    return true;
}

// Deletes one exam and its detail row in a transaction of their own; errore may be null.
bool EliminaEsame(int idEsame, QString* errore)
{
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        if (errore)
            *errore = transazione.errore();
        return false;
    }
    if (!CancellaEsame(idEsame, errore))
        return false;
    if (!transazione.conferma()) {
        if (errore)
            *errore = transazione.errore();
        return false;
    }
    return true;
}

bool EliminaCartella(int numero, int anno, QString* errore)
{
    // No transaction of its own, so it runs in its callers'; a key with no row still returns true.
    SqlQuery q;
    if (!q.esegui(QStringLiteral("DELETE FROM CARTELLE WHERE ANNO = ") + QString::number(anno) +
                  QStringLiteral(" AND NUMERO = ") + QString::number(numero))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    return true;
}

bool EliminaCartellaConEsami(int numero, int anno, QString* errore)
{
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        if (errore)
            *errore = transazione.errore();
        return false;
    }
    QList<int> esami;
    // The exam keys are read while the record still exists; each is then deleted through
    // CancellaEsame, which finds its detail table from its description.
    if (!LeggiEsamiCartella(numero, anno, esami, errore))
        return false;
    if (!EliminaCartella(numero, anno, errore))
        return false;
    for (int id : esami) {
        if (!CancellaEsame(id, errore))
            return false;
    }
    if (!transazione.conferma()) {
        if (errore)
            *errore = transazione.errore();
        return false;
    }
    return true;
}

// Deletes a loaded record only if its version still matches: versione >= 0 is the caller's, a
// negative one means read the current one now.
TEsitoVersione EliminaCartellaCaricata(int numero, int anno, int versione, QString* errore)
{
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        if (errore)
            *errore = transazione.errore();
        return tevErrore;
    }
    const QString chiave = ClausolaChiave({{QStringLiteral("ANNO"), anno}, {QStringLiteral("NUMERO"), numero}});
    QString motivo;
    const int attesa = versione >= 0 ? versione : LeggiVersione(QStringLiteral("CARTELLE"), chiave, &motivo);
    // A negative version with no message means the record is gone, reported as tevCancellata; with
    // a message, as tevErrore.
    if (attesa < 0) {
        if (errore)
            *errore = motivo;
        return motivo.isEmpty() ? tevCancellata : tevErrore;
    }
    // Locked until the end: an exam written meanwhile by another workstation waits, and is then refused.
    const TEsitoVersione esito = ControllaVersione(QStringLiteral("CARTELLE"), chiave, attesa, errore);
    // Any outcome but tevInvariata returns before anything is deleted.
    if (esito != tevInvariata)
        return esito;
    QList<int> esami;
    if (!LeggiEsamiCartella(numero, anno, esami, errore) || !EliminaCartella(numero, anno, errore))
        return tevErrore;
    for (int id : esami) {
        if (!CancellaEsame(id, errore))
            return tevErrore;
    }
    if (!transazione.conferma()) {
        if (errore)
            *errore = transazione.errore();
        return tevErrore;
    }
    return tevInvariata;
}

// The database message is shown here, so callers only see false.
bool ElencoEsamiCartella(int numero, int anno, QList<int>& elenco)
{
    QString errore;
    if (LeggiEsamiCartella(numero, anno, elenco, &errore))
        return true;
    MostraErroreDatabase(errore);
    return false;
}

// Appends the codes listed in the sport's ESAMISTRING, separated by ';'; with no row for the sport
// elenco is left unchanged.
void EsamiObbligatoriSport(int idSport, QStringList& elenco)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT ESAMISTRING FROM SPORT WHERE ID = ") + QString::number(idSport))) {
        MostraErroreDatabase(q.errore());
        return;
    }
    if (q.next())
        DividiStringa(q.testo(0), QStringLiteral(";"), elenco);
}

// Keeps empty middle pieces but drops one trailing empty piece: "A;B;" gives A, B; "A;;B" gives A,
// '', B; an empty text gives nothing, its one empty piece dropped.
void DividiStringa(const QString& testo, const QString& separatore, QStringList& elenco)
{
    QStringList pezzi = testo.split(separatore, Qt::KeepEmptyParts);
    if (!pezzi.isEmpty() && pezzi.constLast().isEmpty())
        pezzi.removeLast();
    elenco << pezzi;
}

// Key of the outcome entry described "Non patologico"; 0 when none exists or the read fails, and
// among several matches the last row read wins.
int EsitoNonPatologico()
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT ID FROM TABELLABASE WHERE DESCRIZIONE = ") +
                QuotaSQL(QStringLiteral("Non patologico")) + QStringLiteral(" AND TIPOTABELLAID = ") +
                QString::number(ttbaTipoEsito))) {
        MostraErroreDatabase(q.errore());
        return 0;
    }
    int id = 0;
    while (q.next())
        id = q.intero(0);
    if (q.fallita()) {
        MostraErroreDatabase(q.errore());
        return 0;
    }
    return id;
}
