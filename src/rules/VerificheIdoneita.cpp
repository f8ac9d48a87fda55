/*
 * Checks a medical record, as the editor holds it, against the fitness rules for the certificate
 * being printed or the verdict being saved, and returns every failing point as a typed Italian
 * line. VerificaIdoneita reads the sport and the birth date first. It then reads the record's
 * exams for the exams rule, and the athlete's ECG history, built by ComponiStoriaEcgRiposo, for
 * the non-competitive rule. The points reach the user through TestiPunti and DomandaConferma. The
 * doctor's confirmation is written by RegistraConferma, read back by LeggiConferma and worded by
 * DescrizioneConferma.
 */
#include "rules/VerificheIdoneita.h"

#include "data/Costanti.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/TabelleIdoneita.h"
#include "data/Utilita.h"

namespace {

QString Data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The sport's fields as read. The defaults stand when the sport is not found, and ttidDaImpostare
// then counts as a table not yet set.
struct SportLetto
{
    QString descrizione;
    TTabellaIdoneita tabella = ttidDaImpostare;
    int mesi = 0;
    int etaMinima = 0;
    int etaMassima = 0;
    TConteggioEta conteggio = tcetCompleanno;
    QList<TTipoEsame> esami;
};

// The sport and the athlete's birth date in one statement, each by its key.
bool LeggiSportAtleta(int idSport, int idAtleta, SportLetto& sport, bool& trovato, QDate& nascita, QString* errore)
{
    SqlQuery q;
    // RDB$DATABASE has exactly one row, so the left joins return one row even when neither key
    // matches.
    if (!q.apri(
            QStringLiteral("SELECT S.ID, S.DESCRIZIONE, S.TABELLAIDONEITA, S.MESIVALIDITA, S.ETAMINIMA, "
                           "S.ETAMASSIMA, S.CONTEGGIOETASTRING, S.ESAMISTRING, A.DATANASCITA FROM RDB$DATABASE LEFT "
                           "JOIN SPORT S ON S.ID = %1 LEFT JOIN ATLETI A ON A.ID = %2")
                .arg(idSport)
                .arg(idAtleta))) {
        *errore = q.errore();
        return false;
    }
    const bool riga = q.next();
    if (q.fallita()) {
        *errore = q.errore();
        return false;
    }
    // The sport is found only when the joined S.ID is not null. The birth date comes back whether
    // or not the sport exists.
    trovato = riga && !q.variante(0).isNull();
    nascita = riga ? q.data(8) : QDate();
    if (!trovato)
        return true;
    sport.descrizione = q.testo(1);
    sport.tabella = TabellaIdoneitaDaCodice(q.testo(2));
    sport.mesi = q.intero(3);
    sport.etaMinima = q.intero(4);
    sport.etaMassima = q.intero(5);
    sport.conteggio = ConteggioEtaDaCodice(q.testo(6));
    sport.esami = TipiEsameDaCodici(q.testo(7));
    return true;
}

// One exam row: its kind from its description, its date, and whether it has an outcome (ESITO_ID
// not zero).
struct EsameLetto
{
    TTipoEsame tipo;
    QDate data;
    bool esito = false;
};

bool LeggiEsami(int anno, int numero, QList<EsameLetto>& esami, QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT DESCRIZIONE, DATAESAME, ESITO_ID FROM ESAMI WHERE CARTELLA_ANNO = %1 AND "
                               "CARTELLA_NUMERO = %2")
                    .arg(anno)
                    .arg(numero))) {
        *errore = q.errore();
        return false;
    }
    while (q.next())
        esami << EsameLetto{TipoEsameDaDescrizione(q.testo(0)), q.data(1), q.intero(2) != 0};
    *errore = q.errore();
    return !q.fallita();
}

