// Towns as people type them: the lookup that fills province and postcode, the cadastral code of the birth place
// (former towns, homonyms in two provinces) and the list offered while typing.
#include "registries/CodiceFiscale.h"
#include "registries/CompletamentoComune.h"
#include "registries/Comuni.h"
#include "shell/MLMessage.h"
#include "support/DatabaseDiProva.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as one test, in declaration order; a slot ending in _data fills
// the table of rows for the slot of the same name, which then runs once per row, and initTestCase
// and cleanupTestCase run before the first and after the last.
class TestComuni : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Destroys the shared database once, after every other slot has run.
    void cleanupTestCase() { m_db.reset(); }
    void chiavi_data();
    void chiavi();
    void trovaComune_data();
    void trovaComune();
    void cercaComune();
    void codiceBelfiore_data();
    void codiceBelfiore();
    void suggeriti_data();
    void suggeriti();
    void sceltaDallaTastiera_data();
    void sceltaDallaTastiera();
    void letturaFallita();

private:
    // Built in initTestCase and kept for all slots; letturaFallita, declared last, builds a second
    // DatabaseDiProva and drops a table in that one.
    std::unique_ptr<DatabaseDiProva> m_db;
};

// The reference tables are only read here: one database serves every case.
void TestComuni::initTestCase()
{
    // Called before the database is built, so what it prepares is already in place when
    // DatabaseDiProva is constructed.
    PreparaAmbienteDiProva();
    m_db = std::make_unique<DatabaseDiProva>();
    // A failure here stops the whole run, with the database's own error as the message.
    QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
}

void TestComuni::chiavi_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("grafia");
    // grafia is the expected ChiaveGrafia and compatta the expected ChiaveCompatta; for "  reggio
    // nell’ emilia " the first uppercases, turns the typographic apostrophe into ', collapses
    // spaces and drops the one after the apostrophe ("REGGIO NELL'EMILIA"), the second keeps
    // letters only.
    QTest::addColumn<QString>("compatta");
    // An accented letter becomes the bare letter plus an apostrophe in grafia, and the bare letter
    // in compatta.
    QTest::newRow("accento") << u"Paternò"_s << u"PATERNO'"_s << u"PATERNO"_s;
    QTest::newRow("accento come apostrofo") << u"paterno '"_s << u"PATERNO'"_s << u"PATERNO"_s;
    QTest::newRow("apostrofo tipografico e spazi")
        << u"  reggio  nell’ emilia "_s << u"REGGIO NELL'EMILIA"_s << u"REGGIONELLEMILIA"_s;
    QTest::newRow("trattino") << u"Bellaria-Igea Marina"_s << u"BELLARIA IGEA MARINA"_s << u"BELLARIAIGEAMARINA"_s;
    // Empty input gives an empty string for both keys.
    QTest::newRow("vuoto") << QString() << QString() << QString();
}

void TestComuni::chiavi()
{
    QFETCH(QString, nome);
    QFETCH(QString, grafia);
    QFETCH(QString, compatta);
    QCOMPARE(ChiaveGrafia(nome), grafia);
    QCOMPARE(ChiaveCompatta(nome), compatta);
}

