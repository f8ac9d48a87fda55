/*
 * Every exam opener here only shows an information message that the function is not yet available
 * and returns false, so each caller sees the same result as a window closed without saving.
 */
#include "exams/Esami.h"
#include "shell/MLMessage.h"

// Until the exam windows exist, opening an exam says so.
namespace {
bool NonDisponibile()
{
    MostraMessaggio(QStringLiteral("Funzione non ancora disponibile in questa versione del programma."), {IDB_OK},
                    tmsgInformazione);
    // False means "not saved", so callers have nothing to reload.
    return false;
}
} // namespace

bool ApriEsameGenerico(int, TTipoStatoRecord, TTipoEsame)
{
    return NonDisponibile();
}
bool ApriVisitaMedica(int, TTipoStatoRecord)
{
    return NonDisponibile();
}
bool ApriSpirometria(int, TTipoStatoRecord)
{
    return NonDisponibile();
}
bool ApriECGRiposo(int, TTipoStatoRecord)
{
    return NonDisponibile();
}
bool ApriECGDopoSforzo(int, TTipoStatoRecord)
{
    return NonDisponibile();
}
bool ApriEcocardiogramma(int, TTipoStatoRecord)
{
    return NonDisponibile();
}
bool ApriEsameUrine(int, TTipoStatoRecord)
{
    return NonDisponibile();
}
