// The fitness rules on a record: the checks (each failing point alone, several at once, the age limits on their
// boundary days counted both ways), the doctor's confirmation stored with the record, the notices of a not-fit
// verdict read back from their PDFs, and the reminder of the notices overdue on fixed days.
#include "data/Orologio.h"
#include "data/Settings.h"
#include "data/TabelleIdoneita.h"
#include "data/Utilita.h"
#include "printing/StampaAvvisi.h"
#include "printing/StampaCartella.h"
#include "records/GestioneCartella.h"
#include "records/Guida.h"
#include "records/frmCartelleSospese.h"
#include "rules/AvvisiNonIdoneita.h"
#include "rules/GiudiziSospesi.h"
#include "rules/VerificheIdoneita.h"
#include "shell/MLMessage.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Memo.h"
#include "support/DatabaseDiProva.h"
#include "support/FinestraModale.h"
#include "support/LetturaDocumenti.h"

#include <QFileInfo>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

// Declares QList<int> to Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// "attesi" column of expected point types.
Q_DECLARE_METATYPE(QList<int>)

namespace {
// Matches the DATAVISITA of record 1/2026 and the DATAESAME of every exam written by
// PreparaCartella; with the clock stopped on 15/12/2026 in most tests, the visit lies five days in
// the past.
const QDate Visita(2026, 12, 10);

// The record 1/2026 of a table-B sport (which also asks for an echocardiogram) with every exam done on the visit's
// day and reported: nothing fails.
bool PreparaCartella(DatabaseDiProva& db)
{
    // Empties the tables each test touches and writes one athlete, two sports and record 1/2026.
    // The athlete, born 15/06/2000, is 26 at the visit, inside PUGILATO's 13 to 40 range. PILATES,
    // table 'N', is the sport the non-competitive rows switch to with sport 2.
    const QStringList sql = {
        u"DELETE FROM ESAMI"_s,
        u"DELETE FROM CARTELLE"_s,
        u"DELETE FROM CARTELLEELIMINATE"_s,
        u"DELETE FROM SPORT"_s,
        u"DELETE FROM ATLETI"_s,
        u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (1, 'ROSSI', 'LUCA', '2000-06-15')"_s,
        u"INSERT INTO SPORT (ID, DESCRIZIONE, MESIVALIDITA, ESAMISTRING, TABELLAIDONEITA, ETAMINIMA, ETAMASSIMA) "
        "VALUES (1, 'PUGILATO', 12, 'Ecocardiogramma', 'B', 13, 40)"_s,
        u"INSERT INTO SPORT (ID, DESCRIZIONE, MESIVALIDITA, TABELLAIDONEITA) VALUES (2, 'PILATES', 12, 'N')"_s,
        u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, SPORT_ID, DOTTORE_ID) "
        "VALUES (1, 2026, '2026-12-10', 12, 0, 1, 1, 1)"_s,
    };
    // Statements run in list order; the first failure logs the statement and the database error
    // and returns false, so the caller's QVERIFY stops the test before any check runs on a
    // half-built record.
    for (const QString& s : sql) {
        if (!db.esegui(s)) {
            qWarning() << s << db.errore();
            return false;
        }
    }
    // Exam keys start at 1 because of the pre-increment, so the six exams take 1 to 6. The extra
    // rows keyed 40, 41, 50 and 60 in the tests do not collide with them.
    int id = 0;
    for (TTipoEsame t :
         {tesaVisitaMedica, tesaEsameUrine, tesaEcgRiposo, tesaEcgDopoSforzo, tesaSpirometria, tesaEcocardiogramma}) {
        // Every exam gets the same non-zero outcome key. Descriptions come from DatiEsame, and the
        // test rows delete or alter exams by these same texts, such as 'Spirometria' or 'ECG
        // Riposo'.
        if (!db.esegui(u"INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) "
                       "VALUES (%1, '%2', '2026-12-10', 1, 2026, 7)"_s.arg(++id)
                           .arg(DatiEsame(t).descrizione))) {
            qWarning() << db.errore();
            return false;
        }
    }
    return true;
}

// Builds the in-memory counterpart of the row PreparaCartella inserts: 1/2026, athlete 1, sport 1,
// doctor 1, 12 months, "Idoneo". Tests overwrite single fields to create each failing case.
TCartellaDaVerificare Cartella()
{
    TCartellaDaVerificare c;
    c.anno = 2026;
    c.numero = 1;
    c.dataVisita = Visita;
    c.idAtleta = 1;
    c.idSport = 1;
    c.idDottore = 1;
    c.idoneita = u"Idoneo"_s;
    c.mesiValidita = 12;
    return c;
}

// Reduces the points to their type codes and keeps their order, so a QCOMPARE against the expected
// list also checks the order in which the verifier reports them.
QList<int> Tipi(const QList<PuntoIdoneita>& punti)
{
    QList<int> tipi;
    for (const PuntoIdoneita& p : punti)
        tipi << p.tipo;
    return tipi;
}

// The joined text is searched for the expected substring and is printed as the failure message
// when the search fails.
QString Elenco(const QList<PuntoIdoneita>& punti)
{
    return TestiPunti(punti).join(u"\n"_s);
}
} // namespace

