/*
 * Provides the two dialogs of the yearly sending. TF_ImpostazioniRicevute loads the receipt
 * settings and the doctors' tax codes and lets them be edited, including the encryption
 * certificate, which is held as PEM until saved. It saves everything together only after
 * ControllaDati finds nothing. TF_InvioSistemaTS lets the user pick a doctor, a year and a folder;
 * each change runs PreparaInvioTS again and fills the tables of receipts to send and receipts
 * excluded. The prepared data live in m_invio, which Crea file hands to EsportaSistemaTS; after a
 * successful write, the folder is remembered in QSettings and the lists are prepared again.
 */
#include "receipts/frmSistemaTS.h"

#include "data/Orologio.h"
#include "data/Utilita.h"
#include "receipts/CifraturaTS.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/SceltaFile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Sets up a table for whole-row selection, with no row numbers and the last column stretched to
// the width.
QTableWidget* Tabella(QWidget* parent, const QString& nome, const QStringList& colonne)
{
    auto* t = Controllo<QTableWidget>(parent, nome);
    t->setColumnCount(int(colonne.size()));
    t->setHorizontalHeaderLabels(colonne);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    return t;
}

// Items are read-only unless modificabile is set; only the doctors' tax-code column uses it.
void Cella(QTableWidget* t, int riga, int colonna, const QString& testo, bool modificabile = false)
{
    auto* c = new QTableWidgetItem(testo);
    if (!modificabile)
        c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    t->setItem(riga, colonna, c);
}
} // namespace

