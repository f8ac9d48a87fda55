// The documents folder tree: folder names made from what users type, the folders created, the athlete read.
#include "documents/Documenti.h"
#include "support/DatabaseDiProva.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// Several cases create real folders and files under a QTemporaryDir, which removes them when it
// goes out of scope, so no test sees another's files.
class TestDocumenti : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls initTestCase once before the first test slot, so the environment is prepared
    // before any case, the database one included, runs.
    void initTestCase() { PreparaAmbienteDiProva(); }
    void barraFinale_data();
    void barraFinale();
    void dividiPercorso_data();
    void dividiPercorso();
    void nomeCartellaAtleta_data();
    void nomeCartellaAtleta();
    void nomiLunghi();
    void cartellaVisitaCreata_data();
    void cartellaVisitaCreata();
    void richiesteRifiutate_data();
    void richiesteRifiutate();
    void cartellaAtletiNonCreabile();
    void anagraficaAtleta();
    void fileBloccato_data();
    void fileBloccato();
    void tempoScaduto();
    void copiaDocumento();
};

void TestDocumenti::barraFinale_data()
{
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QString>("atteso");
    // The slash is added only when missing; the root stays "/" and an empty path stays empty
    // rather than becoming "/".
    QTest::newRow("senza") << "/dati/Documenti"
                           << "/dati/Documenti/";
    QTest::newRow("con") << "/dati/Documenti/"
                         << "/dati/Documenti/";
    QTest::newRow("radice") << "/"
                            << "/";
    QTest::newRow("vuoto resta vuoto") << ""
                                       << "";
}

void TestDocumenti::barraFinale()
{
    QFETCH(QString, percorso);
    QFETCH(QString, atteso);
    QCOMPARE(IncludiBarraFinale(percorso), atteso);
}

void TestDocumenti::dividiPercorso_data()
{
    QTest::addColumn<QString>("completo");
    QTest::addColumn<QString>("cartella");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("diviso");
    // The split falls at the last slash, the folder part keeps that slash, and dots in the name
    // are left alone, so "referto.finale.pdf" is not cut at its extension.
    QTest::newRow("file") << "/dati/12 2024/referto.finale.pdf"
                          << "/dati/12 2024/"
                          << "referto.finale.pdf" << true;
    QTest::newRow("alla radice") << "/referto.pdf"
                                 << "/"
                                 << "referto.pdf" << true;
    // The result is true only when both parts are non-empty; a bare name gives an empty folder and
    // a path ending in a slash gives an empty name, and both return false while still filling the
    // out parameters.
    QTest::newRow("solo nome") << "referto.pdf"
                               << ""
                               << "referto.pdf" << false;
    QTest::newRow("solo cartella") << "/dati/"
                                   << "/dati/"
                                   << "" << false;
}

void TestDocumenti::dividiPercorso()
{
    QFETCH(QString, completo);
    QFETCH(QString, cartella);
    QFETCH(QString, nome);
    QFETCH(bool, diviso);
    QString c, n;
    QCOMPARE(DividiPercorso(completo, c, n), diviso);
    QCOMPARE(c, cartella);
    QCOMPARE(n, nome);
}