void TestComuni::trovaComune_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<bool>("storici");
    QTest::addColumn<QString>("atteso"); // "NOME (PV)", "" when none
    // With no province the spelling that matches exactly wins: PATERNO (PZ) rather than PATERNÒ
    // (CT).
    QTest::newRow("nome esatto") << u"PATERNO"_s << QString() << false << u"PATERNO (PZ)"_s;
    QTest::newRow("la provincia sceglie l'omonimo") << u"PATERNO"_s << u"CT"_s << false << u"PATERNÒ (CT)"_s;
    QTest::newRow("accento come apostrofo") << u"PATERNO'"_s << QString() << false << u"PATERNÒ (CT)"_s;
    QTest::newRow("minuscole") << u"paternò"_s << QString() << false << u"PATERNÒ (CT)"_s;
    QTest::newRow("apostrofo mancante") << u"REGGIO NELL EMILIA"_s << QString() << false
                                        << u"REGGIO NELL'EMILIA (RE)"_s;
    QTest::newRow("spazi doppi") << u" REGGIO  NELL' EMILIA "_s << QString() << false << u"REGGIO NELL'EMILIA (RE)"_s;
    QTest::newRow("trattino come spazio")
        << u"BELLARIA IGEA MARINA"_s << QString() << false << u"BELLARIA-IGEA MARINA (RN)"_s;
    // Two current towns share the name and nothing tells them apart, so no town is returned, and
    // no error either.
    QTest::newRow("omonimi senza provincia") << u"CASTRO"_s << QString() << false << QString();
    QTest::newRow("omonimi con provincia") << u"CASTRO"_s << u"LE"_s << false << u"CASTRO (LE)"_s;
    // A province that holds no MILANO does not stop the only MILANO from being found.
    QTest::newRow("provincia di un comune precedente") << u"MILANO"_s << u"RM"_s << false << u"MILANO (MI)"_s;
    // storici false leaves suppressed towns out; the next row finds the same name with it true.
    QTest::newRow("soppresso, residenza") << u"ABANO BAGNI"_s << QString() << false << QString();
    QTest::newRow("soppresso, nascita") << u"ABANO BAGNI"_s << QString() << true << u"ABANO BAGNI (PD)"_s;
    QTest::newRow("soppresso scritto con l'accento") << u"ALÌ MARINA"_s << QString() << true << u"ALI' MARINA (ME)"_s;
    QTest::newRow("soppresso omonimo di un attuale") << u"PATERNO"_s << u"AN"_s << true << u"PATERNO (AN)"_s;
    // With storici on and no province, the current town comes before the suppressed homonym.
    QTest::newRow("l'attuale prima del soppresso") << u"PATERNO"_s << QString() << true << u"PATERNO (PZ)"_s;
    QTest::newRow("sconosciuto") << u"ATLANTIDE"_s << QString() << true << QString();
    QTest::newRow("vuoto") << QString() << u"RM"_s << true << QString();
}

void TestComuni::trovaComune()
{
    QFETCH(QString, nome);
    QFETCH(QString, provincia);
    QFETCH(bool, storici);
    QFETCH(QString, atteso);
    QString errore;
    const std::optional<Comune> c = TrovaComune(nome, provincia, storici, &errore);
    // Checked on every row: a town not found leaves errore empty, unlike a failed read in
    // letturaFallita.
    QCOMPARE(errore, QString());
    // descrizione gives the stored name and province, so the accent comes back even when the input
    // lacked it.
    QCOMPARE(c ? c->descrizione() : QString(), atteso);
}

// The edits' lookup: province and postcode of the town found; what the caller passed when none is.
void TestComuni::cercaComune()
{
    // Sentinel values show that a miss leaves both outputs untouched.
    QString provincia = u"XX"_s, cap = u"00000"_s;
    QVERIFY(!CercaComune(u"ATLANTIDE"_s, provincia, cap));
    QCOMPARE(provincia + cap, u"XX00000"_s);
    QVERIFY(CercaComune(u"ROMA"_s, provincia, cap));
    QCOMPARE(provincia + u' ' + cap, u"RM 00118"_s);
    // provincia is also an input: set to BG beforehand, it picks that CASTRO among the homonyms.
    provincia = u"BG"_s;
    QVERIFY(CercaComune(u"CASTRO"_s, provincia, cap));
    QCOMPARE(provincia + u' ' + cap, u"BG 24063"_s);
}

