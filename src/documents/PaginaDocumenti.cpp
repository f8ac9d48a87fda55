/*
 * Builds the record editor's documents tab: four buttons over a grid of the record's folder, plus
 * drag and drop of desktop files onto that grid. Each action reads the record's number, year,
 * athlete key and documents root afresh through the m_dati callback, then reads the athlete's
 * surname, name and birth date from the database to rebuild the folder path. Copy and scan go
 * through PercorsoDocumentiCartella, which creates the folder, while listing, opening and deleting
 * use CartellaSenzaCrearla, which only computes it. Each grid row keeps the file's real name in
 * Qt::UserRole of column 0, and SelezionaFile and PercorsoDocumentoSelezionato match on it.
 */
#include "documents/PaginaDocumenti.h"

#include "data/Notifica.h"
#include "documents/Documenti.h"
#include "documents/DocumentiFinestra.h"
#include "documents/Scansione.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/SceltaFile.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Shown by copy and scan when DatiCompleti fails.
const QString DatiMancanti = QStringLiteral("E' prima necessario impostare Numero, Anno Cartella e Nominativo Atleta.");

void Informa(const QString& testo)
{
    MostraMessaggio(testo, {IDB_OK}, tmsgInformazione);
}

// The local files among dropped items (folders are not documents).
QStringList FileTrascinati(const QMimeData* dati)
{
    QStringList file;
    if (!dati || !dati->hasUrls())
        return file;
    for (const QUrl& url : dati->urls()) {
        // Only local paths that are regular files are kept: remote URLs and folders drop out
        // silently, and an empty result makes the drag refused.
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            file << url.toLocalFile();
    }
    return file;
}
} // namespace

bool ConfermaSostituzione(const QString& percorso)
{
    // Nothing would be replaced, so there is no question and the copy goes ahead.
    if (!QFileInfo::exists(percorso))
        return true;
    // Any answer other than IDB_SI keeps the existing file.
    return MostraMessaggio(QStringLiteral("Esiste già il documento ") + QFileInfo(percorso).fileName() +
                               QStringLiteral(" nella cartella della visita.\r\nSostituirlo?"),
                           {IDB_NO, IDB_SI}, tmsgDomanda) == IDB_SI;
}

TPaginaDocumenti::TPaginaDocumenti(std::function<DatiCartellaDocumenti()> dati, QWidget* parent)
    : QWidget(parent), m_dati(std::move(dati)), IL_TipiFile(IconeTipiFile())
{
    setObjectName(QStringLiteral("TS_Documenti"));
    auto* bottoni = new QHBoxLayout;
    // Each entry gives the object name, the caption with its & shortcut, a standard icon and the
    // handler connected to clicked.
    const std::tuple<const char*, QString, QStyle::StandardPixmap, void (TPaginaDocumenti::*)()> voci[] = {
        {"PSB_NuovoDocumento", QStringLiteral("&Nuovo"), QStyle::SP_FileIcon,
         &TPaginaDocumenti::PSB_NuovoDocumentoClick},
        {"PSB_EliminaDocumento", QStringLiteral("&Elimina"), QStyle::SP_TrashIcon,
         &TPaginaDocumenti::PSB_EliminaDocumentoClick},
        {"PSB_ApriDocumento", QStringLiteral("A&pri"), QStyle::SP_DialogOpenButton,
         &TPaginaDocumenti::PSB_ApriDocumentoClick},
        {"PSB_Scansiona", QStringLiteral("S&cansiona"), QStyle::SP_DesktopIcon, &TPaginaDocumenti::PSB_ScansionaClick},
    };
    for (const auto& [nome, testo, icona, azione] : voci) {
        QPushButton* b = Bottone(this, nome, testo, icona);
        connect(b, &QPushButton::clicked, this, azione);
        bottoni->addWidget(b);
    }
    bottoni->addStretch();

    ASG_Documenti = Controllo<QTableWidget>(this, "ASG_Documenti");
    ASG_Documenti->setColumnCount(3);
    ASG_Documenti->setHorizontalHeaderLabels({QStringLiteral("Descrizione"), QStringLiteral("Tipo"), QString()});
    ASG_Documenti->verticalHeader()->hide();
    ASG_Documenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Documenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Documenti->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_Documenti->setColumnWidth(0, 395);
    ASG_Documenti->setColumnWidth(1, 42);
    ASG_Documenti->setColumnWidth(2, 24);
    ASG_Documenti->setIconSize(QSize(16, 16));
    ASG_Documenti->setAlternatingRowColors(true);
    QPalette colori = ASG_Documenti->palette();
    colori.setColor(QPalette::Base, Qt::white);
    colori.setColor(QPalette::AlternateBase, QColor(215, 228, 242));
    ASG_Documenti->setPalette(colori);
    ASG_Documenti->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Drops arrive at the viewport, so it must accept them too; eventFilter handles them there,
    // and the table's own drop logic never sees them.
    ASG_Documenti->setAcceptDrops(true);
    ASG_Documenti->viewport()->setAcceptDrops(true);
    ASG_Documenti->viewport()->installEventFilter(this);
    connect(ASG_Documenti, &QTableWidget::cellDoubleClicked, this, &TPaginaDocumenti::ASG_DocumentiDblClick);

    auto* v = new QVBoxLayout(this);
    v->addLayout(bottoni);
    v->addWidget(ASG_Documenti, 1);
}

