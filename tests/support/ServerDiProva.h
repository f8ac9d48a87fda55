#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real Firebird 3 server for one test (Debian's firebird3.0-server), started by the fixture itself: the server
// binary on 127.0.0.1 with a free private port, its own firebird.conf, lock folder and security database (made
// with the engine's own isql, SYSDBA with the program's default password), all in a private temporary folder.
// No systemd, no system folders. The destructor stops it, also when the test fails; should the test process die,
// the kernel ends the server with it.
//
//   ServerDiProva server;
//   if (!server.avviato())
//       QSKIP(qPrintable(server.motivo()));
//   const QString db = server.nuovoDatabase();          // "127.0.0.1/porta:/tmp/…/Ergalon.fdb"
//   DataModule().preparaConnessione({db, "SYSDBA", "brightowl"});
//   server.riavvia();                                   // every open connection is now lost
class ServerDiProva
{
public:
    // Starts the server; avviato() tells whether it runs, motivo() why not.
    ServerDiProva();
    ~ServerDiProva();
    ServerDiProva(const ServerDiProva&) = delete;
    ServerDiProva& operator=(const ServerDiProva&) = delete;

    bool avviato() const;
    QString motivo() const { return m_motivo; }
    int porta() const { return m_porta; }
    QString cartella() const { return m_dir.path(); }

    // Starts a stopped server on the same port; true once it accepts connections.
    bool avvia();
    // Stops the server (SIGTERM, SIGKILL after 10 s; brusco: SIGKILL at once, as a power cut).
    void ferma(bool brusco = false);
    bool riavvia(bool brusco = false);

    // A new database served by this server: a copy of the model database (tests/support/DatabaseDiProva.h) in the
    // server's folder; the text is the program's "host/port:path" form. Empty (see motivo()) on failure.
    QString nuovoDatabase(const QString& nome = QStringLiteral("Ergalon.fdb"));
    // The same for a copy of the database file origine (a benchmark's archive).
    QString copiaDatabase(const QString& origine, const QString& nome);

private:
    bool prepara();
    bool scriviConfigurazione(); // on a new free port
    bool inAscolto(int attesaMs) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    QString m_motivo;
    int m_porta = 0;
};
