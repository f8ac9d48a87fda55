/*
 * Reads and writes the program's single settings row, the one with ID 1, and keeps the date of the
 * last backup. TabellaSettings describes which form control shows which SETTINGS column.
 * LeggiImpostazioni and ScriviImpostazioni use that description to turn the row into values and
 * back. ScriviImpostazioni first creates the row when the table is empty, then updates it.
 * UltimoBackup and RegistraBackup read and write ULTIMOBACKUP, and PromemoriaBackup turns that
 * date and the reminder interval into the message shown to the user.
 */
#include "settings/Impostazioni.h"

#include "data/Query.h"
#include "data/Utilita.h"

using namespace Qt::StringLiterals;

namespace {
// Builds a field from Latin-1 control and column names and a UTF-8 label; every other member keeps
// its default.
TCampo Memo(const char* controllo, const char* colonna, const char* etichetta)
{
    return {.controllo = QString::fromLatin1(controllo),
            .colonna = QString::fromLatin1(colonna),
            .etichetta = QString::fromUtf8(etichetta)};
}

// Sets *errore only when a pointer is given and always returns false, so callers can return its
// result directly.
bool Fallito(QString* errore, const QString& motivo)
{
    if (errore)
        *errore = motivo;
    return false;
}

// A number whose 0 (not set) shows as an empty field.
TCampo ZeroVuoto(TCampo campo)
{
    campo.zeroVuoto = true;
    return campo;
}
} // namespace

// Built once, on the first call, as a function-local static; every later call gets the same
// object.
const TTabellaCampi& TabellaSettings()
{
    static const TTabellaCampi tabella(
        u"SETTINGS"_s,
        {{.controllo = u"MLE_PathPrototipi"_s, .colonna = u"PATHPROTOTIPI"_s, .dimensione = 1000},
         {.controllo = u"MLE_PathDocumenti"_s, .colonna = u"PATHDOCUMENTI"_s, .dimensione = 1000},
         {.controllo = u"MLChB_StampaDirettamente"_s, .colonna = u"STAMPAREPORT"_s, .tipo = tcCheck},
         CampoIntero(u"MLE_NrCopie"_s, u"NUMEROCOPIESTAMPA"_s, 4),
         {.controllo = u"MLChB_UtilizzaStampeWord"_s, .colonna = u"REPORT_WORD"_s, .tipo = tcCheck},
         {.controllo = u"MLChB_ExcelStatisticheElenchi"_s, .colonna = u"REPORT_EXCEL"_s, .tipo = tcCheck},
         Memo("MLM_AnamnesiFamiliare", "DEF_CRTANAMNESIFAMILIARE", "Anamnesi familiare"),
         Memo("MLM_AnamnesiFisiologica", "DEF_CRTANAMNESIFISIOLOGICA", "Anamnesi fisiologica"),
         Memo("MLM_Infortuni", "DEF_CRTINFORTUNI", "Infortuni"),
         Memo("MLM_InterventiChirurgici", "DEF_CRTINTERVENTICHIRURGICI", "Interventi chirurgici"),
         Memo("MLM_MalattieRicoveri", "DEF_CRTMALATTIERICOVERI", "Malattie e ricoveri"),
         Memo("MLM_SintomiAttuali", "DEF_CRTSINTOMIATTUALI", "Sintomi attuali"),
         Memo("MLM_TerapieAtto", "DEF_CRTTERAPIEINATTO", "Terapie in atto"),
         Memo("MLM_AppLocomotore", "DEF_VMAPPARATOLOCOMOTORE", "App. locomotore"),
         Memo("MLM_AppRespTorace", "DEF_VMAPPRESPIRATORIOTORACE", "App. respiratorio e torace"),
         Memo("MLM_AppCardio", "DEF_VMAPPCARDIOCIRCOLATORIO", "App. cardiocircolatorio"),
         Memo("MLM_OrgGenAdd", "DEF_VMORGANIGENITALIADDOME", "Organi genitali e addome"),
         Memo("MLM_Arti", "DEF_VMARTI", "Arti"),
         {.colonna = u"SCANNERGUID"_s, .dimensione = 255},
         CampoIntero(u"MLE_DpiX"_s, u"SCANNERDPIX"_s, 5),
         CampoIntero(u"MLE_DpiY"_s, u"SCANNERDPIY"_s, 5),
         {.controllo = u"MLE_StudioNome"_s, .colonna = u"STUDIONOME"_s, .dimensione = 100},
         {.controllo = u"MLE_StudioIndirizzo"_s, .colonna = u"STUDIOINDIRIZZO"_s, .dimensione = 255},
         {.controllo = u"MLE_StudioPartitaIva"_s, .colonna = u"STUDIOPARTITAIVA"_s, .dimensione = 16},
         {.controllo = u"MLE_StudioTelefono"_s, .colonna = u"STUDIOTELEFONO"_s, .dimensione = 30},
         CampoIntero(u"MLE_GiorniPromemoria"_s, u"GIORNIPROMEMORIABACKUP"_s, 4),
         // The fitness rules' terms; empty (0) stands for the rule's own value.
         ZeroVuoto(CampoIntero(u"MLE_GiorniAvvisoNonIdoneita"_s, u"GIORNIAVVISONONIDONEITA"_s, 3)),
         ZeroVuoto(CampoIntero(u"MLE_GiorniAvvisoDisabili"_s, u"GIORNIAVVISODISABILI"_s, 3)),
         ZeroVuoto(CampoIntero(u"MLE_GiorniSospensione"_s, u"GIORNISOSPENSIONE"_s, 3)),
         ZeroVuoto(CampoIntero(u"MLE_AnniConservazione"_s, u"ANNICONSERVAZIONE"_s, 2))},
        u" "_s);
    return tabella;
}

