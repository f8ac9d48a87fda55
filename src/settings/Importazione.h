#pragma once

#include "data/dmErgalon.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Import of an archive kept by the previous version of the program: a Firebird database file, or a backup made with
// gbak by any version, whose texts are 8-bit Windows-1252 bytes in columns without a character set, with a 16-character
// password column, whole-number echocardiogram measures and no key sequences.
//
// A backup is restored by the engine into a work copy; a database file is copied first (attaching the original would
// write to it). The rows are then copied into a new database made by the program's own creation routine (its schema,
// UTF-8, reference data), every text turned from Windows-1252 into Unicode, and the key sequences are moved past the
// highest keys. Everything happens in a hidden work folder beside the destination; the new archive gets its name only
// once complete, so an interruption never leaves a half-made archive. The original is only read.

struct RigheTabella
{
    QString tabella;
    int lette = 0;     // rows of the old archive
    int importate = 0; // rows written into the new one
};

struct ResocontoImportazione
{
    QList<RigheTabella> tabelle; // in the order copied
    int testiConvertiti = 0;     // texts with letters beyond ASCII, turned from Windows-1252 into Unicode
    int testiUtf8 = 0;           // texts found in UTF-8 already (written into the old archive by this program)
    QStringList rifiuti;         // what was not imported, and why
    QStringList note;            // what was changed on the way
    int righeImportate() const;
};

enum TEsitoImportazione
{
    teimCompletata,
    teimAnnullata, // stopped by the user: nothing left behind
    teimErrore
};

// fase: what is being done; fatte of totale: rows copied so far (totale 0 while it is not known yet). Returning
// false stops the import.
using AvanzamentoImportazione = std::function<bool(const QString& fase, int fatte, int totale)>;

// Imports origine into a new database of the program at destinazione (a local file that must not exist yet), made
// with the database account credenziali. A documents folder of the old archive that does not exist on this computer
// is replaced by cartellaDocumenti (when given). teimErrore with the reason in *errore.
TEsitoImportazione ImportaArchivio(const QString& origine, const QString& destinazione,
                                   const ParametriConnessione& credenziali, const QString& cartellaDocumenti,
                                   ResocontoImportazione& resoconto, QString* errore,
                                   const AvanzamentoImportazione& avanzamento = {});

// A text of the old archive as its bytes lie: UTF-8 when they are valid UTF-8 (an Italian text in Windows-1252
// practically never is), otherwise Windows-1252. *convertito is set when Windows-1252 letters beyond ASCII were
// turned into Unicode, *utf8 when the text was UTF-8 with letters beyond ASCII.
QString TestoArchivioPrecedente(const QByteArray& byte, bool* convertito = nullptr, bool* utf8 = nullptr);

// The birth nations of the old archive's athletes matched to the program's list of nations (elenco): the same name
// regardless of case, accents, apostrophes, hyphens and blanks, the other spelling of a name the list gives as
// "A=B", the words in another order (REPUBBLICA CECA, CECA REPUBBLICA) and a few names known under another one
// (OLANDA, PAESI BASSI). Each old name with the list's name it stands for; "" when none, or more than one, fits.
QHash<QString, QString> NazioniDellElenco(const QStringList& vecchie, const QStringList& elenco);

// The report: rows per table, texts converted, what was not imported and why, the notes.
QString TestoResoconto(const ResocontoImportazione& resoconto);

// "Ergalon_Importato_yyyy_MM_dd_HHmmss.fdb" in the folder.
QString NomeArchivioImportato(const QString& cartella, const QDateTime& istante);
