// Sports (their compulsory exams stored in the check list's order) and doctors (whose deletion is refused with the
// referring records, or else the user accounts, in the message's details).
#include "SupportoRegistri.h"
#include "registries/Registri.h"
#include "registries/frmDottore.h"
#include "registries/frmElencoDottori.h"
#include "registries/frmElencoSport.h"
#include "registries/frmSport.h"
#include "support/ProvaFinestre.h"

#include <QListWidget>

using namespace ProvaRegistri;
using namespace Qt::StringLiterals;

// Registers the list type with Qt's meta-type system, which a QTest::addColumn column of that type
// needs.
Q_DECLARE_METATYPE(QList<TTipoEsame>)

class TestSportDottori : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void esamiString_data();
    void esamiString();
    void nuovoSport();
    void sportCaricatoEdElenco();
    void validazioneSport_data();
    void validazioneSport();
    void eliminaSport();
    void dottore();
    void eliminaDottore_data();
    void eliminaDottore();
};

// Each row pairs the exams chosen with the text stored for them in ESAMISTRING.
void TestSportDottori::esamiString_data()
{
    QTest::addColumn<QList<TTipoEsame>>("scelti");
    QTest::addColumn<QString>("memorizzato");
    QTest::newRow("nessuno") << QList<TTipoEsame>() << QString();
    // The stored order ignores the order of choice.
    QTest::newRow("tre, scelti in altro ordine") << QList<TTipoEsame>{tesaVisitaMedica, tesaEcgRiposo, tesaSpirometria}
                                                 << u"ECGRiposo;Spirometria;VisitaMedica"_s;
    // "ECG dopo Sforzo" before "ECG Riposo" and "Ecocardiogramma" after both: by name, without regard to case.
    QTest::newRow("tutti") << QList<TTipoEsame>{tesaVisitaMedica,    tesaSpirometria,
                                                tesaEsameUrine,      tesaEsameOtorinolangoiatrico,
                                                tesaEsameOculistico, tesaEsameNeurologico,
                                                tesaEegPrimaVisita,  tesaEcocardiogramma,
                                                tesaEcgDopoSforzo,   tesaEcgRiposo,
                                                tesaAudiometria}
                           << u"Audiometria;ECGDopoSforzo;ECGRiposo;Ecocardiogramma;EEGPrimaVisita;EsameNeurologico;"
                              "EsameOculistico;EsameOtorinolaringoiatrico;EsameUrine;Spirometria;VisitaMedica"_s;
    // The generic exam is left out of the stored text, even with other exams chosen.
    QTest::newRow("il generico non si memorizza")
        << QList<TTipoEsame>{tesaEsameGenerico, tesaEsameUrine} << u"EsameUrine"_s;
}

void TestSportDottori::esamiString()
{
    QFETCH(QList<TTipoEsame>, scelti);
    QFETCH(QString, memorizzato);
    // ComponiEsamiString joins the chosen exams' names with ";".
    QCOMPARE(ComponiEsamiString(scelti), memorizzato);
    // Read back: the same kinds, in the stored order; a trailing ";" and unknown names add nothing.
    QList<TTipoEsame> attesi;
    // Builds the expectation by walking the kinds in their canonical order and keeping the chosen
    // ones. For the generic row only tesaEsameUrine can come back, as the text names only it.
    for (TTipoEsame t : TipiEsameInOrdine()) {
        if (scelti.contains(t))
            attesi << t;
    }
    QCOMPARE(TipiEsameDaString(memorizzato), attesi);
    // An unknown leading name and a trailing ";" change nothing in the result.
    QCOMPARE(TipiEsameDaString(u"Sconosciuto;"_s + memorizzato + u";"_s), attesi);
}

