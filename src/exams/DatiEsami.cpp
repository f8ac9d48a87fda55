#include "exams/DatiEsami.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Utilita.h"

namespace {
QString Numero(int valore)
{
    return QString::number(valore);
}

// The SELECT of one row by key; true with the query on that row when exactly one row came back. A failing
// SELECT goes to the default error display, as every reader's does.
bool LeggiRiga(SqlQuery& q, const QString& sql)
{
    if (!q.apri(sql)) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    const int righe = q.numeroRighe();
    if (q.fallita()) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    return righe == 1 && q.next();
}

QString SelectDettaglio(const QString& tabella, int idEsame)
{
    return QStringLiteral("SELECT ") + tabella + QStringLiteral(".* FROM ") + tabella + QStringLiteral(" WHERE ") +
           tabella + QStringLiteral(".ID = ") + Numero(idEsame);
}

QString DoveId(int idEsame)
{
    return QStringLiteral(" WHERE ID = ") + Numero(idEsame);
}
} // namespace

TEsitoAggiornamento AggiornaRigaEsame(const QString& sql, QString* errore)
{
    SqlQuery q;
    if (!q.esegui(sql)) {
        if (errore)
            *errore = q.errore();
        return teagErrore;
    }
    if (q.query().numRowsAffected() < 1)
        return teagRigaMancante;
    return teagScritto;
}

bool LeggiEsame(int idEsame, TDatiEsame& dati)
{
    SqlQuery q;
    if (!LeggiRiga(q, QStringLiteral("SELECT ESAMI.DESCRIZIONE, ESAMI.DATAESAME, TABELLABASE.DESCRIZIONE AS ESITO, "
                                     "ESAMI.NOTE FROM ESAMI LEFT OUTER JOIN TABELLABASE ON ESAMI.ESITO_ID = "
                                     "TABELLABASE.ID AND TABELLABASE.TIPOTABELLAID = ") +
                          Numero(9) + QStringLiteral(" WHERE ESAMI.ID = ") + Numero(idEsame)))
        return false;
    dati.descrizione = q.testo(QStringLiteral("DESCRIZIONE"));
    dati.dataEsame = q.data(QStringLiteral("DATAESAME"));
    dati.esito = q.testo(QStringLiteral("ESITO"));
    dati.note = q.testo(QStringLiteral("NOTE"));
    return true;
}

QString SqlAggiornaEsame(int idEsame, const QDate& dataEsame, const QString& note, int idEsito,
                         const QString& descrizione)
{
    return QStringLiteral("UPDATE ESAMI SET  DATAESAME = ") + DataSQL(dataEsame) + QStringLiteral(", NOTE = ") +
           QuotaSQL(note) + QStringLiteral(", ESITO_ID = ") + Numero(idEsito) + QStringLiteral(", DESCRIZIONE = ") +
           QuotaSQL(descrizione) + DoveId(idEsame);
}

