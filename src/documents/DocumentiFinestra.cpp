/*
 * Fills the documents grid from a folder and opens its files with the system's programs.
 * CaricaDocumenti rebuilds the grid from scratch on each call: ElencaFile gives the names, and
 * DescriviDocumento and IndiceIconaTipo give each row's description, type and picture. The picture
 * list from IconeTipiFile is indexed by the same numbers. ApriFileQuandoLibero polls FileBloccato
 * until the file is free or TempoScaduto ends the wait, then opens the file as ApriFile does.
 */
#include "documents/DocumentiFinestra.h"

#include "documents/Documenti.h"
#include "shell/MLMessage.h"

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

QList<QIcon> IconeTipiFile()
{
    QList<QIcon> icone;
    // Indices 0 to 6 line up with IndiceIconaTipo's results; its -1 falls outside the list and
    // leaves the row without a picture.
    for (int i = 0; i < 7; ++i)
        icone << QIcon(QStringLiteral(":/ergalon/tipi/%1.png").arg(i));
    return icone;
}

bool CaricaDocumenti(QTableWidget* griglia, const QList<QIcon>* icone, const QString& cartella)
{
    griglia->clear();
    griglia->setRowCount(0);
    griglia->setColumnCount(3);
    griglia->setHorizontalHeaderLabels({QStringLiteral("Descrizione"), QStringLiteral("Tipo"), QString()});
    if (!QDir(cartella).exists() || cartella.isEmpty()) {
        MostraMessaggio(QStringLiteral("Non è stato trovato il percorso dei documenti : \r\n") + cartella, {IDB_OK},
                        tmsgInformazione);
        return false;
    }
    const QStringList nomi = ElencaFile(cartella);
    // At least one row, so an empty folder shows a single empty row whose cells hold no item; code
    // reading column 0 then finds no file name there.
    griglia->setRowCount(std::max<int>(int(nomi.size()), 1));
    for (int r = 0; r < nomi.size(); ++r) {
        const VoceDocumento voce = DescriviDocumento(nomi[r]);
        auto* descrizione = new QTableWidgetItem(voce.descrizione);
        descrizione->setData(Qt::UserRole, voce.file);
        griglia->setItem(r, 0, descrizione);
        griglia->setItem(r, 1, new QTableWidgetItem(voce.tipo));
        auto* figura = new QTableWidgetItem;
        const int indice = IndiceIconaTipo(voce.tipo);
        // A type with index -1, or a call with no picture list, leaves the third cell empty.
        if (icone && indice >= 0 && indice < icone->size())
            figura->setIcon(icone->at(indice));
        griglia->setItem(r, 2, figura);
    }
    return true;
}

namespace {
void Apri(const QString& percorso)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(percorso)))
        MostraMessaggio(QStringLiteral("Errore nell'apertura del file: ") + percorso, {IDB_OK}, tmsgInformazione);
}
} // namespace

void ApriFile(QWidget* finestra, const QString& percorso)
{
    Q_UNUSED(finestra);
    if (percorso.isEmpty()) {
        MostraMessaggio(QStringLiteral("Nome file non impostato."), {IDB_OK}, tmsgInformazione);
        return;
    }
    Apri(percorso);
}

void ApriFileQuandoLibero(QWidget* finestra, const QString& percorso)
{
    Q_UNUSED(finestra);
    QElapsedTimer attesa;
    attesa.start();
    while (FileBloccato(percorso) && !TempoScaduto(attesa.elapsed())) {
        // A short pause on each turn, the windows repainting meanwhile.
        QEventLoop giro;
        QTimer::singleShot(100, &giro, &QEventLoop::quit);
        // User input is held back during each pause, so no click can start another action while
        // the open is still pending.
        giro.exec(QEventLoop::ExcludeUserInputEvents);
    }
    Apri(percorso);
}