// A new sport typed from the keyboard: combos by the arrows, exams ticked with the space bar.
void TestSportDottori::nuovoSport()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_Sport> finestra([](TF_Sport* f) {
        QCOMPARE(f->windowTitle(), u"Sport"_s);
        // Defaults on a new sport: 12 months, cost 0, age counted from the birthday.
        QCOMPARE(Testo(f, "MLE_Mesi"), u"12"_s); // the usual validity
        QCOMPARE(Testo(f, "MLE_CostoDef"), u"0"_s);
        QCOMPARE(Testo(f, "MLCB_ConteggioEta"), u"Compleanno"_s);
        Scrivi(f, "MLE_Descrizione", u"calcio a 5"_s);
        QVERIFY(ScegliVoce(f, "MLCB_Tabella", u"B1"_s));
        // Only two digits are kept, so 12 is stored.
        Scrivi(f, "MLE_Mesi", u"123"_s); // two digits at most
        // Letters are dropped: "5x0" stores 50.
        Scrivi(f, "MLE_CostoDef", u"5x0"_s);
        // The statistics entry "B - Calcio" is stored as "B_Calcio".
        QVERIFY(ScegliVoce(f, "MLCB_Statistiche", u"B - Calcio"_s));
        auto* esami = Trova<QListWidget>(f, "ChLB_EsamiObbl");
        // Eleven exams are offered as check boxes.
        QCOMPARE(esami->count(), 11);
        // Focus on the list so the space bar toggles the current item.
        esami->setFocus();
        for (const QString& nome : {u"Visita medica"_s, u"Audiometria"_s}) {
            esami->setCurrentItem(esami->findItems(nome, Qt::MatchExactly).value(0));
            QTest::keyClick(esami, Qt::Key_Space);
        }
        // Table A proposes its exams, added to those chosen (the visit stays checked).
        QVERIFY(ScegliVoce(f, "MLCB_TabellaIdoneita", u"Tabella A"_s));
        Scrivi(f, "MLE_EtaMinima", u"8"_s);
        // Letters are dropped: 40 is stored.
        Scrivi(f, "MLE_EtaMassima", u"4x0"_s);
        // Stored as "AnnoNascita".
        QVERIFY(ScegliVoce(f, "MLCB_ConteggioEta", u"Anno di nascita"_s));
        Clic(f, "PSB_Salva");
    });
    int id = 0;
    QVERIFY(ApriSport(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    QVERIFY(TestMessaggi::mostrati().isEmpty());
    // Audiometria and VisitaMedica were ticked by hand, and ECGRiposo and EsameUrine were added by
    // Table A. The four are stored by name, with table A and the filtered numbers.
    QCOMPARE(
        db.righe(u"SELECT DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, SPORTSTATISTICHESTRING, ESAMISTRING, "
                 "TABELLAIDONEITA, ETAMINIMA, ETAMASSIMA, CONTEGGIOETASTRING FROM SPORT WHERE ID = "_s +
                 QString::number(id)),
        (QList<QVariantList>{{u"CALCIO A 5"_s, u"B1"_s, 12, 50, u"B_Calcio"_s,
                              u"Audiometria;ECGRiposo;EsameUrine;VisitaMedica"_s, u"A"_s, 8, 40, u"AnnoNascita"_s}}));
}

// A stored sport opens with its values and exams (an unknown name and a trailing ";" are ignored), is saved
// unchanged, and the list shows an "X" under each of its exams.
void TestSportDottori::sportCaricatoEdElenco()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // TENNIS has its code in small letters, and its exams in another order with an unknown name
    // and a trailing ";".
    QVERIFY_SQL(db, u"INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, SPORTSTATISTICHESTRING, "
                    "ESAMISTRING, TABELLAIDONEITA) VALUES (3, 'TENNIS', 'b3', 6, 45, 'B_Tennis', "
                    "'Ecocardiogramma;Pippo;Audiometria;', 'B')"_s);
    // BOCCE has no table and an unrecognised statistics code.
    QVERIFY_SQL(db, u"INSERT INTO SPORT (ID, DESCRIZIONE, SIGLA, MESIVALIDITA, COSTODEFAULT, SPORTSTATISTICHESTRING, "
                    "ESAMISTRING) VALUES (4, 'BOCCE', 'A1', 24, 20, 'Inventato', '')"_s);
    FinestraModale<TF_Sport> scheda([](TF_Sport* f) {
        QCOMPARE(Testo(f, "MLE_Descrizione"), u"TENNIS"_s);
        // The code read as "b3" is shown as "B3".
        QCOMPARE(Testo(f, "MLCB_Tabella"), u"B3"_s);
        QCOMPARE(Testo(f, "MLE_Mesi"), u"6"_s);
        QCOMPARE(Testo(f, "MLE_CostoDef"), u"45"_s);
        QCOMPARE(Testo(f, "MLCB_Statistiche"), u"B - Tennis"_s);
        QStringList spuntati;
        auto* esami = Trova<QListWidget>(f, "ChLB_EsamiObbl");
        for (int i = 0; i < esami->count(); ++i) {
            if (esami->item(i)->checkState() == Qt::Checked)
                spuntati << esami->item(i)->text();
        }
        // Ticked in the list's order, though stored the other way round; the unknown name ticks
        // nothing.
        QCOMPARE(spuntati, (QStringList{u"Audiometria"_s, u"Ecocardiogramma"_s}));
        Clic(f, "PSB_Salva");
    });
    FinestraModale<TF_ElencoSport> elenco([](TF_ElencoSport* f) {
        QCOMPARE(f->windowTitle(), u"Elenco Sport"_s);
        auto* g = Trova<QTableView>(f, "ASG_Sport");
        // Column 1 is the table, and columns 2 to 12 hold one exam each.
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), u"Tabella"_s);
        QCOMPARE(g->model()->headerData(2, Qt::Horizontal).toString(), u"Vis.Med."_s);
        QCOMPARE(g->model()->headerData(12, Qt::Horizontal).toString(), u"Audio."_s);
        // A sport whose table is still to be chosen says so.
        QCOMPARE(Righe(g), (QStringList{u"BOCCE|Da impostare|||||||||||"_s, u"TENNIS|Tabella B||||||||||X|X"_s}));
        // Enter opens the selected sport for modification; after the save the row shows the same
        // values.
        QVERIFY(ScegliRiga(g, u"TENNIS"_s));
        Tasto(Qt::Key_Return);
        QCOMPARE(RigaCorrente(g), u"TENNIS|Tabella B||||||||||X|X"_s);
        Clic(f, "PSB_Esci");
    });
    ApriElencoSport();
    ATTENDI_FINESTRA(elenco);
    // Proves the Enter in the list opened the detail window.
    QVERIFY(scheda.eseguita());
    // The table's text is stored as the list shows it; the exams in the list's order, the unknown name dropped.
    QCOMPARE(db.righe(u"SELECT SIGLA, SPORTSTATISTICHESTRING, ESAMISTRING FROM SPORT WHERE ID = 3"_s),
             (QList<QVariantList>{{u"B3"_s, u"B_Tennis"_s, u"Audiometria;Ecocardiogramma"_s}}));
}

