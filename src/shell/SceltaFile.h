#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The system's file chooser for one existing file to open. Empty when the user cancels.
QString ScegliFileDaAprire(QWidget* parent, const QString& titolo, const QString& cartella = QString());

// The folder chooser "Seleziona Cartella" (confirm button "Seleziona"), opened on the given path and taking only
// existing folders. True when the user chose one; percorso then holds it.
bool ScegliCartella(QString& percorso, QWidget* parent = nullptr);

// Test seam: while answers are queued, the choosers are not shown; each call takes the next answer (an empty
// answer is a cancel) and records its title.
namespace TestSceltaFile {
void rispondi(const QString& file);
int risposteRimaste();
QStringList titoli();
void svuota();
} // namespace TestSceltaFile
