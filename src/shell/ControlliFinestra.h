#pragma once

#include <QFont>
#include <QString>
#include <QStyle>
#include <functional>

class QLineEdit;
class TML_DTEdit;
class QPushButton;
class QTableView;
class QAbstractItemView;
class QWidget;

// The small helpers every window of the program builds with: the controls' font, the control factory, the
// upper-case typing of the registries, the bottom buttons and the busy cursor.

// "Verdana" at 8 points, the font of labels, edits and memos.
QFont Verdana8();

// Typed letters become capitals, as the registries are written (pasted text too).
void Maiuscolo(QLineEdit* campo);
// Typed letters become small letters (e-mail addresses).
void Minuscolo(QLineEdit* campo);

// A control of class T under parent, with its objectName (the name tests and readers find it by).
template <typename T> T* Controllo(QWidget* parent, const QString& nome)
{
    auto* c = new T(parent);
    c->setObjectName(nome);
    return c;
}

// A date edit that may stay empty, with no upper limit and a warning for dates over 15 years ahead.
TML_DTEdit* CampoData(QWidget* parent, const QString& nome);

// A push button with a standard picture that Enter does not press by default.
QPushButton* Bottone(QWidget* parent, const QString& nome, const QString& testo, QStyle::StandardPixmap icona);

// Enter on the grid runs the action (opening the row) instead of pressing the window's default button.
void InvioSullaGriglia(QAbstractItemView* griglia, std::function<void()> azione);

// The focus to the first control after the given one in the Tab order that can take it (after a button that
// opened a window: the user goes on from there).
void FuocoDopo(QWidget* controllo);

// A panel with a white background.
QWidget* PannelloBianco(QWidget* parent);

// A read-only list grid: whole rows chosen one at a time, no word wrap, no row headers, and fixed row heights of 21
// pixels (the view then never measures rows, which keeps a list of many thousand rows quick).
void GrigliaElenco(QTableView* griglia);

// The busy cursor for the life of the object (restored also on an early return).
class CursoreOccupato
{
public:
    CursoreOccupato();
    ~CursoreOccupato();
    CursoreOccupato(const CursoreOccupato&) = delete;
    CursoreOccupato& operator=(const CursoreOccupato&) = delete;
};
