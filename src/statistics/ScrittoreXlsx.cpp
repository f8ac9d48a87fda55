/*
 * Edits the first worksheet of an existing .xlsx in place, keeping the template's styles and
 * layout. apri finds the sheet's part through workbook.xml and its relationships and clears
 * earlier state. scriviTesto and scriviNumero only fill m_celle, keyed by row then column, each
 * value prefixed by its kind letter ('s' text, 'n' number). salva rereads the sheet and merges it
 * with the cells in one forward pass of a small tag scanner (CompilaFoglio). It sets recalculation
 * on load in workbook.xml and replaces both parts in the archive. Written cells replace template
 * cells or are inserted in row and column order.
 */
#include "statistics/ScrittoreXlsx.h"

#include <QFile>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <zip.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// One tag of the worksheet's text. The part is machine-written XML: outside comments, CDATA and processing
// instructions every "<" opens a tag, and a ">" inside quotes belongs to an attribute value.
struct Tag
{
    // inizio stays -1 when no complete tag remains; callers test exactly that to stop scanning.
    qsizetype inizio = -1; // at "<"
    qsizetype fine = -1;   // after ">"
    QByteArray nome;       // local name, without prefix
    QByteArray prefisso;   // "x:" or empty
    bool chiusura = false; // </name>
    bool vuoto = false;    // <name/>
};

// Finds the next complete tag at or after da, skipping comments, CDATA and processing
// instructions. For example, `<x:c r="A1"/>` gives nome "c", prefisso "x:" and vuoto true.
Tag ProssimoTag(const QByteArray& s, qsizetype da)
{
    Tag t;
    qsizetype i = s.indexOf('<', da);
    while (i >= 0) {
        if (s.mid(i, 4) == "<!--") {
            const qsizetype f = s.indexOf("-->", i);
            // An unterminated comment ends the search: no tag is returned.
            i = f < 0 ? -1 : s.indexOf('<', f + 3);
            continue;
        }
        if (s.mid(i, 9) == "<![CDATA[") {
            const qsizetype f = s.indexOf("]]>", i);
            i = f < 0 ? -1 : s.indexOf('<', f + 3);
            continue;
        }
        if (s.mid(i, 2) == "<?") {
            const qsizetype f = s.indexOf("?>", i);
            i = f < 0 ? -1 : s.indexOf('<', f + 2);
            continue;
        }
        break;
    }
    if (i < 0)
        return t;
    // Tracks the open quote character, so a '>' inside an attribute value does not end the tag.
    char virgolette = 0;
    qsizetype j = i + 1;
    for (; j < s.size(); ++j) {
        const char c = s.at(j);
        if (virgolette) {
            if (c == virgolette)
                virgolette = 0;
        } else if (c == '"' || c == '\'') {
            virgolette = c;
        } else if (c == '>') {
            break;
        }
    }
    // A '<' with no closing '>' yields no tag.
    if (j >= s.size())
        return t;
    t.inizio = i;
    t.fine = j + 1;
    qsizetype n = i + 1;
    if (s.at(n) == '/') {
        t.chiusura = true;
        ++n;
    }
    qsizetype k = n;
    // The qualified name ends at whitespace or '/'; for "<row>" it runs to the '>'.
    while (k < j && s.at(k) != ' ' && s.at(k) != '/' && s.at(k) != '\t' && s.at(k) != '\r' && s.at(k) != '\n')
        ++k;
    const QByteArray qualificato = s.mid(n, k - n);
    const qsizetype dp = qualificato.indexOf(':');
    t.nome = dp < 0 ? qualificato : qualificato.mid(dp + 1);
    t.prefisso = dp < 0 ? QByteArray() : qualificato.left(dp + 1);
    // Only the character just before '>' decides; for "</x>" that is 'x', so a closing tag is
    // never empty.
    t.vuoto = s.at(j - 1) == '/';
    return t;
}

