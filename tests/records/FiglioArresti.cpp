// Child process of the crash test: runs one action of several statements on a database and dies (as a power
// cut or a kill would end the program) right before the chosen statement of the action.
//   figlio_arresti <database> <action> <statement>
// statement: 1 and up to die before that statement of the action ("COMMIT" counts as one), 0 to let the action
// end, -1 to run only the preparation of the action. Exit code: 0 done, 9 died on purpose, else failed.
#include "data/Costanti.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/Cartelle.h"
#include "records/DuplicaCartella.h"
#include "records/EsamiCartella.h"
#include "shell/Impostazioni.h"

#include <QCoreApplication>
#include <QTextStream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {
constexpr int Anno = 2026;

struct Azione
{
    std::function<bool(QString&)> preparazione; // runs unwatched
    std::function<bool(QString&)> azione;       // dies at the chosen statement
};

Azione Trova(const QString& nome, int& numeroNuovo)
{
    const auto nulla = [](QString&) { return true; };
    const auto nuova = [&numeroNuovo](QString& e) {
        return InserisciCartella(Anno, DefaultCartella(), TSettingsDefault(), numeroNuovo, e);
    };
    if (nome == QStringLiteral("nuova cartella"))
        return {nulla, nuova};
    if (nome == QStringLiteral("esami obbligatori"))
        return {nulla, [](QString& e) { return CreaEsamiObbligatori(2, Anno, 1, e); }};
    if (nome == QStringLiteral("crea esame"))
        return {nulla,
                [](QString& e) { return CreaEsameCartella(QStringLiteral("Spirometria"), false, 2, Anno, e) > 0; }};
    if (nome == QStringLiteral("elimina esame")) {
        // Record 1's spirometry, whatever key it was given.
        auto id = std::make_shared<int>(0);
        return {[id](QString& e) {
                    SqlQuery q;
                    if (!q.apri(QStringLiteral("SELECT ID FROM ESAMI WHERE CARTELLA_NUMERO = 1 AND CARTELLA_ANNO = ") +
                                QString::number(Anno) + QStringLiteral(" AND DESCRIZIONE = 'Spirometria'")) ||
                        !q.next()) {
                        e = QStringLiteral("spirometria non trovata ") + q.errore();
                        return false;
                    }
                    *id = q.intero(0);
                    return true;
                },
                [id](QString& e) { return EliminaEsame(*id, &e); }};
    }
    if (nome == QStringLiteral("elimina cartella"))
        return {nulla, [](QString& e) { return EliminaCartellaConEsami(1, Anno, &e); }};
    if (nome == QStringLiteral("duplica cartella"))
        return {nulla, [&numeroNuovo](QString& e) { return DuplicaCartella(Anno, 1, Anno, numeroNuovo, e); }};
    if (nome == QStringLiteral("annulla nuova"))
        return {[&numeroNuovo, nuova](QString& e) { return nuova(e) && CreaEsamiObbligatori(numeroNuovo, Anno, 1, e); },
                [&numeroNuovo](QString& e) { return EliminaCartellaConEsami(numeroNuovo, Anno, &e); }};
    return {};
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    QTextStream err(stderr);
    if (argomenti.size() != 4) {
        err << "uso: figlio_arresti <database> <azione> <istruzione>\n";
        return 2;
    }
    DataModule().preparaConnessione({argomenti.at(1), QString::fromLatin1(TXMLImpostazioni::UtenteDefault),
                                     QString::fromLatin1(TXMLImpostazioni::PasswordDefault)});
    QString errore;
    if (!DataModule().apri(&errore)) {
        err << errore << '\n';
        return 2;
    }
    int numeroNuovo = 0;
    const Azione a = Trova(argomenti.at(2), numeroNuovo);
    if (!a.azione) {
        err << "azione sconosciuta\n";
        return 2;
    }
    if (!a.preparazione(errore)) {
        err << errore << '\n';
        return 3;
    }
    const int fine = argomenti.at(3).toInt();
    if (fine < 0)
        return 0;
    int istruzioni = 0;
    SqlQuery::ImpostaSonda([&istruzioni, fine](const QString&) {
        if (++istruzioni == fine)
            _exit(9);
    });
    if (!a.azione(errore)) {
        err << errore << '\n';
        return 4;
    }
    return 0;
}
