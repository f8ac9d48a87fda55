#pragma once

#include "data/Costanti.h"

#include <QString>

// The print templates and the logo placeholder shipped with the program (resources/prototipi), copied into the
// templates and images folders when missing. A file already there is never replaced: the practice may have
// adapted it, and deleting it brings the shipped one back.

// The shipped template files (report engine and word processor), by name.
QStringList ModelliForniti();

// Copies what is missing. Nothing to do, and true, when the documents root is not set. False with the reason when a
// folder or a file cannot be written.
bool InstallaModelliMancanti(const TSettingStampe& impostazioni, QString* errore = nullptr);