bool LeggiVisitaMedica(int idEsame, TDatiVisitaMedica& dati)
{
    SqlQuery q;
    if (!LeggiRiga(q, SelectDettaglio(QStringLiteral("ESAMIVISITEMEDICHE"), idEsame)))
        return false;
    dati.sensoCromaticoId = q.intero(QStringLiteral("SENSOCROMATICO_ID"));
    dati.uditoId = q.intero(QStringLiteral("UDITO_ID"));
    dati.trofismo = q.testo(QStringLiteral("TROFISMOSTRING"));
    dati.peso = q.reale(QStringLiteral("PESO"));
    dati.statura = q.intero(QStringLiteral("STATURA"));
    dati.circonferenzaAddome = q.intero(QStringLiteral("CIRCOFERENZAADDOME"));
    dati.apparatoLocomotore = q.testo(QStringLiteral("APPARATOLOCOMOTORE"));
    dati.apparatoRespiratorioTorace = q.testo(QStringLiteral("APPARATORESPIRATORIOTORACE"));
    dati.apparatoCardiocircolatorio = q.testo(QStringLiteral("APPARATOCARDIOCIRCOLATORIO"));
    dati.organiGenitaliAddome = q.testo(QStringLiteral("ORGANIGENITALIADDOME"));
    dati.arti = q.testo(QStringLiteral("ARTI"));
    dati.pressioneRiposo = q.testo(QStringLiteral("PRESSIONERIPOSO"));
    dati.acuitaVisiva = q.testo(QStringLiteral("ACUITAVISIVASTRING"));
    dati.acuitaNaturaleDx = q.intero(QStringLiteral("ACUITAVISIVANATURALEOCCHIODX"));
    dati.acuitaNaturaleSx = q.intero(QStringLiteral("ACUITAVISIVANATURALEOCCHIOSX"));
    dati.acuitaCorrettaDx = q.intero(QStringLiteral("ACUITAVISIVACORRETTAOCCHIODX"));
    dati.acuitaCorrettaSx = q.intero(QStringLiteral("ACUITAVISIVACORRETTAOCCHIOSX"));
    return true;
}

QString SqlAggiornaVisitaMedica(int idEsame, const TDatiVisitaMedica& d)
{
    return QStringLiteral("UPDATE ESAMIVISITEMEDICHE SET  SENSOCROMATICO_ID = ") + Numero(d.sensoCromaticoId) +
           QStringLiteral(", UDITO_ID = ") + Numero(d.uditoId) + QStringLiteral(", TROFISMOSTRING = ") +
           QuotaSQL(d.trofismo) + QStringLiteral(", PESO = ") + RealeSQL(d.peso) + QStringLiteral(", STATURA = ") +
           Numero(d.statura) + QStringLiteral(", CIRCOFERENZAADDOME = ") + Numero(d.circonferenzaAddome) +
           QStringLiteral(", APPARATOLOCOMOTORE = ") + QuotaSQL(d.apparatoLocomotore) +
           QStringLiteral(", APPARATORESPIRATORIOTORACE = ") + QuotaSQL(d.apparatoRespiratorioTorace) +
           QStringLiteral(", APPARATOCARDIOCIRCOLATORIO = ") + QuotaSQL(d.apparatoCardiocircolatorio) +
           QStringLiteral(", ORGANIGENITALIADDOME = ") + QuotaSQL(d.organiGenitaliAddome) +
           QStringLiteral(", ARTI = ") + QuotaSQL(d.arti) + QStringLiteral(", PRESSIONERIPOSO = ") +
           QuotaSQL(d.pressioneRiposo) + QStringLiteral(", ACUITAVISIVASTRING = ") + QuotaSQL(d.acuitaVisiva) +
           QStringLiteral(", ACUITAVISIVANATURALEOCCHIODX = ") + Numero(d.acuitaNaturaleDx) +
           QStringLiteral(", ACUITAVISIVANATURALEOCCHIOSX = ") + Numero(d.acuitaNaturaleSx) +
           QStringLiteral(", ACUITAVISIVACORRETTAOCCHIODX = ") + Numero(d.acuitaCorrettaDx) +
           QStringLiteral(", ACUITAVISIVACORRETTAOCCHIOSX = ") + Numero(d.acuitaCorrettaSx) + DoveId(idEsame);
}

bool LeggiSpirometria(int idEsame, TDatiSpirometria& dati)
{
    SqlQuery q;
    if (!LeggiRiga(q, SelectDettaglio(QStringLiteral("ESAMISPIROMETRIA"), idEsame)))
        return false;
    dati.piccoFlusso = q.reale(QStringLiteral("PICCOFLUSSOESPIRATORIO"));
    dati.capacitaVitale = q.reale(QStringLiteral("CAPACITAVITALEFORZATA"));
    dati.volumeEspiratorio = q.reale(QStringLiteral("VOLUMEESPIRATORIOMAX"));
    dati.indiceTiffenau = q.reale(QStringLiteral("INDICETIFFENAU"));
    dati.ventilazioneMassima = q.reale(QStringLiteral("VENTILAZIONEVOLANTARIAMAX"));
    dati.spirografia = q.testo(QStringLiteral("SPIROGRAFIASTRING"));
    return true;
}

