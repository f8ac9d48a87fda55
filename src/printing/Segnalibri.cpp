/*
 * Builds the bookmark lists, lines of the form "name=value", that fill the print templates of the
 * clinical file, the three certificates and the receipt. PreparaSegnalibri picks the preparer for
 * a template kind. The clinical file reads the athlete, then the medical visit, then the resting
 * ECG, the ECG after effort, the other exams and the spirometry, and each step appends its lines
 * to the same list. Certificates are prepared in full and then filtered by name; the receipt
 * checks the amount, writes it in words and works out the payer and the stamp duty. Any preparer
 * that meets a failed query returns false with the database's message, and lines appended before
 * the failure stay in the list.
 */
#include "printing/Segnalibri.h"

#include "data/Costanti.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "exams/IRI.h"
#include "printing/ImportoInLettere.h"

#include <QFileInfo>
#include <array>

namespace {
// One entry per template kind, read by PrototipoStampa through the enum's numeric value, so the
// entries must stay in the enum's order. The last field is an output name pattern whose %1 and %2
// NomeFileStampa fills with a date and an extension.
const std::array<DatiPrototipo, NumeroPrototipi>& Prototipi()
{
    // A function-local static, built on the first call and shared by every later one.
    static const std::array<DatiPrototipo, NumeroPrototipi> prototipi = {{
        {QStringLiteral("Cartella sanitaria"), true, QStringLiteral("CartellaSanitaria.xml"),
         QStringLiteral("CartellaSanitaria.odt"), QStringLiteral("Cartella sanitaria del %1.%2")},
        {QStringLiteral("Certificato idoneità agonistica"), true, QStringLiteral("CertificatoIdoneitaAgonistica.xml"),
         QStringLiteral("CertificatoIdoneitaAgonistica.odt"),
         QStringLiteral("Certificato di idoneità agonistica del %1.%2")},
        {QStringLiteral("Certificato non idoneità agonistica"), false,
         QStringLiteral("CertificatoNonIdoneitaAgonistica.xml"), QStringLiteral("CertificatoNonIdoneitaAgonistica.odt"),
         QStringLiteral("Certificato di non idoneità agonistica del %1.%2")},
        {QStringLiteral("Certificato idoneità non agonistica"), false,
         QStringLiteral("CertificatoIdoneitaNonAgonistica.xml"), QStringLiteral("CertificatoIdoneitaNonAgonistica.odt"),
         QStringLiteral("Certificato di idoneità non agonistica del %1.%2")},
        {QStringLiteral("Ricevuta"), false, QStringLiteral("Ricevuta.xml"), QStringLiteral("Ricevuta.odt"),
         QStringLiteral("Ricevuta del %1.%2")},
    }};
    return prototipi;
}

void Aggiungi(QStringList& lista, const char* nome, const QString& valore)
{
    // The value is appended as it stands, even if it holds '='. NomeSegnalibro splits at the first
    // '=', so "bkNote=a=b" still reads back as name "bkNote" with value "a=b".
    lista << QLatin1String(nome) + u'=' + valore;
}

// Pattern "0.00" as an Italian installation writes it.
QString DueDecimali(double valore)
{
    // Always two decimals and no thousands separator: 72.456 gives "72.46", which is returned as
    // "72,46".
    QString t = QString::number(valore, 'f', 2);
    // A small negative value rounds to "-0.00". The sign is dropped so that it prints as "0,00".
    if (t.startsWith(u'-') && t.mid(1) == QLatin1String("0.00"))
        t = t.mid(1);
    return t.replace(u'.', u',');
}

QString ConProvincia(const QString& comune, const QString& provincia)
{
    // A comune "Lodi" with province "LO" gives "Lodi (LO)". With no province the comune is
    // returned alone, with no empty brackets.
    return provincia.isEmpty() ? comune : comune + QStringLiteral(" (") + provincia + u')';
}

QString TestoSport(const TDatiStampaCartella& d)
{
    // The main sport, then any further sports after a comma, in a single text.
    return d.ulterioriSport.isEmpty() ? d.sport : d.sport + QStringLiteral(", ") + d.ulterioriSport;
}

void AggiungiLogo(const TDatiStampaCartella& d, QStringList& lista)
{
    // The line is written only when the path names an existing file. Otherwise no bkLogo line is
    // added, and the picture of the template keeps its designed image.
    if (!d.percorsoLogo.isEmpty() && QFileInfo(d.percorsoLogo).isFile())
        Aggiungi(lista, "bkLogo", d.percorsoLogo);
}

// Record number and year are bound as values: the texts come from the window.
QVariantList Chiave(const TDatiStampaCartella& d)
{
    // The two values bind the two '?' of CondizioneEsame in the same order, record number first
    // and then year.
    return {StrToIntZero(d.numero), StrToIntZero(d.anno)};
}

QString CondizioneEsame(const QString& nome)
{
    // The exam description is inlined through QuotaSQL rather than bound, so each use of this
    // condition takes exactly the two values of Chiave.
    return QStringLiteral(" WHERE ESAMI.CARTELLA_NUMERO = ? AND ESAMI.CARTELLA_ANNO = ? AND ESAMI.DESCRIZIONE = ") +
           QuotaSQL(nome);
}

bool Fallita(const SqlQuery& q, QString* errore)
{
    // Always returns false, so callers can write "return Fallita(q, errore)". The message goes out
    // only when the caller passed somewhere to put it.
    if (errore)
        *errore = QStringLiteral("Errori occorsi : ") + q.errore();
    return false;
}

// The first row of an exam's statement: false (no error) when the record has no such exam.
bool PrimaRiga(SqlQuery& q, const QString& sql, const TDatiStampaCartella& d, bool& trovata, QString* errore)
{
    // Cleared first, so that an early failure never leaves a stale true behind.
    trovata = false;
    if (!q.apri(sql, Chiave(d)))
        return Fallita(q, errore);
    // next() is false both when there is no row and when reading fails. fallita() tells the two
    // cases apart, and only the failure becomes an error.
    trovata = q.next();
    if (!trovata && q.fallita())
        return Fallita(q, errore);
    return true;
}

// The telephone numbers are left out on purpose: each caller writes them its own way.
void AggiungiAtleta(const TDatiAtleta& a, QStringList& lista)
{
    Aggiungi(lista, "bkCognome", a.Cognome);
    Aggiungi(lista, "bkNome", a.Nome);
    Aggiungi(lista, "bkComuneNascita", a.ComuneNascita);
    Aggiungi(lista, "bkDataNascita", a.DataNascita);
    Aggiungi(lista, "bkComuneResidenza", a.ComuneResidenza);
    Aggiungi(lista, "bkIndirizzoResidenza", a.IndirizzoResidenza);
    Aggiungi(lista, "bkDocumentoIdentita", a.DocumentoIdentita);
    Aggiungi(lista, "bkCodiceFiscale", a.CodiceFiscale);
}

// Outcome and note of an exam: one line (outcome, then the note after sep) for the report, two for the word
// processor's template, which has a place of its own for the note.
void AggiungiConclusioni(const TDatiStampaCartella& d, QStringList& lista, const QString& nome, const QString& nomeNote,
                         const QString& esito, const QString& note, const QString& separatore)
{
    // The word processor template gets the outcome and the note on two separate lines, and the
    // separator is not used.
    if (d.utilizzaWord) {
        lista << nome + u'=' + esito << nomeNote + u'=' + note;
        return;
    }
    // Outcome "Normale", note "ritmo sinusale" and separator " " give "Normale ritmo sinusale". An
    // empty note gives just "Normale", with no trailing separator.
    lista << nome + u'=' + (note.isEmpty() ? esito : esito + separatore + note);
}

struct EsameAltro
{
    const char* esame;
    const char* segnalibro;
};
// The description must match ESAMI.DESCRIZIONE character for character. The second string is the
// bookmark name, and also the stem of the note bookmark used for the word processor.
constexpr EsameAltro AltriEsami[] = {
    {"Audiometria", "bkAudiometria"},
    {"EEG Prima Visita", "bkElettroencefalogramma"},
    {"Elettrocardiogramma", "bkElettrocardiogramma"},
    {"Esame neurologico", "bkEsameNeurologico"},
    {"Esame Otorinolangoiatrico", "bkEsameOtorinolaringoiatrico"},
    {"Esame oculistico", "bkVisitaOculistica"},
    {"Ecocardiogramma", "bkEcocardiogramma"},
    {"Ergometria massimale", "bkErgometriaMassimale"},
    {"ECG dinamico 24h", "bkECGDinamico24h"},
    {"Esame urine", "bkEsameUrine"},
};

bool AggiungiAltriEsami(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    QString sql;
    QVariantList valori;
    // One SELECT per table entry, joined by UNION. Each adds its own two '?', so valori gets
    // Chiave once per entry, in the same order: ten entries give twenty bound values.
    for (const EsameAltro& e : AltriEsami) {
        const QString nome = QString::fromUtf8(e.esame);
        if (!sql.isEmpty())
            sql += QStringLiteral(" UNION ");
        // The exam's name is selected as the literal column ESAME, so each row of the combined
        // result can be traced back to its table entry.
        sql += QStringLiteral("SELECT ") + QuotaSQL(nome) +
               QStringLiteral(" AS ESAME, ESAMI.NOTE, ESITO.DESCRIZIONE AS ESITO FROM ESAMI LEFT OUTER JOIN "
                              "TABELLABASE AS ESITO ON ESAMI.ESITO_ID = ESITO.ID") +
               CondizioneEsame(nome);
        valori << Chiave(d);
    }
    SqlQuery q;
    // A single statement covers every listed exam. An exam the record lacks simply returns no row
    // and adds no lines.
    if (!q.apri(sql, valori))
        return Fallita(q, errore);
    while (q.next()) {
        // Trimmed before matching, so spaces around the returned name do not stop it matching an
        // entry.
        const QString esame = q.testo(QStringLiteral("ESAME")).trimmed();
        // Several rows for the same exam each append lines. When the template is filled, the later
        // line for a name overwrites the earlier one.
        for (const EsameAltro& e : AltriEsami) {
            if (esame != QLatin1String(e.esame))
                continue;
            const QString nome = QLatin1String(e.segnalibro);
            AggiungiConclusioni(d, lista, nome, nome + QStringLiteral("Note"), q.testo(QStringLiteral("ESITO")),
                                q.testo(QStringLiteral("NOTE")), QStringLiteral(" "));
        }
    }
    if (q.fallita())
        return Fallita(q, errore);
    return true;
}

bool AggiungiEcgRiposo(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    // Only the first matching row is read. With no resting ECG the function adds nothing and
    // returns true, so these objects stay as designed.
    SqlQuery q;
    bool trovata = false;
    if (!PrimaRiga(
            q,
            QStringLiteral("SELECT ESAMI.*, ESAMIECGRIPOSO.*, ESITO.DESCRIZIONE AS ESI FROM ESAMI LEFT OUTER JOIN "
                           "ESAMIECGRIPOSO ON ESAMI.ID = ESAMIECGRIPOSO.ID LEFT OUTER JOIN TABELLABASE AS ESITO "
                           "ON ESAMI.ESITO_ID = ESITO.ID") +
                CondizioneEsame(QStringLiteral("ECG Riposo")),
            d, trovata, errore))
        return false;
    if (!trovata)
        return true;
    // The three measures are added whatever their values. Only the conclusions depend on the
    // template kind through AggiungiConclusioni.
    Aggiungi(lista, "bkECGRiposoFC", InteroInTesto(q.intero(QStringLiteral("FREQUENZAMEDIA"))));
    Aggiungi(lista, "bkECGRiposoPQ", InteroInTesto(q.intero(QStringLiteral("PQ"))));
    Aggiungi(lista, "bkECGRiposoQT", InteroInTesto(q.intero(QStringLiteral("QT"))));
    // The word processor's template names its note place "bkECGRipotoNote".
    AggiungiConclusioni(d, lista, QStringLiteral("bkECGRiposoConclusioni"), QStringLiteral("bkECGRipotoNote"),
                        q.testo(QStringLiteral("ESI")), q.testo(QStringLiteral("NOTE")), QStringLiteral("\r\n"));
    return true;
}

bool AggiungiEcgSforzo(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    SqlQuery q;
    bool trovata = false;
    if (!PrimaRiga(q,
                   QStringLiteral("SELECT ESAMI.*, ESAMIECGSOTTOSFORZO.*, ESITO.DESCRIZIONE AS ESI FROM ESAMI LEFT "
                                  "OUTER JOIN ESAMIECGSOTTOSFORZO ON ESAMI.ID = ESAMIECGSOTTOSFORZO.ID LEFT OUTER "
                                  "JOIN TABELLABASE AS ESITO ON ESAMI.ESITO_ID = ESITO.ID") +
                       CondizioneEsame(QStringLiteral("ECG dopo Sforzo")),
                   d, trovata, errore))
        return false;
    if (!trovata)
        return true;
    // Read once, because it feeds the printed value, the index and its rating class.
    const int fc6090 = q.intero(QStringLiteral("FC6090"));
    Aggiungi(lista, "bkECGSforzoFCMax", InteroInTesto(q.intero(QStringLiteral("FREQUENZAMASSIMA"))));
    Aggiungi(lista, "bkECGSforzoPQ", InteroInTesto(q.intero(QStringLiteral("PQ"))));
    Aggiungi(lista, "bkECGSforzoQT", InteroInTesto(q.intero(QStringLiteral("QT"))));
    Aggiungi(lista, "bkECGSforzoFC6090", InteroInTesto(fc6090));
    // An index of 0.0 adds no line, so its box keeps its designed text. The rating line below is
    // added in every case.
    const double iri = CalcolaIRI(fc6090);
    if (iri != 0.0)
        Aggiungi(lista, "bkECGSforzoIRI", DueDecimali(iri));
    Aggiungi(lista, "bkECGSforzoIRI_Valutazione", Liste::ValutazioneIRI().mostrati.value(ClasseIRI(fc6090)));
    AggiungiConclusioni(d, lista, QStringLiteral("bkECGSforzoConclusioni"), QStringLiteral("bkECGSforzoNote"),
                        q.testo(QStringLiteral("ESI")), q.testo(QStringLiteral("NOTE")), QStringLiteral("\r\n"));
    return true;
}

bool AggiungiSpirometria(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    SqlQuery q;
    bool trovata = false;
    if (!PrimaRiga(q,
                   QStringLiteral("SELECT ESAMI.*, ESAMISPIROMETRIA.*, ESAMI.NOTE, ESITO.DESCRIZIONE AS ESITO FROM "
                                  "ESAMI LEFT OUTER JOIN TABELLABASE AS ESITO ON ESAMI.ESITO_ID = ESITO.ID LEFT OUTER "
                                  "JOIN ESAMISPIROMETRIA ON ESAMI.ID = ESAMISPIROMETRIA.ID") +
                       CondizioneEsame(QStringLiteral("Spirometria")),
                   d, trovata, errore))
        return false;
    if (!trovata)
        return true;
    // The outcome has its own line here, and the note is always a separate line too, unlike the
    // other exams, which go through AggiungiConclusioni.
    Aggiungi(lista, "bkSpirometria", q.testo(QStringLiteral("ESITO")));
    // Pairs of bookmark name and column name. Each column is read by name from the current row.
    const std::pair<const char*, const char*> misure[] = {
        {"bkSpirometriaPiccoFlussoEspiratorio", "PICCOFLUSSOESPIRATORIO"},
        {"bkSpirometriaCapacitaVitaleForzata", "CAPACITAVITALEFORZATA"},
        {"bkSpirometriaVolumeEspiratorioMax", "VOLUMEESPIRATORIOMAX"},
        {"bkSpirometriaIndiceTiffenau", "INDICETIFFENAU"},
        {"bkSpirometriaVentilazioneVolontariaMax", "VENTILAZIONEVOLANTARIAMAX"},
    };
    for (const auto& [nome, colonna] : misure) {
        const double v = q.reale(QLatin1String(colonna));
        // A measure read as 0.0 adds no line, so that box keeps its designed text instead of
        // showing "0,00".
        if (v != 0.0)
            Aggiungi(lista, nome, DueDecimali(v));
    }
    // The stored code is turned into its description through the Spirografia list.
    Aggiungi(lista, "bkSpirometriaSpirografia",
             DescrizioneDaCodice(Liste::Spirografia(), q.testo(QStringLiteral("SPIROGRAFIASTRING"))));
    Aggiungi(lista, "bkSpirometriaNote", q.testo(QStringLiteral("NOTE")));
    return true;
}

// weight / (height in metres)², 0 when either is 0.
double CalcolaBMI(double peso, int statura)
{
    // Height is taken in centimetres. 72.5 kg and 180 cm give 1.8 m and 72.5 / 3.24 = 22.38
    // (printed "22,38").
    if (peso == 0.0 || statura == 0)
        return 0.0;
    const double metri = statura / 100.0;
    return peso / (metri * metri);
}

// The closing judgement of the clinical file says what the record's verdict says: the period of validity only
// for a fit athlete, and nothing at all before the verdict is given.
void AggiungiGiudizio(const TDatiStampaCartella& d, QStringList& lista)
{
    // Only the exact texts "Idoneo", "Non Idoneo" and "Sospeso" are recognised. Any other verdict,
    // including an empty one, leaves the preamble and the conclusion empty.
    const bool idoneo = d.idoneita == QLatin1String("Idoneo");
    QString premessa;
    QString conclusione;
    if (idoneo) {
        premessa = QStringLiteral("Il soggetto, sulla base degli accertamenti eseguiti, non presenta "
                                  "controindicazioni in atto alla pratica agonistica dello sport:");
        conclusione = QStringLiteral("e pertanto viene dichiarato IDONEO");
    } else if (d.idoneita == QLatin1String("Non Idoneo")) {
        premessa = QStringLiteral("Il soggetto, sulla base degli accertamenti eseguiti, presenta controindicazioni "
                                  "alla pratica agonistica dello sport:");
        conclusione = QStringLiteral("e pertanto viene dichiarato NON IDONEO");
    } else if (d.idoneita == QLatin1String("Sospeso")) {
        premessa = QStringLiteral("Il giudizio sull'idoneità del soggetto alla pratica agonistica dello sport:");
        conclusione = QStringLiteral("è SOSPESO in attesa di ulteriori accertamenti");
    }
    // All four lines are always added, so an empty value blanks the designed text. A fit athlete
    // with mesiValidita "12" gets "12 mesi".
    Aggiungi(lista, "bkPeriodoValidita", idoneo ? d.mesiValidita + QStringLiteral(" mesi") : QString());
    Aggiungi(lista, "bkGiudizioPremessa", premessa);
    Aggiungi(lista, "bkGiudizioPeriodo", idoneo ? QStringLiteral("per un periodo di") : QString());
    Aggiungi(lista, "bkGiudizioConclusivo", conclusione);
}

// The validity months are converted from the record's text before the expiry is computed from the
// visit date.
QString DataScadenza(const TDatiStampaCartella& d)
{
    // The same expiry as the list of the certificates about to expire.
    return DataInTesto(DataScadenzaCertificato(d.dataVisita, StrToIntZero(d.mesiValidita)));
}
} // namespace

