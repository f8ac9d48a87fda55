#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>

// The encryption of the tax codes sent to the national health-expense system: RSA with the public key of the
// certificate the system publishes, PKCS#1 v1.5 padding, the result in Base64.
class TCifraturaTS
{
public:
    TCifraturaTS();
    ~TCifraturaTS();
    TCifraturaTS(const TCifraturaTS&) = delete;
    TCifraturaTS& operator=(const TCifraturaTS&) = delete;

    // Reads the certificate (PEM, or DER as the system's .cer file may be). False with the reason.
    bool Carica(const QByteArray& certificato, QString* errore);
    bool caricato() const;
    QDateTime scadenza() const { return m_scadenza; }
    QString soggetto() const { return m_soggetto; }
    // The text encrypted and in Base64; empty with the reason in *errore on a failure.
    QString Cifra(const QString& testo, QString* errore = nullptr) const;

private:
    struct Stato;
    std::unique_ptr<Stato> m_stato;
    QDateTime m_scadenza;
    QString m_soggetto;
};

// The certificate's expiry, read without keeping it (the settings window, the warning at start); invalid with the
// reason when it cannot be read.
QDateTime ScadenzaCertificato(const QByteArray& certificato, QString* errore = nullptr);
// The certificate as PEM text (the form the archive keeps it in); empty with the reason when it is not one.
QByteArray CertificatoInPem(const QByteArray& certificato, QString* errore = nullptr);
