// The sending of receipts' data to the national health-expense system: the encryption (a round trip with a key pair
// made here), the file element by element on a small archive (order, formats, the opposition, a cancellation, a
// change, what cannot be sent), a run repeated sends nothing twice, the layout's checker, the split of large runs.
#include "data/Orologio.h"
#include "data/Query.h"
#include "receipts/CifraturaTS.h"
#include "receipts/Ricevute.h"
#include "receipts/SistemaTS.h"
#include "receipts/TracciatoTS.h"
#include "support/DatabaseDiProva.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <zip.h>

namespace {
// Doctor's tax code. It goes into DOTTORI, is sent as cfProprietario, and appears in every
// expected file name.
const QString CfMedico = QStringLiteral("MRTMTT25D09F205Z");
// Athlete 1's tax code, sent encrypted as cfCittadino until the test replaces it with a corrected
// one.
const QString CfRossi = QStringLiteral("RSSMRA80A01H501U");

// A self-signed certificate over a new 1024-bit key (the size the system's certificate has), valid for the days
// given from now (negative: already expired).
struct CoppiaDiProva
{
    // Owned by the pair and freed in the destructor; it holds the private half used by decifra.
    EVP_PKEY* chiave = nullptr;
    // The certificate as PEM text, the form the settings keep and TCifraturaTS::Carica is given.
    QByteArray certificato;
    explicit CoppiaDiProva(int giorni)
    {
        // A fresh RSA key on each construction, so the expired pair made later has a key of its
        // own.
        chiave = EVP_RSA_gen(1024);
        X509* x = X509_new();
        // X.509 versions count from zero, so 2 makes a version 3 certificate.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // With a negative count the validity window lies wholly in the past. For -1: from eleven
        // days ago to one day ago. Otherwise it starts a day back, so the certificate is already
        // valid now.
        X509_gmtime_adj(X509_getm_notBefore(x), giorni < 0 ? long(giorni - 10) * 86400 : -86400);
        // With 365, expiry falls a year from now, which cifratura checks through scadenza().
        X509_gmtime_adj(X509_getm_notAfter(x), long(giorni) * 86400);
        X509_set_pubkey(x, chiave);
        X509_NAME* nome = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Prova Sanita"), -1,
                                   -1, 0);
        // Issuer equal to subject, and signed below with its own key: a self-signed certificate.
        X509_set_issuer_name(x, nome);
        X509_sign(x, chiave, EVP_sha256());
        // The PEM is written to a memory BIO; BIO_get_mem_data only points into the BIO's buffer,
        // so the bytes are copied into certificato before BIO_free.
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, x);
        char* dati = nullptr;
        const long n = BIO_get_mem_data(bio, &dati);
        certificato = QByteArray(dati, n);
        BIO_free(bio);
        X509_free(x);
    }
    ~CoppiaDiProva() { EVP_PKEY_free(chiave); }
    // Base64 text is decoded and RSA-decrypted with the private key and PKCS#1 v1.5 padding. If
    // the first call fails, the result is empty; if the second fails, it is a marker text. Either
    // way a comparison with the expected code fails visibly.
    QString decifra(const QString& base64) const
    {
        const QByteArray cifrato = QByteArray::fromBase64(base64.toLatin1());
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(chiave, nullptr);
        EVP_PKEY_decrypt_init(ctx);
        EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
        size_t n = 0;
        const auto* dati = reinterpret_cast<const unsigned char*>(cifrato.constData());
        QByteArray chiaro;
        // The first call passes no output buffer and only reports an upper bound on the plaintext
        // length.
        if (EVP_PKEY_decrypt(ctx, nullptr, &n, dati, size_t(cifrato.size())) > 0) {
            chiaro.resize(qsizetype(n));
            // The second call writes the plaintext and sets n to its real length, which may be
            // shorter than the bound.
            if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(chiaro.data()), &n, dati,
                                 size_t(cifrato.size())) > 0)
                chiaro.truncate(qsizetype(n));
            else
                chiaro = "<non decifrabile>";
        }
        // The context is freed on every path, including when decryption did not succeed.
        EVP_PKEY_CTX_free(ctx);
        return QString::fromUtf8(chiaro);
    }
};

