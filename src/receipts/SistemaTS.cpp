/*
 * Builds one doctor's yearly export of receipts for the national health-card expense system.
 * PreparaInvioTS reads the receipts and decides, for each one, whether to insert, change,
 * withdraw, skip or exclude it. EsportaSistemaTS takes that TInvioTS, encrypts the tax codes and
 * renders each document with XmlDocumentoTS. It packs the documents into files framed by
 * XmlSistemaTS under a size limit and writes each file as a ZIP. Each receipt stores the file,
 * operation and fingerprint of its last send; these drive the next PreparaInvioTS and are updated
 * in the same transaction that writes the files.
 */
#include "receipts/SistemaTS.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "receipts/CifraturaTS.h"
#include "receipts/TracciatoTS.h"
#include "services/Zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
// Copies the query's error into *errore when a pointer is given and returns false, so each failure
// path is a single return.
bool Fallita(const SqlQuery& q, QString* errore)
{
    if (errore)
        *errore = q.errore();
    return false;
}

QString Importo(qint64 centesimi)
{
    // Cents as the export writes them, with a dot and two decimals: 8005 gives "80.05" and 700
    // gives "7.00".
    return QStringLiteral("%1.%2").arg(centesimi / 100).arg(centesimi % 100, 2, 10, QLatin1Char('0'));
}

