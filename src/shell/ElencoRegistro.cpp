/*
 * A list dialog over one table: a button band with an optional search box above a read-only grid
 * fed by TModelloElenco, from which records are created, opened and deleted. CaricaGriglia reads
 * the first 100 rows at once and leaves the query open in m_lettura, which LeggiAltreRighe drains
 * in timed slices from zero-delay timers; m_caricamento numbers each full load so slices queued
 * for an older load do nothing. Each action that needs the whole list calls CompletaCaricamento
 * first. Keys are handled by the dialog's own eventFilter, installed on the grid and the search
 * box.
 */
#include "shell/ElencoRegistro.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "shell/ControlliFinestra.h"
#include "shell/ML_Edit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TF_ElencoRegistro::TF_ElencoRegistro(TImpostazioniElenco impostazioni, QWidget* parent)
    : QDialog(parent), m_impostazioni(std::move(impostazioni))
{
    setObjectName(m_impostazioni.nome);
    setWindowTitle(m_impostazioni.titolo);
    setFont(Verdana8());

    auto* banda = PannelloBianco(this);
    auto* bottoni = new QHBoxLayout(banda);
    // Without Nuovo in the settings PSB_Nuovo stays null and the Tab order below leaves it out.
    if (m_impostazioni.conNuovo) {
        PSB_Nuovo = Bottone(banda, u"PSB_Nuovo"_s, u"&Nuovo"_s, QStyle::SP_FileIcon);
        bottoni->addWidget(PSB_Nuovo);
        connect(PSB_Nuovo, &QPushButton::clicked, this, &TF_ElencoRegistro::PSB_NuovoClick);
    }
    PSB_Modifica = Bottone(banda, u"PSB_Modifica"_s, u"&Modifica"_s, QStyle::SP_FileDialogDetailedView);
    PSB_Elimina = Bottone(banda, u"PSB_Elimina"_s, u"&Elimina"_s, QStyle::SP_TrashIcon);
    PSB_Esci = Bottone(banda, u"PSB_Esci"_s, u"E&sci"_s, QStyle::SP_DialogCloseButton);
    bottoni->addWidget(PSB_Modifica);
    bottoni->addWidget(PSB_Elimina);
    bottoni->addWidget(PSB_Esci);
    bottoni->addStretch(1);
    if (m_impostazioni.conRicerca) {
        MLE_Ricerca = Controllo<TML_Edit>(banda, u"MLE_Ricerca"_s);
        // Maiuscolo's rewrite emits textChanged again, so the filter also runs on the capital
        // text.
        Maiuscolo(MLE_Ricerca);
        MLE_Ricerca->setMinimumWidth(200);
        auto* etichetta = new QLabel(u"&Ricerca"_s, banda);
        etichetta->setBuddy(MLE_Ricerca);
        bottoni->addWidget(etichetta);
        bottoni->addWidget(MLE_Ricerca);
        // The rows narrow as the user types; Enter applies the text as it is, as well.
        connect(MLE_Ricerca, &QLineEdit::textChanged, this, &TF_ElencoRegistro::ApplicaFiltro);
        connect(MLE_Ricerca, &QLineEdit::returnPressed, this, &TF_ElencoRegistro::ApplicaFiltro);
        MLE_Ricerca->installEventFilter(this);
    }
    connect(PSB_Modifica, &QPushButton::clicked, this, &TF_ElencoRegistro::PSB_ModificaClick);
    connect(PSB_Elimina, &QPushButton::clicked, this, &TF_ElencoRegistro::PSB_EliminaClick);
    connect(PSB_Esci, &QPushButton::clicked, this, &TF_ElencoRegistro::PSB_EsciClick);

    m_modello = new TModelloElenco(m_impostazioni.colonne, this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(m_impostazioni.griglia);
    m_griglia->setModel(m_modello);
    GrigliaElenco(m_griglia);
    m_griglia->setAlternatingRowColors(true);
    m_griglia->setTabKeyNavigation(false);
    QPalette colori = m_griglia->palette();
    // Alternate rows take the inactive highlight colour lightened by factor 185, a pale tint of
    // the selection colour.
    colori.setColor(QPalette::AlternateBase, palette().color(QPalette::Inactive, QPalette::Highlight).lighter(185));
    m_griglia->setPalette(colori);
    m_griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_griglia->horizontalHeader()->setHighlightSections(false);
    QFont grassetto = m_griglia->horizontalHeader()->font();
    grassetto.setBold(true);
    m_griglia->horizontalHeader()->setFont(grassetto);
    m_modello->ImpostaCarattere(font());
    // Widths follow the declared columns in order, the same order the model's columns have.
    for (int c = 0; c < m_impostazioni.colonne.size(); ++c)
        m_griglia->setColumnWidth(c, m_impostazioni.colonne.at(c).larghezza);
    m_griglia->installEventFilter(this);
    // doubleClicked's index is not passed on: the row opened is the one the click made current.
    connect(m_griglia, &QTableView::doubleClicked, this, &TF_ElencoRegistro::PSB_ModificaClick);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(banda);
    principale->addWidget(m_griglia, 1);

    // Tab goes search box, grid, Nuovo when present, Modifica, Elimina, Esci; the first of these
    // takes the focus on opening.
    QList<QWidget*> ordine;
    if (MLE_Ricerca)
        ordine << MLE_Ricerca;
    ordine << m_griglia;
    if (PSB_Nuovo)
        ordine << PSB_Nuovo;
    ordine << PSB_Modifica << PSB_Elimina << PSB_Esci;
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine.at(i - 1), ordine.at(i));
    ordine.constFirst()->setFocus();
    resize(m_impostazioni.larghezza, m_impostazioni.altezza);
}