// The athlete's latest reported ECG at rest up to the visit (this record's included, whatever its verdict): the
// non-competitive rule asks for one at least once in life.
bool UltimoEcgRiposo(int idAtleta, const QDate& finoA, QDate& data, QString* errore)
{
    data = QDate();
    SqlQuery q;
    if (!q.apri(ComponiStoriaEcgRiposo(idAtleta, finoA))) {
        *errore = q.errore();
        return false;
    }
    // The statement gives one row per record of the athlete, null where that record has no
    // reported ECG. The latest valid date wins.
    while (q.next()) {
        const QDate d = q.data(0);
        if (d.isValid() && (!data.isValid() || d > data))
            data = d;
    }
    *errore = q.errore();
    return !q.fallita();
}

QString Conteggio(TConteggioEta conteggio)
{
    return conteggio == tcetAnnoNascita ? QStringLiteral("contati per anno di nascita")
                                        : QStringLiteral("compiuti alla data della visita");
}

} // namespace

bool VerificaIdoneita(const TCartellaDaVerificare& c, TVerificaIdoneita verifica, QList<PuntoIdoneita>& punti,
                      QString* errore)
{
    punti.clear();
    QString motivo;
    // The reads below always write through err, so it needs a target even when the caller passes
    // none. Clearing it means success leaves it empty.
    QString* err = errore ? errore : &motivo;
    err->clear();

    SportLetto sport;
    bool sportTrovato = false;
    QDate nascita;
    // A failed read returns false with punti still empty.
    if (!LeggiSportAtleta(c.idSport, c.idAtleta, sport, sportTrovato, nascita, err))
        return false;

    // On "Salva" the verdict says which certificate the record leads to; only a fit one is held to the protocol.
    TVerificaIdoneita documento = verifica;
    // With "Sospeso" or an empty verdict, documento stays tviSalvataggio, so diIdoneita is false
    // and only the date and the doctor are checked.
    if (verifica == tviSalvataggio) {
        if (c.idoneita == QLatin1String("Idoneo"))
            documento = sportTrovato && sport.tabella == ttidNonAgonistica ? tviCertificatoNonAgonistico
                                                                           : tviCertificatoIdoneita;
        else if (c.idoneita == QLatin1String("Non Idoneo"))
            documento = tviCertificatoNonIdoneita;
    }
    // The non-fitness certificate is not held to the exams, age, validity or ECG checks.
    const bool diIdoneita = documento == tviCertificatoIdoneita || documento == tviCertificatoNonAgonistico;

    // >>> Verdict
    if (verifica != tviSalvataggio) {
        // Printing a non-fitness certificate expects "Non Idoneo". Every other certificate expects
        // "Idoneo".
        const QString atteso =
            documento == tviCertificatoNonIdoneita ? QStringLiteral("Non Idoneo") : QStringLiteral("Idoneo");
        if (c.idoneita.isEmpty())
            punti << PuntoIdoneita{tpiGiudizio, QStringLiteral("La cartella non ha ancora un giudizio di idoneità.")};
        else if (c.idoneita != atteso)
            punti << PuntoIdoneita{tpiGiudizio, QStringLiteral("Il giudizio della cartella è \"") + c.idoneita +
                                                    QStringLiteral("\", non \"") + atteso + QStringLiteral("\".")};
    }
    // <<< Verdict

    if (diIdoneita && sportTrovato) {
        // >>> Exams of the protocol
        if (documento == tviCertificatoIdoneita) {
            // Said before a certificate only: at every "Salva" it would be a reminder of the registry, not of the
            // record.
            if (sport.tabella == ttidDaImpostare && verifica == tviCertificatoIdoneita)
                punti << PuntoIdoneita{tpiTabellaDaImpostare,
                                       QStringLiteral("Lo sport \"") + sport.descrizione +
                                           QStringLiteral("\" non ha una tabella di idoneità (A o B): gli esami "
                                                          "che la tabella richiede non sono controllati.")};
            // The table's exams come first, then the sport's extra exams not already among them,
            // so each kind is checked once.
            QList<TTipoEsame> richiesti = EsamiDellaTabella(sport.tabella);
            for (TTipoEsame t : std::as_const(sport.esami)) {
                if (!richiesti.contains(t))
                    richiesti << t;
            }
            QList<EsameLetto> esami;
            // When no exam is required, the exams are not read at all.
            if (!richiesti.isEmpty() && !LeggiEsami(c.anno, c.numero, esami, err))
                return false;
            const QString perChi = QStringLiteral(", richiesto ");
            for (TTipoEsame t : std::as_const(richiesti)) {
                const QString nome = u'"' + DatiEsame(t).descrizione + u'"';
                // An exam required by both the table and the sport is reported as the table's.
                const QString richiesta = EsamiDellaTabella(sport.tabella).contains(t)
                                              ? perChi + QStringLiteral("dalla ") + QStringLiteral("tabella ") +
                                                    CodiceTabellaIdoneita(sport.tabella)
                                              : perChi + QStringLiteral("per lo sport");
                // Of several exams of a kind, the best one counts: with an outcome and inside the visit.
                const EsameLetto* migliore = nullptr;
                // The score is 2 for an outcome plus 1 for a date inside the visit. A row with an
                // outcome but out of date (2) beats a dated row without an outcome (1). On equal
                // scores the first row is kept.
                int valore = -1;
                for (const EsameLetto& e : std::as_const(esami)) {
                    if (e.tipo != t)
                        continue;
                    // An undated visit or an open visit (no closing) leaves that end unbounded. An
                    // undated exam is never in date.
                    const bool inData = e.data.isValid() && (!c.dataVisita.isValid() || e.data >= c.dataVisita) &&
                                        (!c.dataChiusura.isValid() || e.data <= c.dataChiusura);
                    const int v = (e.esito ? 2 : 0) + (inData ? 1 : 0);
                    if (v > valore) {
                        valore = v;
                        migliore = &e;
                    }
                }
                if (!migliore) {
                    punti << PuntoIdoneita{tpiEsameMancante,
                                           QStringLiteral("Manca l'esame ") + nome + richiesta + u'.'};
                    continue;
                }
                if (!migliore->esito)
                    punti << PuntoIdoneita{tpiEsameSenzaEsito,
                                           QStringLiteral("L'esame ") + nome + QStringLiteral(" non ha un esito.")};
                // Bit 0 clear means even the best row is out of date.
                if ((valore & 1) == 0) {
                    QString quando;
                    // The date is checked first, then the visit's start. Falling through to the
                    // last case means the date is valid and after the closing.
                    if (!migliore->data.isValid())
                        quando = QStringLiteral(" non ha data.");
                    else if (c.dataVisita.isValid() && migliore->data < c.dataVisita)
                        quando = QStringLiteral(" è del ") + Data(migliore->data) +
                                 QStringLiteral(", prima della visita del ") + Data(c.dataVisita) + u'.';
                    else
                        quando = QStringLiteral(" è del ") + Data(migliore->data) +
                                 QStringLiteral(", dopo la chiusura della visita del ") + Data(c.dataChiusura) + u'.';
                    punti << PuntoIdoneita{tpiEsameFuoriData, QStringLiteral("L'esame ") + nome + quando};
                }
            }
        }
        // <<< Exams of the protocol

        // >>> Age
        if (documento == tviCertificatoIdoneita) {
            // Each limit applies only to a non-negative age and to a limit above zero, so a zero
            // limit is never reported.
            const int eta = EtaAllaVisita(nascita, c.dataVisita, sport.conteggio);
            if (eta >= 0 && sport.etaMinima > 0 && eta < sport.etaMinima)
                punti << PuntoIdoneita{tpiEtaMinima, QStringLiteral("L'atleta ha %1 anni (%2): lo sport \"%3\" "
                                                                    "è ammesso da %4 anni.")
                                                         .arg(eta)
                                                         .arg(Conteggio(sport.conteggio), sport.descrizione)
                                                         .arg(sport.etaMinima)};
            if (eta >= 0 && sport.etaMassima > 0 && eta > sport.etaMassima)
                punti << PuntoIdoneita{tpiEtaMassima, QStringLiteral("L'atleta ha %1 anni (%2): lo sport \"%3\" "
                                                                     "è ammesso fino a %4 anni.")
                                                          .arg(eta)
                                                          .arg(Conteggio(sport.conteggio), sport.descrizione)
                                                          .arg(sport.etaMassima)};
        }
        // <<< Age

        // >>> Validity
        const int massimo =
            documento == tviCertificatoNonAgonistico ? MesiValiditaPredefiniti : MesiValiditaSport(sport.mesi);
        if (c.mesiValidita > massimo)
            punti << PuntoIdoneita{tpiValidita, QStringLiteral("La validità di %1 mesi supera quella %2 (%3 mesi).")
                                                    .arg(c.mesiValidita)
                                                    .arg(documento == tviCertificatoNonAgonistico
                                                             ? QStringLiteral("del certificato non agonistico")
                                                             : QStringLiteral("dello sport"))
                                                    .arg(massimo)};
        // <<< Validity

        // >>> Non-competitive
        if (documento == tviCertificatoNonAgonistico) {
            // A sport whose table is not yet set does not raise this point.
            if (sport.tabella == ttidA || sport.tabella == ttidB)
                punti << PuntoIdoneita{tpiSportAgonistico,
                                       QStringLiteral("Lo sport \"") + sport.descrizione +
                                           QStringLiteral("\" è della ") + QStringLiteral("tabella ") +
                                           CodiceTabellaIdoneita(sport.tabella) +
                                           QStringLiteral(" (agonistico): il certificato di idoneità non agonistica "
                                                          "non vale per esso.")};
            QDate ecg;
            // An undated visit is measured at today.
            const QDate finoA = c.dataVisita.isValid() ? c.dataVisita : Orologio::Oggi();
            // The history reaches the closing day once the visit is closed, and the visit's day
            // otherwise. With no athlete nothing is read, ecg stays invalid, and the missing ECG
            // is reported.
            if (c.idAtleta != 0 &&
                !UltimoEcgRiposo(c.idAtleta, c.dataChiusura.isValid() ? c.dataChiusura : finoA, ecg, err))
                return false;
            // Over 60 with other risk factors: once a year.
            const bool annuale = c.fattoriRischio && EtaAllaVisita(nascita, finoA, tcetCompleanno) > 60;
            if (!ecg.isValid())
                punti << PuntoIdoneita{tpiEcgNonAgonistico,
                                       QStringLiteral("Nelle cartelle dell'atleta non c'è un ECG a riposo refertato: "
                                                      "l'attività non agonistica lo richiede almeno una volta.")};
            else if (annuale && ecg < finoA.addYears(-1))
                punti << PuntoIdoneita{tpiEcgNonAgonistico,
                                       QStringLiteral("L'ultimo ECG a riposo refertato è del ") + Data(ecg) +
                                           QStringLiteral(": sopra i 60 anni con fattori di rischio è richiesto "
                                                          "ogni anno.")};
        }
        // <<< Non-competitive
    }

    // >>> Date and doctor
    if (c.dataVisita.isValid() && c.dataVisita > Orologio::Oggi())
        punti << PuntoIdoneita{tpiDataFutura, QStringLiteral("La data della visita, ") + Data(c.dataVisita) +
                                                  QStringLiteral(", è successiva a oggi.")};
    // The date and the doctor are checked whatever the document, and whether or not the sport was
    // found.
    if (c.idDottore == 0)
        punti << PuntoIdoneita{tpiDottore, QStringLiteral("La cartella non ha un dottore.")};
    // <<< Date and doctor
    return true;
}

