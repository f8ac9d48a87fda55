// The record search over every year and the duplication of a record: the statements and their plans, the copy of
// the exams, and the search window driven as the user does.
#include "Guida.h"

#include "data/Costanti.h"
#include "data/Orologio.h"
#include "data/Query.h"
#include "data/dmErgalon.h"
#include "records/DuplicaCartella.h"
#include "records/EsamiCartella.h"
#include "records/ModelloCartelle.h"
#include "records/RicercaCartelle.h"
#include "records/frmRicercaCartelle.h"
#include "shell/FormMain.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "support/AltraPostazione.h"
#include "support/ProvaFinestre.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QTableView>
#include <QToolButton>

namespace {
// Expected as the only message after Enter runs a search that finds nothing; a search started by
// typing shows no message, as finestraDigitazione checks.
const QString NessunRisultato = QStringLiteral("Non sono state trovate cartella con i parametri impostati.");
// Expected after Duplica is pressed with no record selected; finestraDuplica checks that a later
// successful copy adds no second message.
const QString SelezionareCartella = QStringLiteral("Selezionare una cartella dall'elenco.");

// Six athletes (one written in small letters, one with an apostrophe) and eight records over three years, record
// 2 of 2025 and 3 of 2024 of club 1.
bool PreparaRicerca(DatabaseDiProva& db)
{
    // Athletes 1 and 2 are not inserted here, but the update and the records below refer to them,
    // so they must come from the base archive.
    if (!PreparaArchivio(db))
        return false;
    // Athlete 3's tax code is stored in small letters so a search typed in capitals must still
    // find it. The doubled quote in O''NEIL is how the literal stores one apostrophe.
    const QStringList righe = {
        QStringLiteral("UPDATE ATLETI SET CODICEFISCALE = 'RSSMRA90A07G224K' WHERE ID = 1"),
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, CODICEFISCALE) VALUES (3, 'Rossini', "
                       "'Luca', '02/02/1991', 'rsslcu91b02g224z')"),
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (4, 'DE LUCA', 'MARIO', "
                       "'03/03/1992')"),
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (5, 'MARIOTTI', 'PAOLA', "
                       "'04/04/1993')"),
        QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (6, 'O''NEIL', 'SEAN', "
                       "'05/05/1994')"),
    };
    // Stops at the first statement that fails, so the caller's QVERIFY fails instead of running on
    // a partial archive.
    for (const QString& r : righe) {
        if (!db.esegui(r))
            return false;
    }
    // Club 1 is set on only 2/2025 and 3/2024, the two records the "con la societa" search
    // expects. Athlete 1 owns 1/2024, 2/2025 and 2/2026.
    const struct
    {
        int numero, anno, atleta, societa;
    } cartelle[] = {{1, 2024, 1, 0}, {2, 2024, 2, 0}, {3, 2024, 3, 1}, {1, 2025, 4, 0},
                    {2, 2025, 1, 1}, {3, 2025, 6, 0}, {1, 2026, 5, 0}, {2, 2026, 1, 0}};
    for (const auto& c : cartelle) {
        // QString::arg fills every %2, so each visit falls on 15 January of its own year. With
        // today at 10 March 2026, only the 2026 visits are inside the main window's last twelve
        // months.
        if (!db.esegui(QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, "
                                      "PRIMAVISITA, ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID) VALUES (%1, %2, "
                                      "'01/15/%2', 12, 50, 1, %3, %4, 1, 1)")
                           .arg(c.numero)
                           .arg(c.anno)
                           .arg(c.atleta)
                           .arg(c.societa)))
            return false;
    }
    return true;
}

// "numero/anno" of each row the statement returns, in order.
QStringList Chiavi(const TIstruzioneSql& istruzione)
{
    // Reads the statement's rows through its NUMERO and ANNO columns, so any statement passed here
    // must select both.
    QStringList chiavi;
    SqlQuery q;
    // On failure the result is one "errore: ..." entry, so a broken statement cannot pass as an
    // empty result.
    if (!q.apriSequenziale(istruzione.sql, istruzione.valori))
        return {QStringLiteral("errore: ") + q.errore()};
    while (q.next())
        chiavi << QStringLiteral("%1/%2").arg(q.intero(QStringLiteral("NUMERO"))).arg(q.intero(QStringLiteral("ANNO")));
    return chiavi;
}

// Rows with a number of 0 or less are skipped: the empty row a search without results leaves in
// the grid is not counted, so such a search compares equal to an empty list.
QStringList Chiavi(const TModelloCartelle* m)
{
    QStringList chiavi;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->numero(r) > 0)
            chiavi << QStringLiteral("%1/%2").arg(m->numero(r)).arg(m->anno(r));
    }
    return chiavi;
}

// All eight records in the order every search is expected to give: year descending, then number
// descending. Its first two entries are the 2026 records the main list loads.
const QStringList Tutte = {QStringLiteral("2/2026"), QStringLiteral("1/2026"), QStringLiteral("3/2025"),
                           QStringLiteral("2/2025"), QStringLiteral("1/2025"), QStringLiteral("3/2024"),
                           QStringLiteral("2/2024"), QStringLiteral("1/2024")};

// The rows of a table without their first column (the key).
QList<QVariantList> SenzaChiave(QList<QVariantList> righe)
{
    for (QVariantList& r : righe)
        r.removeFirst();
    return righe;
}
} // namespace

class TestRicercaCartelle : public ProvaFinestre
{
    Q_OBJECT
public:
    // The fixed date is "today" for the copy's visit and exam dates, and for the main list's
    // twelve-month window.
    TestRicercaCartelle() : ProvaFinestre(QDate(2026, 3, 10)) {}

private slots:
    // Clears the probe even when a test returns early on a failed check. The probe set in
    // duplicaCartella captures locals by reference, and those locals no longer exist once that
    // test ends.
    void cleanup();

