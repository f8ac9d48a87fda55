// The record search on the archive of a busy practice: for typical searches (a letter, a surname, surname and name,
// a tax code, a number over every year, a year, a club, every record), how soon the first rows are painted after the
// search starts (at most 100 ms) and the whole result against the raw fetch of the search's own statement for the
// same rows (at most 1.2 times, the fetch counted as at least 100 ms: a search read in less is whole within 120 ms).
// The best of seven rounds; first rows in wall time, the ratio in the user-interface thread's processor time. Every
// statement the search runs must read the records and the athletes through an
// index (the engine's plan is checked): a plan that reads either table whole fails the run too.
#include "BancoProva.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/ModelloCartelle.h"
#include "records/RicercaCartelle.h"
#include "records/frmRicercaCartelle.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTableView>
#include <cstdio>

namespace {

constexpr double RapportoMassimo = 1.2;
constexpr double PrimeRigheMassimoMs = 100;
// The ratio is taken on at least this much raw fetch.
constexpr double FetchPerRapportoMs = 100;
constexpr int Giri = 7;

// The window's search, from its start to the last row shown.
Misura Ricerca(TF_RicercaCartelle& finestra, OsservaPrimeRighe& osserva)
{
    Misura m;
    finestra.modelloCartelle()->SostituisciRighe({});
    QApplication::processEvents();
    QElapsedTimer t;
    const double cpu = CpuMs();
    osserva.avvia();
    t.start();
    finestra.CercaCartelle(false);
    while (finestra.RicercaInCorso())
        QApplication::processEvents(QEventLoop::AllEvents);
    QApplication::processEvents(); // the view lays out and paints the last rows
    m.ms = t.nsecsElapsed() / 1e6;
    m.cpuMs = CpuMs() - cpu;
    osserva.ferma();
    m.primaRigaMs = osserva.ms() < 0 ? m.ms : osserva.ms();
    m.righe = 0;
    for (int r = 0; r < finestra.modelloCartelle()->rowCount(); ++r)
        m.righe += finestra.modelloCartelle()->numero(r) > 0;
    return m;
}

struct Caso
{
    const char* nome;
    FiltroCartelle filtro;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    const QString archivio = ApriArchivioBanco();
    if (archivio.isEmpty())
        return 2;

    // The searches: the athlete of the newest record gives a surname, a "surname name" and a tax code.
    QString cognome, nome, codiceFiscale;
    int annoRecente = 0, societa = 0;
    {
        SqlQuery q;
        q.apri(QStringLiteral("SELECT FIRST 1 A.COGNOME, A.NOME, A.CODICEFISCALE, C.ANNO, C.SOCIETA_ID FROM CARTELLE C "
                              "JOIN ATLETI A ON A.ID = C.ATLETA_ID ORDER BY C.ANNO DESC, C.NUMERO DESC"));
        q.next();
        cognome = q.testo(0);
        nome = q.testo(1);
        codiceFiscale = q.testo(2);
        annoRecente = q.intero(3);
        societa = qMax(q.intero(4), 1);
    }
    const auto filtro = [](const QString& testo, int numero = 0, int anno = 0, int idSocieta = 0) {
        FiltroCartelle f;
        f.testoAtleta = testo;
        f.numero = numero;
        f.anno = anno;
        f.idSocieta = idSocieta;
        return f;
    };
    const QList<Caso> casi = {
        {"una lettera del cognome", filtro(cognome.left(1))},
        {"tre lettere del cognome", filtro(cognome.left(3))},
        {"cognome", filtro(cognome)},
        {"cognome e nome", filtro(cognome + u' ' + nome)},
        {"codice fiscale", filtro(codiceFiscale)},
        {"numero, ogni anno", filtro(QString(), 5)},
        {"anno precedente", filtro(QString(), 0, annoRecente - 1)},
        {"societa", filtro(QString(), 0, 0, societa)},
        {"tutte le cartelle", filtro(QString())},
    };

    // The plans first: every statement any of these searches can run.
    static const QRegularExpression senzaIndice(QStringLiteral("\\b(CARTELLE|ATLETI) NATURAL\\b"));
    int esito = 0;
    QString errore;
    for (const Caso& c : casi) {
        for (const TIstruzioneSql& i : IstruzioniPossibiliRicerca(c.filtro)) {
            const QString piano = PianoIstruzione(i.sql, &errore);
            if (piano.isEmpty() || senzaIndice.match(piano).hasMatch()) {
                std::printf("ERRORE: %s senza indice:\n  %s\n  %s\n", c.nome, qPrintable(i.sql),
                            qPrintable(piano.isEmpty() ? errore : piano));
                esito = 1;
            }
        }
    }