// Comparing with less than finoA plus one day takes in the whole of finoA. ESITO_ID <> 0 keeps
// only ECGs with an outcome. A record without one still yields a row, holding null.
QString ComponiStoriaEcgRiposo(int idAtleta, const QDate& finoA)
{
    // Driven by the athlete's records (his index), each record's exams through the record's index.
    return QStringLiteral("SELECT (SELECT MAX(E.DATAESAME) FROM ESAMI E WHERE E.CARTELLA_ANNO = C.ANNO AND "
                          "E.CARTELLA_NUMERO = C.NUMERO AND E.DESCRIZIONE = ") +
           QuotaSQL(DatiEsame(tesaEcgRiposo).descrizione) + QStringLiteral(" AND E.ESITO_ID <> 0 AND E.DATAESAME < ") +
           DataSQL(finoA.addDays(1)) + QStringLiteral(") FROM CARTELLE C WHERE C.ATLETA_ID = ") +
           QString::number(idAtleta);
}

QStringList TestiPunti(const QList<PuntoIdoneita>& punti)
{
    QStringList testi;
    for (const PuntoIdoneita& p : punti) {
        // Points with the same text are kept once, in the order first seen.
        if (!testi.contains(p.testo))
            testi << p.testo;
    }
    return testi;
}

QString DomandaConferma(const QStringList& punti, const QString& azione)
{
    QString testo = QStringLiteral("I controlli della cartella hanno trovato:\r\n");
    for (const QString& p : punti)
        testo += QStringLiteral("- ") + p + QStringLiteral("\r\n");
    // azione is the verb the question ends on: "Stampare" gives "Stampare comunque?".
    return testo + azione + QStringLiteral(" comunque? La conferma sarà registrata nella cartella.");
}