QString SqlAggiornaSpirometria(int idEsame, const TDatiSpirometria& d)
{
    return QStringLiteral("UPDATE ESAMISPIROMETRIA SET PICCOFLUSSOESPIRATORIO = ") + RealeSQL(d.piccoFlusso) +
           QStringLiteral(", CAPACITAVITALEFORZATA = ") + RealeSQL(d.capacitaVitale) +
           QStringLiteral(", VOLUMEESPIRATORIOMAX = ") + RealeSQL(d.volumeEspiratorio) +
           QStringLiteral(", INDICETIFFENAU = ") + RealeSQL(d.indiceTiffenau) +
           QStringLiteral(", VENTILAZIONEVOLANTARIAMAX = ") + RealeSQL(d.ventilazioneMassima) +
           QStringLiteral(", SPIROGRAFIASTRING = ") + QuotaSQL(d.spirografia) + DoveId(idEsame);
}

bool LeggiECGRiposo(int idEsame, TDatiECGRiposo& dati)
{
    SqlQuery q;
    if (!LeggiRiga(q, SelectDettaglio(QStringLiteral("ESAMIECGRIPOSO"), idEsame)))
        return false;
    dati.frequenzaMedia = q.intero(QStringLiteral("FREQUENZAMEDIA"));
    dati.pq = q.intero(QStringLiteral("PQ"));
    dati.qt = q.intero(QStringLiteral("QT"));
    dati.qrs = q.intero(QStringLiteral("QRS"));
    return true;
}

QString SqlAggiornaECGRiposo(int idEsame, const TDatiECGRiposo& d)
{
    return QStringLiteral("UPDATE ESAMIECGRIPOSO SET  FREQUENZAMEDIA = ") + Numero(d.frequenzaMedia) +
           QStringLiteral(", PQ = ") + Numero(d.pq) + QStringLiteral(", QT = ") + Numero(d.qt) +
           QStringLiteral(", QRS = ") + Numero(d.qrs) + DoveId(idEsame);
}

bool LeggiECGDopoSforzo(int idEsame, TDatiECGDopoSforzo& dati)
{
    SqlQuery q;
    if (!LeggiRiga(q, SelectDettaglio(QStringLiteral("ESAMIECGSOTTOSFORZO"), idEsame)))
        return false;
    dati.frequenzaMassima = q.intero(QStringLiteral("FREQUENZAMASSIMA"));
    dati.pq = q.intero(QStringLiteral("PQ"));
    dati.qt = q.intero(QStringLiteral("QT"));
    dati.qrs = q.intero(QStringLiteral("QRS"));
    dati.fc6090 = q.intero(QStringLiteral("FC6090"));
    dati.valutazioneIRI = q.testo(QStringLiteral("VALUTAZIONEIRISTRING"));
    dati.pressioneDopoSforzo = q.intero(QStringLiteral("PRESSIONEARTERIOSADOPOSFORZO"));
    dati.modalita = q.testo(QStringLiteral("MODALITASTRING"));
    return true;
}

QString SqlAggiornaECGDopoSforzo(int idEsame, const TDatiECGDopoSforzo& d)
{
    return QStringLiteral("UPDATE ESAMIECGSOTTOSFORZO SET  FREQUENZAMASSIMA = ") + Numero(d.frequenzaMassima) +
           QStringLiteral(", PQ = ") + Numero(d.pq) + QStringLiteral(", QT = ") + Numero(d.qt) +
           QStringLiteral(", QRS = ") + Numero(d.qrs) + QStringLiteral(", FC6090 = ") + Numero(d.fc6090) +
           QStringLiteral(", VALUTAZIONEIRISTRING = ") + QuotaSQL(d.valutazioneIRI) +
           QStringLiteral(", PRESSIONEARTERIOSADOPOSFORZO = ") + Numero(d.pressioneDopoSforzo) +
           QStringLiteral(", MODALITASTRING = ") + QuotaSQL(d.modalita) + DoveId(idEsame);
}

