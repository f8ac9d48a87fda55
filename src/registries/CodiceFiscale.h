#pragma once

#include <QDate>
#include <QString>

// The Italian tax code (codice fiscale) of a person, computed from surname, name, sex, birth date and birth place.
// Missing inputs never stop the computation: their positions are written as "*", so the user sees what is
// incomplete. Homonym substitutions (omocodia) are not made and the result is not checked against anything.

// The cadastral code of a birth place: the town when exactly one town of COMUNI has that name, otherwise (and
// unless the nation is ITALIA) the nation when exactly one row of NAZIONI has that name; "" when nothing is found.
// A failing read returns "" and puts the database's message in errore; without errore the message goes to the
// application's default error display.
QString CercaCodiceBelfiore(const QString& comune, const QString& nazione, QString* errore = nullptr);

// Only the letters A-Z of a text: lower case raised, Latin-1 accented letters folded to their base letter,
// everything else (blanks, apostrophes, digits, other letters) dropped.
QString NormalizzaLettere(const QString& testo);

// The 16-character code. sesso is the sex text as shown ("Maschile", "Femminile", ""); codiceAttuale is what the
// tax-code field holds now: its town part is kept when no cadastral code is given.
QString CalcolaCodiceFiscale(const QString& nome, const QString& cognome, const QString& sesso,
                             const QString& codiceAttuale, const QDate& dataNascita, const QString& codiceCatastale);
