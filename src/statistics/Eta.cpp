#include "statistics/Eta.h"
#include "data/Orologio.h"

int CalcolaEta(const QDate& riferimento, const QDate& nascita)
{
    if (!nascita.isValid())
        return 0;
    const QDate oggi = riferimento.isValid() ? riferimento : Orologio::Oggi();
    if (nascita.year() >= oggi.year())
        return 0;
    int eta = oggi.year() - nascita.year();
    // Not yet the birthday in the reference year (one born on 29 February comes of age on 1 March).
    if (oggi.month() < nascita.month() || (oggi.month() == nascita.month() && oggi.day() < nascita.day()))
        --eta;
    return eta;
}
