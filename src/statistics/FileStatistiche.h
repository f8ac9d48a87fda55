#pragma once

#include <QString>

// The workbooks of the statistics: templates in the templates folder, filled copies in the work folder "temp"
// of the data folder (beside the program for a portable copy, else in the user's data folder).

// "StatisticaTrimestraleTabellaA.xlsx", "StatisticaTrimestraleTabellaB.xlsx", "ElencoCartelle.xlsx".
QString NomeModelloStatistica(const QString& lettera);
QString NomeModelloElenco();

// Copies the shipped templates that are missing into the templates folder (created when missing); a template
// already there, perhaps edited by the practice, is left alone. False with the reason.
bool InstallaModelliStatistiche(const QString& cartellaModelli, QString* errore = nullptr);

// The work folder: "temp" in the data folder (CartellaDati), created when missing; empty with the reason when it cannot
// be.
QString CartellaLavoro(QString* errore = nullptr);

// Replaces the work file with a fresh copy of the template. False with the reason (missing template, work file
// held by another program, folder not writable).
bool PreparaFileLavoro(const QString& modello, const QString& fileLavoro, QString* errore = nullptr);
