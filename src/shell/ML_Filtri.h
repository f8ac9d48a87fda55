#pragma once

#include <QChar>

class QLineEdit;

// Key filters of the numeric fields. A refused character is not typed; pasted text goes through the same
// filter, character by character, so a numeric field never holds a letter.

// A digit; Backspace (8) and Enter (13) with the first flag; "," with the second; ":" with the third.
// Nothing beyond code 255 passes, and the full stop never does (decimals are typed with a comma).
bool TastoValido(QChar c, bool backspaceInvio, bool virgola, bool duePunti);

// Digits only.
void SoloNumeri(QLineEdit* campo);
// Digits and the decimal comma.
void SoloNumeriDecimali(QLineEdit* campo);
// Digits, with the comma and the colon as asked.
void FiltroTasti(QLineEdit* campo, bool virgola, bool duePunti);
