#include "receipts/Ricevute.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Sessione.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "printing/ImportoInLettere.h"
#include "printing/Segnalibri.h"

#include <QRegularExpression>

namespace {

qint64 Centesimi(double valore)
{
    return qRound64(valore * 100.0);
}

double Euro(qint64 centesimi)
{
    return static_cast<double>(centesimi) / 100.0;
}

bool Fallita(const SqlQuery& q, QString* errore)
{
    if (errore)
        *errore = q.errore();
    return false;
}

// The payer's line and the reason as the receipt has always printed them (printing/Segnalibri).
bool TestiPagante(const TNuovaRicevuta& n, QString& intestazione, QString& motivazione, QString* errore)
{
    TDatiStampaCartella d;
    d.idAtleta = n.atletaId;
    d.idSocieta = n.societaId;
    d.statoPagamento = n.pagaSocieta ? 3 : 1;
    d.importo = TestoDaCentesimi(n.importo);
    QStringList righe;
    if (!PreparaSegnalibriRicevuta(d, righe, errore))
        return false;
    for (const QString& riga : std::as_const(righe)) {
        if (NomeSegnalibro(riga) == QLatin1String("bkCognome1"))
            intestazione = ValoreSegnalibro(riga);
        else if (NomeSegnalibro(riga) == QLatin1String("bkMotivazione1"))
            motivazione = ValoreSegnalibro(riga);
    }
    return true;
}

void Aggiungi(QStringList& lista, const char* nome, const QString& valore)
{
    lista << QLatin1String(nome) + u'=' + valore;
}
} // namespace

QString TestoEsenzionePredefinito()
{
    return QStringLiteral("Prestazione sanitaria esente IVA ai sensi dell'art. 10, comma 1, n. 18 del D.P.R. 26 "
                          "ottobre 1972, n. 633.");
}

bool LeggiImpostazioniRicevute(TImpostazioniRicevute& imp, QString* errore)
{
    imp = TImpostazioniRicevute();
    imp.testoEsenzione = TestoEsenzionePredefinito();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM IMPOSTAZIONIRICEVUTE WHERE ID = 1")))
        return Fallita(q, errore);
    if (q.next()) {
        imp.sogliaBollo = Centesimi(q.reale(QStringLiteral("SOGLIABOLLO")));
        imp.importoBollo = Centesimi(q.reale(QStringLiteral("IMPORTOBOLLO")));
        imp.bolloAddebitato = q.intero(QStringLiteral("BOLLOADDEBITATO")) != 0;
        imp.autorizzazioneBolloVirtuale = q.testo(QStringLiteral("AUTORIZZAZIONEBOLLOVIRTUALE")).trimmed();
        const QString esenzione = q.testo(QStringLiteral("TESTOESENZIONE")).trimmed();
        if (!esenzione.isEmpty())
            imp.testoEsenzione = esenzione;
        imp.tipoSpesa = q.testo(QStringLiteral("TIPOSPESA")).trimmed();
        imp.naturaIva = q.testo(QStringLiteral("NATURAIVA")).trimmed();
        imp.dispositivo = q.intero(QStringLiteral("DISPOSITIVO"));
        imp.certificato = q.testo(QStringLiteral("CERTIFICATO")).toLatin1();
        imp.certificatoNome = q.testo(QStringLiteral("CERTIFICATONOME"));
    } else if (q.fallita()) {
        return Fallita(q, errore);
    }
    SqlQuery s;
    if (!s.apri(QStringLiteral("SELECT STUDIOPARTITAIVA FROM SETTINGS WHERE ID = 1")))
        return Fallita(s, errore);
    if (s.next())
        imp.partitaIva = s.testo(0).trimmed();
    return !s.fallita() || Fallita(s, errore);
}

bool LeggiDottoriRicevute(QList<TDottoreRicevute>& dottori, QString* errore)
{
    dottori.clear();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT ID, NOMINATIVO, CODICEFISCALE FROM DOTTORI ORDER BY NOMINATIVO")))
        return Fallita(q, errore);
    while (q.next())
        dottori << TDottoreRicevute{q.intero(0), q.testo(1), q.testo(2).trimmed()};
    return !q.fallita() || Fallita(q, errore);
}

