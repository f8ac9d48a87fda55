/*
 * Provides the program's modal message dialog, together with a seam that lets tests record
 * messages instead of showing them. TF_DlgErrMsg builds five hidden buttons once. PreparaBottoni
 * or PreparaScelte then labels as many as needed and stores each answer id in an "idBottone"
 * property. MostraMessaggio and MostraScelta create the dialog on the active window, prepare it
 * and hand it to Mostra, which fills icon and texts and then runs the dialog or, under test,
 * records it. The dialog closes only through an answer button, whose id becomes the result.
 */
#include "shell/MLMessage.h"

#include "data/Notifica.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Test seam state: whether tests intercept messages, the scripted answers still to give, and every
// message recorded so far.
struct StatoTest
{
    bool attivo = false;
    QList<TID_Bottone_MSG> risposte;
    QList<TestMessaggi::Mostrato> mostrati;
};

StatoTest& Test()
{
    static StatoTest s;
    return s;
}

} // namespace

QString DidascaliaBottone(TID_Bottone_MSG id)
{
    // The & marks the keyboard mnemonic shown on each caption. Ids without a caption give an empty
    // string.
    switch (id) {
    case IDB_OK:
        return QStringLiteral("&Ok");
    case IDB_ANNULLA:
        return QStringLiteral("&Annulla");
    case IDB_SI:
        return QStringLiteral("&Sì");
    case IDB_NO:
        return QStringLiteral("&No");
    case IDB_SITUTTI:
        return QStringLiteral("Sì &tutti");
    case IDB_NOTUTTI:
        return QStringLiteral("No t&utti");
    case IDB_IGNORA:
        return QStringLiteral("&Ignora");
    case IDB_HELP:
        return QStringLiteral("&Help");
    default:
        return QString();
    }
}

QString TitoloMessaggio(TTipoMessaggio tipo)
{
    switch (tipo) {
    case tmsgInformazione:
        return QStringLiteral("Informazioni");
    case tmsgErrore:
        return QStringLiteral("Errore");
    case tmsgDomanda:
        return QStringLiteral("Rispondi alla domanda");
    case tmsgSistema:
        return QStringLiteral("Messaggio di sistema");
    }
    return QString();
}

TF_DlgErrMsg::TF_DlgErrMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_DlgErrMsg"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("TF_DlgErrMsg { background: rgb(114, 196, 243); }"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);

    auto* pannello = new QWidget(this);
    pannello->setObjectName(QStringLiteral("P_Top"));
    pannello->setAutoFillBackground(true);
    pannello->setStyleSheet(QStringLiteral("#P_Top { background: white; }"));
    pannello->setFixedHeight(168);

    m_icona = new QLabel(pannello);
    m_icona->setObjectName(QStringLiteral("I_IconaMsg"));
    m_icona->setFixedSize(48, 48);
    m_icona->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    m_messaggio = new QLabel(pannello);
    m_messaggio->setObjectName(QStringLiteral("L_Msg"));
    m_messaggio->setWordWrap(true);
    m_messaggio->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_messaggio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    m_messaggio->setFont(verdana);

    auto* colonnaBottoni = new QVBoxLayout;
    colonnaBottoni->setSpacing(0);
    QFont fontBottoni = verdana;
    fontBottoni.setBold(true);
    // The five buttons are created once and reused. Each stays hidden until one of the Prepara
    // methods labels it.
    for (int i = 1; i <= 5; ++i) {
        auto* b = new QPushButton(pannello);
        b->setObjectName(QStringLiteral("PSB_%1").arg(i));
        b->setFixedSize(112, 31);
        b->setFont(fontBottoni);
        // Enter presses the button that has the focus (the first one when the dialog opens).
        b->setAutoDefault(true);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, b] { Btn_Click(b); });
        colonnaBottoni->addWidget(b);
        m_aBtn << b;
    }
    colonnaBottoni->addStretch();

    auto* riga = new QHBoxLayout(pannello);
    riga->setContentsMargins(6, 6, 6, 6);
    riga->addWidget(m_icona, 0, Qt::AlignTop);
    riga->addWidget(m_messaggio, 1);
    riga->addLayout(colonnaBottoni);

    m_dettagli = new QPlainTextEdit(this);
    m_dettagli->setObjectName(QStringLiteral("ME_Dettagli"));
    m_dettagli->setReadOnly(true);
    m_dettagli->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_dettagli->setTabChangesFocus(true); // read-only: Tab goes on to the buttons
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(8);
    m_dettagli->setFont(courier);
    m_dettagli->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pannello);
    layout->addWidget(m_dettagli);
    layout->addStretch();
    setFixedSize(Larghezza, Altezza);
}

