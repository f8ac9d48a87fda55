/*
 * Counts one quarter's records into the Table A or Table B counters and maps each counter to its
 * worksheet cell. GeneraStatisticaTrimestrale turns the quarter into a date range with
 * DateTrimestre and binds it, with the table's letter prefix and an optional authority key, to the
 * statement from ComponiQueryStatistica. Each row's verdict, sex, group and age band become
 * indices through the Indice* helpers and FasciaEta; a row that misses any index is listed with
 * its reasons instead of counted. Layout and CellaContatore then place a counter on the sheet:
 * verdict, sex and band pick the column, the group picks the row.
 */
#include "statistics/StatisticaTrimestrale.h"

#include "data/Costanti.h"
#include "data/Query.h"
#include "statistics/Eta.h"

#include <QStringList>

namespace {
// The position in this list is the Table A group index. The disabled group is not listed: it takes
// index 6, the one after these six, which is why NumeroGruppi gives 7.
const QStringList& GruppiA()
{
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const QStringList l = {QStringLiteral("A_Automobilismo"),
                                  QStringLiteral("A_Bocce"),
                                  QStringLiteral("A_Golf"),
                                  QStringLiteral("A_Motociclismo"),
                                  QStringLiteral("A_AltriSportSquadra"),
                                  QStringLiteral("A_AltriSportIndividuali")};
    return l;
}
// Nine codes for Table B; the disabled group takes index 9, so NumeroGruppi gives 10.
const QStringList& GruppiB()
{
    static const QStringList l = {QStringLiteral("B_AtleticaLeggera"),
                                  QStringLiteral("B_Calcio"),
                                  QStringLiteral("B_Ciclismo"),
                                  QStringLiteral("B_Nuoto"),
                                  QStringLiteral("B_Pallacanestro"),
                                  QStringLiteral("B_Pallavolo"),
                                  QStringLiteral("B_Tennis"),
                                  QStringLiteral("B_AltriSportSquadra"),
                                  QStringLiteral("B_AltriSportIndividuali")};
    return l;
}
// Rows between two calls of the progress callback: often enough for the window, rarely enough to cost nothing.
constexpr int PassoAvanzamento = 256;
} // namespace

int NumeroGruppi(TTabellaStatistica tabella)
{
    // Always the list size plus one for the disabled group, and never above MassimoGruppi (10),
    // the size the counter array is laid out for; it must change together with GruppiA and
    // GruppiB.
    return tabella == ttstA ? 7 : 10;
}

QString LetteraTabella(TTabellaStatistica tabella)
{
    return tabella == ttstA ? QStringLiteral("A") : QStringLiteral("B");
}

// Exact, case-sensitive match. Any other spelling, the empty text included, gives -1, and the
// record is excluded.
int IndiceIdoneita(const QString& idoneita)
{
    if (idoneita == QLatin1String("Idoneo"))
        return 0;
    if (idoneita == QLatin1String("Sospeso"))
        return 1;
    if (idoneita == QLatin1String("Non Idoneo"))
        return 2;
    return -1;
}

int IndiceSesso(const QString& sesso)
{
    if (sesso == QLatin1String("Maschile"))
        return 0;
    if (sesso == QLatin1String("Femminile"))
        return 1;
    return -1;
}

// Bands by whole years: 17 → 0, 18 → 1, 39 → 1, 40 → 2. A negative age also lands in band 0.
int FasciaEta(int anni)
{
    if (anni < 18)
        return 0;
    return anni < 40 ? 1 : 2;
}

int IndiceGruppo(TTabellaStatistica tabella, const QString& sportStatistiche, bool disabile)
{
    // Tested before the sport, so a disabled athlete is counted even when the sport's code is
    // empty or belongs to the other table.
    if (disabile)
        return NumeroGruppi(tabella) - 1;
    // indexOf gives -1 for a code that is not in this table's list, and that excludes the record.
    return (tabella == ttstA ? GruppiA() : GruppiB()).indexOf(sportStatistiche);
}

// Sums all 180 slots. Slots of groups the table doesn't have are never incremented, so after a
// full run the total equals righeContate.
int ContatoriStatistica::totale() const
{
    int n = 0;
    for (int c : conta)
        n += c;
    return n;
}

bool DateTrimestre(int trimestre, int anno, QDate& primo, QDate& ultimo)
{
    primo = QDate();
    ultimo = QDate();
    // Any rejected input leaves both dates null, so callers can't use a stale value.
    if (trimestre < 1 || trimestre > 4 || anno < 1 || anno > 9999)
        return false;
    // The quarter's first month: quarter 3 → 3 × 2 + 1 = 7, so 1 July.
    primo = QDate(anno, 3 * (trimestre - 1) + 1, 1);
    // Three months on, minus one day: for quarter 1, 1 April − 1 gives 31 March; leap years need
    // no special case.
    ultimo = primo.addMonths(3).addDays(-1);
    return primo.isValid() && ultimo.isValid();
}

