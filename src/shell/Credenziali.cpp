#include "shell/Credenziali.h"

#include <sodium.h>

#include <stdexcept>

namespace {
void InizializzaSodium()
{
    static const bool pronto = sodium_init() >= 0;
    if (!pronto)
        throw std::runtime_error("libsodium non inizializzabile");
}
} // namespace

QString HashPassword(const QString& password)
{
    InizializzaSodium();
    const QByteArray chiaro = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, chiaro.constData(), static_cast<unsigned long long>(chiaro.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("memoria insufficiente per il calcolo della password");
    return QString::fromLatin1(hash);
}

bool EHashPassword(const QString& memorizzata)
{
    return memorizzata.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool VerificaPassword(const QString& digitata, const QString& memorizzata)
{
    InizializzaSodium();
    const QByteArray chiaro = digitata.toUtf8();
    if (EHashPassword(memorizzata)) {
        const QByteArray hash = memorizzata.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), chiaro.constData(),
                                        static_cast<unsigned long long>(chiaro.size())) == 0;
    }
    // Legacy clear text: exact, and in a time that does not depend on where the texts differ nor on their lengths:
    // both are reduced to digests of one size first, so an empty, shorter or longer text matches only itself.
    const QByteArray vecchia = memorizzata.toUtf8();
    unsigned char impronta[crypto_generichash_BYTES];
    unsigned char provata[crypto_generichash_BYTES];
    crypto_generichash(impronta, sizeof impronta, reinterpret_cast<const unsigned char*>(vecchia.constData()),
                       static_cast<unsigned long long>(vecchia.size()), nullptr, 0);
    crypto_generichash(provata, sizeof provata, reinterpret_cast<const unsigned char*>(chiaro.constData()),
                       static_cast<unsigned long long>(chiaro.size()), nullptr, 0);
    return sodium_memcmp(impronta, provata, sizeof impronta) == 0;
}
