/*
 * Imports an old archive into a new database file for the program: a Firebird 3 database file or a
 * Firebird backup becomes a work copy, its user tables are matched by name against a freshly
 * created archive, and the rows are copied with old texts turned into Unicode, passwords hashed
 * and CHAR padding trimmed. Importazione runs prepara, apriOrigine, creaNuovo, pianifica, copia
 * and concludi in that order inside a private work folder beside the destination, filling the
 * ResocontoImportazione with counts, refusals and notes, and asks the progress callback between
 * steps. All rows go in one transaction; the file is renamed to the destination only after a last
 * check, and the destructor closes both connections and removes the work folder in every case.
 * NazioniDellElenco maps athletes' birth nations onto the program's list.
 */
#include "settings/Importazione.h"

#include "data/Chiavi.h"
#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "services/ArchivioEstraneo.h"
#include "services/FileRiservati.h"
#include "settings/Backup.h"
#include "shell/Credenziali.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QUuid>

using namespace Qt::StringLiterals;

// >>> Texts
namespace {
// Windows-1252 from 0x80 to 0x9F (from 0xA0 on it is Latin-1). The five bytes it leaves undefined become the control
// characters of the same number, as Windows itself reads them.
constexpr char16_t Windows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

// Decides per value: pure ASCII is taken as it is; bytes forming valid UTF-8 are read as UTF-8
// (utf8 set); anything else as Windows-1252 (convertito set). Example: a lone byte E8 is not valid
// UTF-8, lies past the table's range and becomes U+00E8, è; the pair C3 A8 is valid UTF-8 and
// gives the same è with utf8 set.
QString TestoArchivioPrecedente(const QByteArray& byte, bool* convertito, bool* utf8)
{
    if (convertito)
        *convertito = false;
    if (utf8)
        *utf8 = false;
    bool ascii = true;
    for (const char c : byte) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(byte);
    // Rows this program wrote into the old archive over a UTF-8 connection are UTF-8 already.
    QStringDecoder decodifica(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString comeUtf8 = decodifica(byte);
    if (!decodifica.hasError()) {
        if (utf8)
            *utf8 = true;
        return comeUtf8;
    }
    // One character per byte: the single-byte reading keeps the length equal to the byte count.
    QString testo(byte.size(), Qt::Uninitialized);
    QChar* p = testo.data();
    for (const char c : byte) {
        const uchar b = uchar(c);
        *p++ = (b >= 0x80 && b < 0xA0) ? QChar(Windows1252[b - 0x80]) : QChar(b);
    }
    if (convertito)
        *convertito = true;
    return testo;
}
// <<< Texts

int ResocontoImportazione::righeImportate() const
{
    // Sums importate over every table in the report.
    int n = 0;
    for (const RigheTabella& t : tabelle)
        n += t.importate;
    return n;
}

QString TestoResoconto(const ResocontoImportazione& resoconto)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    QStringList righe;
    righe << u"Righe importate per tabella:"_s;
    for (const RigheTabella& t : resoconto.tabelle) {
        QString riga = u"  "_s + t.tabella + u": "_s + italiano.toString(t.importate);
        // The read count is shown only when some rows were refused, e.g. "  ATLETI: 1.250 di
        // 1.300" with Italian digit grouping.
        if (t.importate != t.lette)
            riga += u" di "_s + italiano.toString(t.lette);
        righe << riga;
    }
    righe << u"Testi convertiti da Windows-1252: "_s + italiano.toString(resoconto.testiConvertiti);
    // The UTF-8 count is listed only when non-zero; the Windows-1252 one always.
    if (resoconto.testiUtf8 > 0)
        righe << u"Testi già in UTF-8 (lasciati come sono): "_s + italiano.toString(resoconto.testiUtf8);
    if (!resoconto.rifiuti.isEmpty()) {
        righe << u""_s << u"Non importato:"_s;
        for (const QString& r : resoconto.rifiuti)
            righe << u"  - "_s + r;
    }
    if (!resoconto.note.isEmpty()) {
        righe << u""_s << u"Note:"_s;
        for (const QString& n : resoconto.note)
            righe << u"  - "_s + n;
    }
    return righe.join(u"\r\n"_s);
}

QString NomeArchivioImportato(const QString& cartella, const QDateTime& istante)
{
    // Time to the second, so imports started in different seconds get different names.
    return IncludiBarraFinale(cartella) + u"Ergalon_Importato_"_s + istante.toString(u"yyyy_MM_dd_HHmmss"_s) +
           u".fdb"_s;
}

namespace {
bool Fallito(QString* errore, const QString& motivo)
{
    if (errore)
        *errore = motivo;
    return false;
}

// >>> Kind of file
// The first page of a Firebird database file: page type 1, then, after the page's own 16 bytes, the page size and
// the version of the on-disk structure (ODS), marked with 0x8000 by Firebird. Anything else is taken for a backup.
struct Intestazione
{
    bool database = false;
    int versione = 0; // the ODS major version
};

Intestazione LeggiIntestazione(const QString& file)
{
    // Any failure to open or read leaves it marked as not a database, so such a file goes the
    // backup way.
    Intestazione i;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return i;
    // The first 20 bytes hold the page type, the page header and the two 16-bit little-endian
    // words read below, at offsets 16 and 18.
    const QByteArray b = f.read(20);
    if (b.size() < 20 || b.at(0) != 1)
        return i;
    const auto parola = [&](int n) { return int(uchar(b.at(n))) | (int(uchar(b.at(n + 1))) << 8); };
    const int pagina = parola(16);
    const int ods = parola(18);
    // A page size must be a power of two from 1024 up; e.g. 8192 is 0x2000, and 0x2000 & 0x1FFF is
    // 0.
    const bool paginaValida = pagina >= 1024 && pagina <= 65536 && (pagina & (pagina - 1)) == 0;
    // The mark bit masked off: an ODS word of 0x800C gives version 12, the one apriOrigine
    // accepts.
    const int versione = ods & 0x7fff;
    // InterBase's files lack Firebird's mark and have an ODS up to 10.
    if (paginaValida && ((ods & 0x8000) || (versione >= 8 && versione <= 10))) {
        i.database = true;
        i.versione = versione;
    }
    return i;
}
// <<< Kind of file

struct Colonna
{
    QString nome;
    bool testo = false;    // CHAR, VARCHAR or text blob: its bytes are read and converted
    bool fissa = false;    // CHAR: the blanks that pad it are not part of the text
    bool password = false; // UTENTI.PSW: stored as its hash
};

// The user tables of a database with their stored columns, in order. Names are taken only when they are plain
// upper-case names: they come from the file imported and are written into statements.
bool LeggiTabelle(const QSqlDatabase& db, QMap<QString, QList<Colonna>>& tabelle, QStringList& rifiuti, QString* errore)
{
    // An upper-case letter followed by up to 30 letters, digits, _ or $: names of at most 31
    // characters that need no quoting in a statement.
    static const QRegularExpression nomeValido(u"^[A-Z][A-Z0-9_$]{0,30}$"_s);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // User tables only (no system tables, no views) and stored columns only (computed ones left
    // out), ordered by table and then by position, so each table's columns arrive in their
    // declared order.
    if (!q.exec(u"SELECT TRIM(R.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, "
                "F.RDB$CHARACTER_SET_ID FROM RDB$RELATIONS R JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = "
                "R.RDB$RELATION_NAME JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE "
                "COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL AND F.RDB$COMPUTED_BLR IS NULL "
                "ORDER BY 1, RF.RDB$FIELD_POSITION"_s))
        return Fallito(errore, q.lastError().text());
    constexpr int TipoChar = 14, TipoVarchar = 37, TipoCString = 40, TipoBlob = 261, SottotipoTesto = 1;
    constexpr int CharsetOctets = 1;
    QSet<QString> scartate;
    while (q.next()) {
        const QString tabella = q.value(0).toString();
        const QString colonna = q.value(1).toString();
        // A refused table is reported once, though each of its columns arrives as a row of its
        // own.
        if (!nomeValido.match(tabella).hasMatch()) {
            if (!scartate.contains(tabella))
                rifiuti << u"Tabella "_s + tabella + u": nome non valido per il programma."_s;
            scartate.insert(tabella);
            continue;
        }
        if (!nomeValido.match(colonna).hasMatch()) {
            rifiuti << u"Colonna "_s + tabella + u'.' + colonna + u": nome non valido per il programma."_s;
            continue;
        }
        const int tipo = q.value(2).toInt();
        // OCTETS columns hold raw bytes: they are neither converted nor trimmed.
        const bool binaria = q.value(4).toInt() == CharsetOctets;
        Colonna c;
        c.nome = colonna;
        c.fissa = tipo == TipoChar && !binaria;
        c.password = tabella == u"UTENTI"_s && colonna == u"PSW"_s;
        // Text is a character type with a real character set, or a blob of the text sub-type; only
        // such values go through TestoArchivioPrecedente.
        c.testo = ((tipo == TipoChar || tipo == TipoVarchar || tipo == TipoCString) && !binaria) ||
                  (tipo == TipoBlob && q.value(3).toInt() == SottotipoTesto);
        tabelle[tabella] << c;
    }
    // An error while stepping through the rows is checked apart from the one exec reports.
    if (q.lastError().isValid())
        return Fallito(errore, q.lastError().text());
    return true;
}

QString Righe(int n)
{
    // Example: 1 gives "1 riga", 1234 gives "1.234 righe".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n) + (n == 1 ? u" riga"_s : u" righe"_s);
}

// Reference data supplied with the program (newer than the old archive's copy, and only read).
const QSet<QString> TabelleRiferimento = {u"COMUNI"_s, u"NAZIONI"_s, u"COMUNISTORICI"_s};

// At most this many refused rows of one table are listed one by one.
constexpr int RifiutiElencatiPerTabella = 20;

class Importazione
{
public:
    // Paths made absolute once, so the work folder and the final rename are computed from fixed
    // paths.
    Importazione(const QString& origine, const QString& destinazione, const ParametriConnessione& credenziali,
                 const QString& cartellaDocumenti, ResocontoImportazione& resoconto,
                 const AvanzamentoImportazione& avanzamento)
        : m_origine(QFileInfo(origine).absoluteFilePath()), m_destinazione(QFileInfo(destinazione).absoluteFilePath()),
          m_credenziali(credenziali), m_cartellaDocumenti(cartellaDocumenti), m_resoconto(resoconto),
          m_avanzamento(avanzamento)
    {
    }
    ~Importazione()
    {
        // The connections first: the engine must let go of the files before they are removed.
        m_vecchio.reset();
        m_nuovo.reset();
        // m_lavoro is set only once prepara has created that folder, so no other folder is ever
        // removed here.
        if (!m_lavoro.isEmpty())
            QDir(m_lavoro).removeRecursively();
    }

