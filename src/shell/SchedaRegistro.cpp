/*
 * Implements the shared registry edit dialog. The constructor builds an upper white panel
 * (m_area), where a derived window lays out its controls, and a bottom panel holding the Save and
 * Cancel buttons. Apri binds the fields, fills the lists, loads the row when modifying, takes a
 * snapshot of what is shown and runs the dialog modally. "&Salva" goes through ControllaDati,
 * ConfermaSalvataggio and SalvaDati before it accepts. SalvaDati uses the change counter that
 * CaricaDati read to avoid overwriting another workstation's edit. reject compares the controls
 * with the snapshot before it lets typed data go.
 */
#include "shell/SchedaRegistro.h"

#include "data/Query.h"
#include "data/Transazione.h"
#include "data/Utilita.h"
#include "shell/CampiFinestra.h"
#include "shell/ControlliFinestra.h"
#include "shell/MLMessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Defined here, where TCampiFinestra is a complete type, because the unique_ptr member needs that
// type to destroy what it holds.
TF_SchedaRegistro::~TF_SchedaRegistro() = default;

TF_SchedaRegistro::TF_SchedaRegistro(const QString& nome, const QString& titolo, const TTabellaCampi& tabella,
                                     QWidget* parent)
    : QDialog(parent), m_tabella(tabella)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    setFont(Verdana8());

    m_area = PannelloBianco(this);

    auto* inferiore = PannelloBianco(this);
    // Both buttons sit in the lower panel, which has no stretch in the main layout, so extra
    // height goes to the field area.
    PSB_Salva = Bottone(inferiore, u"PSB_Salva"_s, u"&Salva"_s, QStyle::SP_DialogSaveButton);
    PSB_Annulla = Bottone(inferiore, u"PSB_Annulla"_s, u"&Annulla"_s, QStyle::SP_DialogCancelButton);
    // Being the default button, Salva is what Enter in the dialog triggers.
    PSB_Salva->setDefault(true);
    auto* bottoni = new QHBoxLayout(inferiore);
    bottoni->addStretch(1);
    bottoni->addWidget(PSB_Salva);
    bottoni->addWidget(PSB_Annulla);
    connect(PSB_Salva, &QPushButton::clicked, this, &TF_SchedaRegistro::PSB_SalvaClick);
    connect(PSB_Annulla, &QPushButton::clicked, this, &TF_SchedaRegistro::PSB_AnnullaClick);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 0);
    principale->setSpacing(0);
    principale->addWidget(m_area, 1);
    principale->addWidget(inferiore);
}

void TF_SchedaRegistro::AggiungiCampo(QGridLayout* griglia, int riga, int colonna, const QString& etichetta,
                                      QWidget* campo, int colonneCampo)
{
    // The caption gets the control's own parent, so it lives in the same panel as the control; as
    // buddy, the control receives the focus from the caption's & shortcut.
    auto* l = new QLabel(etichetta, campo->parentWidget());
    l->setBuddy(campo);
    griglia->addWidget(l, riga, colonna);
    // The control starts in the column after its caption. For example, colonna 0 and colonneCampo
    // 3 put the caption in column 0 and the control across columns 1 to 3.
    griglia->addWidget(campo, riga, colonna + 1, 1, colonneCampo);
}

void TF_SchedaRegistro::OrdinaTab(const QList<QWidget*>& controlli)
{
    // Each widget is chained to the next. Controls A, B give A→B→Salva→Annulla, and the first one
    // (A, or Salva when the list is empty) gets the focus.
    QList<QWidget*> ordine = controlli;
    ordine << PSB_Salva << PSB_Annulla;
    for (int i = 1; i < ordine.size(); ++i)
        setTabOrder(ordine.at(i - 1), ordine.at(i));
    ordine.constFirst()->setFocus();
}

