/*
 * Edits user accounts. TF_Utente is the form for one UTENTI row, and TTabUtenti is the settings
 * tab that lists the accounts and opens that form through ApriUtente. The form never shows the
 * stored password hash: it writes the hash back unchanged unless a new password is typed, which is
 * then hashed. The form refuses an empty or duplicate name, a password that is not confirmed, and
 * the demotion of the last administrator; the demotion check runs again inside the transaction.
 * Non-administrators see only their own row and open it only to change the password.
 */
#include "settings/frmUtenti.h"

#include "data/Query.h"
#include "settings/Utenti.h"
#include "shell/ControlliFinestra.h"
#include "shell/Credenziali.h"
#include "shell/MLMessage.h"
#include "shell/ML_CheckBox.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_Edit.h"
#include "shell/UtilitaCombo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
TML_Edit* Password(QWidget* parent, const QString& nome)
{
    auto* e = Controllo<TML_Edit>(parent, nome);
    e->setEchoMode(QLineEdit::Password);
    // Masked entry capped at 50 characters, used for all three password fields.
    e->setMaxLength(50);
    return e;
}
} // namespace

TF_Utente::TF_Utente(QWidget* parent) : TF_SchedaRegistro(u"TF_Utente"_s, u"Utente"_s, TabellaUtenti(), parent)
{
    QWidget* a = AreaCampi();
    auto* g = new QGridLayout(a);
    MLE_NomeUtente = Controllo<TML_Edit>(a, u"MLE_NomeUtente"_s);
    MLE_VecchiaPassword = Password(a, u"MLE_VecchiaPassword"_s);
    MLE_NuovaPassword = Password(a, u"MLE_NuovaPassword"_s);
    MLE_ConfermaPassword = Password(a, u"MLE_ConfermaPassword"_s);
    MLChB_Amministratore = Controllo<TML_CheckBox>(a, u"MLChB_Amministratore"_s);
    MLChB_Amministratore->setText(u"Amministratore"_s);
    MLCB_DottoreAssociato = Controllo<TML_ComboBox>(a, u"MLCB_DottoreAssociato"_s);
    AggiungiCampo(g, 0, 0, u"Nome utente"_s, MLE_NomeUtente);
    AggiungiCampo(g, 1, 0, u"Vecchia password"_s, MLE_VecchiaPassword);
    // The caption that AggiungiCampo placed at row 1, column 0 is taken back from the grid.
    // CaricaListe can then hide or grey it together with its edit.
    L_VecchiaPassword = qobject_cast<QLabel*>(g->itemAtPosition(1, 0)->widget());
    AggiungiCampo(g, 2, 0, u"Nuova password"_s, MLE_NuovaPassword);
    AggiungiCampo(g, 3, 0, u"Conferma password"_s, MLE_ConfermaPassword);
    g->addWidget(MLChB_Amministratore, 4, 1);
    AggiungiCampo(g, 5, 0, u"Dottore associato"_s, MLCB_DottoreAssociato);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);
    // The old password is left out of the tab order because it is never editable: hidden on insert
    // and disabled on modify.
    OrdinaTab({MLE_NomeUtente, MLE_NuovaPassword, MLE_ConfermaPassword, MLChB_Amministratore, MLCB_DottoreAssociato});
    resize(420, 230);
}

void TF_Utente::CaricaListe()
{
    CaricaComboDottori(MLCB_DottoreAssociato);
    // A new account has no old password to show. On modify the name is fixed and focus goes
    // straight to the new password.
    if (_statoRecord == tstrInsert) {
        L_VecchiaPassword->hide();
        MLE_VecchiaPassword->hide();
    } else {
        MLE_NomeUtente->setEnabled(false);
        L_VecchiaPassword->setEnabled(false);
        MLE_VecchiaPassword->setEnabled(false);
        MLE_NuovaPassword->setFocus();
    }
    // m_soloPassword is set by ApriUtente for non-administrators. Only the password fields stay
    // usable, so a user cannot promote himself or change his doctor.
    if (m_soloPassword) {
        MLChB_Amministratore->setEnabled(false);
        MLCB_DottoreAssociato->setEnabled(false);
    }
}

