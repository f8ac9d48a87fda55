// The checks of the fitness rules before a certificate, for the most-visited athlete of the archive of a busy
// practice (100,000 records over ten years): his latest record checked as a competitive fitness certificate (the
// sport, the athlete, the record's exams) and as a non-competitive one (the ECG at rest looked for in all his
// records). Limit: 10 ms each (the best of seven rounds, wall time); the benchmark fails when it is missed, or when the
// athlete's records are read otherwise than through the athlete's index.
#include "BancoProva.h"

#include "data/Query.h"
#include "data/dmErgalon.h"
#include "rules/VerificheIdoneita.h"

#include <QApplication>
#include <cstdio>

namespace {
constexpr int Giri = 7;
constexpr double VerificaMassimoMs = 10;
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaBanco();
    if (ApriArchivioBanco().isEmpty())
        return 2;

    TCartellaDaVerificare cartella;
    int visite = 0;
    {
        SqlQuery q;
        if (!q.apri(QStringLiteral("SELECT FIRST 1 ATLETA_ID, COUNT(*) FROM CARTELLE GROUP BY ATLETA_ID ORDER BY 2 "
                                   "DESC")) ||
            !q.next()) {
            std::fprintf(stderr, "Atleta non trovato: %s\n", qPrintable(q.errore()));
            return 2;
        }
        cartella.idAtleta = q.intero(0);
        visite = q.intero(1);
        if (!q.apri(QStringLiteral("SELECT FIRST 1 ANNO, NUMERO, DATAVISITA, DATACHIUSURAVISITA, SPORT_ID, DOTTORE_ID, "
                                   "IDONEITASTRING, MESIVALIDITA FROM CARTELLE WHERE ATLETA_ID = %1 ORDER BY "
                                   "DATAVISITA DESC")
                        .arg(cartella.idAtleta)) ||
            !q.next()) {
            std::fprintf(stderr, "Cartella non trovata: %s\n", qPrintable(q.errore()));
            return 2;
        }
        cartella.anno = q.intero(0);
        cartella.numero = q.intero(1);
        cartella.dataVisita = q.data(2);
        cartella.dataChiusura = q.data(3);
        cartella.idSport = q.intero(4);
        cartella.idDottore = q.intero(5);
        cartella.idoneita = q.testo(6);
        cartella.mesiValidita = q.intero(7);
        // Every check in play: a table-B sport with age limits, an athlete above 60 with risk factors.
        if (!q.esegui(QStringLiteral("UPDATE SPORT SET TABELLAIDONEITA = 'B', ETAMINIMA = 8, ETAMASSIMA = 99 WHERE "
                                     "ID = %1")
                          .arg(cartella.idSport))) {
            std::fprintf(stderr, "Sport non aggiornato: %s\n", qPrintable(q.errore()));
            return 2;
        }
        cartella.fattoriRischio = true;
    }

    const QString storia = ComponiStoriaEcgRiposo(cartella.idAtleta, cartella.dataVisita);
    QString errore;
    const QString piano = PianoIstruzione(storia, &errore);
    std::printf("piano: %s\n", qPrintable(piano.isEmpty() ? errore : piano));
    const bool pianoFuori =
        !piano.contains(QStringLiteral("IDX_CARTELLE_ATLETA")) || !piano.contains(QStringLiteral("IDX_ESAMI_CARTELLA"));

    QList<Tempo> agonistici;
    QList<Tempo> nonAgonistici;
    qsizetype punti = 0;
    bool fallita = false;
    for (int giro = 0; giro < Giri; ++giro) {
        QList<PuntoIdoneita> trovati;
        agonistici << Cronometra([&] { fallita |= !VerificaIdoneita(cartella, tviCertificatoIdoneita, trovati); });
        punti = trovati.size();
        nonAgonistici << Cronometra(
            [&] { fallita |= !VerificaIdoneita(cartella, tviCertificatoNonAgonistico, trovati); });
        std::printf("giro %d: agonistico %.2f ms, non agonistico %.2f ms\n", giro + 1, agonistici.last().ms,
                    nonAgonistici.last().ms);
    }
    std::printf("\nControlli prima del certificato: atleta %d con %d cartelle, cartella %d/%d, %lld punti (il "
                "migliore di %d giri)\n",
                cartella.idAtleta, visite, cartella.numero, cartella.anno, static_cast<long long>(punti), Giri);
    const Tempo a = Migliore(agonistici);
    const Tempo n = Migliore(nonAgonistici);
    const bool fuoriA = StampaLimiteMs(36, "certificato agonistico", a.ms, VerificaMassimoMs,
                                       QStringLiteral("processore %1 ms; ").arg(a.cpuMs, 0, 'f', 2));
    const bool fuoriN = StampaLimiteMs(36, "certificato non agonistico", n.ms, VerificaMassimoMs,
                                       QStringLiteral("processore %1 ms; ").arg(n.cpuMs, 0, 'f', 2));
    const bool messaggi = StampaMessaggi();
    DataModule().chiudi();
    return EsitoBanco(fuoriA || fuoriN || pianoFuori || fallita || messaggi,
                      "limite superato, piano senza l'indice dell'atleta, lettura fallita o messaggio inatteso");
}
