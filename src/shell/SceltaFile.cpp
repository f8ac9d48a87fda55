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