void TestDocumenti::nomeCartellaAtleta_data()
{
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("atteso");
    // The folder name is surname, name and birth date as dd_MM_yyyy joined by single spaces; with
    // an empty name both spaces stay, as in "ROSSI  05_03_1990".
    QTest::newRow("ordinario") << "ROSSI"
                               << "MARIO"
                               << "ROSSI MARIO 05_03_1990";
    QTest::newRow("apostrofo e accenti") << "D'ANGELO"
                                         << "NICCOLÒ"
                                         << "D'ANGELO NICCOLÒ 05_03_1990";
    QTest::newRow("doppio cognome") << "DE LA CRUZ-PÉREZ"
                                    << "JOSÉ MARÍA"
                                    << "DE LA CRUZ-PÉREZ JOSÉ MARÍA 05_03_1990";
    QTest::newRow("nome vuoto") << "ROSSI"
                                << ""
                                << "ROSSI  05_03_1990";
    // Slashes and backslashes become underscores, so the name cannot climb or nest: "../../etc"
    // first becomes ".._.._etc", then its leading dot is replaced, giving "_._.._etc".
    QTest::newRow("separatori") << "../../etc"
                                << "A/B\\C"
                                << "_._.._etc A_B_C 05_03_1990";
    // Only a leading dot is replaced, so ".." becomes "_.", which no longer refers to a directory.
    QTest::newRow("solo punti") << ".."
                                << ""
                                << "_.  05_03_1990";
    QTest::newRow("punto iniziale") << ".ROSSI"
                                    << "MARIO"
                                    << "_ROSSI MARIO 05_03_1990";
    // Characters some file systems refuse are replaced as well, so the same name works wherever
    // the documents root lives.
    QTest::newRow("caratteri rifiutati altrove") << "A:B*C?D\"E<F>G|H"
                                                 << "M"
                                                 << "A_B_C_D_E_F_G_H M 05_03_1990";
    // Newline, tab, NUL and the right-to-left override U+202E each become one underscore, so no
    // invisible character reaches the folder name.
    QTest::newRow("controlli") << QStringLiteral("ROS\nSI\t") << QStringLiteral("MA\u0000RIO\u202E")
                               << "ROS_SI_ MA_RIO_ 05_03_1990";
    // The same athlete typed with a combining accent gets the same folder.
    QTest::newRow("accento scomposto") << QStringLiteral("D'ANGELO") << QStringLiteral("NICCOLO\u0300")
                                       << "D'ANGELO NICCOLÒ 05_03_1990";
}

void TestDocumenti::nomeCartellaAtleta()
{
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QString, atteso);
    const QString cartella = NomeCartellaAtleta(cognome, nome, QDate(1990, 3, 5));
    QCOMPARE(cartella, atteso);

    // Created for real, it is one folder directly under the athletes folder.
    QTemporaryDir radice;
    QString percorso;
    QString errore;
    // Failure comes back through the bool and the error text, which QVERIFY2 prints if the check
    // fails.
    QVERIFY2(CreaCartellaAtleta(radice.path(), cognome, nome, QDate(1990, 3, 5), percorso, &errore),
             qPrintable(errore));
    // The returned path is the root, then "/Atleti/", then the folder name, and it ends with a
    // slash.
    QCOMPARE(percorso, radice.path() + QStringLiteral("/Atleti/") + atteso + u'/');
    QVERIFY(QFileInfo(percorso).isDir());
    // Finding exactly one entry in Atleti proves that separators in the input produced no nested
    // or sibling folders.
    QCOMPARE(QDir(radice.path() + QStringLiteral("/Atleti")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{atteso});
}

void TestDocumenti::nomiLunghi()
{
    // 'À' takes two bytes in UTF-8, so 300 of them make 600 bytes; the limit is checked on bytes,
    // not characters.
    const QString lungo(300, u'À');
    const QString a = NomeSicuro(lungo);
    const QString b = NomeSicuro(lungo.left(299) + u'B');
    QVERIFY(a.toUtf8().size() <= LunghezzaMassimaNome);
    QVERIFY(b.toUtf8().size() <= LunghezzaMassimaNome);
    // At least the first 90 characters survive the cut, so the shortened name stays readable.
    QVERIFY(a.startsWith(QString(90, u'À')));
    QVERIFY(a != b);                // cut alike, told apart by the hash
    QCOMPARE(NomeSicuro(lungo), a); // and always the same
    // A name of exactly LunghezzaMassimaNome one-byte characters comes back unchanged, so the
    // limit itself is allowed.
    QCOMPARE(NomeSicuro(QString(LunghezzaMassimaNome, u'x')), QString(LunghezzaMassimaNome, u'x'));

    // A whole athlete folder, birth date included, is still one name the file system takes.
    QTemporaryDir radice;
    QString percorso;
    // Arguments are root, surname, name, visit number, output path, year and birth date; the visit
    // folder is named number then year, "12 2024".
    QVERIFY(CreaCartellaVisita(radice.path(), lungo, lungo, 12, percorso, 2024, QDate(1990, 3, 5)));
    QVERIFY(QFileInfo(percorso).isDir());
    // The birth date survives even though surname and name were cut, since it still stands right
    // before the visit folder.
    QVERIFY(percorso.contains(QStringLiteral(" 05_03_1990/12 2024/")));
}