const QStringList& ColonneEcocardiogramma()
{
    static const QStringList colonne = {
        QStringLiteral("SUPERFICIECORPOREA"),      QStringLiteral("VENTSXDIAMETROTD"),
        QStringLiteral("VENTSXDIAMETROTS"),        QStringLiteral("VENTSXSPESSORESIVTD"),
        QStringLiteral("VENTSXSPESSORESIVTS"),     QStringLiteral("VENTSXSPESSOREPPTD"),
        QStringLiteral("VENTSXSPESSOREPPTS"),      QStringLiteral("VENTSXFEELLISSESP"),
        QStringLiteral("VENTSXDIAMETROTDDIVSUPC"), QStringLiteral("VENTSXFRAZACCORCIAMENTO"),
        QStringLiteral("VENTSXSPESSTDDIVRAGGIO"),  QStringLiteral("VENTSXSIVDIVPP"),
        QStringLiteral("VENTSXINSPESSIMENTOSIV"),  QStringLiteral("VENTSXINSPESSIMENTOPP"),
        QStringLiteral("VENTSXVOLUMETD"),          QStringLiteral("VENTSXVOLUMETS"),
        QStringLiteral("VENTSXGITTATASISTOLICA"),  QStringLiteral("VENTSXMASSAMIOC"),
        QStringLiteral("VENTSXMASSADIVVOLUME"),    QStringLiteral("ATRIOSXDIMENSIONEAP"),
        QStringLiteral("AORTADIAMETRO"),           QStringLiteral("AORTAAPERTURACUSPIDI"),
        QStringLiteral("AORTAATRIOSXDIVAORTA"),    QStringLiteral("DOPPLERAORTA"),
        QStringLiteral("DOPPLERMITRALE"),          QStringLiteral("DOPPLERTRICUSPIDE"),
        QStringLiteral("DOPPLERPOLMONARE")};
    return colonne;
}

bool LeggiEcocardiogramma(int idEsame, TDatiEcocardiogramma& dati)
{
    SqlQuery q;
    if (!LeggiRiga(q, SelectDettaglio(QStringLiteral("ESAMIECOCARDIOGRAMMI"), idEsame)))
        return false;
    for (int i = 0; i < NumeroMisureEcocardiogramma; ++i)
        dati.misure[size_t(i)] = q.reale(ColonneEcocardiogramma().at(i));
    return true;
}

QString SqlAggiornaEcocardiogramma(int idEsame, const TDatiEcocardiogramma& d)
{
    QString sql = QStringLiteral("UPDATE ESAMIECOCARDIOGRAMMI SET  ");
    for (int i = 0; i < NumeroMisureEcocardiogramma; ++i) {
        if (i > 0)
            sql += QStringLiteral(", ");
        sql += ColonneEcocardiogramma().at(i) + QStringLiteral(" = ") + RealeSQL(d.misure[size_t(i)]);
    }
    return sql + DoveId(idEsame);
}

bool LeggiEsameUrine(int idEsame, int& campioneConsegnato)
{
    SqlQuery q;
    if (!LeggiRiga(q, SelectDettaglio(QStringLiteral("ESAMIURINE"), idEsame)))
        return false;
    campioneConsegnato = q.intero(QStringLiteral("CAMPIONECONSEGNATO"));
    return true;
}

QString SqlAggiornaEsameUrine(int idEsame, int campioneConsegnato)
{
    return QStringLiteral("UPDATE ESAMIURINE SET  CAMPIONECONSEGNATO = ") + Numero(campioneConsegnato) +
           DoveId(idEsame);
}