void TestSportDottori::validazioneSport_data()
{
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("statistica");
    QTest::addColumn<QString>("motivi");
    // Refusal reasons come in a fixed order: description, table, statistics. A cost of 0 is
    // accepted.
    QTest::newRow("tutto vuoto") << QString() << QString() << u"0"_s << QString()
                                 << u"Descrizione non valorizzata.\r\nTabella non valorizzata.\r\nStatistica non "
                                    "valorizzata.\r\n"_s;
    // A complete sport without a statistics choice is refused for that alone.
    QTest::newRow("solo la statistica") << u"NUOTO"_s << u"B2"_s << u"40"_s << QString()
                                        << u"Statistica non valorizzata.\r\n"_s;
    // A cost with cents would be stored as 0 (the column holds whole amounts): refused instead.
    QTest::newRow("costo con i centesimi")
        << u"NUOTO"_s << u"B2"_s << u"12,50"_s << u"B - Nuoto"_s << u"Costo default non valido.\r\n"_s;
}

// Each row fills some fields and saves. The test expects one refusal with those reasons and an
// empty table.
void TestSportDottori::validazioneSport()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, tabella);
    QFETCH(QString, costo);
    QFETCH(QString, statistica);
    QFETCH(QString, motivi);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_Sport> finestra([&](TF_Sport* f) {
        Scrivi(f, "MLE_Descrizione", descrizione);
        // Combos are touched only when a value is given, leaving their initial choice otherwise.
        if (!tabella.isEmpty())
            QVERIFY(ScegliVoce(f, "MLCB_Tabella", tabella));
        Scrivi(f, "MLE_CostoDef", costo);
        if (!statistica.isEmpty())
            QVERIFY(ScegliVoce(f, "MLCB_Statistiche", statistica));
        Clic(f, "PSB_Salva");
        QVERIFY(f->isVisible());
        f->done(QDialog::Rejected); // leaves without the question on the changes typed
    });
    int id = 0;
    QVERIFY(!ApriSport(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    // A single message: the common heading followed by the row's reasons.
    QCOMPARE(TestMessaggi::testi(), QStringList{u"Non è possibile salvare i dati : \r\n"_s + motivi});
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM SPORT"_s), 0);
}

void TestSportDottori::eliminaSport()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO SPORT (ID, DESCRIZIONE) VALUES (1, 'CALCIO')"_s);
    QVERIFY_SQL(db, u"INSERT INTO SPORT (ID, DESCRIZIONE) VALUES (2, 'VELA')"_s);
    // Both records refer to sport 1, CALCIO.
    QVERIFY_SQL(db, InsertCartella(4, 2024, 0, 0, 1, 0, 0));
    QVERIFY_SQL(db, InsertCartella(1, 2025, 0, 0, 1, 0, 0));
    FinestraModale<TF_ElencoSport> elenco([](TF_ElencoSport* f) {
        auto* g = Trova<QTableView>(f, "ASG_Sport");
        // Each deletion gets its own queued "Sì", and the Delete key starts it.
        for (const QString& sport : {u"CALCIO"_s, u"VELA"_s}) {
            QVERIFY(ScegliRiga(g, sport));
            TestMessaggi::rispondi(IDB_SI);
            Tasto(Qt::Key_Delete);
        }
        // VELA went; CALCIO stays, refused.
        QCOMPARE(Righe(g).size(), 1);
        Tasto(Qt::Key_Escape);
    });
    ApriElencoSport();
    ATTENDI_FINESTRA(elenco);
    // The question for CALCIO, its refusal listing both records, then the question for VELA. A
    // successful deletion adds no message.
    QCOMPARE(TestMessaggi::testi(),
             (QStringList{u"Sei sicuro di voler eliminare lo Sport correntemente selezionato?"_s,
                          u"Lo Sport non può essere eliminata perchè referenziato nelle seguenti entità : \r\nCartella "
                          ": 4/2024\r\nCartella : 1/2025\r\n"_s,
                          u"Sei sicuro di voler eliminare lo Sport correntemente selezionato?"_s}));
    QCOMPARE(db.righe(u"SELECT DESCRIZIONE FROM SPORT"_s), (QList<QVariantList>{{u"CALCIO"_s}}));
}