// QTest runs the slots in declaration order on one shared database. Every test calls
// PreparaCartella first, so changes made by one row or test do not reach the next.
class TestVerificheIdoneita : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void punti_data();
    void punti();
    void limitiEta_data();
    void limitiEta();
    void conferma();
    void avvisi();
    void promemoriaAvvisi_data();
    void promemoriaAvvisi();
    void giudizioSospeso();

private:
    // Created once in initTestCase and kept for the whole run. The free helpers receive it by
    // reference.
    std::unique_ptr<DatabaseDiProva> m_db;
};

void TestVerificheIdoneita::initTestCase()
{
    // Runs before the database object is created, so the test environment is in place when the
    // database opens.
    PreparaAmbienteDiProva();
    m_db = std::make_unique<DatabaseDiProva>();
    QVERIFY(m_db->valido());
}

void TestVerificheIdoneita::punti_data()
{
    // Statements run after PreparaCartella, in list order, to break the otherwise compliant record
    // in one or more ways.
    QTest::addColumn<QStringList>("sql");  // what differs from the record in order
    QTest::addColumn<int>("verifica");     // TVerificaIdoneita
    QTest::addColumn<QString>("idoneita"); // the verdict shown
    QTest::addColumn<int>("sport");
    QTest::addColumn<int>("mesi");
    QTest::addColumn<int>("dottore");
    QTest::addColumn<QDate>("visita");
    QTest::addColumn<bool>("rischio");
    QTest::addColumn<QList<int>>("attesi"); // the points, in order
    QTest::addColumn<QString>("testo");     // part of the lines

    const QString idoneo = u"Idoneo"_s;
    // Fills in the usual values: verdict "Idoneo", sport 1, 12 months, doctor 1, visit 10/12/2026,
    // no risk factors. Rows needing another verdict, sport, validity, doctor, date or risk use
    // QTest::newRow directly. std::ref keeps the deduced return type from copying the QTestData.
    // The empty default text is part of any string, so such rows check only the point types.
    const auto riga = [&](const char* nome, QStringList sql, int verifica, QList<int> attesi, QString testo = {}) {
        return std::ref(QTest::newRow(nome)
                        << sql << verifica << idoneo << 1 << 12 << 1 << Visita << false << attesi << testo);
    };
    // The untouched record yields an empty list: all six exams are present, dated on the visit day
    // and carry an outcome.
    riga("in regola", {}, tviCertificatoIdoneita, {});
    QTest::newRow("giudizio sospeso") << QStringList() << int(tviCertificatoIdoneita) << u"Sospeso"_s << 1 << 12 << 1
                                      << Visita << false << QList<int>{tpiGiudizio}
                                      << u"Il giudizio della cartella è \"Sospeso\", non \"Idoneo\"."_s;
    // An empty verdict produces the same point type as a wrong one, but with a different text.
    QTest::newRow("senza giudizio") << QStringList() << int(tviCertificatoIdoneita) << QString() << 1 << 12 << 1
                                    << Visita << false << QList<int>{tpiGiudizio} << u"non ha ancora un giudizio"_s;
    riga("manca l'ECG dopo sforzo della tabella B", {u"DELETE FROM ESAMI WHERE DESCRIZIONE = 'ECG dopo Sforzo'"_s},
         tviCertificatoIdoneita, {tpiEsameMancante},
         u"Manca l'esame \"ECG dopo Sforzo\", richiesto dalla tabella B."_s);
    // The echocardiogram is not part of table B's list here; it is asked for by the sport's
    // ESAMISTRING.
    riga("manca l'esame voluto dallo sport", {u"DELETE FROM ESAMI WHERE DESCRIZIONE = 'Ecocardiogramma'"_s},
         tviCertificatoIdoneita, {tpiEsameMancante}, u"richiesto per lo sport"_s);
    riga("esame senza esito", {u"UPDATE ESAMI SET ESITO_ID = 0 WHERE DESCRIZIONE = 'Spirometria'"_s},
         tviCertificatoIdoneita, {tpiEsameSenzaEsito}, u"L'esame \"Spirometria\" non ha un esito."_s);
    // Exam dates are shown as dd/MM/yyyy. An exam on 30/11/2025 is more than a year before the
    // visit of 10/12/2026 and is reported as out of date.
    riga("esame prima della visita", {u"UPDATE ESAMI SET DATAESAME = '2025-11-30' WHERE DESCRIZIONE = 'Esame urine'"_s},
         tviCertificatoIdoneita, {tpiEsameFuoriData},
         u"L'esame \"Esame urine\" è del 30/11/2025, prima della visita del 10/12/2026."_s);
    riga("esame senza data", {u"UPDATE ESAMI SET DATAESAME = NULL WHERE DESCRIZIONE = 'ECG Riposo'"_s},
         tviCertificatoIdoneita, {tpiEsameFuoriData}, u"L'esame \"ECG Riposo\" non ha data."_s);
    // Of two exams of a kind, the good one counts.
    riga("un esame ripetuto, uno valido",
         {u"INSERT INTO ESAMI (ID, DESCRIZIONE, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (50, 'Spirometria', 1, 2026)"_s},
         tviCertificatoIdoneita, {});
    // Born 01/01/2014, the athlete turned 12 on 01/01/2026 and is still 12 on 10/12/2026, one year
    // short of PUGILATO's minimum of 13.
    riga("troppo giovane", {u"UPDATE ATLETI SET DATANASCITA = '2014-01-01'"_s}, tviCertificatoIdoneita, {tpiEtaMinima},
         u"L'atleta ha 12 anni (compiuti alla data della visita): lo sport \"PUGILATO\" è ammesso da 13 "
         "anni."_s);
    // Born 01/01/1980, the athlete is 46 at the visit, above the maximum of 40.
    riga("troppo anziano", {u"UPDATE ATLETI SET DATANASCITA = '1980-01-01'"_s}, tviCertificatoIdoneita, {tpiEtaMassima},
         u"è ammesso fino a 40 anni"_s);
    QTest::newRow("validità oltre lo sport")
        << QStringList() << int(tviCertificatoIdoneita) << idoneo << 1 << 24 << 1 << Visita << false
        << QList<int>{tpiValidita} << u"La validità di 24 mesi supera quella dello sport (12 mesi)."_s;
    // The clock reads 15/12/2026, so a visit on the 16th is in the future. All exams move to the
    // same day, which keeps the date-in-future point as the only one.
    QTest::newRow("visita nel futuro") << QStringList{u"UPDATE ESAMI SET DATAESAME = '2026-12-16'"_s}
                                       << int(tviCertificatoIdoneita) << idoneo << 1 << 12 << 1 << QDate(2026, 12, 16)
                                       << false << QList<int>{tpiDataFutura}
                                       << u"La data della visita, 16/12/2026, è successiva a oggi."_s;
    // A doctor key of 0 counts as no doctor.
    QTest::newRow("senza dottore") << QStringList() << int(tviCertificatoIdoneita) << idoneo << 1 << 12 << 0 << Visita
                                   << false << QList<int>{tpiDottore} << u"La cartella non ha un dottore."_s;
    // A sport with a NULL table gets a point of its own instead of being checked against a
    // protocol.
    riga("sport senza tabella", {u"UPDATE SPORT SET TABELLAIDONEITA = NULL WHERE ID = 1"_s}, tviCertificatoIdoneita,
         {tpiTabellaDaImpostare}, u"non ha una tabella di idoneità"_s);
    // The certificate kind sets the verdict that is required: a not-fit certificate on a fit
    // record fails on the verdict.
    riga("non idoneità per un idoneo", {}, tviCertificatoNonIdoneita, {tpiGiudizio},
         u"Il giudizio della cartella è \"Idoneo\", non \"Non Idoneo\"."_s);
    riga("non agonistico per uno sport di tabella B", {}, tviCertificatoNonAgonistico, {tpiSportAgonistico},
         u"Lo sport \"PUGILATO\" è della tabella B (agonistico)"_s);
    // Sport 2 is PILATES, table 'N'. Removing the resting ECG leaves the non-competitive ECG rule
    // as the only failure, even though the table-B exams are present.
    QTest::newRow("non agonistico senza ECG a riposo")
        << QStringList{u"DELETE FROM ESAMI WHERE DESCRIZIONE = 'ECG Riposo'"_s} << int(tviCertificatoNonAgonistico)
        << idoneo << 2 << 12 << 1 << Visita << false << QList<int>{tpiEcgNonAgonistico} << u"almeno una volta"_s;
    // Once in life: an ECG of an earlier record is enough.
    const QStringList ecgPrecedente = {
        u"DELETE FROM ESAMI WHERE DESCRIZIONE = 'ECG Riposo'"_s,
        u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, SPORT_ID, DOTTORE_ID) "
        "VALUES (9, 2020, '2020-03-01', 12, 0, 1, 2, 1)"_s,
        u"INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (60, 'ECG "
        "Riposo', '2020-03-01', 9, 2020, 7)"_s};
    // The earlier record 9/2020 belongs to the same athlete and holds a reported resting ECG, so
    // no point arises.
    QTest::newRow("non agonistico, ECG di una cartella precedente")
        << ecgPrecedente << int(tviCertificatoNonAgonistico) << idoneo << 2 << 12 << 1 << Visita << false
        << QList<int>{} << QString();
    // Above 60 with other risk factors, once a year.
    QTest::newRow("sopra i 60 con fattori di rischio, ECG vecchio")
        << (QStringList(ecgPrecedente) << u"UPDATE ATLETI SET DATANASCITA = '1960-01-01'"_s)
        << int(tviCertificatoNonAgonistico) << idoneo << 2 << 12 << 1 << Visita << true
        << QList<int>{tpiEcgNonAgonistico} << u"L'ultimo ECG a riposo refertato è del 01/03/2020"_s;
    // Born 01/01/1960, the athlete is 66 at the visit. Without risk factors, the 2020 ECG still
    // satisfies the rule that the row above fails with risk factors.
    QTest::newRow("sopra i 60 senza fattori di rischio")
        << (QStringList(ecgPrecedente) << u"UPDATE ATLETI SET DATANASCITA = '1960-01-01'"_s)
        << int(tviCertificatoNonAgonistico) << idoneo << 2 << 12 << 1 << Visita << false << QList<int>{} << QString();
    // The non-competitive certificate has its own 12-month ceiling, checked here with 18 months on
    // a 12-month sport.
    QTest::newRow("non agonistico oltre 12 mesi")
        << QStringList() << int(tviCertificatoNonAgonistico) << idoneo << 2 << 18 << 1 << Visita << false
        << QList<int>{tpiValidita} << u"supera quella del certificato non agonistico (12 mesi)"_s;
    // "Salva": a fit verdict is held to the protocol of the sport's table; another verdict only to date and doctor.
    riga("salvataggio idoneo", {u"DELETE FROM ESAMI WHERE DESCRIZIONE = 'Spirometria'"_s}, tviSalvataggio,
         {tpiEsameMancante});
    // With every exam deleted, only the missing doctor is reported. This shows that a not-fit save
    // skips the exam protocol.
    QTest::newRow("salvataggio non idoneo")
        << QStringList{u"DELETE FROM ESAMI"_s} << int(tviSalvataggio) << u"Non Idoneo"_s << 1 << 12 << 0 << Visita
        << false << QList<int>{tpiDottore} << QString();
    // On save, a fit verdict on the table-'N' sport is held to the non-competitive ECG rule.
    QTest::newRow("salvataggio di uno sport non agonistico")
        << QStringList{u"DELETE FROM ESAMI WHERE DESCRIZIONE = 'ECG Riposo'"_s} << int(tviSalvataggio) << idoneo << 2
        << 12 << 1 << Visita << false << QList<int>{tpiEcgNonAgonistico} << QString();
    // Born 05/05/2015, the athlete is 11 at the visit. The expected list gives the verifier's
    // order: verdict, each missing exam, age, validity, doctor.
    QTest::newRow("più punti insieme")
        << QStringList{u"DELETE FROM ESAMI WHERE DESCRIZIONE IN ('Spirometria', 'Visita medica')"_s,
                       u"UPDATE ATLETI SET DATANASCITA = '2015-05-05'"_s}
        << int(tviCertificatoIdoneita) << u"Sospeso"_s << 1 << 24 << 0 << Visita << false
        << QList<int>{tpiGiudizio, tpiEsameMancante, tpiEsameMancante, tpiEtaMinima, tpiValidita, tpiDottore}
        << u"Manca l'esame \"Visita medica\""_s;
}

