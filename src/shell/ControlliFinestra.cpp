#include "shell/ControlliFinestra.h"

#include "shell/ML_DTEdit.h"

#include <QApplication>
#include <QHeaderView>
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
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo](const QString& testo) {
        const QString maiuscolo = testo.toUpper();
        if (maiuscolo == testo)
            return;
        const int cursore = campo->cursorPosition();
        campo->setText(maiuscolo);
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursoreOccupato::~CursoreOccupato()
{
    QApplication::restoreOverrideCursor();
}