    // Each slot ending in _data supplies the rows that QtTest runs through the slot of the same
    // name.
    void testoBloccato_data();
    void testoBloccato();
    void ricerca_data();
    void ricerca();
    void pianiConIndici();
    void duplicaCartella_data();
    void duplicaCartella();
    void duplicaNonTrovata();
    void duplicaDettagli_data();
    void duplicaDettagli();
    void finestraInvio_data();
    void finestraInvio();
    void finestraDigitazione();
    void finestraScelta_data();
    void finestraScelta();
    void finestraDuplica();
    void principale_data();
    void principale();
};

void TestRicercaCartelle::cleanup()
{
    SqlQuery::ImpostaSonda(nullptr);
    ProvaFinestre::cleanup();
}

void TestRicercaCartelle::testoBloccato_data()
{
    QTest::addColumn<QString>("testo");
    // The values the statement must bind, in order. A single word is bound three times. For n
    // words the whole phrase is bound twice, then the left and right parts at each of the n−1 gaps
    // between words, twice each: 6 values for two words, 14 for four.
    QTest::addColumn<QStringList>("valori");
    // What is typed is bound, never part of the statement; it is compared in capitals, blanks made single.
    QTest::newRow("apostrofo") << QStringLiteral("o'neil") << QStringList(3, QStringLiteral("O'NEIL"));
    // Percent and underscore reach the bound values unchanged. The "jolly preso alla lettera"
    // search row checks that "%" then matches no record.
    QTest::newRow("jolly") << QStringLiteral("%_") << QStringList(3, QStringLiteral("%_"));
    QTest::newRow("due parole") << QStringLiteral("  rossi   MArio ")
                                << QStringList{QStringLiteral("ROSSI MARIO"), QStringLiteral("ROSSI MARIO"),
                                               QStringLiteral("ROSSI"),       QStringLiteral("MARIO"),
                                               QStringLiteral("ROSSI"),       QStringLiteral("MARIO")};
    // Text shaped like statement text is split at blanks like any other words. Its four words give
    // three split points, hence 2 + 3·4 = 14 values.
    QTest::newRow("istruzione") << QStringLiteral("x') OR 1=1 --")
                                << QStringList{QStringLiteral("X') OR 1=1 --"), QStringLiteral("X') OR 1=1 --"),
                                               QStringLiteral("X')"),           QStringLiteral("OR 1=1 --"),
                                               QStringLiteral("X')"),           QStringLiteral("OR 1=1 --"),
                                               QStringLiteral("X') OR"),        QStringLiteral("1=1 --"),
                                               QStringLiteral("X') OR"),        QStringLiteral("1=1 --"),
                                               QStringLiteral("X') OR 1=1"),    QStringLiteral("--"),
                                               QStringLiteral("X') OR 1=1"),    QStringLiteral("--")};
    // Only blanks: nothing is bound.
    QTest::newRow("vuoto") << QStringLiteral("   ") << QStringList();
}

void TestRicercaCartelle::testoBloccato()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, valori);
    FiltroCartelle filtro;
    filtro.testoAtleta = testo;
    // Both ways of reading must bind the same values in the same order.
    for (TGuidaRicerca guida : {tgrCartelle, tgrAtleti}) {
        const TIstruzioneSql i = ComponiQueryRicercaCartelle(filtro, guida);
        QStringList legati;
        for (const QVariant& v : i.valori)
            legati << v.toString();
        QCOMPARE(legati, valori);
        // Each bound value has exactly one placeholder; a stray question mark elsewhere in the
        // text would break this equality.
        QCOMPARE(i.sql.count(u'?'), valori.size());
        // The statement carries no quoted literal of any kind, typed or fixed.
        QVERIFY(!i.sql.contains(u'\''));
        // With nothing typed, the search statement must be identical to the grid's statement for
        // the same filter.
        if (valori.isEmpty())
            QCOMPARE(i.sql, ComponiQueryGrigliaCartelle(filtro));
    }
}

