/*
 * Fills combo boxes, a check list and a table with lookup items. Each item's text is what is
 * shown, and its integer id is carried in Qt::UserRole. Every combo fill passes through Svuota and
 * Aggiungi. These replace the combo's model with a ModelloVoci the first time (keeping items and
 * selection), then append items in one insertion with the combo's signals blocked. Registry lists
 * read ID plus one text column. TABELLABASE lists are filtered by kind and re-sorted with a
 * case-insensitive collator. Athletes go either to a TML_ComboBox search or into a whole list.
 * GetIdCombo and SelezionaIdCombo read and set the selection by the carried id.
 */
#include "shell/UtilitaCombo.h"

#include "data/Notifica.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "shell/ML_ComboBox.h"

#include <QAbstractListModel>
#include <QCollator>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace {
// One list item: the shown text and the id that itemData and findData reach through Qt::UserRole.
struct Voce
{
    QString testo;
    int id = 0;
};

// Lists are ordered as a reader orders words: without regard to case, accented letters beside their base letter
// (the database orders by character code, which puts "Zinco" before "acido").
QCollator Collatore()
{
    // Built on the default locale; only case sensitivity is changed.
    QCollator c;
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// The items of a lookup list: text and carried integer, nothing more. A list of thousands of athletes is handed
// over in one insertion instead of one model row (and one round of combo box bookkeeping) per item.
class ModelloVoci : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // A flat list: a valid parent index has no children.
    int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : int(m_voci.size()); }

    QVariant data(const QModelIndex& indice, int ruolo) const override
    {
        if (!indice.isValid() || indice.row() >= m_voci.size())
            return {};
        const Voce& v = m_voci.at(indice.row());
        // Display and edit text are the same string, so findText and the edit field see what the
        // list shows.
        if (ruolo == Qt::DisplayRole || ruolo == Qt::EditRole)
            return v.testo;
        if (ruolo == Qt::UserRole)
            return v.id;
        return {};
    }

    bool setData(const QModelIndex& indice, const QVariant& valore, int ruolo) override
    {
        if (!indice.isValid() || indice.row() >= m_voci.size())
            return false;
        Voce& v = m_voci[indice.row()];
        // Only text and id can be changed; any other role is refused with false, and only the
        // changed role is signalled.
        if (ruolo == Qt::DisplayRole || ruolo == Qt::EditRole)
            v.testo = valore.toString();
        else if (ruolo == Qt::UserRole)
            v.id = valore.toInt();
        else
            return false;
        emit dataChanged(indice, indice, {ruolo});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& indice) const override
    {
        // Items can be selected but not edited in place.
        return indice.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    bool insertRows(int riga, int quante, const QModelIndex& padre = {}) override
    {
        // riga may equal the size, which appends. For example, riga 3 with quante 2 adds rows 3
        // and 4, each with empty text and id 0.
        if (padre.isValid() || riga < 0 || riga > m_voci.size() || quante < 1)
            return false;
        beginInsertRows(padre, riga, riga + quante - 1);
        m_voci.insert(riga, quante, Voce{});
        endInsertRows();
        return true;
    }

    bool removeRows(int riga, int quante, const QModelIndex& padre = {}) override
    {
        // The whole range must exist. For example, with 5 items, riga 3 with quante 3 needs row 5
        // and is refused.
        if (padre.isValid() || riga < 0 || quante < 1 || riga + quante > m_voci.size())
            return false;
        beginRemoveRows(padre, riga, riga + quante - 1);
        m_voci.remove(riga, quante);
        endRemoveRows();
        return true;
    }

    // An empty batch returns early, because the begin/end pair needs at least one row. For
    // example, 10 items plus 3 announce rows 10 to 12.
    void aggiungi(const QList<Voce>& voci)
    {
        if (voci.isEmpty())
            return;
        const int primo = int(m_voci.size());
        beginInsertRows({}, primo, primo + int(voci.size()) - 1);
        m_voci.append(voci);
        endInsertRows();
    }

private:
    QList<Voce> m_voci;
};

ModelloVoci* Modello(QComboBox* combo)
{
    // Once swapped, the model is reused on every later call.
    if (auto* m = dynamic_cast<ModelloVoci*>(combo->model()))
        return m;
    // Items a caller put there by itself are kept, and so is the selection.
    QList<Voce> presenti;
    for (int i = 0; i < combo->count(); ++i)
        presenti.append({combo->itemText(i), combo->itemData(i).toInt()});
    const int selezione = combo->currentIndex();
    // Parented to the combo box, so it is destroyed with it.
    auto* m = new ModelloVoci(combo);
    m->aggiungi(presenti);
    combo->setModel(m);
    // The selection is restored after setModel, which replaces the model the index referred to.
    combo->setCurrentIndex(selezione);
    return m;
}