// The one file of a ZIP: its name and content.
bool LeggiZip(const QString& percorso, QString& nome, QByteArray& contenuto)
{
    // Receives libzip's error code on a failed open; it is not read afterwards.
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), ZIP_RDONLY, &codice);
    // Anything other than exactly one entry returns false, since the export is expected to hold
    // only its XML.
    if (!z || zip_get_num_entries(z, 0) != 1)
        return false;
    zip_stat_t s;
    // Entry 0's stat gives its name and uncompressed size, and the buffer is sized to it before
    // reading.
    zip_stat_index(z, 0, 0, &s);
    nome = QString::fromUtf8(s.name);
    contenuto.resize(qsizetype(s.size));
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    // True only if the whole entry was read in one call.
    const bool ok = f && zip_fread(f, contenuto.data(), s.size) == zip_int64_t(s.size);
    if (f)
        zip_fclose(f);
    zip_close(z);
    return ok;
}

// The encrypted elements decrypted in place, so the whole text can be compared.
QString InChiaro(QByteArray xml, const CoppiaDiProva& coppia)
{
    // Group 1 is the element name and group 2 its text. Static, so the pattern is compiled once
    // for all calls.
    static const QRegularExpression cifrati(QStringLiteral("<(cfProprietario|cfCittadino)>([^<]*)</"));
    QString testo = QString::fromUtf8(xml);
    QRegularExpressionMatch m;
    qsizetype da = 0;
    // Each pass replaces one element's text with its decryption; the next search starts after the
    // inserted text.
    while ((m = cifrati.match(testo, da)).hasMatch()) {
        // A 1024-bit RSA block is 128 bytes, and 128 bytes in base64 take 43 × 4 = 172 characters.
        // Any other length is replaced by a marker, which makes the comparison fail.
        const QString chiaro = m.captured(2).size() == 172 ? coppia.decifra(m.captured(2)) : QStringLiteral("<lungo>");
        testo.replace(m.capturedStart(2), m.capturedLength(2), chiaro);
        // The resume point is computed from the replacement's length, because the decrypted code
        // is shorter than the 172 base64 characters it replaced.
        da = m.capturedStart(2) + chiaro.size();
    }
    return testo;
}

// Builds the expected plain-text documentoSpesa in the element order the layout checker demands.
// The partita IVA, device, document type, expense type and VAT nature are fixed to match
// PreparaArchivio and the default settings.
QString Documento(const QString& data, const QString& numero, const QString& pagamento, const QString& operazione,
                  const QString& cf, const QString& tracciato, const QString& importo)
{
    // flagPagamentoAnticipato appears only when payment precedes emission. Comparing yyyy-MM-dd
    // strings orders them as dates: "2026-12-14" < "2026-12-15". An empty code drops cfCittadino
    // and sets flagOpposizione to 1.
    return QStringLiteral("<documentoSpesa><idSpesa><pIva>01234567890</pIva><dataEmissione>%1</dataEmissione>"
                          "<numDocumentoFiscale><dispositivo>1</dispositivo><numDocumento>%2</numDocumento>"
                          "</numDocumentoFiscale></idSpesa><dataPagamento>%3</dataPagamento>")
               .arg(data, numero, pagamento) +
           (pagamento < data ? QStringLiteral("<flagPagamentoAnticipato>1</flagPagamentoAnticipato>") : QString()) +
           QStringLiteral("<flagOperazione>%1</flagOperazione>").arg(operazione) +
           (cf.isEmpty() ? QString() : QStringLiteral("<cfCittadino>%1</cfCittadino>").arg(cf)) +
           QStringLiteral("<pagamentoTracciato>%1</pagamentoTracciato><tipoDocumento>F</tipoDocumento>"
                          "<flagOpposizione>%2</flagOpposizione><voceSpesa><tipoSpesa>SR</tipoSpesa><importo>%3"
                          "</importo><naturaIVA>N4</naturaIVA></voceSpesa></documentoSpesa>")
               .arg(tracciato, cf.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"), importo);
}

// The expected whole file: prolog, root, the doctor's code in plain text (InChiaro decrypts it
// too), the documents, and a final newline.
QString File(const QString& documenti)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<precompilata><proprietario><cfProprietario>") +
           CfMedico + QStringLiteral("</cfProprietario></proprietario>") + documenti +
           QStringLiteral("</precompilata>\n");
}
} // namespace