void TF_DlgErrMsg::PreparaBottoni(const QList<TID_Bottone_MSG>& bottoni, bool conDettagli)
{
    // With details, the fifth button is kept for the details toggle, leaving four slots for
    // answers.
    const int ultimo = conDettagli ? 4 : 5;
    int prossimo = 0;
    for (TID_Bottone_MSG id : bottoni) {
        if (prossimo >= ultimo)
            break;
        // Ids outside IDB_OK..IDB_HELP are skipped without using a slot. Ids beyond the available
        // slots are dropped: six valid ids with details show only the first four.
        if (id < IDB_OK || id > IDB_HELP)
            continue;
        QPushButton* b = m_aBtn[prossimo++];
        b->setText(DidascaliaBottone(id));
        b->setProperty("idBottone", static_cast<int>(id));
        b->show();
    }
    if (conDettagli) {
        m_bottoneDettagli = m_aBtn[4];
        m_bottoneDettagli->setText(QStringLiteral("&Dettagli >>"));
        // IDB_NONE marks the toggle as no answer, and Mostra's test path leaves it out of the
        // button list.
        m_bottoneDettagli->setProperty("idBottone", static_cast<int>(IDB_NONE));
        m_bottoneDettagli->show();
    }
}

void TF_DlgErrMsg::PreparaScelte(const QStringList& scelte)
{
    int larghezzaBottoni = m_aBtn.first()->width();
    // Choices are numbered from IDB_CUSTOMBTN1, so choice i returns IDB_CUSTOMBTN1 + i. Choices
    // past the fifth are not shown.
    for (int i = 0; i < scelte.size() && i < m_aBtn.size(); ++i) {
        QPushButton* b = m_aBtn[i];
        b->setText(scelte.at(i));
        b->setProperty("idBottone", static_cast<int>(IDB_CUSTOMBTN1) + i);
        b->show();
        // Widens every button to the widest caption plus 24 pixels of padding. With 112-pixel
        // buttons and a 150-pixel caption, all become 174 and the dialog grows by 62.
        larghezzaBottoni = qMax(larghezzaBottoni, b->fontMetrics().horizontalAdvance(b->text()) + 24);
    }
    m_larghezza = Larghezza + larghezzaBottoni - m_aBtn.first()->width();
    for (QPushButton* b : std::as_const(m_aBtn))
        b->setFixedWidth(larghezzaBottoni);
    setFixedSize(m_larghezza, dettagliAperti() ? AltezzaDettagli : Altezza);
}

void TF_DlgErrMsg::ImpostaTipo(TTipoMessaggio tipo)
{
    setWindowTitle(TitoloMessaggio(tipo));
}

void TF_DlgErrMsg::ImpostaIcona(TTipoMessaggio tipo)
{
    QStyle::StandardPixmap icona = QStyle::SP_MessageBoxInformation;
    switch (tipo) {
    case tmsgInformazione:
        icona = QStyle::SP_MessageBoxInformation;
        break;
    case tmsgErrore:
        icona = QStyle::SP_MessageBoxCritical;
        break;
    case tmsgDomanda:
        icona = QStyle::SP_MessageBoxQuestion;
        break;
    case tmsgSistema:
        icona = QStyle::SP_MessageBoxWarning;
        break;
    }
    m_icona->setPixmap(style()->standardIcon(icona).pixmap(48, 48));
}

void TF_DlgErrMsg::SuonoMessaggio(TTipoMessaggio)
{
    // The desktop gives the dialog's own notification sound, where it has one; a plain beep is noise.
}

void TF_DlgErrMsg::ImpostaTesti(const QString& messaggio, const QString& dettagli)
{
    m_messaggio->setText(messaggio);
    m_dettagli->setPlainText(dettagli);
}

bool TF_DlgErrMsg::dettagliAperti() const
{
    return !m_dettagli->isHidden();
}

void TF_DlgErrMsg::CommutaDettagli()
{
    // Opening shows the details pane and grows the dialog to the taller fixed height. Closing
    // returns the window to its normal state, hides the pane and shrinks the dialog back.
    if (!dettagliAperti()) {
        m_dettagli->show();
        setFixedSize(m_larghezza, AltezzaDettagli);
        if (m_bottoneDettagli)
            m_bottoneDettagli->setText(QStringLiteral("&Dettagli <<"));
    } else {
        setWindowState(Qt::WindowNoState);
        m_dettagli->hide();
        setFixedSize(m_larghezza, Altezza);
        if (m_bottoneDettagli)
            m_bottoneDettagli->setText(QStringLiteral("&Dettagli >>"));
    }
}

void TF_DlgErrMsg::Btn_Click(QPushButton* bottone)
{
    if (bottone == m_bottoneDettagli) {
        CommutaDettagli();
        return;
    }
    // The stored id is the answer that Mostra returns through risultato().
    m_Result = static_cast<TID_Bottone_MSG>(bottone->property("idBottone").toInt());
    accept();
}

