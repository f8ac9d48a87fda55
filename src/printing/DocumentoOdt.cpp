/*
 * Fills an OpenDocument text template and hands finished documents to LibreOffice for conversion
 * to PDF or printing. CompilaDocumentoOdt reads content.xml through LeggiContenuto, whose
 * BlanchiTraElementi keeps blanks between elements, and replaces {name} placeholders. It then
 * writes the values of "name=value" lines into bookmarks, user fields and logo frames, with
 * InserisciTesto turning line breaks, tabs and blank runs into the format's elements. The result
 * goes into a copy of the template beside the output, which is then renamed over it.
 * LeggiSegnalibriOdt reads bookmark texts back through TestoDi, the inverse of InserisciTesto.
 */
#include "printing/DocumentoOdt.h"

#include "services/Zip.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>

namespace {
const QString NsTesto = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString NsUfficio = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString NsDisegno = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString NsSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString NsXlink = QStringLiteral("http://www.w3.org/1999/xlink");
const QString NsManifesto = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
// Package entries: the document body, the manifest listing the package's parts, and the logo's
// path inside the package, which both the frames' image links and the manifest entry name.
const char* const Contenuto = "content.xml";
const char* const Manifesto = "META-INF/manifest.xml";
const char* const FileLogoNelDocumento = "Pictures/logo.png";
// The line name whose value is the logo's file path.
const QString RigaLogo = QStringLiteral("bkLogo");

bool Errore(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
    return false;
}

OpzioniLibreOffice Opzioni(int limiteSecondi, const TAnnullamento* annullamento)
{
    OpzioniLibreOffice o;
    o.limiteSecondi = limiteSecondi;
    o.annullamento = annullamento;
    return o;
}

QString MessaggioSenzaLibreOffice()
{
    return QStringLiteral("LibreOffice non è installato: il documento è stato compilato ma non può essere stampato né "
                          "convertito.");
}

// The text without what XML 1.0 cannot hold, which would make the whole document unreadable: control characters
// (but tab and line breaks), the non-characters U+FFFE/U+FFFF and halves of a surrogate pair without the other.
QString TestoXml(const QString& valore)
{
    QString testo;
    testo.reserve(valore.size());
    for (qsizetype i = 0; i < valore.size(); ++i) {
        const char16_t u = valore.at(i).unicode();
        // A high surrogate is kept only with a low one right after it, and both are copied
        // together; for example U+0001 or a lone U+D800 is dropped, while tab, newline and a full
        // pair pass.
        if (QChar::isHighSurrogate(u) && i + 1 < valore.size() && valore.at(i + 1).isLowSurrogate()) {
            testo += valore.at(i);
            testo += valore.at(++i);
        } else if ((u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && !QChar::isSurrogate(u) && u < 0xFFFE) {
            testo += valore.at(i);
        }
    }
    return testo;
}

// The value as document text before `prima`: line breaks, tabs and runs of blanks kept (the format collapses
// blanks that are written as they are).
void InserisciTesto(QDomDocument& doc, QDomNode genitore, const QDomNode& prima, const QString& valore)
{
    QString testo = TestoXml(valore);
    // CR LF and a lone CR each become one newline, so each break yields a single line-break
    // element.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString corrente;
    // scarica writes the plain text gathered so far as one text node before `prima`; every element
    // flushes it first, so text and elements keep their order.
    const auto scarica = [&] {
        if (!corrente.isEmpty())
            genitore.insertBefore(doc.createTextNode(corrente), prima);
        corrente.clear();
    };
    const auto elemento = [&](const char* nome) {
        scarica();
        return genitore.insertBefore(doc.createElementNS(NsTesto, QStringLiteral("text:") + QLatin1String(nome)), prima)
            .toElement();
    };
    // Example: "a  b" keeps the first blank as text and turns the second into <text:s
    // text:c="1"/>; a leading or trailing run becomes one counted element with the run's length.
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == u'\n') {
            elemento("line-break");
        } else if (c == u'\t') {
            elemento("tab");
        } else if (c == u' ' && (i == 0 || testo.at(i - 1) == u' ' || i + 1 == testo.size())) {
            // A blank at either end, or after another: counted, or the reader drops it.
            qsizetype n = 1;
            while (i + n < testo.size() && testo.at(i + n) == u' ')
                ++n;
            elemento("s").setAttributeNS(NsTesto, QStringLiteral("text:c"), QString::number(n));
            // Skips the rest of the run, already counted in n.
            i += n - 1;
        } else {
            corrente += c;
        }
    }
    scarica();
}

