// The report engine: the shipped templates written as PDF and read back, growth and pages, faulty templates.
#include "expiry/LettereScadenze.h"
#include "printing/Modelli.h"
#include "printing/ReportErgalon.h"
#include "printing/Segnalibri.h"
#include "rules/AvvisiNonIdoneita.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

// Each slot is one test function; the `_data` slots feed rows to the function of the same name,
// and every function builds its own temporary folder, so nothing carries over between them.
class TestReportErgalon : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any test function.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void valoriNeiLoroOggetti_data();
    void valoriNeiLoroOggetti();
    void crescita();
    void nienteTagliato();
    void paginazione_data();
    void paginazione();
    void modelliGuasti_data();
    void modelliGuasti();
    void certificatoComeImmagine();
    void installazioneModelli();
    void anteprima();
};

namespace {
constexpr double PuntiPerMm = 72.0 / 25.4;

// One word as pdftotext reports it, kept in the same millimetre units as the engine's laid-out
// boxes, so the two can be compared directly.
struct Parola
{
    // Counts from 0, in the order the `<page` elements appear in pdftotext's output.
    int pagina;
    QRectF rettangolo; // mm
    QString testo;
};

// The words of a PDF with their boxes (pdftotext -bbox), in mm.
QList<Parola> ParoleDelPdf(const QString& pdf, QString* errore)
{
    // Runs synchronously. Callers treat an empty result as failure, so a PDF with no words fails
    // as well, but with an empty message.
    QProcess p;
    // The final "-" sends the bbox XHTML to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // A run still going after 60 s, or a nonzero exit code, yields no words; `errore` then gets
    // whatever pdftotext wrote to stderr.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *errore = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    QList<Parola> parole;
    // Starts at -1 so that the first `<page` line brings it to 0.
    int pagina = -1;
    // Static, so it is compiled once for every call. The word text is captured raw, with no entity
    // decoding, which is why callers match some words with `endsWith`.
    static const QRegularExpression riga(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // Assumes one word element per line of output, as pdftotext -bbox writes them.
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        // The page count is bumped before matching, so words that follow a `<page` line belong to
        // that page.
        if (l.contains(QStringLiteral("<page ")))
            ++pagina;
        const auto m = riga.match(l);
        if (m.hasMatch())
            parole << Parola{pagina,
                             QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) / PuntiPerMm,
                                    QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) / PuntiPerMm),
                             m.captured(5)};
    }
    return parole;
}

// The shipped templates live in the Qt resources under this prefix.
QString Modello(const QString& nome)
{
    return QStringLiteral(":/ergalon/prototipi/") + nome;
}

// A template written to a file, for the engine to load.
QString ScriviModello(const QTemporaryDir& dir, const QByteArray& xml)
{
    // The engine loads templates from a path, not from bytes, so the XML goes to disk first. The
    // name is fixed, so a second call in the same folder overwrites the first file.
    const QString percorso = dir.filePath(QStringLiteral("prova.xml"));
    QFile f(percorso);
    f.open(QIODevice::WriteOnly);
    f.write(xml);
    return percorso;
}

// The objects of a name as laid out, with their page.
QList<QPair<int, TOggettoPosato>> Posati(const QList<TPaginaPosata>& pagine, const QString& nome)
{
    // Pages are numbered from 0 in layout order, and results keep page-then-object order, so
    // `value(0)` is the first occurrence. An empty `nome` matches unnamed objects, such as frames.
    QList<QPair<int, TOggettoPosato>> trovati;
    for (int p = 0; p < pagine.size(); ++p)
        for (const TOggettoPosato& o : pagine.at(p).oggetti)
            if (o.oggetto->nome == nome)
                trovati << qMakePair(p, o);
    return trovati;
}
} // namespace

void TestReportErgalon::valoriNeiLoroOggetti_data()
{
    // One row per prototype, named after its template file.
    QTest::addColumn<QString>("modello");
    for (int t = 0; t < NumeroPrototipi; ++t)
        QTest::newRow(qPrintable(PrototipoStampa(TTipo_Prototipi(t)).modello))
            << PrototipoStampa(TTipo_Prototipi(t)).modello;
}