// Filling a list is not a choice of the user: the combo box's change signals stay quiet, or a window would react
// to the first item that a combo box selects by itself when it stops being empty.
void Svuota(QComboBox* combo)
{
    // The blocker stays active until the end of the function, covering the model swap and the
    // clear.
    const QSignalBlocker silenzio(combo);
    Modello(combo);
    combo->clear();
}

// Appends the items, keeping the selection as it was.
void Aggiungi(QComboBox* combo, const QList<Voce>& voci)
{
    const QSignalBlocker silenzio(combo);
    // When an empty combo gains items it would select the first one. Restoring the index keeps,
    // for example, -1 (nothing selected) after a fill.
    const int selezione = combo->currentIndex();
    Modello(combo)->aggiungi(voci);
    combo->setCurrentIndex(selezione);
}

bool CaricaRegistro(QComboBox* combo, const QString& sql, const QString& colonna)
{
    // The combo is emptied first, so a failed read leaves it empty rather than stale.
    Svuota(combo);
    SqlQuery q;
    if (!q.apriSequenziale(sql)) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    // Column positions are looked up once, before the rows are read.
    const int id = q.indice(QStringLiteral("ID"));
    const int testo = q.indice(colonna);
    QList<Voce> voci;
    while (q.next())
        voci.append({q.testo(testo), q.intero(id)});
    if (q.fallita()) { // a read error, not the end of the rows
        MostraErroreDatabase(q.errore());
        return false;
    }
    // Items from a read that failed part-way are never shown; the function returns false before
    // this point.
    Aggiungi(combo, voci);
    return true;
}

QString SqlTabellaBase(TTipoTabellaTase tipo)
{
    // Rows of one kind, ordered by the database; CaricaTabellaBase re-sorts them for the combo
    // box.
    return QStringLiteral("SELECT * FROM TABELLABASE WHERE TIPOTABELLAID = ") + QString::number(tipo) +
           QStringLiteral(" ORDER BY DESCRIZIONE");
}

// Check list items that sort as the combo boxes do.
class VoceOrdinata : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& altro) const override
    {
        // Built once, at the first comparison, and shared by every item.
        static const QCollator c = Collatore();
        return c.compare(text(), altro.text()) < 0;
    }
};

// Only the numbers of the kinds are read: rows stored under any other number (8 belongs to no kind) never show.
bool TipoConosciuto(TTipoTabellaTase tipo)
{
    const QList<TipoTabellaBase>& tipi = TipiTabellaBase();
    return std::any_of(tipi.begin(), tipi.end(), [tipo](const TipoTabellaBase& t) { return t.tipo == tipo; });
}
} // namespace

int GetIdCombo(const QComboBox* combo)
{
    // No selection (index -1) gives 0, the same value GetIdTabellaBaseDefault returns for "no
    // default".
    const int i = combo->currentIndex();
    if (i < 0)
        return 0;
    return combo->itemData(i).toInt();
}

QString GetIdComboSQL(const QComboBox* combo)
{
    return QString::number(GetIdCombo(combo));
}

void SelezionaIdCombo(QComboBox* combo, int id)
{
    // A TML_ComboBox is first given the id through AssicuraVoce. If findData still finds nothing,
    // the index becomes -1 and the selection is cleared.
    if (auto* ricerca = qobject_cast<TML_ComboBox*>(combo))
        ricerca->AssicuraVoce(id);
    combo->setCurrentIndex(combo->findData(id));
}