namespace {
// The rows read before the window shows the list, and the time given to each later part: the window paints its first
// rows at once and stays responsive while twenty thousand more arrive.
constexpr int PrimeRighe = 100;
constexpr int MsPerParte = 15;
} // namespace

TF_ElencoRegistro::~TF_ElencoRegistro() = default;

bool TF_ElencoRegistro::CaricaGriglia(int id, int riga)
{
    CursoreOccupato cursore;
    QString sql = u"SELECT "_s + m_impostazioni.campi + u" FROM "_s + m_impostazioni.tabella;
    // id > 0 narrows the query to one record for an in-place refresh; ordine is appended as given,
    // with no space added.
    if (id > 0)
        sql += u" WHERE ID = "_s + QString::number(id);
    sql += m_impostazioni.ordine;
    auto q = std::make_unique<SqlQuery>();
    // riga < 0 means a full reload: any pending background read is dropped and the load number
    // moves on, so timers of the older load find a different number and stop.
    if (riga < 0) {
        m_lettura.reset();
        ++m_caricamento;
    }
    if (!q->apriSequenziale(sql)) {
        MostraErroreDatabase(q->errore());
        return false;
    }
    QList<RigaElenco> righe;
    // A full load stops at 100 rows; a single-record refresh reads whatever the query gives.
    while ((riga >= 0 || righe.size() < PrimeRighe) && q->next())
        righe.append(RigaDaQuery(*q));
    if (q->fallita()) {
        MostraErroreDatabase(q->errore());
        return false;
    }
    if (riga < 0) {
        // Exactly 100 rows means more may follow; when the table held just 100, the first
        // background slice meets the end at once.
        const bool altre = righe.size() == PrimeRighe;
        m_modello->ImpostaRighe(std::move(righe));
        // The text still in the search box is applied to the new rows.
        if (MLE_Ricerca)
            ApplicaFiltro();
        if (m_modello->rowCount() > 0)
            m_griglia->setCurrentIndex(m_modello->index(0, 0));
        if (altre) {
            m_lettura = std::move(q);
            // The rest is read after the event loop has painted the first rows; the captured
            // number drops the slice if another load started meanwhile.
            QTimer::singleShot(0, this, [this, giro = m_caricamento] {
                if (giro == m_caricamento)
                    LeggiAltreRighe(false);
            });
        }
        return true;
    }
    // One record rewritten in place; when it is gone meanwhile the row stays as it was.
    if (!righe.isEmpty())
        m_modello->AggiornaRiga(riga, righe.takeFirst());
    return true;
}

