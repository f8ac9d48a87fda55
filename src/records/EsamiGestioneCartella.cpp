// The exam tab of the record editor.
#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "exams/Esami.h"
#include "records/EsamiCartella.h"
#include "records/GestioneCartella.h"
#include "records/ModelloEsami.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace {
// Nothing is drawn while the list is rebuilt.
class ListaBloccata
{
public:
    // Turns repainting off for the lifetime of the guard and back on in the destructor, so every
    // return of CaricaEsamiDaQuery, the early error returns included, leaves the grid drawing
    // again.
    explicit ListaBloccata(QWidget* w) : m_w(w) { m_w->setUpdatesEnabled(false); }
    ~ListaBloccata() { m_w->setUpdatesEnabled(true); }
    // Not copyable: a copy's destructor would turn painting back on while the original still
    // expects it off.
    ListaBloccata(const ListaBloccata&) = delete;
    ListaBloccata& operator=(const ListaBloccata&) = delete;

private:
    QWidget* m_w;
};

// An exam refused because its record is no longer there (deleted on another workstation while this editor was
// open) is said in plain words, not with the engine's text.
QString MessaggioNuovoEsame(const QString& errore)
{
    // Both checks look for a substring of the database's error text; any other error comes back
    // unchanged and is shown as it is.
    if (errore.contains(QStringLiteral("ESAMI_SENZA_CARTELLA")))
        return QStringLiteral("La cartella è stata eliminata da un'altra postazione dopo che è stata aperta qui: "
                              "l'esame non è stato creato.\r\nQuanto inserito resta nella finestra finché non la si "
                              "chiude.");
    if (errore.contains(QStringLiteral("concurrent update")))
        return QStringLiteral("La cartella è in modifica o in eliminazione su un'altra postazione in questo momento: "
                              "l'esame non è stato creato. Riprovare.");
    return errore;
}

void SelezionareEsameValido()
{
    MostraMessaggio(QStringLiteral("Selezionare un esame valido."), {IDB_OK}, tmsgInformazione);
}
} // namespace

// Entry point of every reload from outside: it allows the sport's mandatory exams to be created
// when the list is empty, which the reloads made inside CaricaEsamiDaQuery never do.
void TF_GestioneCartella::CaricaEsami(int idEsame, int riga)
{
    CaricaEsamiDaQuery(idEsame, riga, true);
}