const DatiPrototipo& PrototipoStampa(TTipo_Prototipi tipo)
{
    // at() throws std::out_of_range for a value outside the table.
    return Prototipi().at(static_cast<size_t>(tipo));
}

QString NomeFileStampa(TTipo_Prototipi tipo, const QDate& data, const QString& estensione)
{
    // With extension "pdf", the receipt's pattern gives "Ricevuta del " followed by the date as
    // dd-MM-yyyy and ".pdf".
    return PrototipoStampa(tipo).uscita.arg(data.toString(QStringLiteral("dd-MM-yyyy")), estensione);
}

bool CertificatoDelGiudizio(const QString& idoneita, TTipo_Prototipi& tipo)
{
    // Only two verdicts have a certificate. "Sospeso", an empty verdict or any other text returns
    // false and leaves tipo as it was.
    if (idoneita == QLatin1String("Idoneo"))
        tipo = tproIdoneitaAgonistica;
    else if (idoneita == QLatin1String("Non Idoneo"))
        tipo = tproNonIdoneitaAgonistica;
    else
        return false;
    return true;
}

QString CertificatoInContrasto(TTipo_Prototipi tipo, const QString& idoneita)
{
    // An empty result means the document may be printed. The clinical file and the receipt never
    // conflict with the verdict.
    bool contrasto = false;
    switch (tipo) {
    case tproIdoneitaAgonistica:
    // The non-competitive fitness certificate also requires the verdict "Idoneo".
    case tproIdoneitaNonAgonistica:
        contrasto = idoneita != QLatin1String("Idoneo");
        break;
    case tproNonIdoneitaAgonistica:
        contrasto = idoneita != QLatin1String("Non Idoneo");
        break;
    case tproCartellaSanitaria:
    case tproRicevuta:
        break;
    }
    if (!contrasto)
        return QString();
    const QString documento = u'"' + PrototipoStampa(tipo).descrizione + u'"';
    // A record with no verdict yet gets its own message, rather than being told that it
    // contradicts an empty verdict.
    if (idoneita.isEmpty())
        return QStringLiteral("Il documento ") + documento +
               QStringLiteral(" non può essere stampato: la cartella non ha ancora un giudizio di idoneità.");
    return QStringLiteral("Il documento ") + documento +
           QStringLiteral(" non può essere stampato: contraddice il giudizio della cartella, \"") + idoneita +
           QStringLiteral("\".");
}

