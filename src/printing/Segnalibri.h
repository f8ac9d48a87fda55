#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The five documents of a medical record and the bookmark list of each: an ordered list of lines, each a name
// beginning with "bk", "=" and the value (which may be empty or hold line breaks). The report fills the template
// object of the same name with each value; a later line for a name overwrites an earlier one.

enum TTipo_Prototipi
{
    tproCartellaSanitaria = 0,
    tproIdoneitaAgonistica,
    tproNonIdoneitaAgonistica,
    tproIdoneitaNonAgonistica,
    tproRicevuta
};
constexpr int NumeroPrototipi = 5;

struct DatiPrototipo
{
    QString descrizione;      // shown in the print selection
    bool selezionato = false; // checked when the selection opens
    QString modello;          // report template in the templates folder
    QString modelloTesto;     // word-processor template (OpenDocument text) in the templates folder
    QString uscita;           // output name: %1 the date (dd-mm-yyyy), %2 the extension
};
const DatiPrototipo& PrototipoStampa(TTipo_Prototipi tipo);
// "Cartella sanitaria del 13-12-2026.pdf".
QString NomeFileStampa(TTipo_Prototipi tipo, const QDate& data, const QString& estensione);

// What the record editor shows when the user prints: the controls' current texts, saved or not.
struct TDatiStampaCartella
{
    QString numero; // MLE_Numero, MLE_Anno as typed
    QString anno;
    QDate dataVisita; // invalid when the date field is empty
    QString sport;    // MLCB_Sport, MLE_UlterioriSport
    QString ulterioriSport;
    QString societa;
    QString mesiValidita; // MLE_MesiValidita as typed
    QString dottore;
    QString asl;
    bool primaVisita = false;
    QString annoPrimaVisita;
    QString luogoPrimaVisita;
    QString note;
    QString livello;
    QString daQuantoTempo;
    QString nrVolteSettimana;
    QString durata;
    QString anamnesiFamiliare;
    QString anamnesiFisiologica;
    QString attivitaSvolta;
    QString menarca;
    QString ciclo;
    QString fumo;
    QString alcol;
    QString infortuni;
    QString interventiChirurgici;
    QString malattieRicoveri;
    QString sintomiAttuali;
    QString terapieAtto;
    int idAtleta = 0;
    int idSocieta = 0;
    int statoPagamento = 0; // position in the payment list: 1 "Pagato", 3 "Pagato società"
    QString importo;        // MLE_Importo as typed
    QString percorsoLogo;   // the logo line is added only when a file is there
    bool utilizzaWord = false;
    QString idoneita; // MLCB_Idoneita's text: "Idoneo", "Sospeso", "Non Idoneo", or empty before the verdict
    // The doctor confirmed the failed checks, a certificate that contradicts the verdict among them.
    bool giudizioConfermato = false;
    // The record's issued receipt, as stored (its bookmark lines): printed as it is, so a reprint is the same
    // document. Empty for a record without one, whose receipt is made from the fields as before.
    QStringList segnalibriRicevuta;
    // The VAT exemption stated on a receipt made from the fields; empty: the usual text.
    QString testoEsenzione;
};

struct TDatiAtleta
{
    QString Cognome;
    QString Nome;
    QString ComuneNascita;
    QString DataNascita;
    QString ComuneResidenza;
    QString IndirizzoResidenza;
    QString DocumentoIdentita;
    QString CodiceFiscale;
    QString Telefono;
    QString Cellulare;
};

// The athlete's values as the prints write them; all empty when there is no such athlete. False when the read
// failed (the reason in *errore).
bool LeggiDatiAtleta(int idAtleta, TDatiAtleta& atleta, QString* errore = nullptr);

// Each builder appends the lines of its template to lista. False when the document must not be printed: a
// database read failed, or (receipt) the amount is not an amount; *errore then says why in Italian.
bool PreparaSegnalibriCartellaSanitaria(const TDatiStampaCartella& dati, QStringList& lista, QString* errore);
// The three certificates receive the same list.
bool PreparaSegnalibriCertificato(const TDatiStampaCartella& dati, QStringList& lista, QString* errore);
bool PreparaSegnalibriRicevuta(const TDatiStampaCartella& dati, QStringList& lista, QString* errore);
bool PreparaSegnalibri(TTipo_Prototipi tipo, const TDatiStampaCartella& dati, QStringList& lista, QString* errore);

// The certificate that states a verdict ("Idoneo" the fitness one, "Non Idoneo" the non-fitness one); false for a
// suspended judgement and before the verdict, when no certificate states it.
bool CertificatoDelGiudizio(const QString& idoneita, TTipo_Prototipi& tipo);
// Why a document may not be printed for the record's verdict (a certificate that says otherwise, or a certificate
// before the verdict), naming both; empty when it may.
QString CertificatoInContrasto(TTipo_Prototipi tipo, const QString& idoneita);

// Name and value of a line, split at its first "=".
QString NomeSegnalibro(const QString& riga);
QString ValoreSegnalibro(const QString& riga);
