// The record editor's documents tab, driven through its buttons and grid on a fresh database and a private
// documents root: listing, new (chooser and drop), overwrite asked, delete asked, open, scan from SANE's test device.
#include "documents/Documenti.h"
#include "documents/DocumentiFinestra.h"
#include "documents/PaginaDocumenti.h"
#include "documents/Scansione.h"
#include "documents/frmNomeFile.h"
#include "records/Guida.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "shell/SceltaFile.h"
#include "support/AperturaDiProva.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"
#include "support/SaneDiProva.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
// The expected text when the record's number or athlete is missing; nuovoSenzaCartella also
// compares against it to decide whether the file chooser should have been skipped.
const QString DatiMancanti = QStringLiteral("E' prima necessario impostare Numero, Anno Cartella e Nominativo Atleta.");

// Creates or truncates the file and writes dati into it; the one-byte default is enough where only
// the file's presence matters. A failing QVERIFY returns only from this helper, so the caller goes
// on, but QTest still records the failure.
void Scrivi(const QString& percorso, const QByteArray& dati = "x")
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

// Returns the whole content, or an empty array when the file cannot be opened, so a missing file
// never matches a non-empty expected content.
QByteArray Leggi(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The grid as shown: "description|type|picture" per row.
QStringList Righe(QTableWidget* g)
{
    // Cells with no item read as empty text, so the single placeholder row of an empty folder
    // reads "||-", and a row with "foto", "JPG" and an icon reads "foto|JPG|*".
    QStringList righe;
    for (int r = 0; r < g->rowCount(); ++r) {
        const auto testo = [&](int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); };
        // The picture column counts as shown only when its item exists and carries a non-null
        // icon.
        const bool figura = g->item(r, 2) && !g->item(r, 2)->icon().isNull();
        righe << testo(0) + u'|' + testo(1) + u'|' + (figura ? u'*' : u'-');
    }
    return righe;
}

void Seleziona(QTableWidget* g, const QString& descrizione)
{
    // Searches every cell for an exact match; the description is used as the failure message when
    // nothing is found.
    const QList<QTableWidgetItem*> trovate = g->findItems(descrizione, Qt::MatchExactly);
    QVERIFY2(!trovate.isEmpty(), qPrintable(descrizione));
    // The first hit's row becomes current, with column 0 as the current cell, which is what the
    // page's buttons act on.
    g->setCurrentCell(trovate.first()->row(), 0);
}
} // namespace

// The test device slowed down (its own configuration file) for the life of the object.
class ConfigurazioneLenta
{
public:
    // Writes test.conf into the SANE configuration folder; if the file cannot be opened nothing is
    // written and the device keeps its normal speed.
    explicit ConfigurazioneLenta(const QString& cartella) : m_file(cartella + QStringLiteral("/test.conf"))
    {
        QFile f(m_file);
        if (f.open(QIODevice::WriteOnly))
            f.write("read-limit true\nread-limit-size 4096\nread-delay true\nread-delay-duration 200000\n");
    }
    // Removing the file on destruction gives the following tests the device's default behaviour
    // again.
    ~ConfigurazioneLenta() { QFile::remove(m_file); }
    // Copying is deleted so that only one object owns the file and removes it.
    ConfigurazioneLenta(const ConfigurazioneLenta&) = delete;
    ConfigurazioneLenta& operator=(const ConfigurazioneLenta&) = delete;

private:
    QString m_file;
};

class TestPaginaDocumenti : public QObject
{
    Q_OBJECT
    QTemporaryDir m_sane;
    // The documents root, wiped and recreated empty in cleanup so that each test starts without
    // the record's folder.
    QTemporaryDir m_radice;
    std::unique_ptr<DatabaseDiProva> m_db;
    // Rebuilt in each init; it is destroyed before the database in cleanup.
    std::unique_ptr<TPaginaDocumenti> m_pagina;
    // The record data the page reads through the lambda given in init; tests change it before
    // clicking.
    DatiCartellaDocumenti m_dati;
    // Collects the paths the page asked to open; it is cleared in init.
    AperturaDiProva m_apertura;
    // The folder expected for record 12/2024 of athlete 1, with a trailing slash so that file
    // names can be appended directly.
    QString m_cartella;

