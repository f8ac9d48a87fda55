/*
 * Creates folders readable only by their owner and turns arbitrary texts into single file or
 * folder names. CreaCartellaRiservata cleans the path and delegates to CreaCartelleRiservate,
 * which builds the missing folders outermost first. NomeSicuro replaces forbidden characters,
 * hides no names behind a leading dot, and caps the length in UTF-8 bytes, adding a hash of the
 * text when it has to cut.
 */
#include "services/FileRiservati.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

bool CarattereVietato(char32_t c)
{
    switch (c) {
    case U'/':
    case U'\\':
    case U':':
    case U'*':
    case U'?':
    case U'"':
    case U'<':
    case U'>':
    case U'|':
        return true;
    default:
        break;
    }
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString NonCreata(const QString& cartella)
{
    return QStringLiteral("Non è stato possibile creare la cartella ") + cartella + QStringLiteral(" .");
}

} // namespace

QString IncludiBarraFinale(const QString& percorso)
{
    if (percorso.isEmpty() || percorso.endsWith(u'/'))
        return percorso;
    return percorso + u'/';
}

QString CreaCartelleRiservate(const QString& cartella)
{
    QStringList mancanti;
    QFileInfo f(cartella);
    // Climbs until an existing folder or the root; the last test stops the climb when a path is
    // its own parent. Example: for "/a/b/c" with only "/a" existing, mancanti becomes ["/a/b",
    // "/a/b/c"].
    while (!f.exists() && !f.isRoot() && f.absoluteFilePath() != f.absolutePath()) {
        mancanti.prepend(f.absoluteFilePath());
        f = QFileInfo(f.absolutePath());
    }
    // Each folder is restricted right after it is made; folders that already existed keep their
    // permissions, and those made before a failure stay.
    for (const QString& c : mancanti) {
        if (!QDir().mkdir(c) ||
            !QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            return c;
    }
    return QString();
}

bool CreaCartellaRiservata(const QString& percorso, QString* errore)
{
    // cleanPath removes a final "/" and resolves "..", so the climb above works on real parent
    // folders.
    const QString cartella = QDir::cleanPath(percorso);
    if (const QString mancata = CreaCartelleRiservate(cartella); !mancata.isEmpty()) {
        if (errore)
            *errore = NonCreata(mancata);
        return false;
    }
    // A path that exists as a file creates nothing and fails here, reported under the path as
    // given.
    if (!QFileInfo(cartella).isDir()) {
        if (errore)
            *errore = NonCreata(percorso);
        return false;
    }
    return true;
}

QString NomeSicuro(const QString& testo)
{
    // Composed form first, so that "e" plus a combining accent is one character both for the tests
    // and for the hash.
    const QString composto = testo.normalized(QString::NormalizationForm_C);
    QString nome;
    nome.reserve(composto.size());
    for (char32_t c : composto.toUcs4()) {
        if (CarattereVietato(c))
            nome += u'_';
        else
            nome += QString::fromUcs4(&c, 1);
    }
    // Turns "." into "_" and ".." into "_.", so neither names the current or parent folder.
    if (nome.startsWith(u'.'))
        nome[0] = u'_';
    if (nome.toUtf8().size() <= LunghezzaMassimaNome)
        return nome;

    // Cut at a whole character, leaving room for "~" and eight hex digits of the whole text's hash.
    const QString impronta =
        QString::fromLatin1(QCryptographicHash::hash(composto.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
    // 200 − 1 − 8 = 191 bytes for the kept text. Example: 300 "a" give 191 "a", "~" and eight hex
    // digits, exactly 200 bytes; a two-byte letter that would reach 192 is dropped whole.
    const int spazio = LunghezzaMassimaNome - 1 - int(impronta.size());
    QString tagliato;
    int byte = 0;
    for (char32_t c : nome.toUcs4()) {
        const QString carattere = QString::fromUcs4(&c, 1);
        byte += int(carattere.toUtf8().size());
        if (byte > spazio)
            break;
        tagliato += carattere;
    }
    return tagliato + u'~' + impronta;
}
