#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QList>

// One row of a record's exam list: a section heading ("Obbligatori", "Integrativi"), an exam, or the empty row of
// a record without exams. Only exam rows carry a key.
struct RigaEsame
{
    enum Genere
    {
        Sezione,
        Esame,
        Vuota
    };
    Genere genere = Vuota;
    int id = 0;
    QString descrizione;
    QString dataEsame;
    QString esito;
    QString note;
    QString obbligatorio; // "Sì" / "No"
};

// The exam list of the record editor: five columns; the first row is always the heading "Obbligatori".
// Rows alternate white and pale, the headings are bold on the button colour.
class TModelloEsami : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Colonna
    {
        colDescrizione = 0,
        colDataEsame,
        colEsito,
        colNote,
        colObbligatorio,
        NumeroColonne
    };
    // Rows before the first that may hold an exam ("Obbligatori").
    static constexpr int RigheFisse = 1;

    explicit TModelloEsami(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

    void ImpostaCarattere(const QFont& carattere);

    const RigaEsame& riga(int r) const { return m_righe.at(r); }
    // The exam key of a row, 0 for headings, empty rows and rows out of range.
    int idEsame(int r) const;
    bool sezione(int r) const { return r >= 0 && r < m_righe.size() && m_righe.at(r).genere == RigaEsame::Sezione; }

    // Replaces the rows after "Obbligatori".
    void SostituisciRighe(const QList<RigaEsame>& righe);
    void ImpostaRiga(int r, const RigaEsame& riga);
    void RimuoviRiga(int r);

    static RigaEsame Intestazione(const QString& testo);

private:
    QList<RigaEsame> m_righe;
    QFont m_grassetto;
};