// Every named text object of a shipped template gets a value of its own; the PDF, read back as text, holds each
// value inside the box where the engine laid its object out, on its page. The file is PDF/A-1b.
void TestReportErgalon::valoriNeiLoroOggetti()
{
    QFETCH(QString, modello);
    // This check and the boxes compared below need pdftotext, so the whole row is skipped without
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) non installato");
    QTemporaryDir dir;
    // Loaded from the resources: the pictures beside the template are not needed here.
    TModelloStampa m;
    QString errore;
    QFile f(Modello(modello));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY2(m.CaricaDaTesto(f.readAll(), QString(), &errore), qPrintable(errore));
    QStringList nomi;
    // Collects the distinct names of named text objects, in order of first appearance.
    for (const TPaginaModello& p : m.pagine())
        for (const TOggettoModello& o : p.oggetti)
            if (o.tipo == TTipoOggettoModello::Testo && !o.nome.isEmpty() && !nomi.contains(o.nome))
                nomi << o.nome;
    // A floor that a template parsed into too few objects cannot pass by checking nothing.
    QVERIFY(nomi.size() >= 10);

    // Each name a code of its own; a narrow box (a check mark) one letter.
    QHash<QString, QString> valori;
    // Each value is unique and has no spaces, so the exact match below finds one word: the first
    // name gets V10, the second V11, and so on.
    for (int i = 0; i < nomi.size(); ++i)
        valori[nomi.at(i)] = QStringLiteral("V%1").arg(i + 10);
    // A name counts as narrow if any of its objects is under 12 mm wide; that name then gets X for
    // all its objects.
    for (const TPaginaModello& p : m.pagine())
        for (const TOggettoModello& o : p.oggetti)
            if (o.tipo == TTipoOggettoModello::Testo && o.rettangolo.width() < 12 && valori.contains(o.nome))
                valori[o.nome] = QStringLiteral("X");
    // Lines use the engine's input form "name=value". Their order follows the hash and is not
    // fixed.
    QStringList lista;
    for (auto i = valori.cbegin(); i != valori.cend(); ++i)
        lista << i.key() + u'=' + i.value();
    // `readAll` above left the file at its end; rewinding writes the same bytes that were just
    // parsed.
    f.seek(0);
    TReportErgalon report(ScriviModello(dir, f.readAll()), lista);
    QVERIFY2(report.ok(), qPrintable(report.GetErrore()));
    // "Esempio" appears only in the practice name, so finding it as a word below proves the header
    // was filled in.
    report.ImpostaSegnaposti({{QStringLiteral("StudioNome"), QStringLiteral("Studio Medico Sportivo Esempio")},
                              {QStringLiteral("StudioIndirizzo"), QStringLiteral("Via Roma 1")},
                              {QStringLiteral("StudioPartitaIva"), QStringLiteral("01234567890")},
                              {QStringLiteral("StudioTelefono"), QStringLiteral("0542 1")}});

    const QString pdf = dir.filePath(QStringLiteral("prova.pdf"));
    QVERIFY2(report.SaveToPdf(pdf, &errore), qPrintable(errore));
    QFile letto(pdf);
    QVERIFY(letto.open(QIODevice::ReadOnly));
    const QByteArray contenuto = letto.readAll();
    QVERIFY(contenuto.startsWith("%PDF-1.4"));
    // Searched in the raw bytes, so the PDF/A identification keys must be stored uncompressed.
    QVERIFY2(contenuto.contains("pdfaid:part") && contenuto.contains("pdfaid:conformance"), "non PDF/A");

    const QList<Parola> parole = ParoleDelPdf(pdf, &errore);
    QVERIFY2(!parole.isEmpty(), qPrintable(errore));
    // The boxes come from a second layout on a separate 600 dpi writer, so the check assumes
    // `SaveToPdf` lays out the same way as `Impagina`.
    QPdfWriter misura(dir.filePath(QStringLiteral("misura.pdf")));
    misura.setResolution(600);
    const QList<TPaginaPosata> pagine = report.Impagina(&misura);
    for (auto i = valori.cbegin(); i != valori.cend(); ++i) {
        const auto posati = Posati(pagine, i.key());
        QVERIFY2(!posati.isEmpty(), qPrintable(i.key()));
        for (const auto& [pagina, posato] : posati) {
            // Half a millimetre of slack on each side, and only the word's centre has to fall
            // inside, since glyph boxes can overhang the object a little.
            const QRectF box = posato.rettangolo.adjusted(-0.5, -0.5, 0.5, 0.5);
            const bool trovato = std::any_of(parole.cbegin(), parole.cend(), [&](const Parola& w) {
                // Page, exact text and position must all agree on the same word.
                return w.pagina == pagina && w.testo == i.value() && box.contains(w.rettangolo.center());
            });
            QVERIFY2(trovato, qPrintable(i.key() + QStringLiteral(" = ") + i.value() + QStringLiteral(" a pagina ") +
                                         QString::number(pagina + 1)));
        }
    }
    // The practice's header took the places meant for it, and no place is left.
    QCOMPARE(std::any_of(parole.cbegin(), parole.cend(), [](const Parola& w) { return w.testo == u"Esempio"; }),
             modello != QStringLiteral("CartellaSanitaria.xml"));
    // A brace in any word counts as a placeholder left unfilled.
    QVERIFY(std::none_of(parole.cbegin(), parole.cend(), [](const Parola& w) { return w.testo.contains(u'{'); }));
}