// A SHA-256 hex fingerprint of exactly the sent fields, including the expense type and VAT nature
// from the settings. A receipt sent earlier is re-sent as a change only when one of these differs.
// The hex is 64 characters, as the cast in the send update expects. With opposition the tax code
// stays out of the text, as it stays out of the XML.
QString Impronta(const TInvioTS& invio, const TRicevuta& r, const QString& cf)
{
    const QString testo = QStringList{r.dataPagamento.toString(Qt::ISODate),
                                      r.opposizione ? QString() : cf,
                                      r.tracciato ? QStringLiteral("SI") : QStringLiteral("NO"),
                                      r.opposizione ? QStringLiteral("1") : QStringLiteral("0"),
                                      Importo(r.importo),
                                      invio.impostazioni.tipoSpesa,
                                      invio.impostazioni.naturaIva}
                              .join(u'|');
    return QString::fromLatin1(QCryptographicHash::hash(testo.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Appends one element with its value HTML-escaped, so a & or < in a text cannot break the XML.
void Elemento(QByteArray& xml, const char* nome, const QString& valore)
{
    xml += '<';
    xml += nome;
    xml += '>';
    xml += valore.toHtmlEscaped().toUtf8();
    xml += "</";
    xml += nome;
    xml += '>';
}

// One ZIP holding one file; an existing file is never replaced.
bool ScriviZip(const QString& percorso, const QString& nomeXml, const QByteArray& xml, QString* errore)
{
    QString motivo;
    // ZIP_EXCL makes opening fail when the file exists; z is then null and the existing file is
    // left untouched.
    ZipPtr z = ApriArchivioZip(percorso, ZIP_CREATE | ZIP_EXCL, &motivo);
    if (z && ScriviVoceZip(z.get(), nomeXml, xml, 0, &motivo) && zip_close(z.get()) == 0) {
        // A successful zip_close frees the archive, so the pointer must give it up rather than
        // free it a second time.
        z.release(); // written and closed
        // The practice's receipts (amounts, document numbers): for its owner only, as the program's other files.
        QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    // A failure after opening leaves a partial file. The archive is dropped through the pointer
    // and the file removed, and libzip's message is used when the failing step gave none.
    if (z) {
        if (motivo.isEmpty())
            motivo = ErroreZip(z.get());
        z.reset();
        QFile::remove(percorso);
    }
    *errore = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(percorso), motivo);
    return false;
}
} // namespace

// True only for a 16-character uppercase code of the expected shape whose last letter matches its
// check sum. Lowercase or padded input fails, so callers trim and uppercase first.
bool CodiceFiscaleValido(const QString& cf)
{
    static const QRegularExpression forma(
        QStringLiteral("^[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z]$"));
    if (!forma.match(cf).hasMatch())
        return false;
    static const int Dispari[26] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                                    20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    int somma = 0;
    for (int i = 0; i < 15; ++i) {
        const QChar c = cf.at(i);
        // A digit counts its value and a letter its place from A=0; positions 1, 3, 5... look that
        // value up in Dispari, and the others add it as it is.
        const int v = c.isDigit() ? c.digitValue() : c.unicode() - 'A';
        somma += (i % 2 == 0) ? Dispari[v] : v; // positions 1, 3, 5... (from one) are the odd ones
    }
    // The check letter is 'A' plus the sum modulo 26: a sum of 53 gives 53 % 26 = 1, so the
    // sixteenth character must be B.
    return cf.at(15).unicode() == 'A' + somma % 26;
}

bool PreparaInvioTS(int anno, int dottoreId, TInvioTS& invio, QString* errore)
{
    // Starts from an empty TInvioTS, so lists and counters never carry over from an earlier call.
    invio = TInvioTS();
    invio.anno = anno;
    invio.dottoreId = dottoreId;
    if (!LeggiImpostazioniRicevute(invio.impostazioni, errore))
        return false;
    SqlQuery d;
    if (!d.apri(QStringLiteral("SELECT NOMINATIVO, CODICEFISCALE FROM DOTTORI WHERE ID = ?"), {dottoreId}))
        return Fallita(d, errore);
    // A missing doctor leaves dottore and cfMedico empty without an error; EsportaSistemaTS then
    // refuses the invalid tax code.
    if (d.next()) {
        invio.dottore = d.testo(0);
        invio.cfMedico = d.testo(1).trimmed().toUpper();
    } else if (d.fallita()) {
        return Fallita(d, errore);
    }
    SqlQuery q;
    // The rows are read once, in number order, which is also the documents' order in the files.
    if (!q.apriSequenziale(QStringLiteral("SELECT R.*, A.CODICEFISCALE AS CFATLETA FROM RICEVUTE R LEFT JOIN ATLETI A "
                                          "ON A.ID = R.ATLETA_ID WHERE R.ANNO = ? AND R.DOTTORE_ID = ? ORDER BY "
                                          "R.NUMERO"),
                           {anno, dottoreId}))
        return Fallita(q, errore);
    while (q.next()) {
        TDocumentoTS doc;
        LeggiRigaRicevuta(q, doc.ricevuta);
        const TRicevuta& r = doc.ricevuta;
        doc.cfCittadino = q.testo(QStringLiteral("CFATLETA")).trimmed().toUpper();
        // Sent means a file is recorded and its last operation was not a withdrawal ('C').
        const bool inviata = !r.invioFile.isEmpty() && r.invioOperazione != QLatin1String("C");
        if (r.annullata) {
            // Cancelled before it was ever sent: there is nothing to withdraw.
            if (!inviata) {
                // A receipt already withdrawn counts as sent; one never sent is simply left out.
                if (!r.invioFile.isEmpty())
                    ++invio.giaInviate;
                continue;
            }
            // A sent, then cancelled receipt is withdrawn with the fingerprint of its last send,
            // which the marking update stores again.
            doc.operazione = u'C';
            doc.impronta = r.invioImpronta;
            invio.documenti << doc;
            continue;
        }
        // The checks run in order and only the first reason is kept; with opposition the tax code
        // is not needed, because it is never sent.
        QString motivo;
        if (r.pagaSocieta)
            motivo = QStringLiteral("pagata dalla società: non è una spesa di una persona fisica");
        else if (r.importo <= 0)
            motivo = QStringLiteral("importo zero");
        else if (!r.opposizione && doc.cfCittadino.isEmpty())
            motivo = QStringLiteral("codice fiscale dell'atleta mancante");
        else if (!r.opposizione && !CodiceFiscaleValido(doc.cfCittadino))
            motivo = QStringLiteral("codice fiscale dell'atleta non valido (%1)").arg(doc.cfCittadino);
        if (!motivo.isEmpty()) {
            invio.escluse << TEsclusaTS{r, motivo};
            continue;
        }
        doc.impronta = Impronta(invio, r, doc.cfCittadino);
        // Never sent gives an insert ('I'), sent with different data gives a change ('V'), and the
        // same fingerprint counts as already sent.
        if (r.invioFile.isEmpty())
            doc.operazione = u'I';
        else if (doc.impronta != r.invioImpronta)
            doc.operazione = u'V';
        else {
            ++invio.giaInviate;
            continue;
        }
        invio.documenti << doc;
    }
    // True when the loop ended without a database failure; otherwise the error is copied and false
    // returned.
    return !q.fallita() || Fallita(q, errore);
}

// One documentoSpesa element, with the tax code given already encrypted; that code is empty and
// its element omitted under opposition.
QByteArray XmlDocumentoTS(const TInvioTS& invio, const TDocumentoTS& d, const QString& cfCifrato)
{
    const TRicevuta& r = d.ricevuta;
    const TImpostazioniRicevute& imp = invio.impostazioni;
    QByteArray xml;
    xml.reserve(720);
    xml += "<documentoSpesa><idSpesa>";
    Elemento(xml, "pIva", imp.partitaIva);
    Elemento(xml, "dataEmissione", r.dataEmissione.toString(Qt::ISODate));
    xml += "<numDocumentoFiscale>";
    Elemento(xml, "dispositivo", QString::number(imp.dispositivo));
    Elemento(xml, "numDocumento", r.numeroTesto());
    xml += "</numDocumentoFiscale></idSpesa>";
    Elemento(xml, "dataPagamento", r.dataPagamento.toString(Qt::ISODate));
    // A payment dated before the issue date is flagged as paid in advance.
    if (r.dataPagamento < r.dataEmissione)
        Elemento(xml, "flagPagamentoAnticipato", QStringLiteral("1"));
    Elemento(xml, "flagOperazione", QString(d.operazione));
    if (!r.opposizione)
        Elemento(xml, "cfCittadino", cfCifrato);
    Elemento(xml, "pagamentoTracciato", r.tracciato ? QStringLiteral("SI") : QStringLiteral("NO"));
    Elemento(xml, "tipoDocumento", QStringLiteral("F"));
    Elemento(xml, "flagOpposizione", r.opposizione ? QStringLiteral("1") : QStringLiteral("0"));
    xml += "<voceSpesa>";
    Elemento(xml, "tipoSpesa", imp.tipoSpesa);
    Elemento(xml, "importo", Importo(r.importo));
    Elemento(xml, "naturaIVA", imp.naturaIva);
    xml += "</voceSpesa></documentoSpesa>";
    return xml;
}

// Wraps the documents with the header and the encrypted owner's code; with an empty list it gives
// the frame alone, whose size the splitting adds to each file.
QByteArray XmlSistemaTS(const TInvioTS& invio, const QList<QByteArray>& documenti, const QString& cfProprietario)
{
    Q_UNUSED(invio)
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<precompilata><proprietario>";
    Elemento(xml, "cfProprietario", cfProprietario);
    xml += "</proprietario>";
    for (const QByteArray& d : documenti)
        xml += d;
    xml += "</precompilata>\n";
    return xml;
}

// Returns false with the reason and leaves no file of this call behind on any failure.
bool EsportaSistemaTS(const TInvioTS& invio, const QString& cartella, TEsitoInvioTS& esito, QString* errore,
                      qint64 limite)
{
    esito = TEsitoInvioTS();
    const auto errato = [&](const QString& testo) {
        if (errore)
            *errore = testo;
        return false;
    };
    // No certificate expiry that can be read means no expiry check here.
    if (invio.documenti.isEmpty())
        return errato(QStringLiteral("Nessuna ricevuta da inviare."));
    if (!CodiceFiscaleValido(invio.cfMedico))
        return errato(QStringLiteral("Il codice fiscale del medico %1 manca o non è valido (Impostazioni ricevute).")
                          .arg(invio.dottore));
    static const QRegularExpression partitaIva(QStringLiteral("^\\d{11}$"));
    if (!partitaIva.match(invio.impostazioni.partitaIva).hasMatch())
        return errato(QStringLiteral("La partita IVA dello studio manca o non è di 11 cifre (Impostazioni ricevute)."));
    TCifraturaTS cifratura;
    QString motivo;
    if (!cifratura.Carica(invio.impostazioni.certificato, &motivo))
        return errato(motivo);
    if (cifratura.scadenza().isValid() && cifratura.scadenza() < Orologio::Adesso())
        return errato(QStringLiteral("Il certificato per la cifratura è scaduto il %1: scaricare quello nuovo e "
                                     "sceglierlo nelle Impostazioni ricevute.")
                          .arg(DataInTesto(cifratura.scadenza().date())));

    // The files' contents, split so that none passes the limit.
    const QString cfProprietario = cifratura.Cifra(invio.cfMedico, &motivo);
    if (cfProprietario.isEmpty())
        return errato(motivo);
    // A document joins the current file unless that file already holds one and the total would
    // pass the limit. With a frame of 200, a limit of 1000 and documents of 500, 400 and 300: 700,
    // then 1100 opens a new file at 600, then 900 stays in it.
    const qint64 cornice = XmlSistemaTS(invio, {}, cfProprietario).size();
    QList<QList<QByteArray>> parti(1);
    // Per file, the positions in invio.documenti, so that file's receipts are marked under its
    // name.
    QList<QList<int>> indici(1);
    qint64 dimensione = cornice;
    for (int i = 0; i < invio.documenti.size(); ++i) {
        const TDocumentoTS& d = invio.documenti[i];
        QString cifrato;
        if (!d.ricevuta.opposizione) {
            cifrato = cifratura.Cifra(d.cfCittadino, &motivo);
            if (cifrato.isEmpty())
                return errato(motivo);
        }
        QByteArray xml = XmlDocumentoTS(invio, d, cifrato);
        // Because of the non-empty test, a document above the limit gets a file of its own,
        // reported below, rather than an endless split.
        if (!parti.last().isEmpty() && dimensione + xml.size() > limite) {
            parti.append(QList<QByteArray>());
            indici.append(QList<int>());
            dimensione = cornice;
        }
        dimensione += xml.size();
        parti.last() << std::move(xml);
        indici.last() << i;
    }
    QList<QByteArray> files;
    for (qsizetype p = 0; p < parti.size(); ++p) {
        files << XmlSistemaTS(invio, parti[p], cfProprietario);
        // Every file is checked against the layout before anything is written; an error names its
        // file only when there are several.
        const QStringList difetti = ControllaTracciato(files.last());
        for (const QString& difetto : difetti)
            esito.errori << (parti.size() > 1 ? QStringLiteral("File %1, ").arg(p + 1) : QString()) + difetto;
        if (files.last().size() > limite)
            esito.errori << QStringLiteral("Un solo documento supera la dimensione massima del file.");
    }
    if (!esito.errori.isEmpty())
        return errato(QStringLiteral("Il file non rispetta il tracciato: non è stato scritto nulla."));

    if (!QDir().mkpath(cartella))
        return errato(QStringLiteral("La cartella %1 non può essere creata.").arg(QDir::toNativeSeparators(cartella)));
    // The name carries the tax code, the year and the time to the second. Since ZIPs are created
    // exclusively, a second export into the same folder within that second fails instead of
    // replacing a file.
    const QString base = QStringLiteral("730_%1_%2_%3")
                             .arg(invio.cfMedico)
                             .arg(invio.anno)
                             .arg(Orologio::Adesso().toString(QStringLiteral("yyyyMMddHHmmss")));
    TransazioneSql transazione;
    if (!transazione.avviata())
        return errato(transazione.errore());
    // Removes the ZIPs written so far; used on each failure once writing has started.
    const auto annullaFile = [&] {
        for (const QString& f : std::as_const(esito.file))
            QFile::remove(f);
        esito.file.clear();
    };
    SqlQuery segna;
    // One time stamp shared by all receipts of the export.
    const QDateTime adesso = Orologio::Adesso();
    for (qsizetype p = 0; p < parti.size(); ++p) {
        const QString nome = base + QStringLiteral("_%1").arg(p + 1);
        for (const int i : std::as_const(indici[p])) {
            const TDocumentoTS& d = invio.documenti[i];
            // Only the receipt as read: one sent from another workstation meanwhile is not sent twice.
            if (!segna.esegui(
                    QStringLiteral("UPDATE RICEVUTE SET INVIOFILE = ?, INVIOOPERAZIONE = ?, INVIOIMPRONTA = "
                                   "?, INVIOIL = ? WHERE ID = ? AND COALESCE(INVIOFILE, '') = COALESCE(CAST(? AS "
                                   "VARCHAR(60)), '') AND COALESCE(INVIOIMPRONTA, '') = COALESCE(CAST(? AS "
                                   "VARCHAR(64)), '')"),
                    {nome + QStringLiteral(".zip"), QString(d.operazione), d.impronta, adesso, d.ricevuta.id,
                     d.ricevuta.invioFile, d.ricevuta.invioImpronta})) {
                annullaFile();
                return Fallita(segna, errore);
            }
            // COALESCE makes NULL and empty text equal, so a never-sent receipt still matches.
            // Zero rows means its send columns changed since they were read.
            if (segna.righeModificate() != 1) {
                annullaFile();
                return errato(QStringLiteral("La ricevuta %1 è stata inviata da un'altra postazione nel frattempo: "
                                             "ripetere l'invio.")
                                  .arg(d.ricevuta.numeroTesto()));
            }
        }
        // Each file's receipts are marked before its ZIP is written, and the transaction is
        // confirmed only once every ZIP exists.
        const QString zip = QDir(cartella).filePath(nome + QStringLiteral(".zip"));
        if (!ScriviZip(zip, nome + QStringLiteral(".xml"), files[p], &motivo)) {
            annullaFile();
            return errato(QStringLiteral("Il file non è stato scritto: ") + motivo);
        }
        esito.file << zip;
    }
    // A failed confirmation removes the files too, so no file is left for marks that were not
    // confirmed.
    if (!transazione.conferma()) {
        annullaFile();
        return errato(transazione.errore());
    }
    // Counts the documents written across all files; excluded and already sent receipts are not
    // included.
    esito.documenti = int(invio.documenti.size());
    return true;
}

// The certificate warning, or an empty text when the settings can't be read or hold no
// certificate. It checks unreadable, then expired, then expiring within 30 days: an expiry in 20
// days gives the "scade il" text, one in 40 days gives nothing.
QString AvvisoCertificatoTS()
{
    TImpostazioniRicevute imp;
    if (!LeggiImpostazioniRicevute(imp, nullptr) || imp.certificato.isEmpty())
        return QString();
    const QDateTime scadenza = ScadenzaCertificato(imp.certificato);
    if (!scadenza.isValid())
        return QStringLiteral("Il certificato per la cifratura dei dati del Sistema Tessera Sanitaria non è leggibile: "
                              "sceglierlo di nuovo nelle Impostazioni ricevute.");
    const QDateTime adesso = Orologio::Adesso();
    if (scadenza < adesso)
        return QStringLiteral("Il certificato per la cifratura dei dati del Sistema Tessera Sanitaria è scaduto il %1: "
                              "scaricare quello nuovo e sceglierlo nelle Impostazioni ricevute.")
            .arg(DataInTesto(scadenza.date()));
    if (scadenza < adesso.addDays(30))
        return QStringLiteral("Il certificato per la cifratura dei dati del Sistema Tessera Sanitaria scade il %1.")
            .arg(DataInTesto(scadenza.date()));
    return QString();
}