void SelezionaTestoCombo(QComboBox* combo, const QString& testo)
{
    // Exact, case-sensitive match. When no item matches and the combo is editable, the text goes
    // into the edit field with no item selected.
    const int i = combo->findText(testo, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(i);
    if (i < 0 && combo->isEditable())
        combo->setEditText(testo);
}

void AggiungiVoceCombo(QComboBox* combo, const QString& testo, int id)
{
    Aggiungi(combo, {{testo, id}});
}

bool CaricaComboAsl(QComboBox* combo)
{
    return CaricaRegistro(combo, QStringLiteral("SELECT * FROM ASL ORDER BY DESCRIZIONE"),
                          QStringLiteral("DESCRIZIONE"));
}

namespace {
// Each athlete query below appends its own WHERE and ORDER BY to this column list.
const QString ColonneAtleti = QStringLiteral("SELECT ID, COGNOME, NOME, DATANASCITA FROM ATLETI");

// The athletes of the statement whose text begins with `inizio`; a failing read goes to the error display, and
// *letti (when given) says whether every row was read.
QList<TML_ComboBox::Voce> LeggiAtleti(const QString& sql, const QString& inizio = QString(), bool* letti = nullptr)
{
    QList<TML_ComboBox::Voce> voci;
    SqlQuery q;
    const bool aperta = q.apriSequenziale(sql);
    // *letti is set to false up front, and becomes true only after every row has been read without
    // error.
    if (letti)
        *letti = false;
    if (!aperta) {
        MostraErroreDatabase(q.errore());
        return voci;
    }
    const int id = q.indice(QStringLiteral("ID"));
    const int cognome = q.indice(QStringLiteral("COGNOME"));
    const int nome = q.indice(QStringLiteral("NOME"));
    const int nascita = q.indice(QStringLiteral("DATANASCITA"));
    while (q.next()) {
        // This string is both the shown text and what the prefix filter tests.
        const QString testo =
            q.testo(cognome) + u' ' + q.testo(nome) + QStringLiteral(", ") + DataInTesto(q.data(nascita));
        // The match ignores case and covers the whole text, date included. An empty inizio keeps
        // every row.
        if (testo.startsWith(inizio, Qt::CaseInsensitive))
            voci.append({testo, q.intero(id)});
    }
    if (q.fallita()) { // a read error, not the end of the rows
        MostraErroreDatabase(q.errore());
        // The rows read before the error are still returned, with *letti left false.
        return voci;
    }
    if (letti)
        *letti = true;
    return voci;
}

// The athletes whose "Surname Name, dd/mm/yyyy" begins with what was typed, a page at a time. The surname's first
// word goes to the index on COGNOME, NOME (the registry writes names in capitals, as the field types them); the
// rest of the name is matched by the engine, the birth date here.
QList<TML_ComboBox::Voce> AtletiPerInizio(const QString& inizio)
{
    constexpr int Pagina = 100;
    // Only the part before the comma goes to SQL, in capitals. For example, "rossi mario, 01/02"
    // gives nome "ROSSI MARIO" and first word "ROSSI"; the date part is left to LeggiAtleti.
    const QString nome = inizio.section(u',', 0, 0).toUpper();
    QString sql = ColonneAtleti;
    const QString primaParola = nome.section(u' ', 0, 0);
    // When nothing usable was typed, there is no WHERE clause and the first page by surname is
    // read.
    if (!primaParola.isEmpty())
        sql += QStringLiteral(" WHERE COGNOME STARTING WITH ") + QuotaSQL(primaParola) +
               QStringLiteral(" AND COGNOME || ' ' || NOME STARTING WITH ") + QuotaSQL(nome);
    // The client-side filter runs after this 100-row cap, so a page can hold fewer than 100
    // matches.
    sql += QStringLiteral(" ORDER BY COGNOME, NOME ROWS ") + QString::number(Pagina);
    return LeggiAtleti(sql, inizio);
}

QList<TML_ComboBox::Voce> AtletaPerId(int id)
{
    // A single athlete by key, with no text filter.
    return LeggiAtleti(ColonneAtleti + QStringLiteral(" WHERE ID = ") + QString::number(id));
}
} // namespace

bool CaricaComboAtleti(QComboBox* combo)
{
    // Emptied on both paths, so the previous athletes never remain.
    Svuota(combo);
    // The program's own field searches as the user types; any other combo box gets the whole list.
    if (auto* ricerca = qobject_cast<TML_ComboBox*>(combo)) {
        // Nothing is read here; the combo box queries through the two functions as the user types.
        ricerca->ImpostaRicerca(AtletiPerInizio, AtletaPerId);
        return true;
    }
    bool letti = false;
    QList<Voce> voci;
    for (const TML_ComboBox::Voce& v :
         LeggiAtleti(ColonneAtleti + QStringLiteral(" ORDER BY COGNOME, NOME"), QString(), &letti))
        voci.append({v.testo, v.id});
    Aggiungi(combo, voci);
    // False when the read failed; the rows read before the error are still added.
    return letti;
}

bool CaricaComboDottori(QComboBox* combo)
{
    return CaricaRegistro(combo, QStringLiteral("SELECT * FROM DOTTORI ORDER BY NOMINATIVO"),
                          QStringLiteral("NOMINATIVO"));
}

bool CaricaComboNazioni(QComboBox* combo)
{
    return CaricaRegistro(combo, QStringLiteral("SELECT * FROM NAZIONI ORDER BY NOME"), QStringLiteral("NOME"));
}

bool CaricaComboSocieta(QComboBox* combo)
{
    return CaricaRegistro(combo, QStringLiteral("SELECT * FROM SOCIETA ORDER BY RAGIONESOCIALE"),
                          QStringLiteral("RAGIONESOCIALE"));
}

bool CaricaComboSport(QComboBox* combo)
{
    return CaricaRegistro(combo, QStringLiteral("SELECT * FROM SPORT ORDER BY DESCRIZIONE"),
                          QStringLiteral("DESCRIZIONE"));
}

bool CaricaTabellaBase(QComboBox* combo, TTipoTabellaTase tipo)
{
    Svuota(combo);
    // An unknown kind leaves the combo box empty and counts as success.
    if (!TipoConosciuto(tipo))
        return true;
    SqlQuery q;
    if (!q.apriSequenziale(SqlTabellaBase(tipo))) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    const int id = q.indice(QStringLiteral("ID"));
    const int descrizione = q.indice(QStringLiteral("DESCRIZIONE"));
    QList<Voce> voci;
    while (q.next())
        voci.append({q.testo(descrizione), q.intero(id)});
    if (q.fallita()) { // a read error, not the end of the rows
        MostraErroreDatabase(q.errore());
        return false;
    }
    // Re-sorted with the collator; the stable sort keeps the database's order for texts the
    // collator finds equal.
    const QCollator c = Collatore();
    std::stable_sort(voci.begin(), voci.end(),
                     [&c](const Voce& a, const Voce& b) { return c.compare(a.testo, b.testo) < 0; });
    Aggiungi(combo, voci);
    return true;
}

bool CaricaTabellaBase(QTableWidget* griglia, TTipoTabellaTase tipo)
{
    // The table is rebuilt: contents and rows are cleared, then a single empty row remains. That
    // row is what is shown when there are no rows or the kind is unknown.
    griglia->clearContents();
    griglia->setRowCount(0);
    griglia->setRowCount(1);
    // Columns are only added, never removed; the two headers below are always reset.
    if (griglia->columnCount() < 2)
        griglia->setColumnCount(2);
    griglia->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Descrizione")));
    griglia->setHorizontalHeaderItem(1, new QTableWidgetItem(QStringLiteral("Default")));
    if (!TipoConosciuto(tipo))
        return true;

    SqlQuery q;
    if (!q.apri(SqlTabellaBase(tipo))) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    // The row count sizes the table before any row is read.
    const int righe = q.numeroRighe();
    if (q.fallita()) { // a read error, not the end of the rows
        MostraErroreDatabase(q.errore());
        return false;
    }
    if (righe > 0)
        griglia->setRowCount(righe);
    const int id = q.indice(QStringLiteral("ID"));
    const int descrizione = q.indice(QStringLiteral("DESCRIZIONE"));
    const int predefinito = q.indice(QStringLiteral("ISDEFAULT"));
    // At most righe rows are written, even if the query yields more.
    for (int riga = 0; q.next() && riga < righe; ++riga) {
        auto* cella = new QTableWidgetItem(q.testo(descrizione));
        // Column 0 shows the description and carries the id in Qt::UserRole. Column 1 carries only
        // the check box that ISDEFAULT sets.
        cella->setData(Qt::UserRole, q.intero(id));
        cella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        griglia->setItem(riga, 0, cella);
        auto* casella = new QTableWidgetItem;
        casella->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        casella->setCheckState(IntToBool(q.intero(predefinito)) ? Qt::Checked : Qt::Unchecked);
        griglia->setItem(riga, 1, casella);
    }
    if (q.fallita()) {
        MostraErroreDatabase(q.errore());
        return false;
    }
    return true;
}

bool CaricaComboGruppoSanguigno(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaGruppoSanguigno);
}
bool CaricaComboMenarca(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaMenarca);
}
bool CaricaComboCiclo(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaCicloMestruale);
}
bool CaricaComboFumo(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaFumo);
}
bool CaricaComboAlcol(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaAlcol);
}
bool CaricaComboSensoCromatico(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaSensoCromatico);
}
bool CaricaComboUdito(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaUdito);
}
bool CaricaComboEsito(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaTipoEsito);
}
bool CaricaComboAttivitaSvolta(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaTipoLavoro);
}
bool CaricaComboEsamiIntegrativi(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaEsamiGenerici);
}
bool CaricaComboLivello(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaLivello);
}
bool CaricaComboDaQuantoTempo(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaDaQuantoTempo);
}
bool CaricaComboNrVolteSettimana(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaNrVolteSettimana);
}
bool CaricaComboDurata(QComboBox* combo)
{
    return CaricaTabellaBase(combo, ttbaDurata);
}