// >>> Settings
TF_ImpostazioniRicevute::TF_ImpostazioniRicevute(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_ImpostazioniRicevute"));
    setWindowTitle(QStringLiteral("Impostazioni ricevute"));
    auto* ricevute = new QGroupBox(QStringLiteral("Ricevute"), this);
    auto* f = new QFormLayout(ricevute);
    LE_PartitaIva = Controllo<QLineEdit>(ricevute, QStringLiteral("LE_PartitaIva"));
    LE_PartitaIva->setMaxLength(11);
    f->addRow(QStringLiteral("&Partita IVA dello studio"), LE_PartitaIva);
    LE_SogliaBollo = Controllo<QLineEdit>(ricevute, QStringLiteral("LE_SogliaBollo"));
    f->addRow(QStringLiteral("Bollo per importi &oltre (€)"), LE_SogliaBollo);
    LE_ImportoBollo = Controllo<QLineEdit>(ricevute, QStringLiteral("LE_ImportoBollo"));
    f->addRow(QStringLiteral("&Imposta di bollo (€)"), LE_ImportoBollo);
    CB_Bollo = Controllo<QComboBox>(ricevute, QStringLiteral("CB_Bollo"));
    // Index 0 means the stamp is charged to the patient; CaricaDati and accept map the setting
    // both ways on that index.
    CB_Bollo->addItems({QStringLiteral("Addebitata al paziente"), QStringLiteral("A carico dello studio")});
    f->addRow(QStringLiteral("Imposta di &bollo"), CB_Bollo);
    LE_AutorizzazioneBollo = Controllo<QLineEdit>(ricevute, QStringLiteral("LE_AutorizzazioneBollo"));
    LE_AutorizzazioneBollo->setMaxLength(100);
    // An empty authorization means a physical stamp, which makes TF_EmettiRicevuta ask for the
    // stamp's number when a stamp is due.
    LE_AutorizzazioneBollo->setPlaceholderText(QStringLiteral("vuoto: marca da bollo sull'originale"));
    f->addRow(QStringLiteral("Autorizzazione bollo &virtuale"), LE_AutorizzazioneBollo);
    ME_Esenzione = Controllo<QPlainTextEdit>(ricevute, QStringLiteral("ME_Esenzione"));
    ME_Esenzione->setMaximumHeight(60);
    f->addRow(QStringLiteral("&Esenzione IVA"), ME_Esenzione);

    auto* invio = new QGroupBox(QStringLiteral("Sistema Tessera Sanitaria"), this);
    auto* g = new QFormLayout(invio);
    LE_TipoSpesa = Controllo<QLineEdit>(invio, QStringLiteral("LE_TipoSpesa"));
    // Two characters, the width of every tipoSpesa code the layout accepts.
    LE_TipoSpesa->setMaxLength(2);
    g->addRow(QStringLiteral("&Tipo spesa"), LE_TipoSpesa);
    LE_NaturaIva = Controllo<QLineEdit>(invio, QStringLiteral("LE_NaturaIva"));
    // Ten characters, the longest naturaIVA the layout's form accepts.
    LE_NaturaIva->setMaxLength(10);
    g->addRow(QStringLiteral("&Natura IVA"), LE_NaturaIva);
    SB_Dispositivo = Controllo<QSpinBox>(invio, QStringLiteral("SB_Dispositivo"));
    // 1 to 999, the values the layout's form for dispositivo allows.
    SB_Dispositivo->setRange(1, 999);
    g->addRow(QStringLiteral("&Dispositivo"), SB_Dispositivo);
    L_Certificato = Controllo<QLabel>(invio, QStringLiteral("L_Certificato"));
    L_Certificato->setWordWrap(true);
    auto* scegli =
        Bottone(invio, QStringLiteral("PSB_Certificato"), QStringLiteral("&Scegli..."), QStyle::SP_DirOpenIcon);
    connect(scegli, &QPushButton::clicked, this, &TF_ImpostazioniRicevute::PSB_CertificatoClick);
    auto* riga = new QHBoxLayout;
    riga->addWidget(L_Certificato, 1);
    riga->addWidget(scegli);
    g->addRow(QStringLiteral("Certificato di cifratura"), riga);
    TW_Dottori =
        Tabella(invio, QStringLiteral("TW_Dottori"), {QStringLiteral("Dottore"), QStringLiteral("Codice fiscale")});
    g->addRow(TW_Dottori);

    auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottoni->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Salva"));
    bottoni->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    connect(bottoni, &QDialogButtonBox::accepted, this, &TF_ImpostazioniRicevute::accept);
    connect(bottoni, &QDialogButtonBox::rejected, this, &TF_ImpostazioniRicevute::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ricevute);
    layout->addWidget(invio, 1);
    layout->addWidget(bottoni);
    resize(620, 640);
}

bool TF_ImpostazioniRicevute::CaricaDati()
{
    QString errore;
    // Both reads must succeed. On failure the dialog is not shown, because
    // ApriImpostazioniRicevute checks this result before exec.
    if (!LeggiImpostazioniRicevute(m_imp, &errore) || !LeggiDottoriRicevute(m_dottori, &errore)) {
        MostraErroriOccorsi(errore);
        return false;
    }
    LE_PartitaIva->setText(m_imp.partitaIva);
    LE_SogliaBollo->setText(TestoDaCentesimi(m_imp.sogliaBollo));
    LE_ImportoBollo->setText(TestoDaCentesimi(m_imp.importoBollo));
    CB_Bollo->setCurrentIndex(m_imp.bolloAddebitato ? 0 : 1);
    LE_AutorizzazioneBollo->setText(m_imp.autorizzazioneBolloVirtuale);
    ME_Esenzione->setPlainText(m_imp.testoEsenzione);
    LE_TipoSpesa->setText(m_imp.tipoSpesa);
    LE_NaturaIva->setText(m_imp.naturaIva);
    SB_Dispositivo->setValue(m_imp.dispositivo);
    // Row r shows m_dottori[r]; ControllaDati and accept rely on this to write each code back to
    // its doctor.
    TW_Dottori->setRowCount(int(m_dottori.size()));
    for (int r = 0; r < m_dottori.size(); ++r) {
        Cella(TW_Dottori, r, 0, m_dottori[r].nominativo);
        Cella(TW_Dottori, r, 1, m_dottori[r].codiceFiscale, true);
    }
    MostraCertificato();
    return true;
}

