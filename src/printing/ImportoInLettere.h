#pragma once

#include <QString>

// Amounts in Italian words, written as one run without blanks the way cheques and receipts write them
// ("duemilaventuno/00").

// The words of 0 to 999 given as exactly three digits ("007", "120"); "" for 000 and for any other text.
QString NumeroInLettere(const QString& treCifre);

// The words of an amount text: digits, optionally "," and more digits (no sign, no thousands separators).
// The decimals follow a "/", as digits or, with decimaliInLettere, in words. A text of any other form gives ""
// and false in ok.
QString ImportoInLettere(const QString& importo, bool decimaliInLettere, bool* ok = nullptr);

// An amount as the receipt writes it for its words: two decimals after a comma, whatever the system's locale.
QString ImportoInCifre(double importo);

// The words printed on a receipt for the text of its amount field: the field read as a decimal number with the
// comma (0 when it is not one), written with two decimals, then in words with the decimals as digits
// ("80" gives "ottanta/00"). A negative amount has no words: "" and false in ok.
QString ImportoRicevutaInLettere(const QString& testoImporto, bool* ok = nullptr);
