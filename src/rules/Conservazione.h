#pragma once

#include <QDate>
#include <QString>

// The clinical file of a competitive visit, with its exams' reports, is kept at least 5 years (a setting). The
// program never deletes records by itself; a user deleting a competitive record younger than that is asked a second
// time, told the rule.

// The years of the setting (SETTINGS.ANNICONSERVAZIONE; 5 when not set).
int LeggiAnniConservazione();

// Whether the record is a competitive one (its sport's table is not the non-competitive one) still within the
// period; finoAl is the period's last day. False with the reason when the read failed.
bool CartellaDaConservare(int anno, int numero, const QDate& oggi, int anni, bool& daConservare, QDate& finoAl,
                          QString* errore = nullptr);

// The second question before the deletion.
QString DomandaConservazione(int anno, int numero, const QDate& finoAl, int anni);
