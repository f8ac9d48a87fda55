/*
 * Runs the record search window. The filter edits and combos build a statement, and a loader reads
 * its result in timed slices, each scheduled by a zero-delay timer. The table model first receives
 * a whole replacement list, then appended rows that are made visible in blocks. A generation
 * counter ties each scheduled slice to the load that queued it, and Avvia, Ferma and Concludi each
 * increment it so that pending slices do nothing. The window stops the loader before closing, and
 * ApriRicercaCartelle returns the chosen or duplicated record's number and year.
 */
#include "records/frmRicercaCartelle.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "records/DuplicaCartella.h"
#include "records/RicercaCartelle.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace {
// A slice of reading: the first one short, so that the first rows are painted at once; the others short enough
// that a key typed meanwhile is answered without a wait the user notices.
constexpr qint64 DurataPrimoPassoMs = 30;
constexpr qint64 DurataPassoMs = 80;
// Rows read between two looks at the clock.
constexpr int RigheTraControlli = 32;
// The rows that came after the first ones reach the view in blocks (each costs it a new layout and a repaint).
constexpr qint64 IntervalloBlocchiMs = 1000;
} // namespace

TCaricamentoRicerca::TCaricamentoRicerca(TModelloCartelle* modello, QObject* parent)
    : QObject(parent), m_modello(modello)
{
}

TCaricamentoRicerca::~TCaricamentoRicerca() = default;

bool TCaricamentoRicerca::Avvia(const TIstruzioneSql& istruzione, QString* errore)
{
    // Stopping first invalidates the old load's queued slice and makes its appended rows visible
    // before anything replaces it.
    Ferma();
    auto q = std::make_unique<SqlQuery>();
    if (!q->apriSequenziale(istruzione.sql, istruzione.valori)) {
        if (errore)
            *errore = q->errore();
        // The old load is already stopped here, and its rows stay in the model, since Ferma never
        // clears the list.
        return false;
    }
    m_lettore = std::make_unique<LettoreRigheCartelle>(*q);
    m_query = std::move(q);
    m_prime.clear();
    m_mostrate = false;
    m_lette = 0;
    // Each queued slice captures this number, so a slice from an older load finds a mismatch and
    // returns without reading.
    const int generazione = ++m_generazione;
    // With zero delay the first read runs only after control is back in the event loop, so Avvia
    // returns at once.
    QTimer::singleShot(0, this, [this, generazione] {
        if (generazione == m_generazione)
            Passo();
    });
    return true;
}

void TCaricamentoRicerca::Ferma()
{
    ++m_generazione;
    // Before the first rows are shown, m_prime is simply dropped below and the list keeps its
    // previous contents.
    if (m_mostrate)
        m_modello->MostraRigheAccodate();
    m_query.reset();
    m_lettore.reset();
    m_prime.clear();
}

void TCaricamentoRicerca::Passo()
{
    if (!m_query)
        return;
    QElapsedTimer passo;
    passo.start();
    bool finita = false;
    // n counts this slice's rows, and the clock is read only at rows 32, 64 and so on. For
    // example, a first slice stops at the first multiple of 32 read after 30 ms.
    for (int n = 1;; ++n) {
        // A false next covers both the end of the result and a failure, and fallita tells them
        // apart below.
        if (!m_query->next()) {
            finita = true;
            break;
        }
        // A sorted result comes whole after the engine's sort: the slice counts from its first row, so that a
        // small result is shown at once, in one repaint.
        if (m_lette == 0)
            passo.start();
        // The running count m_lette goes to the reader as the row's index in the whole result.
        RigaCartella riga = m_lettore->leggi(*m_query, m_lette);
        ++m_lette;
        if (m_mostrate)
            m_modello->AccodaRiga(std::move(riga));
        else
            m_prime.append(std::move(riga));
        // The shorter limit holds until the first rows replace the old list, and the longer one
        // after that.
        if (n % RigheTraControlli == 0 && passo.elapsed() >= (m_mostrate ? DurataPassoMs : DurataPrimoPassoMs))
            break;
    }
    if (finita) {
        Concludi(m_query->fallita() ? m_query->errore() : QString());
        return;
    }
    // The first rows replace the old list as soon as the first slice has read some: the rest follow.
    if (!m_mostrate && !m_prime.isEmpty()) {
        // The exchange leaves m_prime empty. The model's reset then makes the first row current,
        // through the connection made in the constructor.
        m_modello->SostituisciRighe(std::exchange(m_prime, {}));
        m_mostrate = true;
        m_ultimoBlocco.start();
    } else if (m_mostrate && m_ultimoBlocco.elapsed() >= IntervalloBlocchiMs) {
        m_modello->MostraRigheAccodate();
        m_ultimoBlocco.start();
    }
    // The current generation is reused, not incremented, so the chain goes on until Avvia, Ferma
    // or Concludi changes it.
    const int generazione = m_generazione;
    QTimer::singleShot(0, this, [this, generazione] {
        if (generazione == m_generazione)
            Passo();
    });
}