// Rows with no sport have a null SIGLA, so the LIKE drops them despite the outer join. Ordering by
// year and number keeps the excluded list in record order.
QString ComponiQueryStatistica(bool perAsl)
{
    // DATAVISITA is a timestamp: the half-open range keeps a visit stored with a time on the quarter's last day.
    return QStringLiteral(
               "SELECT CARTELLE.NUMERO, CARTELLE.ANNO, CARTELLE.DATAVISITA, CARTELLE.IDONEITASTRING, ATLETI.COGNOME, "
               "ATLETI.NOME, ATLETI.SESSOSTRING AS SESSO, ATLETI.DATANASCITA, ATLETI.DISABILE, SPORT.DESCRIZIONE AS "
               "SPORT, SPORT.SPORTSTATISTICHESTRING FROM CARTELLE LEFT OUTER JOIN ATLETI ON CARTELLE.ATLETA_ID = "
               "ATLETI.ID LEFT OUTER JOIN SPORT ON CARTELLE.SPORT_ID = SPORT.ID WHERE CARTELLE.DATAVISITA >= ? AND "
               "CARTELLE.DATAVISITA < ? AND SPORT.SIGLA LIKE ?") +
           (perAsl ? QStringLiteral(" AND CARTELLE.ASL_ID = ?") : QString()) +
           QStringLiteral(" ORDER BY CARTELLE.ANNO, CARTELLE.NUMERO");
}

QString RiepilogoStatistica(const ContatoriStatistica& contatori)
{
    return QStringLiteral("Cartelle lette: %1; contate: %2; non contate: %3.")
        .arg(contatori.righeLette)
        .arg(contatori.righeContate)
        .arg(contatori.escluse.size());
}

QString NotaStatistica(TTabellaStatistica tabella, const QString& asl)
{
    return QStringLiteral(
               "Certificati di idoneità rilasciati nel trimestre per esito, sesso, fascia di età e gruppo di "
               "sport (sport della tabella %1), ")
               .arg(LetteraTabella(tabella)) +
           (asl.isEmpty() ? QStringLiteral("cartelle di tutte le AUSL")
                          : QStringLiteral("cartelle dell'AUSL di ") + asl) +
           QStringLiteral(". L'età è quella dell'atleta alla data della visita: una nuova elaborazione del trimestre "
                          "dà la stessa tabella.");
}