    // Each step needs the state the previous ones left (m_lavoro, m_vecchio, m_nuovo, m_piani); a
    // false from the progress callback between steps ends the import as cancelled, and the work
    // folder goes with the object.
    TEsitoImportazione esegui(QString* errore)
    {
        // A failure in the first two steps reads as cancelled when it came from a stop request.
        if (!prepara(errore) || !apriOrigine(errore))
            return m_fermato ? teimAnnullata : teimErrore;
        if (!prosegui(u"Creazione del nuovo archivio"_s))
            return teimAnnullata;
        if (!creaNuovo(errore) || !pianifica(errore))
            return teimErrore;
        if (!prosegui(u"Copia delle righe"_s))
            return teimAnnullata;
        const TEsitoImportazione copiate = copia(errore);
        if (copiate != teimCompletata)
            return copiate;
        if (!prosegui(u"Chiusura del nuovo archivio"_s))
            return teimAnnullata;
        return concludi(errore) ? teimCompletata : teimErrore;
    }

private:
    struct Piano
    {
        QString tabella;
        int righe = 0;
        QList<Colonna> colonne; // in both archives
    };

    // Once the callback has returned false m_fermato stays set, so every later call returns false
    // without asking again; m_totale is 0 until pianifica has counted the rows.
    bool prosegui(const QString& fase, int fatte = 0)
    {
        if (m_avanzamento && !m_avanzamento(fase, fatte, m_totale))
            m_fermato = true;
        return !m_fermato;
    }