bool TPaginaDocumenti::DatiCompleti() const
{
    // m_dati is called on each check, so the test follows what the editor shows now, not values
    // taken at construction.
    const DatiCartellaDocumenti d = m_dati();
    return d.numero > 0 && d.anno > 0 && d.idAtleta > 0;
}

bool TPaginaDocumenti::LeggiAtletaCartella(DatiCartellaDocumenti& d, AnagraficaAtleta& atleta, QString* errore) const
{
    d = m_dati();
    // These are the same checks as DatiCompleti; a failure returns false with *errore untouched,
    // which callers treat as nothing to show yet rather than as an error.
    if (d.numero <= 0 || d.anno <= 0 || d.idAtleta <= 0)
        return false;
    QString e;
    if (!LeggiAnagraficaAtleta(d.idAtleta, atleta, &e)) {
        if (errore)
            *errore = ErroriOccorsi(e);
        return false;
    }
    // A read that works but finds no athlete for the key also gives false, again with no error
    // text.
    return atleta.trovato;
}

QString TPaginaDocumenti::PercorsoDocumentiCartella(QString* errore) const
{
    DatiCartellaDocumenti d;
    AnagraficaAtleta atleta;
    if (!LeggiAtletaCartella(d, atleta, errore))
        return QString();
    QString cartella;
    if (!CreaCartellaVisita(d.pathDocumenti, atleta.cognome, atleta.nome, d.numero, cartella, d.anno, atleta.nascita,
                            errore))
        return QString();
    // The final "/" is kept because file names are appended straight to this path.
    return IncludiBarraFinale(cartella);
}

QString TPaginaDocumenti::CartellaSenzaCrearla(QString* errore) const
{
    DatiCartellaDocumenti d;
    AnagraficaAtleta atleta;
    if (!LeggiAtletaCartella(d, atleta, errore))
        return QString();
    // No errore is passed, so a failure here gives an empty path with no message. PercorsoAtleta
    // still makes sure the athletes folder exists; only the athlete's and the record's folders are
    // left uncreated.
    const QString cartellaAtleta = PercorsoAtleta(d.pathDocumenti, atleta.cognome, atleta.nome, atleta.nascita);
    if (cartellaAtleta.isEmpty())
        return QString();
    // Example: number 12 and year N append "12 N/" to the athlete's folder path.
    return cartellaAtleta + NomeCartellaVisita(d.numero, d.anno) + u'/';
}

