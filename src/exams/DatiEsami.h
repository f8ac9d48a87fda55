#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

// The rows the exam windows load and save: the ESAMI row common to every exam and the detail row of each kind
// (same key). Readers fill a record only when the key finds exactly one row; writers compose one UPDATE by key.

// How the UPDATE of one row by its key went. An UPDATE that finds no row is not a success: the exam was
// deleted meanwhile and what the user typed was not stored.
enum TEsitoAggiornamento
{
    teagScritto,
    teagErrore,
    teagRigaMancante
};
TEsitoAggiornamento AggiornaRigaEsame(const QString& sql, QString* errore);

// ESAMI
struct TDatiEsame
{
    QString descrizione;
    QDate dataEsame; // invalid when NULL
    QString esito;   // text of the outcome (base table 9), empty when none
    QString note;
};
bool LeggiEsame(int idEsame, TDatiEsame& dati);
// dataEsame invalid: NULL; idEsito 0: no outcome.
QString SqlAggiornaEsame(int idEsame, const QDate& dataEsame, const QString& note, int idEsito,
                         const QString& descrizione);

// ESAMIVISITEMEDICHE
struct TDatiVisitaMedica
{
    int sensoCromaticoId = 0;
    int uditoId = 0;
    QString trofismo;
    double peso = 0;
    int statura = 0;
    int circonferenzaAddome = 0;
    QString apparatoLocomotore;
    QString apparatoRespiratorioTorace;
    QString apparatoCardiocircolatorio;
    QString organiGenitaliAddome;
    QString arti;
    QString pressioneRiposo;
    QString acuitaVisiva;
    int acuitaNaturaleDx = 0;
    int acuitaNaturaleSx = 0;
    int acuitaCorrettaDx = 0;
    int acuitaCorrettaSx = 0;
};
bool LeggiVisitaMedica(int idEsame, TDatiVisitaMedica& dati);
QString SqlAggiornaVisitaMedica(int idEsame, const TDatiVisitaMedica& dati);

// ESAMISPIROMETRIA
struct TDatiSpirometria
{
    double piccoFlusso = 0;         // PEF
    double capacitaVitale = 0;      // FVC
    double volumeEspiratorio = 0;   // FEV1
    double indiceTiffenau = 0;      // FEV1/FVC
    double ventilazioneMassima = 0; // MVV
    QString spirografia;            // stored code ("Nullo" for none)
};
bool LeggiSpirometria(int idEsame, TDatiSpirometria& dati);
QString SqlAggiornaSpirometria(int idEsame, const TDatiSpirometria& dati);

// ESAMIECGRIPOSO
struct TDatiECGRiposo
{
    int frequenzaMedia = 0;
    int pq = 0;
    int qt = 0;
    int qrs = 0;
};
bool LeggiECGRiposo(int idEsame, TDatiECGRiposo& dati);
QString SqlAggiornaECGRiposo(int idEsame, const TDatiECGRiposo& dati);

// ESAMIECGSOTTOSFORZO
struct TDatiECGDopoSforzo
{
    int frequenzaMassima = 0;
    int pq = 0;
    int qt = 0;
    int qrs = 0;
    int fc6090 = 0;
    QString valutazioneIRI; // stored code
    int pressioneDopoSforzo = 0;
    QString modalita; // stored code
};
bool LeggiECGDopoSforzo(int idEsame, TDatiECGDopoSforzo& dati);
QString SqlAggiornaECGDopoSforzo(int idEsame, const TDatiECGDopoSforzo& dati);

// ESAMIECOCARDIOGRAMMI: 27 measures, in the order of ColonneEcocardiogramma(). They keep their decimals (a body
// surface of 1,8 m², a diameter of 5,2 cm).
constexpr int NumeroMisureEcocardiogramma = 27;
const QStringList& ColonneEcocardiogramma();
struct TDatiEcocardiogramma
{
    std::array<double, NumeroMisureEcocardiogramma> misure{};
};
bool LeggiEcocardiogramma(int idEsame, TDatiEcocardiogramma& dati);
QString SqlAggiornaEcocardiogramma(int idEsame, const TDatiEcocardiogramma& dati);

// ESAMIURINE: 1 sample handed in, 0 not, -2 not said; NULL reads as 0.
bool LeggiEsameUrine(int idEsame, int& campioneConsegnato);
QString SqlAggiornaEsameUrine(int idEsame, int campioneConsegnato);