    // Nothing is created when the source cannot be read or the destination already exists.
    bool prepara(QString* errore)
    {
        const QFileInfo origine(m_origine);
        if (!origine.isFile() || !origine.isReadable())
            return Fallito(errore, u"il file "_s + m_origine + u" non esiste o non si può leggere."_s);
        if (QFileInfo::exists(m_destinazione))
            return Fallito(errore, u"il file "_s + m_destinazione + u" esiste già."_s);
        const QString cartella = QFileInfo(m_destinazione).absolutePath();
        if (!CreaCartellaRiservata(cartella, errore))
            return false;
        // Beside the destination: the finished archive is then renamed into place, never copied.
        const QString lavoro = cartella + u"/.importazione-"_s + QUuid::createUuid().toString(QUuid::Id128);
        if (!CreaCartellaRiservata(lavoro, errore))
            return false;
        m_lavoro = lavoro;
        return true;
    }

    // The old archive as a work copy this import may write to (the engine writes to any file it attaches).
    bool apriOrigine(QString* errore)
    {
        if (!prosegui(u"Lettura dell'archivio da importare"_s))
            return false;
        // The first page decides: a database file must have ODS 12 and is copied; anything else is
        // handed to the engine as a backup, which says when it is not one.
        const Intestazione intestazione = LeggiIntestazione(m_origine);
        const QString copia = m_lavoro + u"/archivio.fdb"_s;
        if (intestazione.database) {
            constexpr int VersioneFirebird3 = 12;
            if (intestazione.versione != VersioneFirebird3)
                return Fallito(
                    errore,
                    u"il file "_s + m_origine + u" è un archivio di Firebird "_s +
                        (intestazione.versione < VersioneFirebird3 ? u"più vecchio"_s : u"più recente"_s) +
                        u" della versione 3 (struttura su disco "_s + QString::number(intestazione.versione) +
                        u"), che questa versione non apre. Farne un backup con gbak sul computer della versione "
                        "che lo usa (gbak -b Ergalon.fdb Ergalon.fbk) e importare il file .fbk."_s);
            // The import works on a copy, so the file given is never written to.
            if (!QFile::copy(m_origine, copia))
                return Fallito(errore, u"impossibile copiare "_s + m_origine + u" nella cartella di lavoro."_s);
            // Owner-only, like every file in the work folder.
            QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            QString motivo;
            // Restored for reading only, so rows breaking the old constraints still come across
            // and can be refused one by one. The lambda only records a stop request: the restore
            // runs to its end and the request is checked after it.
            const bool ripristinato =
                RipristinaDatabase(m_origine, {copia, m_credenziali.utente, m_credenziali.password}, &motivo, true,
                                   [this] { prosegui(u"Ripristino del backup"_s); });
            if (!ripristinato)
                return Fallito(errore, u"il file "_s + m_origine +
                                           u" non è un archivio né un backup di Firebird leggibile: "_s + motivo);
            if (m_fermato)
                return false;
        }
        QString motivo;
        // The file's own code never runs here: its triggers go off before Qt's driver (which cannot ask the engine to
        // leave database triggers out) attaches it.
        if (!DisattivaTrigger({copia, m_credenziali.utente, m_credenziali.password}, &motivo))
            return Fallito(errore, u"l'archivio da importare non si apre: "_s + motivo);
        // No connection options for the old archive: its texts are fetched as raw bytes in
        // copiaTabella, whatever their character set.
        m_vecchio = std::make_unique<TDatabaseLaterale>(u"importazione"_s);
        if (!m_vecchio->apri({copia, m_credenziali.utente, m_credenziali.password}, QString(), &motivo))
            return Fallito(errore, u"l'archivio da importare non si apre: "_s + motivo);
        // Names the program cannot use go straight into the report's refusals.
        return LeggiTabelle(m_vecchio->db(), m_tabelleVecchie, m_resoconto.rifiuti, errore);
    }