QString NomeSegnalibro(const QString& riga)
{
    const qsizetype uguale = riga.indexOf(u'=');
    // A line with no '=' is all name.
    return uguale < 0 ? riga : riga.left(uguale);
}

QString ValoreSegnalibro(const QString& riga)
{
    const qsizetype uguale = riga.indexOf(u'=');
    // A line with no '=' has an empty value.
    return uguale < 0 ? QString() : riga.mid(uguale + 1);
}

bool LeggiDatiAtleta(int idAtleta, TDatiAtleta& a, QString* errore)
{
    // Reset first, so a missing athlete gives empty fields and still returns true. Only a failed
    // query returns false.
    a = TDatiAtleta();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM ATLETI WHERE ID = ?"), {idAtleta}))
        return Fallita(q, errore);
    if (!q.next())
        return q.fallita() ? Fallita(q, errore) : true;
    a.Cognome = q.testo(QStringLiteral("COGNOME"));
    a.Nome = q.testo(QStringLiteral("NOME"));
    a.ComuneNascita =
        ConProvincia(q.testo(QStringLiteral("COMUNENASCITA")), q.testo(QStringLiteral("PROVINCIANASCITA")));
    a.DataNascita = DataInTesto(q.data(QStringLiteral("DATANASCITA")));
    a.ComuneResidenza =
        ConProvincia(q.testo(QStringLiteral("COMUNERESIDENZA")), q.testo(QStringLiteral("PROVINCIARESIDENZA")));
    a.IndirizzoResidenza = q.testo(QStringLiteral("INDIRIZZO"));
    // The document's description and its number are joined by a space. The space is there even
    // when one of the two is empty.
    a.DocumentoIdentita = DescrizioneDaCodice(Liste::Documento(), q.testo(QStringLiteral("DOCUMENTOSTRING"))) + u' ' +
                          q.testo(QStringLiteral("NUMERODOCUMENTO"));
    a.CodiceFiscale = q.testo(QStringLiteral("CODICEFISCALE"));
    a.Telefono = q.testo(QStringLiteral("TELEFONO"));
    a.Cellulare = q.testo(QStringLiteral("CELLULARE"));
    return true;
}