void TF_ElencoRegistro::CompletaCaricamento()
{
    // Only while a background read is open; a finished or dropped one has left m_lettura empty.
    if (m_lettura) {
        CursoreOccupato cursore;
        LeggiAltreRighe(true);
    }
}

void TF_ElencoRegistro::LeggiAltreRighe(bool tutte)
{
    if (!m_lettura)
        return;
    QElapsedTimer orologio;
    orologio.start();
    QList<RigaElenco> righe;
    bool finite = false;
    for (;;) {
        if (!m_lettura->next()) {
            finite = true;
            break;
        }
        righe.append(RigaDaQuery(*m_lettura));
        // The clock is read every 64 rows: at 0.2 ms a row, 64 rows take 12.8 ms, under 15, so the
        // slice ends at 128 rows, about 25.6 ms.
        if (!tutte && righe.size() % 64 == 0 && orologio.elapsed() >= MsPerParte)
            break;
    }
    QString errore;
    // next() returning false covers both the end and a failed read, so the query's error text is
    // taken here; empty means the end was reached normally.
    if (finite) {
        errore = m_lettura->errore();
        m_lettura.reset();
    }
    // One append per slice, not one per row.
    m_modello->AggiungiRighe(std::move(righe));
    // A list cut short by a read error is reported, not left looking complete.
    if (!errore.isEmpty())
        MostraErroreDatabase(errore);
    // Another slice is queued until the end, again tied to the current load number.
    if (!finite)
        QTimer::singleShot(0, this, [this, giro = m_caricamento] {
            if (giro == m_caricamento)
                LeggiAltreRighe(false);
        });
}

void TF_ElencoRegistro::SelezionaRiga(int id)
{
    // The whole list is read first so the record is found even past the rows loaded so far; an id
    // not in the model leaves the current row alone.
    CompletaCaricamento();
    const int riga = m_modello->rigaDiId(id);
    if (riga < 0)
        return;
    const QModelIndex indice = m_modello->index(riga, 0);
    m_griglia->setCurrentIndex(indice);
    m_griglia->scrollTo(indice, QAbstractItemView::PositionAtCenter);
}

void TF_ElencoRegistro::ApplicaFiltro()
{
    if (!MLE_Ricerca)
        return;
    const TFiltroElenco filtro = TFiltroElenco::DaRicerca(MLE_Ricerca->text(), m_impostazioni.spaziComeJolly);
    // A pattern equal to the one applied changes nothing, so textChanged and returnPressed for the
    // same text cost nothing.
    if (filtro.modello() == m_modello->filtro().modello())
        return;
    // The id is taken before the filter changes, since row numbers shift with it.
    const int corrente = m_modello->id(RigaCorrente());
    m_modello->ImpostaFiltro(filtro);
    if (m_modello->rowCount() == 0)
        return;
    // The record that was current stays current when it is still shown.
    const int riga = corrente > 0 ? m_modello->rigaDiId(corrente) : -1;
    // Falls back to the first row when the former record is filtered out or there was none.
    m_griglia->setCurrentIndex(m_modello->index(riga >= 0 ? riga : 0, 0));
}

