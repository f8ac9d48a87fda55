#pragma once

#include "data/Costanti.h"

// The exam windows, each opened modally on one exam (its ESAMI key) in an editing state.
// Each returns true when the window was closed with "Salva".
bool ApriEsameGenerico(int idEsame, TTipoStatoRecord stato, TTipoEsame tipo);
bool ApriVisitaMedica(int idEsame, TTipoStatoRecord stato);
bool ApriSpirometria(int idEsame, TTipoStatoRecord stato);
bool ApriECGRiposo(int idEsame, TTipoStatoRecord stato);
bool ApriECGDopoSforzo(int idEsame, TTipoStatoRecord stato);
bool ApriEcocardiogramma(int idEsame, TTipoStatoRecord stato);
bool ApriEsameUrine(int idEsame, TTipoStatoRecord stato);