// Athlete data comes first, because a failure there stops before anything is appended. After that
// the visit, the header and record fields, and then the other exams.
bool PreparaSegnalibriCartellaSanitaria(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    TDatiAtleta a;
    if (!LeggiDatiAtleta(d.idAtleta, a, errore))
        return false;

    // The visit query stays open while the lines below read its row through the testo and intero
    // lambdas.
    SqlQuery v;
    bool visita = false;
    if (!PrimaRiga(v,
                   QStringLiteral("SELECT ESAMI.*, ESAMIVISITEMEDICHE.*, SENSOCROMATICO.DESCRIZIONE AS SEC, "
                                  "UDITO.DESCRIZIONE AS UDI, ESITO.DESCRIZIONE AS ESI FROM ESAMI LEFT OUTER JOIN "
                                  "ESAMIVISITEMEDICHE ON ESAMI.ID = ESAMIVISITEMEDICHE.ID LEFT OUTER JOIN TABELLABASE "
                                  "AS SENSOCROMATICO ON ESAMIVISITEMEDICHE.SENSOCROMATICO_ID = SENSOCROMATICO.ID LEFT "
                                  "OUTER JOIN TABELLABASE AS UDITO ON ESAMIVISITEMEDICHE.UDITO_ID = UDITO.ID LEFT "
                                  "OUTER JOIN TABELLABASE AS ESITO ON ESAMI.ESITO_ID = ESITO.ID") +
                       CondizioneEsame(QStringLiteral("Visita medica")),
                   d, visita, errore))
        return false;
    // Without a visit every value is empty (the reads of a query with no current row give "" and 0).
    const auto testo = [&](const char* colonna) { return visita ? v.testo(QLatin1String(colonna)) : QString(); };
    const auto intero = [&](const char* colonna) { return visita ? v.intero(QLatin1String(colonna)) : 0; };
    // The weight is read once and used both for the printed weight and for the BMI.
    const double peso = visita ? v.reale(QStringLiteral("PESO")) : 0.0;

    AggiungiLogo(d, lista);
    Aggiungi(lista, "bkNumeroCartella", d.numero);
    Aggiungi(lista, "bkAnnoCartella", d.anno);
    AggiungiAtleta(a, lista);
    // One telephone box: the mobile number when there is no other.
    Aggiungi(lista, "bkTelefono", a.Telefono.trimmed().isEmpty() ? a.Cellulare : a.Telefono);
    Aggiungi(lista, "bkCellulare", a.Cellulare);
    Aggiungi(lista, "bkSport", TestoSport(d));
    Aggiungi(lista, "bkSocieta", d.societa);
    // Exactly one of the two boxes gets an "X". The other gets an empty text, which blanks any
    // mark the template was designed with.
    Aggiungi(lista, "bkIsPrimaVisita", d.primaVisita ? QStringLiteral("X") : QString());
    Aggiungi(lista, "bkIsPrecedenteVisita", d.primaVisita ? QString() : QStringLiteral("X"));
    Aggiungi(lista, "bkAnnoPrecedenteVisita", d.annoPrimaVisita);
    Aggiungi(lista, "bkLuogoPrecedenteVisita", d.luogoPrimaVisita);
    Aggiungi(lista, "bkAnamnesiSportivaLivello", d.livello);
    Aggiungi(lista, "bkAnamnesiSportivaDaQuantoTempo", d.daQuantoTempo);
    Aggiungi(lista, "bkAnamnesiSportivaFrequenzaSettimanale", d.nrVolteSettimana);
    Aggiungi(lista, "bkAnamnesiSportivaDurata", d.durata);
    Aggiungi(lista, "bkAnamnesiFamiliare", d.anamnesiFamiliare);
    Aggiungi(lista, "bkAnamnesiFisiologica", d.anamnesiFisiologica);
    Aggiungi(lista, "bkAttivitaSvolta", d.attivitaSvolta);
    Aggiungi(lista, "bkMenarca", d.menarca);
    Aggiungi(lista, "bkDUM", d.ciclo);
    Aggiungi(lista, "bkFumo", d.fumo);
    Aggiungi(lista, "bkAlcol", d.alcol);
    Aggiungi(lista, "bkInfortuni", d.infortuni);
    Aggiungi(lista, "bkInterventiChirurgici", d.interventiChirurgici);
    Aggiungi(lista, "bkMalattieRicoveri", d.malattieRicoveri);
    Aggiungi(lista, "bkSintomiAttuali", d.sintomiAttuali);
    Aggiungi(lista, "bkTerapieAtto", d.terapieAtto);
    Aggiungi(lista, "bkDataCartella", DataInTesto(d.dataVisita));
    Aggiungi(lista, "bkNoteImportanti", d.note);
    Aggiungi(lista, "bkTrofismo", testo("TROFISMOSTRING"));
    Aggiungi(lista, "bkPeso", RealeInTesto(peso));
    Aggiungi(lista, "bkAltezza", InteroInTesto(intero("STATURA")));
    // From the weight as stored: a weight with decimals (72,5) still gives its index.
    Aggiungi(lista, "bkBMI", DueDecimali(CalcolaBMI(peso, intero("STATURA"))));
    Aggiungi(lista, "bkCirconferenzaAddominale", InteroInTesto(intero("CIRCOFERENZAADDOME")));
    Aggiungi(lista, "bkApparatoLocomotore", testo("APPARATOLOCOMOTORE"));
    Aggiungi(lista, "bkApparatoRespiratorio", testo("APPARATORESPIRATORIOTORACE"));
    Aggiungi(lista, "bkApparatoCardiocircolatorio", testo("APPARATOCARDIOCIRCOLATORIO"));
    Aggiungi(lista, "bkPARiposo", testo("PRESSIONERIPOSO"));
    Aggiungi(lista, "bkAddomeOrganiGenitali", testo("ORGANIGENITALIADDOME"));
    Aggiungi(lista, "bkArti", testo("ARTI"));
    Aggiungi(lista, "bkAcuitaVisiva", testo("ACUITAVISIVASTRING"));
    Aggiungi(lista, "bkNaturaleOD", InteroInTesto(intero("ACUITAVISIVANATURALEOCCHIODX")));
    Aggiungi(lista, "bkNaturaleOS", InteroInTesto(intero("ACUITAVISIVANATURALEOCCHIOSX")));
    Aggiungi(lista, "bkCorrettaOD", InteroInTesto(intero("ACUITAVISIVACORRETTAOCCHIODX")));
    Aggiungi(lista, "bkCorrettaOS", InteroInTesto(intero("ACUITAVISIVACORRETTAOCCHIOSX")));
    Aggiungi(lista, "bkSensoCromatico", testo("SEC"));
    Aggiungi(lista, "bkUdito", testo("UDI"));
    Aggiungi(lista, "bkEsameObiettivoConclusioni", testo("ESI"));
    Aggiungi(lista, "bkVisitaMedicaNote", testo("NOTE"));

    // Evaluated left to right, stopping at the first failure, so a failed query skips the exams
    // after it. That error is returned.
    if (!AggiungiEcgRiposo(d, lista, errore) || !AggiungiEcgSforzo(d, lista, errore) ||
        !AggiungiAltriEsami(d, lista, errore) || !AggiungiSpirometria(d, lista, errore))
        return false;
    // The same sport text is written again under a second name after the exams.
    Aggiungi(lista, "bkSport1", TestoSport(d));
    AggiungiGiudizio(d, lista);
    return true;
}