void TestRicercaCartelle::ricerca_data()
{
    QTest::addColumn<QString>("testo");
    // A numeric filter of 0 filters nothing, as the rows with an empty text and a single non-zero
    // value show.
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("anno");
    QTest::addColumn<int>("atleta");
    QTest::addColumn<int>("societa");
    QTest::addColumn<QStringList>("attese");
    // Turns a blank-separated list of keys into the expected list.
    const auto k = [](const char* chiavi) { return QString::fromLatin1(chiavi).split(u' ', Qt::SkipEmptyParts); };
    // "ross" matches both athlete 1's surname and Rossini, who adds 3/2024.
    QTest::newRow("cognome, ogni maiuscola")
        << QStringLiteral("ross") << 0 << 0 << 0 << 0 << k("2/2026 2/2025 3/2024 1/2024");
    QTest::newRow("cognome e nome") << QStringLiteral("rossi mario") << 0 << 0 << 0 << 0 << k("2/2026 2/2025 1/2024");
    QTest::newRow("nome e cognome") << QStringLiteral("Mario Ross") << 0 << 0 << 0 << 0 << k("2/2026 2/2025 1/2024");
    // A single word is tried as a first name or a surname. 1/2025 is DE LUCA MARIO and 1/2026 is
    // MARIOTTI, whose surname starts with "mario".
    QTest::newRow("nome o cognome") << QStringLiteral("mario") << 0 << 0 << 0 << 0
                                    << k("2/2026 1/2026 2/2025 1/2025 1/2024");
    // A two-word surname must match as one surname. Rossini's first name is Luca, yet he is not
    // found.
    QTest::newRow("cognome di due parole") << QStringLiteral("de luca") << 0 << 0 << 0 << 0 << k("1/2025");
    QTest::newRow("cognome di due parole e nome") << QStringLiteral("DE LUCA MA") << 0 << 0 << 0 << 0 << k("1/2025");
    // Athlete 1's tax code, set in PreparaRicerca.
    QTest::newRow("codice fiscale") << QStringLiteral("RSSMRA90") << 0 << 0 << 0 << 0 << k("2/2026 2/2025 1/2024");
    QTest::newRow("codice fiscale in minuscolo") << QStringLiteral("RSSLCU") << 0 << 0 << 0 << 0 << k("3/2024");
    QTest::newRow("apostrofo") << QStringLiteral("o'n") << 0 << 0 << 0 << 0 << k("3/2025");
    // "%" is compared literally, so no athlete's data contains it.
    QTest::newRow("jolly preso alla lettera") << QStringLiteral("%") << 0 << 0 << 0 << 0 << QStringList();
    QTest::newRow("nessuno") << QStringLiteral("zeta") << 0 << 0 << 0 << 0 << QStringList();
    QTest::newRow("con l'anno") << QStringLiteral("ross") << 0 << 2025 << 0 << 0 << k("2/2025");
    QTest::newRow("con il numero") << QStringLiteral("ross") << 2 << 0 << 0 << 0 << k("2/2026 2/2025");
    QTest::newRow("con la societa") << QStringLiteral("ross") << 0 << 0 << 0 << 1 << k("2/2025 3/2024");
    // Athlete 3 is Rossini, whose only record is 3/2024.
    QTest::newRow("con l'atleta") << QStringLiteral("ross") << 0 << 0 << 3 << 0 << k("3/2024");
    QTest::newRow("solo il numero, ogni anno") << QStringLiteral("") << 1 << 0 << 0 << 0 << k("1/2026 1/2025 1/2024");
    QTest::newRow("solo l'anno") << QStringLiteral("") << 0 << 2024 << 0 << 0 << k("3/2024 2/2024 1/2024");
    // Only 2/2025 belongs to athlete 1 with club 1.
    QTest::newRow("atleta e societa") << QStringLiteral("") << 0 << 0 << 1 << 1 << k("2/2025");
    QTest::newRow("nessun filtro") << QStringLiteral("") << 0 << 0 << 0 << 0 << Tutte;
}

void TestRicercaCartelle::ricerca()
{
    QFETCH(QString, testo);
    QFETCH(int, numero);
    QFETCH(int, anno);
    QFETCH(int, atleta);
    QFETCH(int, societa);
    QFETCH(QStringList, attese);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    FiltroCartelle filtro;
    filtro.testoAtleta = testo;
    filtro.numero = numero;
    filtro.anno = anno;
    filtro.idAtleta = atleta;
    filtro.idSocieta = societa;
    TIstruzioneSql scelta;
    QString errore;
    // IstruzioneRicercaCartelle chooses the statement for the filter; its error text is printed if
    // it fails.
    QVERIFY2(IstruzioneRicercaCartelle(filtro, scelta, &errore), qPrintable(errore));
    QCOMPARE(Chiavi(scelta), attese);
    // Either way of reading gives the same rows in the same order.
    QCOMPARE(Chiavi(ComponiQueryRicercaCartelle(filtro, tgrCartelle)), attese);
    QCOMPARE(Chiavi(ComponiQueryRicercaCartelle(filtro, tgrAtleti)), attese);
}

void TestRicercaCartelle::pianiConIndici()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    // Every shape of filter the window can make, every statement it can run for it: no record and no athlete is
    // read without an index.
    static const QRegularExpression senzaIndice(QStringLiteral("\\b(CARTELLE|ATLETI) NATURAL\\b"));
    int controllate = 0;
    for (const QString& testo : {QString(), QStringLiteral("ROSSI"), QStringLiteral("ROSSI MARIO")}) {
        // Four bits, one per numeric filter, give all 16 combinations. For example, shape 5 sets
        // number 2 and athlete 1.
        for (int forma = 0; forma < 16; ++forma) {
            FiltroCartelle filtro;
            filtro.testoAtleta = testo;
            filtro.numero = forma & 1 ? 2 : 0;
            filtro.anno = forma & 2 ? 2025 : 0;
            filtro.idAtleta = forma & 4 ? 1 : 0;
            filtro.idSocieta = forma & 8 ? 1 : 0;
            // Every statement the search could pick for this filter is checked, not only the one
            // it picks on this data.
            for (const TIstruzioneSql& i : IstruzioniPossibiliRicerca(filtro)) {
                QString errore;
                const QString piano = PianoIstruzione(i.sql, &errore);
                // A plan that does not start with PLAN means PianoIstruzione failed; the statement
                // and the error are printed.
                QVERIFY2(piano.startsWith(QStringLiteral("PLAN")), qPrintable(i.sql + u'\n' + errore));
                QVERIFY2(!senzaIndice.match(piano).hasMatch(), qPrintable(i.sql + u'\n' + piano));
                ++controllate;
            }
        }
    }
    // 112 plans: 16 for the blank text and 96 for the two non-blank texts together.
    QCOMPARE(controllate, 16 + 2 * 16 * 3);
}

