#include "documents/Scansione.h"

#include "documents/Documenti.h"
#include "documents/PaginaDocumenti.h"
#include "documents/frmNomeFile.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TF_Scansione::TF_Scansione(const ParametriScansione& parametri, QWidget* parent)
    : QDialog(parent), m_parametri(parametri)
{
    setObjectName(QStringLiteral("TF_Scansione"));
    setWindowTitle(QStringLiteral("Scansione"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    L_Messaggio = new QLabel(QStringLiteral("Acquisizione in corso..."), this);
    L_Messaggio->setObjectName(QStringLiteral("L_Messaggio"));
    L_Messaggio->setAlignment(Qt::AlignCenter);
    PB_Avanzamento = Controllo<QProgressBar>(this, "PB_Avanzamento");
    PB_Avanzamento->setRange(0, 100);
    PB_Avanzamento->setValue(0);
    PSB_Annulla = Bottone(this, "PSB_Annulla", QStringLiteral("&Annulla"), QStyle::SP_DialogCancelButton);
    connect(PSB_Annulla, &QPushButton::clicked, this, &TF_Scansione::reject);
    connect(&m_scanner, &TScannerSane::avanzamento, this, [this](int pagina, int percento) {
        L_Messaggio->setText(QStringLiteral("Acquisizione della pagina %1 in corso...").arg(pagina));
        PB_Avanzamento->setValue(percento);
    });
    connect(&m_scanner, &TScannerSane::terminata, this, &TF_Scansione::Terminata);
    auto* v = new QVBoxLayout(this);
    v->addWidget(L_Messaggio);
    v->addWidget(PB_Avanzamento);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(PSB_Annulla);
    h->addStretch();
    v->addLayout(h);
    resize(384, 134);
}

void TF_Scansione::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_avviata) {
        m_avviata = true;
        m_scanner.Avvia(m_parametri);
    }
}

void TF_Scansione::reject()
{
    // The window stays until the device has stopped: its thread must not outlive the acquisition's owner.
    m_annullata = true;
    if (m_scanner.InCorso()) {
        L_Messaggio->setText(QStringLiteral("Annullamento in corso..."));
        PSB_Annulla->setEnabled(false);
        m_scanner.Annulla();
        return;
    }
    QDialog::reject();
}

void TF_Scansione::Terminata()
{
    if (m_annullata)
        QDialog::reject();
    else
        accept();
}

RisultatoScansione TF_Scansione::Risultato() const
{
    RisultatoScansione r = m_scanner.Risultato();
    if (m_annullata) {
        r.annullata = true;
        r.riuscita = false;
    }
    return r;
}

namespace {
// After a page that did not come (cancelled, or a failure such as an empty feeder), the pages already acquired are
// the user's work: he is asked whether to keep them. True to save them.
bool SalvarePagineAcquisite(const RisultatoScansione& r, int acquisite)
{
    const QString pagina = QStringLiteral("Pagina %1: ").arg(acquisite + 1);
    const QString accaduto = r.annullata ? pagina + QStringLiteral("acquisizione annullata.") : pagina + r.errore;
    const QString domanda = acquisite == 1 ? QStringLiteral("Salvare la pagina già acquisita?")
                                           : QStringLiteral("Salvare le %1 pagine già acquisite?").arg(acquisite);
    // "Sì" first: Enter keeps what was scanned.
    return MostraMessaggio(accaduto + QStringLiteral("\r\n") + domanda, {IDB_SI, IDB_NO}, tmsgDomanda) == IDB_SI;
}

// The scanned pages are lost only when the user says so.
bool AbbandonarePagine(int acquisite)
{
    const QString perse = acquisite == 1 ? QStringLiteral("La pagina acquisita non sarà salvata.")
                                         : QStringLiteral("Le %1 pagine acquisite non saranno salvate.").arg(acquisite);
    return MostraMessaggio(perse + QStringLiteral("\r\nUscire senza salvare?"), {IDB_NO, IDB_SI}, tmsgDomanda) ==
           IDB_SI;
}
} // namespace

QString ScansionaDocumento(const QString& cartella, QWidget* parent)
{
    QString nome;
    if (!ChiediNomeFile(nome, parent))
        return QString();
    const ParametriScansione parametri = ScannerImpostato();
    QList<QImage> pagine;
    for (;;) {
        TF_Scansione finestra(parametri, parent);
        finestra.exec();
        const RisultatoScansione r = finestra.Risultato();
        if (r.annullata || !r.riuscita) {
            // The pages a feeder gave before the one that failed are kept too.
            pagine << r.pagine;
            if (pagine.isEmpty()) {
                if (!r.annullata)
                    MostraMessaggio(r.errore, {IDB_OK}, tmsgErrore);
                return QString();
            }
            if (!SalvarePagineAcquisite(r, int(pagine.size())))
                return QString();
            break;
        }
        pagine << r.pagine;
        if (MostraMessaggio(QStringLiteral("Pagine acquisite: %1.\r\nAcquisire un'altra pagina dello stesso "
                                           "documento?")
                                .arg(pagine.size()),
                            {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
            break;
    }
    // A name taken already, and not to be replaced, or a save that failed: another name is asked for, and the pages
    // go only when the user gives them up.
    for (;;) {
        const QString base = IncludiBarraFinale(cartella) + NomeSicuro(nome);
        const QString file = FileScansione(base, int(pagine.size()));
        QString errore;
        if (ConfermaSostituzione(file)) {
            if (SalvaScansione(pagine, base, &errore))
                return file;
            MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
        }
        if (!ChiediNomeFile(nome, parent) && AbbandonarePagine(int(pagine.size())))
            return QString();
    }
}

bool CaricaScanner(QComboBox* combo, QString* errore)
{
    CursoreOccupato cursore;
    combo->clear();
    QList<DispositivoScanner> dispositivi;
    if (!ElencaScanner(dispositivi, errore))
        return false;
    for (const DispositivoScanner& d : dispositivi)
        combo->addItem(d.descrizione, d.nome);
    return true;
}