void TestVerificheIdoneita::punti()
{
    QFETCH(QStringList, sql);
    QFETCH(int, verifica);
    QFETCH(QString, idoneita);
    QFETCH(int, sport);
    QFETCH(int, mesi);
    QFETCH(int, dottore);
    QFETCH(QDate, visita);
    QFETCH(bool, rischio);
    QFETCH(QList<int>, attesi);
    QFETCH(QString, testo);
    // Stops "today" on 15/12/2026 for the whole row, so visit dates up to then are valid and
    // 16/12/2026 is in the future.
    OrologioFermo oggi(QDate(2026, 12, 15));
    QVERIFY(PreparaCartella(*m_db));
    // Runs the row's statements after the reset and before the record is built, so the verifier
    // reads the altered database.
    for (const QString& s : std::as_const(sql))
        QVERIFY_SQL(*m_db, s);
    TCartellaDaVerificare c = Cartella();
    c.idoneita = idoneita;
    c.idSport = sport;
    c.mesiValidita = mesi;
    c.idDottore = dottore;
    c.dataVisita = visita;
    c.fattoriRischio = rischio;
    QList<PuntoIdoneita> punti;
    QString errore;
    // The return value reports only whether the check could run, with the reason in errore. The
    // failing points come back in punti even when it returns true.
    QVERIFY2(VerificaIdoneita(c, TVerificaIdoneita(verifica), punti, &errore), qPrintable(errore));
    QCOMPARE(Tipi(punti), attesi);
    QVERIFY2(Elenco(punti).contains(testo), qPrintable(Elenco(punti)));
}