bool SalvaImpostazioniRicevute(const TImpostazioniRicevute& imp, QString* errore,
                               const QList<TDottoreRicevute>& dottori)
{
    TransazioneSql t;
    if (!t.avviata()) {
        if (errore)
            *errore = t.errore();
        return false;
    }
    SqlQuery q;
    // The certificate is kept in the archive (Base64 text, as a PEM file is): every workstation encrypts with it.
    if (!q.esegui(QStringLiteral("UPDATE OR INSERT INTO IMPOSTAZIONIRICEVUTE (ID, SOGLIABOLLO, IMPORTOBOLLO, "
                                 "BOLLOADDEBITATO, AUTORIZZAZIONEBOLLOVIRTUALE, TESTOESENZIONE, TIPOSPESA, NATURAIVA, "
                                 "DISPOSITIVO, CERTIFICATO, CERTIFICATONOME) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                 "MATCHING (ID)"),
                  {Euro(imp.sogliaBollo), Euro(imp.importoBollo), imp.bolloAddebitato ? 1 : 0,
                   imp.autorizzazioneBolloVirtuale, imp.testoEsenzione, imp.tipoSpesa, imp.naturaIva, imp.dispositivo,
                   QString::fromLatin1(imp.certificato), imp.certificatoNome}))
        return Fallita(q, errore);
    if (!q.esegui(QStringLiteral("UPDATE SETTINGS SET STUDIOPARTITAIVA = ? WHERE ID = 1"), {imp.partitaIva}))
        return Fallita(q, errore);
    for (const TDottoreRicevute& d : dottori) {
        if (!q.esegui(QStringLiteral("UPDATE DOTTORI SET CODICEFISCALE = ? WHERE ID = ?"),
                      {d.codiceFiscale.trimmed().toUpper(), d.id}))
            return Fallita(q, errore);
    }
    if (!t.conferma()) {
        if (errore)
            *errore = t.errore();
        return false;
    }
    return true;
}

const QStringList& MezziPagamento()
{
    static const QStringList mezzi = {QStringLiteral("Contanti"), QStringLiteral("Carta di pagamento"),
                                      QStringLiteral("Bonifico bancario"), QStringLiteral("Altro tracciabile"),
                                      QStringLiteral("Altro non tracciabile")};
    return mezzi;
}

bool MezzoTracciato(const QString& mezzo)
{
    return mezzo != QLatin1String("Contanti") && mezzo != QLatin1String("Altro non tracciabile");
}

bool CentesimiDaTesto(const QString& testo, qint64& centesimi)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,7})(?:,(\\d{1,2}))?$"));
    const auto m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return false;
    centesimi = m.captured(1).toLongLong() * 100 + (m.captured(2) + QStringLiteral("00")).left(2).toLongLong();
    return true;
}

QString TestoDaCentesimi(qint64 centesimi)
{
    return QStringLiteral("%1,%2").arg(centesimi / 100).arg(centesimi % 100, 2, 10, QLatin1Char('0'));
}

TBollo CalcolaBollo(qint64 importo, const TImpostazioniRicevute& imp, const QString& identificativo)
{
    TBollo b;
    b.totale = importo;
    if (importo <= imp.sogliaBollo)
        return b;
    b.bollo = imp.importoBollo;
    if (imp.bolloAddebitato)
        b.totale += b.bollo;
    const QString euro = QStringLiteral("€ ") + TestoDaCentesimi(b.bollo);
    if (!imp.autorizzazioneBolloVirtuale.isEmpty())
        b.testo = QStringLiteral("Imposta di bollo di %1 assolta in modo virtuale, autorizzazione n. %2.")
                      .arg(euro, imp.autorizzazioneBolloVirtuale);
    else
        b.testo = QStringLiteral("Imposta di bollo di %1 assolta sull'originale, contrassegno n. %2.")
                      .arg(euro, identificativo.trimmed());
    b.testo += imp.bolloAddebitato ? QStringLiteral(" L'importo comprende l'imposta di bollo.")
                                   : QStringLiteral(" Imposta a carico dello studio.");
    return b;
}