// QtTest runs the slots in declaration order. initTestCase creates the key pair, and controllo
// relies on the file that invii saves.
class TestSistemaTS : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cifratura();
    void invii();
    void controllo_data();
    // Data-driven: QtTest runs it once per row added by controllo_data.
    void controllo();
    void erroriNonScrivono();
    void divisione();

private:
    bool PreparaArchivio(DatabaseDiProva& db);
    // Issues a 2026 receipt for the given record. importo is in hundredths: 8000 is sent as 80.00
    // and 4550 as 45.50.
    bool Emetti(int cartella, int atleta, qint64 importo, const QString& mezzo, const QDate& pagamento,
                bool opposizione = false, bool societa = false);
    // Shared by all tests. Its certificate is saved in the settings, so exports encrypt with its
    // public key and the tests decrypt with its private key.
    std::unique_ptr<CoppiaDiProva> m_coppia;
    // The valid XML produced by invii; it stays empty if invii did not get that far, and controllo
    // then skips.
    QByteArray m_valido;
};

void TestSistemaTS::initTestCase()
{
    PreparaAmbienteDiProva();
    // 365 days, so the expiry check in cifratura has a known target.
    m_coppia = std::make_unique<CoppiaDiProva>(365);
    QVERIFY(!m_coppia->certificato.isEmpty());
}

void TestSistemaTS::cifratura()
{
    TCifraturaTS c;
    QString errore;
    QVERIFY2(c.Carica(m_coppia->certificato, &errore), qPrintable(errore));
    const QString cifrato = c.Cifra(CfRossi);
    // 172 base64 characters are one 128-byte block of a 1024-bit key.
    QCOMPARE(cifrato.size(), 172);
    QCOMPARE(m_coppia->decifra(cifrato), CfRossi);
    // PKCS#1 v1.5 pads with random bytes: the same code never gives the same text twice.
    QVERIFY(c.Cifra(CfRossi) != cifrato);
    // Expiry must lie within an hour of a year from now, allowing for the time since the
    // certificate was made.
    QVERIFY(qAbs(c.scadenza().secsTo(QDateTime::currentDateTimeUtc().addDays(365))) < 3600);
    // The archive keeps the certificate as PEM text: one that is PEM already stays as it is.
    const QByteArray pem = CertificatoInPem(m_coppia->certificato);
    QCOMPARE(pem, m_coppia->certificato);
    // Text that is not a certificate is refused.
    QVERIFY(!c.Carica("non un certificato", &errore));
    QVERIFY(CodiceFiscaleValido(CfRossi) && CodiceFiscaleValido(CfMedico));
    // Differs from CfRossi only in its final character, and the check rejects it.
    QVERIFY(!CodiceFiscaleValido(QStringLiteral("RSSMRA80A01H501V")));
}

