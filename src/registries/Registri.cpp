/*
 * Defines the field tables of the registry windows (SOCIETA, ASL, SPORT, DOTTORI, TABELLABASE),
 * each a function-local static built on its first call. It also converts lists of exam types to
 * and from their semicolon-joined codes. It lists the records that refer to a base-table value,
 * and it writes a base table's ISDEFAULT flags. The reference check uses RiferimentoDiTabellaBase
 * to find the referring table and column, then gathers the results through RigheRiferimenti.
 * SalvaDefaultTabellaBase writes inside the caller's transaction when one is active, and otherwise
 * inside its own.
 */
#include "registries/Registri.h"

#include "data/TabelleIdoneita.h"

#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

const TTabellaCampi& TabellaSocieta()
{
    // Built once on the first call; every later call returns the same object.
    static const TTabellaCampi t(u"SOCIETA"_s,
                                 {
                                     CampoTesto(u"MLE_RagioneSociale"_s, u"RAGIONESOCIALE"_s, 100, tfcMaiuscolo),
                                     CampoTesto(u"MLE_ComSlg"_s, u"COMUNESEDELEGALE"_s, 100, tfcMaiuscolo),
                                     CampoTesto(u"MLE_PrvSlg"_s, u"PROVINCIASEDELEGALE"_s, 2, tfcMaiuscolo),
                                     CampoTesto(u"MLE_IndSlg"_s, u"INDIRIZZOSEDELEGALE"_s, 200),
                                     CampoTesto(u"MLE_ParIva"_s, u"PARTITAIVA"_s, 16, tfcMaiuscolo),
                                     CampoTesto(u"MLE_Telefono"_s, u"TELEFONO"_s, 15, tfcMaiuscolo),
                                     // The column holds 15 characters: a longer text would only
                                     // make the save fail.
                                     CampoTesto(u"MLE_Fax"_s, u"FAX"_s, 15),
                                     CampoTesto(u"MLE_Email"_s, u"EMAIL"_s, 255, tfcMinuscolo),
                                     CampoTesto(u"MLE_NomeRef"_s, u"REFERENTE"_s, 255),
                                     CampoTesto(u"MLE_TelRef"_s, u"TELEFONOREFERENTE"_s, 15),
                                     CampoTesto(u"MLM_Note"_s, u"NOTE"_s, 0),
                                 });
    return t;
}

const TTabellaCampi& TabellaAsl()
{
    static const TTabellaCampi t(u"ASL"_s, {
                                               CampoTesto(u"MLE_Descrizione"_s, u"DESCRIZIONE"_s, 100, tfcMaiuscolo),
                                               CampoTesto(u"MLE_ComSlg"_s, u"COMUNE"_s, 100, tfcMaiuscolo),
                                               CampoTesto(u"MLE_PrvSlg"_s, u"PROVINCIA"_s, 2, tfcMaiuscolo),
                                               CampoTesto(u"MLE_IndSlg"_s, u"INDIRIZZO"_s, 200),
                                               CampoTesto(u"MLE_CapSlg"_s, u"CAP"_s, 5, tfcInteri),
                                               CampoTesto(u"MLE_Telefono"_s, u"TELEFONO"_s, 15, tfcMaiuscolo),
                                               CampoTesto(u"MLE_Fax"_s, u"FAX"_s, 15, tfcMaiuscolo),
                                               CampoTesto(u"MLE_Email"_s, u"EMAIL"_s, 255, tfcMinuscolo),
                                               CampoTesto(u"MLE_NomeRef"_s, u"REFERENTE"_s, 255),
                                           });
    return t;
}

