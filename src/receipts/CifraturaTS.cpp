#include "receipts/CifraturaTS.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {
QString ErroreOpenSsl(const QString& prima)
{
    const unsigned long codice = ERR_get_error();
    ERR_clear_error();
    if (codice == 0)
        return prima;
    char testo[256];
    ERR_error_string_n(codice, testo, sizeof testo);
    return prima + QStringLiteral(" (") + QString::fromLatin1(testo) + u')';
}

struct LiberaX509
{
    void operator()(X509* x) const { X509_free(x); }
};
using PuntatoreX509 = std::unique_ptr<X509, LiberaX509>;

PuntatoreX509 LeggiX509(const QByteArray& dati)
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(dati.constData(), int(dati.size())), &BIO_free);
    if (!bio)
        return nullptr;
    PuntatoreX509 x(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (x)
        return x;
    ERR_clear_error();
    const auto* p = reinterpret_cast<const unsigned char*>(dati.constData());
    x.reset(d2i_X509(nullptr, &p, long(dati.size())));
    return x;
}

QDateTime Scadenza(const X509* x)
{
    tm t{};
    if (ASN1_TIME_to_tm(X509_get0_notAfter(x), &t) != 1)
        return QDateTime();
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec), Qt::UTC);
}
} // namespace

struct TCifraturaTS::Stato
{
    EVP_PKEY* chiave = nullptr;
    EVP_PKEY_CTX* contesto = nullptr;
    ~Stato()
    {
        EVP_PKEY_CTX_free(contesto);
        EVP_PKEY_free(chiave);
    }
};

TCifraturaTS::TCifraturaTS() = default;
TCifraturaTS::~TCifraturaTS() = default;

bool TCifraturaTS::caricato() const
{
    return m_stato && m_stato->contesto;
}

bool TCifraturaTS::Carica(const QByteArray& certificato, QString* errore)
{
    m_stato.reset();
    const auto errato = [&](const QString& testo) {
        if (errore)
            *errore = ErroreOpenSsl(testo);
        m_stato.reset();
        return false;
    };
    if (certificato.trimmed().isEmpty())
        return errato(QStringLiteral("Il certificato per la cifratura non è stato scelto (Impostazioni ricevute)."));
    PuntatoreX509 x = LeggiX509(certificato);
    if (!x)
        return errato(QStringLiteral("Il file scelto non è un certificato X.509 leggibile"));
    m_scadenza = Scadenza(x.get());
    char soggetto[512];
    X509_NAME_oneline(X509_get_subject_name(x.get()), soggetto, sizeof soggetto);
    m_soggetto = QString::fromUtf8(soggetto);
    m_stato = std::make_unique<Stato>();
    m_stato->chiave = X509_get_pubkey(x.get());
    if (!m_stato->chiave || EVP_PKEY_base_id(m_stato->chiave) != EVP_PKEY_RSA)
        return errato(QStringLiteral("La chiave del certificato non è una chiave RSA"));
    m_stato->contesto = EVP_PKEY_CTX_new(m_stato->chiave, nullptr);
    if (!m_stato->contesto || EVP_PKEY_encrypt_init(m_stato->contesto) <= 0 ||
        EVP_PKEY_CTX_set_rsa_padding(m_stato->contesto, RSA_PKCS1_PADDING) <= 0)
        return errato(QStringLiteral("La cifratura con il certificato non può essere preparata"));
    return true;
}

QString TCifraturaTS::Cifra(const QString& testo, QString* errore) const
{
    if (!caricato()) {
        if (errore)
            *errore = QStringLiteral("Certificato per la cifratura non caricato.");
        return QString();
    }
    const QByteArray chiaro = testo.toUtf8();
    size_t lunghezza = 0;
    const auto* dati = reinterpret_cast<const unsigned char*>(chiaro.constData());
    if (EVP_PKEY_encrypt(m_stato->contesto, nullptr, &lunghezza, dati, size_t(chiaro.size())) <= 0) {
        if (errore)
            *errore = ErroreOpenSsl(QStringLiteral("Cifratura non riuscita"));
        return QString();
    }
    QByteArray cifrato(qsizetype(lunghezza), Qt::Uninitialized);
    if (EVP_PKEY_encrypt(m_stato->contesto, reinterpret_cast<unsigned char*>(cifrato.data()), &lunghezza, dati,
                         size_t(chiaro.size())) <= 0) {
        if (errore)
            *errore = ErroreOpenSsl(QStringLiteral("Cifratura non riuscita"));
        return QString();
    }
    cifrato.truncate(qsizetype(lunghezza));
    return QString::fromLatin1(cifrato.toBase64());
}

QDateTime ScadenzaCertificato(const QByteArray& certificato, QString* errore)
{
    PuntatoreX509 x = LeggiX509(certificato);
    if (!x) {
        if (errore)
            *errore = ErroreOpenSsl(QStringLiteral("Il file scelto non è un certificato X.509 leggibile"));
        return QDateTime();
    }
    return Scadenza(x.get());
}

QByteArray CertificatoInPem(const QByteArray& certificato, QString* errore)
{
    PuntatoreX509 x = LeggiX509(certificato);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!x || !bio || PEM_write_bio_X509(bio.get(), x.get()) != 1) {
        if (errore)
            *errore = ErroreOpenSsl(QStringLiteral("Il file scelto non è un certificato X.509 leggibile"));
        return QByteArray();
    }
    char* dati = nullptr;
    const long lunghezza = BIO_get_mem_data(bio.get(), &dati);
    return QByteArray(dati, lunghezza);
}