// The value of an attribute of a tag's text (without namespace prefix), empty when missing.
QByteArray Attributo(const QByteArray& tag, const QByteArray& nome)
{
    // Each occurrence of the name counts only when whitespace precedes it and =" or =' follows it.
    // Looking for "s" in `<row r="2" spans="1:3" s="4">` skips "spans" (followed by 'p') and
    // returns "4".
    qsizetype i = 0;
    while ((i = tag.indexOf(nome, i)) >= 0) {
        const qsizetype dopo = i + nome.size();
        // An occurrence at index 0 sees '<' as its predecessor and is rejected, as is a prefixed
        // name (':' before it).
        const char prima = i > 0 ? tag.at(i - 1) : '<';
        if ((prima == ' ' || prima == '\t' || prima == '\n' || prima == '\r') && dopo + 1 < tag.size() &&
            tag.at(dopo) == '=' && (tag.at(dopo + 1) == '"' || tag.at(dopo + 1) == '\'')) {
            const char q = tag.at(dopo + 1);
            const qsizetype f = tag.indexOf(q, dopo + 2);
            return f < 0 ? QByteArray() : tag.mid(dopo + 2, f - dopo - 2);
        }
        i = dopo;
    }
    return QByteArray();
}

// Column letters use base 26 without a zero digit: colonna 27, riga 4 gives c = 28 → 'B', then c =
// 1 → 'A', so "AB5". Four letters at most.
void AggiungiNomeCella(QByteArray& out, int colonna, int riga)
{
    char lettere[4];
    int n = 0;
    for (int c = colonna + 1; c > 0 && n < 4; c = (c - 1) / 26)
        lettere[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out.append(lettere[--n]);
    out.append(QByteArray::number(riga + 1));
}

QByteArray NomeCella(int colonna, int riga)
{
    QByteArray nome;
    AggiungiNomeCella(nome, colonna, riga);
    return nome;
}

// Escapes &, < and >, and drops control characters other than tab, LF and CR, as well as U+FFFE
// and U+FFFF. All else is encoded to UTF-8 as is.
QByteArray TestoXml(const QString& testo)
{
    // Most texts need no change: one pass to tell, then the plain conversion.
    const bool semplice = std::none_of(testo.cbegin(), testo.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'&' || u == u'<' || u == u'>' || u < 0x20 || u >= 0xFFFE;
    });
    if (semplice)
        return testo.toUtf8();
    QString t;
    t.reserve(testo.size());
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        if (u == u'&')
            t += QStringLiteral("&amp;");
        else if (u == u'<')
            t += QStringLiteral("&lt;");
        else if (u == u'>')
            t += QStringLiteral("&gt;");
        else if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r')
            continue; // not allowed in XML 1.0
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            t += c;
    }
    return t.toUtf8();
}

// The <c> element of a written cell; its style comes from the template's cell, else from its column. Appended
// piece by piece: a long list writes hundreds of thousands of cells.
void ScriviCella(QByteArray& out, const QByteArray& p, int colonna, int riga, const QByteArray& stile,
                 const QByteArray& valore)
{
    // valore always starts with its kind letter; the cell's content is the rest.
    const QByteArrayView contenuto = QByteArrayView(valore).sliced(1);
    // p is the sheet's element prefix (such as "x:"), so the written elements match the template's
    // namespace use.
    out.append('<').append(p).append("c r=\"");
    AggiungiNomeCella(out, colonna, riga);
    out.append('"');
    if (!stile.isEmpty())
        out.append(" s=\"").append(stile).append('"');
    // A number becomes, for example, `<c r="B3"><v>42</v></c>` for 'n' "42" at column 1, row 2.
    if (valore.startsWith('n')) {
        out.append("><")
            .append(p)
            .append("v>")
            .append(contenuto)
            .append("</")
            .append(p)
            .append("v></")
            .append(p)
            .append("c>");
        return;
    }
    // Blanks at the ends of a text, tabs and line breaks survive only when marked so.
    const bool spazi = !contenuto.isEmpty() && (contenuto.front() == ' ' || contenuto.back() == ' ' ||
                                                contenuto.contains('\n') || contenuto.contains('\t'));
    // Texts are written as inline strings, so the shared strings part never needs changing.
    out.append(" t=\"inlineStr\"><").append(p).append("is><").append(p);
    out.append(spazi ? QByteArrayView("t xml:space=\"preserve\">") : QByteArrayView("t>"));
    out.append(contenuto).append("</").append(p).append("t></").append(p).append("is></").append(p).append("c>");
}