    // Finds a button by object name; a name that matches nothing gives null, and clicking it would
    // crash the test.
    QPushButton* Bottone(const char* nome) { return m_pagina->findChild<QPushButton*>(QString::fromLatin1(nome)); }
    QTableWidget* Griglia() { return m_pagina->griglia(); }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void elenco();
    void nuovoDocumento();
    void nuovoSenzaCartella_data();
    void nuovoSenzaCartella();
    void trascinamento();
    void eliminazione();
    void apertura();
    void aperturaQuandoLibero();
    void elencoScanner();
    void scansione_data();
    void scansione();
    void scansioneAnnullata();
    void scansioneInterrotta();
    void editorMostraLaCartella();
};

void TestPaginaDocumenti::initTestCase()
{
    // The SANE test device is configured once, in m_sane, for every test of the class.
    QVERIFY(PreparaSaneDiProva(m_sane.path()));
    PreparaAmbienteDiProva();
}

void TestPaginaDocumenti::init()
{
    // The queued answers for messages and file choosers are emptied first, because cleanup fails
    // the test when any answer is left unused.
    TestMessaggi::svuota();
    TestSceltaFile::svuota();
    m_apertura.aperti.clear();
    m_db = std::make_unique<DatabaseDiProva>();
    QVERIFY(m_db->valido());
    QVERIFY(PreparaArchivio(*m_db));
    // The scanner settings point at the test device at 75 dpi; scansione and scansioneInterrotta
    // derive their expected image sizes from this value.
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE SETTINGS SET SCANNERGUID = 'test:0', SCANNERDPIX = 75"));
    // Record number 12, year 2024, athlete 1, with the documents root under the temporary folder.
    m_dati = {12, 2024, 1, m_radice.filePath(QStringLiteral("Documenti"))};
    // The lambda captures this and returns m_dati at each call, so changes made to m_dati after
    // construction are seen by the page.
    m_pagina = std::make_unique<TPaginaDocumenti>([this] { return m_dati; });
    m_pagina->show();
    m_cartella = m_radice.filePath(QStringLiteral("Documenti/Atleti/ROSSI MARIO 07_01_1990/12 2024/"));
}

void TestPaginaDocumenti::cleanup()
{
    // The page goes before the database. The root is then emptied and recreated, and the checks
    // below fail the test if a queued answer was never consumed or a window stayed open.
    m_pagina.reset();
    m_db.reset();
    QDir(m_radice.path()).removeRecursively();
    QDir().mkpath(m_radice.path());
    QCOMPARE(TestMessaggi::risposteRimaste(), 0);
    QCOMPARE(TestSceltaFile::risposteRimaste(), 0);
    NESSUNA_FINESTRA_APERTA();
}

void TestPaginaDocumenti::elenco()
{
    m_pagina->AggiornaDocumenti();
    QVERIFY(!QFileInfo(m_cartella).isDir());                        // looking makes no folder
    QCOMPARE(Righe(Griglia()), QStringList{QStringLiteral("||-")}); // no document shows one empty row
    QVERIFY(QDir().mkpath(m_cartella));

    // The list mixes Office and LibreOffice lock files, two cases of thumbs.db, a name with no
    // extension and a name with two dots; a subfolder is added after it.
    for (const char* f :
         {"a.pdf", "Thumbs.db", "~$lettera.doc", "LEGGIMI", "referto.finale.pdf", "foto.jpg", "dati.xls", "nota.TXT",
          "relazione.odt", ".~lock.relazione.odt#", "vecchio.rtf", "archivio.zip", "thumbs.db"})
        Scrivi(m_cartella + QString::fromLatin1(f));
    QVERIFY(QDir(m_cartella).mkdir(QStringLiteral("Vecchi")));
    m_pagina->AggiornaDocumenti();
    // Only one thumbs row is expected, and no rows for the lock files, LEGGIMI or Vecchi. The
    // description drops only the last extension ("referto.finale"), the type is that extension in
    // capitals, and ZIP and DB show no picture.
    QCOMPARE(Righe(Griglia()),
             (QStringList{"a|PDF|*", "archivio|ZIP|-", "dati|XLS|*", "foto|JPG|*", "nota|TXT|*", "referto.finale|PDF|*",
                          "relazione|ODT|*", "thumbs|DB|-", "vecchio|RTF|*"}));
    // Listing a folder must not show any message.
    QVERIFY(TestMessaggi::mostrati().isEmpty());
}

