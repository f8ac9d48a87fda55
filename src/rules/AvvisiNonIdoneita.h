#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The notices of a not-fit verdict (D.M. 18/02/1982): to the athlete and to the health authority of his residence
// with the diagnosis; to the club, and to the federation when the record names one, with the outcome only. Each
// says that the athlete may appeal within 30 days to the regional commission. They are due within a few days of the
// visit (5, for a disabled athlete 15: settings); the day each was issued is kept with the record.

enum TAvvisoNonIdoneita
{
    tanAtleta = 0,
    tanAsl,
    tanSocieta
};
constexpr int NumeroAvvisiNonIdoneita = 3;

// The template of the notices (report engine), among the shipped ones.
QString ModelloAvvisoNonIdoneita();
// "atleta", "ASL", "società" as the file names and messages say them.
QString NomeAvviso(TAvvisoNonIdoneita avviso);

struct DatiAvvisoNonIdoneita
{
    int anno = 0;
    int numero = 0;
    QString idoneita;
    QDate dataVisita;
    int idAtleta = 0;
    QString cognome;
    QString nome;
    QDate nascita;
    QString indirizzoAtleta;
    bool disabile = false;
    QString sport;
    QString dottore;
    QString diagnosi;
    QString asl; // of the athlete's residence (the record's when the athlete has none)
    QString indirizzoAsl;
    QString societa;
    QString indirizzoSocieta;
    QString federazione;
    QDate emessi[NumeroAvvisiNonIdoneita]; // invalid: not issued yet

    // The notices this record calls for: the club's only when there is a club or a federation to tell.
    QList<TAvvisoNonIdoneita> dovuti() const;
};

// Reads the record with its athlete, sport, doctor, club and health authority (each by key). trovata false when
// there is no such record. False with the reason when a read failed.
bool LeggiDatiAvviso(int anno, int numero, DatiAvvisoNonIdoneita& dati, bool& trovata, QString* errore = nullptr);

// The template's lines for one recipient; the diagnosis only in the athlete's and the health authority's.
QStringList SegnalibriAvviso(TAvvisoNonIdoneita avviso, const DatiAvvisoNonIdoneita& dati, const QDate& oggi,
                             const QString& percorsoLogo = QString());

// Stores the day a notice was issued. False with the reason (also when the record is gone).
bool RegistraAvvisoEmesso(int anno, int numero, TAvvisoNonIdoneita avviso, const QDate& giorno,
                          QString* errore = nullptr);

// The days within which the notices are due (SETTINGS; 5 and 15 when not set).
struct GiorniAvvisi
{
    int normale = 5;
    int disabile = 15;
};
GiorniAvvisi LeggiGiorniAvvisi();

// A not-fit record whose notices are overdue.
struct AvvisoInRitardo
{
    int anno = 0;
    int numero = 0;
    QString atleta;
    QDate dataVisita;
    QDate termine; // the last day they were due
    QStringList mancanti;
};
// The records of the last 90 days (through the visit date's index) whose due notices were not all issued within
// their days. False with the reason when the read failed.
bool AvvisiInRitardo(const QDate& oggi, const GiorniAvvisi& giorni, QList<AvvisoInRitardo>& ritardi,
                     QString* errore = nullptr);
// The reminder shown at start; empty when none is overdue.
QString PromemoriaAvvisi(const QList<AvvisoInRitardo>& ritardi);
