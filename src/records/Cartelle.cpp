#include "records/Cartelle.h"
#include "data/Orologio.h"

#include "data/Query.h"
#include "data/Utilita.h"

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
    const int prossimo = ProssimoNumeroCartella(anno, &errore);
    if (prossimo < 0)
        return false;
    SqlQuery q;
    if (!q.esegui(ComponiInsertCartella(prossimo, anno, Orologio::Oggi(), valori, testi))) {
        errore = q.errore();
        return false;
    }
    numero = prossimo;
    return true;
}
