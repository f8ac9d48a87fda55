#include "records/Cartelle.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"

namespace {
// Tries at a new number when other workstations keep taking the same one first.
constexpr int TentativiNumero = 5;
} // namespace

QString MessaggioEsitoSalvataggio(TEsitoSalvataggio esito)
{
    switch (esito) {
    case tesModificataAltrove:
        return QStringLiteral("La cartella è stata modificata da un'altra postazione dopo che è stata aperta qui: "
                              "i dati non sono stati salvati, per non cancellare quelle modifiche.\r\n"
                              "Quanto inserito resta nella finestra: annotarlo, chiudere con \"Annulla\" e riaprire "
                              "la cartella.");
    case tesEliminataAltrove:
        return QStringLiteral("La cartella è stata eliminata da un'altra postazione dopo che è stata aperta qui: "
                              "i dati non possono essere salvati.\r\n"
                              "Quanto inserito resta nella finestra finché non la si chiude.");
    case tesSalvata:
    case tesErrore:
        break;
    }
    return QString();
}

int ProssimoNumeroCartella(int anno, QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT MAX(NUMERO) FROM CARTELLE WHERE ANNO = ") + QString::number(anno))) {
        if (errore)
            *errore = q.errore();
        return -1;
    }
    if (!q.next() || q.query().isNull(0))
        return 1;
    return q.intero(0) + 1;
}

QString ComponiInsertCartella(int numero, int anno, const QDate& oggi, const DefaultCartella& valori,
                              const TSettingsDefault& testi)
{
    const QStringList campi = {
        QString::number(numero),
        QString::number(anno),
        DataSQL(oggi),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QStringLiteral("0"),
        QString::number(valori.idAttivitaSvolta),
        QString::number(valori.idMenarca),
        QString::number(valori.idCiclo),
        QString::number(valori.idGruppoSanguigno),
        QString::number(valori.idFumo),
        QString::number(valori.idAlcol),
        QString::number(valori.idLivello),
        QString::number(valori.idTempo),
        QString::number(valori.idVolteSettimana),
        QString::number(valori.idDurata),
        QuotaSQL(testi.AnamnesiFamiliare.toString()),
        QuotaSQL(testi.AnamnesiFisiologica.toString()),
        QuotaSQL(testi.Infortuni.toString()),
        QuotaSQL(testi.InterventiChirurgici.toString()),
        QuotaSQL(testi.MalattieRicoveri.toString()),
        QuotaSQL(testi.SintomiAttuali.toString()),
        QuotaSQL(testi.TerapieInAtto.toString()),
    };
    return QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                          "ATLETA_ID, SPORT_ID, DOTTORE_ID, ATTIVITASVOLTA_ID, MENARCA_ID, CICLO_ID, "
                          "GRUPPOSANGUIGNO_ID, FUMO_ID, ALCOL_ID, LIVELLO_ID, TEMPO_ID, VOLTESETTIMANA_ID, "
                          "DURATAORE_ID, ANAMNESIFAMILIARE, ANAMNESIFISIOLOGICA, INFORTUNI, INTERVENTICHIRURGICI, "
                          "MALATTIERICOVERI, SINTOMIATTUALI, TERAPIEINATTO) VALUES (") +
           campi.join(QStringLiteral(", ")) + u')';
}