QString TPaginaDocumenti::PercorsoDocumentoSelezionato() const
{
    const QString cartella = CartellaSenzaCrearla();
    // currentRow() is -1 with no selection and item() then returns null; the placeholder row of an
    // empty folder has no item either.
    const QTableWidgetItem* voce = ASG_Documenti->item(ASG_Documenti->currentRow(), 0);
    // Rows without a stored name give an empty path, which each caller reports as a file not
    // found.
    if (cartella.isEmpty() || !voce || voce->data(Qt::UserRole).toString().isEmpty())
        return QString();
    return cartella + voce->data(Qt::UserRole).toString();
}

void TPaginaDocumenti::AggiornaDocumenti()
{
    // Without a documents root (settings not made yet) there is nothing to list; copying or scanning says why.
    if (m_dati().pathDocumenti.isEmpty()) {
        ASG_Documenti->setRowCount(0);
        return;
    }
    QString errore;
    // Listing makes no folder (a missing one lists nothing): a new record that is then cancelled leaves none behind.
    const QString cartella = CartellaSenzaCrearla(&errore);
    if (cartella.isEmpty()) {
        // No record or athlete yet: nothing to list.
        ASG_Documenti->setRowCount(0);
        if (!errore.isEmpty())
            MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
        return;
    }
    if (!QFileInfo(cartella).isDir()) {
        // No document yet: the one empty row of an empty folder.
        ASG_Documenti->clearContents();
        ASG_Documenti->setRowCount(1);
        return;
    }
    CaricaDocumenti(ASG_Documenti, &IL_TipiFile, cartella);
}

void TPaginaDocumenti::SelezionaFile(const QString& nome)
{
    for (int r = 0; r < ASG_Documenti->rowCount(); ++r) {
        const QTableWidgetItem* voce = ASG_Documenti->item(r, 0);
        // The match is exact and case-sensitive on the stored file name; no match leaves the
        // current row as it was.
        if (voce && voce->data(Qt::UserRole).toString() == nome) {
            ASG_Documenti->setCurrentCell(r, 0);
            return;
        }
    }
}

bool TPaginaDocumenti::CopiaConConferma(const QString& file, const QString& cartella)
{
    // The name is made safe exactly as the copy will write it, so destinazione is the real target
    // path.
    const QString nome = NomeSicuro(QFileInfo(file).fileName());
    const QString destinazione = cartella + nome;
    // canonicalFilePath resolves links and relative parts, so the same file reached by another
    // path is still caught; for a path that does not exist it is empty.
    if (QFileInfo(file).canonicalFilePath() == QFileInfo(destinazione).canonicalFilePath())
        return false; // the document itself, dropped back onto its grid
    // esiste also serves as sovrascrivi: CopiaDocumento replaces a file only when told to, and
    // here only after the user agreed.
    const bool esiste = QFileInfo::exists(destinazione);
    if (esiste && !ConfermaSostituzione(destinazione))
        return false;
    QString errore;
    if (!CopiaDocumento(file, cartella, nome, esiste, &errore)) {
        // Each failing file gets its own error box, and the loop in CopiaDocumenti goes on with
        // the next file.
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
        return false;
    }
    return true;
}

void TPaginaDocumenti::PSB_NuovoDocumentoClick()
{
    CopiaDocumenti({});
}

void TPaginaDocumenti::CopiaDocumenti(const QStringList& trascinati)
{
    if (!DatiCompleti()) {
        Informa(DatiMancanti);
        return;
    }
    // An empty list means the button was pressed rather than files dropped: the user picks one
    // file, and cancelling the picker does nothing.
    QStringList file = trascinati;
    if (file.isEmpty()) {
        const QString scelto = ScegliFileDaAprire(this, QStringLiteral("Nuovo documento"));
        if (scelto.isEmpty())
            return;
        file << scelto;
    }
    QString errore;
    // The folder is created only now, after a file was chosen, so a cancelled pick leaves no empty
    // folder behind.
    const QString cartella = PercorsoDocumentiCartella(&errore);
    if (cartella.isEmpty()) {
        MostraMessaggio(QStringLiteral("Non è stato possibile generare il percorso dei documenti."), {IDB_OK},
                        tmsgInformazione, errore);
        return;
    }
    QString ultimo;
    // ultimo keeps the safe name of the last file copied. When none was copied (all refused, the
    // same file, or failed), the grid is not reloaded and no message is shown.
    for (const QString& f : file) {
        if (CopiaConConferma(f, cartella))
            ultimo = NomeSicuro(QFileInfo(f).fileName());
    }
    if (ultimo.isEmpty())
        return;
    // The grid is reloaded from the folder just made rather than through AggiornaDocumenti, and
    // the last copied file is then selected.
    CaricaDocumenti(ASG_Documenti, &IL_TipiFile, cartella);
    SelezionaFile(ultimo);
    Informa(QStringLiteral("Copia del file terminata."));
}

