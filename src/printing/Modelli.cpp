#include "printing/Modelli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString Risorse = QStringLiteral(":/ergalon/prototipi/");

bool Copia(const QString& origine, const QString& cartella, const QString& nome, QString* errore)
{
    const QString destinazione = cartella + u'/' + nome;
    if (QFileInfo::exists(destinazione))
        return true;
    if (!QDir().mkpath(cartella)) {
        if (errore)
            *errore = QStringLiteral("Non è stato possibile creare la cartella ") + cartella + u'.';
        return false;
    }
    QFile::remove(destinazione); // a dangling link would make the copy fail
    if (!QFile::copy(origine, destinazione)) {
        if (errore)
            *errore = QStringLiteral("Non è stato possibile copiare il modello ") + nome +
                      QStringLiteral(" nella cartella ") + cartella + u'.';
        return false;
    }
    // The copy of a resource is read-only: the practice must be able to adapt it.
    QFile::setPermissions(destinazione, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther);
    return true;
}
} // namespace

QStringList ModelliForniti()
{
    return QDir(Risorse).entryList({QStringLiteral("*.xml"), QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
}

bool InstallaModelliMancanti(const TSettingStampe& impostazioni, QString* errore)
{
    if (impostazioni.PathPrototipi.isEmpty() || impostazioni.PathImmagini.isEmpty())
        return true;
    for (const QString& nome : ModelliForniti())
        if (!Copia(Risorse + nome, impostazioni.PathPrototipi, nome, errore))
            return false;
    // The picture a template names beside it, and the practice's logo in the images folder.
    return Copia(Risorse + QStringLiteral("logo.png"), impostazioni.PathPrototipi, QStringLiteral("logo.png"),
                 errore) &&
           Copia(Risorse + QStringLiteral("logo.png"), impostazioni.PathImmagini, QStringLiteral("logo.png"), errore);
}
