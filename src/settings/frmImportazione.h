#pragma once

#include "data/dmErgalon.h"

#include <QString>

class QWidget;

// Bringing in the archive of the previous version of the program, from the first start and from the settings.

// The file chooser for the archive to import (a database file or a gbak backup); empty when cancelled.
QString ScegliArchivioDaImportare(QWidget* parent, const QString& cartella = QString());

// Imports origine into a new archive at destinazione (see ImportaArchivio) behind the progress window, whose
// "Annulla" stops it; then shows the report, or why it failed. True when the new archive is complete at destinazione.
bool ImportaArchivioEsistente(const QString& origine, const QString& destinazione,
                              const ParametriConnessione& credenziali, const QString& cartellaDocumenti);
