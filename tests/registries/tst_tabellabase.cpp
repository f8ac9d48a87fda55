// The base tables: a new value (never the default), the kind's default chosen in the settings tab and written when
// the kind changes or the settings close, and the deletion of values nothing refers to.
#include "SupportoRegistri.h"
#include "registries/frmTabellaBase.h"
#include "settings/TabelleBase.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace ProvaRegistri;
using namespace Qt::StringLiterals;

namespace {
// The tab as the settings window holds it.
struct Scheda
{
    QDialog finestra;
    TTabTabelleBase* tab = nullptr;
    Scheda()
    {
        auto* l = new QVBoxLayout(&finestra);
        tab = new TTabTabelleBase(&finestra);
        l->addWidget(tab);
        finestra.show();
    }
    QComboBox* tipi() const { return tab->findChild<QComboBox*>(u"MLCB_TipoTabellaBase"_s); }
    QTableWidget* griglia() const { return tab->findChild<QTableWidget*>(u"ASG_TabelleBase"_s); }
    // The kind taken from the combo's open list, as a click in it does.
    bool scegli(const QString& tipo)
    {
        QComboBox* c = tipi();
        const int i = c->findText(tipo);
        if (i < 0)
            return false;
        c->setFocus();
        c->showPopup();
        c->view()->setCurrentIndex(c->model()->index(i, 0));
        QTest::keyClick(c->view(), Qt::Key_Return);
        return c->currentIndex() == i;
    }
    // Ticks the row's "Default" box from the keyboard.
    void spunta(int riga)
    {
        griglia()->setFocus();
        griglia()->setCurrentCell(riga, 1);
        QTest::keyClick(griglia(), Qt::Key_Space);
    }
    QStringList righe() const
    {
        QStringList r;
        for (int i = 0; i < griglia()->rowCount(); ++i) {
            const QTableWidgetItem* d = griglia()->item(i, 0);
            const QTableWidgetItem* c = griglia()->item(i, 1);
            r << (d ? d->text() : QString()) + (c && c->checkState() == Qt::Checked ? u" *"_s : QString());
        }
        return r;
    }
};

// The default flags of a kind, by description.
QStringList Predefiniti(DatabaseDiProva& db, int tipo)
{
    QStringList r;
    for (const QVariantList& riga : db.righe(u"SELECT DESCRIZIONE FROM TABELLABASE WHERE ISDEFAULT = 1 AND "
                                             "TIPOTABELLAID = "_s +
                                             QString::number(tipo) + u" ORDER BY DESCRIZIONE"_s))
        r << riga.at(0).toString();
    return r;
}

int IdValore(DatabaseDiProva& db, int tipo, const QString& descrizione)
{
    return db.conta(u"SELECT ID FROM TABELLABASE WHERE TIPOTABELLAID = "_s + QString::number(tipo) +
                    u" AND DESCRIZIONE = "_s + QuotaSQL(descrizione));
}
} // namespace

class TestTabellaBase : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void nuovoValore();
    void predefinito();
    void predefinitoConNuovo();
    void valoreScomparso();
    void eliminazione_data();
    void eliminazione();
};

// A value added from the tab: refused without a description, stored under its kind with a key no value of any
// kind has, never the default, and shown by the grid refilled.
void TestTabellaBase::nuovoValore()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const int massimo = db.conta(u"SELECT MAX(ID) FROM TABELLABASE"_s);
    Scheda s;
    QVERIFY(!s.tab->findChild<QPushButton*>(u"PSB_NuovoTabBas"_s)->isEnabled());
    QVERIFY(s.scegli(u"Fumo"_s));
    FinestraModale<TF_TabellaBase> valore([](TF_TabellaBase* f) {
        QCOMPARE(f->windowTitle(), u"Tabella Base"_s);
        Tasto(Qt::Key_Return);
        QVERIFY(f->isVisible());
        Scrivi(f, "MLE_Descrizione", u"Fumatore d'occasione"_s);
        Tasto(Qt::Key_Return);
    });
    Clic(s.tab, "PSB_NuovoTabBas");
    ATTENDI_FINESTRA(valore);
    QCOMPARE(TestMessaggi::testi(),
             QStringList{u"Non è possibile salvare i dati : \r\nDescrizione non valorizzata.\r\n"_s});
    const QList<QVariantList> r =
        db.righe(u"SELECT ID, TIPOTABELLAID, ISDEFAULT FROM TABELLABASE WHERE DESCRIZIONE = 'Fumatore d''occasione'"_s);
    QCOMPARE(r.size(), 1);
    QVERIFY(r[0][0].toInt() > massimo);
    QCOMPARE(r[0][1].toInt(), 4);
    QCOMPARE(r[0][2].toInt(), 0);
    QVERIFY(s.righe().contains(u"Fumatore d'occasione"_s));
    QCOMPARE(s.righe().size(), 6);
    s.finestra.close();
}

