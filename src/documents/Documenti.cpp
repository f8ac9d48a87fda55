/*
 * Lays out each athlete's documents on disk as "<documents>/Atleti/<name and birth date>/<number
 * year>/", creating each level only through CreaCartellaRiservata. PercorsoAtleta checks the
 * inputs and works out the athlete folder, CreaCartellaAtleta creates it, and CreaCartellaVisita
 * builds on that for one visit. The remaining functions list and describe the files of a folder,
 * tell whether an office program holds a file open, and copy a document into a folder. Errors go
 * back as Italian text through an optional pointer.
 */
#include "documents/Documenti.h"

#include "data/Costanti.h"
#include "data/Query.h"
#include "data/Settings.h"
#include "data/Utilita.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The error pointer is optional everywhere in this file, so a null one just drops the text.
void Segnala(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
}

QString NonCreata(const QString& cartella)
{
    return QStringLiteral("Non è stato possibile creare la cartella ") + cartella + QStringLiteral(" .");
}

// The path lies inside the folder (both compared in their cleaned form).
bool Dentro(const QString& percorso, const QString& cartella)
{
    // The trailing slash keeps "/d/AtletiX" from passing as inside "/d/Atleti". Because cleanPath
    // also resolves "..", a name that climbs out of the folder fails the test.
    const QString base = IncludiBarraFinale(QDir::cleanPath(cartella));
    return QDir::cleanPath(percorso).startsWith(base);
}

} // namespace

QString NomeCartellaAtleta(const QString& cognome, const QString& nome, const QDate& nascita)
{
    // A surname "X", a name "Y" and a birth on 5 March give NomeSicuro("X Y") followed by "
    // 05_03_" and the year.
    return NomeSicuro(cognome + u' ' + nome) + u' ' + nascita.toString(QStringLiteral("dd_MM_yyyy"));
}

QString NomeCartellaVisita(int numero, int anno)
{
    // Number 12 gives "12 " followed by the year.
    return QString::number(numero) + u' ' + QString::number(anno);
}

QString CartellaAtleti(const QString& pathDocumenti)
{
    // An empty documents path gives an empty result rather than a path relative to the working
    // folder.
    if (pathDocumenti.isEmpty())
        return QString();
    return IncludiBarraFinale(pathDocumenti) + QStringLiteral("Atleti/");
}

QString PercorsoAtleta(const QString& pathDocumenti, const QString& cognome, const QString& nome, const QDate& nascita,
                       QString* errore)
{
    if (pathDocumenti.isEmpty()) {
        Segnala(errore, QStringLiteral("La cartella dei documenti non è impostata."));
        return QString();
    }
    // Without a name and a birth date the folder would be shared by every such record.
    if ((cognome.trimmed().isEmpty() && nome.trimmed().isEmpty()) || !nascita.isValid()) {
        Segnala(errore, QStringLiteral("Atleta non impostato: cognome, nome e data di nascita sono necessari."));
        return QString();
    }
    const QString atleti = CartellaAtleti(pathDocumenti);
    // The Atleti folder is created before the containment check, so both checks work on a folder
    // that exists.
    if (!CreaCartellaRiservata(atleti)) {
        Segnala(errore, NonCreata(atleti));
        return QString();
    }
    const QString percorso = atleti + NomeCartellaAtleta(cognome, nome, nascita) + u'/';
    // Rejects a name that, once cleaned, lands outside the Atleti folder.
    if (!Dentro(percorso, atleti)) {
        Segnala(errore, NonCreata(percorso));
        return QString();
    }
    return percorso;
}

bool CreaCartellaAtleta(const QString& pathDocumenti, const QString& cognome, const QString& nome, const QDate& nascita,
                        QString& percorso, QString* errore)
{
    // Cleared first, so percorso is empty whenever false is returned.
    percorso.clear();
    const QString cartella = PercorsoAtleta(pathDocumenti, cognome, nome, nascita, errore);
    if (cartella.isEmpty() || !CreaCartellaRiservata(cartella, errore))
        return false;
    percorso = cartella;
    return true;
}