// A template's cell copied as it is, but a formula's cached result dropped: it would be stale once the cells
// the formula reads are written.
void CopiaCella(QByteArray& out, const QByteArray& cella)
{
    // A cell without any f tag is copied whole without being parsed.
    if (cella.indexOf("<f") < 0 && cella.indexOf(":f") < 0) {
        out += cella;
        return;
    }
    qsizetype da = 0;
    // The first tag is the <c> itself; the scan starts after it.
    Tag t = ProssimoTag(cella, 0); // the <c> itself
    da = t.fine;
    bool formula = false;
    qsizetype inizioV = -1;
    qsizetype fineV = -1;
    while ((t = ProssimoTag(cella, da)).inizio >= 0) {
        if (t.nome == "f" && !t.chiusura)
            formula = true;
        // The value runs from <v to after either its own "/>" or its closing </v>.
        if (t.nome == "v" && !t.chiusura) {
            inizioV = t.inizio;
            if (t.vuoto)
                fineV = t.fine;
        }
        if (t.nome == "v" && t.chiusura)
            fineV = t.fine;
        da = t.fine;
    }
    if (!formula || inizioV < 0 || fineV < 0) {
        out += cella;
        return;
    }
    // For example, `<c r="C5"><f>A5+B5</f><v>7</v></c>` becomes `<c r="C5"><f>A5+B5</f></c>`.
    QByteArray senza = cella.left(inizioV) + cella.mid(fineV);
    // A formula giving text is marked t="str"; without its value the mark is kept (it only says the kind).
    out += senza;
}

// Up to three letters, then a positive row number, converted to zero-based indices. "B12" gives 1,
// 11 and "AA1" gives 26, 0. "ABCD1", "A0", "A" and "12" fail.
bool CellaInIndiciB(const QByteArray& cella, int& colonna, int& riga)
{
    qsizetype i = 0;
    int c = 0;
    while (i < cella.size() && cella.at(i) >= 'A' && cella.at(i) <= 'Z' && i < 3) {
        c = c * 26 + (cella.at(i) - 'A' + 1);
        ++i;
    }
    if (i == 0 || i >= cella.size())
        return false;
    bool ok = false;
    const int r = cella.mid(i).toInt(&ok);
    // toInt accepts a leading sign, so "A+1" and "A-1" are rejected explicitly.
    if (!ok || r < 1 || cella.at(i) == '+' || cella.at(i) == '-')
        return false;
    colonna = c - 1;
    riga = r - 1;
    return true;
}

// The <col> ranges of the template, which are 1-based and inclusive. stile returns the first range
// holding the column, or empty.
struct Colonne
{
    std::vector<std::pair<std::pair<int, int>, QByteArray>> stili; // (min, max) 1-based → style

    QByteArray stile(int colonna) const
    {
        for (const auto& [intervallo, s] : stili)
            if (colonna + 1 >= intervallo.first && colonna + 1 <= intervallo.second)
                return s;
        return QByteArray();
    }
};

// Discarding leaves the file on disk untouched, so any archive dropped on an error path writes
// nothing.
struct ZipChiuso
{
    void operator()(zip_t* z) const
    {
        if (z)
            zip_discard(z);
    }
};
using ZipPtr = std::unique_ptr<zip_t, ZipChiuso>;

