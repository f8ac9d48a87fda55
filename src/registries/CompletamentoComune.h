#pragma once

#include <QObject>

class QCompleter;
class QLineEdit;
class QModelIndex;
class QStandardItemModel;

// The towns offered while a town edit is typed in (registries/Comuni.h): each shown as "NOME (PV)"; choosing one
// from the keyboard (Enter or Tab on the highlighted town) or the mouse writes the official name into the edit, the
// province into its edit and, when a postcode edit is given, the postcode (none for a city with several: the
// district's is the user's to write). Birth towns (storici) also offer the former towns, after the current ones.
class TCompletamentoComune : public QObject
{
    Q_OBJECT
public:
    TCompletamentoComune(QLineEdit* comune, QLineEdit* provincia, QLineEdit* cap, bool storici);

    // The list shown (for the tests and the benchmark).
    QCompleter* completer() const { return m_completer; }

    static constexpr int Massimo = 40;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

signals:
    // A town was chosen from the list and written into the edits.
    void scelto();

private:
    void aggiorna(const QString& testo);
    void scegli(const QModelIndex& indice);

    QLineEdit* m_comune;
    QLineEdit* m_provincia;
    QLineEdit* m_cap;
    bool m_storici;
    QStandardItemModel* m_modello;
    QCompleter* m_completer;
};
