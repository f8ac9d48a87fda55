#pragma once

// Shared by the registry window tests: the windows' controls driven as the user drives them (the windows
// themselves through FinestraModale), and the records that refer to a registry.

#include "data/Utilita.h"
#include "shell/MLMessage.h"
#include "support/Comandi.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace ProvaRegistri {

template <typename T> T* Trova(QWidget* finestra, const char* nome)
{
    T* c = finestra->findChild<T*>(QString::fromLatin1(nome));
    if (!c)
        qWarning("Controllo %s non trovato", nome);
    return c;
}

// Types into a field as the user does: the field takes the focus, its text is selected and typed over.
inline void Scrivi(QWidget* finestra, const char* nome, const QString& testo)
{
    auto* campo = Trova<QWidget>(finestra, nome);
    if (!campo)
        return;
    campo->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(campo))
        m->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    if (!testo.isEmpty())
        QTest::keyClicks(campo, testo);
}

inline QString Testo(QWidget* finestra, const char* nome)
{
    auto* campo = Trova<QWidget>(finestra, nome);
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(campo))
        return m->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(campo))
        return c->currentText();
    return QString();
}

// Chooses an item of a combo with the arrow keys, as from the keyboard.
inline bool ScegliVoce(QWidget* finestra, const char* nome, const QString& voce)
{
    auto* combo = Trova<QComboBox>(finestra, nome);
    return combo && ScegliConFrecce(combo, voce);
}

inline void Clic(QWidget* finestra, const char* bottone)
{
    if (auto* b = Trova<QAbstractButton>(finestra, bottone))
        QTest::mouseClick(b, Qt::LeftButton);
}

// A key pressed on the control that has the focus (Enter and Escape reach the window from there).
inline void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
{
    // An open pop-up (the towns offered while typing) takes the keys first, as on screen.
    QWidget* w = QApplication::activePopupWidget();
    if (!w)
        w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeModalWidget();
    QTest::keyClick(w, tasto, modificatori);
}

// Presses a button by its mnemonic: the button must carry Alt and the letter as its shortcut (the test platform
// does not route shortcuts, so the press itself is the button's own).
inline bool Mnemonico(const char* bottone, QChar lettera)
{
    auto* b = Trova<QAbstractButton>(QApplication::activeModalWidget(), bottone);
    if (!b || b->shortcut() != QKeySequence(QStringLiteral("Alt+") + lettera) || !b->isEnabled())
        return false;
    b->click();
    return true;
}

// The texts of the grid's rows, column by column joined by "|".
inline QStringList Righe(QTableView* griglia)
{
    return RigheModello(griglia->model());
}

inline QString RigaCorrente(QTableView* griglia)
{
    const int r = griglia->currentIndex().row();
    const QStringList righe = Righe(griglia);
    return r >= 0 && r < righe.size() ? righe.at(r) : QString();
}

// Makes the row showing the text in its first column current, as a click on it does.
inline bool ScegliRiga(QTableView* griglia, const QString& primaColonna)
{
    const QAbstractItemModel* m = griglia->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == primaColonna) {
            griglia->setFocus();
            griglia->setCurrentIndex(m->index(r, 0));
            return true;
        }
    }
    return false;
}

// A medical file number/year referring to registry rows (0: none).
inline QString InsertCartella(int numero, int anno, int atleta, int societa, int sport, int dottore, int asl)
{
    return QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, "
                          "SOCIETA_ID, SPORT_ID, DOTTORE_ID, ASL_ID) VALUES (%1, %2, '01/15/%2', 12, 0, %3, %4, %5, "
                          "%6, %7)")
        .arg(numero)
        .arg(anno)
        .arg(atleta)
        .arg(societa)
        .arg(sport)
        .arg(dottore)
        .arg(asl);
}

} // namespace ProvaRegistri
