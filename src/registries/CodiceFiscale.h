#pragma once

#include <QDate>
#include <QString>

// The Italian tax code (codice fiscale) of a person, computed from surname, name, sex, birth date and birth place.
// Missing inputs never stop the computation: their positions are written as "*", so the user sees what is
// incomplete. Homonym substitutions (omocodia) are not made and the result is not checked against anything.

// The cadastral code of a birth place: the town when its name, in the province when one is given, means one
// cadastral code among the current towns, or else among the former ones (people born before a merger keep their
// town's code); names are matched as Comuni.h says (case, accents, apostrophes, blanks). A name shared by towns with
// different codes gives none. Without a town code, and unless the nation is ITALIA, the nation when exactly one row
// of NAZIONI has that name; "" when nothing is found.
// A failing read returns "" and puts the database's message in errore; without errore the message goes to the
// application's default error display.
QString CercaCodiceBelfiore(const QString& comune, const QString& provincia, const QString& nazione,
                            QString* errore = nullptr);

// Only the letters A-Z of a text: lower case raised, Latin-1 accented letters folded to their base letter,
// everything else (blanks, apostrophes, digits, other letters) dropped.
QString NormalizzaLettere(const QString& testo);

// The 16-character code. sesso is the sex text as shown ("Maschile", "Femminile", ""); codiceAttuale is what the
// tax-code field holds now: its town part is kept when no cadastral code is given.
QString CalcolaCodiceFiscale(const QString& nome, const QString& cognome, const QString& sesso,
                             const QString& codiceAttuale, const QDate& dataNascita, const QString& codiceCatastale);

// A short note on a tax code typed or stored, to show beside its field; "" when there is nothing to say (no code, or
// one that agrees with the computed one). Never a refusal: codes given to homonyms (omocodia: letters in place of
// some digits) are read back to digits before comparing. calcolato is the code computed from the person's data;
// its "*" positions (data missing) are not compared.
QString NotaCodiceFiscale(const QString& codice, const QString& calcolato);

// The fault of a tax code's form (length, letters and digits in their places, check character), as a note for the
// user; "" for a well-formed code. An empty code has no fault: it is simply not given.
QString DifettoCodiceFiscale(const QString& codice);
