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

// The amount field of the receipt checked as written: digits, optionally a comma and one or two decimals
// ("80", "80,5", "1200,00"; blanks around are ignored). Anything else ("1.200,00", "80.00", "80,5,0", "", "-5",
// "0,125") is refused, so that the words can never say another amount than the figures printed beside them.
bool ImportoValido(const QString& testo);

// The words printed on a receipt for the text of its amount field, with two decimals as digits ("80" gives
// "ottanta/00", "28,5" "ventotto/50"). A text that ImportoValido refuses has no words: "" and false in ok.
QString ImportoRicevutaInLettere(const QString& testoImporto, bool* ok = nullptr);