bool TestSistemaTS::PreparaArchivio(DatabaseDiProva& db)
{
    TImpostazioniRicevute imp;
    QString errore;
    // RDB$DATABASE is Firebird's one-row system table, so the SELECT inserts row 1 only when it is
    // missing; the settings are then read, changed and saved back.
    if (!db.esegui(QStringLiteral("INSERT INTO SETTINGS (ID) SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 "
                                  "FROM SETTINGS WHERE ID = 1)")) ||
        !LeggiImpostazioniRicevute(imp, &errore))
        return false;
    // The same partita IVA that Documento expects in every pIva element.
    imp.partitaIva = QStringLiteral("01234567890");
    // Saves the test certificate, so exports encrypt with m_coppia's key.
    imp.certificato = m_coppia->certificato;
    if (!SalvaImpostazioniRicevute(imp, &errore))
        return false;
    // Each step runs only while ok holds, so the first failed statement stops the rest.
    bool ok = db.esegui(QStringLiteral("INSERT INTO DOTTORI (ID, NOMINATIVO, CODICEFISCALE) VALUES (1, 'Dott. "
                                       "Moretti', '") +
                        CfMedico + QStringLiteral("')")) &&
              db.esegui(QStringLiteral("INSERT INTO SOCIETA (ID, RAGIONESOCIALE) VALUES (1, 'POLISPORTIVA')"));
    // Position plus one becomes the ID: athlete 1 with CfRossi, athlete 2 with the second code,
    // athlete 3 with an empty code.
    const QStringList atleti = {CfRossi, QStringLiteral("BNCNNA95E60A944X"), QString()};
    for (int i = 0; ok && i < atleti.size(); ++i)
        ok = db.esegui(QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, "
                                      "CODICEFISCALE) VALUES (%1, 'ATLETA', 'N%1', 'Maschile', '01/01/1990', '%2')")
                           .arg(i + 1)
                           .arg(atleti[i]));
    // Six 2026 records, all for athlete 1, club 1, sport 1 and doctor 1, each numbered like its
    // position.
    for (int n = 1; ok && n <= 6; ++n)
        ok = db.esegui(QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                      "ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID) VALUES (%1, 2026, '12/01/2026', "
                                      "12, 0, 1, 1, 1, 1)")
                           .arg(n));
    return ok;
}

bool TestSistemaTS::Emetti(int cartella, int atleta, qint64 importo, const QString& mezzo, const QDate& pagamento,
                           bool opposizione, bool societa)
{
    TNuovaRicevuta n;
    n.cartellaAnno = 2026;
    n.cartellaNumero = cartella;
    SqlQuery q;
    // The record's current VERSIONE is read so the receipt is issued against it; a missing record
    // returns false.
    if (!q.apri(QStringLiteral("SELECT VERSIONE FROM CARTELLE WHERE NUMERO = ?"), {cartella}) || !q.next())
        return false;
    n.versioneCartella = q.intero(0);
    n.dottoreId = 1;
    n.atletaId = atleta;
    n.societaId = 1;
    n.pagaSocieta = societa;
    n.dataPagamento = pagamento;
    n.mezzo = mezzo;
    n.importo = importo;
    n.opposizione = opposizione;
    n.identificativoBollo = QStringLiteral("01234567890123");
    TRicevuta r;
    QString errore;
    if (!EmettiRicevuta(n, r, nullptr, &errore)) {
        qWarning() << errore;
        return false;
    }
    return true;
}