// Minimum 13 and maximum 40 years, on the days either side of each boundary, counted on the birthday and by the
// year of birth (from 1 January of the year the athlete turns 13, until 31 December of the year he turns 40).
void TestVerificheIdoneita::limitiEta_data()
{
    // The text written into the sport's CONTEGGIOETASTRING, which chooses between counting on the
    // birthday and counting by the year of birth.
    QTest::addColumn<QString>("conteggio");
    QTest::addColumn<QDate>("nascita");
    QTest::addColumn<QDate>("visita");
    QTest::addColumn<int>("atteso"); // -1 none, else the point
    const QString compleanno = u"Compleanno"_s, anno = u"AnnoNascita"_s;
    // Born 10/12/2012: on 09/12/2025 the athlete is still 12; on 10/12/2025 they turn 13 and are
    // admitted.
    QTest::newRow("compleanno: il giorno prima dei 13")
        << compleanno << QDate(2012, 12, 10) << QDate(2025, 12, 9) << int(tpiEtaMinima);
    QTest::newRow("compleanno: il giorno dei 13") << compleanno << QDate(2012, 12, 10) << QDate(2025, 12, 10) << -1;
    // Born 10/12/1985: on 09/12/2026 the athlete is 40 and still admitted; on the 10th they turn
    // 41 and exceed the maximum.
    QTest::newRow("compleanno: il giorno prima dei 41")
        << compleanno << QDate(1985, 12, 10) << QDate(2026, 12, 9) << -1;
    QTest::newRow("compleanno: il giorno dei 41")
        << compleanno << QDate(1985, 12, 10) << QDate(2026, 12, 10) << int(tpiEtaMassima);
    // Born on 29 February: the birthday of a common year is 1 March.
    QTest::newRow("compleanno: 29 febbraio, il 28")
        << compleanno << QDate(2012, 2, 29) << QDate(2025, 2, 28) << int(tpiEtaMinima);
    // 2025 is not a leap year, so the 13th birthday of someone born 29/02/2012 counts from
    // 01/03/2025, and 28/02/2025 is still too young.
    QTest::newRow("compleanno: 29 febbraio, il 1 marzo") << compleanno << QDate(2012, 2, 29) << QDate(2025, 3, 1) << -1;
    // Counted by year: 2024 minus 2012 gives 12, so 31/12/2024 is refused. On 01/01/2025 the
    // difference is 13, even though the birthday is still eleven months away.
    QTest::newRow("anno: 31 dicembre prima dei 13")
        << anno << QDate(2012, 12, 31) << QDate(2024, 12, 31) << int(tpiEtaMinima);
    QTest::newRow("anno: 1 gennaio dei 13") << anno << QDate(2012, 12, 31) << QDate(2025, 1, 1) << -1;
    // Born 01/01/1985: throughout 2025 the year difference is 40; from 01/01/2026 it is 41.
    QTest::newRow("anno: 31 dicembre dei 40") << anno << QDate(1985, 1, 1) << QDate(2025, 12, 31) << -1;
    QTest::newRow("anno: 1 gennaio dei 41") << anno << QDate(1985, 1, 1) << QDate(2026, 1, 1) << int(tpiEtaMassima);
}

