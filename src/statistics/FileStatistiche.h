#pragma once

#include "services/FileLavoro.h"

#include <QString>

// The workbooks of the statistics and of the records list, through the shared workbook files (services/FileLavoro).

// "StatisticaTrimestraleTabellaA.xlsx", "StatisticaTrimestraleTabellaB.xlsx", "ElencoCartelle.xlsx".
QString NomeModelloStatistica(const QString& lettera);
QString NomeModelloElenco();

// Copies the statistics' shipped templates that are missing into the templates folder (InstallaModelliFoglio).
bool InstallaModelliStatistiche(const QString& cartellaModelli, QString* errore = nullptr);

// The work folder of the user's data folder (CartellaLavoroIn).
QString CartellaLavoro(QString* errore = nullptr);

// PreparaLavoroDaModello in the user's data folder.
QString PreparaLavoroDaModello(const QString& cartellaModelli, const QString& nomeModello, QString* errore = nullptr,
                               bool altriFormati = false);
