/*
 * Turns the character test TastoValido into a validator owned by a line edit, so every change to
 * the field's text is filtered before Qt accepts it; the helpers only choose whether the comma and
 * the colon pass.
 */
#include "shell/ML_Filtri.h"

#include <QLineEdit>
#include <QValidator>

namespace {
// Drops the refused characters from whatever reaches the field (a key, a paste, a drop).
class ValidatoreTasti : public QValidator
{
public:
    ValidatoreTasti(bool virgola, bool duePunti, QObject* parent)
        : QValidator(parent), m_virgola(virgola), m_duePunti(duePunti)
    {
    }

    State validate(QString& testo, int& posizione) const override
    {
        QString filtrato;
        filtrato.reserve(testo.size());
        // The cursor moves back one place for each refused character before it, so it stays after
        // the same kept text: "1a2" with the cursor at 3 becomes "12" with the cursor at 2.
        int nuovaPosizione = posizione;
        for (int i = 0; i < testo.size(); ++i) {
            if (TastoValido(testo.at(i), false, m_virgola, m_duePunti))
                filtrato += testo.at(i);
            else if (i < posizione)
                --nuovaPosizione;
        }
        testo = filtrato;
        posizione = nuovaPosizione;
        // Acceptable every time, because the text has already been reduced to the allowed
        // characters.
        return Acceptable;
    }

    void fixup(QString& testo) const override
    {
        int posizione = 0;
        validate(testo, posizione);
    }

private:
    bool m_virgola;
    bool m_duePunti;
};
} // namespace

bool TastoValido(QChar c, bool backspaceInvio, bool virgola, bool duePunti)
{
    const char16_t u = c.unicode();
    if (u > 255)
        return false;
    if (u >= u'0' && u <= u'9')
        return true;
    if (backspaceInvio && (u == 8 || u == 13))
        return true;
    if (virgola && u == u',')
        return true;
    if (duePunti && u == u':')
        return true;
    return false;
}

void FiltroTasti(QLineEdit* campo, bool virgola, bool duePunti)
{
    // The field becomes the validator's parent, and the call replaces whatever validator the field
    // had.
    campo->setValidator(new ValidatoreTasti(virgola, duePunti, campo));
}

void SoloNumeri(QLineEdit* campo)
{
    FiltroTasti(campo, false, false);
}

void SoloNumeriDecimali(QLineEdit* campo)
{
    FiltroTasti(campo, true, false);
}
