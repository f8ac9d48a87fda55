#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Enumerations, coded lists and record types shared by the whole program.

// The state an editing window is opened in.
enum TTipoStatoRecord
{
    tstrNull = 0,
    tstrInsert,
    tstrModify,
    tstrDelete
};

// Base-table kinds; each member's value is the TIPOTABELLAID stored in TABELLABASE (8 belongs to no kind).
enum TTipoTabellaTase
{
    ttbaNull = 0,
    ttbaGruppoSanguigno = 1,
    ttbaMenarca = 2,
    ttbaCicloMestruale = 3,
    ttbaFumo = 4,
    ttbaAlcol = 5,
    ttbaSensoCromatico = 6,
    ttbaUdito = 7,
    ttbaTipoEsito = 9,
    ttbaTipoLavoro = 10,
    ttbaEsamiGenerici = 11,
    ttbaLivello = 12,
    ttbaDaQuantoTempo = 13,
    ttbaNrVolteSettimana = 14,
    ttbaDurata = 15
};

struct TipoTabellaBase
{
    TTipoTabellaTase tipo;
    QString descrizione;
};
// The fifteen kinds in member order, with the text shown to the user.
const QList<TipoTabellaBase>& TipiTabellaBase();

// Exam kinds; the ordinal is used as an index.
enum TTipoEsame
{
    tesaAudiometria = 0,
    tesaEcgRiposo,
    tesaEcgDopoSforzo,
    tesaEcocardiogramma,
    tesaEegPrimaVisita,
    tesaEsameNeurologico,
    tesaEsameOculistico,
    tesaEsameOtorinolangoiatrico,
    tesaEsameUrine,
    tesaSpirometria,
    tesaVisitaMedica,
    tesaEsameGenerico
};
constexpr int NumeroTipiEsame = 12;

struct DatiTipoEsame
{
    QString descrizione; // shown, and stored in ESAMI.DESCRIZIONE
    QString codice;      // stored in SPORT.ESAMISTRING
    QString tabella;     // detail table, empty when none
};
const DatiTipoEsame& DatiEsame(TTipoEsame tipo);
// Display name of the first kind whose code equals the text (exact); "" when none.
QString DescrizioneDaCodiceEsame(const QString& codice);
// First kind whose display name equals the text (exact); tesaEsameGenerico when none.
TTipoEsame TipoEsameDaDescrizione(const QString& descrizione);

// A coded list: position i shows mostrati[i] and stores codici[i]. For display-only lists the two coincide.
struct ListaCodificata
{
    QStringList mostrati;
    QStringList codici;
};

namespace Liste {
// Display-only lists.
const ListaCodificata& Idoneita();
const ListaCodificata& StatoPagamento();
const ListaCodificata& Sesso();
const ListaCodificata& Trofismo();
const ListaCodificata& AcuitaVisiva();
const ListaCodificata& TabellaSport();
const ListaCodificata& Trimestre();
// Pair lists.
const ListaCodificata& Documento();
const ListaCodificata& Spirografia();
const ListaCodificata& ValutazioneIRI();
const ListaCodificata& Modalita();
const ListaCodificata& SportStatistiche();
const ListaCodificata& TipoEsame();
} // namespace Liste

// Position of the first item whose shown text equals the text exactly; 0 when none.
int PosizioneDaDescrizione(const ListaCodificata& lista, const QString& mostrato);
// Shown text of the first item whose code equals the text exactly; "" when none.
QString DescrizioneDaCodice(const ListaCodificata& lista, const QString& codice);
// The code to store for a shown text (the first item's code when the text is not in the list).
QString CodiceDaDescrizione(const ListaCodificata& lista, const QString& mostrato);

// Stored payment status and verdict texts (older codes included) to the texts shown.
QString DescrizioneStatoPagamento(const QString& memorizzato);
QString DescrizioneIdoneita(const QString& memorizzato);
// Every stored text that shows as this payment status: the text itself and the older codes read as it.
QStringList CodiciStatoPagamento(const QString& mostrato);

// Default texts of a new record and of a new medical visit (SETTINGS.DEF_ columns; null when NULL).
struct TSettingsDefault
{
    QVariant AnamnesiFamiliare;
    QVariant AnamnesiFisiologica;
    QVariant Infortuni;
    QVariant InterventiChirurgici;
    QVariant MalattieRicoveri;
    QVariant SintomiAttuali;
    QVariant TerapieInAtto;
    QVariant ApparatoLocomotore;
    QVariant ApparatoRespTorace;
    QVariant ApparatoCardiocircolatorio;
    QVariant OrganiGenitaliAddome;
    QVariant Arti;
};

// Folders and print options.
struct TSettingStampe
{
    QString PathPrototipi;
    QString PathDocumenti;
    QString PathImmagini;
    bool StampaDiretta = false;
    int NumeroCopie = 0;
    bool UtilizzaWord = false;
    bool UtilizzaExcel = false;
    // The practice's header on the prints.
    QString StudioNome;
    QString StudioIndirizzo;
    QString StudioPartitaIva;
    QString StudioTelefono;
};