void TestVerificheIdoneita::limitiEta()
{
    QFETCH(QString, conteggio);
    QFETCH(QDate, nascita);
    QFETCH(QDate, visita);
    QFETCH(int, atteso);
    // Every visit date in the data is on or before 15/12/2026, so the date-in-future point never
    // mixes with the age point.
    OrologioFermo oggi(QDate(2026, 12, 15));
    QVERIFY(PreparaCartella(*m_db));
    QVERIFY_SQL(*m_db, u"UPDATE SPORT SET CONTEGGIOETASTRING = '%1' WHERE ID = 1"_s.arg(conteggio));
    QVERIFY_SQL(*m_db, u"UPDATE ATLETI SET DATANASCITA = '%1'"_s.arg(nascita.toString(Qt::ISODate)));
    // Moving every exam to the visit day leaves age as the only rule the row can break.
    QVERIFY_SQL(*m_db, u"UPDATE ESAMI SET DATAESAME = '%1'"_s.arg(visita.toString(Qt::ISODate)));
    TCartellaDaVerificare c = Cartella();
    c.dataVisita = visita;
    QList<PuntoIdoneita> punti;
    QVERIFY(VerificaIdoneita(c, tviCertificatoIdoneita, punti));
    // An expected value of -1 stands for no points, compared as an empty list.
    QCOMPARE(Tipi(punti), atteso < 0 ? QList<int>() : QList<int>{atteso});
}

// The confirmation is stored with the record and read back; an editor whose record is unchanged takes the new
// change counter along, one whose record another workstation changed keeps its own (its save then reports it).
void TestVerificheIdoneita::conferma()
{
    QVERIFY(PreparaCartella(*m_db));
    // The record's change counter as an editor would have read it when opening the record.
    const int letta = m_db->conta(u"SELECT VERSIONE FROM CARTELLE WHERE NUMERO = 1"_s);
    ConfermaIdoneita c{u"dott.bianchi"_s,
                       QDateTime(QDate(2026, 12, 15), QTime(9, 30)),
                       {u"Manca l'esame \"Spirometria\"."_s, u"La cartella non ha un dottore."_s}};
    int versione = letta;
    QString errore;
    // versione is passed by reference. When the record's counter still matches, RegistraConferma
    // stores the confirmation and returns the new counter through it.
    QVERIFY2(RegistraConferma(2026, 1, c, versione, &errore), qPrintable(errore));
    QCOMPARE(versione, letta + 1);
    QCOMPARE(m_db->conta(u"SELECT VERSIONE FROM CARTELLE WHERE NUMERO = 1"_s), versione);
    ConfermaIdoneita riletta;
    QVERIFY(LeggiConferma(2026, 1, riletta));
    QCOMPARE(riletta.utente, c.utente);
    QCOMPARE(riletta.quando, c.quando);
    QCOMPARE(riletta.punti, c.punti);
    // Timestamps are shown as dd/MM/yyyy and HH:mm, and each point follows on its own line after
    // "- ".
    QCOMPARE(DescrizioneConferma(riletta), u"Confermato da dott.bianchi il 15/12/2026 alle 09:30:\n- Manca l'esame "
                                           "\"Spirometria\".\n- La cartella non ha un dottore."_s);

    // Changed elsewhere meanwhile: stored all the same, the editor's counter left as it was.
    QVERIFY_SQL(*m_db, u"UPDATE CARTELLE SET IMPORTO = 10 WHERE NUMERO = 1"_s);
    const int vecchia = versione;
    c.utente = u"admin"_s;
    // Returns true and stores the confirmation, as the user read back next shows, while the
    // counter the caller holds stays as it was.
    QVERIFY(RegistraConferma(2026, 1, c, versione, &errore));
    QCOMPARE(versione, vecchia);
    QVERIFY(LeggiConferma(2026, 1, riletta));
    QCOMPARE(riletta.utente, u"admin"_s);
    // A record no longer there is said so.
    QVERIFY(!RegistraConferma(2026, 99, c, versione, &errore));
    QVERIFY2(errore.contains(u"non è più presente"_s), qPrintable(errore));
    // Reading a missing record still succeeds. riletta held "admin" from the read just above, so
    // presente() being false also shows that the read resets the structure.
    QVERIFY(LeggiConferma(2026, 99, riletta));
    QVERIFY(!riletta.presente());
}

