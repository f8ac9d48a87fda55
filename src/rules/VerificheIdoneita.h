#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The checks of the fitness rules on a medical record (D.M. 18/02/1982 for competitive sport, D.M. 24/04/2013 for
// the non-competitive certificate): every point that fails, never a refusal. The doctor decides; the program makes
// sure he decides knowing them, and keeps his confirmation with the record.

// What is being done with the record.
enum TVerificaIdoneita
{
    tviSalvataggio,             // "Salva" with a verdict: the points of the certificate the verdict leads to
    tviCertificatoIdoneita,     // certificate of competitive fitness
    tviCertificatoNonIdoneita,  // certificate of competitive non-fitness
    tviCertificatoNonAgonistico // certificate of non-competitive fitness
};

// The record as the editor shows it (saved or not).
struct TCartellaDaVerificare
{
    int anno = 0;
    int numero = 0;
    QDate dataVisita;
    QDate dataChiusura; // invalid while the visit is open
    int idAtleta = 0;
    int idSport = 0;
    int idDottore = 0;
    QString idoneita; // "Idoneo", "Sospeso", "Non Idoneo" or empty
    int mesiValidita = 0;
    bool fattoriRischio = false; // other cardiovascular risk factors (the non-competitive visit above 60)
};

enum TPuntoIdoneita
{
    tpiGiudizio,           // the verdict is not the one the certificate states
    tpiTabellaDaImpostare, // the sport has no table: the table's exams cannot be checked
    tpiEsameMancante,      // an exam the table or the sport requires is not in the record
    tpiEsameSenzaEsito,    // ... is there without an outcome
    tpiEsameFuoriData,     // ... is dated outside the visit (before its date, after its closing) or not dated
    tpiEtaMinima,          // younger than the sport admits at the visit's date
    tpiEtaMassima,         // older than the sport admits
    tpiValidita,           // the validity exceeds the sport's (12 months for the non-competitive certificate)
    tpiDataFutura,         // the visit is dated after today
    tpiDottore,            // no doctor
    tpiSportAgonistico,    // a non-competitive certificate for a sport of table A or B
    tpiEcgNonAgonistico    // no reported ECG at rest as the non-competitive visit requires
};

struct PuntoIdoneita
{
    TPuntoIdoneita tipo;
    QString testo; // one line in Italian
};

// Every failing point, in a fixed order; reads the athlete and the sport by key, the record's exams by the record's
// index and, for the non-competitive rule of the ECG, the athlete's records by the athlete's index. False (with the
// reason) when a read failed: then nothing can be said about the record.
bool VerificaIdoneita(const TCartellaDaVerificare& cartella, TVerificaIdoneita verifica, QList<PuntoIdoneita>& punti,
                      QString* errore = nullptr);

// The statement that looks for the athlete's reported ECGs at rest up to a day (one row per record of his).
QString ComponiStoriaEcgRiposo(int idAtleta, const QDate& finoA);

// The lines of the points, without repeats, in order.
QStringList TestiPunti(const QList<PuntoIdoneita>& punti);

// The message that lists the points and asks whether to go on ("Stampare" or "Salvare").
QString DomandaConferma(const QStringList& punti, const QString& azione);

// The doctor's confirmation of the points, as stored with the record.
struct ConfermaIdoneita
{
    QString utente;
    QDateTime quando;
    QStringList punti;
    bool presente() const { return quando.isValid(); }
};

// Writes the confirmation into the record. versione is the record's change counter as the editor loaded it: when
// the record is still unchanged, the counter the confirmation gives it comes back in versione, so the editor's
// next save is not taken for a clash with itself; otherwise it is left as it was (and that save will report the
// other workstation's change). False (with the reason) when nothing was written.
bool RegistraConferma(int anno, int numero, const ConfermaIdoneita& conferma, int& versione, QString* errore = nullptr);
// The stored confirmation (none: presente() false).
bool LeggiConferma(int anno, int numero, ConfermaIdoneita& conferma, QString* errore = nullptr);
// "Confermato da admin il 15/12/2026 alle 10:00" and the points, one per line; empty when none.
QString DescrizioneConferma(const ConfermaIdoneita& conferma);