    TF_RicercaCartelle finestra;
    finestra.resize(1280, 800);
    finestra.show();
    QApplication::processEvents();
    OsservaPrimeRighe osserva(finestra.findChild<QTableView*>(QStringLiteral("ASG_Cartelle"))->viewport(),
                              finestra.modelloCartelle());
    auto* testo = finestra.findChild<TML_Edit*>(QStringLiteral("MLE_CercaAtleta"));
    auto* numero = finestra.findChild<TML_Edit*>(QStringLiteral("MLE_Numero"));
    auto* anno = finestra.findChild<TML_Edit*>(QStringLiteral("MLE_Anno"));
    auto* club = finestra.findChild<QComboBox*>(QStringLiteral("MLCB_Societa"));
    finestra.CaricaListe();

    std::printf("\nRicerca cartelle su %s (il migliore di %d giri per misura; tempi in ms, reale e processore)\n",
                qPrintable(archivio), Giri);
    std::printf("  %-24s %6s %8s %15s %7s %15s %6s\n", "ricerca", "righe", "guida", "lettura grezza", "prime", "intera",
                "rapp.");
    const TIstruzioneSql tutte = ComponiQueryRicercaCartelle(casi.last().filtro, tgrCartelle);
    LetturaGrezza(tutte.sql, tutte.valori); // warms the engine's cache
    // An argument runs only the searches whose name contains it (for a profile of one).
    const QString solo = app.arguments().value(1);
    for (const Caso& c : casi) {
        if (!QString::fromUtf8(c.nome).contains(solo))
            continue;
        testo->setText(c.filtro.testoAtleta);
        numero->setText(QString::number(c.filtro.numero));
        anno->setText(QString::number(c.filtro.anno));
        club->setCurrentIndex(club->findData(c.filtro.idSocieta));
        TIstruzioneSql istruzione;
        if (!IstruzioneRicercaCartelle(c.filtro, istruzione, &errore)) {
            std::printf("ERRORE: %s: %s\n", c.nome, qPrintable(errore));
            esito = 1;
            continue;
        }
        const bool perAtleti = istruzione.sql.contains(QStringLiteral("FROM ATLETI"));
        QList<double> grezza, grezzaCpu, prime, intera, interaCpu;
        int righeGrezza = 0, righe = 0;
        for (int giro = 0; giro < Giri; ++giro) {
            const Misura g = LetturaGrezza(istruzione.sql, istruzione.valori);
            const Misura r = Ricerca(finestra, osserva);
            grezza << g.ms;
            grezzaCpu << g.cpuMs;
            prime << r.primaRigaMs;
            intera << r.ms;
            interaCpu << r.cpuMs;
            righeGrezza = g.righe;
            righe = r.righe;
        }
        const double tPrime = Minimo(prime);
        const double tGrezza = Minimo(grezza);
        const double tIntera = Minimo(intera);
        // The ratio on the user-interface thread's processor time: the embedded engine works on that thread (idle,
        // the fetch's wall and processor times agree), and other processes on a shared machine, which stretch the wall
        // times by half from one round to the next, do not inflate it.
        const double rapporto = Minimo(interaCpu) / qMax(Minimo(grezzaCpu), FetchPerRapportoMs);
        std::printf("  %-24s %6d %8s %7.1f %7.1f %7.1f %7.1f %7.1f %6.2f\n", c.nome, righe,
                    perAtleti ? "atleti" : "cartelle", tGrezza, Minimo(grezzaCpu), tPrime, tIntera, Minimo(interaCpu),
                    rapporto);
        if (righe != righeGrezza) {
            std::printf("ERRORE: %s: la finestra mostra %d righe, la query ne dà %d\n", c.nome, righe, righeGrezza);
            esito = 1;
        }
        if (tPrime > PrimeRigheMassimoMs) {
            std::printf("ERRORE: %s: le prime righe compaiono dopo %.0f ms\n", c.nome, PrimeRigheMassimoMs);
            esito = 1;
        }
        // A result read in a few milliseconds costs the window a repaint or two more than its fetch, which no ratio
        // can hold: the ratio is taken on at least 100 ms of fetch (such a search is whole within 120 ms).
        if (rapporto > RapportoMassimo) {
            std::printf("ERRORE: %s: la ricerca supera %.2f volte la lettura grezza (di almeno %.0f ms)\n", c.nome,
                        RapportoMassimo, FetchPerRapportoMs);
            esito = 1;
        }
    }
    std::printf("  limiti: prime righe %.0f ms; intera / lettura grezza (contata almeno %.0f ms) %.2f\n",
                PrimeRigheMassimoMs, FetchPerRapportoMs, RapportoMassimo);
    if (StampaMessaggi())
        esito = 1;
    finestra.close();
    DataModule().chiudi();
    return esito;
}