bool LeggiImpostazioni(TValoriCampi& valori, QString* errore)
{
    SqlQuery q;
    if (!q.apri(u"SELECT SETTINGS.* FROM SETTINGS WHERE ID = 1"_s))
        return Fallito(errore, q.errore());
    // A failure of the count is only detected through fallita(), so the check has to come after
    // the call.
    const int righe = q.numeroRighe();
    if (q.fallita())
        return Fallito(errore, q.errore());
    // A missing or duplicated row returns false without touching *errore, so callers can tell "no
    // settings" apart from a database failure.
    if (righe != 1 || !q.next())
        return false;
    valori = TabellaSettings().leggi(q);
    return true;
}

bool ScriviImpostazioni(const TValoriCampi& valori, QString* errore)
{
    SqlQuery q;
    if (!q.apri(u"SELECT SETTINGS.* FROM SETTINGS"_s))
        return Fallito(errore, q.errore());
    // This checks whether the table holds any row at all, not whether the row with ID 1 exists.
    const bool vuota = !q.next();
    if (q.fallita())
        return Fallito(errore, q.errore());
    if (vuota) {
        SqlQuery inserisci;
        // Only an empty table gets this row: ID 1 with the printing defaults. The update below
        // then writes every field into it.
        if (!inserisci.esegui(u"INSERT INTO SETTINGS (ID, STAMPAREPORT, NUMEROCOPIESTAMPA) VALUES (1, 0, 1)"_s))
            return Fallito(errore, inserisci.errore());
    }
    const TIstruzioneSql u = TabellaSettings().update(valori, ClausolaChiave({{u"ID"_s, 1}}));
    SqlQuery aggiorna;
    if (!aggiorna.esegui(u.sql, u.valori))
        return Fallito(errore, aggiorna.errore());
    // A table holding only rows with other keys: nothing was written, which must not pass for a save.
    if (aggiorna.righeModificate() != 1)
        return Fallito(errore, u"la riga delle impostazioni (ID 1) non è presente in archivio."_s);
    return true;
}

int DpiMostrati(int memorizzati)
{
    // A stored value of 0 or less means "not set" and shows as 96; a stored 300 shows as 300.
    return memorizzati > 0 ? memorizzati : 96;
}

bool UltimoBackup(QDate& data, int& giorniPromemoria, QString* errore)
{
    SqlQuery q;
    if (!q.apri(u"SELECT ULTIMOBACKUP, GIORNIPROMEMORIABACKUP FROM SETTINGS WHERE ID = 1"_s))
        return Fallito(errore, q.errore());
    // With no row, the result is false. *errore is set only when the query itself failed.
    if (!q.next())
        return q.fallita() ? Fallito(errore, q.errore()) : false;
    data = q.data(u"ULTIMOBACKUP"_s);
    giorniPromemoria = q.intero(u"GIORNIPROMEMORIABACKUP"_s);
    return true;
}

bool RegistraBackup(const QDate& data, QString* errore)
{
    SqlQuery q;
    // The date goes into the SQL text through DataSQL rather than as a bound value.
    if (!q.esegui(u"UPDATE SETTINGS SET ULTIMOBACKUP = "_s + DataSQL(data) + u" WHERE ID = 1"_s))
        return Fallito(errore, q.errore());
    return true;
}

QString PromemoriaBackup(const QDate& ultimo, int giorni, const QDate& oggi)
{
    // An interval of 0 or less turns the reminder off, whatever the last backup date is.
    if (giorni <= 0)
        return QString();
    // An invalid date means no backup has ever been recorded.
    if (!ultimo.isValid())
        return u"Non è ancora stato eseguito nessun backup dell'archivio.\r\nSi consiglia di eseguirlo da "
               "Impostazioni, Backup."_s;
    // With a last backup ten days before oggi, daysTo gives 10: giorni 10 shows nothing, while
    // giorni 9 shows the reminder.
    if (ultimo.daysTo(oggi) <= giorni)
        return QString();
    return u"L'ultimo backup dell'archivio è del "_s + ultimo.toString(u"dd/MM/yyyy"_s) +
           u".\r\nSi consiglia di eseguirne uno da Impostazioni, Backup."_s;
}
