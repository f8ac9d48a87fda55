/*
 * Latches a stop request and emits annullato only once.
 */
#include "services/Annullamento.h"

void TAnnullamento::Richiedi()
{
    if (m_richiesto)
        return;
    m_richiesto = true;
    emit annullato();
}
