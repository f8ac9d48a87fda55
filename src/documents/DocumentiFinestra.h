#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

// The pictures of the documents grid, indexed as IndiceIconaTipo says (seven 16-pixel images).
QList<QIcon> IconeTipiFile();

// Fills a documents grid with the files of the folder (ElencaFile): description, type and, with icone, the type's
// picture. Each row keeps its file's own name (Qt::UserRole of column 0), so that the path is rebuilt as the file is
// written, not from the type shown in capitals. An empty folder shows one empty row. A folder that does not exist
// is reported and leaves the grid empty; false then.
bool CaricaDocumenti(QTableWidget* griglia, const QList<QIcon>* icone, const QString& cartella);

// Asks the system to open the file with its program. "Nome file non impostato." for an empty path, and the path
// when the system cannot open it.
void ApriFile(QWidget* finestra, const QString& percorso);

// Waits while another program holds the file (for about six seconds at most, the windows kept alive), then opens
// it as ApriFile does.
void ApriFileQuandoLibero(QWidget* finestra, const QString& percorso);