QString ErroreZip(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

// Reads a whole entry. The size must be known from its stat, and a short read counts as failure.
bool LeggiParte(zip_t* z, const QString& parte, QByteArray& contenuto, QString* errore)
{
    const QByteArray nome = parte.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nome.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        if (errore)
            *errore = QStringLiteral("Parte \"%1\" mancante nella cartella di lavoro.").arg(parte);
        return false;
    }
    zip_file_t* f = zip_fopen(z, nome.constData(), 0);
    if (!f) {
        if (errore)
            *errore = ErroreZip(z);
        return false;
    }
    contenuto.resize(qsizetype(st.size));
    const zip_int64_t letti = zip_fread(f, contenuto.data(), st.size);
    zip_fclose(f);
    if (letti != zip_int64_t(st.size)) {
        if (errore)
            *errore = QStringLiteral("Lettura di \"%1\" non riuscita.").arg(parte);
        return false;
    }
    return true;
}

// modo is ZIP_RDONLY for reading or 0 for editing an existing file. On failure, the message is
// built from libzip's error code.
ZipPtr ApriZip(const QString& percorso, int modo, QString* errore)
{
    int codice = 0;
    ZipPtr z(zip_open(QFile::encodeName(percorso).constData(), modo, &codice));
    if (!z && errore) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        *errore = QStringLiteral("Impossibile aprire \"%1\": %2")
                      .arg(percorso, QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return z;
}
} // namespace

// The archive is opened read-only and discarded on return.
bool LeggiParteZip(const QString& pacchetto, const QString& parte, QByteArray& contenuto, QString* errore)
{
    ZipPtr z = ApriZip(pacchetto, ZIP_RDONLY, errore);
    return z && LeggiParte(z.get(), parte, contenuto, errore);
}

bool TScrittoreXlsx::CellaInIndici(const QString& cella, int& colonna, int& riga)
{
    return CellaInIndiciB(cella.toLatin1(), colonna, riga);
}

// State is cleared first, so cells of an earlier workbook are never merged into this one.
bool TScrittoreXlsx::apri(const QString& percorso, QString* errore)
{
    m_percorso = percorso;
    m_celle.clear();
    m_foglio.clear();
    ZipPtr z = ApriZip(percorso, ZIP_RDONLY, errore);
    if (!z)
        return false;
    QByteArray cartella;
    QByteArray relazioni;
    if (!LeggiParte(z.get(), QStringLiteral("xl/workbook.xml"), cartella, errore) ||
        !LeggiParte(z.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), relazioni, errore))
        return false;
    // The first <sheet> of the workbook, and the part its relationship points at.
    QString id;
    QXmlStreamReader x(cartella);
    // Reading stops at the first sheet whose id attribute (by local name, so r:id) is found.
    while (!x.atEnd() && id.isEmpty())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute& a : x.attributes())
                if (a.name() == QLatin1String("id"))
                    id = a.value().toString();
    QXmlStreamReader r(relazioni);
    while (!r.atEnd() && m_foglio.isEmpty())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Relationship") &&
            r.attributes().value(QLatin1String("Id")) == id) {
            const QString destinazione = r.attributes().value(QLatin1String("Target")).toString();
            // A relative Target is under xl/, an absolute one is under the root:
            // "worksheets/sheet1.xml" and "/xl/worksheets/sheet1.xml" both give
            // "xl/worksheets/sheet1.xml".
            m_foglio = destinazione.startsWith(u'/') ? destinazione.mid(1) : QStringLiteral("xl/") + destinazione;
        }
    if (id.isEmpty() || m_foglio.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Il file \"%1\" non contiene fogli di lavoro.").arg(percorso);
        return false;
    }
    return true;
}

