#pragma once

#include <QString>

// --esporta-sistema-ts: the year's file of a doctor's receipts written into a folder without windows, for a practice
// that sends through its accountant. The archive is opened as at start; an administrator's user name and password
// are asked on the terminal (or read from standard input, one a line). What cannot be sent, and why, goes to standard
// error; the files written to standard output. Returns the exit status: 0 written (or nothing to send), 1 not.
int EsportaSistemaTSDaTerminale(int anno, int medico, const QString& cartella);
