/*
 * Reads, creates and saves the medical-file rows of CARTELLE for the record editor.
 * TabellaCartelle maps the editor's controls to columns and builds the UPDATE. InserisciCartella
 * numbers a new row inside a transaction and retries when another workstation took the number.
 * LeggiCartella loads the values together with the VERSIONE counter, which ScriviCartella checks
 * through ControllaVersione before writing, so a change made by another workstation is refused
 * rather than overwritten. CartelleAbbandonate lists rows never saved (ATLETA_ID 0, VERSIONE 0),
 * and EliminaCartelleAbbandonate deletes them with counter 0 so that only untouched rows go.
 */
#include "records/Cartelle.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "records/EsamiCartella.h"

using namespace Qt::StringLiterals;

namespace {
// Tries at a new number when other workstations keep taking the same one first.
constexpr int TentativiNumero = 5;
} // namespace

// One static table, built on the first call and shared by every caller; the order of its entries
// is the order the UPDATE writes. The two lambdas only shorten the many id-combo and long-text
// entries.
const TTabellaCampi& TabellaCartelle()
{
    const auto id = [](const QString& controllo, const QString& colonna) {
        return TCampo{.controllo = controllo, .colonna = colonna, .tipo = tcIdCombo};
    };
    const auto memo = [](const QString& controllo, const QString& colonna) {
        return TCampo{.controllo = controllo, .colonna = colonna, .tipo = tcTesto};
    };
    static const TTabellaCampi tabella(
        u"CARTELLE"_s,
        {
            {.controllo = u"MLDTE_DataVisita"_s,
             .colonna = u"DATAVISITA"_s,
             .etichetta = u"Data visita"_s,
             .tipo = tcData},
            id(u"MLCB_Atleta"_s, u"ATLETA_ID"_s),
            id(u"MLCB_Societa"_s, u"SOCIETA_ID"_s),
            id(u"MLCB_Sport"_s, u"SPORT_ID"_s),
            {.controllo = u"MLE_MesiValidita"_s,
             .colonna = u"MESIVALIDITA"_s,
             .etichetta = u"Validità"_s,
             .tipo = tcIntero,
             .dimensione = 2,
             .filtro = tfcInteri},
            {.controllo = u"MLE_UlterioriSport"_s,
             .colonna = u"ULTERIORISPORT"_s,
             .etichetta = u"Ulter. Sport"_s,
             .tipo = tcTesto,
             .dimensione = 255,
             .filtro = tfcMaiuscolo},
            id(u"MLCB_Dottore"_s, u"DOTTORE_ID"_s),
            id(u"MLCB_Asl"_s, u"ASL_ID"_s),
            // The two fixed lists are saved by their shown text (a stored text the list no longer offers stays).
            {.controllo = u"MLCB_StatoPagamento"_s, .colonna = u"STATOPAGAMENTOSTRING"_s, .tipo = tcTestoCombo},
            {.controllo = u"MLE_Importo"_s,
             .colonna = u"IMPORTO"_s,
             .etichetta = u"Importo"_s,
             .tipo = tcDecimale,
             .filtro = tfcDecimali,
             .decimali = 2},
            {.controllo = u"MLCB_Idoneita"_s, .colonna = u"IDONEITASTRING"_s, .tipo = tcTestoCombo},
            {.controllo = u"MLDTE_DataChiusura"_s,
             .colonna = u"DATACHIUSURAVISITA"_s,
             .etichetta = u"Dt.chiusura"_s,
             .tipo = tcData},
            {.controllo = u"ChB_PrimaVisita"_s,
             .colonna = u"PRIMAVISITA"_s,
             .tipo = tcCheck,
             .assegnazione = u" =  "_s},
            // No year is shown as empty, not as a 0 that a typed year would be appended to.
            {.controllo = u"MLE_AnnoPrimaVisita"_s,
             .colonna = u"ANNOVISITAPRECEDENTE"_s,
             .tipo = tcIntero,
             .dimensione = 4,
             .filtro = tfcInteri,
             .zeroVuoto = true},
            {.controllo = u"MLE_LuogoPrimaVisita"_s,
             .colonna = u"VISITAPRECEDENTEESEGUITAPRESSO"_s,
             .tipo = tcTesto,
             .dimensione = 100,
             .filtro = tfcMaiuscolo},
            memo(u"MLM_Note"_s, u"DESCRIZIONENONIDONEITA"_s),
            id(u"MLCB_Livello"_s, u"LIVELLO_ID"_s),
            id(u"MLCB_DaQuantoTempo"_s, u"TEMPO_ID"_s),
            id(u"MLCB_NrVolteSettimana"_s, u"VOLTESETTIMANA_ID"_s),
            id(u"MLCB_Durata"_s, u"DURATAORE_ID"_s),
            memo(u"MLM_AnamnesiFamiliare"_s, u"ANAMNESIFAMILIARE"_s),
            memo(u"MLM_AnamnesiFisiologica"_s, u"ANAMNESIFISIOLOGICA"_s),
            id(u"MLCB_AttivitaSvolta"_s, u"ATTIVITASVOLTA_ID"_s),
            id(u"MLCB_Menarca"_s, u"MENARCA_ID"_s),
            id(u"MLCB_Ciclo"_s, u"CICLO_ID"_s),
            id(u"MLCB_GruppoSanguigno"_s, u"GRUPPOSANGUIGNO_ID"_s),
            id(u"MLCB_Fumo"_s, u"FUMO_ID"_s),
            id(u"MLCB_Alcol"_s, u"ALCOL_ID"_s),
            memo(u"MLM_Infortuni"_s, u"INFORTUNI"_s),
            memo(u"MLM_InterventiChirurgici"_s, u"INTERVENTICHIRURGICI"_s),
            memo(u"MLM_MalattieRicoveri"_s, u"MALATTIERICOVERI"_s),
            memo(u"MLM_SintomiAttuali"_s, u"SINTOMIATTUALI"_s),
            memo(u"MLM_TerapieAtto"_s, u"TERAPIEINATTO"_s),
            // Not fit: the reason, and the federation told besides the club.
            {.controllo = u"MLM_Diagnosi"_s,
             .colonna = u"DIAGNOSINONIDONEITA"_s,
             .etichetta = u"Diagnosi"_s,
             .tipo = tcTesto},
            {.controllo = u"MLE_Federazione"_s,
             .colonna = u"FEDERAZIONE"_s,
             .etichetta = u"Federazione"_s,
             .tipo = tcTesto,
             .dimensione = 100,
             .filtro = tfcMaiuscolo},
            // Judgement suspended: the further exams asked and their due day.
            {.controllo = u"MLM_EsamiRichiesti"_s,
             .colonna = u"ESAMIRICHIESTI"_s,
             .etichetta = u"Esami richiesti"_s,
             .tipo = tcTesto},
            {.controllo = u"MLDTE_ScadenzaSospensione"_s,
             .colonna = u"SCADENZASOSPENSIONE"_s,
             .etichetta = u"Entro il"_s,
             .tipo = tcData},
            {.controllo = u"ChB_FattoriRischio"_s, .colonna = u"FATTORIRISCHIO"_s, .tipo = tcCheck},
        });
    return tabella;
}