// A doctor added from the list (the name as typed, apostrophe and small letters included), then renamed.
void TestSportDottori::dottore()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Bianchi')"_s);
    // Counts the openings of the doctor window: 1 for the new doctor, 2 for the modify.
    int volta = 0;
    // A single callback serves both openings; volta tells them apart.
    FinestraModale<TF_Dottore> schede(
        [&](TF_Dottore* f) {
            QCOMPARE(f->windowTitle(), u"Dottore"_s);
            if (++volta == 1) {
                // Saving with no name is refused and the window stays open, so the name can still
                // be typed.
                Clic(f, "PSB_Salva");
                Scrivi(f, "MLE_Nominativo", u"Dott.ssa D'Amico"_s);
            } else {
                QCOMPARE(Testo(f, "MLE_Nominativo"), u"Dott.ssa D'Amico"_s);
                Scrivi(f, "MLE_Nominativo", u"Dott.ssa D'Amico Neri"_s);
            }
            // Enter saves, both for the new doctor and for the rename.
            Tasto(Qt::Key_Return);
        },
        QString(), true);
    FinestraModale<TF_ElencoDottori> elenco([](TF_ElencoDottori* f) {
        QVERIFY(Mnemonico("PSB_Nuovo", u'N'));
        auto* g = Trova<QTableView>(f, "ASG_Dottori");
        // The new doctor becomes current, with the name exactly as typed.
        QCOMPARE(RigaCorrente(g), u"Dott.ssa D'Amico"_s);
        // Enter on the grid opens the current doctor for modification.
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(Righe(g), (QStringList{u"Dott. Bianchi"_s, u"Dott.ssa D'Amico Neri"_s}));
        Clic(f, "PSB_Esci");
    });
    ApriElencoDottori();
    ATTENDI_FINESTRA(elenco);
    QCOMPARE(volta, 2);
    QCOMPARE(TestMessaggi::testi(),
             QStringList{u"Non è possibile salvare i dati : \r\nNominativo non valorizzato.\r\n"_s});
    // The new doctor got key 2, then its name was changed.
    QCOMPARE(db.righe(u"SELECT ID, NOMINATIVO FROM DOTTORI ORDER BY ID"_s),
             (QList<QVariantList>{{1, u"Dott. Bianchi"_s}, {2, u"Dott.ssa D'Amico Neri"_s}}));
}

