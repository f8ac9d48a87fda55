// The word processor's route: the OpenDocument templates filled in their package and read back, LibreOffice.
#include "printing/DocumentoOdt.h"
#include "printing/Segnalibri.h"
#include "support/DatabaseDiProva.h"
#include "support/LetturaDocumenti.h"

#include <QDomDocument>
#include <QImage>
#include <QRegularExpression>
#include <functional>

#include <QTemporaryDir>

class TestDocumentoOdt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void segnalibriCompilati_data();
    void segnalibriCompilati();
    void spaziTraSegnalibri();
    void logo_data();
    void logo();
    void documentiNonValidi();
    void libreOffice();
};

namespace {
QString Modello(const QTemporaryDir& dir, const QString& nome)
{
    const QString percorso = dir.filePath(nome);
    QFile::copy(QStringLiteral(":/ergalon/prototipi/") + nome, percorso);
    QFile::setPermissions(percorso, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return percorso;
}

const QString NsDisegno = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString NsSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// The logo frames of a document's text, by name.
QHash<QString, QDomElement> CorniciLogo(const QString& documento, QDomDocument& doc)
{
    QHash<QString, QDomElement> cornici;
    if (!doc.setContent(ParteZip(documento, QStringLiteral("content.xml")), true))
        return cornici;
    const QDomNodeList l = doc.elementsByTagNameNS(NsDisegno, QStringLiteral("frame"));
    for (int i = 0; i < l.size(); ++i) {
        const QString nome = l.at(i).toElement().attributeNS(NsDisegno, QStringLiteral("name"));
        if (nome.startsWith(QStringLiteral("bkLogo")))
            cornici.insert(nome, l.at(i).toElement());
    }
    return cornici;
}

double Cm(const QDomElement& cornice, const char* misura)
{
    return cornice.attributeNS(NsSvg, QLatin1String(misura)).remove(QStringLiteral("cm")).toDouble();
}
} // namespace

void TestDocumentoOdt::segnalibriCompilati_data()
{
    QTest::addColumn<QString>("modello");
    for (int t = 0; t < NumeroPrototipi; ++t)
        QTest::newRow(qPrintable(PrototipoStampa(TTipo_Prototipi(t)).modelloTesto))
            << PrototipoStampa(TTipo_Prototipi(t)).modelloTesto;
}

// Every bookmark of a shipped template, filled and read back from the written package, holds its own value, also
// one with markup characters, line breaks, tabs and runs of blanks; a later line for a name wins; the template
// itself is untouched.
void TestDocumentoOdt::segnalibriCompilati()
{
    QFETCH(QString, modello);
    QTemporaryDir dir;
    const QString percorso = Modello(dir, modello);
    QString errore;
    const QHash<QString, QString> vuoti = LeggiSegnalibriOdt(percorso, &errore);
    QVERIFY2(vuoti.size() >= 10, qPrintable(errore));
    QHash<QString, QString> attesi;
    QStringList lista;
    int n = 0;
    for (auto i = vuoti.cbegin(); i != vuoti.cend(); ++i) {
        attesi[i.key()] =
            n == 0 ? QStringLiteral(" A & <B> \"c\"\nseconda\triga  con  spazi ") : QStringLiteral("V%1").arg(n);
        // Control characters (pasted, or from an imported archive) and a lone surrogate have no place in XML.
        const QString scritto =
            n == 1 ? QStringLiteral("V\x01\x0b") + QChar(0xD800) + QStringLiteral("1\x1f\uFFFE") : attesi[i.key()];
        lista << i.key() + QStringLiteral("=prima") << i.key() + u'=' + scritto;
        ++n;
    }
    const QString uscita = dir.filePath(QStringLiteral("compilato.odt"));
    QVERIFY2(CompilaDocumentoOdt(percorso, uscita, lista,
                                 {{QStringLiteral("StudioNome"), QStringLiteral("Esem\x02pio")}}, &errore),
             qPrintable(errore));
    QCOMPARE(LeggiSegnalibriOdt(uscita, &errore), attesi);
    QCOMPARE(LeggiSegnalibriOdt(percorso, &errore), vuoti);
    // Filling the filled document again replaces, it does not add.
    QVERIFY(CompilaDocumentoOdt(uscita, uscita, lista, {}, &errore));
    QCOMPARE(LeggiSegnalibriOdt(uscita, &errore), attesi);
}

// Two bookmarks side by side keep the blank between them ("2023 CENTRO", never "2023CENTRO"); a line the template has
// no bookmark for is told, once.
void TestDocumentoOdt::spaziTraSegnalibri()
{
    QTemporaryDir dir;
    const QString percorso = Modello(dir, QStringLiteral("CartellaSanitaria.odt"));
    const QString uscita = dir.filePath(QStringLiteral("compilato.odt"));
    QString errore;
    QStringList senzaPosto;
    QVERIFY2(CompilaDocumentoOdt(percorso, uscita,
                                 {QStringLiteral("bkAnnoPrecedenteVisita=2023"),
                                  QStringLiteral("bkLuogoPrecedenteVisita=CENTRO DI MEDICINA"),
                                  QStringLiteral("bkPeriodoInventato=x"), QStringLiteral("bkPeriodoInventato=y")},
                                 {}, &errore, &senzaPosto),
             qPrintable(errore));
    QCOMPARE(senzaPosto, QStringList{QStringLiteral("bkPeriodoInventato")});
    const QString Ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    QDomDocument doc;
    QVERIFY(doc.setContent(ParteZip(uscita, QStringLiteral("content.xml")), true));
    // The text as a reader shows it: a counted blank is blanks.
    const std::function<QString(const QDomNode&)> leggi = [&](const QDomNode& n) {
        if (n.isText())
            return n.nodeValue();
        if (n.localName() == u"s")
            return QString(qMax(1, n.toElement().attributeNS(Ns, QStringLiteral("c"), QStringLiteral("1")).toInt()),
                           u' ');
        QString t;
        for (QDomNode f = n.firstChild(); !f.isNull(); f = f.nextSibling())
            t += leggi(f);
        return n.localName() == u"p" ? t + u'\n' : t;
    };
    const QString testo = leggi(doc.documentElement());
    QVERIFY2(testo.contains(QStringLiteral("2023 ")), qPrintable(testo));
    QVERIFY2(!testo.contains(QStringLiteral("2023CENTRO")), qPrintable(testo));
}

void TestDocumentoOdt::logo_data()
{
    segnalibriCompilati_data();
}

// The practice's logo in every logo frame of a shipped template: a picture of the package, as large as the frame
// allows with its proportions; with no logo (no line, or a file that is no picture) no frame and no picture
// reference are left.
void TestDocumentoOdt::logo()
{
    QFETCH(QString, modello);
    QTemporaryDir dir;
    const QString percorso = Modello(dir, modello);
    QDomDocument doc;
    const QHash<QString, QDomElement> vuote = CorniciLogo(percorso, doc);
    QVERIFY(!vuote.isEmpty());
    const QString figura = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(QImage(300, 100, QImage::Format_RGB32).save(figura));
    const QString uscita = dir.filePath(QStringLiteral("compilato.odt"));
    QString errore;
    QStringList senzaPosto;
    QVERIFY2(CompilaDocumentoOdt(percorso, uscita, {QStringLiteral("bkLogo=") + figura}, {}, &errore, &senzaPosto),
             qPrintable(errore));
    QCOMPARE(senzaPosto, QStringList());
    QCOMPARE(QImage::fromData(ParteZip(uscita, QStringLiteral("Pictures/logo.png"))).size(), QSize(300, 100));
    QVERIFY(ParteZip(uscita, QStringLiteral("META-INF/manifest.xml")).contains("Pictures/logo.png"));
    const QHash<QString, QDomElement> piene = CorniciLogo(uscita, doc);
    QCOMPARE(piene.keys(), vuote.keys());
    for (auto i = piene.cbegin(); i != piene.cend(); ++i) {
        const QDomElement immagine = i.value().firstChildElement();
        QCOMPARE(immagine.localName(), QStringLiteral("image"));
        QCOMPARE(immagine.attributeNS(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href")),
                 QStringLiteral("Pictures/logo.png"));
        const double larghezza = Cm(i.value(), "width"), altezza = Cm(i.value(), "height");
        const double maxLarghezza = Cm(vuote[i.key()], "width"), maxAltezza = Cm(vuote[i.key()], "height");
        QVERIFY2(qAbs(larghezza / altezza - 3) < 0.01, qPrintable(i.key()));
        QVERIFY(larghezza <= maxLarghezza + 0.001 && altezza <= maxAltezza + 0.001);
        QVERIFY(qAbs(larghezza - maxLarghezza) < 0.001 || qAbs(altezza - maxAltezza) < 0.001);
    }

    // Another kind of picture goes in as PNG.
    const QString jpeg = dir.filePath(QStringLiteral("logo.jpg"));
    QVERIFY(QImage(300, 100, QImage::Format_RGB32).save(jpeg));
    QVERIFY2(CompilaDocumentoOdt(percorso, uscita, {QStringLiteral("bkLogo=") + jpeg}, {}, &errore),
             qPrintable(errore));
    QCOMPARE(QImage::fromData(ParteZip(uscita, QStringLiteral("Pictures/logo.png")), "PNG").size(), QSize(300, 100));

    const QString testo = dir.filePath(QStringLiteral("logo.txt"));
    QFile f(testo);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("non un'immagine") > 0);
    f.close();
    for (const QStringList& lista : {QStringList(), QStringList{QStringLiteral("bkLogo=") + testo}}) {
        QVERIFY2(CompilaDocumentoOdt(percorso, uscita, lista, {}, &errore), qPrintable(errore));
        QVERIFY(CorniciLogo(uscita, doc).isEmpty());
        QVERIFY(!ParteZip(uscita, QStringLiteral("content.xml")).contains("draw:image"));
    }
}

void TestDocumentoOdt::documentiNonValidi()
{
    QTemporaryDir dir;
    QString errore;
    QVERIFY(!CompilaDocumentoOdt(dir.filePath(QStringLiteral("manca.odt")), dir.filePath(QStringLiteral("u.odt")), {},
                                 {}, &errore));
    QCOMPARE(errore, QStringLiteral("Il file ") + dir.filePath(QStringLiteral("manca.odt")) +
                         QStringLiteral(" non è stato trovato."));
    QFile testo(dir.filePath(QStringLiteral("testo.odt")));
    QVERIFY(testo.open(QIODevice::WriteOnly));
    testo.write("non un pacchetto");
    testo.close();
    QVERIFY(!CompilaDocumentoOdt(testo.fileName(), dir.filePath(QStringLiteral("u.odt")), {}, {}, &errore));
    QVERIFY2(errore.contains(testo.fileName()), qPrintable(errore));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("u.odt"))));
}