// The three notices of a not-fit record: the athlete's and his health authority's with the diagnosis, the club's
// (with the federation) with the outcome only; each with the appeal, and the day of issue stored.
void TestVerificheIdoneita::avvisi()
{
    // The stopped date is both the issue day stored in the three DATAAVVISO columns and the one in
    // the file names, "12-12-2026".
    OrologioFermo oggi(QDate(2026, 12, 12));
    QVERIFY(PreparaCartella(*m_db));
    // Documents go into this directory, which QTemporaryDir deletes when the test ends.
    QTemporaryDir radice;
    for (const QString& sql : {
             u"DELETE FROM SOCIETA"_s,
             u"DELETE FROM ASL"_s,
             u"DELETE FROM DOTTORI"_s,
             u"INSERT INTO ASL (ID, DESCRIZIONE, INDIRIZZO, CAP, COMUNE, PROVINCIA) VALUES (1, 'AULSS 6 EUGANEA', "
             "'Via Scrovegni 14', '35131', 'PADOVA', 'PD')"_s,
             u"INSERT INTO SOCIETA (ID, RAGIONESOCIALE, INDIRIZZOSEDELEGALE, COMUNESEDELEGALE) VALUES (1, 'BOXE "
             "PADOVA ASD', 'Via Tiziano 3', 'PADOVA')"_s,
             u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Verdi')"_s,
             u"UPDATE ATLETI SET ASL_ID = 1, INDIRIZZO = 'Via Roma 1', COMUNERESIDENZA = 'PADOVA'"_s,
             u"UPDATE CARTELLE SET IDONEITASTRING = 'Non Idoneo', DIAGNOSINONIDONEITA = 'Cardiopatia "
             "valvolare', SOCIETA_ID = 1, FEDERAZIONE = 'FEDERAZIONE PUGILISTICA ITALIANA'"_s,
             u"UPDATE SETTINGS SET PATHDOCUMENTI = "_s + QuotaSQL(radice.path()),
         })
        QVERIFY_SQL(*m_db, sql);
    TSettingStampe impostazioni;
    QVERIFY(CaricaSettingStampe(impostazioni));
    QStringList aperti;
    // Collects the paths that would be opened instead of opening them; returning true reports
    // success to the printing code.
    ImpostaApriFile([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    const QStringList scritti = StampaAvvisiNonIdoneita(2026, 1, impostazioni);
    // Cleared right after printing, so no hook that captures the local list outlives this test.
    ImpostaApriFile(nullptr);
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'\n')));
    QCOMPARE(scritti.size(), 3);
    // Three files are written but only one path is opened.
    QCOMPARE(aperti.size(), 1); // the record's folder
    QCOMPARE(QFileInfo(scritti[0]).fileName(), u"Avviso non idoneità atleta del 12-12-2026.pdf"_s);
    QCOMPARE(m_db->righe(u"SELECT DATAAVVISOATLETA, DATAAVVISOASL, DATAAVVISOSOCIETA FROM CARTELLE"_s),
             (QList<QVariantList>{{QDate(2026, 12, 12), QDate(2026, 12, 12), QDate(2026, 12, 12)}}));
    // The checks on files, count and dates above still run without pdftotext; only the reading of
    // the PDF text is skipped.
    if (!PdfLeggibili())
        QSKIP("pdftotext mancante: i testi dei PDF non si possono leggere");
    // Ordered like scritti: athlete, health authority, club. The test also indexes scritti with
    // tanSocieta and tanAsl, so those values match these positions.
    const QStringList destinatari = {u"ROSSI LUCA"_s, u"AULSS 6 EUGANEA"_s, u"BOXE PADOVA ASD"_s};
    for (int i = 0; i < 3; ++i) {
        QString errore;
        // simplified() collapses the line breaks and repeated spaces of the extracted text, so
        // phrases split across PDF lines still match.
        const QString testo = TestoDelPdf(scritti[i], &errore).simplified();
        QVERIFY2(!testo.isEmpty(), qPrintable(errore));
        QVERIFY2(testo.contains(destinatari[i]), qPrintable(testo));
        for (const QString& atteso : {u"ROSSI LUCA, nato/a il 15/06/2000"_s, u"PUGILATO"_s, u"10/12/2026"_s,
                                      u"Non idoneo alla pratica agonistica"_s, u"entro 30 giorni"_s,
                                      u"Commissione regionale d'appello"_s, u"Dott. Verdi"_s})
            QVERIFY2(testo.contains(atteso), qPrintable(atteso + u": "_s + testo));
        // The diagnosis is the athlete's health data: never in the club's and the federation's notice.
        QVERIFY2(testo.contains(u"Diagnosi: Cardiopatia valvolare"_s) == (i != tanSocieta), qPrintable(testo));
    }
    QVERIFY(TestoDelPdf(scritti[tanSocieta]).simplified().contains(u"e p.c. FEDERAZIONE PUGILISTICA ITALIANA"_s));
    // The health authority's postcode, town and province are printed on one line in the form "CAP
    // COMUNE (PROVINCIA)".
    QVERIFY(TestoDelPdf(scritti[tanAsl]).simplified().contains(u"35131 PADOVA (PD)"_s));
}