QList<QDomElement> Elementi(QDomDocument& doc, const char* nome)
{
    QList<QDomElement> e;
    // Matched by namespace and local name, in document order.
    const QDomNodeList l = doc.elementsByTagNameNS(NsTesto, QLatin1String(nome));
    for (int i = 0; i < l.size(); ++i)
        e << l.at(i).toElement();
    return e;
}

QString Nome(const QDomElement& e)
{
    return e.attributeNS(NsTesto, QStringLiteral("name"));
}

// The end of a range bookmark among the nodes after its start in the same paragraph; null when elsewhere.
QDomElement FineNelloStessoParagrafo(const QDomElement& inizio)
{
    // Only siblings are searched: an end nested in a span or placed in another paragraph is not
    // found, and the caller then inserts without removing anything.
    for (QDomNode n = inizio.nextSibling(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (!e.isNull() && e.namespaceURI() == NsTesto && e.localName() == u"bookmark-end" && Nome(e) == Nome(inizio))
            return e;
    }
    return QDomElement();
}

// Reads a node back as InserisciTesto writes it: line-break, tab and counted blanks become their
// characters, with a missing or sub-one count taken as one blank, and any other element yields its
// children's text in order.
QString TestoDi(const QDomNode& n)
{
    if (n.isText())
        return n.nodeValue();
    const QDomElement e = n.toElement();
    if (e.localName() == u"line-break")
        return QStringLiteral("\n");
    if (e.localName() == u"tab")
        return QStringLiteral("\t");
    if (e.localName() == u"s")
        return QString(qMax(1, e.attributeNS(NsTesto, QStringLiteral("c"), QStringLiteral("1")).toInt()), u' ');
    QString t;
    for (QDomNode f = n.firstChild(); !f.isNull(); f = f.nextSibling())
        t += TestoDi(f);
    return t;
}

// The parser drops text made only of blanks, and with it the blank between two bookmarks side by side ("2023
// CENTRO" printed "2023CENTRO"): after an element of a line, such blanks are written as the format's counted
// blank, which the parser keeps.
QByteArray BlanchiTraElementi(const QByteArray& xml)
{
    // Matches only space runs after a closing span or link, or after an empty bookmark, blank, tab
    // or break element, and just before another tag; for example `<text:bookmark text:name="A"/>
    // <text:bookmark .../>` gets `<text:s text:c="1"/>` in place of the space.
    static const QRegularExpression blanchi(
        QStringLiteral("(</text:span>|</text:a>|<text:(?:bookmark|bookmark-end|s|tab|line-break)\\b[^>]*/>)( +)(?=<)"));
    QString testo = QString::fromUtf8(xml);
    // Without a match the bytes are returned as they are, with no re-encoding.
    if (!testo.contains(blanchi))
        return xml;
    QString uscita;
    uscita.reserve(testo.size() + 256);
    qsizetype da = 0;
    for (auto i = blanchi.globalMatch(testo); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        // Copies through the end of the element before the blanks, then one counted blank stands
        // for the run, and `da` moves past it.
        uscita += QStringView(testo).mid(da, m.capturedEnd(1) - da);
        uscita += QStringLiteral("<text:s text:c=\"") + QString::number(m.capturedLength(2)) + QStringLiteral("\"/>");
        da = m.capturedEnd(2);
    }
    uscita += QStringView(testo).mid(da);
    return uscita.toUtf8();
}

bool LeggiContenuto(const QString& percorso, QDomDocument& doc, QString* errore)
{
    QString motivo;
    // Opened read-only: the template itself is never changed here.
    const ZipPtr p = ApriArchivioZip(percorso, ZIP_RDONLY, &motivo);
    if (!p)
        return Errore(errore,
                      QStringLiteral("Il documento ") + percorso + QStringLiteral(" non può essere aperto: ") + motivo);
    QByteArray xml;
    if (!LeggiVoceZip(p.get(), QString::fromLatin1(Contenuto), xml, &motivo))
        return Errore(errore, QStringLiteral("Il documento ") + percorso +
                                  QStringLiteral(" non è un testo OpenDocument (manca content.xml)."));
    QString messaggio;
    int riga = 0;
    // Parsed namespace-aware, since every lookup in this file goes by namespace URI.
    if (!doc.setContent(BlanchiTraElementi(xml), true, &messaggio, &riga))
        return Errore(errore, QStringLiteral("Il documento ") + percorso + QStringLiteral(" non è valido: ") +
                                  messaggio + QStringLiteral(" (riga ") + QString::number(riga) + u')');
    return true;
}

// A length of the format ("2.2cm", "17mm", "1in", "72pt") in centimetres; 0 when not understood.
double Centimetri(const QString& misura)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*([0-9.]+)\\s*(cm|mm|in|pt)\\s*$"));
    const QRegularExpressionMatch m = forma.match(misura);
    if (!m.hasMatch())
        return 0;
    const double valore = m.captured(1).toDouble();
    const QString unita = m.captured(2);
    // For example "17mm" gives 1.7, "1in" 2.54 and "72pt" 2.54; a negative value or another unit
    // does not match and gives 0.
    return unita == u"cm" ? valore : unita == u"mm" ? valore / 10 : unita == u"in" ? valore * 2.54 : valore * 2.54 / 72;
}

