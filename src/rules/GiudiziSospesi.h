#pragma once

#include <QDate>
#include <QList>
#include <QString>

// A suspended judgement (temporarily not fit pending further exams): the record keeps the exams asked and the day
// they are due by (30 days after the visit by default, a setting); once the day has come the record is to be
// reopened and judged again, fit or not fit.

// The days of the setting (SETTINGS.GIORNISOSPENSIONE; 30 when not set).
int LeggiGiorniSospensione();
// The due day proposed for a visit.
QDate ScadenzaSospensione(const QDate& visita, int giorni);

struct CartellaSospesa
{
    int anno = 0;
    int numero = 0;
    QString atleta;
    QString sport;
    QDate dataVisita;
    QDate scadenza;
    QString esamiRichiesti;
};

// The records still "Sospeso" whose due day is today or past (through the due day's index), oldest first. False
// with the reason when the read failed.
bool SospesiScaduti(const QDate& oggi, QList<CartellaSospesa>& sospese, QString* errore = nullptr);