// The notices are due within 5 days of the visit (15 for a disabled athlete, a setting); the reminder names the
// overdue records and the notices still to issue, from the day after the last one due.
void TestVerificheIdoneita::promemoriaAvvisi_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<bool>("disabile");
    QTest::addColumn<QString>("emessi"); // SET clause of the issue days; empty for none
    QTest::addColumn<int>("giorniDisabili");
    QTest::addColumn<QString>("atteso"); // the reminder's line; empty when none
    const QString nessuno;
    // The due date is the visit on 10/12/2026 plus 5 days, 15/12/2026. Only the athlete's and the
    // authority's notices are listed as outstanding, not the club's.
    const QString tutti =
        u"- cartella 1/2026, ROSSI LUCA, visita del 10/12/2026 (termine 15/12/2026): atleta, ASL\r\n"_s;
    // The last day allowed is not yet late, so no reminder is given.
    QTest::newRow("ultimo giorno utile") << QDate(2026, 12, 15) << false << nessuno << 15 << QString();
    QTest::newRow("il giorno dopo") << QDate(2026, 12, 16) << false << nessuno << 15 << tutti;
    // The athlete's notice issued on 11/12 is no longer listed; only the authority's remains.
    QTest::newRow("uno emesso") << QDate(2026, 12, 16) << false << u"DATAAVVISOATLETA = '2026-12-11'"_s << 15
                                << u"termine 15/12/2026): ASL\r\n"_s;
    // Issued late is done: nothing left to remind.
    QTest::newRow("emessi in ritardo") << QDate(2026, 12, 20) << false
                                       << u"DATAAVVISOATLETA = '2026-12-18', DATAAVVISOASL = '2026-12-18'"_s << 15
                                       << QString();
    // For a disabled athlete: 10/12 plus 15 days is 25/12, still within the limit on that day.
    QTest::newRow("disabile, entro 15 giorni") << QDate(2026, 12, 25) << true << nessuno << 15 << QString();
    QTest::newRow("disabile, dopo 15 giorni")
        << QDate(2026, 12, 26) << true << nessuno << 15 << u"(termine 25/12/2026): atleta, ASL"_s;
    // Setting 20 days moves the due date to 30/12, so 26/12 is still on time.
    QTest::newRow("disabile, termine impostato a 20") << QDate(2026, 12, 26) << true << nessuno << 20 << QString();
}

void TestVerificheIdoneita::promemoriaAvvisi()
{
    QFETCH(QDate, oggi);
    QFETCH(bool, disabile);
    QFETCH(QString, emessi);
    QFETCH(int, giorniDisabili);
    QFETCH(QString, atteso);
    QVERIFY(PreparaCartella(*m_db));
    QVERIFY_SQL(*m_db, u"UPDATE CARTELLE SET IDONEITASTRING = 'Non Idoneo'"_s);
    // The flag is written as 0 or 1.
    QVERIFY_SQL(*m_db, u"UPDATE ATLETI SET DISABILE = %1"_s.arg(int(disabile)));
    // With the general setting NULL, the expected rows show a 5-day limit being used.
    QVERIFY_SQL(*m_db,
                u"UPDATE SETTINGS SET GIORNIAVVISONONIDONEITA = NULL, GIORNIAVVISODISABILI = %1"_s.arg(giorniDisabili));
    // Runs before record 2 is inserted, so the issue days are set on record 1 only.
    if (!emessi.isEmpty())
        QVERIFY_SQL(*m_db, u"UPDATE CARTELLE SET "_s + emessi);
    // A fit record of the same days is never reminded.
    QVERIFY_SQL(*m_db, u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, SPORT_ID, "
                       "DOTTORE_ID, IDONEITASTRING) VALUES (2, 2026, '2026-12-01', 12, 0, 1, 1, 1, 'Idoneo')"_s);
    QList<AvvisoInRitardo> ritardi;
    QString errore;
    // Reads the day limits from the settings just written.
    QVERIFY2(AvvisiInRitardo(oggi, LeggiGiorniAvvisi(), ritardi, &errore), qPrintable(errore));
    const QString promemoria = PromemoriaAvvisi(ritardi);
    if (atteso.isEmpty()) {
        QCOMPARE(promemoria, QString());
        return;
    }
    // Exactly one overdue record: the fit record 2/2026, although older, is left out.
    QCOMPARE(ritardi.size(), 1);
    QVERIFY2(promemoria.startsWith(u"Comunicazioni di non idoneità non ancora inviate, oltre il termine:\r\n"_s),
             qPrintable(promemoria));
    QVERIFY2(promemoria.contains(atteso), qPrintable(promemoria));
}