    bool creaNuovo(QString* errore)
    {
        // Built in the work folder; only concludi gives it its final name.
        m_file = m_lavoro + u"/Ergalon.fdb"_s;
        QString motivo;
        if (!CreaDatabase(m_file, m_credenziali.utente, m_credenziali.password, &motivo))
            return Fallito(errore, u"creazione del nuovo archivio non riuscita: "_s + motivo);
        m_nuovo = std::make_unique<TDatabaseLaterale>(u"importazione"_s);
        // A UTF-8 connection, so the converted texts are written as Unicode.
        if (!m_nuovo->apri({m_file, m_credenziali.utente, m_credenziali.password}, u"ISC_DPB_LC_CTYPE=UTF8"_s, &motivo))
            return Fallito(errore, u"il nuovo archivio non si apre: "_s + motivo);
        QStringList nessuno;
        // The new archive's names pass the same check, but refusals about it are not reported.
        return LeggiTabelle(m_nuovo->db(), m_tabelleNuove, nessuno, errore);
    }

    int contaRighe(const QString& tabella, QString* errore)
    {
        QSqlQuery q(m_vecchio->db());
        // The table name passed nomeValido in LeggiTabelle, so it enters the statement as a plain
        // identifier.
        if (!q.exec(u"SELECT COUNT(*) FROM "_s + tabella) || !q.next()) {
            Fallito(errore, tabella + u": "_s + q.lastError().text());
            // -1 makes pianifica stop with errore already set.
            return -1;
        }
        return q.value(0).toInt();
    }

    // Which tables and columns go across; what has no place in the program is said in the report.
    bool pianifica(QString* errore)
    {
        // Old tables in name order (the QMap's order), so the report lists them alphabetically.
        for (auto it = m_tabelleVecchie.cbegin(); it != m_tabelleVecchie.cend(); ++it) {
            const QString& tabella = it.key();
            const int righe = contaRighe(tabella, errore);
            if (righe < 0)
                return false;
            // The program's own copies of these are kept; the old rows are only counted for the
            // note.
            if (TabelleRiferimento.contains(tabella)) {
                m_resoconto.note << tabella +
                                        u": tenuti i dati di riferimento del programma, più recenti; quelli "
                                        "dell'archivio ("_s +
                                        Righe(righe) + u") non sono importati."_s;
                continue;
            }
            if (!m_tabelleNuove.contains(tabella)) {
                m_resoconto.rifiuti << u"Tabella "_s + tabella + u" ("_s + Righe(righe) +
                                           u"): non usata dal programma."_s;
                continue;
            }
            QSet<QString> nuove;
            for (const Colonna& c : m_tabelleNuove.value(tabella))
                nuove.insert(c.nome);
            Piano piano;
            piano.tabella = tabella;
            piano.righe = righe;
            // Only columns present in both archives are copied, in the old archive's order;
            // columns only the new archive has are left out of the INSERT.
            for (const Colonna& c : it.value()) {
                if (nuove.contains(c.nome))
                    piano.colonne << c;
                else
                    m_resoconto.rifiuti << u"Colonna "_s + tabella + u'.' + c.nome + u": non usata dal programma."_s;
            }
            m_piani << piano;
            // The total of planned rows, against which the copy's progress is reported.
            m_totale += righe;
        }
        return true;
    }

