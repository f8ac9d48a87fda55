/*
 * Finds the sports certificates whose validity ends in a period and turns them into rows for a
 * list, a count, per-club letters and a spreadsheet. One WHERE clause built from a FiltroScadenze
 * is shared by the list query and the count, so both select the same certificates. LeggiScadenze
 * reads the rows, LettereScadenze groups them by club with each club's address,
 * SegnalibriLetteraScadenze turns a letter into the template's bookmarks, and EsportaScadenze
 * writes the rows to a workbook.
 */
#include "expiry/ScadenzeCertificati.h"

#include "data/Costanti.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "services/ScrittoreXlsx.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

// The month choices work out both ends from today; the free interval keeps the dates the caller
// passed in and only checks them. Example: a day in a February of a leap year gives the 1st to the
// 29th (the 1st of March less one day), and next month seen from December rolls into January of
// the following year.
bool IntervalloScadenze(TPeriodoScadenze periodo, const QDate& oggi, QDate& da, QDate& a)
{
    switch (periodo) {
    case tpsQuestoMese:
        da = QDate(oggi.year(), oggi.month(), 1);
        a = da.addMonths(1).addDays(-1);
        return true;
    case tpsMeseProssimo:
        da = QDate(oggi.year(), oggi.month(), 1).addMonths(1);
        a = da.addMonths(1).addDays(-1);
        return true;
    case tpsIntervallo:
        return da.isValid() && a.isValid() && da <= a;
    }
    return false;
}

namespace {
// The expiry as the engine computes it. The same expression as the index IDX_CARTELLE_SCADENZA: the engine
// reads an expression index only for the very same expression.
const QString Scadenza = u"DATEADD(MONTH, CARTELLE.MESIVALIDITA, CARTELLE.DATAVISITA)"_s;

// Only certificates with the second verdict code of the Idoneita list and a validity of at least
// one month are kept. Example: for a period ending on the 31st the bound is "before the 1st" of
// the next month, so an expiry on the 31st is counted.
QString CondizioneScadenze(const FiltroScadenze& filtro)
{
    // The last day is taken whole: the end is the start of the day after it.
    QString condizione = u" WHERE CARTELLE.IDONEITASTRING = "_s + QuotaSQL(Liste::Idoneita().codici.at(1)) +
                         u" AND CARTELLE.MESIVALIDITA > 0 AND "_s + Scadenza + u" >= "_s + DataSQL(filtro.da) +
                         u" AND "_s + Scadenza + u" < "_s + DataSQL(filtro.a.isValid() ? filtro.a.addDays(1) : QDate());
    // A key of 0 in the filter means every club, or every sport.
    if (filtro.idSocieta != 0)
        condizione += u" AND CARTELLE.SOCIETA_ID = "_s + QString::number(filtro.idSocieta);
    if (filtro.idSport != 0)
        condizione += u" AND CARTELLE.SPORT_ID = "_s + QString::number(filtro.idSport);
    // A newer record of the athlete for the same sport, whatever its verdict: the athlete has been seen again.
    // Two records of one day are told apart by their year and number. An athlete has a few records: they are read
    // through the athlete's index alone ("+ 0" keeps the engine from also reading the indexes of the visit date,
    // the sport and the key, where a later date would be a range over most of the archive for every row).
    condizione += u" AND NOT EXISTS (SELECT 1 FROM CARTELLE NUOVA WHERE NUOVA.ATLETA_ID = CARTELLE.ATLETA_ID AND "
                  "NUOVA.SPORT_ID + 0 = CARTELLE.SPORT_ID AND (NUOVA.DATAVISITA + 0 > CARTELLE.DATAVISITA OR "
                  "(NUOVA.DATAVISITA + 0 = CARTELLE.DATAVISITA AND (NUOVA.ANNO + 0 > CARTELLE.ANNO OR (NUOVA.ANNO + 0 "
                  "= CARTELLE.ANNO AND NUOVA.NUMERO + 0 > CARTELLE.NUMERO)))))"_s;
    return condizione;
}

// Both numbers of an athlete in one text, the mobile first: A and B give "A / B", the same number
// twice or only one of them gives it once, and two empty ones give an empty text.
QString Telefoni(const QString& cellulare, const QString& telefono)
{
    if (cellulare.isEmpty())
        return telefono;
    if (telefono.isEmpty() || telefono == cellulare)
        return cellulare;
    return cellulare + u" / "_s + telefono;
}
} // namespace

