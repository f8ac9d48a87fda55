// The yearly sending to the national health-expense system on the archive of a busy practice: 10,000 receipts of
// one doctor in a year, read, sorted, encrypted (with a 1024-bit certificate made here, the size of the system's),
// written as XML, checked against the layout, zipped and marked sent. Limit: 2 s for the whole export (the best of
// three rounds, wall time). The ZIP of the last round is left in build/bench/sistemats/ for a look. The receipts are
// written before the rounds (not timed) and taken away at the end, so the archive stays as the other benchmarks
// expect it.
#include "BancoProva.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/dmErgalon.h"
#include "receipts/Ricevute.h"
#include "receipts/SistemaTS.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {
constexpr int Ricevute = 10000;
constexpr int Giri = 3;
constexpr double EsportazioneMassimoMs = 2000;
const QString Marca = QStringLiteral("bench_sistemats");

QByteArray CertificatoDiProva()
{
    EVP_PKEY* chiave = EVP_RSA_gen(1024);
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
    X509_gmtime_adj(X509_getm_notBefore(x), -86400);
    X509_gmtime_adj(X509_getm_notAfter(x), 365L * 86400);
    X509_set_pubkey(x, chiave);
    X509_NAME* nome = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Banco"), -1, -1, 0);
    X509_set_issuer_name(x, nome);
    X509_sign(x, chiave, EVP_sha256());
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, x);
    char* dati = nullptr;
    const long n = BIO_get_mem_data(bio, &dati);
    QByteArray pem(dati, n);
    BIO_free(bio);
    X509_free(x);
    EVP_PKEY_free(chiave);
    return pem;
}

bool Esegui(const QString& sql, const QVariantList& valori = {})
{
    SqlQuery q;
    if (q.esegui(sql, valori))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.errore()));
    return false;
}

// The year's receipts of doctor 1, paid by the athletes of the archive's records (one in ten objects to the
// sending, one in four paid cash), written in one transaction.
bool ScriviRicevute(int anno)
{
    TransazioneSql t;
    SqlQuery atleti;
    if (!t.avviata() || !atleti.apri(QStringLiteral("SELECT FIRST %1 A.ID FROM ATLETI A ORDER BY A.ID").arg(Ricevute)))
        return false;
    QList<int> ids;
    while (atleti.next())
        ids << atleti.intero(0);
    if (ids.isEmpty())
        return false;
    SqlQuery q;
    for (int i = 0; i < Ricevute; ++i) {
        const QDate data = QDate(anno, 1, 2).addDays(i % 360);
        if (!q.esegui(QStringLiteral("INSERT INTO RICEVUTE (ID, ANNO, NUMERO, CARTELLA_ANNO, CARTELLA_NUMERO, "
                                     "DOTTORE_ID, ATLETA_ID, DATAEMISSIONE, DATAPAGAMENTO, MEZZOPAGAMENTO, TRACCIATO, "
                                     "IMPORTO, TOTALE, OPPOSIZIONE, EMESSAIL, EMESSADA) VALUES (GEN_ID(SEQ_RICEVUTE, "
                                     "1), ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {anno, 900000 + i, anno, i + 1, ids[i % ids.size()], data, data,
                       i % 4 == 0 ? QStringLiteral("Contanti") : QStringLiteral("Carta di pagamento"),
                       i % 4 == 0 ? 0 : 1, 80.0 + i % 50, 80.0 + i % 50, i % 10 == 0 ? 1 : 0,
                       QDateTime(data, QTime(10, 0)), Marca})) {
            std::fprintf(stderr, "%s\n", qPrintable(q.errore()));
            return false;
        }
    }
    return t.conferma();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    if (ApriArchivioBanco().isEmpty())
        return 2;
    const int anno = Orologio::Oggi().year();
    // The generated athletes carry tax codes computed as the program does: all valid.
    bool pronto = Esegui(QStringLiteral("DELETE FROM RICEVUTE WHERE EMESSADA = ?"), {Marca}) &&
                  Esegui(QStringLiteral("UPDATE DOTTORI SET CODICEFISCALE = 'MRTMTT25D09F205Z' WHERE ID = 1"));
    TImpostazioniRicevute imp;
    QString errore;
    pronto = pronto && LeggiImpostazioniRicevute(imp, &errore);
    imp.partitaIva = QStringLiteral("01234567890");
    imp.certificato = CertificatoDiProva();
    pronto = pronto && SalvaImpostazioniRicevute(imp, &errore) && ScriviRicevute(anno);
    if (!pronto) {
        std::fprintf(stderr, "Ricevute non preparate: %s\n", qPrintable(errore));
        return 2;
    }

    const QString cartella = QStringLiteral(ERGALON_CARTELLA_BENCH) + QStringLiteral("/sistemats");
    QList<Tempo> tempi;
    TEsitoInvioTS esito;
    int documenti = 0;
    bool fallito = false;
    for (int giro = 0; giro < Giri && !fallito; ++giro) {
        QDir(cartella).removeRecursively();
        Esegui(QStringLiteral("UPDATE RICEVUTE SET INVIOFILE = NULL, INVIOOPERAZIONE = NULL, INVIOIMPRONTA = NULL, "
                              "INVIOIL = NULL WHERE EMESSADA = ?"),
               {Marca});
        // Each round its own second: the files' names carry the time.
        Orologio::Imposta(QDateTime(Orologio::Oggi(), QTime(12, 0, giro)));
        tempi << Cronometra([&] {
            TInvioTS invio;
            fallito = !PreparaInvioTS(anno, 1, invio, &errore) || !EsportaSistemaTS(invio, cartella, esito, &errore);
            documenti = int(invio.documenti.size());
        });
        std::printf("giro %d: %.1f ms (processore %.1f ms), %d documenti in %lld file\n", giro + 1, tempi.last().ms,
                    tempi.last().cpuMs, documenti, static_cast<long long>(esito.file.size()));
    }
    if (fallito)
        std::fprintf(stderr, "Esportazione non riuscita: %s\n%s\n", qPrintable(errore),
                     qPrintable(esito.errori.mid(0, 10).join(u'\n')));
    Orologio::Imposta(QDateTime());
    const Tempo migliore = Migliore(tempi);
    qint64 byte = 0;
    for (const QString& f : std::as_const(esito.file))
        byte += QFileInfo(f).size();
    std::printf(
        "\nInvio Sistema TS: %d ricevute di un anno, %lld file zip (%lld byte) in %s (il migliore di %d giri)\n",
        documenti, static_cast<long long>(esito.file.size()), static_cast<long long>(byte),
        qPrintable(QDir::toNativeSeparators(cartella)), Giri);
    const bool fuori = StampaLimiteMs(36, "lettura, cifratura, XML, controllo, zip", migliore.ms, EsportazioneMassimoMs,
                                      QStringLiteral("processore %1 ms; ").arg(migliore.cpuMs, 0, 'f', 1));
    Esegui(QStringLiteral("DELETE FROM RICEVUTE WHERE EMESSADA = ?"), {Marca});
    const bool messaggi = StampaMessaggi();
    DataModule().chiudi();
    return EsitoBanco(fallito || fuori || documenti != Ricevute || messaggi,
                      "esportazione non riuscita, limite superato, documenti mancanti o messaggio inatteso");
}