void TestSistemaTS::invii()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    // Freezes the clock on 2026-12-15; the file-name timestamp below comes from it.
    OrologioFermo orologio(QDate(2026, 12, 15));
    // 1/2026 by card, 2/2026 by the athlete who objects (cash, paid the day before), 3/2026 cash (cancelled later),
    // 4/2026 paid by the club, 5/2026 for an athlete without a tax code.
    QVERIFY(Emetti(1, 1, 8000, QStringLiteral("Carta di pagamento"), QDate(2026, 12, 15)));
    // The true is the opposition: athlete 2's document goes out without cfCittadino, with
    // flagOpposizione 1, and flagged as paid early because payment came the day before.
    QVERIFY(Emetti(2, 2, 4550, QStringLiteral("Contanti"), QDate(2026, 12, 14), true));
    QVERIFY(Emetti(3, 1, 5000, QStringLiteral("Contanti"), QDate(2026, 12, 15)));
    // Paid by the club, so it is listed among the excluded receipts instead of the documents.
    QVERIFY(Emetti(4, 1, 5000, QStringLiteral("Bonifico bancario"), QDate(2026, 12, 15), false, true));
    // Athlete 3 has no tax code, so this receipt is excluded too.
    QVERIFY(Emetti(5, 3, 5000, QStringLiteral("Bonifico bancario"), QDate(2026, 12, 15)));

    TInvioTS invio;
    QString errore;
    QVERIFY2(PreparaInvioTS(2026, 1, invio, &errore), qPrintable(errore));
    // The three sendable receipts are 1/2026, 2/2026 and 3/2026.
    QCOMPARE(invio.documenti.size(), 3);
    // Excluded in receipt order: 4/2026 first, then 5/2026.
    QCOMPARE(invio.escluse.size(), 2);
    QCOMPARE(invio.escluse[0].ricevuta.numero, 4);
    QVERIFY(invio.escluse[0].motivo.contains(QStringLiteral("società")));
    QCOMPARE(invio.escluse[1].motivo, QStringLiteral("codice fiscale dell'atleta mancante"));

    QTemporaryDir dir;
    TEsitoInvioTS esito;
    QVERIFY2(EsportaSistemaTS(invio, dir.path(), esito, &errore), qPrintable(errore + esito.errori.join(u'\n')));
    QCOMPARE(esito.file.size(), 1);
    const QString nomeZip = QFileInfo(esito.file[0]).fileName();
    // The name joins 730, the doctor's code, the year, the frozen time, and the sequence number 1.
    QCOMPARE(nomeZip, QStringLiteral("730_") + CfMedico + QStringLiteral("_2026_20261215100000_1.zip"));
    // The ZIP must carry no read or write permission for group or others.
    QVERIFY(!(QFile::permissions(esito.file[0]) &
              (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QString nome;
    QByteArray xml;
    QVERIFY(LeggiZip(esito.file[0], nome, xml));
    // The XML inside has the ZIP's base name.
    QCOMPARE(nome, QStringLiteral("730_") + CfMedico + QStringLiteral("_2026_20261215100000_1.xml"));
    // An empty list is the checker's verdict for a valid file.
    QCOMPARE(ControllaTracciato(xml), QStringList());
    // Kept as the starting point that each controllo row alters.
    m_valido = xml;
    // Paid by card: pagamentoTracciato SI. The cash payments below give NO.
    const QString d1 = Documento(QStringLiteral("2026-12-15"), QStringLiteral("1/2026"), QStringLiteral("2026-12-15"),
                                 QStringLiteral("I"), CfRossi, QStringLiteral("SI"), QStringLiteral("80.00"));
    const QString d2 = Documento(QStringLiteral("2026-12-15"), QStringLiteral("2/2026"), QStringLiteral("2026-12-14"),
                                 QStringLiteral("I"), QString(), QStringLiteral("NO"), QStringLiteral("45.50"));
    const QString d3 = Documento(QStringLiteral("2026-12-15"), QStringLiteral("3/2026"), QStringLiteral("2026-12-15"),
                                 QStringLiteral("I"), CfRossi, QStringLiteral("NO"), QStringLiteral("50.00"));
    // With the encrypted codes decrypted, the whole file must equal the expected text, element for
    // element.
    QCOMPARE(InChiaro(xml, *m_coppia), File(d1 + d2 + d3));
    // Each sent receipt is marked with the file name and the insertion operation.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RICEVUTE WHERE INVIOFILE = '") + nomeZip +
                      QStringLiteral("' AND INVIOOPERAZIONE = 'I'")),
             3);

    // The same run again sends nothing.
    QVERIFY2(PreparaInvioTS(2026, 1, invio, &errore), qPrintable(errore));
    QCOMPARE(invio.documenti.size(), 0);
    // The three receipts just sent are counted as already sent instead of being listed again.
    QCOMPARE(invio.giaInviate, 3);
    // A run with no documents is refused and writes nothing: the folder still holds only the first
    // ZIP.
    QVERIFY(!EsportaSistemaTS(invio, dir.path(), esito, &errore));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // 3/2026 cancelled, Rossi's tax code corrected: a cancellation and a change, nothing else.
    Orologio::Avanza(3600);
    SqlQuery q;
    QVERIFY(q.apri(QStringLiteral("SELECT ID FROM RICEVUTE WHERE NUMERO = 3")) && q.next());
    // Cancels 3/2026, already sent, by its ID.
    QVERIFY2(AnnullaRicevuta(q.intero(0), &errore), qPrintable(errore));
    const QString corretto = QStringLiteral("RSSMRA80A41H501Y");
    QVERIFY(CodiceFiscaleValido(corretto));
    // Athlete 1 owns receipts 1/2026 and 3/2026, so both now differ from what was sent.
    QVERIFY_SQL(db,
                QStringLiteral("UPDATE ATLETI SET CODICEFISCALE = '") + corretto + QStringLiteral("' WHERE ID = 1"));
    QVERIFY2(PreparaInvioTS(2026, 1, invio, &errore), qPrintable(errore));
    QVERIFY2(EsportaSistemaTS(invio, dir.path(), esito, &errore), qPrintable(errore + esito.errori.join(u'\n')));
    QVERIFY(LeggiZip(esito.file[0], nome, xml));
    // 1/2026 goes again as a change (V) and 3/2026 as a cancellation (C), both with the corrected
    // code. 2/2026 is unchanged and is not repeated.
    QCOMPARE(InChiaro(xml, *m_coppia),
             File(Documento(QStringLiteral("2026-12-15"), QStringLiteral("1/2026"), QStringLiteral("2026-12-15"),
                            QStringLiteral("V"), corretto, QStringLiteral("SI"), QStringLiteral("80.00")) +
                  Documento(QStringLiteral("2026-12-15"), QStringLiteral("3/2026"), QStringLiteral("2026-12-15"),
                            QStringLiteral("C"), corretto, QStringLiteral("NO"), QStringLiteral("50.00"))));
    // A cancelled receipt never sent, and a year without receipts, give nothing to send.
    QVERIFY2(PreparaInvioTS(2026, 1, invio, &errore), qPrintable(errore));
    // The cancellation and the change are marked as sent, so nothing remains.
    QCOMPARE(invio.documenti.size(), 0);
    QVERIFY2(PreparaInvioTS(2025, 1, invio, &errore), qPrintable(errore));
    // A year with no receipts gives no documents, no exclusions and no already-sent count.
    QCOMPARE(invio.documenti.size() + invio.escluse.size() + invio.giaInviate, 0);
}