void TestRicercaCartelle::duplicaCartella_data()
{
    // Records already saved in 2026 before the copy.
    QTest::addColumn<int>("cartelleAnno");
    // How many times the other workstation saves, first, the number the copy is about to write.
    QTest::addColumn<int>("anticipi");
    QTest::addColumn<int>("numero");
    QTest::newRow("anno con cartelle") << 3 << 0 << 4;
    // With no 2026 record the copy starts from 1.
    QTest::newRow("anno senza cartelle") << 0 << 0 << 1;
    // Another workstation writes the number this copy has just taken: the copy takes the next one.
    QTest::newRow("numero preso da un'altra postazione") << 3 << 1 << 5;
}

void TestRicercaCartelle::duplicaCartella()
{
    QFETCH(int, cartelleAnno);
    QFETCH(int, anticipi);
    QFETCH(int, numero);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    // Longer than the engine takes as a literal: the copy never passes it through the statement's text.
    const QString lungo = QStringLiteral("Familiarità per l'ipertensione. ").repeated(1300);
    // Record 7/2025 has every copied or reset field filled, so each can be checked on the copy.
    QVERIFY_SQL(db,
                QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, ULTERIORISPORT, DATAVISITA, IDONEITASTRING, "
                               "DESCRIZIONENONIDONEITA, MESIVALIDITA, DATACHIUSURAVISITA, STATOPAGAMENTOSTRING, "
                               "IMPORTO, PRIMAVISITA, ANNOVISITAPRECEDENTE, VISITAPRECEDENTEESEGUITAPRESSO, "
                               "ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID, ASL_ID, MENARCA_ID, CICLO_ID, FUMO_ID, "
                               "TERAPIEINATTO) VALUES (7, 2025, 'NUOTO', '05/04/2025', 'Idoneo', 'Porta gli "
                               "occhiali', 24, '05/06/2025', 'Pagato', 50, 1, 2020, 'ASL 6', 2, 1, 1, 2, 1, 3, 4, "
                               "5, 'Nessuna')"));
    // The long text goes in through a bound value; as a literal in the INSERT it would exceed what
    // the engine accepts.
    QSqlQuery q(DataModule().dbErgalon());
    QVERIFY(q.prepare(QStringLiteral("UPDATE CARTELLE SET ANAMNESIFAMILIARE = ? WHERE ANNO = 2025 AND NUMERO = 7")));
    q.addBindValue(lungo);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // Fills numbers 1 to cartelleAnno of 2026, so the copy's next number is cartelleAnno + 1.
    for (int n = 1; n <= cartelleAnno; ++n)
        QVERIFY_SQL(db, InsertCartellaSalvata(n, 2026, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    // A second connection, whose writes stand for another workstation.
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    int scritte = 0;
    // Sees each statement SqlQuery runs. At the copy's INSERT into CARTELLE, the other connection
    // first saves the same next number. With 3 records and one such write, the copy tries 4, finds
    // it taken and ends at 5, the row's expected value.
    SqlQuery::ImpostaSonda([&](const QString& sql) {
        if (scritte < anticipi && sql.startsWith(QStringLiteral("INSERT INTO CARTELLE"))) {
            ++scritte;
            QVERIFY(altra.esegui(InsertCartellaSalvata(cartelleAnno + scritte, 2026, QString(), QString())));
        }
    });
    int nuovo = 0;
    QString errore;
    QVERIFY2(DuplicaCartella(2025, 7, 2026, nuovo, errore), qPrintable(errore));
    // Removed at once so the checks' own queries are not observed.
    SqlQuery::ImpostaSonda(nullptr);
    QCOMPARE(nuovo, numero);
    const QList<QVariantList> copia =
        db.righe(QStringLiteral(
                     "SELECT ULTERIORISPORT, DATAVISITA, IDONEITASTRING, DESCRIZIONENONIDONEITA, MESIVALIDITA, "
                     "DATACHIUSURAVISITA, STATOPAGAMENTOSTRING, IMPORTO, PRIMAVISITA, ANNOVISITAPRECEDENTE, "
                     "VISITAPRECEDENTEESEGUITAPRESSO, ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID, ASL_ID, MENARCA_ID, "
                     "CICLO_ID, FUMO_ID, ANAMNESIFAMILIARE, TERAPIEINATTO FROM CARTELLE WHERE ANNO = 2026 AND "
                     "NUMERO = %1")
                     .arg(numero));
    QCOMPARE(copia.size(), 1);
    const QVariantList& c = copia.first();
    QCOMPARE(c[0].toString(), QStringLiteral("NUOTO"));
    QCOMPARE(c[1].toDate(), QDate(2026, 3, 10)); // today
    QVERIFY(c[2].toString().isEmpty());          // no verdict
    QCOMPARE(c[3].toString(), QStringLiteral("Porta gli occhiali"));
    QCOMPARE(c[4].toInt(), 24);
    QVERIFY(c[5].isNull()); // no closing date
    // The payment state is not carried over.
    QVERIFY(c[6].toString().isEmpty());
    // The amount starts at zero.
    QCOMPARE(c[7].toDouble(), 0.0);
    QCOMPARE(c[8].toInt(), 0);    // "Prima Visita" unchecked
    QCOMPARE(c[9].toInt(), 2025); // the previous visit is the source
    // The place of the previous visit is left empty.
    QVERIFY(c[10].toString().isEmpty());
    // Athlete, club, sport, doctor and ASL are copied: the source had 2, 1, 1, 2, 1.
    QCOMPARE((QList<int>{c[11].toInt(), c[12].toInt(), c[13].toInt(), c[14].toInt(), c[15].toInt()}),
             (QList<int>{2, 1, 1, 2, 1}));
    QCOMPARE(c[16].toInt() + c[17].toInt(), 0); // menarche and cycle are not copied
    // The smoking value 5 is copied.
    QCOMPARE(c[18].toInt(), 5);
    // All 41,600 characters arrive intact.
    QCOMPARE(c[19].toString(), lungo);
    QCOMPARE(c[20].toString(), QStringLiteral("Nessuna"));
    // The source is as it was.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ANNO = 2025 AND NUMERO = 7 AND IMPORTO = 50 "
                                     "AND IDONEITASTRING = 'Idoneo'")),
             1);
}

