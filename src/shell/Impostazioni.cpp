#include "shell/Impostazioni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
QString& CartellaForzata()
{
    static QString c;
    return c;
}
} // namespace

TXMLImpostazioni::TXMLImpostazioni(QDomDocument documento) : m_doc(std::move(documento))
{
    m_radice = m_doc.documentElement();
}

QString TXMLImpostazioni::utente() const
{
    const QString u = testo(QStringLiteral("utente"));
    return u.isEmpty() ? QString::fromLatin1(UtenteDefault) : u;
}

QString TXMLImpostazioni::password() const
{
    const QDomElement e = m_radice.firstChildElement(QStringLiteral("password"));
    return e.isNull() ? QString::fromLatin1(PasswordDefault) : e.text();
}

QString TXMLImpostazioni::testo(const QString& elemento) const
{
    return m_radice.firstChildElement(elemento).text();
}

void TXMLImpostazioni::setTesto(const QString& elemento, const QString& valore)
{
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
    CartellaForzata() = cartella.isEmpty() || cartella.endsWith(u'/') ? cartella : cartella + u'/';
}

QString PathDatabaseDefault()
{
    return CartellaEseguibile() + QStringLiteral("Database/Ergalon.fdb");
}

QString PathImpostazioni()
{
    return CartellaEseguibile() + QStringLiteral("Impostazioni.xml");
}

bool ScriviFileTesto(const QString& testo, const QString& nomeFile, QString* errore)
{
    QSaveFile f(nomeFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        if (errore)
            *errore = f.errorString();
        return false;
    }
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
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    doc.appendChild(doc.createElement(QStringLiteral("impostazioni")));
    return TXMLImpostazioni(doc);
}
