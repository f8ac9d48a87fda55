#pragma once

#include <QDomDocument>
#include <QString>

// Impostazioni.xml, beside the executable:
//   <impostazioni><database>path</database><utente>…</utente><password>…</password></impostazioni>
// "database" is the database file path, or "host:path" / "host/port:path" for a Firebird server. "utente" and
// "password" are the database account; both are optional and default to the engine's standard account.
class TXMLImpostazioni
{
public:
    static constexpr const char* UtenteDefault = "SYSDBA";
    static constexpr const char* PasswordDefault = "brightowl";

    explicit TXMLImpostazioni(QDomDocument documento);

    QString database() const { return testo(QStringLiteral("database")); }
    void setDatabase(const QString& valore) { setTesto(QStringLiteral("database"), valore); }
    QString utente() const;
    QString password() const;
    void setUtente(const QString& valore) { setTesto(QStringLiteral("utente"), valore); }
    void setPassword(const QString& valore) { setTesto(QStringLiteral("password"), valore); }

    // The root element's XML text on one line, without the XML declaration.
    QString xml() const;

private:
    QString testo(const QString& elemento) const;
    void setTesto(const QString& elemento, const QString& valore);

    QDomDocument m_doc;
    QDomElement m_radice;
};

// The executable's folder with its trailing "/". Tests may point it elsewhere.
QString CartellaEseguibile();
void ImpostaCartellaEseguibile(const QString& cartella);

// Database/Ergalon.fdb under the executable's folder.
QString PathDatabaseDefault();
QString PathImpostazioni();

// Writes the text as the single line of a new file (owner-only permissions, it holds the database password).
bool ScriviFileTesto(const QString& testo, const QString& nomeFile, QString* errore = nullptr);
// Loads the file and binds its root element "impostazioni"; false with the reason when it is unreadable,
// malformed or has another root.
bool LeggiImpostazioni(const QString& nomeFile, TXMLImpostazioni* impostazioni, QString* errore);
TXMLImpostazioni NuoveImpostazioni();