void TPaginaDocumenti::PSB_EliminaDocumentoClick()
{
    // The question comes before the selection is checked, so with no row selected the user is
    // asked first and then told the file was not found.
    if (MostraMessaggio(QStringLiteral("Sei sicuro di voler eliminare il Documento correntemente selezionato?"),
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    const QString percorso = PercorsoDocumentoSelezionato();
    if (percorso.isEmpty() || !QFileInfo::exists(percorso)) {
        Informa(QStringLiteral("File non trovato : \r\n") + percorso);
        return;
    }
    if (!QFile::remove(percorso)) {
        Informa(QStringLiteral("Non è stato possibile eliminare il file : \r\n") + percorso);
        return;
    }
    // QFileInfo::path() drops the file name and the final "/"; CaricaDocumenti needs only the
    // folder.
    CaricaDocumenti(ASG_Documenti, &IL_TipiFile, QFileInfo(percorso).path());
}

void TPaginaDocumenti::PSB_ApriDocumentoClick()
{
    const QString percorso = PercorsoDocumentoSelezionato();
    if (percorso.isEmpty() || !QFileInfo::exists(percorso)) {
        Informa(QStringLiteral("Non è stato trovato il documento:\r\n") + percorso);
        return;
    }
    ApriFile(this, percorso);
}

void TPaginaDocumenti::ASG_DocumentiDblClick()
{
    const QString percorso = PercorsoDocumentoSelezionato();
    if (percorso.isEmpty() || !QFileInfo::exists(percorso)) {
        Informa(QStringLiteral("File non trovato : \r\n") + percorso);
        return;
    }
    ApriFile(this, percorso);
}

void TPaginaDocumenti::PSB_ScansionaClick()
{
    if (!DatiCompleti()) {
        Informa(DatiMancanti);
        return;
    }
    QString errore;
    const QString cartella = PercorsoDocumentiCartella(&errore);
    if (cartella.isEmpty()) {
        MostraMessaggio(QStringLiteral("Non è stato possibile generare il percorso dei documenti."), {IDB_OK},
                        tmsgInformazione, errore);
        return;
    }
    // The scan receives the created folder and returns the saved file's full path, or an empty
    // string when nothing was saved.
    const QString salvato = ScansionaDocumento(cartella, this);
    if (salvato.isEmpty())
        return;
    CaricaDocumenti(ASG_Documenti, &IL_TipiFile, cartella);
    // Selected by name, so the saved file's name must match what ElencaFile lists.
    SelezionaFile(QFileInfo(salvato).fileName());
}

bool TPaginaDocumenti::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (oggetto == ASG_Documenti->viewport()) {
        switch (evento->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* e = static_cast<QDragMoveEvent*>(evento);
            if (!FileTrascinati(e->mimeData()).isEmpty()) {
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->ignore();
            }
            // Returning true in every branch keeps the table's own drag handling out.
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(evento);
            const QStringList file = FileTrascinati(e->mimeData());
            if (file.isEmpty()) {
                e->ignore();
                return true;
            }
            e->setDropAction(Qt::CopyAction);
            e->accept();
            // Copied once the drop is over: the questions and messages of the copy are modal windows, which must
            // not run inside the drag and drop of the desktop.
            QTimer::singleShot(0, this, [this, file] { CopiaDocumenti(file); });
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