// One tick per kind, moved but never removed by the user; written when another kind is chosen and when the
// settings close.
void TestTabellaBase::predefinito()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE TABELLABASE SET ISDEFAULT = 1 WHERE TIPOTABELLAID = 4 AND DESCRIZIONE = 'Ex fumatore'"_s);
    Scheda s;
    QVERIFY(s.scegli(u"Fumo"_s));
    QCOMPARE(s.righe(),
             (QStringList{u"Da 10 a 20 sigarette al giorno"_s, u"Ex fumatore *"_s, u"Meno di 10 sigarette al giorno"_s,
                          u"Non fumatore"_s, u"Più di 20 sigarette al giorno"_s}));
    s.spunta(3);
    QCOMPARE(s.righe().filter(u" *"_s), QStringList{u"Non fumatore *"_s});
    s.spunta(3); // the tick stays
    QCOMPARE(s.righe().filter(u" *"_s), QStringList{u"Non fumatore *"_s});
    QCOMPARE(Predefiniti(db, 4), QStringList{u"Ex fumatore"_s}); // not written yet
    QVERIFY(s.scegli(u"Senso cromatico"_s));
    QCOMPARE(Predefiniti(db, 4), QStringList{u"Non fumatore"_s});
    QCOMPARE(s.righe(), (QStringList{u"Discromatopsia"_s, u"Normale"_s}));
    s.spunta(1);
    QVERIFY(s.tab->SalvaDefault()); // as the settings window closing
    QCOMPARE(Predefiniti(db, 6), QStringList{u"Normale"_s});
    QCOMPARE(Predefiniti(db, 4), QStringList{u"Non fumatore"_s});
    QVERIFY(TestMessaggi::testi().isEmpty());
    s.finestra.close();
}

// "&Nuovo" fills the grid again: the default ticked before is written first, not lost.
void TestTabellaBase::predefinitoConNuovo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Scheda s;
    QVERIFY(s.scegli(u"Senso cromatico"_s));
    s.spunta(0);
    FinestraModale<TF_TabellaBase> valore([](TF_TabellaBase* f) {
        Scrivi(f, "MLE_Descrizione", u"Daltonismo"_s);
        Clic(f, "PSB_Salva");
    });
    Clic(s.tab, "PSB_NuovoTabBas");
    ATTENDI_FINESTRA(valore);
    // The grid filled again keeps the tick just given: it was written before.
    QCOMPARE(Predefiniti(db, 6), QStringList{u"Discromatopsia"_s});
    QCOMPARE(s.righe(), (QStringList{u"Daltonismo"_s, u"Discromatopsia *"_s, u"Normale"_s}));
    QVERIFY(s.tab->SalvaDefault());
    QCOMPARE(Predefiniti(db, 6), QStringList{u"Discromatopsia"_s});
    s.finestra.close();
}

// A value deleted elsewhere while the grid showed it comes back when the defaults are written, under a new key
// that no value of another kind has.
void TestTabellaBase::valoreScomparso()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    Scheda s;
    QVERIFY(s.scegli(u"Senso cromatico"_s));
    const int vecchio = IdValore(db, 6, u"Normale"_s);
    QVERIFY_SQL(db, u"DELETE FROM TABELLABASE WHERE ID = "_s + QString::number(vecchio));
    s.spunta(1);
    QVERIFY(s.tab->SalvaDefault());
    const int nuovo = IdValore(db, 6, u"Normale"_s);
    QVERIFY(nuovo > 0 && nuovo != vecchio);
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM TABELLABASE WHERE ID = "_s + QString::number(nuovo)), 1);
    QCOMPARE(Predefiniti(db, 6), QStringList{u"Normale"_s});
    s.finestra.close();
}