void TestDocumenti::cartellaVisitaCreata_data()
{
    QTest::addColumn<QString>("documenti");
    // With or without a trailing slash on the root, the same path must come out, with no doubled
    // slash.
    QTest::newRow("radice senza barra") << "Studio/Documenti";
    QTest::newRow("radice con barra") << "Studio/Documenti/";
}

void TestDocumenti::cartellaVisitaCreata()
{
    QFETCH(QString, documenti);
    QTemporaryDir dir;
    // The root lies two levels down in the temporary folder and none of those levels exist yet, so
    // every folder up to the visit is made by CreaCartellaVisita.
    const QString radice = dir.filePath(documenti);
    QString percorso;
    QString errore;
    QVERIFY2(CreaCartellaVisita(radice, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), 12, percorso, 2024,
                                QDate(1990, 3, 5), &errore),
             qPrintable(errore));
    QCOMPARE(percorso, dir.path() + QStringLiteral("/Studio/Documenti/Atleti/ROSSI MARIO 05_03_1990/12 2024/"));
    // Every folder made on the way is its owner's only.
    for (const QString& c :
         {dir.filePath(QStringLiteral("Studio")), dir.filePath(QStringLiteral("Studio/Documenti")),
          dir.filePath(QStringLiteral("Studio/Documenti/Atleti")),
          dir.filePath(QStringLiteral("Studio/Documenti/Atleti/ROSSI MARIO 05_03_1990")), percorso}) {
        QVERIFY2(QFileInfo(c).isDir(), qPrintable(c));
        // The current user's bits are masked out because QFileInfo sets them for whoever runs the
        // tests; what remains must be exactly read, write and execute for the owner, nothing for
        // group or others.
        QCOMPARE(QFileInfo(c).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Existing folders are taken as they are.
    QString ancora;
    QVERIFY(CreaCartellaVisita(radice, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), 12, ancora, 2024,
                               QDate(1990, 3, 5)));
    // A second call succeeds on the existing folders and yields the same path.
    QCOMPARE(ancora, percorso);
}

void TestDocumenti::richiesteRifiutate_data()
{
    QTest::addColumn<bool>("conRadice");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("anno");
    // Each row breaks one requirement: no root, empty or blank names, invalid birth date, visit
    // number 0, or year 0.
    QTest::newRow("radice non impostata") << false << "ROSSI"
                                          << "MARIO" << QDate(1990, 3, 5) << 1 << 2024;
    QTest::newRow("nessun atleta") << true << ""
                                   << "" << QDate() << 1 << 2024;
    QTest::newRow("nome in bianco") << true << " "
                                    << " " << QDate(1990, 3, 5) << 1 << 2024;
    QTest::newRow("senza data") << true << "ROSSI"
                                << "MARIO" << QDate() << 1 << 2024;
    QTest::newRow("senza numero") << true << "ROSSI"
                                  << "MARIO" << QDate(1990, 3, 5) << 0 << 2024;
    QTest::newRow("senza anno") << true << "ROSSI"
                                << "MARIO" << QDate(1990, 3, 5) << 1 << 0;
}

