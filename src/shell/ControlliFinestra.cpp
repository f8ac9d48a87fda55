/*
 * Small builders and behaviours shared by the windows: a font, case-forcing edits, named date
 * edits and buttons, a white panel, list-grid settings, a scoped wait cursor, an Enter filter for
 * grids and a step along the Tab chain. Each function acts only on the widget it is given and
 * keeps no state; the Enter filter is a child of the grid it watches, so it is destroyed with that
 * grid.
 */
#include "shell/ControlliFinestra.h"

#include "shell/ML_DTEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

QFont Verdana8()
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(8);
    return f;
}

void Maiuscolo(QLineEdit* campo)
{
    // Reacts only to textEdited, which the setText below does not emit, so the handler never
    // re-enters itself; text already in capitals is left alone, with its undo history and cursor.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& testo) {
        const QString maiuscolo = testo.toUpper();
        if (maiuscolo == testo)
            return;
        // setText moves the cursor to the end, so the position is taken first and put back,
        // keeping typing in the middle of the text where it was.
        const int cursore = campo->cursorPosition();
        campo->setText(maiuscolo);
        // Still the user's own typing: the field counts as changed, as its exit handlers ask.
        campo->setModified(true);
        campo->setCursorPosition(cursore);
    });
}

void Minuscolo(QLineEdit* campo)
{
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& testo) {
        const QString minuscolo = testo.toLower();
        if (minuscolo == testo)
            return;
        const int cursore = campo->cursorPosition();
        campo->setText(minuscolo);
        // Still the user's own typing: the field counts as changed, as its exit handlers ask.
        campo->setModified(true);
        campo->setCursorPosition(cursore);
    });
}

TML_DTEdit* CampoData(QWidget* parent, const QString& nome)
{
    auto* d = Controllo<TML_DTEdit>(parent, nome);
    d->setConDateNulle(true);
    d->setMax_Anni_Futuro(15);
    d->setCheck_Data_Massima(false);
    return d;
}

QPushButton* Bottone(QWidget* parent, const QString& nome, const QString& testo, QStyle::StandardPixmap icona)
{
    auto* b = new QPushButton(parent->style()->standardIcon(icona), testo, parent);
    b->setObjectName(nome);
    // Without autoDefault a button that takes focus in a dialog does not become the default, so
    // Enter in a field never presses the last button the user tabbed through.
    b->setAutoDefault(false);
    return b;
}

QWidget* PannelloBianco(QWidget* parent)
{
    auto* p = new QWidget(parent);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, Qt::white);
    p->setPalette(pal);
    return p;
}

void GrigliaElenco(QTableView* griglia)
{
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->setWordWrap(false);
    griglia->verticalHeader()->hide();
    griglia->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    griglia->verticalHeader()->setDefaultSectionSize(21);
}

CursoreOccupato::CursoreOccupato()
{
    // Qt stacks override cursors: each constructor pushes one and each destructor pops one, so
    // nested objects restore the cursor in turn.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursoreOccupato::~CursoreOccupato()
{
    QApplication::restoreOverrideCursor();
}

namespace {
class FiltroInvio : public QObject
{
public:
    FiltroInvio(QObject* padre, std::function<void()> azione) : QObject(padre), m_azione(std::move(azione)) {}

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyPress) {
            const auto* tasto = static_cast<QKeyEvent*>(evento);
            // The keypad's Enter carries KeypadModifier, which is masked out; any other modifier
            // lets the key through, so Ctrl+Return is not consumed.
            if ((tasto->key() == Qt::Key_Return || tasto->key() == Qt::Key_Enter) &&
                (tasto->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_azione();
                return true;
            }
        }
        return QObject::eventFilter(oggetto, evento);
    }

private:
    std::function<void()> m_azione;
};
} // namespace

void InvioSullaGriglia(QAbstractItemView* griglia, std::function<void()> azione)
{
    // Qt asks the last installed filter first, so a second call on the same grid makes the newer
    // action run and consume the key.
    griglia->installEventFilter(new FiltroInvio(griglia, std::move(azione)));
}

void FuocoDopo(QWidget* controllo)
{
    // Goes once around the focus chain, stopping back at the start, and takes the first widget of
    // the same top-level window that accepts Tab focus, is enabled and would be visible; when none
    // qualifies the focus stays where it was.
    for (QWidget* w = controllo->nextInFocusChain(); w && w != controllo; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(controllo->window()) &&
            w->window() == controllo->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