    QString chiaveRiga(const QList<Colonna>& colonne, const QSqlQuery& q, int numero) const
    {
        QStringList parti;
        for (int i = 0; i < colonne.size(); ++i) {
            const QString& nome = colonne.at(i).nome;
            // Rows are identified by these key-like columns when the table has them, e.g. "ID 42";
            // otherwise by their ordinal in the read.
            if (nome == u"ID"_s || nome == u"NUMERO"_s || nome == u"ANNO"_s)
                parti << nome + u' ' + TestoArchivioPrecedente(q.value(i).toByteArray());
        }
        return parti.isEmpty() ? u"riga "_s + QString::number(numero) : parti.join(u", "_s);
    }

    TEsitoImportazione copia(QString* errore)
    {
        QSqlDatabase nuovo = m_nuovo->db();
        // One transaction over every table and the two fixes after them: any failure rolls back
        // all rows, so the new archive never holds half an import.
        if (!nuovo.transaction()) {
            Fallito(errore, nuovo.lastError().text());
            return teimErrore;
        }
        int fatte = 0;
        for (const Piano& piano : std::as_const(m_piani)) {
            RigheTabella conteggio{piano.tabella, piano.righe, 0};
            if (!copiaTabella(piano, conteggio, fatte, errore)) {
                nuovo.rollback();
                // A stop request inside a table reads as cancelled, anything else as an error.
                return m_fermato ? teimAnnullata : teimErrore;
            }
            // A table's counts enter the report only once it has been fully copied.
            m_resoconto.tabelle << conteggio;
        }
        if (!impostaCartellaDocumenti(errore) || !allineaNazioni(errore)) {
            nuovo.rollback();
            return teimErrore;
        }
        if (!nuovo.commit()) {
            Fallito(errore, nuovo.lastError().text());
            return teimErrore;
        }
        return teimCompletata;
    }

    bool copiaTabella(const Piano& piano, RigheTabella& conteggio, int& fatte, QString* errore)
    {
        const QString fase = u"Copia di "_s + piano.tabella;
        if (!prosegui(fase, fatte))
            return false;
        // Nothing to copy: the new archive's starter rows of this table, if any, are kept.
        if (piano.colonne.isEmpty() || piano.righe == 0)
            return true;
        SqlQuery scrivi(m_nuovo->db());
        // The starter rows of the new archive (base-table values, the settings row) give way to the old archive's.
        if (!scrivi.esegui(u"DELETE FROM "_s + piano.tabella))
            return Fallito(errore, piano.tabella + u": "_s + scrivi.errore());
        QStringList lette;
        QStringList nomi;
        for (const Colonna& c : piano.colonne) {
            // The stored bytes, whatever the column's character set: the driver would read them as UTF-8.
            lette << (c.testo ? u"CAST("_s + c.nome + u" AS BLOB SUB_TYPE BINARY)"_s : c.nome);
            nomi << c.nome;
        }
        QSqlQuery leggi(m_vecchio->db());
        leggi.setForwardOnly(true);
        if (!leggi.exec(u"SELECT "_s + lette.join(u", "_s) + u" FROM "_s + piano.tabella))
            return Fallito(errore, piano.tabella + u": "_s + leggi.lastError().text());
        // One placeholder per column, bound row by row through SqlQuery::esegui.
        const QString inserisci = u"INSERT INTO "_s + piano.tabella + u" ("_s + nomi.join(u", "_s) + u") VALUES ("_s +
                                  QStringList(nomi.size(), u"?"_s).join(u", "_s) + u')';
        int numero = 0;
        int rifiutate = 0;
        QVariantList valori;
        while (leggi.next()) {
            ++numero;
            valori.clear();
            for (int i = 0; i < piano.colonne.size(); ++i) {
                const Colonna& c = piano.colonne.at(i);
                // Non-text values pass as the driver read them.
                if (!c.testo) {
                    valori << leggi.value(i);
                } else if (leggi.isNull(i)) {
                    // A null text stays null, typed as a string.
                    valori << QVariant(QMetaType(QMetaType::QString));
                } else {
                    bool convertito = false;
                    bool utf8 = false;
                    QString testo = TestoArchivioPrecedente(leggi.value(i).toByteArray(), &convertito, &utf8);
                    // Only trailing blanks are removed; leading ones belong to the text. E.g.
                    // "ROSSI   " from a CHAR(8) becomes "ROSSI".
                    if (c.fissa) {
                        qsizetype fine = testo.size();
                        while (fine > 0 && testo.at(fine - 1) == u' ')
                            --fine;
                        testo.truncate(fine);
                    }
                    m_resoconto.testiConvertiti += convertito ? 1 : 0;
                    m_resoconto.testiUtf8 += utf8 ? 1 : 0;
                    // A password of the old archive never lies in the new one in clear.
                    if (c.password && !EHashPassword(testo))
                        testo = HashPassword(testo);
                    valori << testo;
                }
            }
            // A refused row does not stop the table: it is counted and the next row follows.
            if (scrivi.esegui(inserisci, valori)) {
                ++conteggio.importate;
            } else if (++rifiutate <= RifiutiElencatiPerTabella) {
                m_resoconto.rifiuti << piano.tabella + u", "_s + chiaveRiga(piano.colonne, leggi, numero) + u": "_s +
                                           (scrivi.chiaveDuplicata() ? u"chiave già presente in un'altra riga."_s
                                                                     : scrivi.errore());
            }
            ++fatte;
            // Progress every 100 rows, so a stop request takes effect within 100 rows.
            if (numero % 100 == 0 && !prosegui(fase, fatte))
                return false;
        }
        // A read error mid-table fails the import instead of leaving the table partly copied.
        if (leggi.lastError().isValid())
            return Fallito(errore, piano.tabella + u": "_s + leggi.lastError().text());
        if (rifiutate > RifiutiElencatiPerTabella)
            m_resoconto.rifiuti << piano.tabella + u": altre "_s +
                                       QString::number(rifiutate - RifiutiElencatiPerTabella) +
                                       u" righe non importate per gli stessi motivi."_s;
        // The rows actually read replace the COUNT(*) taken when planning.
        conteggio.lette = numero;
        return prosegui(fase, fatte);
    }