void TF_Utente::MostraRiga(const SqlQuery& q)
{
    TF_SchedaRegistro::MostraRiga(q);
    // Kept for the save, never put into a control: the field says only that a password exists.
    m_pswMemorizzata = q.testo(u"PSW"_s);
    m_eraAmministratore = q.intero(u"AMMINISTRATORE"_s) == 1;
    // The placeholder appears only when a hash is stored, so an empty field with no placeholder
    // means the account has no password.
    MLE_VecchiaPassword->setPlaceholderText(m_pswMemorizzata.isEmpty() ? QString() : u"(non mostrata)"_s);
}

QStringList TF_Utente::MotiviRifiuto() const
{
    // Every reason is collected, not just the first, so one message can list them all.
    QStringList motivi;
    const QString nome = MLE_NomeUtente->text();
    if (nome.trimmed().isEmpty())
        motivi << u"Nome utente non valorizzato."_s;
    if (MLCB_DottoreAssociato->currentText().isEmpty())
        motivi << u"Dottore associato non valorizzato."_s;
    // A mismatch takes precedence. An empty new password is refused only on insert; on modify,
    // both fields empty means the stored password is kept.
    if (MLE_NuovaPassword->text() != MLE_ConfermaPassword->text())
        motivi << u"Password non confermata correttamente."_s;
    else if (_statoRecord == tstrInsert && MLE_NuovaPassword->text().isEmpty())
        motivi << u"Password non valorizzata."_s;
    QString errore;
    bool usato = false;
    // Checked only on insert, since the name cannot be edited on modify. The id passed is 0
    // because a new account has none yet.
    if (!nome.trimmed().isEmpty() && _statoRecord == tstrInsert) {
        // The login needs exactly one account of a name: a second one would lock both out.
        if (!NomeUtenteUsato(nome, 0, usato, &errore))
            motivi << u"Errori occorsi : "_s + errore;
        else if (usato)
            motivi << u"Nome utente già presente."_s;
    }
    // Only a demotion can leave the archive without administrators (an old archive may have none to begin with).
    if (_statoRecord == tstrModify && m_eraAmministratore && !MLChB_Amministratore->isChecked()) {
        // A negative count means the query failed; 0 means this account is the only administrator
        // left.
        const int altri = AltriAmministratori(_id, &errore);
        if (altri < 0)
            motivi << u"Errori occorsi : "_s + errore;
        else if (altri == 0)
            motivi << u"Deve restare almeno un amministratore."_s;
    }
    return motivi;
}

// Checked again under the lock on the administrators: another workstation may have deleted or demoted the other
// administrator since the check before the save.
QStringList TF_Utente::MotiviNellaTransazione()
{
    // The same condition as in MotiviRifiuto. An empty list means no objection, so any other
    // change is not checked again here.
    if (_statoRecord != tstrModify || !m_eraAmministratore || MLChB_Amministratore->isChecked())
        return {};
    QString errore;
    bool conflitto = false;
    // conflitto tells a clash with another workstation's lock apart from any other error, so the
    // user is asked to retry rather than shown a raw error.
    const int altri = AltriAmministratoriBloccati(_id, &errore, &conflitto);
    if (altri < 0)
        return {conflitto ? u"Gli amministratori sono appena stati cambiati da un'altra postazione: riprovare."_s
                          : u"Errori occorsi : "_s + errore};
    if (altri == 0)
        return {u"Deve restare almeno un amministratore."_s};
    return {};
}

// The unique index of the names refuses an account of a name that another workstation wrote after the check.
QString TF_Utente::MotivoChiaveDuplicata() const
{
    return u"Nome utente già presente."_s;
}