QString ComponiUpdateCartella(const DatiCartella& d)
{
    const auto n = [](int v) { return QString::number(v); };
    // The key is written from the validated integers, not from the edits' texts.
    return QStringLiteral("UPDATE CARTELLE SET  DATAVISITA = ") + DataSQL(d.dataVisita) +
           QStringLiteral(", ATLETA_ID = ") + n(d.idAtleta) + QStringLiteral(", SOCIETA_ID = ") + n(d.idSocieta) +
           QStringLiteral(", SPORT_ID = ") + n(d.idSport) + QStringLiteral(", MESIVALIDITA = ") + n(d.mesiValidita) +
           QStringLiteral(", ULTERIORISPORT = ") + QuotaSQL(d.ulterioriSport) + QStringLiteral(", DOTTORE_ID = ") +
           n(d.idDottore) + QStringLiteral(", ASL_ID = ") + n(d.idAsl) + QStringLiteral(", STATOPAGAMENTOSTRING = ") +
           QuotaSQL(d.statoPagamento) + QStringLiteral(", IMPORTO = ") + RealeSQL(d.importo) +
           QStringLiteral(", IDONEITASTRING = ") + QuotaSQL(d.idoneita) + QStringLiteral(", DATACHIUSURAVISITA = ") +
           DataSQL(d.dataChiusura) + QStringLiteral(", PRIMAVISITA =  ") + n(BoolToInt(d.primaVisita)) +
           QStringLiteral(", ANNOVISITAPRECEDENTE = ") + n(d.annoPrimaVisita) +
           QStringLiteral(", VISITAPRECEDENTEESEGUITAPRESSO = ") + QuotaSQL(d.luogoPrimaVisita) +
           QStringLiteral(", DESCRIZIONENONIDONEITA = ") + QuotaSQL(d.note) + QStringLiteral(", LIVELLO_ID = ") +
           n(d.idLivello) + QStringLiteral(", TEMPO_ID = ") + n(d.idTempo) + QStringLiteral(", VOLTESETTIMANA_ID = ") +
           n(d.idVolteSettimana) + QStringLiteral(", DURATAORE_ID = ") + n(d.idDurata) +
           QStringLiteral(", ANAMNESIFAMILIARE = ") + QuotaSQL(d.anamnesiFamiliare) +
           QStringLiteral(", ANAMNESIFISIOLOGICA = ") + QuotaSQL(d.anamnesiFisiologica) +
           QStringLiteral(", ATTIVITASVOLTA_ID = ") + n(d.idAttivitaSvolta) + QStringLiteral(", MENARCA_ID = ") +
           n(d.idMenarca) + QStringLiteral(", CICLO_ID = ") + n(d.idCiclo) + QStringLiteral(", GRUPPOSANGUIGNO_ID = ") +
           n(d.idGruppoSanguigno) + QStringLiteral(", FUMO_ID = ") + n(d.idFumo) + QStringLiteral(", ALCOL_ID = ") +
           n(d.idAlcol) + QStringLiteral(", INFORTUNI = ") + QuotaSQL(d.infortuni) +
           QStringLiteral(", INTERVENTICHIRURGICI = ") + QuotaSQL(d.interventiChirurgici) +
           QStringLiteral(", MALATTIERICOVERI = ") + QuotaSQL(d.malattieRicoveri) +
           QStringLiteral(", SINTOMIATTUALI = ") + QuotaSQL(d.sintomiAttuali) + QStringLiteral(", TERAPIEINATTO = ") +
           QuotaSQL(d.terapieInAtto) + QStringLiteral(" WHERE ANNO = ") + n(d.anno) + QStringLiteral(" AND NUMERO = ") +
           n(d.numero);
}

bool InserisciCartella(int anno, const DefaultCartella& valori, const TSettingsDefault& testi, int& numero,
                       QString& errore)
{
    for (int tentativo = 1;; ++tentativo) {
        // The number is read and written in one transaction: another workstation that wrote it in between makes
        // the INSERT fail on the key, and the next try reads the numbers as they are then.
        TransazioneSql transazione;
        if (!transazione.avviata()) {
            errore = transazione.errore();
            return false;
        }
        const int prossimo = ProssimoNumeroCartella(anno, &errore);
        if (prossimo < 0)
            return false;
        SqlQuery q;
        if (q.esegui(ComponiInsertCartella(prossimo, anno, Orologio::Oggi(), valori, testi))) {
            if (!transazione.conferma()) {
                errore = transazione.errore();
                return false;
            }
            numero = prossimo;
            return true;
        }
        if (!q.chiaveDuplicata()) {
            errore = q.errore();
            return false;
        }
        if (tentativo == TentativiNumero) {
            errore = QStringLiteral("Non è stato possibile dare un numero alla nuova cartella: altre postazioni ne "
                                    "stanno creando nello stesso momento. Riprovare.");
            return false;
        }
    }
}