void TestReportErgalon::crescita()
{
    // The 10×10 mm frame wraps bkA, bkAccanto sits to its right, bkSotto 4 mm below it, and
    // bkFisso has fixed text far too long for one line.
    QTemporaryDir dir;
    const QString percorso = ScriviModello(dir, R"(<?xml version="1.0" encoding="UTF-8"?>
<modello punti="10">
  <pagina larghezza="150" altezza="200" margine-alto="10" margine-basso="10">
    <riquadro x="8" y="8" larghezza="64" altezza="10"/>
    <testo nome="bkA" x="10" y="10" larghezza="60" altezza="6" cresce="sì"/>
    <testo nome="bkAccanto" x="80" y="10" larghezza="60" altezza="6"/>
    <testo nome="bkSotto" x="10" y="20" larghezza="60" altezza="6"/>
    <testo nome="bkFisso" x="10" y="40" larghezza="60" altezza="6">uno due tre quattro cinque sei sette otto nove dieci undici dodici</testo>
  </pagina>
</modello>)");
    // bkAccanto and bkFisso get no value from the list.
    TReportErgalon report(percorso, {QStringLiteral("bkA=breve"), QStringLiteral("bkSotto=sotto")});
    QVERIFY2(report.ok(), qPrintable(report.GetErrore()));
    QPdfWriter pdf(dir.filePath(QStringLiteral("p.pdf")));
    pdf.setResolution(600);
    // Lays out again on every call, so each lookup sees the latest `ApplicaSegnalibro`.
    const auto posizione = [&](const QString& nome) {
        return Posati(report.Impagina(&pdf), nome).value(0).second.rettangolo;
    };

    // Short: everything stays where it was designed.
    QCOMPARE(posizione(QStringLiteral("bkSotto")).top(), 20.0);
    // An empty name matches the frame, the template's only unnamed object.
    const QRectF riquadro = Posati(report.Impagina(&pdf), QString()).value(0).second.rettangolo;
    QCOMPARE(riquadro.height(), 10.0);

    // Five lines: the text grows, the object below moves down by as much, the one beside stays, the frame around
    // it stretches, and a fixed text does not grow.
    report.ApplicaSegnalibro(QStringLiteral("uno\ndue\ntre\nquattro\ncinque"), QStringLiteral("bkA"));
    // `ApplicaSegnalibro` replaces the earlier "breve" value of bkA.
    const QRectF a = posizione(QStringLiteral("bkA"));
    // For example, if bkA grows to 20 mm, `delta` is 14, so bkSotto must start at 34 and the frame
    // must be 24 mm tall.
    const double delta = a.height() - 6.0;
    QVERIFY2(delta > 5, qPrintable(QString::number(a.height())));
    QCOMPARE(posizione(QStringLiteral("bkSotto")).top(), 20.0 + delta);
    // bkAccanto shares bkA's rows but not its columns, so it is not pushed down.
    QCOMPARE(posizione(QStringLiteral("bkAccanto")).top(), 10.0);
    QCOMPARE(posizione(QStringLiteral("bkFisso")).height(), 6.0);
    QCOMPARE(Posati(report.Impagina(&pdf), QString()).value(0).second.rettangolo.height(), 10.0 + delta);
    // A text that needs more width goes on further lines (wrapped at word boundaries).
    report.ApplicaSegnalibro(QString(40, u'x') + QStringLiteral(" parola"), QStringLiteral("bkA"));
    QVERIFY(posizione(QStringLiteral("bkA")).height() > 6.0);
}