// Each row replaces the first occurrence of da in the valid file with a, and expects a checker
// message containing errore. Empty da means the file unchanged, with no messages.
void TestSistemaTS::controllo_data()
{
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("errore");
    QTest::newRow("valido") << QString() << QString() << QString();
    // Swaps two elements whose order is fixed.
    QTest::newRow("ordine") << "<tipoDocumento>F</tipoDocumento><flagOpposizione>0</flagOpposizione>"
                            << "<flagOpposizione>0</flagOpposizione><tipoDocumento>F</tipoDocumento>"
                            << "non previsto o fuori ordine";
    // Dates must be yyyy-MM-dd.
    QTest::newRow("data") << "<dataPagamento>2026-12-15"
                          << "<dataPagamento>15/12/2026"
                          << "dataPagamento: valore \"15/12/2026\" non nel formato previsto";
    // Amounts need exactly two decimals.
    QTest::newRow("importo") << "<importo>80.00"
                             << "<importo>80.0"
                             << "importo: valore \"80.0\"";
    QTest::newRow("importo zero") << "<importo>80.00"
                                  << "<importo>0.00"
                                  << "importo inferiore a 0.01";
    // Ten digits instead of eleven. The trailing text matches number 1/2026 only, so the message
    // names document 1.
    QTest::newRow("partita IVA") << "<pIva>01234567890</pIva><dataEmissione>2026-12-15</"
                                    "dataEmissione><numDocumentoFiscale><dispositivo>1</dispositivo><numDocumento>1/"
                                 << "<pIva>0123456789</pIva><dataEmissione>2026-12-15</"
                                    "dataEmissione><numDocumentoFiscale><dispositivo>1</dispositivo><numDocumento>1/"
                                 << "documentoSpesa 1, idSpesa, pIva: valore";
    // Only document 2 has flagOpposizione 1. Setting it to 0 leaves a document without cfCittadino
    // and without opposition.
    QTest::newRow("opposizione con codice") << "<flagOpposizione>1"
                                            << "<flagOpposizione>0"
                                            << "documentoSpesa 2: cfCittadino mancante senza opposizione";
    // Ending on the next opening tag matches document 1's end, where aliquotaIVA is added after
    // naturaIVA.
    QTest::newRow("natura e aliquota")
        << "<naturaIVA>N4</naturaIVA></voceSpesa></documentoSpesa><documentoSpesa>"
        << "<naturaIVA>N4</naturaIVA><aliquotaIVA>22.00</aliquotaIVA></voceSpesa></documentoSpesa><documentoSpesa>"
        << "aliquotaIVA non previsto o fuori ordine";
    QTest::newRow("tipo spesa") << "<tipoSpesa>SR"
                                << "<tipoSpesa>XX"
                                << "tipoSpesa: valore \"XX\"";
    // The only item of 50.00 is document 3's, which is left with no items.
    QTest::newRow("senza voce")
        << "<voceSpesa><tipoSpesa>SR</tipoSpesa><importo>50.00</importo><naturaIVA>N4</naturaIVA></voceSpesa>"
        << ""
        << "manca l'elemento voceSpesa";
    QTest::newRow("namespace") << "<precompilata>"
                               << "<precompilata xmlns=\"http://x\">"
                               << "senza namespace";
    // Document 2 was paid the day before issue; dropping its flag must be reported.
    QTest::newRow("pagamento prima")
        << "<dataPagamento>2026-12-14</dataPagamento><flagPagamentoAnticipato>1</flagPagamentoAnticipato>"
        << "<dataPagamento>2026-12-14</dataPagamento>"
        << "dataPagamento anteriore a dataEmissione";
}

