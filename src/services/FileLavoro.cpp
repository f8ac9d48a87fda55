/*
 * Finds, installs and copies the workbook templates the program fills. PreparaLavoroDaModello
 * drives the sequence: it creates the private work folder, installs the shipped template from the
 * resources where missing, picks the template to use (the shipped .xlsx or a local .ods/.xls of
 * the same base name), then replaces the work file with a fresh copy. Each step reports its
 * failure through the same errore text and stops the sequence.
 */
#include "services/FileLavoro.h"

#include "services/FileRiservati.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ScegliModello(const QString& cartellaModelli, const QString& nomeModello, bool altriFormati)
{
    if (altriFormati) {
        const QDir cartella(cartellaModelli);
        // completeBaseName drops only the last suffix: "Statistiche.xlsx" gives "Statistiche", so
        // "Statistiche.ods" is checked first and then "Statistiche.xls"; the name alone is
        // returned, not the path.
        const QString base = QFileInfo(nomeModello).completeBaseName();
        for (const char* estensione : {".ods", ".xls"})
            if (QFileInfo(cartella.filePath(base + QLatin1String(estensione))).isFile())
                return base + QLatin1String(estensione);
    }
    return nomeModello;
}

bool InstallaModelliFoglio(const QString& cartellaModelli, const QStringList& nomi, QString* errore)
{
    if (cartellaModelli.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Cartella dei modelli non impostata.");
        return false;
    }
    QDir cartella(cartellaModelli);
    if (!cartella.exists() && !cartella.mkpath(QStringLiteral("."))) {
        if (errore)
            *errore = QStringLiteral("Impossibile creare la cartella dei modelli \"%1\".").arg(cartellaModelli);
        return false;
    }
    for (const QString& nome : nomi) {
        const QString destinazione = cartella.filePath(nome);
        // Any existing entry of that name counts as installed, so a template the practice edited
        // is never overwritten.
        if (QFile::exists(destinazione))
            continue;
        // Stops at the first copy that fails; templates copied before it stay installed.
        if (!QFile::copy(QStringLiteral(":/ergalon/modelli/") + nome, destinazione)) {
            if (errore)
                *errore = QStringLiteral("Impossibile installare il modello \"%1\".").arg(destinazione);
            return false;
        }
        // Resource files come read-only; the practice may edit its templates.
        QFile::setPermissions(destinazione, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
    return true;
}

QString CartellaLavoroIn(const QString& cartellaDati, QString* errore)
{
    // An empty data folder stays empty in IncludiBarraFinale, so the path becomes the relative
    // "temp".
    const QString percorso = IncludiBarraFinale(cartellaDati) + QStringLiteral("temp");
    // Owner-only: the filled workbooks hold the athletes' names.
    if (!CreaCartellaRiservata(percorso)) {
        if (errore)
            *errore = QStringLiteral("Impossibile creare la cartella di lavoro \"%1\".").arg(percorso);
        return QString();
    }
    return percorso + u'/';
}

bool PreparaFileLavoro(const QString& modello, const QString& fileLavoro, QString* errore)
{
    if (!QFile::exists(modello)) {
        if (errore)
            *errore = QStringLiteral("Modello \"%1\" non trovato.").arg(modello);
        return false;
    }
    // Removed first because QFile::copy does not replace an existing file; a removal that fails is
    // reported as the file being open in another program.
    if (QFile::exists(fileLavoro) && !QFile::remove(fileLavoro)) {
        if (errore)
            *errore = QStringLiteral("Il file \"%1\" è in uso: chiuderlo e riprovare.").arg(fileLavoro);
        return false;
    }
    if (!QFile::copy(modello, fileLavoro)) {
        if (errore)
            *errore = QStringLiteral("Impossibile copiare il modello in \"%1\".").arg(fileLavoro);
        return false;
    }
    // Owner-only, like the work folder: the filled copy will hold the athletes' names.
    QFile::setPermissions(fileLavoro, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

QString PreparaLavoroDaModello(const QString& cartellaModelli, const QString& nomeModello, const QString& cartellaDati,
                               QString* errore, bool altriFormati)
{
    const QString cartella = CartellaLavoroIn(cartellaDati, errore);
    // With its final "/" so that modelli + nome is a valid path; an empty folder stays empty, and
    // InstallaModelliFoglio then reports it as not set.
    const QString modelli = IncludiBarraFinale(cartellaModelli);
    // The work folder is made first; when it fails, the templates are not touched and errore keeps
    // CartellaLavoroIn's reason.
    if (cartella.isEmpty() || !InstallaModelliFoglio(modelli, {nomeModello}, errore))
        return QString();
    const QString nome = ScegliModello(modelli, nomeModello, altriFormati);
    if (!PreparaFileLavoro(modelli + nome, cartella + nome, errore))
        return QString();
    return cartella + nome;
}
