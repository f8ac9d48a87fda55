// The registry lists' search: the "*" and "?" pattern on the first column, and the list model that hides rows
// with it (rows refreshed, removed and narrowed while a search is on).
#include "shell/FiltroElenco.h"
#include "shell/ModelloElenco.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestFiltroElenco : public QObject
{
    Q_OBJECT
private slots:
    void corrisponde_data();
    void corrisponde();
    void modello();
};

void TestFiltroElenco::corrisponde_data()
{
    QTest::addColumn<QString>("ricerca");
    QTest::addColumn<bool>("spaziComeJolly");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("atteso");
    QTest::newRow("vuota: tutto") << QString() << true << u"ROSSI MARIO"_s << true;
    QTest::newRow("all'inizio") << u"ROS"_s << false << u"ROSSI MARIO"_s << true;
    QTest::newRow("dentro") << u"SSI M"_s << false << u"ROSSI MARIO"_s << true;
    QTest::newRow("alla fine") << u"MARIO"_s << false << u"ROSSI MARIO"_s << true;
    QTest::newRow("maiuscole contano") << u"rossi"_s << false << u"ROSSI MARIO"_s << false;
    QTest::newRow("spazio = spazio") << u"DE LUCA"_s << false << u"DEXLUCA"_s << false;
    QTest::newRow("spazio jolly: X") << u"DE LUCA"_s << true << u"DEXLUCA ANNA"_s << true;
    QTest::newRow("spazio jolly: apostrofo") << u"D ANGELO"_s << true << u"D'ANGELO LUCIA"_s << true;
    QTest::newRow("spazio jolly: uno solo") << u"DE LUCA"_s << true << u"DELUCA ANNA"_s << false;
    QTest::newRow("? un carattere") << u"R?SSI"_s << false << u"RUSSI"_s << true;
    QTest::newRow("? non zero caratteri") << u"RO?SSI"_s << false << u"ROSSI"_s << false;
    QTest::newRow("* digitato") << u"RO*MARIO"_s << false << u"ROSSI MARIO"_s << true;
    QTest::newRow("ripresa dopo un falso inizio") << u"AAB"_s << false << u"AAAAB"_s << true;
    QTest::newRow("più lunga del nome") << u"ROSSI MARIO X"_s << false << u"ROSSI MARIO"_s << false;
    QTest::newRow("nome vuoto") << u"A"_s << false << QString() << false;
}

void TestFiltroElenco::corrisponde()
{
    QFETCH(QString, ricerca);
    QFETCH(bool, spaziComeJolly);
    QFETCH(QString, nome);
    QFETCH(bool, atteso);
    QCOMPARE(TFiltroElenco::DaRicerca(ricerca, spaziComeJolly).corrisponde(nome), atteso);
}

void TestFiltroElenco::modello()
{
    TModelloElenco m({{u"Nome"_s, 100}, {u"Città"_s, 80, true, true}});
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto nomi = [&m] {
        QStringList n;
        for (int r = 0; r < m.rowCount(); ++r)
            n << m.index(r, 0).data().toString();
        return n;
    };
    // Empty: one blank row without a key.
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.id(0), 0);
    m.ImpostaRighe({{{u"ALFA"_s, u"ROMA"_s}, 1},
                    {{u"ALBA"_s, u"ASTI"_s}, 2},
                    {{u"BETA"_s, u"BARI"_s}, 3},
                    {{u"ALFIERI"_s, u"PISA"_s}, 4}});
    QCOMPARE(m.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    QVERIFY(m.index(0, 1).data(Qt::FontRole).value<QFont>().bold());

    m.ImpostaFiltro(TFiltroElenco::DaRicerca(u"AL"_s, false));
    QCOMPARE(nomi(), (QStringList{u"ALFA"_s, u"ALBA"_s, u"ALFIERI"_s}));
    // Typed further: only the rows shown are looked at, with the same result as from scratch.
    m.ImpostaFiltro(TFiltroElenco::DaRicerca(u"ALF"_s, false));
    QCOMPARE(nomi(), (QStringList{u"ALFA"_s, u"ALFIERI"_s}));
    QCOMPARE(m.id(1), 4);
    QCOMPARE(m.rigaDiId(4), 1);
    QCOMPARE(m.rigaDiId(3), -1);
    // A row removed under the filter: the right record goes, and the others keep their keys.
    m.RimuoviRiga(0);
    QCOMPARE(nomi(), QStringList{u"ALFIERI"_s});
    QCOMPARE(m.id(0), 4);
    m.AggiornaRiga(0, {{u"ALFIERI NUOVO"_s, u"PISA"_s}, 4});
    // Back to a shorter text: every row is looked at again.
    m.ImpostaFiltro(TFiltroElenco::DaRicerca(u"A"_s, false));
    QCOMPARE(nomi(), (QStringList{u"ALBA"_s, u"BETA"_s, u"ALFIERI NUOVO"_s}));
    QCOMPARE(m.id(1), 3);
    m.ImpostaFiltro(TFiltroElenco());
    QCOMPARE(m.rowCount(), 3);
    // The last records removed: the blank row again.
    for (int i = 0; i < 3; ++i)
        m.RimuoviRiga(0);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.id(0), 0);
    QCOMPARE(m.id(5), 0);
}

QTEST_MAIN(TestFiltroElenco)
#include "tst_filtroelenco.moc"
