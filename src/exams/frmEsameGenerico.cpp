/*
 * Builds the modal window that every exam kind shares and runs its whole life. The constructor
 * lays out date, outcome, exam type, an empty detail area and the note; derived windows fill the
 * detail area and call OrdinaTab with their own controls. Apri binds the ESAMI declaration, and
 * the kind's detail declaration when it has one, to the controls. It then calls PreparaControlli
 * and CaricaDati, takes a snapshot of the shown values and runs the dialog. Salva checks the dates
 * and writes both rows in one versioned save; Annulla, Esc or closing asks before discarding
 * unsaved edits.
 */
#include "exams/frmEsameGenerico.h"

#include "data/Utilita.h"
#include "exams/DatiEsami.h"
#include "exams/Esami.h"
#include "registries/frmTabellaBase.h"
#include "shell/CampiFinestra.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

// Defined here, where TCampiFinestra is complete through its include, as destroying the unique_ptr
// members requires.
TF_EsameGenerico::~TF_EsameGenerico() = default;

TF_EsameGenerico::TF_EsameGenerico(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_EsameGenerico"));
    setWindowTitle(QStringLiteral("Esame Generico"));
    setFont(Verdana8());

    auto* superiore = PannelloBianco(this);
    auto* griglia = new QGridLayout;

    MLDTE_DataEsame = CampoData(superiore, QStringLiteral("MLDTE_DataEsame"));

    MLCB_Esito = new TML_ComboBox(superiore);
    MLCB_Esito->setObjectName(QStringLiteral("MLCB_Esito"));
    MLCB_Esito->setMinimumContentsLength(20);

    auto* lData = new QLabel(QStringLiteral("Data esame"), superiore);
    lData->setBuddy(MLDTE_DataEsame);
    auto* lEsito = new QLabel(QStringLiteral("Esito"), superiore);
    lEsito->setBuddy(MLCB_Esito);
    griglia->addWidget(lData, 0, 0);
    griglia->addWidget(MLDTE_DataEsame, 0, 1, Qt::AlignLeft);
    griglia->addWidget(lEsito, 0, 2);
    griglia->addWidget(MLCB_Esito, 0, 3);

    L_TipoEsame = new QLabel(QStringLiteral("Tipo esame"), superiore);
    L_TipoEsame->setObjectName(QStringLiteral("L_TipoEsame"));
    MLCB_TipoEsame = new TML_ComboBox(superiore);
    MLCB_TipoEsame->setObjectName(QStringLiteral("MLCB_TipoEsame"));
    // Editable so a type can be found by typing; NoInsert stops typed text from becoming a new
    // item. New types come only through the "+" button.
    MLCB_TipoEsame->setEditable(true);
    MLCB_TipoEsame->setInsertPolicy(QComboBox::NoInsert);
    L_TipoEsame->setBuddy(MLCB_TipoEsame);
    PBB_AddTipoEsame = new QToolButton(superiore);
    PBB_AddTipoEsame->setObjectName(QStringLiteral("PBB_AddTipoEsame"));
    PBB_AddTipoEsame->setText(QStringLiteral("+"));
    PBB_AddTipoEsame->setToolTip(QStringLiteral("Aggiungi un nuovo Tipo di Esame"));
    auto* rigaTipo = new QHBoxLayout;
    rigaTipo->addWidget(MLCB_TipoEsame, 1);
    rigaTipo->addWidget(PBB_AddTipoEsame);
    griglia->addWidget(L_TipoEsame, 1, 0);
    griglia->addLayout(rigaTipo, 1, 1, 1, 3);
    griglia->setColumnStretch(3, 1);

    // Empty container between the header grid and the note. Derived windows place their measures
    // in it through AreaDettaglio and NuovaMisura.
    m_areaDettaglio = new QWidget(superiore);
    m_areaDettaglio->setObjectName(QStringLiteral("AreaDettaglio"));

    MLM_Note = new TML_Memo(superiore);
    MLM_Note->setObjectName(QStringLiteral("MLM_Note"));
    MLM_Note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MLM_Note->setTabChangesFocus(true);
    auto* lNote = new QLabel(QStringLiteral("Note"), superiore);
    lNote->setBuddy(MLM_Note);

    auto* colonnaSuperiore = new QVBoxLayout(superiore);
    colonnaSuperiore->addLayout(griglia);
    colonnaSuperiore->addWidget(m_areaDettaglio);
    colonnaSuperiore->addWidget(lNote);
    // The note takes the spare height of the upper panel.
    colonnaSuperiore->addWidget(MLM_Note, 1);

    auto* inferiore = PannelloBianco(this);
    PSB_Salva = new QPushButton(QStringLiteral("&Salva"), inferiore);
    PSB_Salva->setObjectName(QStringLiteral("PSB_Salva"));
    PSB_Annulla = new QPushButton(QStringLiteral("&Annulla"), inferiore);
    PSB_Annulla->setObjectName(QStringLiteral("PSB_Annulla"));
    // Enter belongs to the fields (the combos count it): only a click or Alt+S saves.
    PSB_Salva->setAutoDefault(false);
    PSB_Annulla->setAutoDefault(false);
    auto* bottoni = new QHBoxLayout(inferiore);
    bottoni->addStretch(1);
    bottoni->addWidget(PSB_Salva);
    bottoni->addWidget(PSB_Annulla);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(superiore, 1);
    principale->addWidget(inferiore);

    connect(PSB_Salva, &QPushButton::clicked, this, &TF_EsameGenerico::PSB_SalvaClick);
    connect(PSB_Annulla, &QPushButton::clicked, this, &TF_EsameGenerico::PSB_AnnullaClick);
    connect(PBB_AddTipoEsame, &QToolButton::clicked, this, &TF_EsameGenerico::PBB_AddTipoEsameClick);

    resize(520, 300);
    // Gives a usable chain for the generic kind; each derived constructor calls OrdinaTab again
    // with its own controls.
    OrdinaTab({});
}

