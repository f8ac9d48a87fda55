/*
 * Installs the templates shipped as Qt resources into the practice's templates folder and manages
 * the practice's logo file. InstallaModelliMancanti copies each shipped name through Copia, which
 * leaves an existing file untouched. It then removes the old grey placeholder from both folders,
 * but only where the file still holds exactly the shipped bytes. ImpostaLogo and TogliLogo write
 * or delete the single logo.png that FileLogo names, and that is where the printed documents look
 * for the logo.
 */
#include "printing/Modelli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace {
const QString Risorse = QStringLiteral(":/ergalon/prototipi/");

// Returns true without touching a destination that already exists. Otherwise it creates the folder
// and copies the resource; on failure it returns false with the reason in errore.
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
    // QFile::copy refuses to overwrite, which is why the remove above comes first.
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
    // Only the names are returned, sorted, and limited to the report (.xml) and word-processor
    // (.odt) templates in the resource folder.
    return QDir(Risorse).entryList({QStringLiteral("*.xml"), QStringLiteral("*.odt")}, QDir::Files, QDir::Name);
}

namespace {
// Earlier versions put a grey "Logo dello studio" placeholder in both folders, which then printed on every document:
// that very file (never a picture of the practice's) is taken away.
void TogliSegnapostoLogo(const QString& cartella)
{
    const QString percorso = FileLogo(cartella);
    QFile segnaposto(Risorse + QStringLiteral("logo.png"));
    QFile file(percorso);
    // Sizes are compared first, so a file of another size is never read. A missing file, or one
    // that cannot be opened, is left where it is.
    if (file.size() != segnaposto.size() || !segnaposto.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return;
    const bool uguale = file.readAll() == segnaposto.readAll();
    file.close();
    if (uguale)
        QFile::remove(percorso);
}
} // namespace

bool InstallaModelliMancanti(const TSettingStampe& impostazioni, QString* errore)
{
    // With either folder unset there is nowhere to copy to; this counts as success.
    if (impostazioni.PathPrototipi.isEmpty() || impostazioni.PathImmagini.isEmpty())
        return true;
    for (const QString& nome : ModelliForniti())
        if (!Copia(Risorse + nome, impostazioni.PathPrototipi, nome, errore))
            return false;
    TogliSegnapostoLogo(impostazioni.PathPrototipi);
    TogliSegnapostoLogo(impostazioni.PathImmagini);
    return true;
}

QString FileLogo(const QString& cartellaImmagini)
{
    // An unset folder gives an empty path, which callers treat as "no logo".
    return cartellaImmagini.isEmpty() ? QString() : QDir(cartellaImmagini).filePath(QStringLiteral("logo.png"));
}

bool ImpostaLogo(const QString& cartellaImmagini, const QString& immagine, QString* errore)
{
    const auto fallita = [&](const QString& testo) {
        if (errore)
            *errore = testo;
        return false;
    };
    if (cartellaImmagini.isEmpty())
        return fallita(QStringLiteral("Impostare prima il percorso dei documenti."));
    QImageReader lettore(immagine);
    // Applies the picture's stored orientation, so the saved PNG shows it upright.
    lettore.setAutoTransform(true);
    const QImage figura = lettore.read();
    if (figura.isNull())
        return fallita(QStringLiteral("Il file ") + immagine + QStringLiteral(" non è un'immagine leggibile: ") +
                       lettore.errorString());
    if (!QDir().mkpath(cartellaImmagini))
        return fallita(QStringLiteral("Non è stato possibile creare la cartella ") + cartellaImmagini + u'.');
    // Written whole or not at all: the documents never meet half a logo.
    QSaveFile file(FileLogo(cartellaImmagini));
    // Whatever format Qt could read, the logo is re-encoded as PNG under the fixed name logo.png.
    if (!file.open(QIODevice::WriteOnly) || !figura.save(&file, "PNG") || !file.commit())
        return fallita(QStringLiteral("Non è stato possibile salvare il logo in ") + cartellaImmagini + u'.');
    return true;
}

bool TogliLogo(const QString& cartellaImmagini, QString* errore)
{
    const QString percorso = FileLogo(cartellaImmagini);
    // An unset folder or a logo already absent counts as success; only a failed delete reports an
    // error.
    if (percorso.isEmpty() || !QFileInfo::exists(percorso) || QFile::remove(percorso))
        return true;
    if (errore)
        *errore = QStringLiteral("Non è stato possibile togliere il logo ") + percorso + u'.';
    return false;
}
