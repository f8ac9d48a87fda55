/*
 * Reads the single SETTINGS row through LeggiRigaUnica and copies its columns into the caller's
 * record. Default texts are copied as variants (NULL stays null), print folders are built under
 * PATHDOCUMENTI, flags go through IntToBool, and texts follow the query's NULL rules. Each loader
 * opens its own query, so the row is read afresh on every call.
 */
#include "data/Settings.h"

#include "data/Query.h"
#include "data/Utilita.h"

namespace {
// The single SETTINGS row, positioned on it; false when there is not exactly one.
bool ApriSettings(SqlQuery& q)
{
    // A SELECT * read by column name, so columns added to the table do not shift what is read.
    return LeggiRigaUnica(q, QStringLiteral("SELECT * FROM SETTINGS"));
}

// The sub-folder of the central folder, which may be written with or without a final separator.
QString Cartella(const QString& base, const QString& nome)
{
    // An empty base gives empty folders, not bare sub-folder names.
    if (base.isEmpty())
        return QString();
    // Example: "D:/Dati" and "D:/Dati/" both give "D:/Dati/Prototipi". Only '/' counts, so a base
    // ending in a backslash still gets a '/' added.
    return base.endsWith(u'/') ? base + nome : base + u'/' + nome;
}
} // namespace

bool CaricaSettingsDefault(TSettingsDefault& impostazioni)
{
    SqlQuery q;
    // Nothing is assigned before the row is found, so on false the record is left as it was.
    if (!ApriSettings(q))
        return false;
    impostazioni.AnamnesiFamiliare = q.variante(QStringLiteral("DEF_CRTANAMNESIFAMILIARE"));
    impostazioni.AnamnesiFisiologica = q.variante(QStringLiteral("DEF_CRTANAMNESIFISIOLOGICA"));
    impostazioni.Infortuni = q.variante(QStringLiteral("DEF_CRTINFORTUNI"));
    impostazioni.InterventiChirurgici = q.variante(QStringLiteral("DEF_CRTINTERVENTICHIRURGICI"));
    impostazioni.MalattieRicoveri = q.variante(QStringLiteral("DEF_CRTMALATTIERICOVERI"));
    impostazioni.SintomiAttuali = q.variante(QStringLiteral("DEF_CRTSINTOMIATTUALI"));
    impostazioni.TerapieInAtto = q.variante(QStringLiteral("DEF_CRTTERAPIEINATTO"));
    impostazioni.ApparatoLocomotore = q.variante(QStringLiteral("DEF_VMAPPARATOLOCOMOTORE"));
    impostazioni.ApparatoRespTorace = q.variante(QStringLiteral("DEF_VMAPPRESPIRATORIOTORACE"));
    impostazioni.ApparatoCardiocircolatorio = q.variante(QStringLiteral("DEF_VMAPPCARDIOCIRCOLATORIO"));
    impostazioni.OrganiGenitaliAddome = q.variante(QStringLiteral("DEF_VMORGANIGENITALIADDOME"));
    impostazioni.Arti = q.variante(QStringLiteral("DEF_VMARTI"));
    return true;
}

bool CaricaSettingStampe(TSettingStampe& impostazioni)
{
    SqlQuery q;
    if (!ApriSettings(q))
        return false;
    const QString base = q.testo(QStringLiteral("PATHDOCUMENTI"));
    impostazioni.PathPrototipi = Cartella(base, QStringLiteral("Prototipi"));
    impostazioni.PathDocumenti = Cartella(base, QStringLiteral("Documenti"));
    impostazioni.PathImmagini = Cartella(base, QStringLiteral("Immagini"));
    // A NULL flag reads as 0 through intero, and so as false.
    impostazioni.StampaDiretta = IntToBool(q.intero(QStringLiteral("STAMPAREPORT")));
    // NULL gives 0 copies; no minimum is applied here.
    impostazioni.NumeroCopie = q.intero(QStringLiteral("NUMEROCOPIESTAMPA"));
    impostazioni.UtilizzaWord = IntToBool(q.intero(QStringLiteral("REPORT_WORD")));
    impostazioni.UtilizzaExcel = IntToBool(q.intero(QStringLiteral("REPORT_EXCEL")));
    impostazioni.StudioNome = q.testo(QStringLiteral("STUDIONOME"));
    impostazioni.StudioIndirizzo = q.testo(QStringLiteral("STUDIOINDIRIZZO"));
    impostazioni.StudioPartitaIva = q.testo(QStringLiteral("STUDIOPARTITAIVA"));
    impostazioni.StudioTelefono = q.testo(QStringLiteral("STUDIOTELEFONO"));
    return true;
}