void TF_EsameGenerico::OrdinaTab(const QList<QWidget*>& controlliPropri)
{
    QList<QWidget*> ordine = {MLDTE_DataEsame, MLCB_Esito, MLCB_TipoEsame, PBB_AddTipoEsame};
    ordine += controlliPropri;
    ordine += {MLM_Note, PSB_Salva, PSB_Annulla};
    // A list of n widgets needs n - 1 links, from each widget to the next.
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine.at(i - 1), ordine.at(i));
}

bool TF_EsameGenerico::Apri(int idEsame, TTipoStatoRecord stato, TTipoEsame tipo)
{
    _idEsame = idEsame;
    _statoRecord = stato;
    _tipoEsame = tipo;
    // Every control exists now (the derived windows' too): bind the declared fields to them.
    m_campiEsame = std::make_unique<TCampiFinestra>(TabellaEsame(), this);
    // Kinds with no detail table leave m_campiDettaglio null. ValoriMostrati, CaricaDati,
    // ControllaDati and SalvaDati all check for that.
    if (const TTabellaCampi* dettaglio = TabellaDettaglioEsame(tipo))
        m_campiDettaglio = std::make_unique<TCampiFinestra>(*dettaglio, this);
    {
        // The block limits the busy cursor to preparing and loading, before the dialog is shown.
        CursoreOccupato cursore;
        PreparaControlli();
        CaricaDati();
    }
    // Grow only as far as the controls need (larger fonts), and never past the screen: the memos' preferred
    // height would make the visit taller than a laptop's screen.
    QSize dimensione = size().expandedTo(minimumSizeHint());
    // screen() can be null; the size then stays unbounded.
    if (const QScreen* schermo = screen())
        dimensione = dimensione.boundedTo(schermo->availableGeometry().size());
    resize(dimensione);
    if (const QScreen* schermo = screen())
        move(schermo->availableGeometry().center() - rect().center());
    MLDTE_DataEsame->setFocus();
    // Taken after CaricaDati, so reject compares against what was loaded, not against empty
    // controls.
    m_mostrati = ValoriMostrati();
    return exec() == QDialog::Accepted;
}

QList<TValoriCampi> TF_EsameGenerico::ValoriMostrati() const
{
    // ESAMI values first and detail values second; the comparison in reject depends on this order
    // staying fixed.
    QList<TValoriCampi> valori{m_campiEsame->raccogli()};
    if (m_campiDettaglio)
        valori << m_campiDettaglio->raccogli();
    return valori;
}