// Converted by LibreOffice when it is installed; otherwise a clear message at once, never a wait. The clinical
// file's pages after the first are headed by the record's number and the athlete.
void TestDocumentoOdt::libreOffice()
{
    QTemporaryDir dir;
    const QString percorso = Modello(dir, QStringLiteral("CartellaSanitaria.odt"));
    const QString uscita = dir.filePath(QStringLiteral("cartella.odt"));
    QString errore;
    QVERIFY(CompilaDocumentoOdt(percorso, uscita,
                                {QStringLiteral("bkCognome=ROS\x01SI\x0c"), QStringLiteral("bkNome=ANNA"),
                                 QStringLiteral("bkNumeroCartella=1234"), QStringLiteral("bkAnnoCartella=2026")},
                                {{QStringLiteral("StudioNome"), QStringLiteral("Studio\x1b")}}, &errore));
    if (ProgrammaLibreOffice().isEmpty()) {
        QVERIFY(!ConvertiInPdfConLibreOffice(uscita, dir.path(), 60, &errore));
        QVERIFY2(errore.startsWith(QStringLiteral("LibreOffice non è installato")), qPrintable(errore));
        QVERIFY(!StampaConLibreOffice(uscita, 2, 60, &errore));
        QVERIFY2(errore.startsWith(QStringLiteral("LibreOffice non è installato")), qPrintable(errore));
        return;
    }
    QVERIFY2(ConvertiInPdfConLibreOffice(uscita, dir.path(), 120, &errore), qPrintable(errore));
    if (!PdfLeggibili())
        return;
    const QStringList pagine = TestoDelPdf(dir.filePath(QStringLiteral("cartella.pdf")), &errore).split(u'\f');
    QVERIFY2(pagine.size() >= 2, qPrintable(errore));
    QVERIFY2(pagine.at(0).contains(QStringLiteral("ROSSI")), qPrintable(pagine.at(0)));
    QVERIFY2(!pagine.at(0).contains(QStringLiteral("Atleta")), qPrintable(pagine.at(0)));
    static const QRegularExpression intestazione(
        QStringLiteral("Cartella Nr\\.\\s+1234\\s+/\\s+2026\\s+Atleta\\s+ROSSI ANNA"));
    QVERIFY2(pagine.at(1).contains(intestazione), qPrintable(pagine.at(1)));
}

QTEST_MAIN(TestDocumentoOdt)
#include "tst_documentoodt.moc"
