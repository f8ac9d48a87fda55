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
    const QByteArray vecchia = memorizzata.toUtf8();
    return vecchia.size() == chiaro.size() &&
           sodium_memcmp(vecchia.constData(), chiaro.constData(), chiaro.size()) == 0;
}
