#pragma once

#include <QDomDocument>
#include <QString>

// Impostazioni.xml (where it lies: PosizioneDati below):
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

// Where this run's configuration file and data lie.
struct PosizioneDati
{
    QString impostazioni; // the Impostazioni.xml read, or written at the first start
    // The data folder, with its trailing "/": the default archive (Database/Ergalon.fdb), the documents root set at
    // the first start, the work folder of the statistics, and the base of a relative database path.
    QString cartella;
    bool cartelleUtente = false; // the user's own configuration and data folders
};

// Chooses, in this order:
// 1. the file named on the command line (--config), with the data beside it;
// 2. Impostazioni.xml beside the executable (a portable copy, say on a USB stick), with the data beside it;
// 3. Impostazioni.xml in the user's configuration folder, the data in the user's data folder
//    (~/.config/Ergalon, ~/.local/share/Ergalon). Naming that same file with --config changes nothing.
// When the user's folders are unknown (no home folder), the executable's folder serves as in 2.
PosizioneDati ScegliPosizione(const QString& fileIndicato, const QString& cartellaEseguibile,
                              const QString& configurazioneUtente, const QString& datiUtente);
// This run's choice: the file set by ImpostaFileConfigurazione, CartellaEseguibile() and the user's folders of
// the system (XDG_CONFIG_HOME, XDG_DATA_HOME).
PosizioneDati Posizione();
// The file named with --config (made absolute from the current folder now); empty: none.
void ImpostaFileConfigurazione(const QString& file);
// Posizione().cartella.
QString CartellaDati();
// Creates the folder of the configuration file and the data folder where missing, readable by their owner only
// (they will hold the database password and patient data). False with the reason.
bool CreaCartelleDati(const PosizioneDati& posizione, QString* errore);

// Database/Ergalon.fdb under the data folder.
QString PathDatabaseDefault();
QString PathImpostazioni();

// Writes the text as the single line of a new file (owner-only permissions, it holds the database password).
bool ScriviFileTesto(const QString& testo, const QString& nomeFile, QString* errore = nullptr);
// Loads the file and binds its root element "impostazioni"; false with the reason when it is unreadable,
// malformed or has another root.
bool LeggiImpostazioni(const QString& nomeFile, TXMLImpostazioni* impostazioni, QString* errore);
TXMLImpostazioni NuoveImpostazioni();