    // The old archive's central folder is usually a Windows path: where it does not exist here, the given one.
    bool impostaCartellaDocumenti(QString* errore)
    {
        // Without a folder given, the stored paths are left as they are.
        if (m_cartellaDocumenti.isEmpty())
            return true;
        SqlQuery q(m_nuovo->db());
        if (!q.apri(u"SELECT ID, PATHDOCUMENTI FROM SETTINGS"_s))
            return Fallito(errore, q.errore());
        QList<std::pair<int, QString>> daCambiare;
        while (q.next()) {
            const QString percorso = q.testo(1);
            // Changed when empty, relative, or not an existing folder on this computer.
            if (percorso.isEmpty() || !QFileInfo(percorso).isDir() || QDir::isRelativePath(percorso))
                daCambiare << std::pair{q.intero(0), percorso};
        }
        if (q.fallita())
            return Fallito(errore, q.errore());
        // All rows are gathered before any update, so the reading query is finished when the
        // writes start.
        for (const auto& [id, percorso] : daCambiare) {
            SqlQuery aggiorna(m_nuovo->db());
            if (!aggiorna.esegui(u"UPDATE SETTINGS SET PATHDOCUMENTI = ? WHERE ID = ?"_s, {m_cartellaDocumenti, id}))
                return Fallito(errore, aggiorna.errore());
            // An empty path is filled in silently; only a real old path gets a note.
            if (!percorso.isEmpty())
                m_resoconto.note << u"La cartella centrale dell'archivio ("_s + percorso +
                                        u") non esiste su questo computer: ora è "_s + m_cartellaDocumenti +
                                        u". Vi vanno copiati i documenti, i modelli e le immagini della versione "
                                        "precedente, nelle stesse sottocartelle."_s;
        }
        return true;
    }

    // The athletes' birth nations written as the program's list has them: one the list does not have shows as
    // nothing in the athlete's window, and a save there would write nothing over it.
    bool allineaNazioni(QString* errore)
    {
        QStringList elenco;
        QStringList vecchie;
        QHash<QString, int> atleti;
        {
            SqlQuery q(m_nuovo->db());
            // The program's own list: NAZIONI is a reference table, which the import never
            // overwrites.
            if (!q.apri(u"SELECT NOME FROM NAZIONI"_s))
                return Fallito(errore, q.errore());
            while (q.next())
                elenco << q.testo(0);
            if (q.fallita())
                return Fallito(errore, q.errore());
        }
        {
            SqlQuery q(m_nuovo->db());
            // One row per distinct nation with its number of athletes, for the counts in the
            // notes.
            if (!q.apri(u"SELECT NAZIONENASCITA, COUNT(*) FROM ATLETI WHERE NAZIONENASCITA <> '' GROUP BY "
                        "NAZIONENASCITA"_s))
                return Fallito(errore, q.errore());
            while (q.next()) {
                vecchie << q.testo(0);
                atleti.insert(q.testo(0), q.intero(1));
            }
            if (q.fallita())
                return Fallito(errore, q.errore());
        }
        const QHash<QString, QString> nazioni = NazioniDellElenco(vecchie, elenco);
        for (const QString& vecchia : std::as_const(vecchie)) {
            const QString nuova = nazioni.value(vecchia);
            // Already the list's spelling: nothing to write or report.
            if (nuova == vecchia)
                continue;
            const QString quanti =
                atleti.value(vecchia) == 1 ? u"1 atleta"_s : QString::number(atleti.value(vecchia)) + u" atleti"_s;
            // No unique match: the value stays and the note asks for a choice by hand.
            if (nuova.isEmpty()) {
                m_resoconto.note << u"Nazione di nascita \""_s + vecchia + u"\" ("_s + quanti +
                                        u"): non è nell'elenco delle nazioni del programma; lasciata com'era, va "
                                        "scelta nella scheda dell'atleta."_s;
                continue;
            }
            SqlQuery aggiorna(m_nuovo->db());
            // Every athlete with the old spelling is changed at once.
            if (!aggiorna.esegui(u"UPDATE ATLETI SET NAZIONENASCITA = ? WHERE NAZIONENASCITA = ?"_s, {nuova, vecchia}))
                return Fallito(errore, aggiorna.errore());
            m_resoconto.note << u"Nazione di nascita \""_s + vecchia + u"\" ("_s + quanti + u"): ora "_s + nuova + u'.';
        }
        return true;
    }

