#include "services/ScrittoreXlsx.h"

#include "services/Zip.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace {
// One tag of the worksheet's text. The part is machine-written XML: outside comments, CDATA and processing
// instructions every "<" opens a tag, and a ">" inside quotes belongs to an attribute value.
struct Tag
{
    qsizetype inizio = -1; // at "<"
    qsizetype fine = -1;   // after ">"
    QByteArray nome;       // local name, without prefix
    QByteArray prefisso;   // "x:" or empty
    bool chiusura = false; // </name>
    bool vuoto = false;    // <name/>
};

Tag ProssimoTag(const QByteArray& s, qsizetype da)
{
    Tag t;
    qsizetype i = s.indexOf('<', da);
    while (i >= 0) {
        if (s.mid(i, 4) == "<!--") {
            const qsizetype f = s.indexOf("-->", i);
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
    while (k < j && s.at(k) != ' ' && s.at(k) != '/' && s.at(k) != '\t' && s.at(k) != '\r' && s.at(k) != '\n')
        ++k;
    const QByteArray qualificato = s.mid(n, k - n);
    const qsizetype dp = qualificato.indexOf(':');
    t.nome = dp < 0 ? qualificato : qualificato.mid(dp + 1);
    t.prefisso = dp < 0 ? QByteArray() : qualificato.left(dp + 1);
    t.vuoto = s.at(j - 1) == '/';
    return t;
}

// The value of an attribute of a tag's text (without namespace prefix), empty when missing.
QByteArray Attributo(const QByteArray& tag, const QByteArray& nome)
{
    qsizetype i = 0;
    while ((i = tag.indexOf(nome, i)) >= 0) {
        const qsizetype dopo = i + nome.size();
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

// The digits of a row number, without a buffer of their own: a list writes one per cell.
void AggiungiIntero(QByteArray& out, long long n)
{
    char cifre[24];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, n).ptr;
    out.append(cifre, fine - cifre);
}

void AggiungiNomeCella(QByteArray& out, int colonna, int riga)
{
    char lettere[4];
    int n = 0;
    for (int c = colonna + 1; c > 0 && n < 4; c = (c - 1) / 26)
        lettere[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out.append(lettere[--n]);
    AggiungiIntero(out, riga + 1);
}

QByteArray NomeCella(int colonna, int riga)
{
    QByteArray nome;
    AggiungiNomeCella(nome, colonna, riga);
    return nome;
}

// A text as the UTF-8 of an XML element's content, appended in one pass: markup characters escaped, the control
// characters XML 1.0 does not allow and the non-characters U+FFFE/U+FFFF left out, a lone surrogate written as
// U+FFFD (as Qt's own encoder does).
void AggiungiTestoXml(QByteArray& out, QStringView testo)
{
    const qsizetype base = out.size();
    out.resize(base + 5 * testo.size()); // "&amp;" is the longest a UTF-16 unit can become
    char* d = out.data() + base;
    const char16_t* s = testo.utf16();
    const char16_t* const fine = s + testo.size();
    while (s < fine) {
        const char16_t u = *s++;
        if (u < 0x80) {
            if (u >= 0x20 && u != u'&' && u != u'<' && u != u'>') {
                *d++ = char(u);
            } else if (u == u'&') {
                d = std::copy_n("&amp;", 5, d);
            } else if (u == u'<') {
                d = std::copy_n("&lt;", 4, d);
            } else if (u == u'>') {
                d = std::copy_n("&gt;", 4, d);
            } else if (u == u'\t' || u == u'\n' || u == u'\r') {
                *d++ = char(u);
            } // other control characters are not allowed in XML 1.0
            continue;
        }
        char32_t c = u;
        if (QChar::isHighSurrogate(u) && s < fine && QChar::isLowSurrogate(*s))
            c = QChar::surrogateToUcs4(u, *s++);
        else if (QChar::isSurrogate(u))
            c = 0xFFFD;
        else if (u >= 0xFFFE)
            continue;
        if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
        } else {
            *d++ = char(0xF0 | (c >> 18));
            *d++ = char(0x80 | ((c >> 12) & 0x3F));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *d++ = char(0x80 | (c & 0x3F));
    }
    out.truncate(d - out.constData());
}

// The <c> element of a written cell; its style comes from the template's cell, else from its column. Appended
// piece by piece: a long list writes hundreds of thousands of cells.
void ScriviCella(QByteArray& out, QByteArrayView p, int colonna, int riga, QByteArrayView stile, QByteArrayView valore)
{
    const QByteArrayView contenuto = valore.sliced(1);
    out.append('<').append(p).append("c r=\"");
    AggiungiNomeCella(out, colonna, riga);
    out.append('"');
    if (!stile.isEmpty())
        out.append(" s=\"").append(stile).append('"');
    if (valore.front() == 'n') {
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
    out.append(" t=\"inlineStr\"><").append(p).append("is><").append(p);
    out.append(spazi ? QByteArrayView("t xml:space=\"preserve\">") : QByteArrayView("t>"));
    out.append(contenuto).append("</").append(p).append("t></").append(p).append("is></").append(p).append("c>");
}

// A template's cell copied as it is, but a formula's cached result dropped: it would be stale once the cells
// the formula reads are written.
void CopiaCella(QByteArray& out, const QByteArray& cella)
{
    if (cella.indexOf("<f") < 0 && cella.indexOf(":f") < 0) {
        out += cella;
        return;
    }
    qsizetype da = 0;
    Tag t = ProssimoTag(cella, 0); // the <c> itself
    da = t.fine;
    bool formula = false;
    qsizetype inizioV = -1;
    qsizetype fineV = -1;
    while ((t = ProssimoTag(cella, da)).inizio >= 0) {
        if (t.nome == "f" && !t.chiusura)
            formula = true;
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
    QByteArray senza = cella.left(inizioV) + cella.mid(fineV);
    // A formula giving text is marked t="str"; without its value the mark is kept (it only says the kind).
    out += senza;
}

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

bool LeggiParte(zip_t* z, const QString& parte, QByteArray& contenuto, QString* errore)
{
    if (!VoceZipPresente(z, parte)) {
        if (errore)
            *errore = QStringLiteral("Parte \"%1\" mancante nella cartella di lavoro.").arg(parte);
        return false;
    }
    return LeggiVoceZip(z, parte, contenuto, errore);
}

ZipPtr ApriZip(const QString& percorso, int modo, QString* errore)
{
    QString motivo;
    ZipPtr z = ApriArchivioZip(percorso, modo, &motivo);
    if (!z && errore)
        *errore = QStringLiteral("Impossibile aprire \"%1\": %2").arg(percorso, motivo);
    return z;
}
} // namespace

bool LeggiParteZip(const QString& pacchetto, const QString& parte, QByteArray& contenuto, QString* errore)
{
    ZipPtr z = ApriZip(pacchetto, ZIP_RDONLY, errore);
    return z && LeggiParte(z.get(), parte, contenuto, errore);
}

bool TScrittoreXlsx::apri(const QString& percorso, QString* errore)
{
    m_percorso = percorso;
    m_celle.clear();
    m_contenuti.clear();
    m_inOrdine = true;
    m_foglio.clear();
    m_nomeNuovoFoglio.clear();
    m_righeNuovoFoglio.clear();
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
            m_foglio = destinazione.startsWith(u'/') ? destinazione.mid(1) : QStringLiteral("xl/") + destinazione;
        }
    if (id.isEmpty() || m_foglio.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Il file \"%1\" non contiene fogli di lavoro.").arg(percorso);
        return false;
    }
    return true;
}

void TScrittoreXlsx::nuovaCella(int colonna, int riga)
{
    if (!m_celle.empty()) {
        const Cella& ultima = m_celle.back();
        if (riga < ultima.riga || (riga == ultima.riga && colonna <= ultima.colonna))
            m_inOrdine = false;
    }
    m_celle.push_back({riga, colonna, m_contenuti.size(), 0});
}

void TScrittoreXlsx::chiudiCella()
{
    Cella& c = m_celle.back();
    c.lunghezza = m_contenuti.size() - c.inizio;
}

void TScrittoreXlsx::scriviTesto(int colonna, int riga, QStringView testo)
{
    nuovaCella(colonna, riga);
    m_contenuti.append('s');
    AggiungiTestoXml(m_contenuti, testo);
    chiudiCella();
}

void TScrittoreXlsx::scriviNumero(int colonna, int riga, double numero)
{
    nuovaCella(colonna, riga);
    m_contenuti.append('n');
    // Whole numbers (the list's numbers and years) as their digits, which is what the general format with 15
    // digits gives them too; the rest through it.
    if (numero == std::trunc(numero) && std::fabs(numero) < 1e15 && !(numero == 0 && std::signbit(numero)))
        AggiungiIntero(m_contenuti, static_cast<long long>(numero));
    else
        m_contenuti.append(QByteArray::number(numero, 'g', 15));
    chiudiCella();
}

namespace {
// The worksheet with the cells written into it; celle is in order by row and column, one entry per cell, and
// each content lies in contenuti.
QByteArray Compila(const QByteArray& foglio, const std::vector<TScrittoreXlsx::Cella>& celle,
                   const QByteArray& contenuti)
{
    const auto valore = [&](std::size_t i) {
        return QByteArrayView(contenuti.constData() + celle[i].inizio, celle[i].lunghezza);
    };
    // An empty text in a new cell would only add bytes.
    const auto vuota = [&](std::size_t i) { return celle[i].lunghezza == 1 && contenuti.at(celle[i].inizio) == 's'; };
    const std::size_t n = celle.size();
    QByteArray out;
    // Everything in one buffer reserved up front: the tags around a cell are under 100 bytes with any prefix.
    out.reserve(foglio.size() + contenuti.size() + qsizetype(n) * 100);
    Colonne colonne;
    qsizetype da = 0;
    Tag t;
    // Up to <sheetData>: copied, noting the columns' styles and widening the used range.
    const int maxRiga = n == 0 ? -1 : celle.back().riga;
    int maxColonna = -1;
    for (const TScrittoreXlsx::Cella& c : celle)
        maxColonna = std::max(maxColonna, c.colonna);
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
            if (TScrittoreFoglio::CellaInIndici(dp < 0 ? ref : ref.left(dp), c0, r0) &&
                TScrittoreFoglio::CellaInIndici(dp < 0 ? ref : ref.mid(dp + 1), c1, r1)) {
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
    if (t.inizio < 0)
        return QByteArray(); // no sheet data: not a worksheet
    // Each written column's own style, looked up once rather than once a cell.
    std::vector<QByteArray> stileColonna(std::size_t(maxColonna + 1));
    for (int c = 0; c <= maxColonna; ++c)
        stileColonna[std::size_t(c)] = colonne.stile(c);
    const QByteArray p = t.prefisso;
    out += foglio.mid(da, t.inizio - da);
    std::size_t prossima = 0; // the first cell not yet written
    const auto scriviRigheFinoA = [&](int limite) {
        // New rows for the written rows the template lacks, before row `limite`, in order into the buffer.
        while (prossima < n && celle[prossima].riga < limite) {
            const int riga = celle[prossima].riga;
            out.append('<').append(p).append("row r=\"");
            AggiungiIntero(out, riga + 1);
            out.append("\">");
            for (; prossima < n && celle[prossima].riga == riga; ++prossima)
                if (!vuota(prossima))
                    ScriviCella(out, p, celle[prossima].colonna, riga,
                                stileColonna[std::size_t(celle[prossima].colonna)], valore(prossima));
            out.append("</").append(p).append("row>");
        }
    };
    if (t.vuoto) {
        out += '<' + p + "sheetData>";
        scriviRigheFinoA(INT_MAX);
        out += "</" + p + "sheetData>";
        out += foglio.mid(t.fine);
        return out;
    }
    out += foglio.mid(t.inizio, t.fine - t.inizio);
    da = t.fine;
    int rigaPrecedente = -1;
    while ((t = ProssimoTag(foglio, da)).inizio >= 0) {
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
        const int riga = r.isEmpty() ? rigaPrecedente + 1 : r.toInt() - 1;
        rigaPrecedente = riga;
        scriviRigheFinoA(riga);
        // The written cells of this row: [prossima, fineRiga).
        std::size_t fineRiga = prossima;
        while (fineRiga < n && celle[fineRiga].riga == riga)
            ++fineRiga;
        const bool scritte = fineRiga > prossima;
        if (scritte) {
            // The row's span of columns is only a hint, and would be wrong once cells are added: dropped.
            const QByteArray colonneRiga = Attributo(tagRiga, "spans");
            if (!colonneRiga.isEmpty())
                tagRiga.replace(" spans=\"" + colonneRiga + '"', "");
        }
        const auto scriviCelleFinoA = [&](int limite) {
            for (; prossima < fineRiga && celle[prossima].colonna < limite; ++prossima)
                if (!vuota(prossima))
                    ScriviCella(out, p, celle[prossima].colonna, riga,
                                stileColonna[std::size_t(celle[prossima].colonna)], valore(prossima));
        };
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
            qsizetype fineCella = t.fine;
            if (!t.vuoto) {
                Tag f;
                qsizetype k = t.fine;
                while ((f = ProssimoTag(foglio, k)).inizio >= 0 && !(f.nome == "c" && f.chiusura))
                    k = f.fine;
                fineCella = f.inizio < 0 ? foglio.size() : f.fine;
            }
            int colonna = colonnaPrecedente + 1;
            int r2 = 0;
            const QByteArray ref = Attributo(tagCella, "r");
            if (!ref.isEmpty())
                TScrittoreFoglio::CellaInIndici(ref, colonna, r2);
            colonnaPrecedente = colonna;
            scriviCelleFinoA(colonna);
            if (prossima < fineRiga && celle[prossima].colonna == colonna) {
                ScriviCella(out, p, colonna, riga, Attributo(tagCella, "s"), valore(prossima));
                ++prossima;
            } else {
                CopiaCella(out, foglio.mid(t.inizio, fineCella - t.inizio));
            }
            da = fineCella;
        }
        if (t.inizio < 0)
            return QByteArray();
        out += foglio.mid(da, t.inizio - da);
        scriviCelleFinoA(INT_MAX);
        out += foglio.mid(t.inizio, t.fine - t.inizio);
        da = t.fine;
    }
    return QByteArray();
}
} // namespace

QByteArray TScrittoreXlsx::CompilaFoglio(const QByteArray& foglio,
                                         const std::map<int, std::map<int, QByteArray>>& celle)
{
    std::vector<Cella> elenco;
    QByteArray contenuti;
    for (const auto& [r, riga] : celle)
        for (const auto& [c, valore] : riga) {
            elenco.push_back({r, c, contenuti.size(), valore.size()});
            contenuti += valore;
        }
    return Compila(foglio, elenco, contenuti);
}

QByteArray TScrittoreXlsx::RicalcoloAllApertura(const QByteArray& cartella)
{
    // calcPr follows these children of the workbook and precedes all the others.
    static const QList<QByteArray> prima = {"fileVersion",  "fileSharing",      "workbookPr",     "workbookProtection",
                                            "bookViews",    "sheets",           "functionGroups", "externalReferences",
                                            "definedNames", "AlternateContent", "absPath"};
    qsizetype da = 0;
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
    return cartella;
}

void TScrittoreXlsx::aggiungiFoglio(const QString& nome, const QList<QStringList>& righe)
{
    m_nomeNuovoFoglio = nome;
    m_righeNuovoFoglio = righe;
}

namespace {
const QByteArray TipoFoglio = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const QByteArray RelazioneFoglio = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";

// A worksheet of texts (inline strings) from A1.
QByteArray FoglioDiTesti(const QList<QStringList>& righe)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                   "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r < righe.size(); ++r) {
        x += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (int c = 0; c < righe.at(r).size(); ++c) {
            x += "<c r=\"" + NomeCella(c, r) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
            AggiungiTestoXml(x, righe.at(r).at(c));
            x += "</t></is></c>";
        }
        x += "</row>";
    }
    return x + "</sheetData></worksheet>";
}

// The parts that name a further sheet: the workbook's list of sheets, its relationships and the package's types.
// False when the workbook already has a sheet of that name, or its parts are not as expected.
bool AggiungiFoglioAlleParti(QByteArray& cartella, QByteArray& relazioni, QByteArray& tipi, const QString& nome,
                             const QByteArray& parte)
{
    QByteArray nomeXml;
    AggiungiTestoXml(nomeXml, nome);
    nomeXml.replace("\"", "&quot;");
    if (cartella.contains("name=\"" + nomeXml + "\""))
        return false;
    const qsizetype fineFogli = cartella.indexOf("</sheets>");
    const qsizetype fineRelazioni = relazioni.lastIndexOf("</Relationships>");
    const qsizetype fineTipi = tipi.lastIndexOf("</Types>");
    if (fineFogli < 0 || fineRelazioni < 0 || fineTipi < 0)
        return false;
    int id = 0;
    for (qsizetype i = cartella.indexOf("sheetId=\""); i >= 0; i = cartella.indexOf("sheetId=\"", i + 1))
        id = std::max(id, cartella.mid(i + 9, cartella.indexOf('"', i + 9) - i - 9).toInt());
    const QByteArray rid = "rIdErgalon" + QByteArray::number(id + 1);
    cartella.insert(fineFogli, "<sheet xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                               "name=\"" +
                                   nomeXml + "\" sheetId=\"" + QByteArray::number(id + 1) + "\" r:id=\"" + rid +
                                   "\"/>");
    relazioni.insert(fineRelazioni, "<Relationship Id=\"" + rid + "\" Type=\"" + RelazioneFoglio + "\" Target=\"" +
                                        parte.mid(3) + "\"/>");
    tipi.insert(fineTipi, "<Override PartName=\"/" + parte + "\" ContentType=\"" + TipoFoglio + "\"/>");
    return true;
}
} // namespace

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
    if (!m_inOrdine) {
        // Written out of order (or a cell twice): put in order, and the last writing of a cell is the one kept.
        std::stable_sort(m_celle.begin(), m_celle.end(), [](const Cella& a, const Cella& b) {
            return a.riga < b.riga || (a.riga == b.riga && a.colonna < b.colonna);
        });
        std::vector<Cella> uniche;
        uniche.reserve(m_celle.size());
        for (const Cella& c : m_celle)
            if (!uniche.empty() && uniche.back().riga == c.riga && uniche.back().colonna == c.colonna)
                uniche.back() = c;
            else
                uniche.push_back(c);
        m_celle = std::move(uniche);
        m_inOrdine = true;
    }
    const QByteArray nuovoFoglio = Compila(foglio, m_celle, m_contenuti);
    if (nuovoFoglio.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Il foglio \"%1\" non è leggibile.").arg(m_foglio);
        return false;
    }
    QByteArray nuovaCartella = RicalcoloAllApertura(cartella);
    // The buffers must outlive zip_close, which writes them.
    std::vector<std::pair<QString, const QByteArray*>> parti = {{m_foglio, &nuovoFoglio},
                                                                {QStringLiteral("xl/workbook.xml"), &nuovaCartella}};
    QByteArray relazioni;
    QByteArray tipi;
    QByteArray altroFoglio;
    if (!m_nomeNuovoFoglio.isEmpty()) {
        QByteArray parte = "xl/worksheets/sheetErgalon.xml";
        for (int n = 2; VoceZipPresente(z.get(), QString::fromUtf8(parte)); ++n)
            parte = "xl/worksheets/sheetErgalon" + QByteArray::number(n) + ".xml";
        if (!LeggiParte(z.get(), QStringLiteral("xl/_rels/workbook.xml.rels"), relazioni, errore) ||
            !LeggiParte(z.get(), QStringLiteral("[Content_Types].xml"), tipi, errore))
            return false;
        if (AggiungiFoglioAlleParti(nuovaCartella, relazioni, tipi, m_nomeNuovoFoglio, parte)) {
            altroFoglio = FoglioDiTesti(m_righeNuovoFoglio);
            parti.push_back({QString::fromUtf8(parte), &altroFoglio});
            parti.push_back({QStringLiteral("xl/_rels/workbook.xml.rels"), &relazioni});
            parti.push_back({QStringLiteral("[Content_Types].xml"), &tipi});
        }
    }
    // The fastest deflate level: a long list's sheet is megabytes of repetitive XML, which the default level
    // compresses hardly better at several times the cost.
    for (const auto& [nome, dati] : parti)
        if (!ScriviVoceZip(z.get(), nome, *dati, 1, errore))
            return false;
    // libzip writes a new file beside the old and renames it: the workbook is replaced whole or not at all.
    if (zip_close(z.get()) != 0) {
        if (errore)
            *errore = ErroreZip(z.get());
        return false;
    }
    z.release();
    return true;
}