void TF_ImpostazioniRicevute::MostraCertificato()
{
    // Shows the choice held in m_imp, which after Scegli may not be saved yet.
    if (m_imp.certificato.isEmpty()) {
        L_Certificato->setText(QStringLiteral("Nessun certificato scelto"));
        return;
    }
    QString errore;
    const QDateTime scadenza = ScadenzaCertificato(m_imp.certificato, &errore);
    // An unreadable certificate shows its name with the reason instead of a date.
    if (!scadenza.isValid()) {
        L_Certificato->setText(m_imp.certificatoNome + QStringLiteral(": ") + errore);
        return;
    }
    // The expiry is compared with Orologio's current time; for example, a certificate that expired
    // yesterday shows SCADUTO.
    L_Certificato->setText(QStringLiteral("%1, %2 il %3")
                               .arg(m_imp.certificatoNome,
                                    scadenza < Orologio::Adesso() ? QStringLiteral("SCADUTO") : QStringLiteral("scade"),
                                    DataInTesto(scadenza.date())));
}

void TF_ImpostazioniRicevute::PSB_CertificatoClick()
{
    const QString file = ScegliFileDaAprire(this, QStringLiteral("Certificato del Sistema Tessera Sanitaria"));
    if (file.isEmpty())
        return;
    QFile f(file);
    // Files larger than 64 KiB are refused before anything is read.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) {
        MostraMessaggio(
            QStringLiteral("Il file %1 non può essere letto come certificato.").arg(QDir::toNativeSeparators(file)),
            {IDB_OK}, tmsgErrore);
        return;
    }
    QString errore;
    // An empty result means failure, with the reason in errore.
    const QByteArray pem = CertificatoInPem(f.readAll(), &errore);
    if (pem.isEmpty()) {
        MostraMessaggio(errore + u'.', {IDB_OK}, tmsgErrore);
        return;
    }
    // Only m_imp changes here: the certificate is stored when the dialog is saved, and Annulla
    // discards it.
    m_imp.certificato = pem;
    m_imp.certificatoNome = QFileInfo(file).fileName();
    MostraCertificato();
}

QStringList TF_ImpostazioniRicevute::ControllaDati() const
{
    QStringList righe;
    qint64 c = 0;
    // The VAT number may be left empty. When given, it must be exactly 11 digits after trimming,
    // the form pIva has in the layout.
    if (!LE_PartitaIva->text().trimmed().isEmpty() &&
        !QRegularExpression(QStringLiteral("^\\d{11}$")).match(LE_PartitaIva->text().trimmed()).hasMatch())
        righe << QStringLiteral("- La partita IVA deve essere di 11 cifre.");
    // c only receives the parsed value; accept parses the fields again.
    if (!CentesimiDaTesto(LE_SogliaBollo->text(), c))
        righe << QStringLiteral("- La soglia del bollo non è un importo.");
    if (!CentesimiDaTesto(LE_ImportoBollo->text(), c))
        righe << QStringLiteral("- L'imposta di bollo non è un importo.");
    for (int r = 0; r < TW_Dottori->rowCount(); ++r) {
        // Checked as it will be saved, trimmed and upper-case; an empty code is allowed.
        const QString cf = TW_Dottori->item(r, 1)->text().trimmed().toUpper();
        if (!cf.isEmpty() && !CodiceFiscaleValido(cf))
            righe << QStringLiteral("- Il codice fiscale di %1 non è valido.").arg(TW_Dottori->item(r, 0)->text());
    }
    return righe;
}