TValoriCampi TF_Utente::ValoriDaSalvare() const
{
    TValoriCampi valori = TF_SchedaRegistro::ValoriDaSalvare();
    const QString nuova = MLE_NuovaPassword->text();
    // An empty new password writes back the hash that MostraRiga read. Editing only the doctor,
    // for example, rewrites the same PSW. On insert an empty password never gets here, since
    // MotiviRifiuto refuses it.
    valori.insert(u"PSW"_s, nuova.isEmpty() ? m_pswMemorizzata : HashPassword(nuova));
    return valori;
}

bool ApriUtente(TTipoStatoRecord stato, int& id, QWidget* parent, bool soloPassword)
{
    // Without a parent, the form opens over the active window.
    TF_Utente finestra(parent ? parent : QApplication::activeWindow());
    // m_soloPassword, read by CaricaListe, is set before the form opens.
    if (soloPassword)
        finestra.SoloPassword();
    return finestra.Apri(stato, id);
}

TTabUtenti::TTabUtenti(const QString& utenteCorrente, bool amministratore, QWidget* parent)
    : QWidget(parent), m_utenteCorrente(utenteCorrente), m_amministratore(amministratore)
{
    auto* nuovo = Bottone(this, u"PSB_NuovoUtente"_s, u"&Nuovo"_s, QStyle::SP_FileIcon);
    auto* modifica = Bottone(this, u"PSB_ModificaUtente"_s, u"&Modifica"_s, QStyle::SP_FileDialogDetailedView);
    auto* elimina = Bottone(this, u"PSB_EliminaUtente"_s, u"&Elimina"_s, QStyle::SP_TrashIcon);
    connect(nuovo, &QPushButton::clicked, this, &TTabUtenti::PSB_NuovoUtenteClick);
    connect(modifica, &QPushButton::clicked, this, &TTabUtenti::PSB_ModificaUtenteClick);
    connect(elimina, &QPushButton::clicked, this, &TTabUtenti::PSB_EliminaUtenteClick);

    ASG_Utenti = new QTableWidget(0, 3, this);
    ASG_Utenti->setObjectName(u"ASG_Utenti"_s);
    ASG_Utenti->setHorizontalHeaderLabels({u"Nome utente"_s, u"Amministratore"_s, u"Dottore associato"_s});
    QFont grassetto = ASG_Utenti->horizontalHeader()->font();
    grassetto.setBold(true);
    ASG_Utenti->horizontalHeader()->setFont(grassetto);
    ASG_Utenti->setColumnWidth(0, 251);
    ASG_Utenti->setColumnWidth(1, 112);
    ASG_Utenti->setColumnWidth(2, 241);
    ASG_Utenti->horizontalHeader()->setStretchLastSection(true);
    ASG_Utenti->verticalHeader()->hide();
    ASG_Utenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_Utenti->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only, and the account is changed only through the form.
    ASG_Utenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_Utenti->setAlternatingRowColors(true);

    auto* bottoni = new QHBoxLayout;
    bottoni->addWidget(nuovo);
    bottoni->addWidget(modifica);
    bottoni->addWidget(elimina);
    bottoni->addStretch(1);
    // Nuovo and Elimina are disabled for non-administrators, and their handlers check
    // m_amministratore again. Modifica stays, for the user's own password.
    if (!m_amministratore) {
        nuovo->setEnabled(false);
        elimina->setEnabled(false);
        modifica->setToolTip(u"Cambia la propria password"_s);
    }
    auto* l = new QVBoxLayout(this);
    l->addLayout(bottoni);
    l->addWidget(ASG_Utenti, 1);
}