void TScrittoreXlsx::scriviTesto(int colonna, int riga, const QString& testo)
{
    // This is the same test as in TestoXml: only texts needing escapes take the slower path.
    const bool semplice = std::none_of(testo.cbegin(), testo.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'&' || u == u'<' || u == u'>' || u < 0x20 || u >= 0xFFFE;
    });
    if (!semplice) {
        const QByteArray xml = TestoXml(testo);
        QByteArray valore(xml.size() + 1, Qt::Uninitialized);
        valore[0] = 's';
        std::copy(xml.cbegin(), xml.cend(), valore.begin() + 1);
        Cella(colonna, riga) = std::move(valore);
        return;
    }
    // The kind's letter, then the text encoded straight after it: one buffer, no copy.
    QByteArray valore(1 + 3 * testo.size(), Qt::Uninitialized);
    valore[0] = 's';
    QStringEncoder utf8(QStringEncoder::Utf8);
    const char* fine = utf8.appendToBuffer(valore.data() + 1, testo);
    valore.truncate(fine - valore.constData());
    Cella(colonna, riga) = std::move(valore);
}

void TScrittoreXlsx::scriviNumero(int colonna, int riga, double numero)
{
    // Fifteen significant digits: 42 gives "42", 0.1 gives "0.1".
    const QByteArray testo = QByteArray::number(numero, 'g', 15);
    QByteArray valore(testo.size() + 1, Qt::Uninitialized);
    valore[0] = 'n';
    std::copy(testo.cbegin(), testo.cend(), valore.begin() + 1);
    Cella(colonna, riga) = std::move(valore);
}

// try_emplace keeps an existing entry, and the caller then overwrites it, so the last write to a
// cell wins. The end hint makes increasing keys cheap.
QByteArray& TScrittoreXlsx::Cella(int colonna, int riga)
{
    // A list is written row after row, cell after cell: the end is the place to look first.
    auto r = m_celle.try_emplace(m_celle.end(), riga);
    return r->second.try_emplace(r->second.end(), colonna)->second;
}

// An unparsable cell name writes nothing and returns false.
bool TScrittoreXlsx::scriviTesto(const QString& cella, const QString& testo)
{
    int c = 0;
    int r = 0;
    if (!CellaInIndici(cella, c, r))
        return false;
    scriviTesto(c, r, testo);
    return true;
}

bool TScrittoreXlsx::scriviNumero(const QString& cella, double numero)
{
    int c = 0;
    int r = 0;
    if (!CellaInIndici(cella, c, r))
        return false;
    scriviNumero(c, r, numero);
    return true;
}