// Writes every certificate field for any certificate kind. PreparaSegnalibri then removes what a
// given kind must not show.
bool PreparaSegnalibriCertificato(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    TDatiAtleta a;
    if (!LeggiDatiAtleta(d.idAtleta, a, errore))
        return false;
    AggiungiLogo(d, lista);
    AggiungiAtleta(a, lista);
    // Raw, with no fallback to the mobile number. The telephone lines are filtered out for every
    // certificate in any case.
    Aggiungi(lista, "bkTelefono", a.Telefono);
    Aggiungi(lista, "bkCellulare", a.Cellulare);
    Aggiungi(lista, "bkSport", TestoSport(d));
    Aggiungi(lista, "bkSport1", TestoSport(d));
    Aggiungi(lista, "bkMesivalidita", d.mesiValidita + QStringLiteral(" mesi"));
    Aggiungi(lista, "bkDataScadenza", DataScadenza(d));
    Aggiungi(lista, "bkDataVisita", DataInTesto(d.dataVisita));
    Aggiungi(lista, "bkNomeMedico", d.dottore);
    Aggiungi(lista, "bkNomeASL", d.asl);
    return true;
}

bool PreparaSegnalibriRicevuta(const TDatiStampaCartella& d, QStringList& lista, QString* errore)
{
    // An issued receipt's saved lines are used exactly as they are, after the logo line, with no
    // amount check.
    if (!d.segnalibriRicevuta.isEmpty()) {
        AggiungiLogo(d, lista);
        lista << d.segnalibriRicevuta;
        return true;
    }
    // The figures are printed as typed and the words are made from them: a text that is not plainly an amount
    // would print one amount in figures and another in words.
    if (!ImportoValido(d.importo)) {
        if (errore)
            *errore = QStringLiteral("La ricevuta non è stata preparata: il campo Importo contiene \"") + d.importo +
                      QStringLiteral("\", che non è un importo valido.\r\nScrivere l'importo in cifre, con al più due "
                                     "decimali dopo la virgola e senza punti (per esempio 1200,00).");
        return false;
    }
    bool ok = false;
    // The trimmed amount is written in words, while the figures below print d.importo exactly as
    // typed.
    const QString lettere = ImportoRicevutaInLettere(d.importo.trimmed(), &ok);
    if (!ok) {
        if (errore)
            *errore = QStringLiteral("La ricevuta non è stata preparata: l'importo \"") + d.importo +
                      QStringLiteral("\" non può essere scritto in lettere.");
        return false;
    }

    QString pagante;
    // Value 1 takes the payer from the athlete and 3 from the club. Any other value leaves the
    // payer empty.
    if (d.statoPagamento == 1 || d.statoPagamento == 3) {
        SqlQuery q;
        const bool atleta = d.statoPagamento == 1;
        // The athlete or club id is bound, never inlined into the SQL.
        if (!q.apri(atleta ? QStringLiteral("SELECT * FROM ATLETI WHERE ID = ?")
                           : QStringLiteral("SELECT * FROM SOCIETA WHERE ID = ?"),
                    {atleta ? d.idAtleta : d.idSocieta}))
            return Fallita(q, errore);
        // A missing row is not an error. Only a failed read returns false.
        if (!q.next() && q.fallita())
            return Fallita(q, errore);
        // A missing row gives empty parts; the separators stay.
        const auto c = [&](const char* colonna) { return q.testo(QLatin1String(colonna)); };
        if (atleta)
            pagante = c("COGNOME") + u' ' + c("NOME") + QStringLiteral(" - ") + c("COMUNERESIDENZA") + u' ' +
                      c("INDIRIZZO") + QStringLiteral(" C.F.: ") + c("CODICEFISCALE");
        else
            pagante = u'"' + c("RAGIONESOCIALE") + u'"' + QStringLiteral(" - ") + c("COMUNESEDELEGALE") + u' ' +
                      c("INDIRIZZOSEDELEGALE") + QStringLiteral(" P.IVA: ") + c("PARTITAIVA");
    }
    // Paid by the club: the receipt says whose visit it was.
    QString motivazione = QStringLiteral("visita medica sportiva");
    // Reads the athlete only for a club payment. A blank name adds nothing, so the purpose stays
    // "visita medica sportiva".
    if (d.statoPagamento == 3) {
        TDatiAtleta a;
        if (!LeggiDatiAtleta(d.idAtleta, a, errore))
            return false;
        const QString atleta = (a.Cognome + u' ' + a.Nome).trimmed();
        if (!atleta.isEmpty())
            motivazione += QStringLiteral(" dell'atleta ") + atleta;
    }
    // Stamp duty is owed only above 77,47 euros (in cents, so that 77,47 itself owes none).
    const QString cifre = d.importo.trimmed();
    const qsizetype virgola = cifre.indexOf(u',');
    // Whole euros times 100 plus two decimal digits, padded with '0'. "77,47" gives 7700 + 47 =
    // 7747, so no duty. "77,5" gives "50" and 7750, so duty is owed. "100" gives 10000.
    const qint64 centesimi = (virgola < 0 ? cifre : cifre.left(virgola)).toLongLong() * 100 +
                             (virgola < 0 ? 0 : (cifre.mid(virgola + 1) + u'0').left(2).toInt());
    const QString bollo =
        centesimi > 7747 ? QStringLiteral("Imposta di bollo di € 2,00 assolta sull'originale.") : QString();
    const QString oggi = DataInTesto(Orologio::Oggi());

    AggiungiLogo(d, lista);
    // Every receipt value is written twice, with the suffixes 1 and 2, one for each copy of the
    // receipt on the template.
    Aggiungi(lista, "bkCognome1", pagante);
    Aggiungi(lista, "bkCognome2", pagante);
    Aggiungi(lista, "bkMotivazione1", motivazione);
    Aggiungi(lista, "bkMotivazione2", motivazione);
    Aggiungi(lista, "bkData1", oggi);
    Aggiungi(lista, "bkData2", oggi);
    Aggiungi(lista, "bkImportoInLettere1", lettere);
    Aggiungi(lista, "bkImportoInLettere2", lettere);
    Aggiungi(lista, "bkImportoInCifre1", d.importo);
    Aggiungi(lista, "bkImportoInCifre2", d.importo);
    Aggiungi(lista, "bkBollo1", bollo);
    Aggiungi(lista, "bkBollo2", bollo);
    // A custom exemption text replaces the standard VAT exemption sentence. It is used only when
    // it is not empty.
    const QString esenzione = d.testoEsenzione.isEmpty()
                                  ? QStringLiteral("Prestazione sanitaria esente IVA ai sensi dell'art. 10, comma 1, "
                                                   "n. 18 del D.P.R. 26 ottobre 1972, n. 633.")
                                  : d.testoEsenzione;
    Aggiungi(lista, "bkEsenzione1", esenzione);
    Aggiungi(lista, "bkEsenzione2", esenzione);
    // Number and payment belong to an issued receipt only: empty here.
    for (const char* nome : {"bkNumero1", "bkNumero2", "bkPagamento1", "bkPagamento2"})
        Aggiungi(lista, nome, QString());
    return true;
}