void TTabUtenti::CaricaUtenti()
{
    SqlQuery q;
    // Anyone but an administrator sees his own account only.
    const QString solo = m_amministratore ? QString() : u" WHERE UTENTI.USERNAME = ?"_s;
    // The LEFT OUTER JOIN keeps accounts with no doctor; their third column comes out empty.
    if (!q.apri(u"SELECT UTENTI.ID AS UTENTE_ID, UTENTI.USERNAME, UTENTI.AMMINISTRATORE, DOTTORI.NOMINATIVO FROM "
                "UTENTI LEFT OUTER JOIN DOTTORI ON UTENTI.DOTTORE_ID = DOTTORI.ID"_s +
                    solo + u" ORDER BY USERNAME"_s,
                m_amministratore ? QVariantList() : QVariantList{m_utenteCorrente})) {
        MostraErroriOccorsi(q.errore());
        return;
    }
    // Rows are gathered first, and the grid is rewritten only after the whole result was read
    // without failure. A failure leaves the previous grid as it was.
    QList<QStringList> righe;
    QList<int> id;
    while (q.next()) {
        righe << QStringList{q.testo(u"USERNAME"_s), q.intero(u"AMMINISTRATORE"_s) == 1 ? u"Sì"_s : u"No"_s,
                             q.testo(u"NOMINATIVO"_s)};
        id << q.intero(u"UTENTE_ID"_s);
    }
    if (q.fallita()) {
        MostraErroriOccorsi(q.errore());
        return;
    }
    ASG_Utenti->setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        for (int c = 0; c < 3; ++c) {
            auto* cella = new QTableWidgetItem(righe.at(r).at(c));
            if (c == 0)
                cella->setData(Qt::UserRole, id.at(r));
            ASG_Utenti->setItem(r, c, cella);
        }
    }
}

int TTabUtenti::IdCorrente() const
{
    const QTableWidgetItem* cella = ASG_Utenti->item(ASG_Utenti->currentRow(), 0);
    // With no current row, currentRow() is -1 and item() gives null, so the result is 0. Callers
    // treat any id of 0 or less as no selection.
    return cella ? cella->data(Qt::UserRole).toInt() : 0;
}

void TTabUtenti::PSB_NuovoUtenteClick()
{
    if (!m_amministratore)
        return;
    int id = 0;
    if (ApriUtente(tstrInsert, id, window()))
        CaricaUtenti();
}

void TTabUtenti::PSB_ModificaUtenteClick()
{
    int id = IdCorrente();
    if (id <= 0) {
        MostraMessaggio(u"Seleziona correttamente un utente."_s);
        return;
    }
    // A non-administrator opens the form in password-only mode. His grid holds only his own row
    // anyway.
    if (ApriUtente(tstrModify, id, window(), !m_amministratore))
        CaricaUtenti();
}

void TTabUtenti::PSB_EliminaUtenteClick()
{
    if (!m_amministratore)
        return;
    // The confirmation is asked before the selection is checked.
    if (MostraMessaggio(u"Sei sicuro di voler eliminare l'utente correntemente selezionato?"_s, {IDB_NO, IDB_SI},
                        tmsgDomanda) != IDB_SI)
        return;
    const int id = IdCorrente();
    if (id <= 0) {
        MostraMessaggio(u"Seleziona un utente nella griglia."_s);
        return;
    }
    QString errore;
    switch (EliminaUtente(id, m_utenteCorrente, &errore)) {
    case teuEliminato:
    // An account already missing, deleted meanwhile from elsewhere, also drops its row, so the
    // grid matches the archive.
    case teuNonPresente:
        ASG_Utenti->removeRow(ASG_Utenti->currentRow());
        break;
    case teuUtenteCorrente:
        MostraMessaggio(u"Non è possibile eliminare l'utente con cui si è entrati nel programma."_s);
        break;
    case teuUltimoAmministratore:
        MostraMessaggio(u"Non è possibile eliminare l'ultimo amministratore."_s);
        break;
    case teuErrore:
        MostraMessaggio(u"Errori occorsi durante l'eliminazione dell'utente corrente."_s, {IDB_OK}, tmsgErrore, errore);
        break;
    }
}