void TestComuni::codiceBelfiore_data()
{
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("omonimo, la sua provincia") << u"PATERNO"_s << u"PZ"_s << u"M269"_s;
    QTest::newRow("omonimo accentato per provincia") << u"PATERNO"_s << u"CT"_s << u"G371"_s;
    QTest::newRow("nome esatto senza provincia") << u"PATERNO"_s << QString() << u"M269"_s;
    // AN gives the suppressed town's code even though no flag asks for former towns.
    QTest::newRow("nato prima della fusione") << u"PATERNO"_s << u"AN"_s << u"G369"_s;
    QTest::newRow("soppresso senza provincia") << u"ABANO BAGNI"_s << QString() << u"A001"_s;
    QTest::newRow("grafia libera") << u"reggio nell emilia"_s << QString() << u"H223"_s;
    QTest::newRow("omonimi") << u"CASTRO"_s << QString() << QString();
    QTest::newRow("omonimi, provincia") << u"CASTRO"_s << u"LE"_s << u"M261"_s;
    QTest::newRow("soppresso omonimo di un attuale") << u"CASTRO"_s << u"RM"_s << u"C338"_s;
    // A suppressed town with two codes gives no code rather than picking one.
    QTest::newRow("soppresso con due codici") << u"ALBARETTO"_s << u"CN"_s << QString();
    // Unlike TrovaComune with MILANO and RM, a province that lacks the town gives nothing here.
    QTest::newRow("provincia senza quel comune") << u"ROMA"_s << u"MI"_s << QString();
}

void TestComuni::codiceBelfiore()
{
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, atteso);
    QString errore;
    QCOMPARE(CercaCodiceBelfiore(comune, provincia, u"ITALIA"_s, &errore), atteso);
    QCOMPARE(errore, QString());
}

void TestComuni::suggeriti_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("storici");
    QTest::addColumn<QStringList>("inizio"); // the first towns offered, in order
    // The accented homonym follows the exact spelling, then longer names that start with the text.
    QTest::newRow("omonimi accentati") << u"paterno"_s << false
                                       << QStringList{u"PATERNO (PZ)"_s, u"PATERNÒ (CT)"_s, u"PATERNO CALABRO (CS)"_s,
                                                      u"PATERNOPOLI (AV)"_s};
    QTest::newRow("parole saltate") << u"reggio emilia"_s << false << QStringList{u"REGGIO NELL'EMILIA (RE)"_s};
    QTest::newRow("apostrofo come spazio") << u"aci sant antonio"_s << false << QStringList{u"ACI SANT'ANTONIO (CT)"_s};
    QTest::newRow("senza spazi") << u"acisantantonio"_s << false << QStringList{u"ACI SANT'ANTONIO (CT)"_s};
    QTest::newRow("spazi doppi") << u"  aci   sant'antonio"_s << false << QStringList{u"ACI SANT'ANTONIO (CT)"_s};
    QTest::newRow("trattino come spazio") << u"bellaria igea"_s << false << QStringList{u"BELLARIA-IGEA MARINA (RN)"_s};
    QTest::newRow("accento come apostrofo") << u"aglie'"_s << false << QStringList{u"AGLIÈ (TO)"_s, u"AGLIENTU (SS)"_s};
    QTest::newRow("omonimi in due province")
        << u"CASTRO"_s << false << QStringList{u"CASTRO (BG)"_s, u"CASTRO (LE)"_s, u"CASTRO DEI VOLSCI (FR)"_s};
    QTest::newRow("soppressi dopo gli attuali")
        << u"castro"_s << true << QStringList{u"CASTRO (BG)"_s, u"CASTRO (LE)"_s, u"CASTRO (RM)"_s};
    QTest::newRow("soppresso, nascita") << u"abano b"_s << true << QStringList{u"ABANO BAGNI (PD)"_s};
    QTest::newRow("soppresso, residenza") << u"abano b"_s << false << QStringList();
    // Text with no letters offers nothing.
    QTest::newRow("nessuna lettera") << u" '-"_s << true << QStringList();
}

