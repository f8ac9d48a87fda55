#pragma once

#include <QString>

// The user logged in on this workstation, for what the program records in his name (a doctor's confirmation).
// Empty before the login.
QString UtenteSessione();
void ImpostaUtenteSessione(const QString& nome);
