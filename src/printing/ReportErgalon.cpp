/*
 * Prints documents from an XML template of pages laid out in millimetres. Each page holds text,
 * picture, line and box objects at fixed rectangles. TModelloStampa parses the template into pages
 * and objects. TReportErgalon then fills named objects from "name=value" lines and substitutes
 * {Name} placeholders in the other texts. Impagina measures every text on the target device, lets
 * overfull or growing texts push the objects below them down, and splits a growing text across
 * extra pages. Disegna draws the result on a PDF writer or a printer. Pictures are shared through
 * a cache that persists for the whole run.
 */
#include "printing/ReportErgalon.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <QTextLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

namespace {
// Slack for every comparison of positions and heights in mm, so that rounding never moves an
// object to another row or page.
constexpr double Tolleranza = 0.01; // mm

// Any other word, or a missing attribute, reads as false.
bool Vero(QStringView v)
{
    return v == u"sì" || v == u"si" || v == u"1" || v == u"vero";
}

double Numero(const QXmlStreamAttributes& a, const char* nome, double predefinito, bool* ok)
{
    const QStringView v = a.value(QLatin1String(nome));
    if (v.isEmpty())
        return predefinito;
    bool letto = false;
    const double n = v.toDouble(&letto);
    if (!letto)
        *ok = false;
    return letto ? n : predefinito;
}

// Without attributes the text sits at the top left.
Qt::Alignment Allineamento(QStringView orizzontale, QStringView verticale)
{
    Qt::Alignment a = Qt::AlignLeft;
    if (orizzontale == u"centro")
        a = Qt::AlignHCenter;
    else if (orizzontale == u"destra")
        a = Qt::AlignRight;
    else if (orizzontale == u"giustificato")
        a = Qt::AlignJustify;
    if (verticale == u"centro")
        a |= Qt::AlignVCenter;
    else if (verticale == u"basso")
        a |= Qt::AlignBottom;
    else
        a |= Qt::AlignTop;
    return a;
}

// A picture on white: PDF/A-1 allows no transparency.
QImage SuBianco(const QImage& immagine);

// The pictures read once per run of the program (the logo is on every document, twice on a receipt): one decoded
// image, which the PDF also embeds once however often it is drawn. A file changed since is read again.
QImage Immagine(const QString& percorso)
{
    // Keyed by absolute path and stamped with the file's modification time. Once more than 32
    // pictures are held, the whole cache is emptied before the next one is stored.
    static QHash<QString, QPair<QDateTime, QImage>> letti;
    const QFileInfo info(percorso);
    if (!info.isFile())
        return QImage();
    const QDateTime modifica = info.lastModified();
    auto i = letti.find(info.absoluteFilePath());
    if (i == letti.end() || i->first != modifica) {
        if (letti.size() > 32)
            letti.clear();
        // Stored already flattened onto white, so every use gets the image that is valid for
        // PDF/A.
        i = letti.insert(info.absoluteFilePath(), qMakePair(modifica, SuBianco(QImage(percorso))));
    }
    return i->second;
}

QImage SuBianco(const QImage& immagine)
{
    // Opaque images are returned unchanged; only an alpha channel costs a repaint onto a white
    // RGB32 image of the same size.
    if (immagine.isNull() || !immagine.hasAlphaChannel())
        return immagine;
    QImage piatta(immagine.size(), QImage::Format_RGB32);
    piatta.fill(Qt::white);
    QPainter p(&piatta);
    p.drawImage(0, 0, immagine);
    return piatta;
}

// A text object's lines as laid out for a device: the layout (to draw them), each line's height in mm, and whether
// the box grows to hold them.
struct RigheTesto
{
    // Line positions and widths are in device pixels, while altezze are in mm (pixel height / k).
    // In totale, n < 0 means "to the end", and the range is clamped: with altezze {4,4,5},
    // totale(1,5) gives 9.
    std::unique_ptr<QTextLayout> layout;
    QList<double> altezze;
    bool cresce = false;
    double totale(int da = 0, int n = -1) const
    {
        double t = 0;
        const int fine = n < 0 ? int(altezze.size()) : std::min<int>(da + n, int(altezze.size()));
        for (int i = da; i < fine; ++i)
            t += altezze.at(i);
        return t;
    }
};

// The smallest size a text is shrunk to before its box grows instead: still readable on paper.
constexpr double PuntiMinimi = 6.0;

// Lays the text out in the font; true when every line fits the width without breaking a word.
bool Disponi(RigheTesto& r, const QString& t, const QFont& carattere, const TOggettoModello& o,
             QPaintDevice* dispositivo, double k, bool spezzaParole)
{
    // The usable width is the box width minus the indent on both sides, converted to pixels and at
    // least 1. When words may not be broken, a single word wider than the line makes
    // naturalTextWidth exceed the width (beyond half a pixel of slack), and the result is false.
    r.layout = std::make_unique<QTextLayout>(t, carattere, dispositivo);
    QTextOption opzioni(o.allineamento & Qt::AlignHorizontal_Mask);
    opzioni.setWrapMode(spezzaParole ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    r.layout->setTextOption(opzioni);
    const double larghezza = std::max(1.0, (o.rettangolo.width() - 2 * o.rientro) * k);
    double y = 0;
    bool entra = true;
    r.altezze.clear();
    r.layout->beginLayout();
    for (QTextLine riga = r.layout->createLine(); riga.isValid(); riga = r.layout->createLine()) {
        riga.setLineWidth(larghezza);
        // Lines are stacked from y = 0, so Disegna can shift them by the y of the first line it
        // draws.
        riga.setPosition(QPointF(0, y));
        y += riga.height();
        r.altezze << riga.height() / k;
        if (riga.naturalTextWidth() > larghezza + 0.5)
            entra = false;
    }
    r.layout->endLayout();
    return entra;
}

// A text that does not fit its fixed box is shrunk until it does (down to PuntiMinimi); one that would still not
// fit makes its box grow, as a growing box does: nothing is ever cut off.
RigheTesto Righe(const TOggettoModello& o, const QString& testo, QPaintDevice* dispositivo, double k)
{
    RigheTesto r;
    r.cresce = o.cresce;
    QString t = testo;
    // Every kind of line end becomes U+2028, which QTextLayout breaks on inside one paragraph.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', QChar::LineSeparator);
    if (o.cresce) {
        // A growing box is never shrunk: it is laid out once at its own size, breaking over-long
        // words anywhere.
        Disponi(r, t, o.carattere, o, dispositivo, k, true);
        return r;
    }
    // The inner height available for lines, plus slack.
    const double spazio = o.rettangolo.height() - 2 * o.rientro + Tolleranza;
    if (Disponi(r, t, o.carattere, o, dispositivo, k, false) && r.totale() <= spazio)
        return r;
    QFont carattere = o.carattere;
    // Steps down by half a point; a 10 pt text tries 9.5, 9, and so on down to 6.
    for (double punti = o.carattere.pointSizeF() - 0.5; punti >= PuntiMinimi - Tolleranza; punti -= 0.5) {
        carattere.setPointSizeF(punti);
        if (Disponi(r, t, carattere, o, dispositivo, k, false) && r.totale() <= spazio)
            return r;
    }
    // Not even the smallest size fits, so the text returns to its own size with word breaking, and
    // the box is marked as growing so that Impagina makes room for it.
    Disponi(r, t, o.carattere, o, dispositivo, k, true);
    r.cresce = true;
    return r;
}

double PxPerMm(const QPaintDevice* d)
{
    // For example, a 600 dpi PDF gives about 23.62 pixels per mm.
    return d->logicalDpiY() / 25.4;
}

// Sum over the grown objects' original bottoms that satisfy the test, the largest growth per bottom: objects side
// by side on one row push what is below them once, by the tallest.
template <typename F> double Spinta(const QMap<double, double>& crescite, F conta)
{
    // The map holds one entry per original bottom, already the maximum over the objects sharing
    // it, so a row of grown boxes is counted once.
    double s = 0;
    for (auto i = crescite.cbegin(); i != crescite.cend(); ++i)
        if (conta(i.key()))
            s += i.value();
    return s;
}
} // namespace

// >>> Template

bool TModelloStampa::Carica(const QString& percorso, QString* errore)
{
    // errore is written without a null check, so callers must pass a valid pointer. Relative
    // picture paths are later resolved against the template's own folder.
    QFile f(percorso);
    if (!f.exists()) {
        *errore = QStringLiteral("Il file ") + percorso + QStringLiteral(" non è stato trovato.");
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        *errore = QStringLiteral("Il file ") + percorso + QStringLiteral(" non può essere letto: ") + f.errorString();
        return false;
    }
    if (!CaricaDaTesto(f.readAll(), QFileInfo(percorso).absolutePath(), errore)) {
        *errore = QStringLiteral("Il modello ") + percorso + QStringLiteral(" non è valido: ") + *errore;
        return false;
    }
    return true;
}

bool TModelloStampa::CaricaDaTesto(const QByteArray& xml, const QString& cartella, QString* errore)
{
    // Reset before parsing; a failed parse can leave the pages read up to the error.
    m_cartella = cartella;
    m_pagine.clear();
    QXmlStreamReader r(xml);
    QFont base(QStringLiteral("DejaVu Sans"));
    // The same line breaks on paper, on screen and in the PDF: no hinting to the device's pixels (which also
    // spares running the fonts' hinting programs for every glyph).
    base.setHintingPreference(QFont::PreferNoHinting);
    base.setPointSizeF(10);
    bool numeriOk = true;
    // Adds the reader's line and column to the reason.
    const auto guasto = [&](const QString& testo) {
        *errore = testo + QStringLiteral(" (riga ") + QString::number(r.lineNumber()) + QStringLiteral(", colonna ") +
                  QString::number(r.columnNumber()) + u')';
        return false;
    };

    if (!r.readNextStartElement() || r.name() != u"modello")
        return guasto(QStringLiteral("manca l'elemento <modello>"));
    m_titolo = r.attributes().value(QLatin1String("titolo")).toString();
    if (r.attributes().hasAttribute(QLatin1String("carattere")))
        base.setFamily(r.attributes().value(QLatin1String("carattere")).toString());
    // The template-wide font size, 10 pt by default, which texts inherit unless they set "punti".
    base.setPointSizeF(Numero(r.attributes(), "punti", 10, &numeriOk));

    while (r.readNextStartElement()) {
        if (r.name() != u"pagina")
            return guasto(QStringLiteral("atteso <pagina>, trovato <") + r.name().toString() + u'>');
        TPaginaModello pagina;
        const QXmlStreamAttributes ap = r.attributes();
        // A page defaults to A4 portrait (210 × 297 mm) with 10 mm top and bottom margins.
        pagina.formato = QSizeF(Numero(ap, "larghezza", 210, &numeriOk), Numero(ap, "altezza", 297, &numeriOk));
        pagina.margineAlto = Numero(ap, "margine-alto", 10, &numeriOk);
        pagina.margineBasso = Numero(ap, "margine-basso", 10, &numeriOk);
        while (r.readNextStartElement()) {
            const QXmlStreamAttributes a = r.attributes();
            TOggettoModello o;
            o.nome = a.value(QLatin1String("nome")).toString();
            o.spessore = Numero(a, "spessore", 0.25, &numeriOk);
            o.cornice = Vero(a.value(QLatin1String("cornice")));
            o.rettangolo = QRectF(Numero(a, "x", 0, &numeriOk), Numero(a, "y", 0, &numeriOk),
                                  Numero(a, "larghezza", 0, &numeriOk), Numero(a, "altezza", 0, &numeriOk));
            if (r.name() == u"testo") {
                o.tipo = TTipoOggettoModello::Testo;
                o.carattere = base;
                if (a.hasAttribute(QLatin1String("carattere")))
                    o.carattere.setFamily(a.value(QLatin1String("carattere")).toString());
                o.carattere.setPointSizeF(Numero(a, "punti", base.pointSizeF(), &numeriOk));
                o.carattere.setBold(Vero(a.value(QLatin1String("grassetto"))));
                o.carattere.setItalic(Vero(a.value(QLatin1String("corsivo"))));
                o.carattere.setUnderline(Vero(a.value(QLatin1String("sottolineato"))));
                o.allineamento =
                    Allineamento(a.value(QLatin1String("allineamento")), a.value(QLatin1String("verticale")));
                // A framed text gets a 0.8 mm indent by default so the letters do not touch the
                // frame.
                o.rientro = Numero(a, "rientro", o.cornice ? 0.8 : 0.0, &numeriOk);
                o.cresce = Vero(a.value(QLatin1String("cresce")));
                // As in HTML: blanks and line ends of the file count as one blank; <a-capo/> breaks the line.
                const QChar acapo(0xE000);
                QString testo;
                // Collects character data up to this text's end tag. The end tag of <a-capo/>
                // matches nothing and is passed over; any other nested element is an error.
                while (!r.atEnd()) {
                    r.readNext();
                    if (r.isCharacters())
                        testo += r.text();
                    else if (r.isStartElement() && r.name() == u"a-capo")
                        testo += acapo;
                    else if (r.isStartElement())
                        return guasto(QStringLiteral("elemento <") + r.name().toString() +
                                      QStringLiteral("> non ammesso in un testo"));
                    else if (r.isEndElement() && r.name() == u"testo")
                        break;
                }
                // For example, "  Via\n Roma <a-capo/> 12 " simplifies to "Via Roma ␣12" (with the
                // marker in place of ␣), splits at the marker, and trims to "Via Roma\n12".
                QStringList righe = testo.simplified().split(acapo);
                for (QString& riga : righe)
                    riga = riga.trimmed();
                o.testo = righe.join(u'\n');
            } else if (r.name() == u"immagine") {
                o.tipo = TTipoOggettoModello::Immagine;
                o.testo = a.value(QLatin1String("file")).toString();
                if (!o.testo.isEmpty()) {
                    const QString percorso = QFileInfo(o.testo).isRelative() ? m_cartella + u'/' + o.testo : o.testo;
                    o.immagine = Immagine(percorso);
                }
                r.skipCurrentElement();
            } else if (r.name() == u"linea") {
                o.tipo = TTipoOggettoModello::Linea;
                // The rectangle keeps the direction from (x1,y1) to (x2,y2), so its height is
                // negative for a line drawn upward. x2 and y2 default to the start point.
                const double x1 = Numero(a, "x1", 0, &numeriOk), y1 = Numero(a, "y1", 0, &numeriOk);
                o.rettangolo =
                    QRectF(QPointF(x1, y1), QPointF(Numero(a, "x2", x1, &numeriOk), Numero(a, "y2", y1, &numeriOk)));
                r.skipCurrentElement();
            } else if (r.name() == u"riquadro") {
                o.tipo = TTipoOggettoModello::Riquadro;
                o.cornice = true;
                r.skipCurrentElement();
            } else {
                return guasto(QStringLiteral("elemento <") + r.name().toString() + QStringLiteral("> sconosciuto"));
            }
            // Checked once per object, so a bad number on this object or on its page is reported
            // at the end of this object.
            if (!numeriOk)
                return guasto(QStringLiteral("un numero non è scritto come numero (decimali con il punto)"));
            pagina.oggetti << o;
        }
        m_pagine << pagina;
    }
    // readNextStartElement also stops on malformed XML, so a parse error surfaces here rather than
    // as a short template.
    if (r.hasError())
        return guasto(r.errorString());
    if (m_pagine.isEmpty())
        return guasto(QStringLiteral("il modello non ha pagine"));
    return true;
}

// Objects with an empty name never match. The pointers point into m_pagine and remain valid until
// the template is loaded again.
QList<TOggettoModello*> TModelloStampa::oggetti(const QString& nome)
{
    QList<TOggettoModello*> trovati;
    for (TPaginaModello& p : m_pagine)
        for (TOggettoModello& o : p.oggetti)
            if (!o.nome.isEmpty() && o.nome == nome)
                trovati << &o;
    return trovati;
}

// <<< Template

TReportErgalon::TReportErgalon(const QString& percorsoModello, const QStringList& segnalibri)
{
    // Values are applied only to a template that loaded; otherwise m_ok stays false and m_errore
    // holds the reason.
    m_ok = m_modello.Carica(percorsoModello, &m_errore);
    if (m_ok)
        ApplicaSegnalibri(segnalibri);
}

TReportErgalon::~TReportErgalon() = default;

// Splits each line at its first '=': "Nome=A=B" gives Nome the value "A=B". A line without '=', or
// one that starts with it, is skipped.
void TReportErgalon::ApplicaSegnalibri(const QStringList& segnalibri)
{
    for (const QString& riga : segnalibri) {
        const qsizetype uguale = riga.indexOf(u'=');
        if (uguale > 0)
            ApplicaSegnalibro(riga.mid(uguale + 1), riga.left(uguale));
    }
}

void TReportErgalon::ApplicaSegnalibro(const QString& valore, const QString& nome)
{
    for (TOggettoModello* o : m_modello.oggetti(nome)) {
        if (o->tipo == TTipoOggettoModello::Testo) {
            o->testo = valore;
            // riempito keeps TestoOggetto from substituting placeholders inside a value that
            // happens to contain braces.
            o->riempito = true;
        } else if (o->tipo == TTipoOggettoModello::Immagine && nome == QStringLiteral("bkLogo")) {
            // A logo that cannot be read records the reason in m_errore, but m_ok stays true, so
            // the document still prints with the template's own picture.
            const QImage immagine = Immagine(valore);
            if (immagine.isNull())
                m_errore = QStringLiteral("L'immagine ") + valore + QStringLiteral(" non può essere letta.");
            else
                o->immagine = immagine;
        }
    }
}

QStringList TReportErgalon::SegnalibriSenzaPosto(const QStringList& segnalibri) const
{
    QSet<QString> nomi;
    for (const TPaginaModello& p : m_modello.pagine())
        for (const TOggettoModello& o : p.oggetti)
            if (!o.nome.isEmpty() && (o.tipo == TTipoOggettoModello::Testo || o.tipo == TTipoOggettoModello::Immagine))
                nomi.insert(o.nome);
    QStringList senzaPosto;
    for (const QString& riga : segnalibri) {
        // With no '=' in the line, left(-1) takes the whole line as the name. Each name is
        // reported once.
        const QString nome = riga.left(riga.indexOf(u'='));
        if (!nome.isEmpty() && !nomi.contains(nome) && !senzaPosto.contains(nome))
            senzaPosto << nome;
    }
    return senzaPosto;
}

void TReportErgalon::ImpostaSegnaposti(const QHash<QString, QString>& valori)
{
    m_segnaposti = valori;
}

// Filled texts and texts without a brace come back unchanged; otherwise each {key} of m_segnaposti
// is replaced.
QString TReportErgalon::TestoOggetto(const TOggettoModello& o) const
{
    if (o.riempito || !o.testo.contains(u'{'))
        return o.testo;
    QString t = o.testo;
    for (auto i = m_segnaposti.cbegin(); i != m_segnaposti.cend(); ++i)
        t.replace(u'{' + i.key() + u'}', i.value());
    return t;
}

QList<TPaginaPosata> TReportErgalon::Impagina(QPaintDevice* dispositivo) const
{
    const double k = PxPerMm(dispositivo);
    QList<TPaginaPosata> uscita;
    for (const TPaginaModello& pagina : m_modello.pagine()) {
        // What each text needs, measured once: the growth of each original bottom pushes what lies below it.
        QHash<const TOggettoModello*, QList<double>> misure;
        QSet<const TOggettoModello*> crescenti; // growing boxes, and fixed ones whose text would not fit
        QMap<double, double> crescite;
        for (const TOggettoModello& o : pagina.oggetti) {
            if (o.tipo != TTipoOggettoModello::Testo)
                continue;
            // Measured once on this device. Disegna measures again with the same inputs, so the
            // line breaks it draws match the ones placed here.
            const RigheTesto righe = Righe(o, TestoOggetto(o), dispositivo, k);
            misure.insert(&o, righe.altezze);
            if (righe.cresce)
                crescenti.insert(&o);
            // For example, a 10 mm box with a 0.8 mm indent whose lines need 12 mm gives 12 + 1.6
            // − 10 = 3.6 mm of growth at its bottom.
            const double delta = righe.totale() + 2 * o.rientro - o.rettangolo.height();
            if (righe.cresce && delta > Tolleranza) {
                double& c = crescite[o.rettangolo.bottom()];
                c = std::max(c, delta);
            }
        }
        QList<const TOggettoModello*> ordinati;
        for (const TOggettoModello& o : pagina.oggetti)
            ordinati << &o;
        // Ordered top to bottom, then left to right when tops match within the slack. The sort is
        // stable, so ties keep template order. The walk below relies on this order, since scarto
        // only ever grows.
        std::stable_sort(ordinati.begin(), ordinati.end(), [](const auto* a, const auto* b) {
            const QRectF ra = a->rettangolo.normalized(), rb = b->rettangolo.normalized();
            return ra.top() < rb.top() - Tolleranza ||
                   (std::abs(ra.top() - rb.top()) <= Tolleranza && ra.left() < rb.left());
        });

        const double alto = pagina.margineAlto;
        const double limite = pagina.formato.height() - pagina.margineBasso;
        uscita << TPaginaPosata{pagina.formato, {}};
        bool continuazione = false;
        double scarto = 0; // logical position - position on the current output page
        for (const TOggettoModello* o : ordinati) {
            const QRectF originale = o->rettangolo.normalized();
            // Each object moves down by the growth of every bottom at or above its top. For
            // example, a text ending at 50 mm that grows by 3.6 mm moves an object at 60 mm to
            // 63.6 mm.
            QRectF r = o->rettangolo.translated(
                0, Spinta(crescite, [&](double fondo) { return fondo <= originale.top() + Tolleranza; }));
            // A frame or an upright line around growing texts stretches with them.
            if (o->tipo == TTipoOggettoModello::Riquadro ||
                (o->tipo == TTipoOggettoModello::Linea && originale.height() > Tolleranza)) {
                // Only growth whose bottom lies strictly inside the frame or line's span stretches
                // it; growth above its top has already moved it.
                const double allunga = Spinta(crescite, [&](double fondo) {
                    return fondo > originale.top() + Tolleranza && fondo <= originale.bottom() + Tolleranza;
                });
                // An upward line ends at its top, so the top is what stretches.
                if (o->tipo == TTipoOggettoModello::Linea && o->rettangolo.height() < 0)
                    r.setTop(r.top() - allunga);
                else
                    r.setBottom(r.bottom() + allunga);
            }
            const QList<double> altezze = misure.value(o);
            double altezzaTesto = 0;
            for (const double h : altezze)
                altezzaTesto += h;
            const bool cresce = crescenti.contains(o);
            if (o->tipo == TTipoOggettoModello::Testo && cresce)
                r.setHeight(std::max(r.height(), altezzaTesto + 2 * o->rientro));

            const double logica = r.normalized().top();
            // scarto maps the template's continuous position onto the current output page; objects
            // that continue onto a later page start no higher than its top margin.
            double y = logica - scarto;
            if (continuazione && y < alto)
                y = alto;
            const double altezza = r.normalized().height();
            // An object fits when its bottom is within the bottom margin. A picture, line or box
            // already at the top of a page is placed even if taller, so that it cannot open a new
            // page again.
            if (y + altezza <= limite + Tolleranza ||
                (y <= alto + Tolleranza && o->tipo != TTipoOggettoModello::Testo)) {
                uscita.last().oggetti << TOggettoPosato{o, r.translated(0, y - logica), 0, -1};
                continue;
            }
            // The object moves whole to a new page, and scarto shifts the objects after it by the
            // same amount. For example, with logica 280 and a top margin of 10, scarto is 270, so
            // an object at 290 lands at 20.
            if (o->tipo != TTipoOggettoModello::Testo || !cresce || altezze.isEmpty()) {
                // Whole, on a new page.
                uscita << TPaginaPosata{pagina.formato, {}};
                continuazione = true;
                scarto = logica - alto;
                uscita.last().oggetti << TOggettoPosato{o, r.translated(0, alto - logica), 0, -1};
                continue;
            }
            // A growing text runs over: as many lines as fit on each page.
            int prima = 0;
            const int totale = int(altezze.size());
            while (true) {
                // The room left on this page for lines, after the indents.
                const double spazio = limite - y - 2 * o->rientro;
                int n = 0;
                double usato = 0;
                while (prima + n < totale && usato + altezze.at(prima + n) <= spazio + Tolleranza)
                    usato += altezze.at(prima + n++);
                if (prima + n == totale) {
                    // The last part is exactly as tall as its lines. The new scarto places the
                    // objects below right after where the text really ends, whether it ran longer
                    // or shorter than its logical box.
                    const double resto = usato + 2 * o->rientro;
                    uscita.last().oggetti << TOggettoPosato{o, QRectF(r.left(), y, r.width(), resto), prima, n};
                    scarto = logica + altezza - (y + resto);
                    break;
                }
                if (n == 0 && y <= alto + Tolleranza)
                    n = 1; // a line taller than a page still goes somewhere
                // With no line fitting below objects already on the page, the whole text starts on
                // the next page.
                if (n > 0)
                    uscita.last().oggetti << TOggettoPosato{o, QRectF(r.left(), y, r.width(), limite - y), prima, n};
                prima += n;
                uscita << TPaginaPosata{pagina.formato, {}};
                continuazione = true;
                y = alto;
            }
        }
    }
    return uscita;
}

bool TReportErgalon::Disegna(QPagedPaintDevice* dispositivo, QString* errore) const
{
    // Laid out for this very device, whose resolution fixes the measurements in pixels.
    const QList<TPaginaPosata> pagine = Impagina(dispositivo);
    const auto impostaFormato = [&](const QSizeF& formato) {
        dispositivo->setPageLayout(
            QPageLayout(QPageSize(formato, QPageSize::Millimeter),
                        formato.width() > formato.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
    };
    // The first format must be set before begin(), which starts the first page.
    if (!pagine.isEmpty())
        impostaFormato(pagine.first().formato);
    QPainter p;
    if (!p.begin(dispositivo)) {
        if (errore)
            *errore = QStringLiteral("Non è stato possibile scrivere la stampa.");
        return false;
    }
    const double k = PxPerMm(dispositivo);
    for (qsizetype n = 0; n < pagine.size(); ++n) {
        if (n > 0) {
            // A printer takes no new format while it prints: only a page of another size asks for one.
            if (pagine.at(n).formato != pagine.at(n - 1).formato)
                impostaFormato(pagine.at(n).formato);
            dispositivo->newPage();
        }
        for (const TOggettoPosato& posato : pagine.at(n).oggetti) {
            const TOggettoModello& o = *posato.oggetto;
            const QRectF r(posato.rettangolo.topLeft() * k, posato.rettangolo.size() * k);
            // Widths below 0.05 mm are raised to it. Square caps make lines close neatly at frame
            // corners.
            p.setPen(QPen(Qt::black, std::max(0.05, o.spessore) * k, Qt::SolidLine, Qt::SquareCap));
            p.setBrush(Qt::NoBrush);
            switch (o.tipo) {
            case TTipoOggettoModello::Linea:
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            case TTipoOggettoModello::Riquadro:
                p.drawRect(r);
                break;
            case TTipoOggettoModello::Immagine:
                if (!o.immagine.isNull()) {
                    // Kept in proportion, centred in its box.
                    QSizeF s = QSizeF(o.immagine.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRectF(r.center() - QPointF(s.width(), s.height()) / 2, s), o.immagine);
                }
                if (o.cornice)
                    p.drawRect(r);
                break;
            case TTipoOggettoModello::Testo: {
                if (o.cornice)
                    p.drawRect(r);
                const RigheTesto righe = Righe(o, TestoOggetto(o), dispositivo, k);
                const int totale = int(righe.altezze.size());
                // primaRiga and righe come from Impagina, with righe < 0 meaning the whole text;
                // both are clamped to the lines measured now.
                const int da = std::min(posato.primaRiga, totale);
                const int quante = posato.righe < 0 ? totale - da : std::min(posato.righe, totale - da);
                const double altezzaRighe = righe.totale(da, quante) * k;
                const double interno = r.height() - 2 * o.rientro * k;
                double y0 = r.top() + o.rientro * k;
                // Vertical alignment applies only to a text drawn whole with room to spare; a part
                // split across pages starts at the top.
                if (posato.righe < 0 && altezzaRighe < interno) {
                    if (o.allineamento & Qt::AlignVCenter)
                        y0 += (interno - altezzaRighe) / 2;
                    else if (o.allineamento & Qt::AlignBottom)
                        y0 += interno - altezzaRighe;
                }
                p.setPen(Qt::black);
                p.save();
                // A fixed box clips what does not fit rather than printing over its neighbours.
                if (!righe.cresce)
                    p.setClipRect(r);
                for (int i = da; i < da + quante; ++i) {
                    const QTextLine riga = righe.layout->lineAt(i);
                    // Subtracting the first drawn line's own y moves it to y0, and the following
                    // lines keep their spacing.
                    riga.draw(&p, QPointF(r.left() + o.rientro * k, y0 - righe.layout->lineAt(da).y()));
                }
                p.restore();
                break;
            }
            }
        }
    }
    p.end();
    return true;
}

bool TReportErgalon::SaveToPdf(const QString& percorso, QString* errore)
{
    // A template that failed to load reports its load error, and no file is created.
    if (!m_ok) {
        if (errore)
            *errore = m_errore;
        return false;
    }
    // Written aside and put in place when complete: a failure leaves no half file, an older file stays whole.
    QSaveFile file(percorso);
    // QSaveFile writes to a temporary file; if it is destroyed without commit(), as on the early
    // return below, the file already at percorso is left unchanged.
    if (!file.open(QIODevice::WriteOnly)) {
        if (errore)
            *errore = QStringLiteral("Il file ") + percorso + QStringLiteral(" non può essere scritto: ") +
                      file.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&file);
        // PDF/A-1b at 600 dpi. The document title comes from the template, or failing that from
        // the file's base name.
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setResolution(600);
        pdf.setTitle(m_modello.titolo().isEmpty() ? QFileInfo(percorso).completeBaseName() : m_modello.titolo());
        pdf.setCreator(QStringLiteral("Ergalon"));
        if (!Disegna(&pdf, errore))
            return false;
    }
    if (!file.commit()) {
        if (errore)
            *errore = QStringLiteral("Il file ") + percorso + QStringLiteral(" non può essere scritto: ") +
                      file.errorString();
        return false;
    }
    return true;
}

void TReportErgalon::Show(QWidget* parent)
{
    if (!m_ok)
        return;
    // The preview calls Stampa each time it repaints. An unloaded template shows nothing, and
    // drawing errors are not reported here.
    QPrintPreviewDialog anteprima(parent);
    anteprima.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima,
                     [this](QPrinter* stampante) { Stampa(*stampante); });
    anteprima.exec();
}

bool TReportErgalon::Stampa(QPrinter& stampante, QString* errore)
{
    if (!m_ok) {
        if (errore)
            *errore = m_errore;
        return false;
    }
    // Full page puts the painter's origin at the paper's corner, matching the millimetres of the
    // template rather than the printer's margins.
    stampante.setFullPage(true);
    return Disegna(&stampante, errore);
}