// Values longer than their fixed boxes in the clinical file: each shrinks until it fits (or, past the smallest size,
// its box grows); every word is printed inside its box, none cut off. Page 2 names the athlete and the record.
void TestReportErgalon::nienteTagliato()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) non installato");
    QTemporaryDir dir;
    QFile f(Modello(QStringLiteral("CartellaSanitaria.xml")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QHash<QString, QString> valori = {
        {QStringLiteral("bkComuneNascita"), QStringLiteral("CORIGLIANO-ROSSANO (CS)")},
        {QStringLiteral("bkLuogoPrecedenteVisita"),
         QStringLiteral("Centro di Medicina dello Sport di Reggio Calabria")},
        {QStringLiteral("bkDocumentoIdentita"), QStringLiteral("Carta Identità CA12345AB")},
        {QStringLiteral("bkCognome"), QStringLiteral("ROSSI")},
        {QStringLiteral("bkNumeroCartella"), QStringLiteral("1234")},
        {QStringLiteral("bkGiudizioConclusivo"), QStringLiteral("e pertanto viene dichiarato NON IDONEO")},
        // Far too long for its box at any size: the box grows instead.
        {QStringLiteral("bkSocieta"), QStringLiteral("ASSOCIAZIONE SPORTIVA DILETTANTISTICA POLISPORTIVA GIOVANILE "
                                                     "SALESIANA DI SANTA MARIA DELLE GRAZIE IN CORIGLIANO")},
    };
    QStringList lista;
    for (auto i = valori.cbegin(); i != valori.cend(); ++i)
        lista << i.key() + u'=' + i.value();
    TReportErgalon report(ScriviModello(dir, f.readAll()), lista);
    QVERIFY2(report.ok(), qPrintable(report.GetErrore()));
    // Kept beside the test, to be looked at.
    const QString cartella = QDir::current().filePath(QStringLiteral("artefatti"));
    QVERIFY(QDir().mkpath(cartella));
    const QString pdf = cartella + QStringLiteral("/CartellaSanitariaValoriLunghi.pdf");
    QString errore;
    QVERIFY2(report.SaveToPdf(pdf, &errore), qPrintable(errore));
    const QList<Parola> parole = ParoleDelPdf(pdf, &errore);
    QVERIFY2(!parole.isEmpty(), qPrintable(errore));
    QPdfWriter misura(dir.filePath(QStringLiteral("misura.pdf")));
    misura.setResolution(600);
    const QList<TPaginaPosata> pagine = report.Impagina(&misura);
    for (auto i = valori.cbegin(); i != valori.cend(); ++i) {
        const auto posati = Posati(pagine, i.key());
        QVERIFY2(!posati.isEmpty(), qPrintable(i.key()));
        for (const auto& [pagina, posato] : posati) {
            // Stricter than in `valoriNeiLoroOggetti`: the whole word box, not just its centre,
            // must lie within 0.3 mm of the object.
            const QRectF box = posato.rettangolo.adjusted(-0.3, -0.3, 0.3, 0.3);
            // Each space-separated word is checked on its own, so a shrunk or wrapped value still
            // has to show every word in its box.
            for (const QString& parola : i.value().split(u' ')) {
                const bool dentro = std::any_of(parole.cbegin(), parole.cend(), [&](const Parola& w) {
                    return w.pagina == pagina && w.testo == parola && box.contains(w.rettangolo);
                });
                QVERIFY2(dentro, qPrintable(i.key() + QStringLiteral(": ") + parola + QStringLiteral(" a pagina ") +
                                            QString::number(pagina + 1)));
            }
        }
    }
    // The athlete and the number on both pages; the caption beside the document whole, left of its value.
    QCOMPARE(Posati(pagine, QStringLiteral("bkCognome")).size(), 2);
    // The second bkCognome is on page index 1, the second page.
    QCOMPARE(Posati(pagine, QStringLiteral("bkCognome")).at(1).first, 1);
    QCOMPARE(Posati(pagine, QStringLiteral("bkNumeroCartella")).at(1).first, 1);
    const auto identita = std::find_if(parole.cbegin(), parole.cend(), [](const Parola& w) {
        // Matched on its ending only, because the text before it comes from raw XHTML and may hold
        // an entity.
        return w.pagina == 0 && w.testo.endsWith(QStringLiteral("identità")); // the apostrophe may come escaped
    });
    QVERIFY(identita != parole.cend());
    // The caption's right edge must stay within 53.3 mm from the left.
    QVERIFY(identita->rettangolo.right() <= 53.3);
    // bkSocieta's box must have grown past 5.5 mm, since its value cannot fit at any size.
    QVERIFY(Posati(pagine, QStringLiteral("bkSocieta")).at(0).second.rettangolo.height() > 5.5);
}

void TestReportErgalon::paginazione_data()
{
    // `righe` is the line count of the growing text; `pagineMinime` is the least number of pages
    // that text alone must take.
    QTest::addColumn<int>("righe");
    QTest::addColumn<int>("pagineMinime");
    QTest::newRow("una pagina") << 5 << 1;
    QTest::newRow("due pagine") << 40 << 2;
    QTest::newRow("molte pagine") << 300 << 5;
}

// A growing text that runs past the page goes on over as many pages as it needs, line after line with none lost or
// repeated; what lies below it follows it onto its last page.
void TestReportErgalon::paginazione()
{
    QFETCH(int, righe);
    QFETCH(int, pagineMinime);
    QTemporaryDir dir;
    // Each page is 120 mm tall with margins of 15 mm at the top and 10 mm at the bottom, so
    // content may reach 110 mm. The title at 5 mm sits inside the top margin of the first page
    // only.
    const QString percorso = ScriviModello(dir, R"(<?xml version="1.0" encoding="UTF-8"?>
<modello punti="10">
  <pagina larghezza="150" altezza="120" margine-alto="15" margine-basso="10">
    <testo x="10" y="5" larghezza="60" altezza="6">Titolo</testo>
    <testo nome="bkLungo" x="10" y="20" larghezza="100" altezza="6" cresce="sì" cornice="sì"/>
    <testo nome="bkDopo" x="10" y="30" larghezza="60" altezza="6"/>
  </pagina>
  <pagina larghezza="150" altezza="120">
    <testo nome="bkUltima" x="10" y="10" larghezza="60" altezza="6"/>
  </pagina>
</modello>)");
    QStringList testo;
    for (int i = 1; i <= righe; ++i)
        testo << QStringLiteral("riga %1").arg(i);
    TReportErgalon report(percorso, {QStringLiteral("bkLungo=") + testo.join(u'\n'), QStringLiteral("bkDopo=dopo"),
                                     QStringLiteral("bkUltima=ultima")});
    QVERIFY(report.ok());
    QPdfWriter pdf(dir.filePath(QStringLiteral("p.pdf")));
    pdf.setResolution(600);
    const QList<TPaginaPosata> pagine = report.Impagina(&pdf);
    // Plus one for the template's second page, which follows everything else.
    QVERIFY2(pagine.size() >= pagineMinime + 1, qPrintable(QString::number(pagine.size())));

    const auto pezzi = Posati(pagine, QStringLiteral("bkLungo"));
    int attesa = 0;
    for (const auto& [pagina, pezzo] : pezzi) {
        // `primaRiga` counts from 0, and each piece must start exactly where the previous one
        // ended.
        QCOMPARE(pezzo.primaRiga, attesa);
        attesa += pezzo.righe < 0 ? righe : pezzo.righe;
        // 110 = 120 − 10, the bottom margin, with 0.01 mm of rounding slack.
        QVERIFY(pezzo.rettangolo.bottom() <= 110.0 + 0.01);
        if (pagina > 0)
            QVERIFY(pezzo.rettangolo.top() >= 15.0 - 0.01);
    }
    QCOMPARE(attesa, righe);
    const auto dopo = Posati(pagine, QStringLiteral("bkDopo"));
    QCOMPARE(dopo.size(), 1);
    QCOMPARE(dopo.first().first, pezzi.last().first);
    QVERIFY(dopo.first().second.rettangolo.top() >= pezzi.last().second.rettangolo.bottom() - 0.01);
    // The template's second page comes after all of it.
    QCOMPARE(Posati(pagine, QStringLiteral("bkUltima")).first().first, pagine.size() - 1);

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return;
    QString errore;
    const QString file = dir.filePath(QStringLiteral("lungo.pdf"));
    QVERIFY2(report.SaveToPdf(file, &errore), qPrintable(errore));
    QStringList lette;
    const QList<Parola> parole = ParoleDelPdf(file, &errore);
    // Takes the word after each "riga". Comparing them with "1" to `righe` in order shows that
    // none is lost, repeated or out of place.
    for (qsizetype i = 0; i + 1 < parole.size(); ++i)
        if (parole.at(i).testo == u"riga")
            lette << parole.at(i + 1).testo;
    QStringList numeri;
    for (int i = 1; i <= righe; ++i)
        numeri << QString::number(i);
    QCOMPARE(lette, numeri);
}

void TestReportErgalon::modelliGuasti_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("motivo");
    // Each row holds broken XML and a substring its error message must contain. For example, a
    // decimal comma must be reported as a bad number, and an unknown element by its tag.
    QTest::newRow("non chiuso") << QByteArray("<modello><pagina><testo x=\"1\">a</pagina></modello>")
                                << QStringLiteral("riga 1");
    QTest::newRow("virgola") << QByteArray("<modello><pagina><testo x=\"1,5\"/></pagina></modello>")
                             << QStringLiteral("numero");
    QTest::newRow("elemento ignoto") << QByteArray("<modello><pagina><cerchio/></pagina></modello>")
                                     << QStringLiteral("<cerchio>");
    QTest::newRow("senza pagine") << QByteArray("<modello/>") << QStringLiteral("pagine");
    QTest::newRow("altro documento") << QByteArray("<html/>") << QStringLiteral("<modello>");
}