void CaricaComboLista(QComboBox* combo, const ListaCodificata& lista)
{
    QList<Voce> voci;
    // The id is the item's position in lista.mostrati: the first item 0, the second 1, and so on.
    for (int i = 0; i < lista.mostrati.size(); ++i)
        voci.append({lista.mostrati.at(i), i});
    Aggiungi(combo, voci);
}

void CaricaComboIdoneita(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Idoneita());
}
void CaricaComboStatoPagamento(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::StatoPagamento());
}
void CaricaComboSesso(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Sesso());
}
void CaricaComboDocumento(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Documento());
}
void CaricaComboTrofismo(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Trofismo());
}
void CaricaComboAcuitaVisiva(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::AcuitaVisiva());
}
void CaricaComboSpirografia(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Spirografia());
}
void CaricaComboValutazioneIRI(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::ValutazioneIRI());
}
void CaricaComboModalita(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Modalita());
}
void CaricaComboTabellaSport(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::TabellaSport());
}
void CaricaComboSportStatistiche(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::SportStatistiche());
}
void CaricaComboTrimestri(QComboBox* combo)
{
    CaricaComboLista(combo, Liste::Trimestre());
}

void CaricaComboTipiTabellaBase(QComboBox* combo)
{
    QList<Voce> voci;
    for (const TipoTabellaBase& t : TipiTabellaBase())
        voci.append({t.descrizione, static_cast<int>(t.tipo)});
    Aggiungi(combo, voci);
}