// Returns the merged sheet, or empty when the template is not a readable worksheet (no sheetData,
// or a row never closed); salva treats empty as failure.
QByteArray TScrittoreXlsx::CompilaFoglio(const QByteArray& foglio,
                                         const std::map<int, std::map<int, QByteArray>>& celle)
{
    QByteArray out;
    // The estimate (template size, plus 40 bytes per row and 80 per cell) only sizes the
    // reservation.
    qsizetype stima = foglio.size();
    for (const auto& [r, riga] : celle)
        stima += 40 + qsizetype(riga.size()) * 80;
    out.reserve(stima);
    Colonne colonne;
    qsizetype da = 0;
    Tag t;
    // Up to <sheetData>: copied, noting the columns' styles and widening the used range.
    int maxRiga = celle.empty() ? -1 : celle.rbegin()->first;
    int maxColonna = -1;
    for (const auto& [r, riga] : celle)
        if (!riga.empty())
            maxColonna = std::max(maxColonna, riga.rbegin()->first);
    // Everything before the opening sheetData tag, including the text between tags, is copied
    // unchanged.
    while ((t = ProssimoTag(foglio, da)).inizio >= 0 && !(t.nome == "sheetData" && !t.chiusura)) {
        const QByteArray tag = foglio.mid(t.inizio, t.fine - t.inizio);
        out += foglio.mid(da, t.inizio - da);
        if (t.nome == "col" && !t.chiusura) {
            colonne.stili.push_back(
                {{Attributo(tag, "min").toInt(), Attributo(tag, "max").toInt()}, Attributo(tag, "style")});
            out += tag;
        } else if (t.nome == "dimension" && maxRiga >= 0) {
            const QByteArray ref = Attributo(tag, "ref");
            const qsizetype dp = ref.indexOf(':');
            int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
            if (CellaInIndiciB(dp < 0 ? ref : ref.left(dp), c0, r0) &&
                CellaInIndiciB(dp < 0 ? ref : ref.mid(dp + 1), c1, r1)) {
                c1 = std::max(c1, maxColonna);
                r1 = std::max(r1, maxRiga);
                QByteArray nuovo = tag;
                nuovo.replace("\"" + ref + "\"", "\"" + NomeCella(c0, r0) + ':' + NomeCella(c1, r1) + "\"");
                out += nuovo;
            } else {
                out += tag;
            }
        } else {
            out += tag;
        }
        da = t.fine;
    }
    // The end was reached without an opening sheetData tag.
    if (t.inizio < 0)
        return QByteArray(); // no sheet data: not a worksheet
    const QByteArray p = t.prefisso;
    out += foglio.mid(da, t.inizio - da);
    auto prossimaRiga = celle.begin();
    // Emits the written rows below limite that the template has no row for. Template rows come in
    // ascending order, so new rows land between them in order.
    const auto scriviRigheFinoA = [&](int limite) {
        // New rows for the written rows the template lacks, before row `limite`.
        for (; prossimaRiga != celle.end() && prossimaRiga->first < limite; ++prossimaRiga) {
            out += '<' + p + "row r=\"" + QByteArray::number(prossimaRiga->first + 1) + "\">";
            for (const auto& [c, valore] : prossimaRiga->second)
                if (valore != "s") // an empty text in a new cell would only add bytes
                    ScriviCella(out, p, c, prossimaRiga->first, colonne.stile(c), valore);
            out += "</" + p + "row>";
        }
    };
    // A self-closing <sheetData/> is opened so that all the written rows fit inside it.
    if (t.vuoto) {
        out += '<' + p + "sheetData>";
        scriviRigheFinoA(INT_MAX);
        out += "</" + p + "sheetData>";
        out += foglio.mid(t.fine);
        return out;
    }
    out += foglio.mid(t.inizio, t.fine - t.inizio);
    da = t.fine;
    // A row without an r attribute is taken as the one after the previous row.
    int rigaPrecedente = -1;
    while ((t = ProssimoTag(foglio, da)).inizio >= 0) {
        // Written rows past the template's last row are appended before </sheetData>.
        if (t.nome == "sheetData" && t.chiusura) {
            out += foglio.mid(da, t.inizio - da);
            scriviRigheFinoA(INT_MAX);
            out += foglio.mid(t.inizio);
            return out;
        }
        if (t.nome != "row" || t.chiusura) {
            out += foglio.mid(da, t.fine - da);
            da = t.fine;
            continue;
        }
        out += foglio.mid(da, t.inizio - da);
        QByteArray tagRiga = foglio.mid(t.inizio, t.fine - t.inizio);
        const QByteArray r = Attributo(tagRiga, "r");
        // The r attribute is 1-based; riga is zero-based.
        const int riga = r.isEmpty() ? rigaPrecedente + 1 : r.toInt() - 1;
        rigaPrecedente = riga;
        scriviRigheFinoA(riga);
        const std::map<int, QByteArray>* scritte = nullptr;
        if (prossimaRiga != celle.end() && prossimaRiga->first == riga) {
            scritte = &prossimaRiga->second;
            ++prossimaRiga;
            // The row's span of columns is only a hint, and would be wrong once cells are added: dropped.
            const QByteArray colonneRiga = Attributo(tagRiga, "spans");
            if (!colonneRiga.isEmpty())
                tagRiga.replace(" spans=\"" + colonneRiga + '"', "");
        }
        // The default iterator is never used when scritte is null: the loop below tests scritte
        // first.
        auto prossima = scritte ? scritte->begin() : std::map<int, QByteArray>::const_iterator();
        const auto scriviCelleFinoA = [&](int limite) {
            for (; scritte && prossima != scritte->end() && prossima->first < limite; ++prossima)
                if (prossima->second != "s")
                    ScriviCella(out, p, prossima->first, riga, colonne.stile(prossima->first), prossima->second);
        };
        // A self-closing row with writes is opened: `<row r="3"/>` becomes `<row r="3">`, followed
        // by the cells and `</row>`.
        if (t.vuoto) {
            if (!scritte) {
                out += tagRiga;
            } else {
                out += tagRiga.left(tagRiga.size() - 2) + '>';
                scriviCelleFinoA(INT_MAX);
                out += "</" + p + "row>";
            }
            da = t.fine;
            continue;
        }
        out += tagRiga;
        da = t.fine;
        int colonnaPrecedente = -1;
        // The cells of the row.
        while ((t = ProssimoTag(foglio, da)).inizio >= 0 && !(t.nome == "row" && t.chiusura)) {
            if (t.nome != "c" || t.chiusura) {
                out += foglio.mid(da, t.fine - da);
                da = t.fine;
                continue;
            }
            out += foglio.mid(da, t.inizio - da);
            const QByteArray tagCella = foglio.mid(t.inizio, t.fine - t.inizio);
            // A self-closing cell ends at its own tag, any other after </c>; one never closed runs
            // to the end of the part.
            qsizetype fineCella = t.fine;
            if (!t.vuoto) {
                Tag f;
                qsizetype k = t.fine;
                while ((f = ProssimoTag(foglio, k)).inizio >= 0 && !(f.nome == "c" && f.chiusura))
                    k = f.fine;
                fineCella = f.inizio < 0 ? foglio.size() : f.fine;
            }
            // A cell without an r attribute is taken as the one after the previous cell; the row
            // number in r is ignored in favour of the row's.
            int colonna = colonnaPrecedente + 1;
            int r2 = 0;
            const QByteArray ref = Attributo(tagCella, "r");
            if (!ref.isEmpty())
                CellaInIndiciB(ref, colonna, r2);
            colonnaPrecedente = colonna;
            scriviCelleFinoA(colonna);
            if (scritte && prossima != scritte->end() && prossima->first == colonna) {
                // The written value replaces the template's cell and keeps its style. Here an
                // empty text is still written, so the template's content is cleared.
                ScriviCella(out, p, colonna, riga, Attributo(tagCella, "s"), prossima->second);
                ++prossima;
            } else {
                // A cell that is not written is kept, minus any formula's cached result.
                CopiaCella(out, foglio.mid(t.inizio, fineCella - t.inizio));
            }
            da = fineCella;
        }
        if (t.inizio < 0)
            return QByteArray();
        out += foglio.mid(da, t.inizio - da);
        // Written cells right of the row's last template cell.
        scriviCelleFinoA(INT_MAX);
        out += foglio.mid(t.inizio, t.fine - t.inizio);
        da = t.fine;
    }
    // The sheet ended without closing sheetData.
    return QByteArray();
}