// Any fault keeps the dialog open, lists all the faults at once and saves nothing.
void TF_ImpostazioniRicevute::accept()
{
    const QStringList righe = ControllaDati();
    if (!righe.isEmpty()) {
        MostraMessaggio(QStringLiteral("Le impostazioni non sono state salvate:\r\n") +
                            righe.join(QStringLiteral("\r\n")),
                        {IDB_OK}, tmsgErrore);
        return;
    }
    m_imp.partitaIva = LE_PartitaIva->text().trimmed();
    CentesimiDaTesto(LE_SogliaBollo->text(), m_imp.sogliaBollo);
    CentesimiDaTesto(LE_ImportoBollo->text(), m_imp.importoBollo);
    m_imp.bolloAddebitato = CB_Bollo->currentIndex() == 0;
    m_imp.autorizzazioneBolloVirtuale = LE_AutorizzazioneBollo->text().trimmed();
    m_imp.testoEsenzione = ME_Esenzione->toPlainText().trimmed();
    // Stored upper-case, the case the layout's tipoSpesa and naturaIVA forms require.
    m_imp.tipoSpesa = LE_TipoSpesa->text().trimmed().toUpper();
    m_imp.naturaIva = LE_NaturaIva->text().trimmed().toUpper();
    m_imp.dispositivo = SB_Dispositivo->value();
    for (int r = 0; r < m_dottori.size(); ++r)
        m_dottori[r].codiceFiscale = TW_Dottori->item(r, 1)->text().trimmed().toUpper();
    QString errore;
    // Settings and doctors' codes go in one call; on failure the dialog stays open with the edits.
    if (!SalvaImpostazioniRicevute(m_imp, &errore, m_dottori)) {
        MostraErroriOccorsi(errore);
        return;
    }
    QDialog::accept();
}

bool ApriImpostazioniRicevute(QWidget* parent)
{
    TF_ImpostazioniRicevute finestra(parent);
    // True only when the data loaded and the user saved; the sending dialog prepares its lists
    // again on true.
    return finestra.CaricaDati() && finestra.exec() == QDialog::Accepted;
}
// <<< Settings

// >>> Sending
namespace {
QString CartellaPredefinita()
{
    // The folder of the last successful export, otherwise the user's Documents folder.
    const QString salvata = QSettings().value(QStringLiteral("SistemaTS/Cartella")).toString();
    return salvata.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : salvata;
}
} // namespace