void TestPaginaDocumenti::nuovoDocumento()
{
    // The source lies outside the documents root, as a file chosen by the user would.
    QTemporaryDir fuori;
    const QString lettera = fuori.filePath(QStringLiteral("lettera.pdf"));
    Scrivi(lettera, "prima");

    // Cancelled chooser: nothing happens.
    TestSceltaFile::rispondi(QString());
    Bottone("PSB_NuovoDocumento")->click();
    QVERIFY(TestMessaggi::mostrati().isEmpty());

    // The record folder does not exist before this copy (cleanup removed it), so the copy has to
    // create it.
    TestSceltaFile::rispondi(lettera);
    Bottone("PSB_NuovoDocumento")->click();
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Copia del file terminata.")});
    QCOMPARE(Leggi(m_cartella + QStringLiteral("lettera.pdf")), QByteArray("prima"));
    // Group and other read and write bits must all be cleared on the copy.
    QCOMPARE(QFileInfo(m_cartella + QStringLiteral("lettera.pdf")).permissions() &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // The grid already shows the new row without a call to AggiornaDocumenti.
    QCOMPARE(Righe(Griglia()), QStringList{QStringLiteral("lettera|PDF|*")});

    // The same name again: asked, and "No" keeps the file in the folder as it was.
    Scrivi(lettera, "seconda");
    // The order matters: "No" runs first and checks that "prima" survives, then "Sì" replaces it
    // with "seconda". The other order would leave "seconda" in place for the "No" pass.
    for (TID_Bottone_MSG risposta : {IDB_NO, IDB_SI}) {
        TestMessaggi::svuota();
        TestMessaggi::rispondi(risposta);
        TestSceltaFile::rispondi(lettera);
        Bottone("PSB_NuovoDocumento")->click();
        QCOMPARE(TestMessaggi::mostrati().first().tipo, tmsgDomanda);
        QVERIFY(
            TestMessaggi::mostrati().first().testo.startsWith(QStringLiteral("Esiste già il documento lettera.pdf")));
        QCOMPARE(Leggi(m_cartella + QStringLiteral("lettera.pdf")),
                 risposta == IDB_SI ? QByteArray("seconda") : QByteArray("prima"));
    }
    // After the replacing pass, the last message is the usual copy confirmation.
    QCOMPARE(TestMessaggi::testi().last(), QStringLiteral("Copia del file terminata."));
}

void TestPaginaDocumenti::nuovoSenzaCartella_data()
{
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("idAtleta");
    QTest::addColumn<bool>("conRadice");
    QTest::addColumn<QString>("messaggio");
    // Number 0 stands for a record without a number; in the next row, athlete 0 stands for no
    // athlete.
    QTest::newRow("senza numero") << 0 << 1 << true << DatiMancanti;
    QTest::newRow("senza atleta") << 12 << 0 << true << DatiMancanti;
    // An empty documents root, with number and athlete set, gives the path message instead.
    QTest::newRow("radice non impostata")
        << 12 << 1 << false << QStringLiteral("Non è stato possibile generare il percorso dei documenti.");
}

void TestPaginaDocumenti::nuovoSenzaCartella()
{
    QFETCH(int, numero);
    QFETCH(int, idAtleta);
    QFETCH(bool, conRadice);
    QFETCH(QString, messaggio);
    // The page picks these values up through the lambda on the click, with no need to rebuild it.
    m_dati.numero = numero;
    m_dati.idAtleta = idAtleta;
    if (!conRadice)
        m_dati.pathDocumenti.clear();
    QTemporaryDir fuori;
    const QString file = fuori.filePath(QStringLiteral("lettera.pdf"));
    Scrivi(file);
    TestSceltaFile::rispondi(file);
    Bottone("PSB_NuovoDocumento")->click();
    QCOMPARE(TestMessaggi::testi(), QStringList{messaggio});
    // Without number or athlete the chooser is not even shown.
    if (messaggio == DatiMancanti) {
        // The one queued chooser answer is still unused; it is emptied so that cleanup's check
        // passes.
        QCOMPARE(TestSceltaFile::risposteRimaste(), 1);
        TestSceltaFile::svuota();
    }
    // In none of the rows is the documents root created.
    QVERIFY(!QFileInfo::exists(m_radice.filePath(QStringLiteral("Documenti"))));
}

void TestPaginaDocumenti::trascinamento()
{
    QVERIFY(QDir().mkpath(m_cartella)); // the record's folder, as a saved record has it
    m_pagina->AggiornaDocumenti();
    QTemporaryDir fuori;
    const QString a = fuori.filePath(QStringLiteral("ecg.pdf"));
    const QString b = fuori.filePath(QStringLiteral("foto.png"));
    Scrivi(a, "nuovo");
    Scrivi(b);
    QVERIFY(QDir(fuori.path()).mkdir(QStringLiteral("cartella.x")));
    // An older ecg.pdf in the folder makes the drop ask whether to overwrite it.
    Scrivi(m_cartella + QStringLiteral("ecg.pdf"), "vecchio");

    QMimeData dati;
    // Two files and a directory whose name contains a dot, so that it looks like a file name.
    dati.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b),
                  QUrl::fromLocalFile(fuori.filePath(QStringLiteral("cartella.x")))});
    // The events go to the viewport, where the table receives drags.
    QWidget* area = Griglia()->viewport();
    const QPoint punto = area->rect().center();
    QDragEnterEvent entra(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &entra);
    QVERIFY(entra.isAccepted());
    TestMessaggi::rispondi(IDB_NO); // ecg.pdf is there already: kept
    QDropEvent lascia(punto, Qt::CopyAction, &dati, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &lascia);
    QVERIFY(lascia.isAccepted());
    // The copy may finish after the drop event returns, so the result is polled.
    QTRY_VERIFY(QFileInfo::exists(m_cartella + QStringLiteral("foto.png")));
    // Two messages: the overwrite question and the copy confirmation.
    QTRY_COMPARE(TestMessaggi::testi().size(), 2);
    QCOMPARE(TestMessaggi::testi().last(), QStringLiteral("Copia del file terminata."));
    QCOMPARE(Leggi(m_cartella + QStringLiteral("ecg.pdf")), QByteArray("vecchio"));
    QCOMPARE(Righe(Griglia()), (QStringList{"ecg|PDF|*", "foto|PNG|*"}));
    // The dropped directory is not copied.
    QVERIFY(!QFileInfo::exists(m_cartella + QStringLiteral("cartella.x")));

    // Something that is no file is refused at once.
    QMimeData testo;
    // Plain text with no URLs.
    testo.setText(QStringLiteral("ciao"));
    QDragEnterEvent rifiutato(punto, Qt::CopyAction, &testo, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &rifiutato);
    QVERIFY(!rifiutato.isAccepted());
}

