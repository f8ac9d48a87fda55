#include "receipts/EsportazioneTerminale.h"

#include "data/Aggiornamento.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "receipts/SistemaTS.h"
#include "shell/Avvio.h"
#include "shell/Credenziali.h"
#include "shell/Impostazioni.h"
#include "shell/MLMessage.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {
void Scrivi(const QString& testo)
{
    std::fputs(testo.toLocal8Bit().constData(), stderr);
}

QString Leggi(const QString& domanda, bool nascosta)
{
    const bool terminale = ::isatty(STDIN_FILENO);
    termios prima{};
    if (terminale) {
        Scrivi(domanda);
        if (nascosta) {
            ::tcgetattr(STDIN_FILENO, &prima);
            termios muta = prima;
            muta.c_lflag &= ~tcflag_t(ECHO);
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &muta);
        }
    }
    QByteArray letta;
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        letta.append(char(c));
    if (terminale && nascosta) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &prima);
        Scrivi(QStringLiteral("\n"));
    }
    if (letta.endsWith('\r'))
        letta.chop(1);
    const QString testo = QString::fromUtf8(letta);
    letta.fill('\0');
    return testo;
}

// An administrator's account, its password checked as the login does (one answer for a wrong name or password).
bool Amministratore(const QString& utente, const QString& password)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT PSW, AMMINISTRATORE FROM UTENTI WHERE USERNAME = ?"), {utente}) || !q.next())
        return false;
    return VerificaPassword(password, q.testo(0)) && q.intero(1) == 1;
}
} // namespace

int EsportaSistemaTSDaTerminale(int anno, int medico, const QString& cartella)
{
    // The start-up up to the login, its messages collected and written on standard error.
    TestMessaggi::attiva();
    SoloPreparazione() = true;
    QString utenteAvvio, percorso;
    AvvioProgramma(utenteAvvio, percorso);
    SoloPreparazione() = false;
    QStringList messaggi;
    for (const TestMessaggi::Mostrato& m : TestMessaggi::mostrati())
        messaggi << m.testo;
    // The start stops before the login, with the archive closed: opened here as the login would.
    TXMLImpostazioni impostazioni = NuoveImpostazioni();
    QString errore;
    if (!PercorsoArchivio().isEmpty() && LeggiImpostazioni(PathImpostazioni(), &impostazioni, &errore)) {
        DataModule().preparaConnessione({PercorsoArchivio(), impostazioni.utente(), impostazioni.password()});
        if (!DataModule().apri(&errore))
            messaggi << errore;
    }
    if (DataModule().dbErgalon().isOpen())
        messaggi << AggiornaDatabase();
    TestMessaggi::disattiva();
    for (const QString& m : std::as_const(messaggi))
        Scrivi(m + u'\n');
    if (!DataModule().dbErgalon().isOpen()) {
        Scrivi(QStringLiteral("Archivio non aperto: nessun file scritto.\n"));
        return 1;
    }
    const QString utente = Leggi(QStringLiteral("Utente: "), false);
    const QString password = Leggi(QStringLiteral("Password: "), true);
    if (!Amministratore(utente, password)) {
        Scrivi(QStringLiteral("Utente o password non corretti, o l'utente non è un amministratore.\n"));
        return 1;
    }
    TInvioTS invio;
    if (!PreparaInvioTS(anno, medico, invio, &errore)) {
        Scrivi(QStringLiteral("Ricevute non lette: ") + errore + u'\n');
        return 1;
    }
    for (const TEsclusaTS& e : std::as_const(invio.escluse))
        Scrivi(QStringLiteral("Ricevuta %1 non inviata: %2\n").arg(e.ricevuta.numeroTesto(), e.motivo));
    if (invio.documenti.isEmpty()) {
        Scrivi(QStringLiteral("Nessuna ricevuta da inviare per il %1 (%2 già inviate).\n")
                   .arg(anno)
                   .arg(invio.giaInviate));
        return 0;
    }
    TEsitoInvioTS esito;
    if (!EsportaSistemaTS(invio, cartella, esito, &errore)) {
        Scrivi(errore + u'\n');
        for (const QString& e : std::as_const(esito.errori))
            Scrivi(e + u'\n');
        return 1;
    }
    for (const QString& f : std::as_const(esito.file))
        std::printf("%s\n", f.toLocal8Bit().constData());
    Scrivi(QStringLiteral("Scritti i dati di %1 ricevute.\n").arg(esito.documenti));
    return 0;
}