// Only the two outcomes caused by another workstation get a text. tesSalvata and tesErrore fall
// through to the empty string, because for tesErrore the database's message is already in
// ScriviCartella's errore.
QString MessaggioEsitoSalvataggio(TEsitoSalvataggio esito)
{
    switch (esito) {
    case tesModificataAltrove:
        return QStringLiteral("La cartella è stata modificata da un'altra postazione dopo che è stata aperta qui: "
                              "i dati non sono stati salvati, per non cancellare quelle modifiche.\r\n"
                              "Quanto inserito resta nella finestra: annotarlo, chiudere con \"Annulla\" e riaprire "
                              "la cartella.");
    case tesEliminataAltrove:
        return QStringLiteral("La cartella è stata eliminata da un'altra postazione dopo che è stata aperta qui: "
                              "i dati non possono essere salvati.\r\n"
                              "Quanto inserito resta nella finestra finché non la si chiude.");
    case tesSalvata:
    case tesErrore:
        break;
    }
    return QString();
}

int ProssimoNumeroCartella(int anno, QString* errore)
{
    // Past the numbers of the deleted records too: a number is never given to a second record.
    const QString a = QString::number(anno);
    SqlQuery q;
    // MAXVALUE of the two per-year maxima, each wrapped in COALESCE(…, 0) so that a year absent
    // from one table counts as 0. For example, CARTELLE at most 12 and CARTELLEELIMINATE at most
    // 15 for 2013 give 16. Selecting from RDB$DATABASE, Firebird's one-row table, yields a single
    // row. The year is an integer, so it is put into the text directly.
    if (!q.apri(QStringLiteral("SELECT MAXVALUE(COALESCE((SELECT MAX(NUMERO) FROM CARTELLE WHERE ANNO = ") + a +
                QStringLiteral("), 0), COALESCE((SELECT MAX(NUMERO) FROM CARTELLEELIMINATE WHERE ANNO = ") + a +
                QStringLiteral("), 0)) FROM RDB$DATABASE"))) {
        if (errore)
            *errore = q.errore();
        return -1;
    }
    // A missing row is taken as an empty year, so numbering starts at 1.
    if (!q.next())
        return 1;
    return q.intero(0) + 1;
}