bool LeggiCartella(int numero, int anno, CartellaLetta& letta, QString& errore)
{
    letta = CartellaLetta();
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM CARTELLE WHERE ANNO = ") + QString::number(anno) +
                QStringLiteral(" AND NUMERO = ") + QString::number(numero))) {
        errore = q.errore();
        return false;
    }
    if (q.numeroRighe() != 1 || !q.next())
        return true;
    DatiCartella& d = letta.dati;
    letta.trovata = true;
    d.numero = q.intero(QStringLiteral("NUMERO"));
    d.anno = q.intero(QStringLiteral("ANNO"));
    d.dataVisita = q.data(QStringLiteral("DATAVISITA"));
    d.idAtleta = q.intero(QStringLiteral("ATLETA_ID"));
    d.idSocieta = q.intero(QStringLiteral("SOCIETA_ID"));
    d.idSport = q.intero(QStringLiteral("SPORT_ID"));
    d.mesiValidita = q.intero(QStringLiteral("MESIVALIDITA"));
    d.ulterioriSport = q.testo(QStringLiteral("ULTERIORISPORT")).replace(u';', u' ');
    d.idDottore = q.intero(QStringLiteral("DOTTORE_ID"));
    d.idAsl = q.intero(QStringLiteral("ASL_ID"));
    const QString pagamento = q.testo(QStringLiteral("STATOPAGAMENTOSTRING"));
    d.statoPagamento = pagamento.isEmpty() ? pagamento : DescrizioneStatoPagamento(pagamento);
    d.importo = q.reale(QStringLiteral("IMPORTO"));
    const QString idoneita = q.testo(QStringLiteral("IDONEITASTRING"));
    d.idoneita = idoneita.isEmpty() ? idoneita : DescrizioneIdoneita(idoneita);
    d.dataChiusura = q.data(QStringLiteral("DATACHIUSURAVISITA"));
    d.primaVisita = IntToBool(q.intero(QStringLiteral("PRIMAVISITA")));
    d.annoPrimaVisita = q.intero(QStringLiteral("ANNOVISITAPRECEDENTE"));
    d.luogoPrimaVisita = q.testo(QStringLiteral("VISITAPRECEDENTEESEGUITAPRESSO"));
    d.note = q.testo(QStringLiteral("DESCRIZIONENONIDONEITA"));
    d.idLivello = q.intero(QStringLiteral("LIVELLO_ID"));
    d.idTempo = q.intero(QStringLiteral("TEMPO_ID"));
    d.idVolteSettimana = q.intero(QStringLiteral("VOLTESETTIMANA_ID"));
    d.idDurata = q.intero(QStringLiteral("DURATAORE_ID"));
    d.anamnesiFamiliare = q.testo(QStringLiteral("ANAMNESIFAMILIARE"));
    d.anamnesiFisiologica = q.testo(QStringLiteral("ANAMNESIFISIOLOGICA"));
    d.idAttivitaSvolta = q.intero(QStringLiteral("ATTIVITASVOLTA_ID"));
    d.idMenarca = q.intero(QStringLiteral("MENARCA_ID"));
    d.idCiclo = q.intero(QStringLiteral("CICLO_ID"));
    d.idGruppoSanguigno = q.intero(QStringLiteral("GRUPPOSANGUIGNO_ID"));
    d.idFumo = q.intero(QStringLiteral("FUMO_ID"));
    d.idAlcol = q.intero(QStringLiteral("ALCOL_ID"));
    d.infortuni = q.testo(QStringLiteral("INFORTUNI"));
    d.interventiChirurgici = q.testo(QStringLiteral("INTERVENTICHIRURGICI"));
    d.malattieRicoveri = q.testo(QStringLiteral("MALATTIERICOVERI"));
    d.sintomiAttuali = q.testo(QStringLiteral("SINTOMIATTUALI"));
    d.terapieInAtto = q.testo(QStringLiteral("TERAPIEINATTO"));
    return true;
}

namespace {
// Menarche and cycle belong to women only: for anyone else they are not stored.
bool AtletaFemmina(int idAtleta, QString& errore, bool& ok)
{
    SqlQuery q;
    ok = q.apri(QStringLiteral("SELECT SESSOSTRING FROM ATLETI WHERE ID = ") + QString::number(idAtleta));
    if (!ok) {
        errore = q.errore();
        return false;
    }
    return q.next() && q.testo(0) == QStringLiteral("Femminile");
}
} // namespace

TEsitoSalvataggio ScriviCartella(const DatiCartella& dati, CartellaLetta& letta, QString& errore)
{
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        errore = transazione.errore();
        return tesErrore;
    }
    CartellaLetta adesso;
    if (!LeggiCartella(dati.numero, dati.anno, adesso, errore))
        return tesErrore;
    if (!adesso.trovata)
        return tesEliminataAltrove;
    if (letta.trovata && adesso.dati != letta.dati)
        return tesModificataAltrove;

    DatiCartella d = dati;
    bool ok = true;
    if (!AtletaFemmina(d.idAtleta, errore, ok)) {
        if (!ok)
            return tesErrore;
        d.idMenarca = 0;
        d.idCiclo = 0;
    }
    SqlQuery q;
    if (!q.esegui(ComponiUpdateCartella(d))) {
        errore = q.errore();
        return tesErrore;
    }
    if (q.righeModificate() == 0)
        return tesEliminataAltrove;
    CartellaLetta salvata;
    if (!LeggiCartella(d.numero, d.anno, salvata, errore))
        return tesErrore;
    if (!transazione.conferma()) {
        errore = transazione.errore();
        return tesErrore;
    }
    letta = salvata;
    return tesSalvata;
}