    // Sequences past the highest keys, a last check, and the archive renamed into place.
    bool concludi(QString* errore)
    {
        // Each sequence is set past the highest key copied, so new rows do not collide with
        // imported ones.
        for (const QString& tabella : TabelleConSequenza()) {
            QString motivo;
            if (!AllineaSequenza(m_nuovo->db(), tabella, &motivo))
                return Fallito(errore, u"sequenza della tabella "_s + tabella + u": "_s + motivo);
        }
        {
            QSqlQuery q(m_nuovo->db());
            // A last query on the new archive before it is closed and named.
            if (!q.exec(u"SELECT COUNT(*) FROM SETTINGS"_s) || !q.next())
                return Fallito(errore, u"il nuovo archivio non risponde: "_s + q.lastError().text());
        }
        // Both connections closed before the rename, so the engine holds neither file.
        m_vecchio.reset();
        m_nuovo.reset();
        // QFile::rename never replaces a file: one made meanwhile at the destination stays.
        if (!QFile::rename(m_file, m_destinazione))
            return Fallito(errore, u"impossibile dare al nuovo archivio il nome "_s + m_destinazione + u'.');
        // Owner-only once in place.
        QFile::setPermissions(m_destinazione, QFile::ReadOwner | QFile::WriteOwner);
        return true;
    }