// "Sospeso" chosen in the record proposes the due day of the further exams (the setting's days after the visit);
// from that day the record is among those to take up again, and the list reopens it to be judged.
void TestVerificheIdoneita::giudizioSospeso()
{
    // The clock is stopped, so the suspension due date is computed from a fixed visit: 10/12/2026
    // plus 20 days gives 30/12/2026.
    OrologioFermo oggi(QDate(2026, 12, 12));
    QVERIFY(PreparaCartella(*m_db));
    QVERIFY_SQL(*m_db, u"UPDATE SETTINGS SET GIORNISOSPENSIONE = 20"_s);
    // Set up before ApriCartella so the handler is in place when the modal editor opens;
    // ATTENDI_FINESTRA then waits for it to finish.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // The required-exams memo is hidden until "Sospeso" is chosen.
        QVERIFY(!f->findChild<TML_Memo*>(u"MLM_EsamiRichiesti"_s)->isVisible());
        QVERIFY(ScegliTesto(f->findChild<QComboBox*>(u"MLCB_Idoneita"_s), u"Sospeso"_s));
        QVERIFY(f->findChild<TML_Memo*>(u"MLM_EsamiRichiesti"_s)->isVisible());
        QCOMPARE(f->findChild<TML_DTEdit*>(u"MLDTE_ScadenzaSospensione"_s)->DataValue(), QDate(2026, 12, 30));
        f->findChild<TML_Memo*>(u"MLM_EsamiRichiesti"_s)->setText(u"Ecocardiogramma\nHolter"_s);
        f->findChild<QAbstractButton*>(u"PSB_Salva"_s)->click();
    });
    int anno = 2026, numero = 1;
    QVERIFY(ApriCartella(tstrModify, anno, numero));
    ATTENDI_FINESTRA(editor);
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'\n')));
    QCOMPARE(m_db->righe(u"SELECT IDONEITASTRING, ESAMIRICHIESTI, SCADENZASOSPENSIONE FROM CARTELLE"_s),
             (QList<QVariantList>{{u"Sospeso"_s, u"Ecocardiogramma\nHolter"_s, QDate(2026, 12, 30)}}));

    QList<CartellaSospesa> sospese;
    // 29/12 is the day before the due date, so nothing is listed yet.
    QVERIFY(SospesiScaduti(QDate(2026, 12, 29), sospese));
    QVERIFY(sospese.isEmpty());
    // Moves the clock to the due day, in case the suspended-records list also reads the current
    // date.
    OrologioFermo scaduta(QDate(2026, 12, 30));
    QVERIFY(SospesiScaduti(QDate(2026, 12, 30), sospese));
    QCOMPARE(sospese.size(), 1);

    // From the list: the record reopened and judged fit leaves it.
    FinestraModale<TF_GestioneCartella> ripresa([&](TF_GestioneCartella* f) {
        QCOMPARE(f->findChild<TML_Memo*>(u"MLM_EsamiRichiesti"_s)->text(), u"Ecocardiogramma\nHolter"_s);
        QVERIFY(ScegliTesto(f->findChild<QComboBox*>(u"MLCB_Idoneita"_s), u"Idoneo"_s));
        f->findChild<QAbstractButton*>(u"PSB_Salva"_s)->click();
    });
    QStringList righe;
    FinestraModale<TF_CartelleSospese> elenco([&](TF_CartelleSospese* f) {
        QCOMPARE(f->ASG_Sospese->rowCount(), 1);
        for (int c = 0; c < f->ASG_Sospese->columnCount(); ++c)
            righe << f->ASG_Sospese->item(0, c)->text();
        f->findChild<QAbstractButton*>(u"PSB_Riapri"_s)->click();
        // After the record is reopened and saved as fit, the list is refilled and no longer shows
        // it.
        QCOMPARE(f->ASG_Sospese->rowCount(), 0);
        f->findChild<QAbstractButton*>(u"PSB_Esci"_s)->click();
    });
    ApriCartelleSospese();
    ATTENDI_FINESTRA(elenco);
    // Confirms the reopened editor really ran and saved before the list was closed.
    QVERIFY(ripresa.eseguita());
    // Columns are: number/year, athlete, sport, visit date, due date, and the required exams with
    // their line breaks shown as "; ".
    QCOMPARE(righe, (QStringList{u"1/2026"_s, u"ROSSI LUCA"_s, u"PUGILATO"_s, u"10/12/2026"_s, u"30/12/2026"_s,
                                 u"Ecocardiogramma; Holter"_s}));
    QCOMPARE(m_db->valore(u"SELECT IDONEITASTRING FROM CARTELLE"_s).toString(), u"Idoneo"_s);
}

QTEST_MAIN(TestVerificheIdoneita)
#include "tst_verificheidoneita.moc"