int TF_ElencoRegistro::RigaCorrente() const
{
    const QModelIndex corrente = m_griglia->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void TF_ElencoRegistro::PSB_NuovoClick()
{
    CompletaCaricamento();
    int id = 0;
    if (!ApriScheda(tstrInsert, id))
        return;
    // The search is cleared and the list reloaded so the record whose id ApriScheda left in id can
    // be found and selected.
    if (MLE_Ricerca)
        MLE_Ricerca->clear();
    CaricaGriglia();
    SelezionaRiga(id);
    m_griglia->setFocus();
}

void TF_ElencoRegistro::PSB_ModificaClick()
{
    CompletaCaricamento();
    const int riga = RigaCorrente();
    int id = m_modello->id(riga);
    // No current row, or a row without a positive id: the settings' message asks for one.
    if (id <= 0) {
        MostraMessaggio(m_impostazioni.selezionaModifica);
        return;
    }
    if (ApriScheda(tstrModify, id))
        CaricaGriglia(id, riga);
    // Back on the row, so the keyboard goes on from there.
    m_griglia->setFocus();
}

void TF_ElencoRegistro::PSB_EliminaClick()
{
    CompletaCaricamento();
    if (MostraMessaggio(m_impostazioni.domandaElimina, {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    const int riga = RigaCorrente();
    const int id = m_modello->id(riga);
    if (id <= 0) {
        MostraMessaggio(m_impostazioni.selezionaElimina);
        return;
    }
    QStringList righe;
    QString errore;
    if (!CercaRiferimenti(id, righe, &errore)) {
        // Not knowing what refers to the record is no licence to delete it.
        MostraErroriOccorsi(errore);
        return;
    }
    // Referring rows refuse the deletion, listed one per line either in the message's details or
    // after its text.
    if (!righe.isEmpty()) {
        if (m_impostazioni.rifiutoNeiDettagli)
            MostraMessaggio(m_impostazioni.rifiuto, {IDB_OK}, tmsgInformazione, righe.join(u"\r\n"_s));
        else
            MostraMessaggio(m_impostazioni.rifiuto + righe.join(u"\r\n"_s) + u"\r\n"_s);
        return;
    }
    if (!EliminaRecord(id, &errore)) {
        // An empty erroreEliminazione falls back to the rifiuto text.
        const QString testo =
            m_impostazioni.erroreEliminazione.isEmpty() ? m_impostazioni.rifiuto : m_impostazioni.erroreEliminazione;
        if (m_impostazioni.erroreNeiDettagli)
            MostraMessaggio(testo, {IDB_OK}, m_impostazioni.tipoErroreEliminazione, errore);
        else
            MostraMessaggio(testo + errore, {IDB_OK}, m_impostazioni.tipoErroreEliminazione);
        return;
    }
    // The row is removed from the model instead of reloading; the next row takes its place, or the
    // new last one: deleting row 4 of rows 0..4 selects row 3.
    m_modello->RimuoviRiga(riga);
    if (m_modello->rowCount() > 0)
        m_griglia->setCurrentIndex(m_modello->index(qMin(riga, m_modello->rowCount() - 1), 0));
}

void TF_ElencoRegistro::PSB_EsciClick()
{
    accept();
}

bool TF_ElencoRegistro::EliminaRecord(int id, QString* errore)
{
    SqlQuery q;
    // On failure the query's error text goes to errore when one is given.
    if (q.esegui(u"DELETE FROM "_s + m_impostazioni.tabella + u" WHERE ID = "_s + QString::number(id)))
        return true;
    if (errore)
        *errore = q.errore();
    return false;
}

bool TF_ElencoRegistro::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Only key presses are looked at; everything else goes to QDialog's own handling.
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(oggetto, evento);
    const auto* tasto = static_cast<QKeyEvent*>(evento);
    // Without modifiers Enter opens and Delete removes the current row; both keys are consumed so
    // nothing else in the dialog reacts to them.
    if (oggetto == m_griglia && tasto->modifiers() == Qt::NoModifier) {
        switch (tasto->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PSB_ModificaClick();
            return true;
        case Qt::Key_Delete:
            PSB_EliminaClick();
            return true;
        default:
            break;
        }
    }
    // From the search box the arrow keys and page keys move through the rows, so the user can type, pick and
    // press Enter on the grid without leaving the keyboard.
    if (oggetto == MLE_Ricerca) {
        switch (tasto->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_griglia->setFocus();
            // The same event is resent to the grid after it takes focus, so the current row moves
            // as if the key had been pressed there.
            QCoreApplication::sendEvent(m_griglia, evento);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}
