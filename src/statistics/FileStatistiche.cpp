#include "statistics/FileStatistiche.h"

#include "printing/Documenti.h"
#include "shell/Impostazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString NomeModelloStatistica(const QString& lettera)
{
    return QStringLiteral("StatisticaTrimestraleTabella") + lettera + QStringLiteral(".xlsx");
}

QString NomeModelloElenco()
{
    return QStringLiteral("ElencoCartelle.xlsx");
}

QString NomeModelloScadenze()
{
    return QStringLiteral("ScadenzeCertificati.xlsx");
}

QString ScegliModello(const QString& cartellaModelli, const QString& nomeModello, bool altriFormati)
{
    if (altriFormati) {
        const QDir cartella(cartellaModelli);
        const QString base = QFileInfo(nomeModello).completeBaseName();
        for (const char* estensione : {".ods", ".xls"})
            if (QFileInfo(cartella.filePath(base + QLatin1String(estensione))).isFile())
                return base + QLatin1String(estensione);
    }
    return nomeModello;
}

bool InstallaModelliStatistiche(const QString& cartellaModelli, QString* errore)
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
    for (const QString& nome : {NomeModelloStatistica(QStringLiteral("A")), NomeModelloStatistica(QStringLiteral("B")),
                                NomeModelloElenco(), NomeModelloScadenze()}) {
        const QString destinazione = cartella.filePath(nome);
        if (QFile::exists(destinazione))
            continue;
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

QString CartellaLavoro(QString* errore)
{
    const QString percorso = CartellaDati() + QStringLiteral("temp");
    // Owner-only: the records-list export holds the athletes' names.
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
    QFile::setPermissions(fileLavoro, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

QString PreparaLavoroDaModello(const QString& cartellaModelli, const QString& nomeModello, QString* errore,
                               bool altriFormati)
{
    const QString cartella = CartellaLavoro(errore);
    const QString modelli = IncludiBarraFinale(cartellaModelli);
    if (cartella.isEmpty() || !InstallaModelliStatistiche(modelli, errore))
        return QString();
    const QString nome = ScegliModello(modelli, nomeModello, altriFormati);
    if (!PreparaFileLavoro(modelli + nome, cartella + nome, errore))
        return QString();
    return cartella + nome;
}
