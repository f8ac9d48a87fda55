#pragma once

#include "data/Utilita.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Certificates of fitness about to expire: the fit records whose certificate (visit date plus the record's
// validity months) expires in a period, for the practice to call athletes and clubs back in time.
//
// A certificate expires on the visit date moved forward by the validity months, keeping the day of the month or
// taking the target month's last day when it is shorter: 31/01 plus one month is 28/02, or 29/02 in a leap year;
// 29/02/2024 plus twelve months is 28/02/2025. The certificate prints the same date (bkDataScadenza). A record
// lists only when its verdict is "Idoneo" and its validity is above 0 months, and only while the athlete has no
// newer record for the same sport (whatever its verdict: the athlete has been seen again). DataScadenzaCertificato
// (data/Utilita) computes the date.

// The periods the window offers.
enum TPeriodoScadenze
{
    tpsQuestoMese,
    tpsMeseProssimo,
    tpsIntervallo
};

// The first and last day of a period as of today (the given range itself for tpsIntervallo). False when the
// range is not a valid one (a bound missing, or the first after the last).
bool IntervalloScadenze(TPeriodoScadenze periodo, const QDate& oggi, QDate& da, QDate& a);

// The days ahead the main window looks at when the program starts.
constexpr int GiorniAvvisoScadenze = 30;

struct FiltroScadenze
{
    QDate da; // first and last expiry day, both included
    QDate a;
    int idSocieta = 0; // 0: every club (and records without one)
    int idSport = 0;   // 0: every sport
};

// One certificate about to expire.
struct RigaScadenza
{
    int numero = 0;
    int anno = 0;
    int idAtleta = 0;
    QString cognome;
    QString nome;
    QDate nascita;
    QString telefono; // mobile and phone, as the athlete has them ("333 1234567 / 051 123456")
    int idSocieta = 0;
    QString societa;
    int idSport = 0;
    QString sport;
    QDate dataVisita;
    int mesiValidita = 0;
    QDate scadenza;

    QString atleta() const { return nome.isEmpty() ? cognome : cognome + u' ' + nome; }
};

// The list's statement: the expiry computed by the engine (its index on the same expression serves the period),
// sorted by expiry, then surname and name. The filter's values are numbers and dates only.
QString ComponiQueryScadenze(const FiltroScadenze& filtro);
// How many certificates the same statement lists.
QString ComponiConteggioScadenze(const FiltroScadenze& filtro);

// The certificates of the filter. False with the database's message.
bool LeggiScadenze(const FiltroScadenze& filtro, QList<RigaScadenza>& righe, QString* errore = nullptr);
// How many certificates expire from today through the days ahead. False with the database's message.
bool ContaScadenzeProssime(const QDate& oggi, int giorni, int& numero, QString* errore = nullptr);

// The period as the list and its outputs name it: "dal 01/03/2025 al 31/03/2025".
QString TestoPeriodoScadenze(const QDate& da, const QDate& a);

// One club's letter: the club's name and address and its athletes to be examined again, in the list's order.
struct LetteraScadenze
{
    int idSocieta = 0;
    QString societa;
    QString indirizzo; // street, then "town (province)", one line each where given
    QString referente;
    QList<RigaScadenza> righe;
};

// The certificates grouped by club, clubs by name; the rows of records without a club are left out (there is no
// one to write to). False with the database's message when the clubs cannot be read.
bool LettereScadenze(const QList<RigaScadenza>& righe, QList<LetteraScadenze>& lettere, QString* errore = nullptr);

// The letter's bookmarks: bkSocieta, bkIndirizzoSocieta, bkReferente ("Alla c.a. di ..." or empty), bkData,
// bkPeriodo, bkElencoAtleti (one line per athlete: expiry, name, birth date, sport), bkNumeroAtleti, and bkLogo
// when a logo path is given.
QStringList SegnalibriLetteraScadenze(const LetteraScadenze& lettera, const QDate& da, const QDate& a,
                                      const QDate& oggi, const QString& percorsoLogo = QString());

// Writes the certificates into the work file of the list (a copy of its template): the period in A2, one row each
// from row 4 (athlete, birth date, phone, club, sport, visit date, expiry). False with the reason.
bool EsportaScadenze(const QList<RigaScadenza>& righe, const QDate& da, const QDate& a, const QString& fileLavoro,
                     QString* errore = nullptr);

// The workbook template of the list: "ScadenzeCertificati.xlsx".
QString NomeModelloScadenze();
