#pragma once

#include <QString>

// Passwords of UTENTI are kept as salted Argon2id hashes (sodium's encoded form, which carries its own salt and
// cost). A password stored by an older version in clear text is still recognised once, so that its owner can
// log in and have it replaced by its hash.

QString HashPassword(const QString& password);
bool EHashPassword(const QString& memorizzata);
// True when the typed password matches what UTENTI.PSW holds (hash, or legacy clear text compared exactly).
bool VerificaPassword(const QString& digitata, const QString& memorizzata);
