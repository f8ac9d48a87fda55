/*
 * Finds, reads and writes the settings file, an XML document whose root element "impostazioni"
 * holds the database path and the account as child elements. TXMLImpostazioni wraps a loaded or
 * new QDomDocument, and every getter and setter works on the first child element with the given
 * tag. ScegliPosizione chooses between an explicitly named file, a portable copy beside the
 * executable and the user's own configuration and data folders. Posizione feeds that choice from
 * two process-wide overrides and the system's standard locations. Files are written atomically
 * through QSaveFile with owner-only permissions.
 */
#include "shell/Impostazioni.h"

#include "services/FileRiservati.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
// Process-wide override for CartellaEseguibile; empty means the real executable folder is used. It
// is set only through ImpostaCartellaEseguibile, which keeps the trailing slash.
QString& CartellaForzata()
{
    static QString c;
    return c;
}

// The absolute, cleaned path given to ImpostaFileConfigurazione; empty when no file was named.
QString& FileIndicato()
{
    static QString f;
    return f;
}

const QString NomeImpostazioni = QStringLiteral("Impostazioni.xml");
// The user's folders are named after the program alone: QStandardPaths' AppConfigLocation would put the
// organisation's name in front as well (~/.config/Ergalon/Ergalon).
const QString NomeCartellaUtente = QStringLiteral("Ergalon");
} // namespace

TXMLImpostazioni::TXMLImpostazioni(QDomDocument documento) : m_doc(std::move(documento))
{
    // QDom nodes are shared handles, so edits made through m_radice change m_doc as well.
    m_radice = m_doc.documentElement();
}

QString TXMLImpostazioni::utente() const
{
    const QString u = testo(QStringLiteral("utente"));
    // An element that is missing or empty both fall back to the default account name.
    return u.isEmpty() ? QString::fromLatin1(UtenteDefault) : u;
}

QString TXMLImpostazioni::password() const
{
    const QDomElement e = m_radice.firstChildElement(QStringLiteral("password"));
    // Unlike utente(), only a missing element gives the default: an empty password element yields
    // an empty password.
    return e.isNull() ? QString::fromLatin1(PasswordDefault) : e.text();
}

QString TXMLImpostazioni::testo(const QString& elemento) const
{
    // A missing element gives a null element, whose text() is empty.
    return m_radice.firstChildElement(elemento).text();
}

void TXMLImpostazioni::setTesto(const QString& elemento, const QString& valore)
{
    // Creates the element at the end of the root when it is absent. Removing every child node
    // first leaves exactly one text node, so the next testo() returns just this value.
    QDomElement e = m_radice.firstChildElement(elemento);
    if (e.isNull()) {
        e = m_doc.createElement(elemento);
        m_radice.appendChild(e);
    }
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(m_doc.createTextNode(valore));
}

QString TXMLImpostazioni::xml() const
{
    QString testo;
    QTextStream out(&testo);
    // An indent of -1 writes the element with no line breaks or indentation. Saving only the root
    // leaves out the declaration, and trimmed() drops any trailing newline.
    m_radice.save(out, -1);
    return testo.trimmed();
}

QString CartellaEseguibile()
{
    if (!CartellaForzata().isEmpty())
        return CartellaForzata();
    return QCoreApplication::applicationDirPath() + u'/';
}

void ImpostaCartellaEseguibile(const QString& cartella)
{
    // Normalises to a trailing slash so callers can append file names, e.g. "/opt/app" becomes
    // "/opt/app/". Empty clears the override.
    CartellaForzata() = cartella.isEmpty() || cartella.endsWith(u'/') ? cartella : cartella + u'/';
}