// The outer joins keep a certificate whose athlete, club or sport row is missing, with those names
// empty. "ORDER BY 5" is the fifth column, the computed expiry, so the rows come by expiry, then
// athlete, then year and number.
QString ComponiQueryScadenze(const FiltroScadenze& filtro)
{
    return u"SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.MESIVALIDITA, "_s + Scadenza +
           u" AS SCADENZA, CARTELLE.ATLETA_ID, ATLETI.COGNOME, ATLETI.NOME, ATLETI.DATANASCITA, ATLETI.TELEFONO, "
           "ATLETI.CELLULARE, CARTELLE.SOCIETA_ID, SOCIETA.RAGIONESOCIALE AS SOCIETA, CARTELLE.SPORT_ID, "
           "SPORT.DESCRIZIONE AS SPORT FROM CARTELLE LEFT OUTER JOIN ATLETI ON CARTELLE.ATLETA_ID = ATLETI.ID LEFT "
           "OUTER JOIN SOCIETA ON CARTELLE.SOCIETA_ID = SOCIETA.ID LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = "
           "SPORT.ID"_s +
           CondizioneScadenze(filtro) + u" ORDER BY 5, ATLETI.COGNOME, ATLETI.NOME, CARTELLE.ANNO, CARTELLE.NUMERO"_s;
}

// Counts with the same condition; no join is needed because the condition reads CARTELLE alone.
QString ComponiConteggioScadenze(const FiltroScadenze& filtro)
{
    return u"SELECT COUNT(*) FROM CARTELLE"_s + CondizioneScadenze(filtro);
}