bool RegistraConferma(int anno, int numero, const ConfermaIdoneita& conferma, int& versione, QString* errore)
{
    QString motivo;
    QString* err = errore ? errore : &motivo;
    const QString sql = QStringLiteral("UPDATE CARTELLE SET CONFERMAREGOLEUTENTE = ?, CONFERMAREGOLEDATA = ?, "
                                       "CONFERMAREGOLEPUNTI = ? WHERE ANNO = %1 AND NUMERO = %2")
                            .arg(anno)
                            .arg(numero);
    // The points are stored one per line, and LeggiConferma splits them back on the same
    // separator.
    const QVariantList valori = {conferma.utente, conferma.quando, conferma.punti.join(u'\n')};
    SqlQuery q;
    // Unchanged since the editor loaded it: the editor takes the new counter along.
    if (versione >= 0) {
        if (!q.esegui(sql + QStringLiteral(" AND VERSIONE = ") + QString::number(versione), valori)) {
            *err = q.errore();
            return false;
        }
        // When no row matched, the record changed elsewhere or is gone. The plain write below
        // tells the two apart and leaves versione as it was.
        if (q.righeModificate() == 1) {
            ++versione;
            return true;
        }
    }
    if (!q.esegui(sql, valori)) {
        *err = q.errore();
        return false;
    }
    // Zero rows here means the record no longer exists.
    if (q.righeModificate() != 1) {
        *err = QStringLiteral("La cartella %1/%2 non è più presente in archivio.").arg(numero).arg(anno);
        return false;
    }
    return true;
}