void LeggiRigaRicevuta(const SqlQuery& q, TRicevuta& r)
{
    const auto t = [&](const char* c) { return q.testo(QLatin1String(c)); };
    const auto i = [&](const char* c) { return q.intero(QLatin1String(c)); };
    const auto e = [&](const char* c) { return Centesimi(q.reale(QLatin1String(c))); };
    const auto ts = [&](const char* c) { return q.variante(QLatin1String(c)).toDateTime(); };
    r.id = i("ID");
    r.anno = i("ANNO");
    r.numero = i("NUMERO");
    r.cartellaAnno = i("CARTELLA_ANNO");
    r.cartellaNumero = i("CARTELLA_NUMERO");
    r.dottoreId = i("DOTTORE_ID");
    r.atletaId = i("ATLETA_ID");
    r.societaId = i("SOCIETA_ID");
    r.pagaSocieta = i("PAGASOCIETA") != 0;
    r.dataEmissione = q.data(QStringLiteral("DATAEMISSIONE"));
    r.dataPagamento = q.data(QStringLiteral("DATAPAGAMENTO"));
    r.mezzo = t("MEZZOPAGAMENTO");
    r.tracciato = i("TRACCIATO") != 0;
    r.importo = e("IMPORTO");
    r.bollo = e("BOLLO");
    r.bolloAddebitato = i("BOLLOADDEBITATO") != 0;
    r.totale = e("TOTALE");
    r.identificativoBollo = t("IDENTIFICATIVOBOLLO");
    r.opposizione = i("OPPOSIZIONE") != 0;
    r.intestazione = t("INTESTAZIONE");
    r.motivazione = t("MOTIVAZIONE");
    r.testoBollo = t("TESTOBOLLO");
    r.testoEsenzione = t("TESTOESENZIONE");
    r.emessaIl = ts("EMESSAIL");
    r.emessaDa = t("EMESSADA");
    r.annullata = i("ANNULLATA") != 0;
    r.annullataIl = ts("ANNULLATAIL");
    r.annullataDa = t("ANNULLATADA");
    r.invioFile = t("INVIOFILE");
    r.invioOperazione = t("INVIOOPERAZIONE").trimmed();
    r.invioImpronta = t("INVIOIMPRONTA");
}