TIstruzioneSql ComponiInsertCartella(int numero, int anno, const QDate& oggi, const DefaultCartella& valori,
                                     const TSettingsDefault& testi)
{
    // These 19 literals line up one by one with the first 19 columns of the INSERT. The fixed 0,
    // 0, 1, 0, 0, 0 fill MESIVALIDITA, IMPORTO, PRIMAVISITA, ATLETA_ID, SPORT_ID and DOTTORE_ID,
    // so a new row has no athlete, which is what CartelleAbbandonate looks for. Adding a column
    // means adding its value here at the same position.
    const QStringList campi = {
        QString::number(numero),
        QString::number(anno),
        DataSQL(oggi),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QString::number(valori.idAttivitaSvolta),
        QString::number(valori.idMenarca),
        QString::number(valori.idCiclo),
        QString::number(valori.idGruppoSanguigno),
        QString::number(valori.idFumo),
        QString::number(valori.idAlcol),
        QString::number(valori.idLivello),
        QString::number(valori.idTempo),
        QString::number(valori.idVolteSettimana),
        QString::number(valori.idDurata),
    };
    // The default texts are bound: a literal is refused past 32,767 bytes, and a long default would make every
    // new record fail.
    QVariantList anamnesi;
    // The order of this list must match the seven placeholders, ANAMNESIFAMILIARE through
    // TERAPIEINATTO. A null setting is bound as an empty string, not as NULL; any other setting
    // goes through TestoPerArchivio.
    for (const QVariant* testo :
         {&testi.AnamnesiFamiliare, &testi.AnamnesiFisiologica, &testi.Infortuni, &testi.InterventiChirurgici,
          &testi.MalattieRicoveri, &testi.SintomiAttuali, &testi.TerapieInAtto})
        anamnesi << (testo->toString().isNull() ? QStringLiteral("") : TestoPerArchivio(testo->toString()));
    return {QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                           "ATLETA_ID, SPORT_ID, DOTTORE_ID, ATTIVITASVOLTA_ID, MENARCA_ID, CICLO_ID, "
                           "GRUPPOSANGUIGNO_ID, FUMO_ID, ALCOL_ID, LIVELLO_ID, TEMPO_ID, VOLTESETTIMANA_ID, "
                           "DURATAORE_ID, ANAMNESIFAMILIARE, ANAMNESIFISIOLOGICA, INFORTUNI, INTERVENTICHIRURGICI, "
                           "MALATTIERICOVERI, SINTOMIATTUALI, TERAPIEINATTO) VALUES (") +
                campi.join(QStringLiteral(", ")) + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?)"),
            anamnesi};
}

TIstruzioneSql ComponiUpdateCartella(int numero, int anno, const TValoriCampi& valori)
{
    // The key columns only enter the WHERE clause; the SET part comes entirely from
    // TabellaCartelle's fields.
    return TabellaCartelle().update(valori, ClausolaChiave({{u"ANNO"_s, anno}, {u"NUMERO"_s, numero}}));
}