void TestDocumenti::richiesteRifiutate()
{
    QFETCH(bool, conRadice);
    QFETCH(QString, cognome);
    QFETCH(QString, nome);
    QFETCH(QDate, nascita);
    QFETCH(int, numero);
    QFETCH(int, anno);
    QTemporaryDir radice;
    // The path starts non-empty to show that a refused request clears it instead of leaving the
    // caller's old value.
    QString percorso = QStringLiteral("x");
    QString errore;
    QVERIFY(!CreaCartellaVisita(conRadice ? radice.path() : QString(), cognome, nome, numero, percorso, anno, nascita,
                                &errore));
    QVERIFY(percorso.isEmpty());
    QVERIFY(!errore.isEmpty());
    // Nothing is created, not even the athletes folder.
    QVERIFY(QDir(radice.path()).isEmpty());
}

void TestDocumenti::cartellaAtletiNonCreabile()
{
    QTemporaryDir dir;
    // A file where the documents root should be.
    QFile occupa(dir.filePath(QStringLiteral("Documenti")));
    QVERIFY(occupa.open(QIODevice::WriteOnly));
    occupa.close();
    QString errore;
    QVERIFY(
        PercorsoAtleta(occupa.fileName(), QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QDate(1990, 3, 5), &errore)
            .isEmpty());
    // The message names the full Atleti path with its trailing slash, followed by a space and a
    // full stop.
    QCOMPARE(errore, QStringLiteral("Non è stato possibile creare la cartella ") + occupa.fileName() +
                         QStringLiteral("/Atleti/ ."));
}

void TestDocumenti::anagraficaAtleta()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The date is stored month first, as DataSQL writes it, and must read back as 5 March 1990;
    // the doubled apostrophe stores a single one.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (7, 'D''ANGELO', "
                                   "'NICCOLÒ', '03/05/1990')"));
    AnagraficaAtleta a;
    QVERIFY(LeggiAnagraficaAtleta(7, a));
    QVERIFY(a.trovato);
    QCOMPARE(a.cognome, QStringLiteral("D'ANGELO"));
    QCOMPARE(a.nome, QStringLiteral("NICCOLÒ"));
    QCOMPARE(a.nascita, QDate(1990, 3, 5));

    // An absent ID still returns true but sets trovato to false and clears every field, even
    // though a held the athlete found by the previous call.
    QVERIFY(LeggiAnagraficaAtleta(8, a));
    QVERIFY(!a.trovato);
    QVERIFY(a.cognome.isEmpty() && a.nome.isEmpty() && !a.nascita.isValid());
}

void TestDocumenti::fileBloccato_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("accanto");
    QTest::addColumn<bool>("bloccato");
    // Two lock names beside the file count, ".~lock." plus the name plus "#", and "~$" plus the
    // name; a lock named after another file does not, nor does a missing file.
    QTest::newRow("assente") << ""
                             << "" << false;
    QTest::newRow("libero") << "statistiche.xlsx"
                            << "" << false;
    QTest::newRow("aperto da LibreOffice") << "statistiche.xlsx"
                                           << ".~lock.statistiche.xlsx#" << true;
    QTest::newRow("aperto da Office") << "statistiche.xlsx"
                                      << "~$statistiche.xlsx" << true;
    QTest::newRow("blocco di un altro file") << "statistiche.xlsx"
                                             << ".~lock.elenco.xlsx#" << false;
}

