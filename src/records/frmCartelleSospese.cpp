/*
 * Shows, in a modal dialog, the records with a suspended verdict whose deadline has passed as of
 * Orologio::Oggi. Table row r always matches m_righe[r], and the record key is read from there,
 * not from the cell text. ApriCartelleSospese builds the dialog and shows it only when the first
 * load succeeds. A double click, the Riapri button or the grid's own handler opens the current
 * record for changes, then the list is read again.
 */
#include "records/frmCartelleSospese.h"

#include "data/Orologio.h"
#include "records/GestioneCartella.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_CartelleSospese::TF_CartelleSospese(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_CartelleSospese"));
    setWindowTitle(QStringLiteral("Giudizi sospesi da riprendere"));
    setModal(true);
    ASG_Sospese = new QTableWidget(0, 6, this);
    ASG_Sospese->setObjectName(QStringLiteral("ASG_Sospese"));
    ASG_Sospese->setHorizontalHeaderLabels({QStringLiteral("Cartella"), QStringLiteral("Atleta"),
                                            QStringLiteral("Sport"), QStringLiteral("Visita"),
                                            QStringLiteral("Scadenza"), QStringLiteral("Esami richiesti")});
    ASG_Sospese->verticalHeader()->hide();
    ASG_Sospese->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Sospese->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_Sospese->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Sospese->horizontalHeader()->setStretchLastSection(true);
    // The cell's row and column arguments are dropped; the slot reads the current row instead.
    connect(ASG_Sospese, &QTableWidget::cellDoubleClicked, this, &TF_CartelleSospese::PSB_RiapriClick);
    InvioSullaGriglia(ASG_Sospese, [this] { PSB_RiapriClick(); });

    QPushButton* riapri = Bottone(this, "PSB_Riapri", QStringLiteral("&Riapri"), QStyle::SP_FileDialogDetailedView);
    QPushButton* esci = Bottone(this, "PSB_Esci", QStringLiteral("E&sci"), QStyle::SP_DialogCloseButton);
    connect(riapri, &QPushButton::clicked, this, &TF_CartelleSospese::PSB_RiapriClick);
    connect(esci, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(riapri);
    bottoni->addWidget(esci);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ASG_Sospese, 1);
    v->addLayout(bottoni);
    resize(860, 380);
}

bool TF_CartelleSospese::CaricaGriglia()
{
    QString errore;
    QList<CartellaSospesa> righe;
    // On failure the error is shown and m_righe stays as it was; the caller then does not open the
    // dialog.
    if (!SospesiScaduti(Orologio::Oggi(), righe, &errore)) {
        MostraErroriOccorsi(errore);
        return false;
    }
    // Kept so that a later reopen can find the record key by row.
    m_righe = righe;
    const auto data = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    // On a reload this also drops the rows of records that have left the list.
    ASG_Sospese->setRowCount(int(m_righe.size()));
    for (int r = 0; r < m_righe.size(); ++r) {
        const CartellaSospesa& c = m_righe.at(r);
        // Example: exams stored as "ECG\nSpirometria" show on one line as "ECG; Spirometria".
        const QStringList celle = {QStringLiteral("%1/%2").arg(c.numero).arg(c.anno),
                                   c.atleta,
                                   c.sport,
                                   data(c.dataVisita),
                                   data(c.scadenza),
                                   QString(c.esamiRichiesti).replace(u'\n', QStringLiteral("; "))};
        for (int k = 0; k < celle.size(); ++k)
            ASG_Sospese->setItem(r, k, new QTableWidgetItem(celle.at(k)));
    }
    ASG_Sospese->resizeColumnsToContents();
    // Makes the first row current, so Riapri works without a click. An empty list has no current
    // row, and Riapri then asks for a selection.
    if (!m_righe.isEmpty())
        ASG_Sospese->selectRow(0);
    return true;
}

void TF_CartelleSospese::PSB_RiapriClick()
{
    const int r = ASG_Sospese->currentRow();
    // currentRow is -1 when no row is current.
    if (r < 0 || r >= m_righe.size()) {
        MostraMessaggio(QStringLiteral("Selezionare una cartella."), {IDB_OK}, tmsgInformazione);
        return;
    }
    int anno = m_righe.at(r).anno;
    int numero = m_righe.at(r).numero;
    ApriCartella(tstrModify, anno, numero, this);
    // A record judged again leaves the list.
    CaricaGriglia();
}

void ApriCartelleSospese(QWidget* parent)
{
    // Built on the stack: exec blocks until the dialog closes, then it is destroyed.
    TF_CartelleSospese finestra(parent);
    if (!finestra.CaricaGriglia())
        return;
    finestra.exec();
}