void TestRicercaCartelle::duplicaNonTrovata()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    int nuovo = 0;
    QString errore;
    QVERIFY(!DuplicaCartella(2025, 99, 2026, nuovo, errore));
    QVERIFY(!errore.isEmpty());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), Tutte.size());
}

void TestRicercaCartelle::duplicaDettagli_data()
{
    // The code of the exam created on the source record.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("modifica");    // of the source's detail row (%1 its key)
    QTest::addColumn<bool>("senzaDettaglio"); // the source has lost its detail row
    QTest::addColumn<bool>("copiaValori");    // the copy keeps the source's values, else a new exam's
    // An empty modifica leaves the source detail as created, so the source and a fresh exam match
    // and the expectation holds either way.
    QTest::newRow("Audiometria") << QStringLiteral("Audiometria") << QStringLiteral("") << false << false;
    QTest::newRow("ECG riposo") << QStringLiteral("ECGRiposo")
                                << QStringLiteral(
                                       "UPDATE ESAMIECGRIPOSO SET FREQUENZAMEDIA = 62, PQ = 160 WHERE ID = %1")
                                << false << false;
    QTest::newRow("ECG dopo sforzo")
        << QStringLiteral("ECGDopoSforzo")
        << QStringLiteral(
               "UPDATE ESAMIECGSOTTOSFORZO SET FREQUENZAMASSIMA = 170, FC6090 = 95, VALUTAZIONEIRISTRING = 'Buono', "
               "MODALITASTRING = 'Cicloergometro' WHERE ID = %1")
        << false << false;
    QTest::newRow("ecocardiogramma")
        << QStringLiteral("Ecocardiogramma")
        << QStringLiteral("UPDATE ESAMIECOCARDIOGRAMMI SET SUPERFICIECORPOREA = 1.8, AORTADIAMETRO = 3.1 "
                          "WHERE ID = %1")
        << false << false;
    QTest::newRow("EEG") << QStringLiteral("EEGPrimaVisita") << QStringLiteral("") << false << false;
    QTest::newRow("neurologico") << QStringLiteral("EsameNeurologico") << QStringLiteral("") << false << false;
    QTest::newRow("oculistico") << QStringLiteral("EsameOculistico") << QStringLiteral("") << false << false;
    QTest::newRow("otorino") << QStringLiteral("EsameOtorinolaringoiatrico") << QStringLiteral("") << false << false;
    QTest::newRow("urine") << QStringLiteral("EsameUrine")
                           << QStringLiteral("UPDATE ESAMIURINE SET CAMPIONECONSEGNATO = 1 WHERE ID = %1") << false
                           << false;
    QTest::newRow("spirometria") << QStringLiteral("Spirometria")
                                 << QStringLiteral("UPDATE ESAMISPIROMETRIA SET PICCOFLUSSOESPIRATORIO = 5.5, "
                                                   "SPIROGRAFIASTRING = 'Normale' WHERE ID = %1")
                                 << false << false;
    // The only exam whose detail row the copy takes from the source rather than from a new exam.
    QTest::newRow("visita medica")
        << QStringLiteral("VisitaMedica")
        << QStringLiteral(
               "UPDATE ESAMIVISITEMEDICHE SET SENSOCROMATICO_ID = 3, UDITO_ID = 4, TROFISMOSTRING = 'Normale', PESO = "
               "72.5, "
               "STATURA = 180, CIRCOFERENZAADDOME = 80, ARTI = 'Nella norma', PRESSIONERIPOSO = '120/80', "
               "ACUITAVISIVASTRING = 'Naturale', ACUITAVISIVANATURALEOCCHIODX = 10, ACUITAVISIVACORRETTAOCCHIOSX = 9 "
               "WHERE ID = %1")
        << false << true;
    QTest::newRow("generico") << QStringLiteral("Esamegenerico") << QStringLiteral("") << false << false;
    // With the source's detail row deleted, the copy writes none.
    QTest::newRow("visita senza dettaglio") << QStringLiteral("VisitaMedica") << QStringLiteral("") << true << false;
    QTest::newRow("spirometria senza dettaglio")
        << QStringLiteral("Spirometria") << QStringLiteral("") << true << false;
}