void TestPaginaDocumenti::eliminazione()
{
    QVERIFY(QDir().mkpath(m_cartella)); // the record's folder, as a saved record has it
    m_pagina->AggiornaDocumenti();
    Scrivi(m_cartella + QStringLiteral("foto.jpg"));
    Scrivi(m_cartella + QStringLiteral("referto.pdf"));
    m_pagina->AggiornaDocumenti();
    // Selecting by the description, which has no extension; the page must map it back to foto.jpg.
    Seleziona(Griglia(), QStringLiteral("foto"));

    TestMessaggi::rispondi(IDB_NO);
    Bottone("PSB_EliminaDocumento")->click();
    QCOMPARE(TestMessaggi::testi(),
             QStringList{QStringLiteral("Sei sicuro di voler eliminare il Documento correntemente selezionato?")});
    // After "No" the file stays where it was.
    QVERIFY(QFileInfo::exists(m_cartella + QStringLiteral("foto.jpg")));

    // The file's own name is removed, not one rebuilt from the type shown in capitals.
    TestMessaggi::svuota();
    TestMessaggi::rispondi(IDB_SI);
    Bottone("PSB_EliminaDocumento")->click();
    // Only the question is shown; a successful delete adds no confirmation.
    QCOMPARE(TestMessaggi::testi().size(), 1);
    QVERIFY(!QFileInfo::exists(m_cartella + QStringLiteral("foto.jpg")));
    QCOMPARE(Righe(Griglia()), QStringList{QStringLiteral("referto|PDF|*")});

    // Removed meanwhile by someone else.
    Seleziona(Griglia(), QStringLiteral("referto"));
    // The file is removed behind the page's back, while the grid still lists it.
    QVERIFY(QFile::remove(m_cartella + QStringLiteral("referto.pdf")));
    TestMessaggi::svuota();
    TestMessaggi::rispondi(IDB_SI);
    Bottone("PSB_EliminaDocumento")->click();
    // The message ends with the full path, after a CR-LF.
    QCOMPARE(TestMessaggi::testi().last(),
             QStringLiteral("File non trovato : \r\n") + m_cartella + QStringLiteral("referto.pdf"));
}