QString Misura(double centimetri)
{
    // Three decimals, always in centimetres, whatever unit the frame had.
    return QString::number(centimetri, 'f', 3) + QStringLiteral("cm");
}

// The frames that hold the practice's logo: named bkLogo, or bkLogo and a number (a second copy on the page).
QList<QDomElement> CorniciLogo(QDomDocument& doc)
{
    // For example bkLogo and bkLogo2 match, bkLogoA does not.
    static const QRegularExpression nome(QStringLiteral("^bkLogo[0-9]*$"));
    QList<QDomElement> cornici;
    const QDomNodeList l = doc.elementsByTagNameNS(NsDisegno, QStringLiteral("frame"));
    for (int i = 0; i < l.size(); ++i) {
        const QDomElement e = l.at(i).toElement();
        if (nome.match(e.attributeNS(NsDisegno, QStringLiteral("name"))).hasMatch())
            cornici << e;
    }
    return cornici;
}

// The logo as PNG for the package (a PNG file as it is, without decoding it again); empty when the file is not a
// readable picture.
QByteArray LogoPng(const QString& percorso, QSize& dimensioni)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray dati = file.readAll();
    QBuffer origine(&dati);
    origine.open(QIODevice::ReadOnly);
    QImageReader lettore(&origine);
    lettore.setAutoTransform(true);
    // A readable PNG with a size is stored byte for byte; any other readable format is decoded
    // once and saved as PNG.
    if (lettore.format() == "png" && lettore.canRead() && !lettore.size().isEmpty()) {
        dimensioni = lettore.size();
        return dati;
    }
    const QImage figura = lettore.read();
    if (figura.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !figura.save(&buffer, "PNG"))
        return {};
    dimensioni = figura.size();
    return png;
}