void TestRicercaCartelle::duplicaDettagli()
{
    QFETCH(QString, codice);
    QFETCH(QString, modifica);
    QFETCH(bool, senzaDettaglio);
    QFETCH(bool, copiaValori);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    QVERIFY_SQL(db, InsertCartellaSalvata(4, 2025, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    QString errore;
    const int id = CreaEsameCartella(codice, true, 4, 2025, errore);
    QVERIFY2(id > 0, qPrintable(errore));
    // Note, outcome and exam date are filled on the source so the copy can be shown to drop them.
    QVERIFY_SQL(db, QStringLiteral("UPDATE ESAMI SET NOTE = 'Da ripetere l''anno prossimo', ESITO_ID = 77, "
                                   "DATAESAME = '04/05/2025' WHERE ID = %1")
                        .arg(id));
    // The exam's detail table, found through its description and type. It is empty when the type
    // has none, and then only ESAMI is checked.
    const QString tabella = DatiEsame(TipoEsameDaDescrizione(DescrizioneDaCodiceEsame(codice))).tabella;
    // arg fills only %1, leaving %2 for the exam ID at each use.
    const QString rigaDettaglio = QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(tabella);
    // The detail row as it is created, before modifica: the values a new exam gets.
    const QList<QVariantList> nuovo = tabella.isEmpty() ? QList<QVariantList>() : db.righe(rigaDettaglio.arg(id));
    if (!modifica.isEmpty())
        QVERIFY_SQL(db, modifica.arg(id));
    if (senzaDettaglio)
        QVERIFY_SQL(db, QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(tabella).arg(id));
    // The source's detail row after modifica or deletion.
    const QList<QVariantList> origine = tabella.isEmpty() ? QList<QVariantList>() : db.righe(rigaDettaglio.arg(id));
    // A modification that changed nothing could not tell a copied row from a new one.
    if (!modifica.isEmpty())
        QVERIFY(origine != nuovo);

    // Rows of every table the copy could write, before and after.
    QStringList tabelle = {QStringLiteral("CARTELLE"), QStringLiteral("ESAMI")};
    for (int t = 0; t < NumeroTipiEsame; ++t) {
        const QString dettaglio = DatiEsame(static_cast<TTipoEsame>(t)).tabella;
        if (!dettaglio.isEmpty())
            tabelle << dettaglio;
    }
    // Counts every table, so a copy writing into any other detail table also fails the comparison.
    const auto conteggi = [&] {
        QHash<QString, int> n;
        for (const QString& t : tabelle)
            n[t] = db.conta(QStringLiteral("SELECT COUNT(*) FROM ") + t);
        return n;
    };
    QHash<QString, int> attesi = conteggi();
    int numero = 0;
    QVERIFY2(DuplicaCartella(2025, 4, 2026, numero, errore), qPrintable(errore));
    // 2026 holds no record after PreparaArchivio, so the copy is number 1.
    QCOMPARE(numero, 1);
    ++attesi[QStringLiteral("CARTELLE")];
    ++attesi[QStringLiteral("ESAMI")];
    // A detail row is added only when the exam has a detail table and the source still has its
    // row.
    if (!tabella.isEmpty() && !senzaDettaglio)
        ++attesi[tabella];
    QCOMPARE(conteggi(), attesi);

    const QList<QVariantList> esame =
        db.righe(QStringLiteral("SELECT ID, DESCRIZIONE, NOTE, OBBLIGATORIO, ESITO_ID, DATAESAME FROM ESAMI WHERE "
                                "CARTELLA_ANNO = 2026 AND CARTELLA_NUMERO = 1"));
    QCOMPARE(esame.size(), 1);
    const int copia = esame[0][0].toInt();
    QVERIFY(copia != id);
    QCOMPARE(esame[0][1].toString(), DescrizioneDaCodiceEsame(codice));
    // The copy's exams are still to be done: no outcome and no note of last year's.
    QCOMPARE(esame[0][2].toString(), QString());
    // OBBLIGATORIO stays 1, the outcome goes back to 0, and the exam date becomes today instead of
    // 04/05/2025.
    QCOMPARE(esame[0][3].toInt(), 1);
    QCOMPARE(esame[0][4].toInt(), 0);
    QCOMPARE(esame[0][5].toDate(), QDate(2026, 3, 10));
    if (tabella.isEmpty() || senzaDettaglio)
        return;
    // Key column dropped, since the copy's ID differs from both rows.
    QCOMPARE(SenzaChiave(db.righe(rigaDettaglio.arg(copia))), SenzaChiave(copiaValori ? origine : nuovo));
}

namespace {
// The search window opened as the main window opens it; the action runs on it, then the results are read.
struct Ricerca
{
    // True when the window returned a record.
    bool scelta = false;
    int numero = 0;
    int anno = 0;
    // Passed in as the initial value and read back after the window closes.
    bool duplicata = false;

    // FinestraModale runs azione on the window that ApriRicercaCartelle opens; the call returns
    // only once that window is closed, filling numero, anno and duplicata.
    void apri(std::function<void(TF_RicercaCartelle*)> azione, bool duplicataIniziale = false)
    {
        FinestraModale<TF_RicercaCartelle> finestra(std::move(azione));
        duplicata = duplicataIniziale;
        scelta = ApriRicercaCartelle(numero, anno, duplicata);
        // Fails if the window never opened, because the action would then not have run.
        QVERIFY(finestra.eseguita());
    }
};

template <typename T> T* Figlio(QWidget* f, const char* nome)
{
    // Returns null if no child has that name; callers dereference the result directly.
    return f->findChild<T*>(QString::fromLatin1(nome));
}

// Waits for the search under way to end.
bool Conclusa(TF_RicercaCartelle* f)
{
    QElapsedTimer attesa;
    attesa.start();
    // Polls every 5 ms for up to 5000 ms; qWait handles events meanwhile so the search can finish.
    // False means it was still running at the deadline.
    while (f->RicercaInCorso() && attesa.elapsed() < 5000)
        QTest::qWait(5);
    return !f->RicercaInCorso();
}

void DoppioClic(TF_RicercaCartelle* f, int riga)
{
    auto* griglia = Figlio<QTableView>(f, "ASG_Cartelle");
    // The centre of the row's first cell.
    const QRect cella = griglia->visualRect(f->modelloCartelle()->index(riga, 0));
    // A single click first makes the row current, as a user's first click does, and then the
    // double click follows.
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::mouseDClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
}
} // namespace

void TestRicercaCartelle::finestraInvio_data()
{
    QTest::addColumn<QString>("controllo");
    // Typed text for an edit; for a combo, the ID is converted with toInt and chosen.
    QTest::addColumn<QString>("valore"); // typed into an edit; the id chosen in a combo
    QTest::addColumn<QStringList>("attese");
    QTest::newRow("numero") << QStringLiteral("MLE_Numero") << QStringLiteral("2")
                            << QStringList{QStringLiteral("2/2026"), QStringLiteral("2/2025"),
                                           QStringLiteral("2/2024")};
    // "2a" is not an integer, so no number filter applies and every record is listed.
    QTest::newRow("numero non intero, ignorato") << QStringLiteral("MLE_Numero") << QStringLiteral("2a") << Tutte;
    QTest::newRow("anno") << QStringLiteral("MLE_Anno") << QStringLiteral("2025")
                          << QStringList{QStringLiteral("3/2025"), QStringLiteral("2/2025"), QStringLiteral("1/2025")};
    // No record has number 9, so the list is empty and Enter shows NessunRisultato.
    QTest::newRow("numero senza cartelle") << QStringLiteral("MLE_Numero") << QStringLiteral("9") << QStringList();
    QTest::newRow("atleta") << QStringLiteral("MLCB_Atleta") << QStringLiteral("1")
                            << QStringList{QStringLiteral("2/2026"), QStringLiteral("2/2025"),
                                           QStringLiteral("1/2024")};
    QTest::newRow("societa") << QStringLiteral("MLCB_Societa") << QStringLiteral("1")
                             << QStringList{QStringLiteral("2/2025"), QStringLiteral("3/2024")};
    QTest::newRow("testo") << QStringLiteral("MLE_CercaAtleta") << QStringLiteral("o'neil")
                           << QStringList{QStringLiteral("3/2025")};
}

void TestRicercaCartelle::finestraInvio()
{
    QFETCH(QString, controllo);
    QFETCH(QString, valore);
    QFETCH(QStringList, attese);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    Ricerca r;
    r.apri([&](TF_RicercaCartelle* f) {
        QWidget* campo = f->findChild<QWidget*>(controllo);
        QVERIFY(campo);
        if (auto* combo = qobject_cast<QComboBox*>(campo)) {
            QVERIFY(ScegliId(combo, valore.toInt()));
        } else {
            auto* edit = qobject_cast<QLineEdit*>(campo);
            // Focus plus select-all makes the keys replace the field's content.
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, valore);
            // Typing starts a search of its own; it must end before Enter's search begins.
            QVERIFY(Conclusa(f));
            TestMessaggi::svuota(); // what typing found, before Enter
        }
        // The count under the list says when the search that Enter starts has ended.
        auto* risultato = Figlio<QLabel>(f, "L_Risultato");
        // Cleared so the wait below ends only when the search started by Enter writes a new count.
        risultato->clear();
        QTest::keyClick(campo, Qt::Key_Return);
        QTRY_VERIFY(!risultato->text().isEmpty() && !f->RicercaInCorso());
        QCOMPARE(Chiavi(f->modelloCartelle()), attese);
        // Enter shows a message only when nothing is found, unlike typing.
        QCOMPARE(TestMessaggi::testi(), attese.isEmpty() ? QStringList{NessunRisultato} : QStringList());
        QVERIFY(f->isVisible()); // Enter searches, it does not close the window
        f->PSB_EsciClick();
    });
    QVERIFY(!r.scelta);
}

void TestRicercaCartelle::finestraDigitazione()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    Ricerca r;
    r.apri([&](TF_RicercaCartelle* f) {
        auto* testo = Figlio<TML_Edit>(f, "MLE_CercaAtleta");
        auto* risultato = Figlio<QLabel>(f, "L_Risultato");
        QVERIFY(testo->hasFocus());
        QCOMPARE(Chiavi(f->modelloCartelle()), QStringList()); // nothing is searched before the user asks
        // Each letter searches; no message, also when nothing matches.
        const QList<std::pair<QString, QStringList>> passi = {
            {QStringLiteral("m"), {"2/2026", "1/2026", "2/2025", "1/2025", "1/2024"}},
            {QStringLiteral("a"), {"2/2026", "1/2026", "2/2025", "1/2025", "1/2024"}},
            {QStringLiteral("rio r"), {"2/2026", "2/2025", "1/2024"}},
            {QStringLiteral("z"), {}},
        };
        for (const auto& [tasti, attese] : passi) {
            QTest::keyClicks(testo, tasti);
            QVERIFY(Conclusa(f));
            QCOMPARE(Chiavi(f->modelloCartelle()), attese);
            // The label gives the count, for example "3 cartelle trovate", or the no-record text.
            QCOMPARE(risultato->text(), attese.isEmpty() ? QStringLiteral("Nessuna cartella trovata")
                                                         : QStringLiteral("%1 cartelle trovate").arg(attese.size()));
        }
        QVERIFY(TestMessaggi::testi().isEmpty());
        // Emptied, the field filters nothing: every record of every year.
        testo->selectAll();
        // Select-all plus Backspace empties the field, and that also searches.
        QTest::keyClick(testo, Qt::Key_Backspace);
        QVERIFY(Conclusa(f));
        QCOMPARE(Chiavi(f->modelloCartelle()), Tutte);
        f->PSB_EsciClick();
    });
    QVERIFY(!r.scelta);
}

