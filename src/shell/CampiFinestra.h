#pragma once

#include "data/Campi.h"

#include <QHash>
#include <QStringList>

class QWidget;

// The window side of a table's field declarations (data/Campi.h): finds each declared control among the
// window's children by its objectName, gives it its size and key filter, fills it from values and reads it back.
//
//   TCampiFinestra campi(TabellaSpirometria(), this);    // after the controls exist
//   campi.mostra(TabellaSpirometria().leggi(q));        // load
//   if (!campi.dateNonValide().isEmpty()) ...            // refuse the save, naming the field
//   TIstruzioneSql u = TabellaSpirometria().update(campi.raccogli(), ClausolaChiave({{u"ID"_s, id}}));
//
// Controls by kind: tcTesto a QLineEdit or a TML_Memo; tcIntero and tcDecimale a QLineEdit; tcData a TML_DTEdit;
// the combo kinds a QComboBox already filled with its list; tcCheck a QCheckBox. A declared control that is
// missing or of another class is a programming error: it is listed by mancanti() (and asserted in debug builds).
class TCampiFinestra
{
public:
    TCampiFinestra(const TTabellaCampi& tabella, QWidget* finestra);

    const TTabellaCampi& tabella() const { return m_tabella; }
    // The control of a column; nullptr when the table declares no control for it.
    QWidget* controllo(const QString& colonna) const { return m_controlli.value(colonna); }
    // Declared controls not found (or of the wrong class) under the window.
    QStringList mancanti() const { return m_mancanti; }

    // Fills every control from the values (stored form, as TTabellaCampi::leggi gives them). A combo with no
    // stored choice (0, empty) keeps the item it has.
    void mostra(const TValoriCampi& valori) const;
    // Reads every control back into values of the stored form.
    TValoriCampi raccogli() const;
    // The objectNames of the date fields whose text is neither empty nor a date: such a text must never
    // replace a stored date.
    QStringList dateNonValide() const;

private:
    const TTabellaCampi& m_tabella;
    QHash<QString, QWidget*> m_controlli;
    QStringList m_mancanti;
};
