#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// SQL literals and value conversions. Every outside text reaches SQL through QuotaSQL (or a bound value):
// statements are composed as text, so this is the one place that decides what a value can do to a statement.

// 'text' with every inner single quote doubled and NUL characters dropped; '' for an empty text. Never NULL.
QString QuotaSQL(const QString& testo);
// 'mm/dd/yyyy' for a valid date, the bare word NULL otherwise.
QString DataSQL(const QDate& data);
// Decimal text of a float with a point as separator (shortest form): 12.5, 0.
QString RealeSQL(double valore);

// Integer value of a text; 0 when the text is empty or not an integer.
int StrToIntZero(const QString& testo);
// Float value of a text typed with the Italian decimal comma ("12,50"); 0 when empty or not a number.
double StrToFloatZero(const QString& testo);
// "" for 0, else the decimal text.
QString InteroInTesto(int valore);
// "" for exactly 0, else the shortest decimal text with a comma.
QString RealeInTesto(double valore);
int AnnoDaData(const QDate& data);
bool IntToBool(int valore);
int BoolToInt(bool valore);
// "Sì" when the value is 1, else "No".
QString BoolToSiNo(int valore);

// Dates as the program shows them: "dd/mm/yyyy"; an invalid date gives "".
QString DataInTesto(const QDate& data);
// Reads "dd/mm/yyyy" (also d/m/yyyy); an invalid date when the text is not a date.
QDate TestoInData(const QString& testo);

// Appends a condition fragment (it begins with a blank) to a WHERE condition list: " AND" between fragments,
// one blank before each.
void AggiungiCondizione(const QString& frammento, QString& condizione);
// " WHERE " + the list, or "" for an empty list.
QString ClausolaWhere(const QString& condizione);

// New key for a table keyed by ID, from the table's sequence (data/Chiavi.h): never one handed out before.
// -1 with the reason when it cannot be taken.
int NuovoId(const QString& tabella, QString* errore = nullptr);

// "Comune (PR)" when both are given, else the town alone (the lists' town columns).
QString ComuneConProvincia(const QString& comune, const QString& provincia);

// The expiry of a certificate issued on that visit date for that many months: the visit date moved forward by the
// months, keeping the day of the month or taking the target month's last day when it is shorter (31/01 plus one
// month is 28/02, or 29/02 in a leap year). The certificate prints it and the list of expiring ones reads it.
QDate DataScadenzaCertificato(const QDate& visita, int mesi);