void TF_DlgErrMsg::closeEvent(QCloseEvent* evento)
{
    // Only an answer closes the dialog.
    if (m_Result == IDB_NONE)
        evento->ignore();
    else
        evento->accept();
}

void TF_DlgErrMsg::reject()
{
    // Escape and other reject paths do nothing until an answer has been chosen.
    if (m_Result != IDB_NONE)
        QDialog::reject();
}

void TF_DlgErrMsg::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (m_bBringToFront) {
        raise();
        activateWindow();
    }
}

void MostraErroriOccorsi(const QString& motivo)
{
    MostraMessaggio(ErroriOccorsi(motivo), {IDB_OK}, tmsgErrore);
}

namespace {
// Shows the prepared dialog, or under the test seam records it and takes the next scripted answer.
TID_Bottone_MSG Mostra(TF_DlgErrMsg& dialogo, const QString& messaggio, TTipoMessaggio tipo, const QString& dettagli,
                       bool apriDettagli)
{
    dialogo.ImpostaIcona(tipo);
    dialogo.SuonoMessaggio(tipo);
    dialogo.ImpostaTesti(messaggio, dettagli);
    // Details are opened only when there is text to show, matching MostraMessaggio, which adds the
    // toggle only for non-empty details.
    if (apriDettagli && !dettagli.isEmpty())
        dialogo.CommutaDettagli();

    if (Test().attivo) {
        TestMessaggi::Mostrato m;
        m.testo = messaggio;
        m.tipo = tipo;
        m.dettagli = dettagli;
        QList<TID_Bottone_MSG> presenti;
        for (QPushButton* b : dialogo.bottoni()) {
            // Records only the visible answer buttons. The details toggle carries IDB_NONE and is
            // skipped.
            if (!b->isHidden() && b->property("idBottone").toInt() != IDB_NONE) {
                m.bottoni << b->text();
                presenti << static_cast<TID_Bottone_MSG>(b->property("idBottone").toInt());
            }
        }
        Test().mostrati << m;
        if (!Test().risposte.isEmpty())
            return Test().risposte.takeFirst();
        return presenti.isEmpty() ? IDB_NONE : presenti.first();
    }

    dialogo.setBringToFront(true);
    dialogo.exec();
    return dialogo.risultato();
}
} // namespace

TID_Bottone_MSG MostraMessaggio(const QString& messaggio, const QList<TID_Bottone_MSG>& bottoni, TTipoMessaggio tipo,
                                const QString& dettagli, bool apriDettagli)
{
    // Parented to the active window, which may be null, so the dialog opens over whatever window
    // has focus.
    TF_DlgErrMsg dialogo(QApplication::activeWindow());
    dialogo.ImpostaTipo(tipo);
    dialogo.PreparaBottoni(bottoni, !dettagli.isEmpty());
    return Mostra(dialogo, messaggio, tipo, dettagli, apriDettagli);
}

TID_Bottone_MSG MostraScelta(const QString& messaggio, const QStringList& scelte, TTipoMessaggio tipo)
{
    TF_DlgErrMsg dialogo(QApplication::activeWindow());
    dialogo.ImpostaTipo(tipo);
    dialogo.PreparaScelte(scelte);
    return Mostra(dialogo, messaggio, tipo, QString(), false);
}

void MessaggioSistema(const QString& messaggio)
{
    // Under test, the message is recorded with a single "OK" button and the sistema flag, and no
    // box is shown.
    if (Test().attivo) {
        TestMessaggi::Mostrato m;
        m.testo = messaggio;
        m.tipo = tmsgSistema;
        m.bottoni << QStringLiteral("OK");
        m.sistema = true;
        Test().mostrati << m;
        return;
    }
    QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), messaggio);
}

namespace TestMessaggi {
void attiva()
{
    // Starting resets all recorded messages and scripted answers left from before.
    Test() = StatoTest{};
    Test().attivo = true;
}
void disattiva()
{
    // Resetting also clears attivo, so messages are shown for real again.
    Test() = StatoTest{};
}
bool attivo()
{
    return Test().attivo;
}
void rispondi(TID_Bottone_MSG risposta)
{
    Test().risposte << risposta;
}
int risposteRimaste()
{
    return Test().risposte.size();
}
QList<Mostrato> mostrati()
{
    return Test().mostrati;
}
QStringList testi()
{
    QStringList t;
    for (const Mostrato& m : Test().mostrati)
        t << m.testo;
    return t;
}
void svuota()
{
    // Clears both lists but leaves the seam active.
    Test().mostrati.clear();
    Test().risposte.clear();
}
} // namespace TestMessaggi
