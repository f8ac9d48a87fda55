#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

// Where the database lies and how to reach it, as read from Impostazioni.xml.
struct ParametriConnessione
{
    QString database; // a file path (embedded engine) or "host:path" / "host/port:path" (Firebird server)
    QString utente;
    QString password;
};

// The program's one connection to its database ("dbErgalon"). Every statement runs on a short-lived SqlQuery
// bound to it. Each statement is committed on its own.
// It belongs to the application object and closes with it.
class TDataModuleErgalon : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* NomeConnessione = "dbErgalon";

    explicit TDataModuleErgalon(QObject* parent);
    ~TDataModuleErgalon() override;

    // Closes the connection and sets its parameters; the connection opens on the first statement or on apri().
    void preparaConnessione(const ParametriConnessione& parametri);
    bool apri(QString* errore = nullptr);
    void chiudi();
    bool aperta() const;

    // The connection, opened on first use when it was prepared and is closed.
    QSqlDatabase dbErgalon();
    const ParametriConnessione& parametri() const { return m_parametri; }

private:
    ParametriConnessione m_parametri;
};

// The process-wide data module, created on first use (an application object must exist).
TDataModuleErgalon& DataModule();

// True when the database text names a server ("host:path", "host/port:path"); a plain path is a file for the
// embedded engine.
bool EServerRemoto(const QString& database);

// The embedded engine takes over SIGINT and SIGTERM to shut itself down; after that no statement can run, so the
// program must end too. Call once at start: a stop signal then quits the application's event loops.
void UscitaSuArrestoMotore();