const TTabellaCampi& TabellaSport()
{
    static const TTabellaCampi t(u"SPORT"_s,
                                 {
                                     CampoTesto(u"MLE_Descrizione"_s, u"DESCRIZIONE"_s, 100, tfcMaiuscolo),
                                     {.controllo = u"MLCB_Tabella"_s, .colonna = u"SIGLA"_s, .tipo = tcTestoCombo},
                                     CampoIntero(u"MLE_Mesi"_s, u"MESIVALIDITA"_s, 2),
                                     CampoIntero(u"MLE_CostoDef"_s, u"COSTODEFAULT"_s, 5, tfcDecimali),
                                     {.controllo = u"MLCB_Statistiche"_s,
                                      .colonna = u"SPORTSTATISTICHESTRING"_s,
                                      .tipo = tcCodiceCombo,
                                      .lista = &Liste::SportStatistiche()},
                                     // Written from the check list by the window (no single control holds it).
                                     {.colonna = u"ESAMISTRING"_s, .tipo = tcTesto},
                                     {.controllo = u"MLCB_TabellaIdoneita"_s,
                                      .colonna = u"TABELLAIDONEITA"_s,
                                      .tipo = tcCodiceCombo,
                                      .lista = &Liste::TabellaIdoneita()},
                                     {.controllo = u"MLE_EtaMinima"_s,
                                      .colonna = u"ETAMINIMA"_s,
                                      .tipo = tcIntero,
                                      .dimensione = 2,
                                      .filtro = tfcInteri,
                                      .zeroVuoto = true},
                                     {.controllo = u"MLE_EtaMassima"_s,
                                      .colonna = u"ETAMASSIMA"_s,
                                      .tipo = tcIntero,
                                      .dimensione = 2,
                                      .filtro = tfcInteri,
                                      .zeroVuoto = true},
                                     {.controllo = u"MLCB_ConteggioEta"_s,
                                      .colonna = u"CONTEGGIOETASTRING"_s,
                                      .tipo = tcCodiceCombo,
                                      .lista = &Liste::ConteggioEta()},
                                 });
    return t;
}

const TTabellaCampi& TabellaDottori()
{
    static const TTabellaCampi t(u"DOTTORI"_s, {CampoTesto(u"MLE_Nominativo"_s, u"NOMINATIVO"_s, 50)});
    return t;
}

const TTabellaCampi& TabellaBaseValori()
{
    static const TTabellaCampi t(u"TABELLABASE"_s, {
                                                       {.colonna = u"TIPOTABELLAID"_s, .tipo = tcIntero},
                                                       CampoTesto(u"MLE_Descrizione"_s, u"DESCRIZIONE"_s, 100),
                                                       {.colonna = u"ISDEFAULT"_s, .tipo = tcIntero},
                                                   });
    return t;
}

QList<TTipoEsame> TipiEsameInOrdine()
{
    QList<TTipoEsame> tipi;
    // Takes every enum value from tesaAudiometria to tesaVisitaMedica inclusive.
    for (int t = tesaAudiometria; t <= tesaVisitaMedica; ++t)
        tipi << static_cast<TTipoEsame>(t);
    // A case-insensitive sort by description. stable_sort keeps the enum order for descriptions
    // that compare equal.
    std::stable_sort(tipi.begin(), tipi.end(), [](TTipoEsame a, TTipoEsame b) {
        return QString::compare(DatiEsame(a).descrizione, DatiEsame(b).descrizione, Qt::CaseInsensitive) < 0;
    });
    return tipi;
}

QString ComponiEsamiString(const QList<TTipoEsame>& tipi)
{
    QStringList codici;
    // Codes follow the description order rather than the order of tipi, and a type listed twice in
    // tipi still gives one code.
    for (TTipoEsame t : TipiEsameInOrdine()) {
        if (tipi.contains(t))
            codici << DatiEsame(t).codice;
    }
    return codici.join(u';');
}

QList<TTipoEsame> TipiEsameDaString(const QString& esami)
{
    QList<TTipoEsame> tipi;
    // Empty pieces are skipped, so "A;;B" reads as two codes. A code whose type comes back as
    // tesaEsameGenerico is left out, and repeats are kept once.
    for (const QString& codice : esami.split(u';', Qt::SkipEmptyParts)) {
        const TTipoEsame t = TipoEsameDaDescrizione(DescrizioneDaCodiceEsame(codice));
        if (t != tesaEsameGenerico && !tipi.contains(t))
            tipi << t;
    }
    return tipi;
}