// Each logo frame shows the picture, as large as the frame allows with its proportions kept (the frame shrinks
// to the picture, so that a centred frame centres the picture); without a picture the frames are removed: no
// empty box, no broken image.
void PosaLogo(QDomDocument& doc, const QList<QDomElement>& cornici, const QSize& dimensioni, bool conFigura)
{
    for (QDomElement cornice : cornici) {
        if (!conFigura) {
            cornice.parentNode().removeChild(cornice);
            continue;
        }
        const double larghezza = Centimetri(cornice.attributeNS(NsSvg, QStringLiteral("width")));
        const double altezza = Centimetri(cornice.attributeNS(NsSvg, QStringLiteral("height")));
        if (larghezza > 0 && altezza > 0) {
            // Example: a 4 x 2 cm frame and a 400 x 100 picture give scale min(0.01, 0.02) = 0.01,
            // so the frame becomes 4.000 x 1.000 cm; a frame whose size is not understood keeps
            // its own.
            const double scala = std::min(larghezza / dimensioni.width(), altezza / dimensioni.height());
            cornice.setAttributeNS(NsSvg, QStringLiteral("svg:width"), Misura(dimensioni.width() * scala));
            cornice.setAttributeNS(NsSvg, QStringLiteral("svg:height"), Misura(dimensioni.height() * scala));
        }
        // Whatever the template put in the frame is replaced by the one image.
        while (!cornice.firstChild().isNull())
            cornice.removeChild(cornice.firstChild());
        QDomElement figura = doc.createElementNS(NsDisegno, QStringLiteral("draw:image"));
        // Every frame links to the same package entry, which CompilaDocumentoOdt writes once.
        figura.setAttributeNS(NsXlink, QStringLiteral("xlink:href"), QLatin1String(FileLogoNelDocumento));
        figura.setAttributeNS(NsXlink, QStringLiteral("xlink:type"), QStringLiteral("simple"));
        figura.setAttributeNS(NsXlink, QStringLiteral("xlink:show"), QStringLiteral("embed"));
        figura.setAttributeNS(NsXlink, QStringLiteral("xlink:actuate"), QStringLiteral("onLoad"));
        cornice.appendChild(figura);
    }
}

// The package's list of parts with the logo in it (once).
bool ManifestoConLogo(QByteArray& xml)
{
    QDomDocument doc;
    // False only when the manifest cannot be parsed; an existing entry for the logo leaves the
    // bytes unchanged.
    if (!doc.setContent(xml, true))
        return false;
    const QDomNodeList voci = doc.elementsByTagNameNS(NsManifesto, QStringLiteral("file-entry"));
    for (int i = 0; i < voci.size(); ++i)
        if (voci.at(i).toElement().attributeNS(NsManifesto, QStringLiteral("full-path")) ==
            QLatin1String(FileLogoNelDocumento))
            return true;
    QDomElement voce = doc.createElementNS(NsManifesto, QStringLiteral("manifest:file-entry"));
    voce.setAttributeNS(NsManifesto, QStringLiteral("manifest:full-path"), QLatin1String(FileLogoNelDocumento));
    voce.setAttributeNS(NsManifesto, QStringLiteral("manifest:media-type"), QStringLiteral("image/png"));
    doc.documentElement().appendChild(voce);
    // Rewritten without indentation.
    xml = doc.toByteArray(-1);
    return true;
}

// A user field declared with a line's name takes its value, and so shows it wherever the document uses the field
// (a heading on every page: a bookmark name may appear only once in a document, a field any number of times).
void CompilaCampi(QDomDocument& doc, const QHash<QString, QString>& valori, QSet<QString>& trovati)
{
    for (QDomElement campo : Elementi(doc, "user-field-decl")) {
        const auto v = valori.constFind(Nome(campo));
        if (v == valori.cend())
            continue;
        trovati.insert(v.key());
        // The declaration is made a string field so the value shows as text.
        campo.setAttributeNS(NsUfficio, QStringLiteral("office:value-type"), QStringLiteral("string"));
        campo.setAttributeNS(NsUfficio, QStringLiteral("office:string-value"), TestoXml(*v));
    }
    // The text a reader shows before it works the fields out.
    for (QDomElement uso : Elementi(doc, "user-field-get")) {
        const auto v = valori.constFind(Nome(uso));
        if (v == valori.cend())
            continue;
        while (!uso.firstChild().isNull())
            uso.removeChild(uso.firstChild());
        uso.appendChild(doc.createTextNode(TestoXml(*v)));
    }
}

} // namespace

