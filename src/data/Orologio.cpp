/*
 * One frozen instant lives in a function-local static. While it is valid, Adesso and Oggi return
 * it instead of the system clock, and Avanza moves only a frozen clock.
 */
#include "data/Orologio.h"

namespace {
QDateTime& Fermo()
{
    static QDateTime istante;
    return istante;
}
} // namespace

QDateTime Orologio::Adesso()
{
    return Fermo().isValid() ? Fermo() : QDateTime::currentDateTime();
}

QDate Orologio::Oggi()
{
    return Adesso().date();
}

void Orologio::Imposta(const QDateTime& istante)
{
    Fermo() = istante;
}

void Orologio::Avanza(qint64 secondi)
{
    if (Fermo().isValid())
        Fermo() = Fermo().addSecs(secondi);
}