void TestComuni::suggeriti()
{
    QFETCH(QString, testo);
    QFETCH(bool, storici);
    QFETCH(QStringList, inizio);
    const QList<Comune> comuni = ComuniSuggeriti(testo, storici, TCompletamentoComune::Massimo);
    QStringList offerti;
    for (const Comune& c : comuni)
        offerti << c.descrizione();
    // Only the first entries are compared; more towns may follow them, up to the limit checked
    // next.
    QCOMPARE(offerti.mid(0, inizio.size()), inizio);
    QVERIFY(offerti.size() <= TCompletamentoComune::Massimo);
    // An empty expectation means the whole list must be empty.
    if (inizio.isEmpty())
        QCOMPARE(offerti, QStringList());
}

// The list as the user meets it: typed into the edit, moved in with the arrows, chosen with Enter.
void TestComuni::sceltaDallaTastiera_data()
{
    QTest::addColumn<bool>("conCap");
    // giu counts Down presses: the first selects row 0, so 2 lands on row 1, PATERNÒ (CT), and 1
    // on PATERNO (PZ).
    QTest::addColumn<int>("giu");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provinciaCap");
    QTest::newRow("residenza") << true << 2 << u"PATERNÒ"_s << u"CT 95047"_s;
    // Without a cap edit, cap stays empty, hence "PZ " with the trailing space.
    QTest::newRow("nascita") << false << 1 << u"PATERNO"_s << u"PZ "_s;
}

void TestComuni::sceltaDallaTastiera()
{
    QFETCH(bool, conCap);
    QFETCH(int, giu);
    QFETCH(QString, comune);
    QFETCH(QString, provinciaCap);
    QWidget finestra;
    auto* edit = new QLineEdit(&finestra);
    auto* provincia = new QLineEdit(&finestra);
    auto* cap = new QLineEdit(&finestra);
    // Without a layout each child starts at the origin; these moves keep the three edits apart.
    provincia->move(0, 40);
    cap->move(0, 80);
    // The cap edit is passed only when conCap is set, and the last argument is its opposite.
    TCompletamentoComune completamento(edit, provincia, conCap ? cap : nullptr, !conCap);
    QSignalSpy scelte(&completamento, &TCompletamentoComune::scelto);
    finestra.show();
    finestra.activateWindow();
    edit->setFocus();
    // Focus arrives through the window system, so it is waited for; the typed keys need it to
    // reach the edit.
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, u"paterno"_s);
    QAbstractItemView* lista = completamento.completer()->popup();
    QTRY_VERIFY(lista->isVisible());
    // The order is checked first, so the Down count maps to a known row.
    QCOMPARE(lista->model()->index(1, 0).data().toString(), u"PATERNÒ (CT)"_s);
    for (int i = 0; i < giu; ++i)
        QTest::keyClick(lista, Qt::Key_Down);
    QTest::keyClick(lista, Qt::Key_Return);
    QTRY_VERIFY(!lista->isVisible());
    // One choice made with Enter emits scelto exactly once.
    QCOMPARE(scelte.count(), 1);
    QCOMPARE(edit->text(), comune);
    QCOMPARE(provincia->text() + u' ' + cap->text(), provinciaCap);
}

// A failing read is reported, never taken for "no such town".
void TestComuni::letturaFallita()
{
    DatabaseDiProva db;
    QVERIFY2(db.valido(), qPrintable(db.errore()));
    QVERIFY_SQL(db, u"DROP TABLE COMUNISTORICI"_s);
    QString errore;
    // ROMA is looked up with storici false, yet the error names COMUNISTORICI: that table is read
    // for this lookup too.
    QVERIFY(!TrovaComune(u"ROMA"_s, QString(), false, &errore));
    QVERIFY2(errore.contains(u"COMUNISTORICI"_s), qPrintable(errore));
    // ComuniSuggeriti has no error parameter; its failure shows up as a message, so the collected
    // messages are emptied before the call and the count afterwards is exactly one.
    TestMessaggi::svuota();
    QVERIFY(ComuniSuggeriti(u"roma"_s, false, 10).isEmpty());
    QCOMPARE(TestMessaggi::testi().size(), 1);
    TestMessaggi::svuota();
}

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestComuni)
#include "tst_comuni.moc"
