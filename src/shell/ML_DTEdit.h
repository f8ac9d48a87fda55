#pragma once

#include "shell/ML_Stile.h"

#include <QDate>
#include <QLineEdit>
#include <functional>

class TML_DTEdit;

// Asked before the field's text changes: (sender, old text, new text that may be changed, may change).
using TChangingDateEvent = std::function<void(TML_DTEdit*, const QString&, QString&, bool&)>;

// Date field: a masked "dd/mm/yyyy" edit that completes a short year, keeps dates from 01/01/1900 on, can warn
// about dates too far in the future, and moves the date with the arrow keys (Shift: a month, Ctrl: a year).
// F7 puts today's date. Its messages are the plain system message box.
class TML_DTEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool ConDateNulle READ ConDateNulle WRITE setConDateNulle)
    Q_PROPERTY(int Max_Anni_Futuro READ Max_Anni_Futuro WRITE setMax_Anni_Futuro)
    Q_PROPERTY(bool Check_Data_Massima READ Check_Data_Massima WRITE setCheck_Data_Massima)
    Q_PROPERTY(bool Enable_On_Change READ Enable_On_Change WRITE setEnable_On_Change)
    Q_PROPERTY(bool DataSopraMax READ DataSopraMax)
    Q_PROPERTY(QDate DataValue READ DataValue WRITE setDataValue)

public:
    // The mask "99/99/9999;1; " in Qt's spelling: the slashes stay in the text, a blank marks an empty place.
    static inline const QString Maschera = QStringLiteral("99/99/9999; ");
    static inline const QString TestoVuoto = QStringLiteral("  /  /    ");

    explicit TML_DTEdit(QWidget* parent = nullptr);

    // The field's text with a blank in every empty place ("  /  /    " when empty).
    QString Text() const { return displayText(); }
    // Writes the text; OnChanging may change or refuse it. Hides QLineEdit::setText on purpose.
    void setText(const QString& testo);

    // The field's date, as leaving the field would make it; a null date when empty or not a date.
    QDate DataValue() const;
    // A null or invalid date empties the field. OnChanging is not consulted.
    void setDataValue(const QDate& data);

    bool ConDateNulle() const { return m_bAmmDateNulle; }
    void setConDateNulle(bool valore) { m_bAmmDateNulle = valore; }
    int Max_Anni_Futuro() const { return m_nMax_Anni_Futuro; }
    void setMax_Anni_Futuro(int valore);
    bool Check_Data_Massima() const { return m_bCheckDTMassima; }
    void setCheck_Data_Massima(bool valore) { m_bCheckDTMassima = valore; }
    bool Enable_On_Change() const { return m_bEnableChange; }
    void setEnable_On_Change(bool valore) { m_bEnableChange = valore; }
    bool EnableChanging() const { return m_bEnableChanging; }
    void setEnableChanging(bool valore) { m_bEnableChanging = valore; }
    bool DataSopraMax() const { return m_bDataSopraMax; }
    void setOnChanging(TChangingDateEvent evento) { m_OnChanging = std::move(evento); }

    bool Anno_Is_Completo();
    QDate ControllaData(const QDate& data, bool forzaAnnoCompleto);
    QDate ControllaDTMinima(const QDate& data) const;
    QDate ControllaDTMassima(const QDate& data);
    void Correggi_Data(bool correggiTesto, bool mostraMessaggio);

    // Today (the program's clock), for F7, the empty-date fallback and the future-date limit.
    static QDate Oggi();

    // Wide enough for a date, in bold.
    QSize sizeHint() const override;

signals:
    // The change event: the text changed (while Enable_On_Change is true).
    void cambiato();
    // The field was left (the exit event), after the date was corrected.
    void uscita();

protected:
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Change();
    void DoExit();
    // The date read from the text's three parts, the year completed; null when a part is not a number or the
    // date does not exist.
    QDate LeggiTesto() const;
    QDate CorreggiData(bool correggiTesto, bool mostraMessaggio);
    void PrendiFuoco();
    void SpostaData(int tasto, Qt::KeyboardModifiers modificatori);
    void SvuotaAnnoSovrascritto(const QKeyEvent* evento);

    bool m_bAmmDateNulle = false;
    int m_nMax_Anni_Futuro = 15;
    bool m_bCheckDTMassima = false;
    bool m_bEnableChange = true;
    bool m_bEnableChanging = true;
    bool m_bDataSopraMax = false;
    // The change event is detached while a key is checked with OnChanging.
    bool m_bCambioSospeso = false;
    TChangingDateEvent m_OnChanging;
    StatoFuoco m_fuoco;
};

// 'mm/dd/yyyy' when the field holds a date, the bare word NULL when it is empty or not a date.
QString DataToSQL(const TML_DTEdit* campo);