TF_InvioSistemaTS::TF_InvioSistemaTS(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_InvioSistemaTS"));
    setWindowTitle(QStringLiteral("Invio Sistema TS"));
    CB_Dottore = Controllo<QComboBox>(this, QStringLiteral("CB_Dottore"));
    SB_Anno = Controllo<QSpinBox>(this, QStringLiteral("SB_Anno"));
    // The default below takes the year just ended during January: 15/01/2026 gives 2025, and
    // 01/02/2026 gives 2026.
    SB_Anno->setRange(2014, 2100);
    // In January the year to send is the one just ended.
    SB_Anno->setValue(Orologio::Oggi().year() - (Orologio::Oggi().month() == 1 ? 1 : 0));
    LE_Cartella = Controllo<QLineEdit>(this, QStringLiteral("LE_Cartella"));
    LE_Cartella->setText(CartellaPredefinita());
    auto* sfoglia =
        Bottone(this, QStringLiteral("PSB_Cartella"), QStringLiteral("S&foglia..."), QStyle::SP_DirOpenIcon);
    auto* impostazioni = Bottone(this, QStringLiteral("PSB_Impostazioni"), QStringLiteral("&Impostazioni..."),
                                 QStyle::SP_FileDialogDetailedView);
    auto* crea =
        Bottone(this, QStringLiteral("PSB_CreaFile"), QStringLiteral("&Crea file"), QStyle::SP_DialogSaveButton);
    auto* chiudi = Bottone(this, QStringLiteral("PSB_Chiudi"), QStringLiteral("C&hiudi"), QStyle::SP_DialogCloseButton);
    TW_DaInviare = Tabella(this, QStringLiteral("TW_DaInviare"),
                           {QStringLiteral("Ricevuta"), QStringLiteral("Emessa il"), QStringLiteral("Operazione"),
                            QStringLiteral("Importo"), QStringLiteral("Opposizione")});
    TW_Escluse = Tabella(this, QStringLiteral("TW_Escluse"),
                         {QStringLiteral("Ricevuta"), QStringLiteral("Emessa il"), QStringLiteral("Motivo")});
    L_Riepilogo = Controllo<QLabel>(this, QStringLiteral("L_Riepilogo"));
    L_Riepilogo->setWordWrap(true);

    auto* scelta = new QFormLayout;
    scelta->addRow(QStringLiteral("&Dottore"), CB_Dottore);
    scelta->addRow(QStringLiteral("&Anno"), SB_Anno);
    auto* cartella = new QHBoxLayout;
    cartella->addWidget(LE_Cartella, 1);
    cartella->addWidget(sfoglia);
    scelta->addRow(QStringLiteral("Cartella"), cartella);
    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(impostazioni);
    bottoni->addStretch();
    bottoni->addWidget(crea);
    bottoni->addWidget(chiudi);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(scelta);
    layout->addWidget(new QLabel(QStringLiteral("Ricevute da inviare"), this));
    layout->addWidget(TW_DaInviare, 2);
    layout->addWidget(new QLabel(QStringLiteral("Ricevute che non possono essere inviate"), this));
    layout->addWidget(TW_Escluse, 1);
    layout->addWidget(L_Riepilogo);
    layout->addLayout(bottoni);
    resize(760, 600);

    QList<TDottoreRicevute> dottori;
    QString errore;
    if (!LeggiDottoriRicevute(dottori, &errore))
        MostraErroriOccorsi(errore);
    // Each item carries the doctor's id as its data, which Aggiorna reads back.
    for (const TDottoreRicevute& d : std::as_const(dottori))
        CB_Dottore->addItem(d.nominativo, d.id);
    // Connected after the combo is filled, so adding items starts no preparation; the explicit
    // Aggiorna below does the first one.
    connect(CB_Dottore, &QComboBox::currentIndexChanged, this, &TF_InvioSistemaTS::Aggiorna);
    connect(SB_Anno, &QSpinBox::valueChanged, this, &TF_InvioSistemaTS::Aggiorna);
    connect(sfoglia, &QPushButton::clicked, this, &TF_InvioSistemaTS::PSB_CartellaClick);
    connect(crea, &QPushButton::clicked, this, &TF_InvioSistemaTS::PSB_CreaFileClick);
    connect(chiudi, &QPushButton::clicked, this, &TF_InvioSistemaTS::reject);
    // Saved settings may change a doctor's tax code or the defaults, so the lists are prepared
    // again.
    connect(impostazioni, &QPushButton::clicked, this, [this] {
        if (ApriImpostazioniRicevute(this))
            Aggiorna();
    });
    Aggiorna();
}

