/*
 * Issues and cancels the receipt of a record from the record editor's receipt row. TBarraRicevuta
 * shows whether the record has an active receipt; it calls its callback for the editor's current
 * state at each action instead of keeping a copy. Issuing builds a proposal from that state, lets
 * TF_EmettiRicevuta collect and check what the receipt states, and passes the result to
 * EmettiRicevuta; the bar then reads the row again and signals the editor. TF_EmettiRicevuta keeps
 * the proposal and returns it with the typed fields laid over it, so the record and person ids
 * pass through unchanged.
 */
#include "receipts/frmRicevuta.h"

#include "data/Orologio.h"
#include "data/Utilita.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_EmettiRicevuta::TF_EmettiRicevuta(const TNuovaRicevuta& proposta, const TImpostazioniRicevute& imp, QWidget* parent)
    : QDialog(parent), m_proposta(proposta), m_imp(imp)
{
    setObjectName(QStringLiteral("TF_EmettiRicevuta"));
    setWindowTitle(QStringLiteral("Emetti ricevuta"));
    auto* form = new QFormLayout;
    CB_Pagante = Controllo<QComboBox>(this, QStringLiteral("CB_Pagante"));
    CB_Pagante->addItems({QStringLiteral("Atleta"), QStringLiteral("Società")});
    // Index 1 is the company; Dati and accept read the choice back by index.
    CB_Pagante->setCurrentIndex(proposta.pagaSocieta ? 1 : 0);
    form->addRow(QStringLiteral("&Pagante"), CB_Pagante);
    LE_Importo = Controllo<QLineEdit>(this, QStringLiteral("LE_Importo"));
    // A proposal without a positive amount leaves the field blank for the user to fill in.
    LE_Importo->setText(proposta.importo > 0 ? TestoDaCentesimi(proposta.importo) : QString());
    form->addRow(QStringLiteral("&Importo (€)"), LE_Importo);
    DE_DataPagamento = Controllo<QDateEdit>(this, QStringLiteral("DE_DataPagamento"));
    DE_DataPagamento->setCalendarPopup(true);
    DE_DataPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // An invalid proposed payment date falls back to today's date from Orologio.
    DE_DataPagamento->setDate(proposta.dataPagamento.isValid() ? proposta.dataPagamento : Orologio::Oggi());
    form->addRow(QStringLiteral("&Data pagamento"), DE_DataPagamento);
    CB_MezzoPagamento = Controllo<QComboBox>(this, QStringLiteral("CB_MezzoPagamento"));
    CB_MezzoPagamento->addItems(MezziPagamento());
    form->addRow(QStringLiteral("&Mezzo di pagamento"), CB_MezzoPagamento);
    LE_IdentificativoBollo = Controllo<QLineEdit>(this, QStringLiteral("LE_IdentificativoBollo"));
    LE_IdentificativoBollo->setMaxLength(30);
    form->addRow(QStringLiteral("N. &marca da bollo"), LE_IdentificativoBollo);
    ChB_Opposizione = Controllo<QCheckBox>(this, QStringLiteral("ChB_Opposizione"));
    ChB_Opposizione->setText(QStringLiteral("Il paziente si &oppone all'invio dei dati al Sistema Tessera Sanitaria"));
    form->addRow(QString(), ChB_Opposizione);
    L_Totale = Controllo<QLabel>(this, QStringLiteral("L_Totale"));
    L_Totale->setWordWrap(true);
    form->addRow(QString(), L_Totale);
    auto* bottoni = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    bottoni->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Emetti"));
    bottoni->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Annulla"));
    connect(bottoni, &QDialogButtonBox::accepted, this, &TF_EmettiRicevuta::accept);
    connect(bottoni, &QDialogButtonBox::rejected, this, &TF_EmettiRicevuta::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(bottoni);
    // Recomputed on every keystroke. The call after it fills the total line and sets the stamp
    // field's state for the proposed amount before the dialog is shown.
    connect(LE_Importo, &QLineEdit::textChanged, this, &TF_EmettiRicevuta::AggiornaBollo);
    AggiornaBollo();
}

// An amount that does not parse disables the stamp field, so accept then reports the amount rather
// than a missing stamp number.
void TF_EmettiRicevuta::AggiornaBollo()
{
    qint64 importo = 0;
    if (!CentesimiDaTesto(LE_Importo->text(), importo)) {
        L_Totale->setText(QStringLiteral("Importo non valido."));
        LE_IdentificativoBollo->setEnabled(false);
        return;
    }
    const TBollo b = CalcolaBollo(importo, m_imp, LE_IdentificativoBollo->text());
    // The stamp's number is asked for only when a stamp is due and no virtual-stamp authorization
    // is set; with an authorization the field stays disabled.
    LE_IdentificativoBollo->setEnabled(b.bollo > 0 && m_imp.autorizzazioneBolloVirtuale.isEmpty());
    L_Totale->setText(
        b.bollo > 0
            ? QStringLiteral("Imposta di bollo di € %1; totale della ricevuta € %2.")
                  .arg(TestoDaCentesimi(b.bollo), TestoDaCentesimi(b.totale))
            : QStringLiteral("Nessuna imposta di bollo; totale della ricevuta € %1.").arg(TestoDaCentesimi(b.totale)));
}

TNuovaRicevuta TF_EmettiRicevuta::Dati() const
{
    // Starts from the proposal, so the record's year, number and version and the doctor, athlete
    // and company ids pass through.
    TNuovaRicevuta n = m_proposta;
    n.pagaSocieta = CB_Pagante->currentIndex() == 1;
    CentesimiDaTesto(LE_Importo->text(), n.importo);
    n.dataPagamento = DE_DataPagamento->date();
    n.mezzo = CB_MezzoPagamento->currentText();
    n.opposizione = ChB_Opposizione->isChecked();
    // A disabled field gives an empty number, so text typed while a stamp was due is dropped once
    // the amount falls back under the threshold.
    n.identificativoBollo = LE_IdentificativoBollo->isEnabled() ? LE_IdentificativoBollo->text() : QString();
    return n;
}

// The checks run in order and only the first failing reason is shown; the dialog stays open until
// all of them pass. The stamp check relies on the field's enabled state, which AggiornaBollo keeps
// current.
void TF_EmettiRicevuta::accept()
{
    qint64 importo = 0;
    QString motivo;
    if (!CentesimiDaTesto(LE_Importo->text(), importo) || importo <= 0)
        motivo = QStringLiteral("Scrivere l'importo in cifre, maggiore di zero, con al più due decimali dopo la "
                                "virgola (per esempio 80,00).");
    else if (Dati().pagaSocieta && m_proposta.societaId == 0)
        motivo = QStringLiteral("La cartella non ha una società: il pagante è l'atleta.");
    else if (LE_IdentificativoBollo->isEnabled() && LE_IdentificativoBollo->text().trimmed().isEmpty())
        motivo = QStringLiteral("L'importo supera %1 €: scrivere il numero identificativo della marca da bollo.")
                     .arg(TestoDaCentesimi(m_imp.sogliaBollo));
    else if (DE_DataPagamento->date() > Orologio::Oggi())
        motivo = QStringLiteral("La data del pagamento non può essere futura.");
    if (!motivo.isEmpty()) {
        MostraMessaggio(motivo, {IDB_OK}, tmsgErrore);
        return;
    }
    QDialog::accept();
}

// The callback is stored and called at each refresh and click, so the bar always works on the
// editor's present state.
TBarraRicevuta::TBarraRicevuta(std::function<TContestoRicevuta()> contesto, QWidget* parent)
    : QWidget(parent), m_contesto(std::move(contesto))
{
    setObjectName(QStringLiteral("P_Ricevuta"));
    L_Ricevuta = Controllo<QLabel>(this, QStringLiteral("L_Ricevuta"));
    // Room for the longest text, so the number and date are never cut.
    L_Ricevuta->setMinimumWidth(
        L_Ricevuta->fontMetrics().horizontalAdvance(QStringLiteral("Ricevuta n. 99999/2026 del 31/12/2026")));
    PSB_EmettiRicevuta =
        Bottone(this, QStringLiteral("PSB_EmettiRicevuta"), QStringLiteral("&Emetti ricevuta"), QStyle::SP_FileIcon);
    PSB_AnnullaRicevuta = Bottone(this, QStringLiteral("PSB_AnnullaRicevuta"), QStringLiteral("Annulla ricevuta"),
                                  QStyle::SP_DialogDiscardButton);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(L_Ricevuta);
    h->addWidget(PSB_EmettiRicevuta);
    h->addWidget(PSB_AnnullaRicevuta);
    connect(PSB_EmettiRicevuta, &QPushButton::clicked, this, &TBarraRicevuta::PSB_EmettiRicevutaClick);
    connect(PSB_AnnullaRicevuta, &QPushButton::clicked, this, &TBarraRicevuta::PSB_AnnullaRicevutaClick);
}

void TBarraRicevuta::Aggiorna()
{
    const TContestoRicevuta c = m_contesto();
    QString errore;
    // Reset first: with no year or a failed read, the row shows no receipt and only issuing is
    // enabled.
    m_attiva = false;
    if (c.anno > 0 && !RicevutaAttivaCartella(c.anno, c.numero, m_ricevuta, m_attiva, &errore))
        MostraErroriOccorsi(errore);
    L_Ricevuta->setText(m_attiva ? QStringLiteral("Ricevuta n. %1 del %2")
                                       .arg(m_ricevuta.numeroTesto(), DataInTesto(m_ricevuta.dataEmissione))
                                 : QStringLiteral("Nessuna ricevuta emessa"));
    // Exactly one of the two buttons is enabled, depending on whether a receipt is active.
    PSB_EmettiRicevuta->setEnabled(!m_attiva);
    PSB_AnnullaRicevuta->setEnabled(m_attiva);
}

void TBarraRicevuta::PSB_EmettiRicevutaClick()
{
    const TContestoRicevuta c = m_contesto();
    // The receipt refers to the saved record, so unsaved changes must be stored first.
    if (!c.salvata) {
        MostraMessaggio(QStringLiteral("Salvare la cartella prima di emetterne la ricevuta."), {IDB_OK},
                        tmsgInformazione);
        return;
    }
    if (c.atletaId == 0) {
        MostraMessaggio(QStringLiteral("Scegliere l'atleta prima di emettere la ricevuta."), {IDB_OK},
                        tmsgInformazione);
        return;
    }
    TImpostazioniRicevute imp;
    QString errore;
    // The settings are read again on each issue, so the dialog uses the current threshold and
    // stamp amount.
    if (!LeggiImpostazioniRicevute(imp, &errore)) {
        MostraErroriOccorsi(errore);
        return;
    }
    TNuovaRicevuta proposta;
    proposta.cartellaAnno = c.anno;
    proposta.cartellaNumero = c.numero;
    proposta.versioneCartella = c.versione;
    proposta.dottoreId = c.dottoreId;
    proposta.atletaId = c.atletaId;
    proposta.societaId = c.societaId;
    // Payment-status positions 3 and 4 propose the company as payer; the user can change this in
    // the dialog.
    proposta.pagaSocieta = c.statoPagamento == 3 || c.statoPagamento == 4;
    // The amount typed in the editor becomes the proposal; whether it parsed is not checked here,
    // because accept validates the dialog's field.
    CentesimiDaTesto(c.importo, proposta.importo);
    TF_EmettiRicevuta finestra(proposta, imp, this);
    if (finestra.exec() != QDialog::Accepted)
        return;
    TRicevuta emessa;
    // Filled by EmettiRicevuta; the signal hands it to the editor.
    int versione = -1;
    if (!EmettiRicevuta(finestra.Dati(), emessa, &versione, &errore)) {
        MostraMessaggio(QStringLiteral("La ricevuta non è stata emessa.\r\n") + errore, {IDB_OK}, tmsgErrore);
        return;
    }
    // The row is read again before the signal, so it already shows the new receipt when the editor
    // reacts.
    Aggiorna();
    emit ricevutaEmessa(emessa, versione);
}

void TBarraRicevuta::PSB_AnnullaRicevutaClick()
{
    // m_ricevuta describes a receipt only while m_attiva is set.
    if (!m_attiva)
        return;
    const QString domanda =
        QStringLiteral("Annullare la ricevuta n. %1 del %2?\r\nLa ricevuta resta in archivio, segnata come annullata; "
                       "se ne potrà emettere una nuova.")
            .arg(m_ricevuta.numeroTesto(), DataInTesto(m_ricevuta.dataEmissione));
    // Any answer but Sì leaves the receipt as it is.
    if (MostraMessaggio(domanda, {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    QString errore;
    if (!AnnullaRicevuta(m_ricevuta.id, &errore))
        MostraMessaggio(QStringLiteral("La ricevuta non è stata annullata.\r\n") + errore, {IDB_OK}, tmsgErrore);
    // The row is read again whether or not the cancellation succeeded, so it matches what the
    // database holds.
    Aggiorna();
    emit ricevutaAnnullata();
}