// Column positions are looked up once by name before the loop. A read error after some rows still
// returns false, with righe holding the rows read so far.
bool LeggiScadenze(const FiltroScadenze& filtro, QList<RigaScadenza>& righe, QString* errore)
{
    righe.clear();
    SqlQuery q;
    if (!q.apriSequenziale(ComponiQueryScadenze(filtro))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    const int cNumero = q.indice(u"NUMERO"_s), cAnno = q.indice(u"ANNO"_s), cVisita = q.indice(u"DATAVISITA"_s),
              cMesi = q.indice(u"MESIVALIDITA"_s), cScadenza = q.indice(u"SCADENZA"_s),
              cAtleta = q.indice(u"ATLETA_ID"_s), cCognome = q.indice(u"COGNOME"_s), cNome = q.indice(u"NOME"_s),
              cNascita = q.indice(u"DATANASCITA"_s), cTelefono = q.indice(u"TELEFONO"_s),
              cCellulare = q.indice(u"CELLULARE"_s), cIdSocieta = q.indice(u"SOCIETA_ID"_s),
              cSocieta = q.indice(u"SOCIETA"_s), cIdSport = q.indice(u"SPORT_ID"_s), cSport = q.indice(u"SPORT"_s);
    while (q.next()) {
        RigaScadenza r;
        r.numero = q.intero(cNumero);
        r.anno = q.intero(cAnno);
        r.dataVisita = q.data(cVisita);
        r.mesiValidita = q.intero(cMesi);
        r.scadenza = q.data(cScadenza);
        r.idAtleta = q.intero(cAtleta);
        r.cognome = q.testo(cCognome);
        r.nome = q.testo(cNome);
        r.nascita = q.data(cNascita);
        r.telefono = Telefoni(q.testo(cCellulare), q.testo(cTelefono));
        r.idSocieta = q.intero(cIdSocieta);
        r.societa = q.testo(cSocieta);
        r.idSport = q.intero(cIdSport);
        r.sport = q.testo(cSport);
        righe.append(std::move(r));
    }
    if (q.fallita()) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    return true;
}

// The window runs from today to today plus giorni, both ends included: giorni 30 takes the
// expiries of 31 days. numero stays 0 when the query fails.
bool ContaScadenzeProssime(const QDate& oggi, int giorni, int& numero, QString* errore)
{
    numero = 0;
    FiltroScadenze filtro;
    filtro.da = oggi;
    filtro.a = oggi.addDays(giorni);
    SqlQuery q;
    if (!q.apri(ComponiConteggioScadenze(filtro)) || (!q.next() && q.fallita())) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    numero = q.intero(0);
    return true;
}

QString TestoPeriodoScadenze(const QDate& da, const QDate& a)
{
    return u"dal "_s + DataInTesto(da) + u" al "_s + DataInTesto(a);
}

// Rows without a club key (0 or less) are left out, and each club keeps its rows in the order
// given. Club data is read in parts of 500 keys, so 1,200 clubs take three queries of 500, 500 and
// 200. A key with no SOCIETA row gets no letter. Letters are built in a local list and handed over
// only at the end, so a failed query leaves lettere empty; the hash order is arbitrary, hence the
// sort by name with the key breaking ties.
bool LettereScadenze(const QList<RigaScadenza>& righe, QList<LetteraScadenze>& lettere, QString* errore)
{
    lettere.clear();
    QHash<int, QList<RigaScadenza>> perSocieta;
    for (const RigaScadenza& r : righe)
        if (r.idSocieta > 0)
            perSocieta[r.idSocieta].append(r);
    if (perSocieta.isEmpty())
        return true;
    QStringList chiavi;
    for (auto i = perSocieta.cbegin(); i != perSocieta.cend(); ++i)
        chiavi << QString::number(i.key());
    // The clubs in parts, as the engine takes at most 1,500 values in a list.
    constexpr int Parte = 500;
    QList<LetteraScadenze> lette;
    for (qsizetype inizio = 0; inizio < chiavi.size(); inizio += Parte) {
        SqlQuery q;
        if (!q.apri(u"SELECT ID, RAGIONESOCIALE, INDIRIZZOSEDELEGALE, COMUNESEDELEGALE, PROVINCIASEDELEGALE, "
                    "REFERENTE FROM SOCIETA WHERE ID IN ("_s +
                    chiavi.mid(inizio, Parte).join(u", "_s) + u')')) {
            if (errore)
                *errore = q.errore();
            return false;
        }
        while (q.next()) {
            LetteraScadenze l;
            l.idSocieta = q.intero(u"ID"_s);
            l.societa = q.testo(u"RAGIONESOCIALE"_s);
            QStringList indirizzo;
            if (const QString via = q.testo(u"INDIRIZZOSEDELEGALE"_s).trimmed(); !via.isEmpty())
                indirizzo << via;
            // City and province make one address line under the street; an empty part adds no
            // line.
            if (const QString comune = ComuneConProvincia(q.testo(u"COMUNESEDELEGALE"_s).trimmed(),
                                                          q.testo(u"PROVINCIASEDELEGALE"_s).trimmed());
                !comune.isEmpty())
                indirizzo << comune;
            l.indirizzo = indirizzo.join(u'\n');
            l.referente = q.testo(u"REFERENTE"_s).trimmed();
            l.righe = perSocieta.value(l.idSocieta);
            lette.append(std::move(l));
        }
        if (q.fallita()) {
            if (errore)
                *errore = q.errore();
            return false;
        }
    }
    std::sort(lette.begin(), lette.end(), [](const LetteraScadenze& x, const LetteraScadenze& y) {
        const int c = QString::localeAwareCompare(x.societa, y.societa);
        return c != 0 ? c < 0 : x.idSocieta < y.idSocieta;
    });
    lettere = std::move(lette);
    return true;
}

// Each bookmark is "name=value". An athlete line holds the expiry, three spaces and the name, then
// the birth date and the sport when known, and the lines are joined by newlines. The referent
// bookmark is always there, empty when the club has none; the logo bookmark appears only when a
// path is given.
QStringList SegnalibriLetteraScadenze(const LetteraScadenze& lettera, const QDate& da, const QDate& a,
                                      const QDate& oggi, const QString& percorsoLogo)
{
    QStringList elenco;
    for (const RigaScadenza& r : lettera.righe) {
        QString riga = DataInTesto(r.scadenza) + u"   "_s + r.atleta();
        if (r.nascita.isValid())
            riga += u", nato/a il "_s + DataInTesto(r.nascita);
        if (!r.sport.isEmpty())
            riga += u" - "_s + r.sport;
        elenco << riga;
    }
    QStringList lista;
    if (!percorsoLogo.isEmpty())
        lista << u"bkLogo="_s + percorsoLogo;
    lista << u"bkSocieta="_s + lettera.societa << u"bkIndirizzoSocieta="_s + lettera.indirizzo
          << u"bkReferente="_s + (lettera.referente.isEmpty() ? QString() : u"Alla c.a. di "_s + lettera.referente)
          << u"bkData="_s + DataInTesto(oggi) << u"bkPeriodo="_s + TestoPeriodoScadenze(da, a)
          << u"bkNumeroAtleti="_s + QString::number(lettera.righe.size()) << u"bkElencoAtleti="_s + elenco.join(u'\n');
    return lista;
}

// scriviTesto takes the column, then the row, both counted from 0: the title goes in the second
// row and the athletes from the fourth down, one per row in the order given, in seven columns from
// name to expiry.
bool EsportaScadenze(const QList<RigaScadenza>& righe, const QDate& da, const QDate& a, const QString& fileLavoro,
                     QString* errore)
{
    TScrittoreXlsx foglio;
    if (!foglio.apri(fileLavoro, errore))
        return false;
    foglio.scriviTesto(0, 1, u"Certificati in scadenza "_s + TestoPeriodoScadenze(da, a));
    int r = 3; // row 4 of the sheet
    for (const RigaScadenza& s : righe) {
        foglio.scriviTesto(0, r, s.atleta());
        foglio.scriviTesto(1, r, DataInTesto(s.nascita));
        foglio.scriviTesto(2, r, s.telefono);
        foglio.scriviTesto(3, r, s.societa);
        foglio.scriviTesto(4, r, s.sport);
        foglio.scriviTesto(5, r, DataInTesto(s.dataVisita));
        foglio.scriviTesto(6, r, DataInTesto(s.scadenza));
        ++r;
    }
    return foglio.salva(errore);
}

QString NomeModelloScadenze()
{
    return QStringLiteral("ScadenzeCertificati.xlsx");
}