// A template that cannot be read says why and where; nothing is written.
void TestReportErgalon::modelliGuasti()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, motivo);
    QTemporaryDir dir;
    TReportErgalon report(ScriviModello(dir, xml), {});
    // `ok()` is false once loading has failed; `GetErrore()` then holds the message.
    QVERIFY(!report.ok());
    QVERIFY2(report.GetErrore().contains(motivo), qPrintable(report.GetErrore()));
    QString errore;
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    QVERIFY(!report.SaveToPdf(pdf, &errore));
    QVERIFY(!QFile::exists(pdf));

    TReportErgalon mancante(dir.filePath(QStringLiteral("manca.xml")), {});
    // A missing file gives this exact message, with the full path inside it.
    QCOMPARE(mancante.GetErrore(), QStringLiteral("Il file ") + dir.filePath(QStringLiteral("manca.xml")) +
                                       QStringLiteral(" non è stato trovato."));
}

// The certificate as a reviewer sees it: filled, written as PDF and turned into a picture kept in the build folder
// (tests/printing/artefatti).
void TestReportErgalon::certificatoComeImmagine()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) non installato");
    const QString cartella = QDir::current().filePath(QStringLiteral("artefatti"));
    QVERIFY(QDir().mkpath(cartella));
    QTemporaryDir dir;
    // The copies put the template and the logo side by side in the temporary folder, and bkLogo
    // below names the logo by its path.
    QFile::copy(Modello(QStringLiteral("CertificatoIdoneitaAgonistica.xml")), dir.filePath(QStringLiteral("c.xml")));
    QFile::copy(Modello(QStringLiteral("logo.png")), dir.filePath(QStringLiteral("logo.png")));
    const QStringList lista = {
        QStringLiteral("bkLogo=") + dir.filePath(QStringLiteral("logo.png")),
        QStringLiteral("bkCognome=ROSSI"),
        QStringLiteral("bkNome=ANNA"),
        QStringLiteral("bkComuneNascita=BOLOGNA (BO)"),
        QStringLiteral("bkDataNascita=14/03/2004"),
        QStringLiteral("bkComuneResidenza=IMOLA (BO)"),
        QStringLiteral("bkIndirizzoResidenza=VIA EMILIA 5"),
        QStringLiteral("bkDocumentoIdentita=Carta Identità CA12345AB"),
        QStringLiteral("bkCodiceFiscale=RSSNNA04C54A944X"),
        QStringLiteral("bkTelefono=051123456"),
        QStringLiteral("bkCellulare=3331234567"),
        QStringLiteral("bkSport=PALLAVOLO"),
        QStringLiteral("bkSport1=PALLAVOLO, NUOTO"),
        QStringLiteral("bkMesivalidita=12 mesi"),
        QStringLiteral("bkDataScadenza=31/01/2027"),
        QStringLiteral("bkDataVisita=31/01/2026"),
        QStringLiteral("bkNomeMedico=Dott. Mario Bianchi"),
        QStringLiteral("bkNomeASL=AUSL DI IMOLA"),
    };
    TReportErgalon report(dir.filePath(QStringLiteral("c.xml")), lista);
    QVERIFY2(report.ok(), qPrintable(report.GetErrore()));
    report.ImpostaSegnaposti({{QStringLiteral("StudioNome"), QStringLiteral("Studio di Medicina dello Sport")},
                              {QStringLiteral("StudioIndirizzo"), QStringLiteral("Via Roma 1, 40026 Imola (BO)")},
                              {QStringLiteral("StudioPartitaIva"), QStringLiteral("01234567890")},
                              {QStringLiteral("StudioTelefono"), QStringLiteral("0542 000000")}});
    const QString pdf = cartella + QStringLiteral("/CertificatoIdoneitaAgonistica.pdf");
    QString errore;
    QVERIFY2(report.SaveToPdf(pdf, &errore), qPrintable(errore));
    // `-singlefile` writes one image called after the given prefix plus ".png" instead of one file
    // per page.
    const int esito =
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                       QStringLiteral("100"), QStringLiteral("-singlefile"), pdf,
                                                       cartella + QStringLiteral("/CertificatoIdoneitaAgonistica")});
    QCOMPARE(esito, 0);
    const QImage immagine(cartella + QStringLiteral("/CertificatoIdoneitaAgonistica.png"));
    QVERIFY(!immagine.isNull());
    // 210 mm at 100 dpi is 210 / 25.4 × 100 ≈ 826.8, which rounds to 827 pixels.
    QCOMPARE(immagine.width(), qRound(210 / 25.4 * 100));
    qInfo("Immagine del certificato: %s", qPrintable(cartella + QStringLiteral("/CertificatoIdoneitaAgonistica.png")));
}