bool EmettiRicevuta(const TNuovaRicevuta& n, TRicevuta& r, int* nuovaVersione, QString* errore)
{
    const auto errato = [&](const QString& testo) {
        if (errore)
            *errore = testo;
        return false;
    };
    if (n.importo <= 0)
        return errato(QStringLiteral("L'importo della ricevuta deve essere maggiore di zero."));
    if (!n.dataPagamento.isValid())
        return errato(QStringLiteral("La data del pagamento non è impostata."));
    if (!MezziPagamento().contains(n.mezzo))
        return errato(QStringLiteral("Il mezzo di pagamento non è impostato."));
    TImpostazioniRicevute imp;
    if (!LeggiImpostazioniRicevute(imp, errore))
        return false;
    const TBollo bollo = CalcolaBollo(n.importo, imp, n.identificativoBollo);
    if (bollo.bollo > 0 && imp.autorizzazioneBolloVirtuale.isEmpty() && n.identificativoBollo.trimmed().isEmpty())
        return errato(QStringLiteral("L'importo supera %1 €: scrivere il numero identificativo della marca da bollo.")
                          .arg(TestoDaCentesimi(imp.sogliaBollo)));
    QString intestazione, motivazione;
    if (!TestiPagante(n, intestazione, motivazione, errore))
        return false;

    const QDateTime adesso = Orologio::Adesso();
    const int anno = adesso.date().year();
    // The year's next number is read and taken in one transaction; a workstation that took the same number at the
    // same moment makes the insert fail on the unique (ANNO, NUMERO): the transaction is then made again, on a new
    // view of the table, so the number is never taken twice.
    constexpr int Tentativi = 8;
    for (int tentativo = 0; tentativo < Tentativi; ++tentativo) {
        TransazioneSql t;
        if (!t.avviata())
            return errato(t.errore());
        SqlQuery q;
        if (!q.apri(QStringLiteral("SELECT COUNT(*) FROM RICEVUTE WHERE CARTELLA_ANNO = ? AND CARTELLA_NUMERO = ? "
                                   "AND ANNULLATA = 0"),
                    {n.cartellaAnno, n.cartellaNumero}) ||
            !q.next())
            return Fallita(q, errore);
        if (q.intero(0) > 0)
            return errato(QStringLiteral("La cartella ha già una ricevuta emessa: annullarla prima di emetterne "
                                         "un'altra."));
        // The record's amount and payment status follow the receipt; the record as the editor loaded it, or none.
        const QString stato = n.pagaSocieta ? QStringLiteral("Pagato società") : QStringLiteral("Pagato");
        if (!q.esegui(QStringLiteral("UPDATE CARTELLE SET IMPORTO = ?, STATOPAGAMENTOSTRING = ? WHERE ANNO = ? AND "
                                     "NUMERO = ? AND VERSIONE = ?"),
                      {Euro(n.importo), stato, n.cartellaAnno, n.cartellaNumero, n.versioneCartella}))
            return Fallita(q, errore);
        if (q.righeModificate() == 0)
            return errato(QStringLiteral("La cartella è stata modificata o eliminata da un'altra postazione dopo "
                                         "essere stata aperta qui: chiuderla e riaprirla prima di emettere la "
                                         "ricevuta."));
        if (!q.apri(QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) + 1, GEN_ID(SEQ_RICEVUTE, 1), (SELECT VERSIONE "
                                   "FROM CARTELLE WHERE ANNO = ? AND NUMERO = ?) FROM RICEVUTE WHERE ANNO = ?"),
                    {n.cartellaAnno, n.cartellaNumero, anno}) ||
            !q.next())
            return Fallita(q, errore);
        r = TRicevuta();
        r.numero = q.intero(0);
        r.id = q.intero(1);
        const int versione = q.intero(2);
        r.anno = anno;
        r.cartellaAnno = n.cartellaAnno;
        r.cartellaNumero = n.cartellaNumero;
        r.dottoreId = n.dottoreId;
        r.atletaId = n.atletaId;
        r.societaId = n.societaId;
        r.pagaSocieta = n.pagaSocieta;
        r.dataEmissione = adesso.date();
        r.dataPagamento = n.dataPagamento;
        r.mezzo = n.mezzo;
        r.tracciato = MezzoTracciato(n.mezzo);
        r.importo = n.importo;
        r.bollo = bollo.bollo;
        r.bolloAddebitato = bollo.bollo > 0 && imp.bolloAddebitato;
        r.totale = bollo.totale;
        r.identificativoBollo = bollo.bollo > 0 ? n.identificativoBollo.trimmed() : QString();
        r.opposizione = n.opposizione;
        r.intestazione = intestazione;
        r.motivazione = motivazione;
        r.testoBollo = bollo.testo;
        r.testoEsenzione = imp.testoEsenzione;
        r.emessaIl = adesso;
        r.emessaDa = UtenteSessione();
        SqlQuery scrivi;
        const bool scritta = scrivi.esegui(
            QStringLiteral("INSERT INTO RICEVUTE (ID, ANNO, NUMERO, CARTELLA_ANNO, CARTELLA_NUMERO, DOTTORE_ID, "
                           "ATLETA_ID, SOCIETA_ID, PAGASOCIETA, DATAEMISSIONE, DATAPAGAMENTO, MEZZOPAGAMENTO, "
                           "TRACCIATO, IMPORTO, BOLLO, BOLLOADDEBITATO, TOTALE, IDENTIFICATIVOBOLLO, OPPOSIZIONE, "
                           "INTESTAZIONE, MOTIVAZIONE, TESTOBOLLO, TESTOESENZIONE, EMESSAIL, EMESSADA) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.id,
             r.anno,
             r.numero,
             r.cartellaAnno,
             r.cartellaNumero,
             r.dottoreId,
             r.atletaId,
             r.societaId,
             r.pagaSocieta ? 1 : 0,
             r.dataEmissione,
             r.dataPagamento,
             r.mezzo,
             r.tracciato ? 1 : 0,
             Euro(r.importo),
             Euro(r.bollo),
             r.bolloAddebitato ? 1 : 0,
             Euro(r.totale),
             r.identificativoBollo,
             r.opposizione ? 1 : 0,
             r.intestazione,
             r.motivazione,
             r.testoBollo,
             r.testoEsenzione,
             r.emessaIl,
             r.emessaDa});
        if (!scritta) {
            if (scrivi.chiaveDuplicata())
                continue; // the number was taken meanwhile: again, from a new view
            return Fallita(scrivi, errore);
        }
        if (!t.conferma()) {
            if (t.errore().contains(QStringLiteral("UQ_RICEVUTE_NUMERO")))
                continue;
            return errato(t.errore());
        }
        if (nuovaVersione)
            *nuovaVersione = versione;
        return true;
    }
    return errato(QStringLiteral("Il numero della ricevuta non è stato assegnato: troppe postazioni emettono "
                                 "ricevute in questo momento. Riprovare."));
}