void TestPaginaDocumenti::apertura()
{
    QVERIFY(QDir().mkpath(m_cartella)); // the record's folder, as a saved record has it
    m_pagina->AggiornaDocumenti();
    Scrivi(m_cartella + QStringLiteral("foto.jpg"));
    Scrivi(m_cartella + QStringLiteral("referto.finale.pdf"));
    m_pagina->AggiornaDocumenti();

    Seleziona(Griglia(), QStringLiteral("foto"));
    // The open button opens the selected row.
    Bottone("PSB_ApriDocumento")->click();
    Seleziona(Griglia(), QStringLiteral("referto.finale"));
    const QRect cella = Griglia()->visualItemRect(Griglia()->currentItem());
    // A single click followed by a double click: the expected list has exactly two entries, so the
    // single click alone opens nothing.
    QTest::mouseClick(Griglia()->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
    QTest::mouseDClick(Griglia()->viewport(), Qt::LeftButton, Qt::NoModifier, cella.center());
    QCOMPARE(m_apertura.aperti,
             (QStringList{m_cartella + QStringLiteral("foto.jpg"), m_cartella + QStringLiteral("referto.finale.pdf")}));
    QVERIFY(TestMessaggi::mostrati().isEmpty());

    QVERIFY(QFile::remove(m_cartella + QStringLiteral("referto.finale.pdf")));
    Bottone("PSB_ApriDocumento")->click();
    // With the file gone, a message names the full path and nothing more is opened.
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Non è stato trovato il documento:\r\n") + m_cartella +
                                                QStringLiteral("referto.finale.pdf")});
    QCOMPARE(m_apertura.aperti.size(), 2);
}

void TestPaginaDocumenti::aperturaQuandoLibero()
{
    QTemporaryDir dir;
    const QString foglio = dir.filePath(QStringLiteral("statistiche.ods"));
    // The lock file sits beside the spreadsheet and is named ".~lock.<name>#".
    const QString blocco = dir.filePath(QStringLiteral(".~lock.statistiche.ods#"));
    Scrivi(foglio);
    Scrivi(blocco);
    // The spreadsheet program lets the file go a moment later: it is opened then, not before.
    QTimer::singleShot(300, this, [&] {
        QVERIFY(m_apertura.aperti.isEmpty());
        QFile::remove(blocco);
    });
    // The checks right after this call hold only if the call waits while running events, so that
    // the timer can fire, take the lock away and let the file be opened.
    ApriFileQuandoLibero(nullptr, foglio);
    QVERIFY(!QFileInfo::exists(blocco));
    QCOMPARE(m_apertura.aperti, QStringList{foglio});
}

void TestPaginaDocumenti::elencoScanner()
{
    QComboBox scanner;
    // The combo's item data holds the device name, and the test device comes first.
    QVERIFY(CaricaScanner(&scanner));
    QVERIFY(scanner.count() >= 1);
    QCOMPARE(scanner.itemData(0).toString(), QStringLiteral("test:0"));
}

void TestPaginaDocumenti::scansione_data()
{
    QTest::addColumn<int>("pagine");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("riga");
    // One page gives a JPG and two pages give a PDF; the name typed is "  Referto/1 ", so the file
    // and the row show it trimmed, with the slash turned into an underscore.
    QTest::newRow("una pagina") << 1 << "Referto/1.jpg"
                                << "Referto_1|JPG|*";
    QTest::newRow("due pagine") << 2 << "Referto/1.pdf"
                                << "Referto_1|PDF|*";
}

