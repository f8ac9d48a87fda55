/*
 * One function-local static holds the session user's name, set and read by the two functions.
 */
#include "data/Sessione.h"

namespace {
QString& Utente()
{
    static QString nome;
    return nome;
}
} // namespace

QString UtenteSessione()
{
    return Utente();
}

void ImpostaUtenteSessione(const QString& nome)
{
    Utente() = nome;
}