void TestRicercaCartelle::finestraScelta_data()
{
    QTest::addColumn<bool>("duplicataIniziale");
    QTest::newRow("aperta senza duplicazione") << false;
    QTest::newRow("aperta con duplicazione") << true;
}

void TestRicercaCartelle::finestraScelta()
{
    QFETCH(bool, duplicataIniziale);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    Ricerca r;
    r.apri(
        [&](TF_RicercaCartelle* f) {
            // The empty row of a search without results is no record: the window stays.
            Figlio<TML_Edit>(f, "MLE_Numero")->setText(QStringLiteral("9"));
            f->CercaCartelle(true);
            QVERIFY(Conclusa(f));
            // Double-clicking the placeholder row of an empty result must not close the window.
            DoppioClic(f, 0);
            QVERIFY(f->isVisible());
            QTest::keyClicks(Figlio<TML_Edit>(f, "MLE_CercaAtleta"), QStringLiteral("ross"));
            // The number filter is reset so "ross" gives 2/2026, 2/2025, 3/2024 and 1/2024; row 2
            // is then 3/2024.
            Figlio<TML_Edit>(f, "MLE_Numero")->setText(QStringLiteral("0"));
            f->CercaCartelle(false);
            QVERIFY(Conclusa(f));
            DoppioClic(f, 2);
        },
        duplicataIniziale);
    QVERIFY(r.scelta);
    QCOMPARE(QStringLiteral("%1/%2").arg(r.numero).arg(r.anno), QStringLiteral("3/2024"));
    // Choosing a record returns the duplication flag unchanged.
    QCOMPARE(r.duplicata, duplicataIniziale);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), Tutte.size());
}