bool CreaCartellaVisita(const QString& pathDocumenti, const QString& cognome, const QString& nome, int numero,
                        QString& percorso, int anno, const QDate& nascita, QString* errore)
{
    percorso.clear();
    // Both values must be positive before any folder is created.
    if (numero <= 0 || anno <= 0) {
        Segnala(errore, QStringLiteral("Numero e anno della cartella non sono impostati."));
        return false;
    }
    QString atleta;
    // The visit folder always sits inside the athlete's folder, which is created (or found) first.
    if (!CreaCartellaAtleta(pathDocumenti, cognome, nome, nascita, atleta, errore))
        return false;
    const QString cartella = atleta + NomeCartellaVisita(numero, anno) + u'/';
    if (!CreaCartellaRiservata(cartella, errore))
        return false;
    percorso = cartella;
    return true;
}

// A missing athlete still returns true, with trovato left false; false comes only from a failed
// query. The id is an int, so it goes into the text without quoting.
bool LeggiAnagraficaAtleta(int idAtleta, AnagraficaAtleta& anagrafica, QString* errore)
{
    anagrafica = AnagraficaAtleta();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM ATLETI WHERE ID = ") + QString::number(idAtleta))) {
        Segnala(errore, q.errore());
        return false;
    }
    if (q.next()) {
        anagrafica.cognome = q.testo(QStringLiteral("COGNOME"));
        anagrafica.nome = q.testo(QStringLiteral("NOME"));
        anagrafica.nascita = q.data(QStringLiteral("DATANASCITA"));
        anagrafica.trovato = true;
    } else if (q.fallita()) {
        Segnala(errore, q.errore());
        return false;
    }
    return true;
}

QString PathDocumentiImpostato()
{
    // Reads the print settings on every call, so a changed documents path takes effect at once.
    TSettingStampe impostazioni;
    CaricaSettingStampe(impostazioni);
    return impostazioni.PathDocumenti;
}

QStringList ElencaFile(const QString& cartella)
{
    // Hidden names are left out too: here they are the lock files of office programs (".~lock.x.odt#"), never
    // a document (NomeSicuro gives no name a leading dot).
    const QStringList tutti =
        QDir(cartella).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList nomi;
    for (const QString& n : tutti) {
        // Leaves out Thumbs.db, office owner files containing "~$" and any name without a dot
        // (folders and files without an extension).
        if (n == QStringLiteral("Thumbs.db") || n.contains(QStringLiteral("~$")) || !n.contains(u'.'))
            continue;
        nomi << n;
    }
    return nomi;
}

VoceDocumento DescriviDocumento(const QString& file)
{
    // The last dot splits the name: "a.b.pdf" gives name "a.b" and type "PDF"; with no dot the
    // type is empty.
    const qsizetype punto = file.lastIndexOf(u'.');
    if (punto < 0)
        return {file, file, QString()};
    return {file, file.left(punto), file.mid(punto + 1).toUpper()};
}

int IndiceIconaTipo(const QString& tipo)
{
    // Types are compared case-sensitively, so they must come in uppercase as DescriviDocumento
    // gives them; index 5 belongs to no type, and an unknown type gives -1.
    static const QList<std::pair<QStringList, int>> tipi = {
        {{QStringLiteral("RTF"), QStringLiteral("DOC")}, 0},
        {{QStringLiteral("PDF")}, 1},
        {{QStringLiteral("XLS")}, 2},
        {{QStringLiteral("JPG"), QStringLiteral("JPEG"), QStringLiteral("BMP"), QStringLiteral("GIF"),
          QStringLiteral("TIF"), QStringLiteral("PNG")},
         3},
        {{QStringLiteral("TXT")}, 4},
        {{QStringLiteral("ODT")}, 6},
    };
    for (const auto& [nomi, indice] : tipi) {
        if (nomi.contains(tipo))
            return indice;
    }
    return -1;
}