// QDialog routes Esc and closing the window through reject, as well as the Annulla button.
void TF_EsameGenerico::reject()
{
    // Only a window opened for editing holds anything of the user's to lose.
    if (_statoRecord == tstrModify && m_campiEsame && ValoriMostrati() != m_mostrati) {
        // "No" comes first, so Enter keeps the window and what was typed.
        if (MostraMessaggio(QStringLiteral("Le modifiche all'esame non sono state salvate e andranno perse.\r\n"
                                           "Uscire senza salvare?"),
                            {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
            return;
    }
    QDialog::reject();
}

void TF_EsameGenerico::PreparaControlli()
{
    // PreparaControlli runs before CaricaDati, so the outcome list is filled when the stored
    // outcome is shown.
    CaricaComboEsito(MLCB_Esito);
    const bool generico = _tipoEsame == tesaEsameGenerico;
    MLCB_TipoEsame->setVisible(generico);
    L_TipoEsame->setVisible(generico);
    PBB_AddTipoEsame->setVisible(generico);
    if (generico)
        CaricaComboEsamiIntegrativi(MLCB_TipoEsame);
}

void TF_EsameGenerico::CaricaDati()
{
    // Replaces the constructor's title with the description of the kind.
    setWindowTitle(DatiEsame(_tipoEsame).descrizione);
    // Outside editing state nothing is read, and m_versione keeps its initial value.
    if (_statoRecord != tstrModify)
        return;
    // The counter first: a change between the two reads then counts as a change, never goes unseen.
    m_versione = LeggiVersioneEsame(_idEsame);
    TValoriCampi esame;
    // When the exam row is not found, the detail row is not read either, and the controls keep
    // their starting values.
    if (!LeggiEsame(_idEsame, esame))
        return;
    m_campiEsame->mostra(esame);
    TValoriCampi dettaglio;
    if (m_campiDettaglio && LeggiDettaglioEsame(m_campiDettaglio->tabella(), _idEsame, dettaglio))
        m_campiDettaglio->mostra(dettaglio);
}

bool TF_EsameGenerico::ControllaDati()
{
    // A text that cannot be a date would be written as NULL, erasing the stored date.
    QStringList righe;
    // The detail entry is null for kinds without a detail table and is skipped.
    for (const TCampiFinestra* campi : {m_campiEsame.get(), m_campiDettaglio.get()}) {
        if (!campi)
            continue;
        // Invalid dates come back as control names; each one is matched to its declaration to get
        // the label shown to the user.
        for (const QString& nome : campi->dateNonValide()) {
            for (const TCampo& c : campi->tabella().campi()) {
                if (c.controllo == nome)
                    righe << QStringLiteral("- ") + c.etichetta + QStringLiteral(": data non valida.");
            }
        }
    }
    if (righe.isEmpty())
        return true;
    MostraMessaggio(QStringLiteral("Non è possibile salvare l'esame per i seguenti motivi: \r\n") +
                        righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                    {IDB_OK}, tmsgErrore);
    return false;
}

bool TF_EsameGenerico::SalvaDati()
{
    // Other states write nothing but report success, so Salva simply closes the window with true.
    if (_statoRecord != tstrModify)
        return true;
    if (!ControllaDati())
        return false;
    TValoriCampi esame = m_campiEsame->raccogli();
    // The description is the chosen exam type for the generic kind, the kind's own name for the others.
    if (_tipoEsame != tesaEsameGenerico)
        esame.insert(QStringLiteral("DESCRIZIONE"), DatiEsame(_tipoEsame).descrizione);
    const TValoriCampi dettaglio = m_campiDettaglio ? m_campiDettaglio->raccogli() : TValoriCampi();
    QString errore;
    // Every outcome other than tseSalvato shows an error and keeps the window open, with the typed
    // values intact.
    switch (SalvaEsame(_idEsame, m_versione, esame, m_campiDettaglio ? &m_campiDettaglio->tabella() : nullptr,
                       dettaglio, &errore)) {
    case tseSalvato:
        return true;
    case tseErrore:
        MostraErroriOccorsi(errore);
        return false;
    case tseModificato:
        MostraErroriOccorsi(QStringLiteral("l'esame è stato modificato da un'altra postazione dopo l'apertura; i "
                                           "dati non sono stati salvati."));
        return false;
    case tseCancellato:
        MostraErroriOccorsi(QStringLiteral("l'esame non è più presente in archivio; i dati non sono stati salvati."));
        return false;
    case tseDettaglioMancante:
        MostraErroriOccorsi(QStringLiteral("i dati specifici dell'esame non sono presenti in archivio e non sono "
                                           "stati salvati."));
        return false;
    }
    // Reached only by a value outside the enumeration; it counts as not saved.
    return false;
}

void TF_EsameGenerico::PSB_SalvaClick()
{
    // accept is the only path to an Accepted result, so Apri returns true only after a successful
    // save.
    if (SalvaDati())
        accept();
}

void TF_EsameGenerico::PSB_AnnullaClick()
{
    reject();
}

void TF_EsameGenerico::PBB_AddTipoEsameClick()
{
    int id = 0;
    // On success, id holds the key of the new exam type. The list is reloaded so that key exists
    // before it is selected.
    if (!ApriTabellaBase(tstrInsert, ttbaEsamiGenerici, id, this))
        return;
    CaricaComboEsamiIntegrativi(MLCB_TipoEsame);
    SelezionaIdCombo(MLCB_TipoEsame, id);
}

bool ApriEsameGenerico(int idEsame, TTipoStatoRecord stato, TTipoEsame tipo)
{
    TF_EsameGenerico finestra(QApplication::activeWindow());
    return finestra.Apri(idEsame, stato, tipo);
}

TML_Edit* TF_EsameGenerico::NuovaMisura(const QString& nome)
{
    auto* e = Controllo<TML_Edit>(m_areaDettaglio, nome);
    // An untouched measure therefore shows 0 rather than being empty.
    e->setText(QStringLiteral("0"));
    return e;
}

void TF_EsameGenerico::AggiungiRiga(QGridLayout* griglia, int riga, int colonna, const QString& etichetta,
                                    QWidget* campo, const QString& unita)
{
    // The label shares the field's parent; as the buddy, its mnemonic moves focus to the field.
    auto* l = new QLabel(etichetta, campo->parentWidget());
    l->setBuddy(campo);
    griglia->addWidget(l, riga, colonna);
    if (unita.isEmpty()) {
        griglia->addWidget(campo, riga, colonna + 1);
        return;
    }
    // The unit right after its field.
    auto* campoEUnita = new QHBoxLayout;
    campoEUnita->addWidget(campo);
    campoEUnita->addWidget(new QLabel(unita, campo->parentWidget()));
    // The stretch keeps the field and its unit pressed to the left of the cell.
    campoEUnita->addStretch(1);
    griglia->addLayout(campoEUnita, riga, colonna + 1);
}