void TestSportDottori::eliminaDottore_data()
{
    QTest::addColumn<QStringList>("riferimenti");
    QTest::addColumn<QString>("dettagli"); // empty: deleted
    // A user account linked to doctor 1.
    const QString utente = u"INSERT INTO UTENTI (ID, USERNAME, DOTTORE_ID) VALUES (1, 'verdi', 1)"_s;
    // No references: the doctor is deleted.
    QTest::newRow("libero") << QStringList() << QString();
    // An account alone is enough to refuse.
    QTest::newRow("solo un utente") << QStringList{utente} << u"Utente Login : verdi"_s;
    // The records first; the accounts only when no record names the doctor.
    QTest::newRow("cartelle e utente") << QStringList{InsertCartella(2, 2024, 0, 0, 0, 1, 0),
                                                      InsertCartella(3, 2024, 0, 0, 0, 1, 0), utente}
                                       << u"Cartella : 2/2024\r\nCartella : 3/2024"_s;
}

void TestSportDottori::eliminaDottore()
{
    QFETCH(QStringList, riferimenti);
    QFETCH(QString, dettagli);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO DOTTORI (ID, NOMINATIVO) VALUES (1, 'Dott. Verdi')"_s);
    for (const QString& s : riferimenti)
        QVERIFY_SQL(db, s);
    // One "Sì" for the delete question.
    TestMessaggi::rispondi(IDB_SI);
    FinestraModale<TF_ElencoDottori> elenco([](TF_ElencoDottori* f) {
        // No row is chosen: the only doctor is already current when the list opens.
        Clic(f, "PSB_Elimina");
        Clic(f, "PSB_Esci");
    });
    ApriElencoDottori();
    ATTENDI_FINESTRA(elenco);
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM DOTTORI"_s), dettagli.isEmpty() ? 0 : 1);
    const QList<TestMessaggi::Mostrato> m = TestMessaggi::mostrati();
    // Deleted: only the question. Refused: the question plus the refusal.
    QCOMPARE(m.size(), dettagli.isEmpty() ? 1 : 2);
    if (dettagli.isEmpty())
        return;
    // The refusal's text only points to the details; the references are in its details, one per
    // line, CRLF between them.
    QCOMPARE(
        m.at(1).testo,
        u"Il Dottore non può essere eliminato perchè referenziato. \r\nPer ulteriori informazioni vedi Dettagli."_s);
    QCOMPARE(m.at(1).dettagli, dettagli);
}

QTEST_MAIN(TestSportDottori)
#include "tst_sportdottori.moc"