// The shipped templates and the logo go where they are missing, writable by the practice; one the practice has
// changed is never replaced, and one it deleted comes back.
void TestReportErgalon::installazioneModelli()
{
    QTemporaryDir dir;
    TSettingStampe impostazioni;
    // With both paths empty the call succeeds and writes nothing.
    QVERIFY(InstallaModelliMancanti(impostazioni)); // no documents root: nothing to do
    impostazioni.PathPrototipi = dir.filePath(QStringLiteral("Prototipi"));
    impostazioni.PathImmagini = dir.filePath(QStringLiteral("Immagini"));
    QString errore;
    QVERIFY2(InstallaModelliMancanti(impostazioni, &errore), qPrintable(errore));
    QStringList attesi;
    // Both forms of every prototype, plus the expiry letter and the unfitness notice; sorting
    // matches the name order of `entryList`.
    for (int t = 0; t < NumeroPrototipi; ++t)
        attesi << PrototipoStampa(TTipo_Prototipi(t)).modello << PrototipoStampa(TTipo_Prototipi(t)).modelloTesto;
    attesi << ModelloLetteraScadenze() << ModelloAvvisoNonIdoneita();
    attesi.sort();
    QCOMPARE(QDir(impostazioni.PathPrototipi).entryList(QDir::Files, QDir::Name), attesi);
    // No logo until the practice chooses one.
    QVERIFY(!QFileInfo::exists(FileLogo(impostazioni.PathImmagini)));

    const QString cambiato = impostazioni.PathPrototipi + QStringLiteral("/Ricevuta.xml");
    QVERIFY(QFileInfo(cambiato).isWritable());
    QFile f(cambiato);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<modello/>");
    f.close();
    QVERIFY(QFile::remove(impostazioni.PathPrototipi + QStringLiteral("/CartellaSanitaria.xml")));
    QVERIFY(InstallaModelliMancanti(impostazioni));
    QCOMPARE(QDir(impostazioni.PathPrototipi).entryList(QDir::Files, QDir::Name), attesi);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("<modello/>"));

    // The grey placeholder earlier versions put in both folders goes; the logo the practice chose stays, as PNG.
    QVERIFY(QDir().mkpath(impostazioni.PathImmagini));
    QVERIFY(QFile::copy(Modello(QStringLiteral("logo.png")), FileLogo(impostazioni.PathPrototipi)));
    QVERIFY(QFile::copy(Modello(QStringLiteral("logo.png")), FileLogo(impostazioni.PathImmagini)));
    QVERIFY(InstallaModelliMancanti(impostazioni));
    QVERIFY(!QFileInfo::exists(FileLogo(impostazioni.PathPrototipi)));
    QVERIFY(!QFileInfo::exists(FileLogo(impostazioni.PathImmagini)));
    const QString scelto = dir.filePath(QStringLiteral("marchio.jpg"));
    QImage marchio(60, 20, QImage::Format_RGB32);
    marchio.fill(Qt::darkBlue);
    QVERIFY(marchio.save(scelto));
    QVERIFY2(ImpostaLogo(impostazioni.PathImmagini, scelto, &errore), qPrintable(errore));
    // The template XML is not an image, so it is refused, and the message names that.
    QVERIFY(!ImpostaLogo(impostazioni.PathImmagini, cambiato, &errore));
    QVERIFY2(errore.contains(QStringLiteral("non è un'immagine")), qPrintable(errore));
    QVERIFY(InstallaModelliMancanti(impostazioni));
    // The chosen picture keeps its 60×20 size through the install.
    QCOMPARE(QImage(FileLogo(impostazioni.PathImmagini)).size(), QSize(60, 20));
    QVERIFY(TogliLogo(impostazioni.PathImmagini, &errore));
    QVERIFY(!QFileInfo::exists(FileLogo(impostazioni.PathImmagini)));

    // A folder that cannot be made is told.
    impostazioni.PathPrototipi = dir.filePath(QStringLiteral("Ricevuta.xml/sotto"));
    QFile ostacolo(dir.filePath(QStringLiteral("Ricevuta.xml")));
    QVERIFY(ostacolo.open(QIODevice::WriteOnly));
    ostacolo.close();
    QVERIFY(!InstallaModelliMancanti(impostazioni, &errore));
    QVERIFY2(errore.contains(impostazioni.PathPrototipi), qPrintable(errore));
}

