#pragma once

#include "data/Costanti.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

class SqlQuery;

// The fields of a table, each declared once: the control that shows it (its objectName), the column, the kind,
// the size and the key filter. From that one declaration the program reads a row (TTabellaCampi::leggi), fills
// and reads back the controls (TCampiFinestra in shell/CampiFinestra.h) and composes the UPDATE and INSERT
// statements, in the order of the declaration and with the table's own spacing.
//
// Values travel between the three as TValoriCampi, keyed by column, in the form stored in the row:
//   tcTesto, tcTestoCombo, tcCodiceCombo  QString (for tcCodiceCombo the stored code, not the shown text)
//   tcIntero, tcIdCombo, tcSiNoCombo      int
//   tcDecimale                            double
//   tcData                                QDate (invalid: NULL)
//   tcCheck                               int 1 or 0
//
// Texts are bound values ("?" in the statement, the text in TIstruzioneSql::valori), never literals: the engine
// refuses a literal longer than 32,767 bytes, so a long memo could not be saved at all. Every other value is
// written as the literal of the program's literal routines (DataSQL, RealeSQL, decimal integers). NUL
// characters are dropped from texts. TIstruzioneSql::testo() gives the statement with the texts quoted as
// literals again, for logs and for comparing a composition with its expected text.
//
// Example (the spirometry's detail row):
//   const TTabellaCampi tabella(u"ESAMISPIROMETRIA"_s, {
//       {.controllo = u"MLE_PEF"_s, .colonna = u"PICCOFLUSSOESPIRATORIO"_s, .tipo = tcDecimale,
//        .filtro = tfcDecimali},
//       {.controllo = u"MLCB_Spirografia"_s, .colonna = u"SPIROGRAFIASTRING"_s, .tipo = tcCodiceCombo,
//        .lista = &Liste::Spirografia()}},
//       u" "_s); // this statement has one blank after SET
//   SqlQuery q; q.apri(...SELECT...); q.next();
//   TValoriCampi valori = tabella.leggi(q);                        // row -> values
//   TIstruzioneSql u = tabella.update(valori, ClausolaChiave({{u"ID"_s, 5}}));
//   q.esegui(u.sql, u.valori);  // UPDATE ESAMISPIROMETRIA SET PICCOFLUSSOESPIRATORIO = 4.5, SPIROGRAFIASTRING = ?
//                               //   WHERE ID = 5

enum TTipoCampo
{
    tcTesto,       // edit or memo
    tcIntero,      // edit; StrToIntZero of its text
    tcDecimale,    // edit; StrToFloatZero of its text, typed with the decimal comma
    tcData,        // date edit
    tcIdCombo,     // combo of base-table or registry rows: the key carried by the selected item, 0 when none
    tcTestoCombo,  // combo of a display-only list: the shown text is stored
    tcCodiceCombo, // combo of a pair list (TCampo::lista): shows the display name, stores the code
    tcSiNoCombo,   // the yes/no combo: selected by BoolToSiNo of the stored value; the item's value (-2 none)
    tcCheck        // check box: 1 checked, 0 not
};

// What an edit lets the user type (the filter sits on the edit, so pasted text is filtered too).
enum TFiltroCampo
{
    tfcNessuno,
    tfcInteri,    // digits only
    tfcDecimali,  // digits and the decimal comma
    tfcMaiuscolo, // any text, letters typed as capitals
    tfcMinuscolo  // any text, letters typed as small letters (e-mail addresses)
};

struct TCampo
{
    QString controllo{}; // objectName of the control; empty for a column no control shows
    QString colonna{};   // column written (and read, unless colonnaLettura says otherwise)
    QString etichetta{}; // the caption beside the control (also names the field in validation lines)
    TTipoCampo tipo = tcTesto;
    int dimensione = 0; // longest text the edit takes (the column's size); 0: no limit
    TFiltroCampo filtro = tfcNessuno;
    const ListaCodificata* lista = nullptr; // tcCodiceCombo: the pair list
    // tcDecimale: decimals shown (-1: the shortest form). tcIntero and tcDecimale: zeroVuoto shows 0 as "".
    int decimali = -1;
    bool zeroVuoto = false;
    // Read from this column of the SELECT instead (a combo chosen by the text of a joined column: the exam's
    // outcome is read as TABELLABASE.DESCRIZIONE AS ESITO and written as ESITO_ID). The value read is then the
    // text, and the control selects the item with that text.
    QString colonnaLettura{};
    // The assignment as the statement writes it (" = ", or "  =  " where the statement has other blanks).
    QString assegnazione = QStringLiteral(" = ");
};