    QString m_origine;
    QString m_destinazione;
    ParametriConnessione m_credenziali;
    QString m_cartellaDocumenti;
    // The caller's report, filled step by step.
    ResocontoImportazione& m_resoconto;
    AvanzamentoImportazione m_avanzamento;
    // Empty until prepara has created the work folder; the destructor removes it with everything
    // in it.
    QString m_lavoro;
    QString m_file; // the new archive, in the work folder until complete
    std::unique_ptr<TDatabaseLaterale> m_vecchio;
    std::unique_ptr<TDatabaseLaterale> m_nuovo;
    // Tables and columns as LeggiTabelle read them from each archive; the old archive's flags
    // decide how each value is read.
    QMap<QString, QList<Colonna>> m_tabelleVecchie;
    QMap<QString, QList<Colonna>> m_tabelleNuove;
    // Filled by pianifica in old table name order; copia follows this order.
    QList<Piano> m_piani;
    int m_totale = 0;
    // Set once the progress callback has returned false; never cleared.
    bool m_fermato = false;
};
} // namespace

namespace {
// Only the letters and digits of a name, capital and without accents: "Costa d'Avorio" gives COSTADAVORIO.
QString ChiaveNazione(const QString& nome)
{
    QString chiave;
    // NFD splits accented letters into base letter and mark; marks are not letters, so "Côte"
    // gives COTE.
    for (const QChar c : nome.normalized(QString::NormalizationForm_D).toUpper()) {
        if (c.isLetterOrNumber())
            chiave += c;
    }
    return chiave;
}

// The words of a name in alphabetical order, each reduced as above: the order of the words does not count.
QString ChiaveParole(const QString& nome)
{
    QStringList parole;
    // Splits on blanks, apostrophes, brackets, hyphens, '=', commas and dots. Example: "Corea,
    // Repubblica di" and "REPUBBLICA DI COREA" both give "COREA DI REPUBBLICA".
    for (const QString& p : nome.split(QRegularExpression(u"[\\s'()\\-=,.]+"_s), Qt::SkipEmptyParts)) {
        if (const QString k = ChiaveNazione(p); !k.isEmpty())
            parole << k;
    }
    parole.sort();
    return parole.join(u' ');
}

// Names written in old archives for nations the list knows by another name.
const QList<std::pair<QString, QString>> VariantiNazioni = {
    {u"OLANDA"_s, u"PAESI BASSI"_s},
    {u"INGHILTERRA"_s, u"REGNO UNITO"_s},
    {u"GRAN BRETAGNA"_s, u"REGNO UNITO"_s},
    {u"SCOZIA"_s, u"REGNO UNITO"_s},
    {u"GALLES"_s, u"REGNO UNITO"_s},
    {u"RUSSIA"_s, u"FEDERAZIONE RUSSA"_s},
    {u"CINA"_s, u"CINA REPUBBLICA POPOLARE"_s},
    {u"SUD AFRICA"_s, u"SUDAFRICANA REPUBBLICA"_s},
    {u"SUDAFRICA"_s, u"SUDAFRICANA REPUBBLICA"_s},
    {u"BELARUS"_s, u"BIELORUSSIA"_s},
    {u"MOLDOVA"_s, u"MOLDAVIA"_s},
    {u"BOSNIA"_s, u"BOSNIA ED ERZEGOVINA"_s},
    {u"BOSNIA ERZEGOVINA"_s, u"BOSNIA ED ERZEGOVINA"_s},
    {u"TAILANDIA"_s, u"THAILANDIA"_s},
    {u"CECHIA"_s, u"REPUBBLICA CECA"_s},
    {u"COREA"_s, u"REPUBBLICA DI COREA"_s},
    {u"SANTO DOMINGO"_s, u"REPUBBLICA DOMINICANA"_s},
    {u"SRI LANKA (CEYLON)"_s, u"SRI LANKA"_s},
    {u"MAURITIUS"_s, u"MAURIZIO (ISOLE)"_s},
};
} // namespace

// For each old name, the list's spelling, or an empty string when none fits uniquely. The tries,
// in order: the exact name; a single list name with the same letters and digits; when no list name
// has them, a known variant; again only then, a single list name with the same words in any order.
QHash<QString, QString> NazioniDellElenco(const QStringList& vecchie, const QStringList& elenco)
{
    const QSet<QString> presenti(elenco.cbegin(), elenco.cend());
    // Each way of matching a name, with the list's names it gives; a key given by two names matches none.
    QHash<QString, QSet<QString>> perChiave;
    QHash<QString, QSet<QString>> perParole;
    // Every form is indexed under both keys, each key collecting the list names it points to.
    const auto aggiungi = [&](const QString& forma, const QString& nome) {
        perChiave[ChiaveNazione(forma)].insert(nome);
        perParole[ChiaveParole(forma)].insert(nome);
    };
    for (const QString& nome : elenco) {
        aggiungi(nome, nome);
        // "RUSSIA=FEDERAZIONE RUSSA": either spelling, for the entry of the list under its own name when it has one.
        const QStringList lati = nome.split(u'=');
        if (lati.size() == 2) {
            // The right side becomes the target only when the list holds it as an entry of its
            // own: with "RUSSIA=FEDERAZIONE RUSSA" and "FEDERAZIONE RUSSA" both listed, "Russia"
            // maps to "FEDERAZIONE RUSSA".
            const QString destinazione = presenti.contains(lati.at(1).trimmed()) ? lati.at(1).trimmed() : nome;
            aggiungi(lati.at(0), destinazione);
            aggiungi(lati.at(1), destinazione);
        }
    }
    QHash<QString, QString> varianti;
    for (const auto& [variante, nome] : VariantiNazioni) {
        // A variant counts only when its target is in this list.
        if (presenti.contains(nome))
            varianti.insert(ChiaveNazione(variante), nome);
    }
    QHash<QString, QString> risultato;
    for (const QString& vecchia : vecchie) {
        if (presenti.contains(vecchia)) {
            risultato.insert(vecchia, vecchia);
            continue;
        }
        QString trovata;
        const QSet<QString> perNome = perChiave.value(ChiaveNazione(vecchia));
        const QSet<QString> perOrdine = perParole.value(ChiaveParole(vecchia));
        // A letter key shared by two or more list names fails every branch and leaves trovata
        // empty: no variant or word-order try follows.
        if (perNome.size() == 1)
            trovata = *perNome.cbegin();
        else if (perNome.isEmpty() && varianti.contains(ChiaveNazione(vecchia)))
            trovata = varianti.value(ChiaveNazione(vecchia));
        else if (perNome.isEmpty() && perOrdine.size() == 1)
            trovata = *perOrdine.cbegin();
        // Every old name gets an entry, empty when unmatched.
        risultato.insert(vecchia, trovata);
    }
    return risultato;
}

TEsitoImportazione ImportaArchivio(const QString& origine, const QString& destinazione,
                                   const ParametriConnessione& credenziali, const QString& cartellaDocumenti,
                                   ResocontoImportazione& resoconto, QString* errore,
                                   const AvanzamentoImportazione& avanzamento)
{
    // The report starts empty at every call, also when the import fails.
    resoconto = ResocontoImportazione();
    // Takes the reason when the caller passed no errore, so the steps always have somewhere to
    // write it.
    QString scarto;
    // Refused when EServerRemoto holds for the destination: the new archive must be a file on this
    // computer.
    if (EServerRemoto(destinazione)) {
        Fallito(errore, u"il nuovo archivio va scritto in un file di questo computer."_s);
        return teimErrore;
    }
    Importazione importazione(origine, destinazione, credenziali, cartellaDocumenti, resoconto, avanzamento);
    // The Importazione object's destructor removes the work folder whatever the result.
    return importazione.esegui(errore ? errore : &scarto);
}
