#pragma once

#include <QString>

// Copies a record into a new record of annoNuovo, dated today: its athlete, club, sport, doctor, health authority,
// further sports, validity, important notes and anamnesis, with every exam (dated today, keeping description,
// note, mandatory flag and outcome) and the detail row of each exam that has one. The medical visit's findings are
// copied; the other detail rows start anew as a new exam's do. Not copied: amount (0), first visit (unchecked),
// payment status, verdict, closing date, menarche and cycle; the previous visit is the source's year.
//
// All of it in one transaction, the new number taken inside it (the year's largest plus one, taken again when
// another workstation writes the same number first): the copy is made whole or not at all. The new number comes
// back in numeroNuovo. False with the message to show in errore.
bool DuplicaCartella(int annoOrigine, int numeroOrigine, int annoNuovo, int& numeroNuovo, QString& errore);