bool TF_SchedaRegistro::Apri(TTipoStatoRecord stato, int& id)
{
    _statoRecord = stato;
    _id = id;
    // Created here and not in the constructor, because a derived class's controls exist only once
    // its own constructor has finished, and Apri runs after that.
    m_campi = std::make_unique<TCampiFinestra>(m_tabella, this);
    CaricaListe();
    if (_statoRecord == tstrModify)
        CaricaDati();
    // Only grows the window to the minimum size hint; it never shrinks it.
    resize(size().expandedTo(minimumSizeHint()));
    // Centres the window on its screen's available area, and does nothing when there is no screen.
    if (const QScreen* schermo = screen())
        move(schermo->availableGeometry().center() - rect().center());
    // The snapshot is taken after loading, so values read from the database don't count as user
    // changes in reject.
    m_mostrati = m_campi->raccogli();
    if (exec() != QDialog::Accepted)
        return false;
    // The caller's id is written only on a save; a cancel leaves it untouched.
    id = _id;
    return true;
}

void TF_SchedaRegistro::CaricaDati()
{
    const QString tabella = m_tabella.tabella();
    SqlQuery q;
    if (!q.apri(u"SELECT * FROM "_s + tabella + u" WHERE "_s + tabella + u".ID = "_s + QString::number(_id))) {
        // When the read fails, the error is shown and the controls stay as CaricaListe left them.
        MostraErroriOccorsi(q.errore());
        return;
    }
    // With zero rows or several, nothing is shown and nothing is reported.
    if (q.numeroRighe() != 1 || !q.next())
        return;
    // Read with the row itself; a table without a change counter is saved without the check.
    const int versione = q.indice(u"VERSIONE"_s);
    // A negative index means the row has no VERSIONE column.
    m_versione = versione >= 0 ? q.intero(versione) : -1;
    MostraRiga(q);
}

void TF_SchedaRegistro::MostraRiga(const SqlQuery& q)
{
    m_campi->mostra(m_tabella.leggi(q));
}

void TF_SchedaRegistro::MostraRifiuto(const QStringList& motivi)
{
    // The heading and each reason are on their own line, separated by CRLF.
    QString testo = u"Non è possibile salvare i dati : \r\n"_s;
    for (const QString& m : motivi)
        testo += m + u"\r\n"_s;
    MostraMessaggio(testo);
}

bool TF_SchedaRegistro::ControllaDati()
{
    const QStringList motivi = MotiviRifiuto();
    if (motivi.isEmpty())
        return true;
    MostraRifiuto(motivi);
    return false;
}

TValoriCampi TF_SchedaRegistro::ValoriDaSalvare() const
{
    return m_campi->raccogli();
}