bool InserisciCartella(int anno, const DefaultCartella& valori, const TSettingsDefault& testi, int& numero,
                       QString& errore)
{
    // At most TentativiNumero (5) tries: a clash on tries 1 to 4 loops again, and a clash on the
    // 5th returns false with the Italian message. Every other path returns on the first try.
    for (int tentativo = 1;; ++tentativo) {
        // The number is read and written in one transaction: another workstation that wrote it in between makes
        // the INSERT fail on the key, and the next try reads the numbers as they are then.
        TransazioneSql transazione;
        if (!transazione.avviata()) {
            errore = transazione.errore();
            return false;
        }
        const int prossimo = ProssimoNumeroCartella(anno, &errore);
        // ProssimoNumeroCartella has already put the database's message into errore; the
        // transaction is left unconfirmed.
        if (prossimo < 0)
            return false;
        SqlQuery q;
        const TIstruzioneSql insert = ComponiInsertCartella(prossimo, anno, Orologio::Oggi(), valori, testi);
        if (q.esegui(insert.sql, insert.valori)) {
            if (!transazione.conferma()) {
                errore = transazione.errore();
                return false;
            }
            // numero is set only after the commit succeeds, so the caller never receives the
            // number of a row that was not stored.
            numero = prossimo;
            return true;
        }
        // The number of a record deleted meanwhile is refused as well: taken, then given up by its workstation.
        if (!q.chiaveDuplicata() && !q.errore().contains(QStringLiteral("CARTELLA_ELIMINATA"))) {
            errore = q.errore();
            return false;
        }
        if (tentativo == TentativiNumero) {
            errore = QStringLiteral("Non è stato possibile dare un numero alla nuova cartella: altre postazioni ne "
                                    "stanno creando nello stesso momento. Riprovare.");
            return false;
        }
    }
}

bool LeggiCartella(int numero, int anno, CartellaLetta& letta, QString& errore)
{
    // Reset first, so a missing row comes back with trovata false, versione -1 and empty valori,
    // while numero and anno are still set.
    letta = CartellaLetta();
    letta.numero = numero;
    letta.anno = anno;
    SqlQuery q;
    if (!q.apri(u"SELECT * FROM CARTELLE WHERE ANNO = "_s + QString::number(anno) + u" AND NUMERO = "_s +
                QString::number(numero))) {
        errore = q.errore();
        return false;
    }
    const int righe = q.numeroRighe();
    // The row count has to be taken before this check, since counting is itself a read that can
    // fail.
    if (q.fallita()) { // a read error is not "no such record"
        errore = q.errore();
        return false;
    }
    // Only exactly one row counts as found; zero rows (or more) return true with trovata still
    // false.
    if (righe != 1 || !q.next())
        return true;
    letta.trovata = true;
    // Read with the row itself: a change made after this read raises it.
    letta.versione = q.intero(u"VERSIONE"_s);
    TValoriCampi& v = letta.valori;
    v = TabellaCartelle().leggi(q);
    v[u"ULTERIORISPORT"_s] = v.value(u"ULTERIORISPORT"_s).toString().replace(u';', u' ');
    // Older stored codes are shown (and written back) as the lists' texts.
    const QString pagamento = v.value(u"STATOPAGAMENTOSTRING"_s).toString();
    // Empty texts are left empty, so no description is looked up for a field that was never set.
    if (!pagamento.isEmpty())
        v[u"STATOPAGAMENTOSTRING"_s] = DescrizioneStatoPagamento(pagamento);
    const QString idoneita = v.value(u"IDONEITASTRING"_s).toString();
    if (!idoneita.isEmpty())
        v[u"IDONEITASTRING"_s] = DescrizioneIdoneita(idoneita);
    return true;
}

namespace {
// Menarche and cycle belong to women only: for anyone else they are not stored.
bool AtletaFemmina(int idAtleta, QString& errore, bool& ok)
{
    SqlQuery q;
    // Two results: the return value says woman or not, and ok says whether the read worked. False
    // with ok false is an error, not "not a woman". An athlete id with no row, such as 0, gives
    // false with ok true, so menarche and cycle are cleared.
    ok = q.apri(QStringLiteral("SELECT SESSOSTRING FROM ATLETI WHERE ID = ") + QString::number(idAtleta));
    if (!ok) {
        errore = q.errore();
        return false;
    }
    const bool trovato = q.next();
    if (q.fallita()) {
        errore = q.errore();
        ok = false;
        return false;
    }
    // The stored text must equal "Femminile" exactly; any other value, empty included, counts as
    // not a woman.
    return trovato && q.testo(0) == QStringLiteral("Femminile");
}
} // namespace