void TestPaginaDocumenti::scansione()
{
    QFETCH(int, pagine);
    QFETCH(QString, file);
    QFETCH(QString, riga);
    FinestraModale<TF_NomeFile> nome([](TF_NomeFile* f) {
        QVERIFY(f->MLE_NomeDocumento->text().isEmpty());
        // The Save button starts out disabled because the name is empty.
        QVERIFY(!f->PSB_Salva->isEnabled()); // no document without a name
        QTest::keyClicks(f->MLE_NomeDocumento, QStringLiteral("  Referto/1 "));
        f->PSB_Salva->click();
    });
    // For n pages, n-1 "Sì" answers to "another page?" and then one "No"; two pages give one "Sì"
    // and one "No".
    for (int p = 1; p < pagine; ++p)
        TestMessaggi::rispondi(IDB_SI); // another page
    TestMessaggi::rispondi(IDB_NO);
    Bottone("PSB_Scansiona")->click();
    ATTENDI_FINESTRA(nome);
    // The expected path is built by turning the slash of the data row into an underscore.
    const QString salvato = m_cartella + QString(file).replace(u'/', u'_');
    // If the file is missing, the messages shown are printed as the failure text.
    QVERIFY2(QFileInfo::exists(salvato), qPrintable(TestMessaggi::testi().join(u'\n')));
    QCOMPARE(Righe(Griglia()), QStringList{riga});
    // The new document's row becomes the current one.
    QCOMPARE(Griglia()->currentRow(), 0);
    if (pagine == 1) {
        const QImage img(salvato);
        // 80 x 100 mm, the test device's area, at the 75 dpi of the settings.
        QCOMPARE(img.width(), 236);
        QCOMPARE(img.height(), 295);
    } else {
        // Each page object of the PDF appears once as "/Type /Page", followed by a newline.
        QCOMPARE(Leggi(salvato).count("/Type /Page\n"), pagine);
    }
}

void TestPaginaDocumenti::scansioneAnnullata()
{
    // The test device made slow (a small block every fifth of a second), so that the cancel comes mid-page.
    ConfigurazioneLenta lenta(m_sane.path());
    FinestraModale<TF_NomeFile> nome([](TF_NomeFile* f) {
        QTest::keyClicks(f->MLE_NomeDocumento, QStringLiteral("Lettera"));
        f->PSB_Salva->click();
    });
    // The progress window's cancel is clicked as soon as that window shows.
    FinestraModale<TF_Scansione> scansione([](TF_Scansione* f) { f->PSB_Annulla->click(); });
    Bottone("PSB_Scansiona")->click();
    ATTENDI_FINESTRA(nome);
    ATTENDI_FINESTRA(scansione);
    // A cancel shows no message, and nothing is left in the folder.
    QVERIFY(TestMessaggi::mostrati().isEmpty());
    QVERIFY(QDir(m_cartella).isEmpty());

    // A scanner that is not there: said plainly, nothing saved.
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE SETTINGS SET SCANNERGUID = 'assente:0'"));
    // The name is still asked for before the scan is attempted.
    FinestraModale<TF_NomeFile> ancora([](TF_NomeFile* f) {
        QTest::keyClicks(f->MLE_NomeDocumento, QStringLiteral("Lettera"));
        f->PSB_Salva->click();
    });
    Bottone("PSB_Scansiona")->click();
    ATTENDI_FINESTRA(ancora);
    QCOMPARE(TestMessaggi::testi(),
             QStringList{
                 QStringLiteral("Lo scanner assente:0 non è stato trovato: controllare che sia acceso e collegato.")});
    QVERIFY(QDir(m_cartella).isEmpty());
}

