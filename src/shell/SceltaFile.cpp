/*
 * Opens the file and folder pickers unless answers were queued through TestSceltaFile. While
 * answers are queued, each call takes the oldest one and records the title it would have shown,
 * with no dialog. The queue and the title list are file-level state shared by both pickers until
 * svuota clears them.
 */
#include "shell/SceltaFile.h"

#include <QFileDialog>

namespace {
QStringList risposte;
QStringList titoliMostrati;
} // namespace

QString ScegliFileDaAprire(QWidget* parent, const QString& titolo, const QString& cartella)
{
    if (!risposte.isEmpty()) {
        titoliMostrati << titolo;
        return risposte.takeFirst();
    }
    return QFileDialog::getOpenFileName(parent, titolo, cartella);
}

bool ScegliCartella(QString& percorso, QWidget* parent)
{
    QString scelta;
    if (!risposte.isEmpty()) {
        titoliMostrati << QStringLiteral("Seleziona Cartella");
        scelta = risposte.takeFirst();
    } else {
        QFileDialog dialogo(parent, QStringLiteral("Seleziona Cartella"), percorso);
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Seleziona"));
        if (dialogo.exec() == QDialog::Accepted && !dialogo.selectedFiles().isEmpty())
            scelta = dialogo.selectedFiles().constFirst();
    }
    // An empty choice, from a cancelled dialog or a queued empty answer, leaves percorso unchanged
    // and returns false.
    if (scelta.isEmpty())
        return false;
    percorso = scelta;
    return true;
}

namespace TestSceltaFile {
void rispondi(const QString& file)
{
    risposte << file;
}
int risposteRimaste()
{
    return int(risposte.size());
}
QStringList titoli()
{
    return titoliMostrati;
}
void svuota()
{
    risposte.clear();
    titoliMostrati.clear();
}
} // namespace TestSceltaFile
