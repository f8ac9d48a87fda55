#pragma once

#include <QString>

// The workbooks of the statistics: templates in the templates folder, filled copies in the work folder "temp"
// of the data folder (beside the program for a portable copy, else in the user's data folder).

// "StatisticaTrimestraleTabellaA.xlsx", "StatisticaTrimestraleTabellaB.xlsx", "ElencoCartelle.xlsx",
// "ScadenzeCertificati.xlsx" (the certificates about to expire).
QString NomeModelloStatistica(const QString& lettera);
QString NomeModelloElenco();
QString NomeModelloScadenze();

// The template to fill in cartellaModelli: nomeModello (the .xlsx), or, when the spreadsheet application writes
// (altriFormati), the practice's own .ods or .xls of the same name when one is there (looked for in this order):
// the shipped .xlsx is always installed, so a template of another format is there only because it was put there.
// The file name.
QString ScegliModello(const QString& cartellaModelli, const QString& nomeModello, bool altriFormati);

// Copies the shipped templates that are missing into the templates folder (created when missing); a template
// already there, perhaps edited by the practice, is left alone. False with the reason.
bool InstallaModelliStatistiche(const QString& cartellaModelli, QString* errore = nullptr);

// The work folder: "temp" in the data folder (CartellaDati), created when missing; empty with the reason when it cannot
// be.
QString CartellaLavoro(QString* errore = nullptr);

// Replaces the work file with a fresh copy of the template. False with the reason (missing template, work file
// held by another program, folder not writable).
bool PreparaFileLavoro(const QString& modello, const QString& fileLavoro, QString* errore = nullptr);

// The work file of a template: the shipped templates installed where missing, then a fresh copy of the template
// (from the templates folder, chosen by ScegliModello) as the work file in the work folder. Its path; empty with
// the reason.
QString PreparaLavoroDaModello(const QString& cartellaModelli, const QString& nomeModello, QString* errore = nullptr,
                               bool altriFormati = false);
