#pragma once

#include "shell/ML_Stile.h"

#include <QComboBox>
#include <functional>

// Drop-down combo box of the program: the user may type, but only its own items are kept (text that matches no
// item is dropped when the field is left); light blue while focused, bold while empty or while its list is open;
// the first two Enter presses after it got the focus are swallowed.
class TML_ComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TML_ComboBox(QWidget* parent = nullptr);

    // Enter presses since the field got the focus.
    int Enter() const { return m_Enter; }

    void showPopup() override;
    void hidePopup() override;

    // Lists too long to load whole (twenty thousand athletes) are searched as the user types: `perInizio` gives
    // the items whose text begins with the given text, in list order, a page at most; `perId` the item carrying
    // an id. The combo box then holds only the page for what was typed (which its completer completes inline from),
    // and fetches the item of an id when it is selected by id.
    struct Voce
    {
        QString testo;
        int id = 0;
    };
    using RicercaPerInizio = std::function<QList<Voce>(const QString& inizio)>;
    using RicercaPerId = std::function<QList<Voce>(int id)>;
    void ImpostaRicerca(RicercaPerInizio perInizio, RicercaPerId perId);
    bool ConRicerca() const { return static_cast<bool>(m_perInizio); }
    // Makes sure the item carrying the id is in the list (a searched list holds only the page last asked for).
    void AssicuraVoce(int id);

signals:
    // The field was left (the exit event), after its text was matched against the items.
    void uscita();
    // The user has made a choice (the close-up of the list): an item taken from the open list, at once; a choice
    // made on the closed field (typing, arrow keys, the mouse wheel) once it is confirmed by Enter or by leaving
    // the field, so that the items passed over on the way count for nothing. Programmatic selections are no
    // choice of the user and are not reported.
    void sceltaConfermata();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;

private:
    void TestoCambiato(const QString& testo);
    int CercaVoce(const QString& testo) const;
    void Attivata();
    void ConfermaScelta();
    void Cerca(const QString& testo);

    StatoFuoco m_fuoco;
    int m_Enter = 0;
    bool m_listaAperta = false;  // the list is open, or has just closed on the item being taken
    bool m_daConfermare = false; // the user changed the choice on the closed field
    RicercaPerInizio m_perInizio;
    RicercaPerId m_perId;
};
