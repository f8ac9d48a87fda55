#pragma once

#include "shell/ML_Stile.h"

#include <QPlainTextEdit>

// Multi-line edit of the program: light blue and bold while focused, white and normal otherwise.
class TML_Memo : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TML_Memo(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& testo) { setPlainText(testo); }

    // Longest text the field takes (typed or pasted); 0 = no limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int lunghezza);

signals:
    // The field was left (the exit event).
    void uscita();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void TagliaTesto();

    StatoFuoco m_fuoco;
    int m_maxLength = 0;
};