PosizioneDati ScegliPosizione(const QString& fileIndicato, const QString& cartellaEseguibile,
                              const QString& configurazioneUtente, const QString& datiUtente)
{
    const QString eseguibile = IncludiBarraFinale(cartellaEseguibile);
    const PosizioneDati portatile{eseguibile + NomeImpostazioni, eseguibile, false};
    // Without both user folders, the user position cannot be chosen, and the executable's folder
    // is used instead.
    const bool utenteNoto = !configurazioneUtente.isEmpty() && !datiUtente.isEmpty();
    const PosizioneDati utente{QDir::cleanPath(configurazioneUtente + u'/' + NomeImpostazioni),
                               IncludiBarraFinale(QDir::cleanPath(datiUtente)), true};
    if (!fileIndicato.isEmpty()) {
        const QFileInfo file(fileIndicato);
        const QString percorso = QDir::cleanPath(file.absoluteFilePath());
        // Comparison is on cleaned absolute paths. Naming "~/.config/X/Impostazioni.xml" while the
        // user config folder is "~/.config/X" therefore yields the user position, whose data
        // folder is the data location rather than the config folder.
        if (utenteNoto && percorso == utente.impostazioni)
            return utente;
        // Any other named file keeps its data in its own folder, which is never treated as the
        // user's folders.
        return {percorso, IncludiBarraFinale(QDir::cleanPath(file.absolutePath())), false};
    }
    // An existing portable file wins over the user's folders, even when those folders hold a file
    // too.
    if (QFile::exists(portatile.impostazioni) || !utenteNoto)
        return portatile;
    return utente;
}

PosizioneDati Posizione()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty standard location is passed on as empty, rather than as "/<name>", so
    // ScegliPosizione sees the user's folders as unknown.
    return ScegliPosizione(FileIndicato(), CartellaEseguibile(),
                           config.isEmpty() ? QString() : config + u'/' + NomeCartellaUtente,
                           dati.isEmpty() ? QString() : dati + u'/' + NomeCartellaUtente);
}

void ImpostaFileConfigurazione(const QString& file)
{
    // Resolved against the current folder at this moment, so a later change of working directory
    // does not move the file.
    FileIndicato() = file.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

QString CartellaDati()
{
    return Posizione().cartella;
}

bool CreaCartelleDati(const PosizioneDati& posizione, QString* errore)
{
    // The settings file's folder is created first. The && stops at the first failure, leaving that
    // failure's reason in errore.
    return CreaCartellaRiservata(QFileInfo(posizione.impostazioni).absolutePath(), errore) &&
           CreaCartellaRiservata(posizione.cartella, errore);
}

QString PathDatabaseDefault()
{
    return CartellaDati() + QStringLiteral("Database/Ergalon.fdb");
}

QString PathImpostazioni()
{
    return Posizione().impostazioni;
}

bool ScriviFileTesto(const QString& testo, const QString& nomeFile, QString* errore)
{
    // QSaveFile writes to a temporary file and replaces nomeFile only on commit(). A failed write
    // leaves any existing file untouched.
    QSaveFile f(nomeFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (errore)
            *errore = f.errorString();
        return false;
    }
    // Permissions are set before any content is written.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(testo.toUtf8());
    f.write("\n");
    if (!f.commit()) {
        if (errore)
            *errore = f.errorString();
        return false;
    }
    return true;
}

bool LeggiImpostazioni(const QString& nomeFile, TXMLImpostazioni* impostazioni, QString* errore)
{
    QFile f(nomeFile);
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = f.errorString();
        return false;
    }
    QDomDocument doc;
    QString messaggio;
    int riga = 0, colonna = 0;
    if (!doc.setContent(&f, &messaggio, &riga, &colonna)) {
        *errore = QStringLiteral("%1 (%2, riga %3, colonna %4)").arg(messaggio, nomeFile).arg(riga).arg(colonna);
        return false;
    }
    if (doc.documentElement().tagName() != QStringLiteral("impostazioni")) {
        *errore = QStringLiteral("Il documento %1 non ha l'elemento radice \"impostazioni\".").arg(nomeFile);
        return false;
    }
    *impostazioni = TXMLImpostazioni(doc);
    return true;
}

TXMLImpostazioni NuoveImpostazioni()
{
    QDomDocument doc;
    // The declaration is a processing instruction ahead of the root. xml() does not output it, but
    // saving the whole document would.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    doc.appendChild(doc.createElement(QStringLiteral("impostazioni")));
    return TXMLImpostazioni(doc);
}