// With idEsame above 0 it reads that one exam and replaces only row riga; otherwise it rebuilds
// the whole grid, mandatory exams first and the others under an "Integrativi" heading.
void TF_GestioneCartella::CaricaEsamiDaQuery(int idEsame, int riga, bool creaObbligatori)
{
    ListaBloccata blocco(ASG_Esami);
    const int numero = StrToIntZero(MLE_Numero->text());
    const int anno = StrToIntZero(MLE_Anno->text());
    QString sql = QStringLiteral("SELECT ESAMI.ID, ESAMI.DESCRIZIONE, ESAMI.DATAESAME, ESAMI.NOTE, ESAMI.OBBLIGATORIO, "
                                 "TABELLABASE.DESCRIZIONE AS ESITO FROM ESAMI LEFT OUTER JOIN TABELLABASE ON "
                                 "ESAMI.ESITO_ID = TABELLABASE.ID AND TABELLABASE.TIPOTABELLAID = ") +
                  QString::number(ttbaTipoEsito) + QStringLiteral(" WHERE CARTELLA_NUMERO = ") +
                  QString::number(numero) + QStringLiteral(" AND CARTELLA_ANNO = ") + QString::number(anno);
    if (idEsame > 0)
        sql += QStringLiteral(" AND ESAMI.ID = ") + QString::number(idEsame);
    // Mandatory rows come first, so the loop further down meets the first optional exam only once
    // and puts the heading there.
    sql += QStringLiteral(" ORDER BY OBBLIGATORIO DESC, DESCRIZIONE");

    QList<RigaEsame> esami;
    // Kept beside the rows because RigaEsame::obbligatorio holds the display text from BoolToSiNo,
    // while the heading needs the flag itself.
    QList<bool> obbligatori;
    {
        SqlQuery q;
        if (!q.apriSequenziale(sql)) {
            MostraErroreDatabase(q.errore());
            return;
        }
        const int iId = q.indice(QStringLiteral("ID"));
        const int iDescrizione = q.indice(QStringLiteral("DESCRIZIONE"));
        const int iData = q.indice(QStringLiteral("DATAESAME"));
        const int iNote = q.indice(QStringLiteral("NOTE"));
        const int iObbligatorio = q.indice(QStringLiteral("OBBLIGATORIO"));
        const int iEsito = q.indice(QStringLiteral("ESITO"));
        while (q.next()) {
            RigaEsame r;
            r.genere = RigaEsame::Esame;
            r.id = q.intero(iId);
            r.descrizione = q.testo(iDescrizione);
            r.dataEsame = DataInTesto(q.data(iData));
            r.esito = q.testo(iEsito);
            r.note = q.testo(iNote);
            r.obbligatorio = BoolToSiNo(q.intero(iObbligatorio));
            esami << r;
            obbligatori << IntToBool(q.intero(iObbligatorio));
        }
        if (q.fallita()) { // a read error: no list that looks complete
            MostraErroreDatabase(q.errore());
            return;
        }
    }

    // When the single exam cannot be placed, the fallback reload passes idEsame 0 and
    // creaObbligatori false, so it takes neither branch that recurses and goes one level deep at
    // most.
    if (idEsame > 0) {
        // Only a row that exists in the model and lies below the fixed rows is replaced; e.g. an
        // exam reopened from row 5 of a 7-row grid updates row 5 alone.
        if (!esami.isEmpty() && riga >= TModelloEsami::RigheFisse && riga < m_esami->rowCount()) {
            m_esami->ImpostaRiga(riga, esami.constFirst());
            return;
        }
        // The exam is gone (or its row is): the whole list again, and nothing created because of it.
        CaricaEsamiDaQuery(0, -1, false);
        return;
    }

    if (esami.isEmpty()) {
        const int idSport = GetIdCombo(MLCB_Sport);
        // A record without exams gets its sport's mandatory ones; only a record that exists can own them.
        if (creaObbligatori && idSport > 0 && numero > 0 && anno > 0) {
            QString errore;
            if (!CreaEsamiObbligatori(numero, anno, idSport, errore))
                MostraMessaggio(MessaggioNuovoEsame(errore), {IDB_OK}, tmsgErrore);
            // Reloaded with false whether or not the creation worked, so a failing creation is not
            // tried again in a loop.
            CaricaEsamiDaQuery(0, -1, false);
            return;
        }
        // One default row, not an empty model, is what a record without exams shows.
        m_esami->SostituisciRighe({RigaEsame()});
        return;
    }

    QList<RigaEsame> righe;
    // Example: ECG (mandatory), Urine (mandatory), Spirometria (not) give ECG, Urine, the heading,
    // Spirometria; with no mandatory exam the heading comes first, and with no optional one it
    // never appears.
    bool integrativi = false;
    for (int i = 0; i < esami.size(); ++i) {
        if (!obbligatori.at(i) && !integrativi) {
            righe << TModelloEsami::Intestazione(QStringLiteral("Integrativi"));
            integrativi = true;
        }
        righe << esami.at(i);
    }
    m_esami->SostituisciRighe(righe);
}

// Reads the key from the edit fields; a result of 0 or less means nothing was created, and the
// reason has already been shown when this returns.
int TF_GestioneCartella::CreaEsame(const QString& codice, bool obbligatorio)
{
    QString errore;
    const int id = CreaEsameCartella(codice, obbligatorio, StrToIntZero(MLE_Numero->text()),
                                     StrToIntZero(MLE_Anno->text()), errore);
    if (id <= 0)
        MostraMessaggio(MessaggioNuovoEsame(errore), {IDB_OK}, tmsgErrore);
    return id;
}

// The kinds without a window of their own go to the generic one; the result is what
// AggiungiEsameIntegrativo reads as confirmed or cancelled.
bool TF_GestioneCartella::ApriEsame(TTipoStatoRecord stato, TTipoEsame tipo, int idEsame)
{
    switch (tipo) {
    case tesaEcgRiposo:
        return ApriECGRiposo(idEsame, stato);
    case tesaEcgDopoSforzo:
        return ApriECGDopoSforzo(idEsame, stato);
    case tesaEcocardiogramma:
        return ApriEcocardiogramma(idEsame, stato);
    case tesaEsameUrine:
        return ApriEsameUrine(idEsame, stato);
    case tesaSpirometria:
        return ApriSpirometria(idEsame, stato);
    case tesaVisitaMedica:
        return ApriVisitaMedica(idEsame, stato);
    default:
        return ApriEsameGenerico(idEsame, stato, tipo);
    }
}