bool AnnullaRicevuta(int id, QString* errore)
{
    SqlQuery q;
    if (!q.esegui(QStringLiteral("UPDATE RICEVUTE SET ANNULLATA = 1, ANNULLATAIL = ?, ANNULLATADA = ? WHERE ID = ? "
                                 "AND ANNULLATA = 0"),
                  {Orologio::Adesso(), UtenteSessione(), id}))
        return Fallita(q, errore);
    if (q.righeModificate() == 0) {
        if (errore)
            *errore = QStringLiteral("La ricevuta era già stata annullata (o non è più in archivio).");
        return false;
    }
    return true;
}

bool RicevuteCartella(int anno, int numero, QList<TRicevuta>& elenco, QString* errore)
{
    elenco.clear();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM RICEVUTE WHERE CARTELLA_ANNO = ? AND CARTELLA_NUMERO = ? ORDER BY "
                               "EMESSAIL DESC, ID DESC"),
                {anno, numero}))
        return Fallita(q, errore);
    while (q.next()) {
        TRicevuta r;
        LeggiRigaRicevuta(q, r);
        elenco << r;
    }
    return !q.fallita() || Fallita(q, errore);
}

bool RicevutaAttivaCartella(int anno, int numero, TRicevuta& r, bool& trovata, QString* errore)
{
    trovata = false;
    QList<TRicevuta> elenco;
    if (!RicevuteCartella(anno, numero, elenco, errore))
        return false;
    for (const TRicevuta& e : std::as_const(elenco)) {
        if (!e.annullata) {
            r = e;
            trovata = true;
            break;
        }
    }
    return true;
}

bool LeggiRicevuta(int id, TRicevuta& r, QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM RICEVUTE WHERE ID = ?"), {id}))
        return Fallita(q, errore);
    if (!q.next()) {
        if (errore)
            *errore = q.fallita() ? q.errore() : QStringLiteral("La ricevuta non è in archivio.");
        return false;
    }
    LeggiRigaRicevuta(q, r);
    return true;
}

QStringList SegnalibriRicevuta(const TRicevuta& r)
{
    QStringList lista;
    const QString cifre = TestoDaCentesimi(r.totale);
    const QString lettere = ImportoRicevutaInLettere(cifre);
    const QString data = DataInTesto(r.dataEmissione);
    Aggiungi(lista, "bkNumero1", r.numeroTesto());
    Aggiungi(lista, "bkNumero2", r.numeroTesto());
    Aggiungi(lista, "bkCognome1", r.intestazione);
    Aggiungi(lista, "bkCognome2", r.intestazione);
    Aggiungi(lista, "bkMotivazione1", r.motivazione);
    Aggiungi(lista, "bkMotivazione2", r.motivazione);
    Aggiungi(lista, "bkData1", data);
    Aggiungi(lista, "bkData2", data);
    Aggiungi(lista, "bkImportoInLettere1", lettere);
    Aggiungi(lista, "bkImportoInLettere2", lettere);
    Aggiungi(lista, "bkImportoInCifre1", cifre);
    Aggiungi(lista, "bkImportoInCifre2", cifre);
    Aggiungi(lista, "bkBollo1", r.testoBollo);
    Aggiungi(lista, "bkBollo2", r.testoBollo);
    Aggiungi(lista, "bkEsenzione1", r.testoEsenzione);
    Aggiungi(lista, "bkEsenzione2", r.testoEsenzione);
    const QString pagamento = QStringLiteral("Pagamento del %1: %2.").arg(DataInTesto(r.dataPagamento), r.mezzo);
    Aggiungi(lista, "bkPagamento1", pagamento);
    Aggiungi(lista, "bkPagamento2", pagamento);
    return lista;
}