bool FileBloccato(const QString& percorso)
{
    const QFileInfo info(percorso);
    // A file that does not exist is never reported as held open.
    if (!info.exists())
        return false;
    // LibreOffice keeps ".~lock.<name>#" beside a file it has open; Microsoft Office "~$<name>".
    const QDir cartella = info.dir();
    if (cartella.exists(QStringLiteral(".~lock.") + info.fileName() + u'#') ||
        cartella.exists(QStringLiteral("~$") + info.fileName()))
        return true;
    QFile f(percorso);
    // With no lock marker, a failed read-write open (file held open or not writable) also counts
    // as held open.
    return !f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
}

bool TempoScaduto(qint64 millisecondiTrascorsi)
{
    // Integer division: 5999 ms gives 5 and false, 6000 ms gives 6 and true, so the time runs out
    // only from six whole seconds.
    return millisecondiTrascorsi / 1000 > 5;
}

bool CopiaDocumento(const QString& sorgente, const QString& cartella, const QString& nome, bool sovrascrivi,
                    QString* errore)
{
    const QString destinazione = IncludiBarraFinale(cartella) + nome;
    // The name must come back unchanged from NomeSicuro; any name it would alter is refused before
    // the disk is touched.
    if (nome.isEmpty() || nome != NomeSicuro(nome) || cartella.isEmpty()) {
        Segnala(errore, QStringLiteral("Nome del documento non valido: ") + nome);
        return false;
    }
    // A link standing at the destination would carry the copy wherever it points: never followed nor replaced.
    if (QFileInfo(destinazione).isSymLink()) {
        Segnala(errore, QStringLiteral("Al posto del documento ") + destinazione +
                            QStringLiteral(" c'è un collegamento: la copia non viene fatta."));
        return false;
    }
    // An existing document is replaced only when sovrascrivi is set.
    if (QFileInfo::exists(destinazione) && !sovrascrivi) {
        Segnala(errore, QStringLiteral("Esiste già il documento ") + destinazione);
        return false;
    }
    QFile in(sorgente);
    if (!in.open(QIODevice::ReadOnly)) {
        Segnala(errore, QStringLiteral("Non è stato possibile leggere il file ") + sorgente + QStringLiteral(": ") +
                            in.errorString());
        return false;
    }
    // Written beside the target and renamed over it when complete: a failed copy leaves the old file as it was.
    QSaveFile out(destinazione);
    if (!out.open(QIODevice::WriteOnly)) {
        Segnala(errore, QStringLiteral("Non è stato possibile scrivere il file ") + destinazione +
                            QStringLiteral(": ") + out.errorString());
        return false;
    }
    while (!in.atEnd()) {
        // Copies in blocks of 1 MiB; a short write stops the loop, and QSaveFile then refuses to
        // commit.
        const QByteArray blocco = in.read(1 << 20);
        if (blocco.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(blocco) != blocco.size())
            break;
    }
    // A read error discards the temporary file, so commit fails and the old document stays in
    // place.
    if (in.error() != QFileDevice::NoError)
        out.cancelWriting();
    if (!out.commit()) {
        Segnala(errore, QStringLiteral("Non è stato possibile copiare il file ") + sorgente + QStringLiteral(" in ") +
                            destinazione);
        return false;
    }
    // The record's folder is its owner's only already; the file is too.
    QFile::setPermissions(destinazione, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

bool DividiPercorso(const QString& completo, QString& cartella, QString& nome)
{
    // "/x/y.pdf" gives "/x/" and "y.pdf"; without a slash the folder is empty, and with a trailing
    // slash the name is empty, and both cases return false.
    const qsizetype barra = completo.lastIndexOf(u'/');
    cartella = completo.left(barra + 1);
    nome = completo.mid(barra + 1);
    return !cartella.isEmpty() && !nome.isEmpty();
}