// Leaves the current row as it was when no row holds that exam.
void TF_GestioneCartella::SelezionaEsame(int idEsame)
{
    for (int r = TModelloEsami::RigheFisse; r < m_esami->rowCount(); ++r) {
        if (m_esami->idEsame(r) == idEsame) {
            ASG_Esami->setCurrentIndex(m_esami->index(r, 0));
            return;
        }
    }
}

// Rebuilt at every opening with one entry per kind, from 0 to NumeroTipiEsame-1, sorted by
// description ignoring case. stable_sort keeps kind order for equal descriptions, and each entry's
// data is the kind that AggiungiEsameIntegrativo reads back.
void TF_GestioneCartella::CreaMenuEsami(QMenu* menu)
{
    menu->clear();
    QList<int> tipi;
    for (int t = 0; t < NumeroTipiEsame; ++t)
        tipi << t;
    std::stable_sort(tipi.begin(), tipi.end(), [](int a, int b) {
        return QString::compare(DatiEsame(static_cast<TTipoEsame>(a)).descrizione,
                                DatiEsame(static_cast<TTipoEsame>(b)).descrizione, Qt::CaseInsensitive) < 0;
    });
    for (int t : tipi) {
        QAction* voce = menu->addAction(DatiEsame(static_cast<TTipoEsame>(t)).descrizione);
        voce->setData(t);
    }
}

void TF_GestioneCartella::PSB_NuovoEsameClick()
{
    // Exams belong to a record: without one (a record not found) there is nothing to add them to.
    if (StrToIntZero(MLE_Numero->text()) == 0 || StrToIntZero(MLE_Anno->text()) == 0)
        return;
    CreaMenuEsami(PopupMenuNuovoEsame);
    // Opens at the button's top right corner.
    PopupMenuNuovoEsame->popup(PSB_NuovoEsame->mapToGlobal(QPoint(PSB_NuovoEsame->width(), 0)));
}

// The exam rows are written before its window opens, so the window has an exam to edit; a cancel
// deletes them again.
void TF_GestioneCartella::AggiungiEsameIntegrativo(QAction* voce)
{
    const auto tipo = static_cast<TTipoEsame>(voce->data().toInt());
    const int id = CreaEsame(DatiEsame(tipo).codice, false);
    if (id <= 0)
        return;
    if (ApriEsame(tstrModify, tipo, id)) {
        // A full reload, since the new exam's place depends on the ordering by mandatory flag and
        // description.
        CaricaEsami();
        SelezionaEsame(id);
    } else {
        // Cancelled in its window: the exam was never wanted.
        EliminaEsame(id);
    }
}

int TF_GestioneCartella::RigaEsameCorrente() const
{
    const QModelIndex corrente = ASG_Esami->currentIndex();
    return corrente.isValid() ? corrente.row() : -1;
}

void TF_GestioneCartella::PSB_ModificaEsameClick()
{
    const int riga = RigaEsameCorrente();
    const int id = m_esami->idEsame(riga);
    // A heading or an empty row has no exam to open.
    if (riga < TModelloEsami::RigheFisse || id < 1) {
        SelezionareEsameValido();
        return;
    }
    // The kind is found again from the row's description; afterwards only this row is read back,
    // whatever the window's outcome.
    ApriEsame(tstrModify, TipoEsameDaDescrizione(m_esami->riga(riga).descrizione), id);
    CaricaEsami(id, riga);
}

void TF_GestioneCartella::PSB_EliminaEsameClick()
{
    const int riga = RigaEsameCorrente();
    if (riga < TModelloEsami::RigheFisse) {
        SelezionareEsameValido();
        return;
    }
    // The question comes before the key check, so a row without a key is reported only after the
    // user has said yes.
    if (MostraMessaggio(QStringLiteral("Sei sicuro di voler eliminare l'esame correntemente selezionato?"),
                        {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
        return;
    const int id = m_esami->idEsame(riga);
    if (id < 1) {
        MostraMessaggio(QStringLiteral("Non è stato rilevato il codice esame per la riga corrente."), {IDB_OK},
                        tmsgInformazione);
        return;
    }
    QString errore;
    // On success only the row is removed, with no reload; the model's rowsRemoved signal makes the
    // editor recompute the heading spans.
    if (EliminaEsame(id, &errore))
        m_esami->RimuoviRiga(riga);
    else
        MostraErroriOccorsi(errore);
}