void TestDocumenti::fileBloccato()
{
    QFETCH(QString, file);
    QFETCH(QString, accanto);
    QFETCH(bool, bloccato);
    QTemporaryDir dir;
    // Each QFile is destroyed at the end of its iteration, leaving an empty file; only the
    // presence of the name matters.
    for (const QString& nome : {file, accanto}) {
        if (nome.isEmpty())
            continue;
        QFile f(dir.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QCOMPARE(FileBloccato(dir.filePath(QStringLiteral("statistiche.xlsx"))), bloccato);
}

void TestDocumenti::tempoScaduto()
{
    // The wait gives up once six whole seconds have passed.
    QVERIFY(!TempoScaduto(0));
    // The limit is inclusive: 5999 is still in time, 6000 has already run out.
    QVERIFY(!TempoScaduto(5999));
    QVERIFY(TempoScaduto(6000));
}

void TestDocumenti::copiaDocumento()
{
    QTemporaryDir dir;
    const QString sorgente = dir.filePath(QStringLiteral("lettera.pdf"));
    QFile f(sorgente);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("nuova");
    f.close();
    const QString cartella = dir.filePath(QStringLiteral("visita"));
    QVERIFY(QDir().mkdir(cartella));
    QString errore;
    // Arguments are source, destination folder, target name, whether replacing is allowed, and the
    // error text.
    QVERIFY2(CopiaDocumento(sorgente, cartella, QStringLiteral("lettera.pdf"), false, &errore), qPrintable(errore));

    // Never replaced unasked; no name leading out of the folder.
    QFile vecchio(cartella + QStringLiteral("/lettera.pdf"));
    QVERIFY(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("vecchia");
    vecchio.close();
    // Without permission to replace, an existing target makes the copy fail; a name with "../" or
    // an empty name fails even with permission.
    QVERIFY(!CopiaDocumento(sorgente, cartella, QStringLiteral("lettera.pdf"), false, &errore));
    QVERIFY(!CopiaDocumento(sorgente, cartella, QStringLiteral("../lettera.pdf"), true, &errore));
    QVERIFY(!CopiaDocumento(sorgente, cartella, QString(), true, &errore));
    QVERIFY(vecchio.open(QIODevice::ReadOnly));
    // Reading the old content back shows the refused calls left the file untouched.
    QCOMPARE(vecchio.readAll(), QByteArray("vecchia"));
    vecchio.close();

    QVERIFY(CopiaDocumento(sorgente, cartella, QStringLiteral("lettera.pdf"), true, &errore));
    QVERIFY(vecchio.open(QIODevice::ReadOnly));
    QCOMPARE(vecchio.readAll(), QByteArray("nuova"));
    // A source that cannot be read leaves the target as it was.
    vecchio.close();
    // The source file does not exist, so the copy fails even though replacing is allowed.
    QVERIFY(!CopiaDocumento(dir.filePath(QStringLiteral("manca.pdf")), cartella, QStringLiteral("lettera.pdf"), true,
                            &errore));
    QVERIFY(vecchio.open(QIODevice::ReadOnly));
    QCOMPARE(vecchio.readAll(), QByteArray("nuova"));
    // Listing files, hidden ones included, shows the failed copy left no temporary or partial file
    // beside the target.
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lettera.pdf")});

    // A link standing at the destination (pointing at a file elsewhere, or at nothing yet) is never written
    // through, even when replacing was allowed.
    const QString fuori = dir.filePath(QStringLiteral("fuori.txt"));
    for (const bool esiste : {true, false}) {
        // Removing the outside file first makes the second round test a link that points at
        // nothing.
        QFile::remove(fuori);
        if (esiste) {
            // The inner QFile closes at the end of its block, so "altrove" is on disk before the
            // link is made.
            QFile altro(fuori);
            QVERIFY(altro.open(QIODevice::WriteOnly));
            altro.write("altrove");
        }
        const QString collegamento = cartella + QStringLiteral("/collegamento.pdf");
        // QFile::link does not replace an existing entry, so the previous round's link is removed
        // first.
        QFile::remove(collegamento);
        QVERIFY(QFile::link(fuori, collegamento));
        QVERIFY(!CopiaDocumento(sorgente, cartella, QStringLiteral("collegamento.pdf"), true, &errore));
        QVERIFY2(errore.contains(QStringLiteral("collegamento")), qPrintable(errore));
        QFile altro(fuori);
        // The outside file must keep its content, or stay absent when it was never there, showing
        // the copy did not follow the link.
        QCOMPARE(altro.open(QIODevice::ReadOnly) ? altro.readAll() : QByteArray("<assente>"),
                 esiste ? QByteArray("altrove") : QByteArray("<assente>"));
    }
}

// QTEST_MAIN creates the application object and runs each private slot in declaration order, data
// rows first.
QTEST_MAIN(TestDocumenti)
#include "tst_documenti.moc"