// A result read within a single slice arrives here unshown, and it replaces the list in one reset.
// An empty result replaces the list with an empty one.
void TCaricamentoRicerca::Concludi(const QString& errore)
{
    if (m_mostrate)
        m_modello->MostraRigheAccodate();
    else
        m_modello->SostituisciRighe(std::exchange(m_prime, {}));
    const int righe = m_lette;
    // The query is released before the signal, so a handler that asks InCorso sees no load under
    // way.
    ++m_generazione;
    m_query.reset();
    m_lettore.reset();
    emit conclusa(righe, errore);
}

TF_RicercaCartelle::TF_RicercaCartelle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_RicercaCartelle"));
    setWindowTitle(QStringLiteral("Ricerca Cartelle"));
    setModal(true);

    auto* filtri = new QWidget(this);
    filtri->setFont(Verdana8());
    auto* g = new QGridLayout(filtri);
    // Each label goes at colonna and its field at colonna + 1. Making the field the label's buddy
    // lets the label's mnemonic move focus to the field.
    const auto etichetta = [&](const QString& testo, QWidget* campo, int riga, int colonna) {
        auto* l = new QLabel(testo, filtri);
        l->setBuddy(campo);
        g->addWidget(l, riga, colonna);
        g->addWidget(campo, riga, colonna + 1);
    };
    MLE_CercaAtleta = Controllo<TML_Edit>(filtri, QStringLiteral("MLE_CercaAtleta"));
    MLE_CercaAtleta->setPlaceholderText(QStringLiteral("Cognome, nome o codice fiscale dell'atleta"));
    MLE_CercaAtleta->setMaxLength(50);
    MLE_CercaAtleta->setClearButtonEnabled(true);
    auto* cerca = new QLabel(QStringLiteral("Cerca"), filtri);
    cerca->setBuddy(MLE_CercaAtleta);
    g->addWidget(cerca, 0, 0);
    // The search edit spans columns 1 to 3 of row 0, across both field columns of the rows below.
    g->addWidget(MLE_CercaAtleta, 0, 1, 1, 3);
    MLCB_Atleta = Controllo<TML_ComboBox>(filtri, QStringLiteral("MLCB_Atleta"));
    Maiuscolo(MLCB_Atleta->lineEdit());
    etichetta(QStringLiteral("Atleta"), MLCB_Atleta, 1, 0);
    MLCB_Societa = Controllo<TML_ComboBox>(filtri, QStringLiteral("MLCB_Societa"));
    Maiuscolo(MLCB_Societa->lineEdit());
    etichetta(QStringLiteral("Società"), MLCB_Societa, 1, 2);
    MLE_Numero = Controllo<TML_Edit>(filtri, QStringLiteral("MLE_Numero"));
    MLE_Numero->setText(QStringLiteral("0"));
    etichetta(QStringLiteral("Numero"), MLE_Numero, 2, 0);
    MLE_Anno = Controllo<TML_Edit>(filtri, QStringLiteral("MLE_Anno"));
    MLE_Anno->setText(QStringLiteral("0"));
    etichetta(QStringLiteral("Anno"), MLE_Anno, 2, 2);
    // Only the two field columns stretch, equally, and the label columns keep their natural width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The filter lets Enter in any of these controls start a search with a message (see
    // eventFilter).
    for (QWidget* filtro :
         std::initializer_list<QWidget*>{MLE_CercaAtleta, MLCB_Atleta, MLCB_Societa, MLE_Numero, MLE_Anno})
        filtro->installEventFilter(this);
    // textEdited fires only on the user's edits, not on setText. A search while typing passes
    // false, so an empty result shows only in the count.
    connect(MLE_CercaAtleta, &QLineEdit::textEdited, this, [this] { CercaCartelle(false); });

    ASG_Cartelle = Controllo<QTableView>(this, QStringLiteral("ASG_Cartelle"));
    // Reached with the mouse, not with Tab, as the filters are the window's keyboard path.
    ASG_Cartelle->setFocusPolicy(Qt::ClickFocus);
    m_modello = new TModelloCartelle(this);
    PreparaGrigliaCartelle(ASG_Cartelle, m_modello);
    ASG_Cartelle->installEventFilter(this);
    connect(ASG_Cartelle, &QTableView::doubleClicked, this, &TF_RicercaCartelle::ASG_CartelleDblClick);
    // A new list starts on its first row, as a grid always has a current row.
    connect(m_modello, &QAbstractItemModel::modelReset, this,
            [this] { ASG_Cartelle->setCurrentIndex(m_modello->index(0, 0)); });

    // The loader is a child of the dialog and works on the same model the grid shows.
    m_caricamento = new TCaricamentoRicerca(m_modello, this);
    connect(m_caricamento, &TCaricamentoRicerca::conclusa, this, &TF_RicercaCartelle::RicercaConclusa);

    L_Risultato = Controllo<QLabel>(this, QStringLiteral("L_Risultato"));
    QPushButton* duplica =
        Bottone(this, QStringLiteral("PSB_Duplica"), QStringLiteral("&Duplica"), QStyle::SP_FileDialogNewFolder);
    QPushButton* esci =
        Bottone(this, QStringLiteral("PSB_Esci"), QStringLiteral("&Esci"), QStyle::SP_DialogCloseButton);
    connect(duplica, &QPushButton::clicked, this, &TF_RicercaCartelle::PSB_DuplicaClick);
    connect(esci, &QPushButton::clicked, this, &TF_RicercaCartelle::PSB_EsciClick);
    auto* basso = new QHBoxLayout;
    basso->addWidget(L_Risultato, 1);
    basso->addWidget(duplica);
    basso->addWidget(esci);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filtri);
    layout->addWidget(ASG_Cartelle, 1);
    layout->addLayout(basso);
    resize(980, 560);
    MLE_CercaAtleta->setFocus();
}