bool RigheRiferimenti(const QString& sql, const std::function<QString(const SqlQuery&)>& riga, QStringList& righe,
                      QString* errore, const QVariantList& valori)
{
    SqlQuery q;
    // With no values the query is opened sequentially. With values, esegui binds them to the ?
    // placeholders in sql.
    if (!(valori.isEmpty() ? q.apriSequenziale(sql) : q.esegui(sql, valori))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    while (q.next())
        righe << riga(q);
    if (q.fallita()) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    return true;
}

bool CartelleCheRiferiscono(const QString& colonna, int id, const QString& prefisso, QStringList& righe,
                            QString* errore)
{
    // prefisso "X ", NUMERO 12 and ANNO n give "X 12/n".
    return RigheRiferimenti(
        u"SELECT * FROM CARTELLE WHERE "_s + colonna + u" = "_s + QString::number(id),
        [&prefisso](const SqlQuery& q) {
            return prefisso + QString::number(q.intero(u"NUMERO"_s)) + u'/' + QString::number(q.intero(u"ANNO"_s));
        },
        righe, errore);
}

RiferimentoTabellaBase RiferimentoDiTabellaBase(TTipoTabellaTase tipo)
{
    // Each base-table kind maps to the table and column whose rows point at its values. ttbaNull
    // and any value outside the switch give an empty table.
    switch (tipo) {
    case ttbaNull:
        return {};
    case ttbaGruppoSanguigno:
        return {u"CARTELLE"_s, u"GRUPPOSANGUIGNO_ID"_s};
    case ttbaMenarca:
        return {u"CARTELLE"_s, u"MENARCA_ID"_s};
    case ttbaCicloMestruale:
        return {u"CARTELLE"_s, u"CICLO_ID"_s};
    case ttbaFumo:
        return {u"CARTELLE"_s, u"FUMO_ID"_s};
    case ttbaAlcol:
        return {u"CARTELLE"_s, u"ALCOL_ID"_s};
    case ttbaSensoCromatico:
        return {u"ESAMIVISITEMEDICHE"_s, u"SENSOCROMATICO_ID"_s};
    case ttbaUdito:
        return {u"ESAMIVISITEMEDICHE"_s, u"UDITO_ID"_s};
    case ttbaTipoEsito:
        return {u"ESAMI"_s, u"ESITO_ID"_s};
    case ttbaTipoLavoro:
        return {u"CARTELLE"_s, u"ATTIVITASVOLTA_ID"_s};
    case ttbaEsamiGenerici:
        // Generic exams refer to the value by its DESCRIZIONE text, not by an id.
        return {u"ESAMI"_s, u"DESCRIZIONE"_s};
    case ttbaLivello:
        return {u"CARTELLE"_s, u"LIVELLO_ID"_s};
    case ttbaDaQuantoTempo:
        return {u"CARTELLE"_s, u"TEMPO_ID"_s};
    case ttbaNrVolteSettimana:
        return {u"CARTELLE"_s, u"VOLTESETTIMANA_ID"_s};
    case ttbaDurata:
        return {u"CARTELLE"_s, u"DURATAORE_ID"_s};
    }
    return {};
}

bool RiferimentiTabellaBase(TTipoTabellaTase tipo, int id, const QString& descrizione, bool& trovato,
                            QStringList& righe, QString* errore)
{
    // Cleared first, then set by the row callback for every row the query returns.
    trovato = false;
    const RiferimentoTabellaBase r = RiferimentoDiTabellaBase(tipo);
    // A kind that nothing refers to is a success with trovato false.
    if (r.tabella.isEmpty())
        return true;
    // The generic exam names are referred to by their text, bound as a value.
    const bool perTesto = tipo == ttbaEsamiGenerici;
    // An id is written into the SQL. The text is bound as the value of a ? placeholder, in the
    // form TestoPerArchivio gives it.
    const QString valore = perTesto ? u"?"_s : QString::number(id);
    QList<int> esamiVisite;
    const bool ok = RigheRiferimenti(
        u"SELECT * FROM "_s + r.tabella + u" WHERE "_s + r.colonna + u" = "_s + valore,
        [&](const SqlQuery& q) {
            trovato = true;
            // CARTELLE rows give their own NUMERO and ANNO, and ESAMI rows their CARTELLA_NUMERO
            // and CARTELLA_ANNO. Every other row, from ESAMIVISITEMEDICHE, only records its ID and
            // adds an empty string.
            if (r.tabella == u"CARTELLE"_s)
                return u"Cartella : "_s + QString::number(q.intero(u"NUMERO"_s)) + u'/' +
                       QString::number(q.intero(u"ANNO"_s));
            if (r.tabella == u"ESAMI"_s)
                return u"Cartella : "_s + QString::number(q.intero(u"CARTELLA_NUMERO"_s)) + u'/' +
                       QString::number(q.intero(u"CARTELLA_ANNO"_s));
            esamiVisite << q.intero(u"ID"_s);
            return QString();
        },
        righe, errore, perTesto ? QVariantList{TestoPerArchivio(descrizione)} : QVariantList{});
    if (!ok)
        return false;
    // Drops the placeholders added for visit rows, and with them any empty string righe already
    // held.
    righe.removeAll(QString());
    // A visit names its record through its exam row.
    for (int esame : esamiVisite) {
        if (!RigheRiferimenti(
                u"SELECT * FROM ESAMI WHERE ID = "_s + QString::number(esame),
                [](const SqlQuery& q) {
                    return u"Cartella : "_s + QString::number(q.intero(u"CARTELLA_NUMERO"_s)) + u'/' +
                           QString::number(q.intero(u"CARTELLA_ANNO"_s));
                },
                righe, errore))
            return false;
    }
    return true;
}

bool SalvaDefaultTabellaBase(TTipoTabellaTase tipo, const QList<ValoreTabellaBase>& righe, int idDefault,
                             QString* errore)
{
    // Stores the reason when errore is given, and always yields false for the early returns.
    const auto fallito = [errore](const QString& motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    // ttbaNull has no stored values, so there is nothing to write.
    if (tipo == ttbaNull)
        return true;
    // The enum's integer value is used as TIPOTABELLAID.
    const QString numero = QString::number(tipo);
    // Inside the settings window's save the caller's transaction holds these writes with the others.
    std::optional<TransazioneSql> propria;
    // Opens its own transaction only when none is active. It commits only that one and leaves the
    // caller's to the caller.
    if (!TransazioneSql::attiva()) {
        propria.emplace();
        if (!propria->avviata())
            return fallito(propria->errore());
    }
    for (const ValoreTabellaBase& r : righe) {
        // Values with an id of zero or below are skipped.
        if (r.id <= 0)
            continue;
        // With idDefault 7, value 7 gets ISDEFAULT 1 and every other listed value 0. An idDefault
        // not in righe leaves every value at 0.
        const QString predefinito = r.id == idDefault ? u"1"_s : u"0"_s;
        SqlQuery cerca;
        if (!cerca.apri(u"SELECT * FROM TABELLABASE WHERE TIPOTABELLAID = "_s + numero + u" AND ID = "_s +
                        QString::number(r.id)))
            return fallito(cerca.errore());
        // The value exists when the SELECT returns a row. A read failure is checked separately, so
        // it is never taken as absence.
        const bool presente = cerca.next();
        if (cerca.fallita())
            return fallito(cerca.errore());
        SqlQuery scrivi;
        if (presente) {
            if (!scrivi.esegui(u"UPDATE TABELLABASE SET ISDEFAULT = "_s + predefinito + u" WHERE TIPOTABELLAID = "_s +
                               numero + u" AND ID = "_s + QString::number(r.id)))
                return fallito(scrivi.errore());
            continue;
        }
        // Deleted meanwhile (another workstation): written again under a key no other value has.
        QString motivo;
        // A negative result means no new key was obtained, and motivo holds the reason.
        const int nuovo = NuovoId(u"TABELLABASE"_s, &motivo);
        if (nuovo < 0)
            return fallito(motivo);
        // The description is bound as a value, so its text is never written into the SQL.
        if (!scrivi.esegui(u"INSERT INTO TABELLABASE ( ID, TIPOTABELLAID, DESCRIZIONE, ISDEFAULT) VALUES ("_s +
                               QString::number(nuovo) + u", "_s + numero + u", ?, "_s + predefinito + u')',
                           {TestoPerArchivio(r.descrizione)}))
            return fallito(scrivi.errore());
    }
    // Any failure before this point returns without committing the transaction opened here.
    if (propria && !propria->conferma())
        return fallito(propria->errore());
    return true;
}