// Makes the workbook recalculate when opened, since written cells and dropped cached results leave
// formula values unknown. An existing calcPr gets fullCalcOnLoad set or added. Otherwise one is
// inserted before the first child of the workbook that must follow it, or before </workbook>.
QByteArray TScrittoreXlsx::RicalcoloAllApertura(const QByteArray& cartella)
{
    // calcPr follows these children of the workbook and precedes all the others.
    static const QList<QByteArray> prima = {"fileVersion",  "fileSharing",      "workbookPr",     "workbookProtection",
                                            "bookViews",    "sheets",           "functionGroups", "externalReferences",
                                            "definedNames", "AlternateContent", "absPath"};
    qsizetype da = 0;
    // profondita counts open elements; the workbook's own children are at depth 1.
    int profondita = 0;
    Tag t;
    while ((t = ProssimoTag(cartella, da)).inizio >= 0) {
        if (t.nome == "calcPr" && !t.chiusura) {
            QByteArray tag = cartella.mid(t.inizio, t.fine - t.inizio);
            const QByteArray valore = Attributo(tag, "fullCalcOnLoad");
            if (valore == "1" || valore == "true")
                return cartella;
            if (!valore.isEmpty())
                tag.replace("fullCalcOnLoad=\"" + valore + "\"", "fullCalcOnLoad=\"1\"");
            else
                tag.insert(tag.size() - (t.vuoto ? 2 : 1), " fullCalcOnLoad=\"1\"");
            return cartella.left(t.inizio) + tag + cartella.mid(t.fine);
        }
        const bool fineCartella = t.nome == "workbook" && t.chiusura;
        if (fineCartella || (profondita == 1 && !t.chiusura && !prima.contains(t.nome)))
            return cartella.left(t.inizio) + '<' + t.prefisso + "calcPr fullCalcOnLoad=\"1\"/>" +
                   cartella.mid(t.inizio);
        if (!t.vuoto)
            profondita += t.chiusura ? -1 : 1;
        da = t.fine;
    }
    // Without a closing workbook tag, the part is returned unchanged.
    return cartella;
}

