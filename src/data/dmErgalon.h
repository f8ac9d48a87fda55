#pragma once

#include "services/DatabaseLaterale.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <cstdint>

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
    // Opens the connection; on failure *errore says why in plain Italian, followed by the engine's own reason.
    bool apri(QString* errore = nullptr);
    // Closes and opens the connection again with the same parameters (after the connection was lost).
    bool riapri(QString* errore = nullptr);
    // True when the open connection no longer reaches its database (server restarted or stopped, network down),
    // as the engine's error codes tell; *motivo gets the engine's reason.
    bool connessionePersa(QString* motivo = nullptr);
    // Counts the openings of the connection, so that a statement object made before the last one is remade.
    int generazione() const { return m_generazione; }
    // Why the last open failed (empty after a successful one).
    QString erroreApertura() const { return m_erroreApertura; }
    void chiudi();
    bool aperta() const;

    // The connection, opened on first use when it was prepared and is closed.
    QSqlDatabase dbErgalon();
    const ParametriConnessione& parametri() const { return m_parametri; }

private:
    ParametriConnessione m_parametri;
    QString m_erroreApertura;
    int m_generazione = 0;
};

// The process-wide data module, created on first use (an application object must exist).
TDataModuleErgalon& DataModule();

// The error text of a statement that failed because the archive could not be reached, even after reopening.
QString ArchivioIrraggiungibile(const QString& motivo);

// The text of a failed statement as the user reads it: a disk that is full (the archive's, or the server's
// temporary space) is said in Italian, with the engine's text after "Motivo: "; any other text is kept as it is.
QString SpiegaErroreMotore(const QString& testo);

// Why a database could not be opened: a plain Italian sentence for the common cases, then the engine's reason.
// Asks the engine itself (a second attempt through the client library), since the driver keeps only the text.
QString DiagnosiApertura(const ParametriConnessione& parametri, const QString& testoDriver);

// The embedded engine takes over SIGINT and SIGTERM to shut itself down; after that no statement can run, so the
// program must end too. Call once at start: a stop signal then quits the application's event loops.
void UscitaSuArrestoMotore();

// The embedded engine keeps its lock files in /tmp/firebird unless FIREBIRD_LOCK names another folder. Once
// Firebird's server or its tools have run there, that folder belongs to the firebird user and the engine of any
// other user fails ("operating system directive access failed"). So, when FIREBIRD_LOCK is not set, the program
// sets it to a folder of its user: "ergalon-firebird" in the runtime folder (/run/user/UID), owner-only. The
// archive file itself stays locked by the engine that opened it against any other process. Call at start, before
// the first database operation. Returns the folder in use; empty when the runtime folder cannot be used (the
// engine then keeps its default).
QString PreparaMotoreIncorporato();