// The preview shows the laid-out pages (the text runs over several) and closes without printing.
void TestReportErgalon::anteprima()
{
    QTemporaryDir dir;
    QStringList righe;
    // Sixty lines in a 6 mm growing box on a 100 mm page cannot fit on a single page.
    for (int i = 0; i < 60; ++i)
        righe << QStringLiteral("riga");
    TReportErgalon report(ScriviModello(dir, R"(<modello><pagina larghezza="100" altezza="100">
        <testo nome="bkA" x="10" y="10" larghezza="50" altezza="6" cresce="sì"/></pagina></modello>)"),
                          {QStringLiteral("bkA=") + righe.join(u'\n')});
    QVERIFY(report.ok());
    int pagine = 0;
    // The callback runs while the modal preview is open. `updatePreview` makes the widget lay out
    // before its pages are counted, and `reject` closes the dialog without printing.
    FinestraModale<QPrintPreviewDialog> finestra([&](QPrintPreviewDialog* d) {
        auto* vista = d->findChild<QPrintPreviewWidget*>();
        QVERIFY(vista);
        vista->updatePreview();
        pagine = vista->pageCount();
        d->reject();
    });
    // Opens the preview dialog, which the callback above then inspects and closes.
    report.Show();
    ATTENDI_FINESTRA(finestra);
    QPdfWriter pdf(dir.filePath(QStringLiteral("p.pdf")));
    pdf.setResolution(600);
    QVERIFY(report.Impagina(&pdf).size() > 1);
    // The preview must show as many pages as the engine's own layout.
    QCOMPARE(pagine, report.Impagina(&pdf).size());
}

QTEST_MAIN(TestReportErgalon)
#include "tst_reportergalon.moc"
