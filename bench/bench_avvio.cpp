// From "Entra" to the main window's first rows, on the archive of a busy practice: the login's check of the account
// (the password's hash, slow on purpose), then the connection opened again as the start opens it and the window
// shown with the last twelve months' records; the first rows must be painted within 300 ms of "Entra" (the best of
// five rounds, wall time). The check of the account is printed apart too. For reference it prints when the whole start is over (schema check,
// print templates, backup reminder, the expiry note), which the user no longer waits for before seeing the list.
#include "BancoProva.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/ModelloCartelle.h"
#include "shell/Credenziali.h"
#include "shell/FormMain.h"
#include "shell/Login.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>

namespace {

constexpr int Giri = 5;
constexpr double PrimeRigheMassimoMs = 300;
const QString Utente = QStringLiteral("banco");
const QString Password = QStringLiteral("Avvio-2026");

// An account of its own for the login, and no backup reminder to answer (a benchmark shows no message).
bool PreparaAccesso()
{
    SqlQuery elimina, inserisci, backup;
    return elimina.esegui(QStringLiteral("DELETE FROM UTENTI WHERE USERNAME = ?"), {Utente}) &&
           inserisci.esegui(QStringLiteral("INSERT INTO UTENTI (ID, USERNAME, PSW, AMMINISTRATORE) VALUES "
                                           "(GEN_ID(SEQ_UTENTI, 1), ?, ?, 1)"),
                            {Utente, HashPassword(Password)}) &&
           backup.esegui(QStringLiteral("UPDATE SETTINGS SET ULTIMOBACKUP = CURRENT_DATE"));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    if (ApriArchivioBanco().isEmpty())
        return 2;
    if (!PreparaAccesso()) {
        std::printf("ERRORE: account del banco non creato\n");
        return 2;
    }
    const ParametriConnessione parametri = DataModule().parametri();

    QList<double> primeRighe, accessi, daEntra, resto;
    int righe = 0;
    for (int giro = 0; giro < Giri; ++giro) {
        TF_Main finestra; // made before the login, as the program makes it
        TF_Login login;
        login.MLE_User->setText(Utente);
        login.MLE_Password->setText(Password);
        login.show();
        Disegna();
        OsservaPrimeRighe osserva(finestra.ASG_Cartelle->viewport(), finestra.modelloCartelle());
        QElapsedTimer t;
        t.start();
        login.B_OKClick(); // "Entra"
        login.hide();
        const double accesso = t.nsecsElapsed() / 1e6;
        // What the start does once the login is accepted: the connection opened again, then the window.
        osserva.avvia();
        QElapsedTimer finestraAperta;
        finestraAperta.start();
        DataModule().chiudi();
        DataModule().preparaConnessione(parametri);
        QString errore;
        if (!DataModule().apri(&errore)) {
            std::printf("ERRORE: %s\n", qPrintable(errore));
            return 2;
        }
        finestra.MostraDopoAccesso();
        const double prime = osserva.ms() < 0 ? finestraAperta.nsecsElapsed() / 1e6 : osserva.ms();
        // The rest of the start, queued after the first rows, until nothing is left to do.
        Disegna();
        osserva.ferma();
        resto << finestraAperta.nsecsElapsed() / 1e6;
        accessi << accesso;
        primeRighe << prime;
        daEntra << accesso + prime;
        righe = finestra.modelloCartelle()->rowCount();
        std::printf("giro %d: controllo dell'accesso %.0f ms, prime righe a %.1f ms dall'accesso, avvio completo a "
                    "%.0f ms\n",
                    giro + 1, accesso, prime, resto.last());
        finestra.close();
    }
    {
        SqlQuery q;
        q.esegui(QStringLiteral("DELETE FROM UTENTI WHERE USERNAME = ?"), {Utente});
    }
    const double tPrime = Minimo(primeRighe);
    std::printf("\nAvvio dopo \"Entra\", %d righe nell'elenco (il migliore di %d giri)\n", righe, Giri);
    std::printf("  controllo dell'accesso (password)       : %8.1f ms\n", Minimo(accessi));
    std::printf("  prime righe disegnate dall'accesso      : %8.1f ms\n", tPrime);
    const bool superato =
        StampaLimiteMs(40, "prime righe disegnate da \"Entra\"", Minimo(daEntra), PrimeRigheMassimoMs);
    std::printf("  avvio completo (aggiornamento, modelli,\n    promemoria, avviso scadenze)          : %8.1f ms\n",
                Minimo(resto));
    const bool messaggi = StampaMessaggi();
    DataModule().chiudi();
    return EsitoBanco(superato || messaggi || righe == 0);
}