void TF_InvioSistemaTS::Aggiorna()
{
    TW_DaInviare->setRowCount(0);
    TW_Escluse->setRowCount(0);
    // Cleared before anything else, so with no doctor or a failed read Crea file finds nothing to
    // send.
    m_invio = TInvioTS();
    if (CB_Dottore->currentIndex() < 0) {
        L_Riepilogo->setText(QStringLiteral("Nessun dottore in archivio."));
        return;
    }
    CursoreOccupato cursore;
    QString errore;
    // Uses the doctor's id stored with the combo item, and the chosen year.
    if (!PreparaInvioTS(SB_Anno->value(), CB_Dottore->currentData().toInt(), m_invio, &errore)) {
        MostraErroriOccorsi(errore);
        return;
    }
    TW_DaInviare->setRowCount(int(m_invio.documenti.size()));
    for (int r = 0; r < m_invio.documenti.size(); ++r) {
        const TDocumentoTS& d = m_invio.documenti[r];
        Cella(TW_DaInviare, r, 0, d.ricevuta.numeroTesto());
        Cella(TW_DaInviare, r, 1, DataInTesto(d.ricevuta.dataEmissione));
        Cella(TW_DaInviare, r, 2,
              d.operazione == u'I'   ? QStringLiteral("I - nuova")
              : d.operazione == u'V' ? QStringLiteral("V - variata")
                                     : QStringLiteral("C - annullata"));
        Cella(TW_DaInviare, r, 3, TestoDaCentesimi(d.ricevuta.importo));
        Cella(TW_DaInviare, r, 4, d.ricevuta.opposizione ? QStringLiteral("Sì") : QString());
    }
    TW_Escluse->setRowCount(int(m_invio.escluse.size()));
    for (int r = 0; r < m_invio.escluse.size(); ++r) {
        Cella(TW_Escluse, r, 0, m_invio.escluse[r].ricevuta.numeroTesto());
        Cella(TW_Escluse, r, 1, DataInTesto(m_invio.escluse[r].ricevuta.dataEmissione));
        Cella(TW_Escluse, r, 2, m_invio.escluse[r].motivo);
    }
    TW_DaInviare->resizeColumnsToContents();
    TW_Escluse->resizeColumnsToContents();
    L_Riepilogo->setText(QStringLiteral("%1 ricevute da inviare, %2 che non possono essere inviate, %3 già inviate.")
                             .arg(m_invio.documenti.size())
                             .arg(m_invio.escluse.size())
                             .arg(m_invio.giaInviate));
}

void TF_InvioSistemaTS::PSB_CartellaClick()
{
    QString percorso = LE_Cartella->text();
    if (ScegliCartella(percorso, this))
        LE_Cartella->setText(percorso);
}

void TF_InvioSistemaTS::PSB_CreaFileClick()
{
    // Also covers a failed preparation, since Aggiorna then leaves m_invio empty.
    if (m_invio.documenti.isEmpty()) {
        MostraMessaggio(QStringLiteral("Non ci sono ricevute da inviare per il dottore e l'anno scelti."), {IDB_OK},
                        tmsgInformazione);
        return;
    }
    TEsitoInvioTS esito;
    QString errore;
    bool scritto = false;
    {
        // Scoped to the export alone, so it ends before any message box appears.
        CursoreOccupato cursore;
        scritto = EsportaSistemaTS(m_invio, LE_Cartella->text().trimmed(), esito, &errore);
    }
    if (!scritto) {
        QString testo = errore;
        // At most the first 20 checker faults are shown, below the reason.
        if (!esito.errori.isEmpty())
            testo += QStringLiteral("\r\n") + esito.errori.mid(0, 20).join(QStringLiteral("\r\n"));
        MostraMessaggio(testo, {IDB_OK}, tmsgErrore);
        return;
    }
    // The folder is remembered only after a successful export.
    QSettings().setValue(QStringLiteral("SistemaTS/Cartella"), LE_Cartella->text().trimmed());
    QStringList nomi;
    for (const QString& f : std::as_const(esito.file))
        nomi << QDir::toNativeSeparators(f);
    MostraMessaggio(QStringLiteral("Scritti i dati di %1 ricevute in:\r\n%2\r\nInviare il file dal portale del Sistema "
                                   "Tessera Sanitaria.")
                        .arg(esito.documenti)
                        .arg(nomi.join(QStringLiteral("\r\n"))),
                    {IDB_OK}, tmsgInformazione);
    // Prepared again: the receipts just marked now count as already sent, and the tables show what
    // is left.
    Aggiorna();
}

void ApriInvioSistemaTS(QWidget* parent)
{
    // Modal; each action writes its own changes as it runs, so the dialog's result is not read.
    TF_InvioSistemaTS finestra(parent);
    finestra.exec();
}
// <<< Sending