bool PreparaSegnalibri(TTipo_Prototipi tipo, const TDatiStampaCartella& dati, QStringList& lista, QString* errore)
{
    // A value outside the enum skips every case and returns false without setting errore.
    switch (tipo) {
    case tproCartellaSanitaria:
        return PreparaSegnalibriCartellaSanitaria(dati, lista, errore);
    case tproIdoneitaAgonistica:
    case tproNonIdoneitaAgonistica:
    case tproIdoneitaNonAgonistica: {
        // Each certificate gets what it states: no validity for a non-fitness one, no health authority on the
        // non-competitive one, which the family doctor may also issue; no telephone on any.
        QStringList certificato;
        // Prepared into a list of its own, so that only the lines that pass the filter reach the
        // caller's list.
        if (!PreparaSegnalibriCertificato(dati, certificato, errore))
            return false;
        // Both sport lines carry the same text. Certificates keep only bkSport1.
        QStringList esclusi = {QStringLiteral("bkTelefono"), QStringLiteral("bkCellulare"), QStringLiteral("bkSport")};
        if (tipo == tproNonIdoneitaAgonistica)
            esclusi << QStringLiteral("bkMesivalidita") << QStringLiteral("bkDataScadenza");
        if (tipo == tproIdoneitaNonAgonistica)
            esclusi << QStringLiteral("bkNomeASL");
        // Filtered by the name before '=', keeping the original order of the lines.
        for (const QString& riga : std::as_const(certificato))
            if (!esclusi.contains(NomeSegnalibro(riga)))
                lista << riga;
        return true;
    }
    case tproRicevuta:
        return PreparaSegnalibriRicevuta(dati, lista, errore);
    }
    return false;
}