void TestTabellaBase::eliminazione_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("numeroTipo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QStringList>("riferimenti"); // %1: the value's key
    QTest::addColumn<QString>("dettagli");        // empty: deleted
    QTest::newRow("libero") << u"Fumo"_s << 4 << u"Ex fumatore"_s << QStringList() << QString();
    QTest::newRow("fumo in due cartelle")
        << u"Fumo"_s << 4 << u"Ex fumatore"_s
        << QStringList{u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, FUMO_ID) VALUES "
                       "(5, 2024, '01/10/2024', 12, 0, %1)"_s,
                       u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, FUMO_ID) VALUES "
                       "(6, 2024, '01/10/2024', 12, 0, %1)"_s}
        << u"Cartella : 5/2024\r\nCartella : 6/2024"_s;
    // The exam names are referred to by their text.
    QTest::newRow("esame integrativo usato")
        << u"Esami integrativi"_s << 11 << u"Holter ECG"_s
        << QStringList{u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (9, 2023, "
                       "'01/10/2023', 12, 0)"_s,
                       u"INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (40, "
                       "'Holter ECG', '01/10/2024', 9, 2023)"_s}
        << u"Cartella : 9/2023"_s;
    // A visit names its record through its exam row.
    QTest::newRow("senso cromatico in una visita")
        << u"Senso cromatico"_s << 6 << u"Normale"_s
        << QStringList{u"INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (3, 2022, "
                       "'01/10/2022', 12, 0)"_s,
                       u"INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, CARTELLA_NUMERO, CARTELLA_ANNO) VALUES (41, "
                       "'Visita medica', '01/10/2024', 3, 2022)"_s,
                       u"INSERT INTO ESAMIVISITEMEDICHE (ID, SENSOCROMATICO_ID) VALUES (41, %1)"_s}
        << u"Cartella : 3/2022"_s;
}

void TestTabellaBase::eliminazione()
{
    QFETCH(QString, tipo);
    QFETCH(int, numeroTipo);
    QFETCH(QString, valore);
    QFETCH(QStringList, riferimenti);
    QFETCH(QString, dettagli);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const int id = IdValore(db, numeroTipo, valore);
    QVERIFY(id > 0);
    for (const QString& r : riferimenti)
        QVERIFY_SQL(db, r.arg(id));
    Scheda s;
    QVERIFY(s.scegli(tipo));
    const int righe = s.griglia()->rowCount();
    const int riga = s.righe().indexOf(valore);
    QVERIFY(riga >= 0);
    s.griglia()->setCurrentCell(riga, 0);
    TestMessaggi::rispondi(IDB_SI);
    Clic(s.tab, "PSB_EliminaTabBas");
    const QList<TestMessaggi::Mostrato> m = TestMessaggi::mostrati();
    QCOMPARE(m.at(0).testo, u"Sei sicuro di voler eliminare la riga correntemente selezionata?"_s);
    if (dettagli.isEmpty()) {
        QCOMPARE(m.size(), 1);
        QCOMPARE(db.conta(u"SELECT COUNT(*) FROM TABELLABASE WHERE ID = "_s + QString::number(id)), 0);
        QCOMPARE(s.griglia()->rowCount(), righe - 1);
        QVERIFY(!s.righe().contains(valore));
    } else {
        QCOMPARE(m.size(), 2);
        QCOMPARE(
            m.at(1).testo,
            u"L'elemento non può essere eliminato perchè referenziato. \r\nPer ulteriori informazioni vedi Dettagli."_s);
        QCOMPARE(m.at(1).dettagli, dettagli);
        QCOMPARE(db.conta(u"SELECT COUNT(*) FROM TABELLABASE WHERE ID = "_s + QString::number(id)), 1);
        QCOMPARE(s.griglia()->rowCount(), righe);
    }
    s.finestra.close();
}

QTEST_MAIN(TestTabellaBase)
#include "tst_tabellabase.moc"