// Order: placeholders, then range bookmarks, point bookmarks, user fields and logo frames; the
// output file is replaced only after the whole package has been written.
bool CompilaDocumentoOdt(const QString& modello, const QString& uscita, const QStringList& segnalibri,
                         const QHash<QString, QString>& segnaposti, QString* errore, QStringList* senzaPosto)
{
    if (!QFileInfo(modello).isFile())
        return Errore(errore, QStringLiteral("Il file ") + modello + QStringLiteral(" non è stato trovato."));
    QDomDocument doc;
    if (!LeggiContenuto(modello, doc, errore))
        return false;

    // The template's own texts first, so that no value is read as a place.
    if (!segnaposti.isEmpty()) {
        // Depth-first walk with an explicit stack over every node; a placeholder matches only when
        // `{name}` lies whole in one text node.
        QList<QDomNode> daVedere = {doc.documentElement()};
        while (!daVedere.isEmpty()) {
            QDomNode n = daVedere.takeLast();
            if (n.isText() && n.nodeValue().contains(u'{')) {
                QString t = n.nodeValue();
                for (auto i = segnaposti.cbegin(); i != segnaposti.cend(); ++i)
                    t.replace(u'{' + i.key() + u'}', TestoXml(i.value()));
                n.setNodeValue(t);
            }
            for (QDomNode f = n.firstChild(); !f.isNull(); f = f.nextSibling())
                daVedere << f;
        }
    }
    QHash<QString, QString> valori;
    for (const QString& riga : segnalibri) {
        // For example "bkSocieta=CENTRO" gives key bkSocieta and value CENTRO; a line with no name
        // before '=' is ignored.
        const qsizetype uguale = riga.indexOf(u'=');
        if (uguale > 0)
            valori.insert(riga.left(uguale), riga.mid(uguale + 1)); // a later line overwrites an earlier one
    }
    QSet<QString> trovati;
    for (const QDomElement& inizio : Elementi(doc, "bookmark-start")) {
        const auto v = valori.constFind(Nome(inizio));
        if (v == valori.cend())
            continue;
        trovati.insert(v.key());
        // With a matching end in the paragraph, the old text between start and end is removed and
        // the value takes its place; otherwise the value goes right after the start.
        const QDomElement fine = FineNelloStessoParagrafo(inizio);
        if (fine.isNull()) {
            InserisciTesto(doc, inizio.parentNode(), inizio.nextSibling(), *v);
            continue;
        }
        while (inizio.nextSibling() != fine)
            inizio.parentNode().removeChild(inizio.nextSibling());
        InserisciTesto(doc, inizio.parentNode(), fine, *v);
    }
    for (const QDomElement& punto : Elementi(doc, "bookmark")) {
        const auto v = valori.constFind(Nome(punto));
        if (v != valori.cend()) {
            trovati.insert(v.key());
            // A point bookmark has no end: the value is inserted after it and the bookmark stays.
            InserisciTesto(doc, punto.parentNode(), punto.nextSibling(), *v);
        }
    }
    CompilaCampi(doc, valori, trovati);

    QByteArray logo;
    QSize dimensioni;
    const QList<QDomElement> cornici = CorniciLogo(doc);
    // Logo frames with no logo line, or with a file that is not a readable picture, are removed.
    if (!cornici.isEmpty()) {
        const auto v = valori.constFind(RigaLogo);
        if (v != valori.cend()) {
            trovati.insert(RigaLogo);
            logo = LogoPng(*v, dimensioni);
        }
        PosaLogo(doc, cornici, dimensioni, !logo.isEmpty());
    }
    if (senzaPosto) {
        // Lists the names of lines that found no bookmark, field or frame, in the lines' order and
        // each once.
        senzaPosto->clear();
        for (const QString& riga : segnalibri) {
            const QString nome = riga.left(riga.indexOf(u'='));
            if (!nome.isEmpty() && !trovati.contains(nome) && !senzaPosto->contains(nome))
                *senzaPosto << nome;
        }
    }

    // Built beside the output and put in its place when complete.
    const QString temporaneo = uscita + QStringLiteral(".parziale");
    // A partial file left by an earlier run is removed first.
    QFile::remove(temporaneo);
    if (!QFile::copy(modello, temporaneo))
        return Errore(errore, QStringLiteral("Il file ") + uscita + QStringLiteral(" non può essere scritto."));
    // Owner read and write, so the copy can be opened for writing even when the template is
    // read-only.
    QFile::setPermissions(temporaneo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // The buffers must live until the package is written, at zip_close.
        const QByteArray contenuto = doc.toByteArray(-1);
        QByteArray manifesto;
        QString motivo;
        ZipPtr p = ApriArchivioZip(temporaneo, 0, &motivo);
        bool scritto = p && ScriviVoceZip(p.get(), QString::fromLatin1(Contenuto), contenuto, 0, &motivo);
        // Only with a logo is the manifest read, given the logo's entry and written back, and the
        // picture added.
        if (scritto && !logo.isEmpty()) {
            scritto = LeggiVoceZip(p.get(), QString::fromLatin1(Manifesto), manifesto, &motivo);
            if (scritto && !ManifestoConLogo(manifesto)) {
                motivo = QStringLiteral("il manifesto del modello non è leggibile.");
                scritto = false;
            }
            scritto = scritto && ScriviVoceZip(p.get(), QString::fromLatin1(Manifesto), manifesto, 0, &motivo) &&
                      ScriviVoceZip(p.get(), QString::fromLatin1(FileLogoNelDocumento), logo, 0, &motivo);
        }
        if (scritto && zip_close(p.get()) != 0) {
            motivo = ErroreZip(p.get());
            scritto = false;
        } else if (scritto) {
            // After a successful zip_close the handle must not be freed again, so the pointer lets
            // it go.
            p.release(); // closed and written
        }
        if (!scritto) {
            // On failure the handle is dropped and the partial file removed, leaving any earlier
            // output untouched.
            p.reset();
            QFile::remove(temporaneo);
            return Errore(errore,
                          QStringLiteral("Il file ") + uscita + QStringLiteral(" non può essere scritto: ") + motivo);
        }
    }
    // The old output is removed before the rename takes its name.
    QFile::remove(uscita);
    if (!QFile::rename(temporaneo, uscita)) {
        QFile::remove(temporaneo);
        return Errore(errore, QStringLiteral("Il file ") + uscita + QStringLiteral(" non può essere scritto."));
    }
    return true;
}