bool TF_SchedaRegistro::SalvaDati()
{
    // The values are taken from the window before the transaction starts.
    const TValoriCampi valori = ValoriDaSalvare();
    TransazioneSql transazione;
    if (!transazione.avviata()) {
        MostraErroriOccorsi(transazione.errore());
        return false;
    }
    // On this path and on every failure below, the function returns before transazione.conferma()
    // is reached.
    if (const QStringList motivi = MotiviNellaTransazione(); !motivi.isEmpty()) {
        MostraRifiuto(motivi);
        return false;
    }
    QString errore;
    int id = _id;
    SqlQuery q;
    if (_statoRecord == tstrInsert) {
        // The key from the table's sequence: two workstations inserting at once never get the same one.
        id = NuovoId(m_tabella.tabella(), &errore);
        if (id < 0) {
            MostraErroriOccorsi(errore);
            return false;
        }
        // Builds the column list and the value list in step: ID first, then each declared field. A
        // field the values lack gets the table's empty value.
        QString colonne = u"ID"_s;
        QString sql = QString::number(id);
        QVariantList testi;
        const TValoriCampi vuoti = m_tabella.vuoti();
        for (const TCampo& c : m_tabella.campi()) {
            colonne += u", "_s + c.colonna;
            sql += u", "_s;
            m_tabella.aggiungiValore(c, valori.contains(c.colonna) ? valori.value(c.colonna) : vuoti.value(c.colonna),
                                     sql, testi);
        }
        if (!q.esegui(u"INSERT INTO "_s + m_tabella.tabella() + u" ( "_s + colonne + u") VALUES ("_s + sql + u')',
                      testi)) {
            // A unique-key clash is shown as a refusal only when the registry supplies its own
            // line; otherwise the database's error is shown.
            if (const QString motivo = MotivoChiaveDuplicata(); q.chiaveDuplicata() && !motivo.isEmpty())
                MostraRifiuto({motivo});
            else
                MostraErroriOccorsi(q.errore());
            return false;
        }
    } else {
        // Changed by another workstation since it was loaded here: its changes are not overwritten.
        const QString chiave = ClausolaChiave({{u"ID"_s, _id}});
        // When m_versione is -1 there is no counter to compare, so the check is skipped and the
        // case counts as unchanged.
        switch (m_versione >= 0 ? ControllaVersione(m_tabella.tabella(), chiave, m_versione, &errore) : tevInvariata) {
        case tevInvariata:
            break;
        case tevModificata:
            MostraMessaggio(u"Il dato è stato modificato da un'altra postazione dopo che è stato aperto qui: le "
                            "modifiche non sono state salvate, per non cancellare quelle.\r\nQuanto inserito resta "
                            "nella finestra: annotarlo, chiudere con \"Annulla\" e riaprire il dato."_s,
                            {IDB_OK}, tmsgErrore);
            return false;
        case tevCancellata:
            MostraErroriOccorsi(u"il dato non è più presente in archivio; le modifiche non sono state salvate."_s);
            return false;
        case tevErrore:
            MostraErroriOccorsi(errore);
            return false;
        }
        // The table builds the UPDATE statement from the values, limited by the ID key clause.
        const TIstruzioneSql u = m_tabella.update(valori, chiave);
        if (!q.esegui(u.sql, u.valori)) {
            MostraErroriOccorsi(q.errore());
            return false;
        }
        // Deleted meanwhile (another window, another workstation): nothing was written, and saying so is the
        // only honest answer.
        if (q.righeModificate() == 0) {
            MostraErroriOccorsi(u"il dato non è più presente in archivio; le modifiche non sono state salvate."_s);
            return false;
        }
    }
    if (!transazione.conferma()) {
        MostraErroriOccorsi(transazione.errore());
        return false;
    }
    // For a modify, id still equals _id; for an insert, _id receives the new key only after the
    // commit.
    _id = id;
    if (_statoRecord == tstrInsert)
        DopoInserimento();
    return true;
}

void TF_SchedaRegistro::PSB_SalvaClick()
{
    // Enter and Alt+S leave the focus in the field: it is left first, so that its exit (a town's province and
    // postcode) completes what is saved, as a click on the button does.
    QPointer<QWidget> campo = focusWidget();
    if (campo && campo != PSB_Salva)
        PSB_Salva->setFocus(Qt::OtherFocusReason);
    // Short-circuit order: the checks first, then the question to the user, and only then the
    // write.
    if (ControllaDati() && ConfermaSalvataggio() && SalvaDati()) {
        accept();
        return;
    }
    // On any failure the focus goes back to the field the user was in, if it still exists and is
    // enabled.
    if (campo && campo->isEnabled())
        campo->setFocus(Qt::OtherFocusReason);
}

void TF_SchedaRegistro::PSB_AnnullaClick()
{
    reject();
}

void TF_SchedaRegistro::reject()
{
    // Before Apri there is no m_campi, and the window closes without asking.
    if (m_campi && m_campi->raccogli() != m_mostrati) {
        // "No" comes first, so Enter keeps the window and what was typed.
        if (MostraMessaggio(u"Le modifiche non sono state salvate e andranno perse.\r\nUscire senza salvare?"_s,
                            {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
            return;
    }
    QDialog::reject();
}