TF_RicercaCartelle::~TF_RicercaCartelle() = default;

void TF_RicercaCartelle::CaricaListe()
{
    // The cursor object lives across both combo loads.
    CursoreOccupato cursore;
    CaricaComboAtleti(MLCB_Atleta);
    CaricaComboSocieta(MLCB_Societa);
}

bool TF_RicercaCartelle::RicercaInCorso() const
{
    return m_caricamento->InCorso();
}

void TF_RicercaCartelle::CercaCartelle(bool conMessaggio)
{
    FiltroCartelle filtro;
    filtro.idAtleta = GetIdCombo(MLCB_Atleta);
    filtro.idSocieta = GetIdCombo(MLCB_Societa);
    filtro.numero = StrToIntZero(MLE_Numero->text());
    filtro.anno = StrToIntZero(MLE_Anno->text());
    filtro.testoAtleta = MLE_CercaAtleta->text();
    // Kept because the decision to show a message is made only when the load ends, in
    // RicercaConclusa.
    m_conMessaggio = conMessaggio;
    TIstruzioneSql istruzione;
    QString errore;
    // Avvia runs only when the statement was built. Either failure clears the count label and
    // shows the message.
    if (!IstruzioneRicercaCartelle(filtro, istruzione, &errore) || !m_caricamento->Avvia(istruzione, &errore)) {
        L_Risultato->clear();
        MostraErroriOccorsi(errore);
        return;
    }
}

