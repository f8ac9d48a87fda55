#pragma once

#include <QString>
#include <QStringList>

// The workbooks the program fills: templates in the templates folder (the shipped ones copied from the program's
// resources where missing), filled copies in a private work folder "temp" of the data folder.

// The template to fill in cartellaModelli: nomeModello (the .xlsx), or, when the spreadsheet application writes
// (altriFormati), the practice's own .ods or .xls of the same name when one is there (looked for in this order):
// the shipped .xlsx is always installed, so a template of another format is there only because it was put there.
// The file name.
QString ScegliModello(const QString& cartellaModelli, const QString& nomeModello, bool altriFormati);

// Copies the shipped templates of those names that are missing into the templates folder (created when missing); a
// template already there, perhaps edited by the practice, is left alone. False with the reason.
bool InstallaModelliFoglio(const QString& cartellaModelli, const QStringList& nomi, QString* errore = nullptr);

// The work folder "temp" of the data folder, created owner-only when missing, with its final "/"; empty with the
// reason when it cannot be.
QString CartellaLavoroIn(const QString& cartellaDati, QString* errore = nullptr);

// Replaces the work file with a fresh copy of the template. False with the reason (missing template, work file
// held by another program, folder not writable).
bool PreparaFileLavoro(const QString& modello, const QString& fileLavoro, QString* errore = nullptr);

// The work file of a template: the shipped template installed where missing, then a fresh copy of the template
// (chosen by ScegliModello) as the work file in the work folder of the data folder. Its path; empty with the reason.
QString PreparaLavoroDaModello(const QString& cartellaModelli, const QString& nomeModello, const QString& cartellaDati,
                               QString* errore = nullptr, bool altriFormati = false);