void CaricaListaTipiEsame(QListWidget* lista)
{
    // Sorting is enabled before adding, so each item takes its place through VoceOrdinata's
    // collator order.
    lista->setSortingEnabled(true);
    // Every exam kind from tesaAudiometria to tesaVisitaMedica inclusive, unchecked, with its
    // number in Qt::UserRole.
    for (int tipo = tesaAudiometria; tipo <= tesaVisitaMedica; ++tipo) {
        auto* voce = new VoceOrdinata(DatiEsame(static_cast<TTipoEsame>(tipo)).descrizione);
        voce->setData(Qt::UserRole, tipo);
        voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
        voce->setCheckState(Qt::Unchecked);
        lista->addItem(voce);
    }
}

void CaricaComboSiNo(QComboBox* combo)
{
    Svuota(combo);
    // A blank item (id -2), then No (0) and Sì (1). Because Aggiungi restores the index from after
    // the clear, nothing is selected, not even the blank item.
    Aggiungi(combo, {{QString(), -2}, {QStringLiteral("No"), 0}, {QStringLiteral("Sì"), 1}});
}

int GetIdTabellaBaseDefault(TTipoTabellaTase tipo)
{
    SqlQuery q;
    // More than one default is no default: the choice is left to the user.
    if (!LeggiRigaUnica(q, QStringLiteral("SELECT ID FROM TABELLABASE WHERE TIPOTABELLAID = ") + QString::number(tipo) +
                               QStringLiteral(" AND ISDEFAULT = ") + QString::number(1) +
                               QStringLiteral(" ORDER BY DESCRIZIONE")))
        return 0;
    // Read from the single row that LeggiRigaUnica left on the query.
    return q.intero(QStringLiteral("ID"));
}

int GetIdGruppoSanguignoDefault()
{
    return GetIdTabellaBaseDefault(ttbaGruppoSanguigno);
}
int GetIdFumoDefault()
{
    return GetIdTabellaBaseDefault(ttbaFumo);
}
int GetIdAlcolDefault()
{
    return GetIdTabellaBaseDefault(ttbaAlcol);
}
int GetIdCicloDefault()
{
    return GetIdTabellaBaseDefault(ttbaCicloMestruale);
}
int GetIdAttivitaSvoltaDefault()
{
    return GetIdTabellaBaseDefault(ttbaTipoLavoro);
}
int GetIdLivelloDefault()
{
    return GetIdTabellaBaseDefault(ttbaLivello);
}
int GetIdMenarcaDefault()
{
    return GetIdTabellaBaseDefault(ttbaMenarca);
}
int GetIdDaQuantoTempoDefault()
{
    return GetIdTabellaBaseDefault(ttbaDaQuantoTempo);
}
int GetIdNrVolteSettimanaDefault()
{
    return GetIdTabellaBaseDefault(ttbaNrVolteSettimana);
}
int GetIdDurataDefault()
{
    return GetIdTabellaBaseDefault(ttbaDurata);
}