// The two commonest shapes of a field, for the tables' declarations: an edit of text of at most `dimensione`
// characters (0: no limit, a memo), and an edit of a whole number of at most `dimensione` digits.
TCampo CampoTesto(const QString& controllo, const QString& colonna, int dimensione, TFiltroCampo filtro = tfcNessuno);
TCampo CampoIntero(const QString& controllo, const QString& colonna, int dimensione, TFiltroCampo filtro = tfcInteri);

using TValoriCampi = QHash<QString, QVariant>;

// A composed statement: its text with "?" for every text value, and the values in order.
struct TIstruzioneSql
{
    QString sql;
    QVariantList valori;
    // The statement with each "?" replaced by the quoted literal of its value.
    QString testo() const;
};

// " WHERE ID = 5", " WHERE ANNO = 2024 AND NUMERO = 7": the key condition of an UPDATE.
QString ClausolaChiave(std::initializer_list<std::pair<QString, int>> chiave);
// A text as it is stored: without NUL characters (the client library ends a text at the first one).
QString TestoPerArchivio(const QString& testo);

class TTabellaCampi
{
public:
    // dopoSet: the blanks after SET of this table's UPDATE ("  " for most, " " for some).
    TTabellaCampi(QString tabella, QList<TCampo> campi, QString dopoSet = QStringLiteral("  "));

    const QString& tabella() const { return m_tabella; }
    const QList<TCampo>& campi() const { return m_campi; }
    // The field of a column; nullptr when the table declares none.
    const TCampo* campo(const QString& colonna) const;

    // Reads every field from the query's current row, with the program's NULL rules.
    TValoriCampi leggi(const SqlQuery& q) const;
    // The default of every field (as a NULL row reads).
    TValoriCampi vuoti() const;
    // "UPDATE T SET  A = 1, B = ? WHERE ..." over every declared field, in order; a column missing from valori
    // is written with its default.
    TIstruzioneSql update(const TValoriCampi& valori, const QString& condizione) const;
    // "INSERT INTO T (A, B) VALUES (1, ?)" over the given columns in that order (each must be declared).
    TIstruzioneSql insert(const TValoriCampi& valori, const QStringList& colonne) const;

    // The literal of a non-text value, or "?" with the text appended to valori.
    void aggiungiValore(const TCampo& campo, const QVariant& valore, QString& sql, QVariantList& valori) const;

private:
    QString m_tabella;
    QList<TCampo> m_campi;
    QString m_dopoSet;
};

// Two workstations: ESAMI and CARTELLE carry a change counter (VERSIONE) that the engine raises on every UPDATE
// of the row (a trigger, so the statements stay as they are). A window reads it when it loads the row
// (LeggiVersione, before the row itself, so a change in between is taken as a change), and its save, inside
// its TransazioneSql, first locks the row and compares (ControllaVersione): the save goes on only when the row
// is still there and unchanged.
enum TEsitoVersione
{
    tevInvariata,
    tevModificata, // changed by someone else since it was loaded
    tevCancellata, // no longer there
    tevErrore
};
// The counter of the row; -1 when the row is not there or the read fails (*errore set only then).
int LeggiVersione(const QString& tabella, const QString& condizione, QString* errore = nullptr);
// Inside an active TransazioneSql: SELECT VERSIONE ... WITH LOCK, so no other workstation can change the row
// until this transaction ends. A row another workstation was saving at that moment is waited for; once that save
// commits it counts as tevModificata, also when it deleted the row (this transaction cannot tell which).
TEsitoVersione ControllaVersione(const QString& tabella, const QString& condizione, int versioneLetta,
                                 QString* errore = nullptr);