void TestSistemaTS::controllo()
{
    if (m_valido.isEmpty())
        QSKIP("il file valido viene dall'invio, non riuscito");
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QString, errore);
    QByteArray xml = m_valido;
    // The text must be present, so a change in the produced file shows up as a failure instead of
    // leaving the check without effect.
    if (!da.isEmpty()) {
        QVERIFY2(xml.contains(da.toUtf8()), qPrintable(da));
        // Only the first occurrence is replaced.
        xml.replace(xml.indexOf(da.toUtf8()), da.toUtf8().size(), a.toUtf8());
    }
    const QStringList errori = ControllaTracciato(xml);
    if (errore.isEmpty())
        QCOMPARE(errori, QStringList());
    else
        QVERIFY2(errori.join(u'\n').contains(errore), qPrintable(errori.join(u'\n')));
}

void TestSistemaTS::erroriNonScrivono()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    OrologioFermo orologio(QDate(2026, 12, 15));
    QVERIFY(Emetti(1, 1, 8000, QStringLiteral("Carta di pagamento"), QDate(2026, 12, 15)));
    TInvioTS invio;
    QString errore;
    QVERIFY2(PreparaInvioTS(2026, 1, invio, &errore), qPrintable(errore));
    // An expense type the layout does not allow, so the produced XML does not pass the checker.
    invio.impostazioni.tipoSpesa = QStringLiteral("S"); // a setting out of the layout
    QTemporaryDir dir;
    TEsitoInvioTS esito;
    QVERIFY(!EsportaSistemaTS(invio, dir.path(), esito, &errore));
    QVERIFY2(esito.errori.join(u'\n').contains(QStringLiteral("tipoSpesa")), qPrintable(esito.errori.join(u'\n')));
    // The refused export leaves no file in the folder and no receipt marked as sent.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RICEVUTE WHERE INVIOFILE IS NOT NULL")), 0);
    // Sent from another workstation after this one read it: nothing written, nothing marked here.
    invio.impostazioni.tipoSpesa = QStringLiteral("SR");
    // Marks the receipt after PreparaInvioTS read it, so invio still lists it as unsent.
    QVERIFY_SQL(db, QStringLiteral("UPDATE RICEVUTE SET INVIOFILE = 'altro.zip', INVIOOPERAZIONE = 'I'"));
    QVERIFY(!EsportaSistemaTS(invio, dir.path(), esito, &errore));
    QVERIFY2(errore.contains(QStringLiteral("altra postazione")), qPrintable(errore));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    // The other workstation's mark is left as it was.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM RICEVUTE WHERE INVIOFILE = 'altro.zip'")), 1);
    // Clears the marks so the next case fails only on the certificate.
    QVERIFY_SQL(db, QStringLiteral("UPDATE RICEVUTE SET INVIOFILE = NULL, INVIOOPERAZIONE = NULL"));
    // An expired certificate: nothing is written, and the start warns.
    CoppiaDiProva scaduto(-1);
    invio.impostazioni.tipoSpesa = QStringLiteral("SR");
    // Only the run gets the expired certificate; the saved settings still hold the valid one, so
    // the startup warning below stays empty.
    invio.impostazioni.certificato = scaduto.certificato;
    QVERIFY(!EsportaSistemaTS(invio, dir.path(), esito, &errore));
    QVERIFY2(errore.contains(QStringLiteral("scaduto")), qPrintable(errore));
    QCOMPARE(AvvisoCertificatoTS(), QString());
    TImpostazioniRicevute imp;
    QVERIFY(LeggiImpostazioniRicevute(imp, &errore));
    // Once the expired certificate is saved, the startup warning reports the expiry.
    imp.certificato = scaduto.certificato;
    QVERIFY(SalvaImpostazioniRicevute(imp, &errore));
    QVERIFY2(AvvisoCertificatoTS().contains(QStringLiteral("è scaduto il")), qPrintable(AvvisoCertificatoTS()));
}