bool LeggiConferma(int anno, int numero, ConfermaIdoneita& conferma, QString* errore)
{
    conferma = ConfermaIdoneita();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT CONFERMAREGOLEUTENTE, CONFERMAREGOLEDATA, CONFERMAREGOLEPUNTI FROM CARTELLE "
                               "WHERE ANNO = %1 AND NUMERO = %2")
                    .arg(anno)
                    .arg(numero))) {
        if (errore)
            *errore = q.errore();
        return false;
    }
    if (q.next()) {
        conferma.utente = q.testo(0);
        conferma.quando = q.variante(1).toDateTime();
        const QString punti = q.testo(2);
        // An empty stored text gives no points rather than one empty line.
        if (!punti.isEmpty())
            conferma.punti = punti.split(u'\n');
    }
    if (errore)
        *errore = q.errore();
    return !q.fallita();
}

QString DescrizioneConferma(const ConfermaIdoneita& conferma)
{
    // presente() rests on the date alone, so a confirmation without a valid date is worded as
    // none.
    if (!conferma.presente())
        return QString();
    QString testo = QStringLiteral("Confermato da ") + conferma.utente + QStringLiteral(" il ") +
                    conferma.quando.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")) + QStringLiteral(":");
    for (const QString& p : conferma.punti)
        testo += QStringLiteral("\n- ") + p;
    return testo;
}