QHash<QString, QString> LeggiSegnalibriOdt(const QString& percorso, QString* errore)
{
    QHash<QString, QString> testi;
    QDomDocument doc;
    if (!LeggiContenuto(percorso, doc, errore))
        return testi;
    for (const QDomElement& inizio : Elementi(doc, "bookmark-start")) {
        QString t;
        const QDomElement fine = FineNelloStessoParagrafo(inizio);
        for (QDomNode n = inizio.nextSibling(); !fine.isNull() && n != fine; n = n.nextSibling())
            t += TestoDi(n);
        testi.insert(Nome(inizio), t);
    }
    for (const QDomElement& punto : Elementi(doc, "bookmark"))
        testi.insert(Nome(punto), QString());
    return testi;
}

bool ConvertiInPdfConLibreOffice(const QString& documento, const QString& cartella, int limiteSecondi, QString* errore,
                                 const TAnnullamento* annullamento)
{
    if (ProgrammaLibreOffice().isEmpty())
        return Errore(errore, MessaggioSenzaLibreOffice());
    // The PDF takes the document's complete base name in the given folder, for example lettera.odt
    // gives lettera.pdf.
    const QString pdf = QDir(cartella).filePath(QFileInfo(documento).completeBaseName() + QStringLiteral(".pdf"));
    if (EseguiLibreOffice(
            {QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), cartella, documento},
            Opzioni(limiteSecondi, annullamento), errore) != TEsitoLibreOffice::Riuscito) {
        QFile::remove(pdf); // what a stopped conversion may have left half written
        return false;
    }
    if (!QFileInfo::exists(pdf))
        return Errore(errore, QStringLiteral("LibreOffice non ha scritto ") + pdf + u'.');
    return true;
}

bool StampaConLibreOffice(const QString& documento, int copie, int limiteSecondi, QString* errore,
                          const TAnnullamento* annullamento)
{
    if (ProgrammaLibreOffice().isEmpty())
        return Errore(errore, MessaggioSenzaLibreOffice());
    // At least one copy is printed; each copy is a separate run, and the first failure stops the
    // rest with its reason.
    for (int i = 0; i < std::max(1, copie); ++i)
        if (EseguiLibreOffice({QStringLiteral("-p"), documento}, Opzioni(limiteSecondi, annullamento), errore) !=
            TEsitoLibreOffice::Riuscito)
            return false;
    return true;
}
