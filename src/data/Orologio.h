#pragma once

#include <QDate>
#include <QDateTime>

// The program's one clock: every "today" and "now" is read here, so that tests can fix the date (a year end, a
// leap day) and advance it, and no result depends on when a test runs.
namespace Orologio {
QDateTime Adesso();
QDate Oggi();

// Test seam: from now on the clock shows `istante` (and stays there until moved). An invalid value gives the
// system clock back.
void Imposta(const QDateTime& istante);
void Avanza(qint64 secondi);
} // namespace Orologio

// Fixes the clock for the lifetime of the object (tests); the system clock comes back when it goes.
class OrologioFermo
{
public:
    explicit OrologioFermo(const QDateTime& istante) { Orologio::Imposta(istante); }
    explicit OrologioFermo(const QDate& giorno, const QTime& ora = QTime(10, 0)) : OrologioFermo(QDateTime(giorno, ora))
    {
    }
    ~OrologioFermo() { Orologio::Imposta(QDateTime()); }
    OrologioFermo(const OrologioFermo&) = delete;
    OrologioFermo& operator=(const OrologioFermo&) = delete;
};