void TestRicercaCartelle::finestraDuplica()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    QString errore;
    // A spirometry exam on 2/2025, so the copy's exams and their detail can be checked.
    QVERIFY2(CreaEsameCartella(QStringLiteral("Spirometria"), true, 2, 2025, errore) > 0, qPrintable(errore));
    Ricerca r;
    r.apri([&](TF_RicercaCartelle* f) {
        // Nothing listed yet: nothing to duplicate.
        Figlio<QPushButton>(f, "PSB_Duplica")->click();
        QCOMPARE(TestMessaggi::testi(), QStringList{SelezionareCartella});
        QVERIFY(f->isVisible());
        // "rossi m" keeps athlete 1 only: 2/2026, 2/2025, 1/2024.
        QTest::keyClicks(Figlio<TML_Edit>(f, "MLE_CercaAtleta"), QStringLiteral("rossi m"));
        QVERIFY(Conclusa(f));
        QCOMPARE(Chiavi(f->modelloCartelle()).value(1), QStringLiteral("2/2025"));
        // Any cell selects the row; column 3 of row 1 picks 2/2025.
        QTest::mouseClick(
            Figlio<QTableView>(f, "ASG_Cartelle")->viewport(), Qt::LeftButton, {},
            Figlio<QTableView>(f, "ASG_Cartelle")->visualRect(f->modelloCartelle()->index(1, 3)).center());
        Figlio<QPushButton>(f, "PSB_Duplica")->click();
    });
    QVERIFY(r.scelta);
    QVERIFY(r.duplicata);
    // 2026 already holds 1 and 2, so the copy becomes 3/2026 and is returned as the choice, with
    // duplicata set.
    QCOMPARE(QStringLiteral("%1/%2").arg(r.numero).arg(r.anno), QStringLiteral("3/2026"));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ANNO = 2026 AND NUMERO = 3 AND ATLETA_ID = 1 "
                                     "AND SOCIETA_ID = 1 AND ANNOVISITAPRECEDENTE = 2025")),
             1);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI E JOIN ESAMISPIROMETRIA S ON S.ID = E.ID WHERE "
                                     "E.CARTELLA_ANNO = 2026 AND E.CARTELLA_NUMERO = 3")),
             1);
    // Still only the message from the first press: the copy added none.
    QCOMPARE(TestMessaggi::testi(), QStringList{SelezionareCartella});
}

void TestRicercaCartelle::principale_data()
{
    QTest::addColumn<bool>("duplica");
    QTest::newRow("scelta") << false;
    QTest::newRow("duplicata") << true;
}

void TestRicercaCartelle::principale()
{
    QFETCH(bool, duplica);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaRicerca(db));
    TF_Main principale;
    // Records visited in the last twelve months before 10 March 2026.
    principale.CaricaElencoIniziale(); // the last twelve months: 2/2026 and 1/2026
    QCOMPARE(Chiavi(principale.modelloCartelle()), Tutte.first(2));
    FinestraModale<TF_RicercaCartelle> ricerca([&](TF_RicercaCartelle* f) {
        // "de luca" lists only 1/2025.
        QTest::keyClicks(Figlio<TML_Edit>(f, "MLE_CercaAtleta"), QStringLiteral("de luca"));
        QVERIFY(Conclusa(f));
        if (duplica)
            Figlio<QPushButton>(f, "PSB_Duplica")->click();
        else
            DoppioClic(f, 0);
    });
    QString nellEditor;
    // Reads the number and year shown by the record editor, then cancels it.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        nellEditor = Figlio<TML_Edit>(f, "MLE_Numero")->text() + u'/' + Figlio<TML_Edit>(f, "MLE_Anno")->text();
        f->findChild<QAbstractButton*>(QStringLiteral("PSB_Annulla"))->click();
    });
    // The main window's search button opens the modal search; both intercepted windows run from
    // here.
    principale.findChild<QToolButton*>(QStringLiteral("PSB_Ricerca"))->click();
    ATTENDI_FINESTRA(ricerca);
    ATTENDI_FINESTRA(editor);
    // The record chosen outside the list is opened, not added; the copy is the list's first row, and stays when
    // its editor is cancelled.
    QCOMPARE(nellEditor, duplica ? QStringLiteral("3/2026") : QStringLiteral("1/2025"));
    QCOMPARE(Chiavi(principale.modelloCartelle()),
             duplica ? QStringList{QStringLiteral("3/2026")} + Tutte.first(2) : Tutte.first(2));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), Tutte.size() + (duplica ? 1 : 0));
    if (duplica)
        QCOMPARE(principale.RigaCorrente(), 0);
}

QTEST_MAIN(TestRicercaCartelle)
#include "tst_ricercacartelle.moc"
