#pragma once

#include <QDate>

// Whole years between a birth date and a reference date (an invalid reference date means today). 0 without a
// birth date, and 0 when the birth year is not before the reference year.
int CalcolaEta(const QDate& riferimento, const QDate& nascita);