TEsitoStatistica GeneraStatisticaTrimestrale(TTabellaStatistica tabella, int trimestre, int anno,
                                             ContatoriStatistica& contatori, QString& errore,
                                             const AvanzamentoStatistica& avanzamento, int idAsl)
{
    // Reset before any check: even an early return leaves counters from this run only.
    contatori = ContatoriStatistica();
    contatori.tabella = tabella;
    errore.clear();
    QDate primo;
    QDate ultimo;
    if (!DateTrimestre(trimestre, anno, primo, ultimo))
        return tstaParametriErrati;

    SqlQuery q;
    // The upper bound is midnight of the day after the last day, and the prefix "A%" or "B%"
    // matches the sport codes that begin with the table's letter.
    QVariantList valori = {QDateTime(primo, QTime(0, 0)), QDateTime(ultimo.addDays(1), QTime(0, 0)),
                           LetteraTabella(tabella) + u'%'};
    // Only a positive key adds the fourth value. The same test chooses the extra clause below, so
    // placeholders and values always agree in number.
    if (idAsl > 0)
        valori << idAsl;
    if (!q.apriSequenziale(ComponiQueryStatistica(idAsl > 0), valori)) {
        errore = q.errore();
        return tstaErrore;
    }
    // Columns are looked up once, by name; SESSO and SPORT are the statement's aliases.
    const int cVisita = q.indice(QStringLiteral("DATAVISITA"));
    const int cIdoneita = q.indice(QStringLiteral("IDONEITASTRING"));
    const int cSesso = q.indice(QStringLiteral("SESSO"));
    const int cNascita = q.indice(QStringLiteral("DATANASCITA"));
    const int cDisabile = q.indice(QStringLiteral("DISABILE"));
    const int cGruppo = q.indice(QStringLiteral("SPORTSTATISTICHESTRING"));
    const int cNumero = q.indice(QStringLiteral("NUMERO"));
    const int cAnno = q.indice(QStringLiteral("ANNO"));
    const int cCognome = q.indice(QStringLiteral("COGNOME"));
    const int cNome = q.indice(QStringLiteral("NOME"));
    const int cSport = q.indice(QStringLiteral("SPORT"));
    while (q.next()) {
        ++contatori.righeLette;
        // Called at rows 256, 512 and so on. A false answer returns at once, and the counters keep
        // whatever was counted so far.
        if (avanzamento && contatori.righeLette % PassoAvanzamento == 0 && !avanzamento(contatori.righeLette))
            return tstaAnnullata;
        const int v = IndiceIdoneita(q.testo(cIdoneita));
        const int s = IndiceSesso(q.testo(cSesso));
        // Only a stored 1 marks a disabled athlete.
        const int g = IndiceGruppo(tabella, q.testo(cGruppo), q.intero(cDisabile) == 1);
        // Every failing dimension adds its own reason, so one record can carry up to three, joined
        // with "; ".
        if (v < 0 || s < 0 || g < 0) {
            QStringList motivi;
            const QString idoneita = q.testo(cIdoneita);
            // The message says "not indicated" when DescrizioneIdoneita gives nothing for the
            // stored value; otherwise it quotes the raw value.
            if (v < 0)
                motivi << (DescrizioneIdoneita(idoneita).isEmpty()
                               ? QStringLiteral("giudizio di idoneità non indicato")
                               : QStringLiteral("giudizio di idoneità \"%1\" non previsto").arg(idoneita));
            if (s < 0)
                motivi << (q.testo(cSesso).isEmpty()
                               ? QStringLiteral("sesso dell'atleta non indicato")
                               : QStringLiteral("sesso dell'atleta \"%1\" non previsto").arg(q.testo(cSesso)));
            if (g < 0)
                motivi << QStringLiteral("lo sport \"%1\" non ha un gruppo della tabella %2 (gruppo statistico \"%3\")")
                              .arg(q.testo(cSport), LetteraTabella(tabella),
                                   q.testo(cGruppo).isEmpty() ? QStringLiteral("Nessuno") : q.testo(cGruppo));
            // Trimmed so that a missing surname or name leaves no stray space.
            contatori.escluse.append({q.intero(cNumero), q.intero(cAnno),
                                      (q.testo(cCognome) + u' ' + q.testo(cNome)).trimmed(),
                                      motivi.join(QStringLiteral("; "))});
            continue;
        }
        // The age is taken at the visit date, not today, so a later run puts the record in the
        // same band.
        const int a = FasciaEta(CalcolaEta(q.data(cVisita), q.data(cNascita)));
        ++contatori(v, s, a, g);
        ++contatori.righeContate;
    }
    // The loop also ends when reading fails, so the failure is checked only after it.
    if (q.fallita()) {
        errore = q.errore();
        return tstaErrore;
    }
    // A last call lets a run of fewer than 256 rows report progress once and still be cancelled.
    if (avanzamento && !avanzamento(contatori.righeLette))
        return tstaAnnullata;
    // Rows read but all excluded still count as completed, so their exclusions can be reported.
    return contatori.righeLette == 0 ? tstaNessunaCartella : tstaCompletata;
}

// Table A's seven groups take rows 21 to 27; Table B's ten take rows 24 to 33.
LayoutStatistica Layout(TTabellaStatistica tabella)
{
    if (tabella == ttstA)
        return {21,
                QStringLiteral("A2"),
                QStringLiteral("B2"),
                QStringLiteral("G2"),
                QStringLiteral("A30"),
                QStringLiteral("J30"),
                QStringLiteral("A4")};
    return {24,
            QStringLiteral("A2"),
            QStringLiteral("B2"),
            QStringLiteral("G2"),
            QStringLiteral("A36"),
            QStringLiteral("J36"),
            QStringLiteral("A4")};
}

QString LettereColonna(int colonna)
{
    QString lettere;
    // Bijective base 26: column 27 → n = 28 gives 'B', then n = 1 gives 'A', so "AB".
    for (int n = colonna + 1; n > 0; n = (n - 1) / 26)
        lettere.prepend(QChar(u'A' + (n - 1) % 26));
    return lettere;
}

QString CellaContatore(TTabellaStatistica tabella, int idoneita, int sesso, int fascia, int gruppo)
{
    // Verdict 1, sex 1, band 2 → 7 + 6 + 3 + 2 = 18 → "S"; Table A group 6 → row 27, so "S27". The
    // 18 counters span H to Y.
    const int colonna = 7 + 6 * idoneita + 3 * sesso + fascia; // H is column 7
    return LettereColonna(colonna) + QString::number(Layout(tabella).rigaPrimoGruppo + gruppo);
}