void TF_RicercaCartelle::RicercaConclusa(int righe, const QString& errore)
{
    // On an error the count still shows, counting the rows read before the reading stopped.
    L_Risultato->setText(righe == 0   ? QStringLiteral("Nessuna cartella trovata")
                         : righe == 1 ? QStringLiteral("1 cartella trovata")
                                      : QStringLiteral("%1 cartelle trovate").arg(righe));
    if (!errore.isEmpty()) {
        MostraErroriOccorsi(errore);
        return;
    }
    // Only a search started with Enter tells the user about an empty result with a message box.
    if (righe == 0 && m_conMessaggio)
        MostraMessaggio(QStringLiteral("Non sono state trovate cartella con i parametri impostati."), {IDB_OK},
                        tmsgInformazione);
}

void TF_RicercaCartelle::EseguiRicercaKeyDown()
{
    // After the control's own handling of the key, so that a choice typed in a combo is taken first.
    QTimer::singleShot(0, this, [this] { CercaCartelle(true); });
}

bool TF_RicercaCartelle::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        // Enter in the grid opens the current record and is consumed. In a filter the search is
        // queued, and the key still reaches the control.
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            if (oggetto == ASG_Cartelle) {
                ASG_CartelleDblClick();
                return true;
            }
            EseguiRicercaKeyDown();
        }
    } else if (oggetto == ASG_Cartelle && evento->type() == QEvent::Resize) {
        // Each resize of the grid recomputes the width of the notes column.
        AdattaColonnaNote(ASG_Cartelle);
    }
    // The base filter lets every event go on to its target as usual.
    return QDialog::eventFilter(oggetto, evento);
}

int TF_RicercaCartelle::RigaCorrente() const
{
    const QModelIndex corrente = ASG_Cartelle->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void TF_RicercaCartelle::ASG_CartelleDblClick()
{
    const int riga = RigaCorrente();
    // The empty row of an empty list is no record to open.
    if (m_modello->numero(riga) <= 0 || m_modello->anno(riga) <= 0)
        return;
    // The load is stopped before accept, so no slice runs against a closing window.
    m_caricamento->Ferma();
    _nNumero = m_modello->numero(riga);
    _nAnno = m_modello->anno(riga);
    accept();
}

void TF_RicercaCartelle::PSB_DuplicaClick()
{
    const int riga = RigaCorrente();
    const int numero = m_modello->numero(riga);
    const int anno = m_modello->anno(riga);
    if (numero <= 0 || anno <= 0) {
        MostraMessaggio(QStringLiteral("Selezionare una cartella dall'elenco."), {IDB_OK}, tmsgInformazione);
        return;
    }
    m_caricamento->Ferma();
    // The copy takes the year of today's date, and DuplicaCartella returns its number through
    // numeroNuovo.
    const int annoNuovo = AnnoDaData(Orologio::Oggi());
    int numeroNuovo = 0;
    QString errore;
    bool fatta = false;
    {
        // The inner scope ends the busy cursor before any message is shown.
        CursoreOccupato cursore;
        fatta = DuplicaCartella(anno, numero, annoNuovo, numeroNuovo, errore);
    }
    if (!fatta) {
        MostraMessaggio(errore, {IDB_OK}, tmsgErrore);
        return;
    }
    _nNumero = numeroNuovo;
    _nAnno = annoNuovo;
    // Only a successful duplication sets this. Otherwise it keeps the value given through
    // ImpostaDuplicata.
    _bDuplicata = true;
    accept();
}

void TF_RicercaCartelle::PSB_EsciClick()
{
    m_caricamento->Ferma();
    reject();
}

bool ApriRicercaCartelle(int& numero, int& anno, bool& duplicata, QWidget* parent)
{
    // The window lives on the stack, and exec blocks until accept or reject.
    TF_RicercaCartelle finestra(parent);
    finestra.ImpostaDuplicata(duplicata);
    finestra.CaricaListe();
    // When the dialog is rejected, numero, anno and duplicata are left as the caller passed them.
    if (finestra.exec() != QDialog::Accepted)
        return false;
    numero = finestra.numero();
    anno = finestra.anno();
    duplicata = finestra.duplicata();
    return true;
}