void TestSistemaTS::divisione()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY2(PreparaArchivio(db), qPrintable(db.errore()));
    OrologioFermo orologio(QDate(2026, 12, 15));
    for (int n = 1; n <= 5; ++n)
        QVERIFY(Emetti(n, 1, 5000, QStringLiteral("Carta di pagamento"), QDate(2026, 12, 15)));
    TInvioTS invio;
    QString errore;
    QVERIFY2(PreparaInvioTS(2026, 1, invio, &errore), qPrintable(errore));
    QTemporaryDir dir;
    TEsitoInvioTS esito;
    // Room for two documents a file.
    QVERIFY2(EsportaSistemaTS(invio, dir.path(), esito, &errore, 1800), qPrintable(errore + esito.errori.join(u'\n')));
    // Five documents at two per file make 2 + 2 + 1 = 3 files.
    QCOMPARE(esito.file.size(), 3);
    int documenti = 0;
    for (const QString& f : std::as_const(esito.file)) {
        QString nome;
        QByteArray xml;
        QVERIFY(LeggiZip(f, nome, xml));
        QVERIFY(xml.size() <= 1800);
        QCOMPARE(ControllaTracciato(xml), QStringList());
        // Each file's opening documentSpesa tags are counted; their total must match the five
        // receipts.
        documenti += int(xml.count("<documentoSpesa>"));
    }
    QCOMPARE(documenti, 5);
    // The third file carries sequence number 3 in its name.
    QVERIFY(esito.file[2].endsWith(QStringLiteral("_3.zip")));
}

// Creates the application and runs the slots in order. The class is declared in this .cpp, so its
// moc output is included below.
QTEST_MAIN(TestSistemaTS)
#include "tst_sistemats.moc"