// Works only after a successful apri. The sheet and workbook parts are read from the file at save
// time and merged with m_celle.
bool TScrittoreXlsx::salva(QString* errore)
{
    if (m_foglio.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Cartella di lavoro non aperta.");
        return false;
    }
    ZipPtr z = ApriZip(m_percorso, 0, errore);
    if (!z)
        return false;
    QByteArray foglio;
    QByteArray cartella;
    if (!LeggiParte(z.get(), m_foglio, foglio, errore) ||
        !LeggiParte(z.get(), QStringLiteral("xl/workbook.xml"), cartella, errore))
        return false;
    const QByteArray nuovoFoglio = CompilaFoglio(foglio, m_celle);
    if (nuovoFoglio.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Il foglio \"%1\" non è leggibile.").arg(m_foglio);
        return false;
    }
    const QByteArray nuovaCartella = RicalcoloAllApertura(cartella);
    // The buffers must outlive zip_close, which writes them.
    const std::pair<QString, const QByteArray*> parti[] = {{m_foglio, &nuovoFoglio},
                                                           {QStringLiteral("xl/workbook.xml"), &nuovaCartella}};
    for (const auto& [nome, dati] : parti) {
        // Removed and added anew: libzip keeps a replaced entry's compression settings, and the level below would
        // not apply.
        const QByteArray nomeZip = nome.toUtf8();
        const zip_int64_t vecchio = zip_name_locate(z.get(), nomeZip.constData(), 0);
        if (vecchio >= 0 && zip_delete(z.get(), zip_uint64_t(vecchio)) != 0) {
            if (errore)
                *errore = ErroreZip(z.get());
            return false;
        }
        // The last argument 0 means libzip does not free the buffer, so it stays owned by
        // nuovoFoglio or nuovaCartella.
        zip_source_t* sorgente = zip_source_buffer(z.get(), dati->constData(), zip_uint64_t(dati->size()), 0);
        const zip_int64_t indice =
            sorgente ? zip_file_add(z.get(), nomeZip.constData(), sorgente, ZIP_FL_ENC_UTF_8) : -1;
        if (indice < 0) {
            // The source is freed here only when adding failed; once added, the archive owns it.
            if (sorgente)
                zip_source_free(sorgente);
            if (errore)
                *errore = ErroreZip(z.get());
            return false;
        }
        // The fastest deflate level: a long list's sheet is megabytes of repetitive XML, which the default level
        // compresses hardly better at several times the cost.
        zip_set_file_compression(z.get(), zip_uint64_t(indice), ZIP_CM_DEFLATE, 1);
    }
    // libzip writes a new file beside the old and renames it: the workbook is replaced whole or not at all.
    if (zip_close(z.get()) != 0) {
        if (errore)
            *errore = ErroreZip(z.get());
        return false;
    }
    // A successful zip_close has already freed the archive, so the deleter must not discard it
    // again.
    z.release();
    return true;
}