TEsitoSalvataggio ScriviCartella(const TValoriCampi& valori, CartellaLetta& letta, QString& errore)
{
    // The order is transaction, counter check, sex check, UPDATE, re-read, commit. The re-read
    // inside the transaction gives letta the VERSIONE the UPDATE produced. letta is replaced only
    // after the commit, so on any failure the caller keeps the counter as loaded, and a new
    // attempt is checked against that same version.
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        errore = transazione.errore();
        return tesErrore;
    }
    const QString chiave = ClausolaChiave({{u"ANNO"_s, letta.anno}, {u"NUMERO"_s, letta.numero}});
    switch (ControllaVersione(u"CARTELLE"_s, chiave, letta.versione, &errore)) {
    case tevInvariata:
        break;
    case tevModificata: {
        // Possibly deleted by a save that was under way at the same moment: a new read, outside this transaction's
        // snapshot, tells.
        transazione.annulla();
        QString motivo;
        // A negative version with no reason means the row is gone. A failed read, which carries a
        // reason, is reported as modified.
        return LeggiVersione(u"CARTELLE"_s, chiave, &motivo) < 0 && motivo.isEmpty() ? tesEliminataAltrove
                                                                                     : tesModificataAltrove;
    }
    case tevCancellata:
        return tesEliminataAltrove;
    case tevErrore:
        // errore was filled by ControllaVersione.
        return tesErrore;
    }

    TValoriCampi v = valori;
    bool ok = true;
    // Only the copy v is changed; the caller's valori stay as the editor sent them.
    if (!AtletaFemmina(v.value(u"ATLETA_ID"_s).toInt(), errore, ok)) {
        if (!ok)
            return tesErrore;
        v[u"MENARCA_ID"_s] = 0;
        v[u"CICLO_ID"_s] = 0;
    }
    const TIstruzioneSql u = ComponiUpdateCartella(letta.numero, letta.anno, v);
    SqlQuery q;
    if (!q.esegui(u.sql, u.valori)) {
        errore = q.errore();
        return tesErrore;
    }
    // The counter check passed but no row was updated, so the row vanished in between; this is
    // reported as deleted rather than as an error.
    if (q.righeModificate() == 0)
        return tesEliminataAltrove;
    CartellaLetta salvata;
    if (!LeggiCartella(letta.numero, letta.anno, salvata, errore))
        return tesErrore;
    if (!transazione.conferma()) {
        errore = transazione.errore();
        return tesErrore;
    }
    letta = salvata;
    return tesSalvata;
}

bool CartelleAbbandonate(QList<std::pair<int, int>>& numeroAnno, QString& errore)
{
    numeroAnno.clear();
    SqlQuery altre;
    // Counts the user connections to the database other than this one, through Firebird's
    // monitoring table. A failed query or a missing row ends here with false.
    if (!altre.apri(u"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                    "MON$SYSTEM_FLAG = 0"_s) ||
        !altre.next()) {
        errore = altre.errore();
        return false;
    }
    // With other workstations at work, a record of today may be one that is being filled in right now.
    QString sql = u"SELECT NUMERO, ANNO FROM CARTELLE WHERE ATLETA_ID = 0 AND VERSIONE = 0"_s;
    // For example, with two other connections open only rows dated before today are listed; with
    // none, today's rows are included too.
    if (altre.intero(0) > 0)
        sql += u" AND DATAVISITA < "_s + DataSQL(Orologio::Oggi());
    SqlQuery q;
    if (!q.apriSequenziale(sql + u" ORDER BY ANNO, NUMERO"_s)) {
        errore = q.errore();
        return false;
    }
    while (q.next())
        numeroAnno << std::pair{q.intero(0), q.intero(1)};
    // errore takes the query's message even on success. A failure part way through returns false
    // with the rows read so far still in numeroAnno.
    errore = q.errore();
    return !q.fallita();
}

int EliminaCartelleAbbandonate(const QList<std::pair<int, int>>& numeroAnno, QString& errore)
{
    // Each pair is handled on its own, and a failure on one does not stop the rest. Only
    // tevInvariata counts as deleted. Other outcomes, such as a row saved meanwhile, are skipped
    // without a message.
    int eliminate = 0;
    for (const auto& [numero, anno] : numeroAnno) {
        // Counter 0: never saved by anyone, so still without athlete.
        QString motivo;
        const TEsitoVersione esito = EliminaCartellaCaricata(numero, anno, 0, &motivo);
        if (esito == tevInvariata)
            ++eliminate;
        else if (esito == tevErrore && errore.isEmpty())
            errore = motivo;
    }
    return eliminate;
}