// The second page fails (the device says its feeder is empty): the first is kept and offered for saving; its name is
// taken and not to be replaced, so another is asked for, and the pages are saved under it.
void TestPaginaDocumenti::scansioneInterrotta()
{
    QVERIFY(QDir().mkpath(m_cartella));
    // A document already named Referto, whose content must survive.
    Scrivi(m_cartella + QStringLiteral("Referto.jpg"), "originale");
    const QString conf = m_sane.filePath(QStringLiteral("test.conf"));
    int nomi = 0;
    FinestraModale<TF_NomeFile> nome(
        [&](TF_NomeFile* f) {
            // The first dialog gets "Referto". The second gets " 2", typed after the text the
            // dialog already holds, which produces "Referto 2"; nomi reaching 2 shows the handler
            // runs each time the dialog appears.
            QTest::keyClicks(f->MLE_NomeDocumento, ++nomi == 1 ? QStringLiteral("Referto") : QStringLiteral(" 2"));
            f->PSB_Salva->click();
        },
        QString(), true);
    int pagine = 0;
    FinestraModale<TF_Scansione> scansione(
        [&](TF_Scansione* f) {
            // The handler waits until the scan window hides, which happens once its page is done.
            QTRY_VERIFY(!f->isVisible());
            // From the next acquisition on, the device fails.
            if (++pagine == 1) {
                QFile f(conf);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("read-status-code \"SANE_STATUS_NO_DOCS\"\n");
            }
        },
        QString(), true);
    {
        // The first page slowed down a little, so that its window is seen while it scans.
        QFile f(conf);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("read-limit true\nread-limit-size 16384\nread-delay true\nread-delay-duration 20000\n");
    }
    // Answers "another page?" after the first page with "Sì".
    TestMessaggi::rispondi(IDB_SI); // another page
    Bottone("PSB_Scansiona")->click();
    // The configuration is removed right after the scan, so the tests that follow get a working
    // device.
    QFile::remove(conf);
    QVERIFY(pagine >= 1);
    QCOMPARE(nomi, 2);
    QCOMPARE(TestMessaggi::testi(),
             (QStringList{QStringLiteral("Pagine acquisite: 1.\r\nAcquisire un'altra pagina dello stesso documento?"),
                          QStringLiteral("Pagina 2: Acquisizione non riuscita: nessun foglio da acquisire.\r\nSalvare "
                                         "la pagina già acquisita?"),
                          QStringLiteral("Esiste già il documento Referto.jpg nella cartella della visita.\r\n"
                                         "Sostituirlo?")}));
    // The question about the failed page offers "Sì" and "No".
    QCOMPARE(TestMessaggi::mostrati().at(1).bottoni,
             (QStringList{DidascaliaBottone(IDB_SI), DidascaliaBottone(IDB_NO)}));
    QCOMPARE(Leggi(m_cartella + QStringLiteral("Referto.jpg")), QByteArray("originale"));
    // The page saved under the second name is 236 pixels wide, as at 75 dpi in scansione.
    QCOMPARE(QImage(m_cartella + QStringLiteral("Referto 2.jpg")).width(), 236);
    // The current row is the document just saved.
    QCOMPARE(Griglia()->item(Griglia()->currentRow(), 0)->text(), QStringLiteral("Referto 2"));
}

void TestPaginaDocumenti::editorMostraLaCartella()
{
    // The editor builds its own documents page; the one made by init is not needed here.
    m_pagina.reset();
    // The editor reads the documents root from the settings, unlike the test's page, which reads
    // it from m_dati.
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = ") + QuotaSQL(m_radice.path()));
    QVERIFY_SQL(*m_db, InsertCartellaSalvata(12, 2024, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    QVERIFY(QDir().mkpath(m_cartella));
    Scrivi(m_cartella + QStringLiteral("certificato.pdf"));
    // BIANCHI ANNA's record folder, for when the athlete is changed in the editor.
    const QString altra = m_radice.filePath(QStringLiteral("Documenti/Atleti/BIANCHI ANNA 20_05_1995/12 2024/"));

    QStringList mostrate;
    // The handler reads the grid once with the saved athlete and again after athlete 2 is chosen,
    // then closes the editor without saving.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        mostrate << Righe(f->documenti()->griglia()).join(u',');
        QVERIFY(ScegliId(f->findChild<QComboBox*>(QStringLiteral("MLCB_Atleta")), 2));
        mostrate << Righe(f->documenti()->griglia()).join(u',');
        f->done(QDialog::Rejected);
    });
    int anno = 2024, numero = 12;
    ApriCartella(tstrModify, anno, numero);
    ATTENDI_FINESTRA(editor);
    // The first reading lists the record's certificate; for the other athlete only the empty
    // placeholder row is shown.
    QCOMPARE(mostrate, (QStringList{QStringLiteral("certificato|PDF|*"), QStringLiteral("||-")}));
    // Looking at another athlete's documents makes no folder for him.
    QVERIFY(!QFileInfo(altra).isDir());
}

QTEST_MAIN(TestPaginaDocumenti)
#include "tst_paginadocumenti.moc"
