// The exam window common to every kind: date, outcome, note and, for the generic kind, the exam type; what a
// save writes, what a cancel does not, and the saves that must not report success.
#include "SupportoEsami.h"
#include "exams/Esami.h"
#include "registries/frmTabellaBase.h"
#include "shell/ML_ComboBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Memo.h"
#include "support/ProvaFinestre.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace ProvaEsami;

class TestEsameGenerico : public ProvaFinestre
{
    Q_OBJECT
private slots:
    void generico_data();
    void generico();
    void tipiSenzaFinestraPropria_data();
    void tipiSenzaFinestraPropria();
    void dataVuotaEdEsitoNessuno();
    void annullaNonScrive();
    void aggiungiTipo();
    void esameEliminatoNelFrattempo();
    void dettaglioMancante();
    void erroreDatabase();
    void erroreDatabaseDettaglio();
};

void TestEsameGenerico::generico_data()
{
    QTest::addColumn<QString>("descrizione"); // as stored before the window opens
    QTest::addColumn<QString>("scelta");      // exam type chosen in the window; empty: none chosen
    QTest::addColumn<QString>("salvata");
    // An additional exam of the generic kind starts with the kind's name, which is no exam type: no item is
    // chosen, and the stored text stays (it is never erased by a save that did not touch it).
    QTest::newRow("senza tipo") << QStringLiteral("Esame generico") << QString() << QStringLiteral("Esame generico");
    QTest::newRow("tipo scelto") << QStringLiteral("Esame generico") << QStringLiteral("Holter ECG")
                                 << QStringLiteral("Holter ECG");
    QTest::newRow("tipo cambiato") << QStringLiteral("Holter ECG") << QStringLiteral("Visita cardiologica")
                                   << QStringLiteral("Visita cardiologica");
    QTest::newRow("tipo tenuto") << QStringLiteral("Esami ematochimici") << QStringLiteral("Esami ematochimici")
                                 << QStringLiteral("Esami ematochimici");
}

void TestEsameGenerico::generico()
{
    QFETCH(QString, descrizione);
    QFETCH(QString, scelta);
    QFETCH(QString, salvata);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM ESAMI"));
    QVERIFY(CreaEsame(db, 3, tesaEsameGenerico, descrizione));

    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Esame generico"));
        auto* tipo = Controllo<TML_ComboBox>(f, "MLCB_TipoEsame");
        QVERIFY(tipo->isVisible());
        QVERIFY(Controllo<QLabel>(f, "L_TipoEsame")->isVisible());
        QVERIFY(Controllo<QToolButton>(f, "PBB_AddTipoEsame")->isVisible());
        QCOMPARE(tipo->count(), 5);
        // The stored description selects its item, or none when it is no item.
        QCOMPARE(tipo->currentIndex(), tipo->findText(descrizione));
        if (!scelta.isEmpty())
            QVERIFY(Scegli(tipo, scelta));
        Scrivi(Controllo<TML_Memo>(f, "MLM_Note"), QStringLiteral("Referto dell'esame"));
        Clic(f, "PSB_Salva");
    });
    const bool salvato = ApriEsameGenerico(3, tstrModify, tesaEsameGenerico);
    ATTENDI_FINESTRA(finestra);
    QVERIFY(salvato);
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONE FROM ESAMI WHERE ID = 3")).toString(), salvata);
    QCOMPARE(db.valore(QStringLiteral("SELECT NOTE FROM ESAMI WHERE ID = 3")).toString(),
             QStringLiteral("Referto dell'esame"));
    QVERIFY(TestMessaggi::mostrati().isEmpty());

    // An exam whose description is now empty still opens in the generic window, with nothing chosen.
    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        auto* tipo = Controllo<TML_ComboBox>(f, "MLCB_TipoEsame");
        QVERIFY(tipo->isVisible());
        QCOMPARE(tipo->currentText(), salvata);
        QCOMPARE(Controllo<TML_Memo>(f, "MLM_Note")->toPlainText(), QStringLiteral("Referto dell'esame"));
        Clic(f, "PSB_Annulla");
    });
    ApriEsameGenerico(3, tstrModify, TipoEsameDaDescrizione(QString()));
    ATTENDI_FINESTRA(finestra2);
}

void TestEsameGenerico::tipiSenzaFinestraPropria_data()
{
    QTest::addColumn<int>("tipo");
    QTest::newRow("Audiometria") << int(tesaAudiometria);
    QTest::newRow("EEG Prima Visita") << int(tesaEegPrimaVisita);
    QTest::newRow("Esame neurologico") << int(tesaEsameNeurologico);
    QTest::newRow("Esame oculistico") << int(tesaEsameOculistico);
    QTest::newRow("Esame Otorinolangoiatrico") << int(tesaEsameOtorinolangoiatrico);
}

void TestEsameGenerico::tipiSenzaFinestraPropria()
{
    QFETCH(int, tipo);
    const auto t = static_cast<TTipoEsame>(tipo);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, t));
    const int patologico = IdTabellaBase(db, 9, QStringLiteral("Patologico"));
    QVERIFY(patologico > 0);

    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        QCOMPARE(f->windowTitle(), DatiEsame(t).descrizione);
        QVERIFY(!Controllo<TML_ComboBox>(f, "MLCB_TipoEsame")->isVisible());
        QVERIFY(!Controllo<QLabel>(f, "L_TipoEsame")->isVisible());
        QVERIFY(!Controllo<QToolButton>(f, "PBB_AddTipoEsame")->isVisible());
        auto* esito = Controllo<TML_ComboBox>(f, "MLCB_Esito");
        QCOMPARE(esito->currentText(), QStringLiteral("Non patologico"));
        QCOMPARE(Controllo<TML_DTEdit>(f, "MLDTE_DataEsame")->DataValue(), Orologio::Oggi());
        QVERIFY(Scegli(esito, QStringLiteral("Patologico")));
        Scrivi(Controllo<TML_DTEdit>(f, "MLDTE_DataEsame"), QStringLiteral("05032013"));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEsameGenerico(1, tstrModify, t));
    ATTENDI_FINESTRA(finestra);
    const QList<QVariantList> r =
        db.righe(QStringLiteral("SELECT DESCRIZIONE, DATAESAME, ESITO_ID FROM ESAMI WHERE ID = 1"));
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0][0].toString(), DatiEsame(t).descrizione);
    QCOMPARE(r[0][1].toDate(), QDate(2013, 3, 5));
    QCOMPARE(r[0][2].toInt(), patologico);

    FinestraModale<TF_EsameGenerico> finestra2([&](TF_EsameGenerico* f) {
        QCOMPARE(Controllo<TML_DTEdit>(f, "MLDTE_DataEsame")->Text(), QStringLiteral("05/03/2013"));
        QCOMPARE(Controllo<TML_ComboBox>(f, "MLCB_Esito")->currentText(), QStringLiteral("Patologico"));
        Clic(f, "PSB_Annulla");
    });
    ApriEsameGenerico(1, tstrModify, t);
    ATTENDI_FINESTRA(finestra2);
}

void TestEsameGenerico::dataVuotaEdEsitoNessuno()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaAudiometria));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(Controllo<TML_DTEdit>(f, "MLDTE_DataEsame"), QString());
        auto* esito = Controllo<TML_ComboBox>(f, "MLCB_Esito");
        Scrivi(esito->lineEdit(), QString());
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEsameGenerico(1, tstrModify, tesaAudiometria));
    ATTENDI_FINESTRA(finestra);
    const QList<QVariantList> r = db.righe(QStringLiteral("SELECT DATAESAME, ESITO_ID FROM ESAMI WHERE ID = 1"));
    QCOMPARE(r.size(), 1);
    QVERIFY(r[0][0].isNull());
    QCOMPARE(r[0][1].toInt(), 0);
    QVERIFY(TestMessaggi::mostrati().isEmpty());
}

// "Annulla", Escape and the window's close button ask before what was typed is lost, "No" first (the window stays
// with it), and close without writing on "Sì".
void TestEsameGenerico::annullaNonScrive()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEsameOculistico));
    const QString riga = QStringLiteral("SELECT DESCRIZIONE, DATAESAME, NOTE, ESITO_ID FROM ESAMI WHERE ID = 1");
    const QList<QVariantList> prima = db.righe(riga);
    const QString domanda =
        QStringLiteral("Le modifiche all'esame non sono state salvate e andranno perse.\r\nUscire senza salvare?");
    for (const int modo : {0, 1, 2}) {
        FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
            Scrivi(Controllo<TML_Memo>(f, "MLM_Note"), QStringLiteral("da non salvare"));
            Scrivi(Controllo<TML_DTEdit>(f, "MLDTE_DataEsame"), QString());
            const auto chiudi = [&] {
                if (modo == 0)
                    Clic(f, "PSB_Annulla");
                else if (modo == 1)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    f->close(); // the window's close button
            };
            chiudi();
            QVERIFY(f->isVisible());
            QCOMPARE(Controllo<TML_Memo>(f, "MLM_Note")->toPlainText(), QStringLiteral("da non salvare"));
            TestMessaggi::rispondi(IDB_SI);
            chiudi();
            QVERIFY(!f->isVisible());
        });
        const bool salvato = ApriEsameGenerico(1, tstrModify, tesaEsameOculistico);
        ATTENDI_FINESTRA(finestra);
        QVERIFY(!finestra.lasciataAperta());
        QVERIFY(!salvato);
        QCOMPARE(db.righe(riga), prima);
        QCOMPARE(TestMessaggi::testi(), (QStringList{domanda, domanda}));
        QCOMPARE(TestMessaggi::mostrati().at(0).bottoni,
                 (QStringList{DidascaliaBottone(IDB_NO), DidascaliaBottone(IDB_SI)}));
        TestMessaggi::svuota();
    }
    // Nothing changed: it closes at once.
    FinestraModale<TF_EsameGenerico> intatta([](TF_EsameGenerico* f) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!f->isVisible());
    });
    ApriEsameGenerico(1, tstrModify, tesaEsameOculistico);
    ATTENDI_FINESTRA(intatta);
    QVERIFY(TestMessaggi::mostrati().isEmpty());
}

// "+" adds an exam type: the base-table window takes its name, the list is filled again and the new type chosen;
// a cancelled window changes nothing.
void TestEsameGenerico::aggiungiTipo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEsameGenerico));
    const int prima = db.conta(QStringLiteral("SELECT COUNT(*) FROM TABELLABASE WHERE TIPOTABELLAID = 11"));
    int volta = 0;
    FinestraModale<TF_TabellaBase> valore(
        [&](TF_TabellaBase* f) {
            QCOMPARE(f->windowTitle(), QStringLiteral("Tabella Base"));
            if (++volta == 1) {
                Clic(f, "PSB_Annulla");
                return;
            }
            Scrivi(Controllo<QLineEdit>(f, "MLE_Descrizione"), QStringLiteral("Test da sforzo al cicloergometro"));
            Clic(f, "PSB_Salva");
        },
        QString(), true);
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        auto* tipo = Controllo<TML_ComboBox>(f, "MLCB_TipoEsame");
        QCOMPARE(Controllo<QToolButton>(f, "PBB_AddTipoEsame")->toolTip(),
                 QStringLiteral("Aggiungi un nuovo Tipo di Esame"));
        const int voci = tipo->count();
        Clic(f, "PBB_AddTipoEsame"); // cancelled
        QCOMPARE(tipo->count(), voci);
        Clic(f, "PBB_AddTipoEsame");
        QCOMPARE(tipo->count(), voci + 1);
        QCOMPARE(tipo->currentText(), QStringLiteral("Test da sforzo al cicloergometro"));
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEsameGenerico(1, tstrModify, tesaEsameGenerico));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(volta, 2);
    QVERIFY(TestMessaggi::testi().isEmpty());
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM TABELLABASE WHERE TIPOTABELLAID = 11")), prima + 1);
    QCOMPARE(db.valore(QStringLiteral("SELECT ISDEFAULT FROM TABELLABASE WHERE DESCRIZIONE = "
                                      "'Test da sforzo al cicloergometro' AND TIPOTABELLAID = 11"))
                 .toInt(),
             0);
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONE FROM ESAMI WHERE ID = 1")).toString(),
             QStringLiteral("Test da sforzo al cicloergometro"));
}

// The exam was deleted (another window, another workstation) while its window was open: the UPDATE finds no row.
// The window says so and stays open, instead of closing as if the data were stored.
void TestEsameGenerico::esameEliminatoNelFrattempo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaSpirometria));
    bool rimastaAperta = false;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(Controllo<QLineEdit>(f, "MLE_FVC"), QStringLiteral("4,5"));
        QVERIFY_SQL(db, QStringLiteral("DELETE FROM ESAMI WHERE ID = 1"));
        QVERIFY_SQL(db, QStringLiteral("DELETE FROM ESAMISPIROMETRIA WHERE ID = 1"));
        Clic(f, "PSB_Salva");
        rimastaAperta = f->isVisible();
        f->done(QDialog::Rejected); // leaves without the question that annullaNonScrive covers
    });
    const bool salvato = ApriSpirometria(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
    QVERIFY(!salvato);
    QVERIFY(rimastaAperta);
    const QList<TestMessaggi::Mostrato> m = TestMessaggi::mostrati();
    QCOMPARE(m.size(), 1); // one message for the whole exam, not one per statement
    QCOMPARE(m[0].tipo, tmsgErrore);
    QCOMPARE(m[0].testo,
             QStringLiteral("Errori occorsi : l'esame non è più presente in archivio; i dati non sono stati salvati."));
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
}

// The exam row is there but its detail row is not (its insert failed when the exam was created): the
// measures cannot be stored, and the window says so.
void TestEsameGenerico::dettaglioMancante()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcgRiposo));
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM ESAMIECGRIPOSO"));
    bool rimastaAperta = false;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(Controllo<QLineEdit>(f, "MLE_FreqMedia"), QStringLiteral("62"));
        Scrivi(Controllo<TML_Memo>(f, "MLM_Note"), QStringLiteral("ritmo sinusale"));
        Clic(f, "PSB_Salva");
        rimastaAperta = f->isVisible();
        f->done(QDialog::Rejected); // leaves without the question that annullaNonScrive covers
    });
    const bool salvato = ApriECGRiposo(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
    QVERIFY(!salvato);
    QVERIFY(rimastaAperta);
    QCOMPARE(TestMessaggi::testi(), QStringList{QStringLiteral("Errori occorsi : i dati specifici dell'esame non "
                                                               "sono presenti in archivio e non sono stati salvati.")});
    // One save, all or nothing: the common fields were not written either.
    QCOMPARE(db.valore(QStringLiteral("SELECT NOTE FROM ESAMI WHERE ID = 1")).toString(), QString());
}

// The database refuses the statement: its message is shown after "Errori occorsi : " and the window keeps
// what was typed, so that the user may try again.
void TestEsameGenerico::erroreDatabase()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaAudiometria));
    QVERIFY_SQL(db, QStringLiteral("CREATE EXCEPTION ESAME_BLOCCATO 'esame bloccato'"));
    QVERIFY_SQL(db, QStringLiteral("CREATE TRIGGER ESAMI_BLOCCO FOR ESAMI BEFORE UPDATE AS BEGIN EXCEPTION "
                                   "ESAME_BLOCCATO; END"));
    bool secondoTentativo = false;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(Controllo<TML_Memo>(f, "MLM_Note"), QStringLiteral("nota importante"));
        Clic(f, "PSB_Salva");
        QVERIFY(f->isVisible());
        QCOMPARE(Controllo<TML_Memo>(f, "MLM_Note")->toPlainText(), QStringLiteral("nota importante"));
        QVERIFY_SQL(db, QStringLiteral("DROP TRIGGER ESAMI_BLOCCO"));
        Clic(f, "PSB_Salva");
        secondoTentativo = !f->isVisible();
    });
    const bool salvato = ApriEsameGenerico(1, tstrModify, tesaAudiometria);
    ATTENDI_FINESTRA(finestra);
    QVERIFY(salvato);
    QVERIFY(secondoTentativo);
    const QList<TestMessaggi::Mostrato> m = TestMessaggi::mostrati();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].tipo, tmsgErrore);
    QVERIFY2(m[0].testo.startsWith(QStringLiteral("Errori occorsi : ")), qPrintable(m[0].testo));
    QVERIFY2(m[0].testo.contains(QStringLiteral("esame bloccato")), qPrintable(m[0].testo));
    QCOMPARE(db.valore(QStringLiteral("SELECT NOTE FROM ESAMI WHERE ID = 1")).toString(),
             QStringLiteral("nota importante"));
}

// The detail statement fails: its error is shown, nothing is written (one save, all or nothing), and the window
// stays open with the measures typed.
void TestEsameGenerico::erroreDatabaseDettaglio()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaEcgRiposo));
    QVERIFY_SQL(db, QStringLiteral("CREATE EXCEPTION ECG_BLOCCATO 'tracciato bloccato'"));
    QVERIFY_SQL(db, QStringLiteral("CREATE TRIGGER ECG_BLOCCO FOR ESAMIECGRIPOSO BEFORE UPDATE AS BEGIN EXCEPTION "
                                   "ECG_BLOCCATO; END"));
    bool rimastaAperta = false;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(Controllo<QLineEdit>(f, "MLE_QT"), QStringLiteral("380"));
        Scrivi(Controllo<TML_Memo>(f, "MLM_Note"), QStringLiteral("da ripetere"));
        Clic(f, "PSB_Salva");
        rimastaAperta = f->isVisible();
        QCOMPARE(Controllo<QLineEdit>(f, "MLE_QT")->text(), QStringLiteral("380"));
        f->done(QDialog::Rejected); // leaves without the question that annullaNonScrive covers
    });
    const bool salvato = ApriECGRiposo(1, tstrModify);
    ATTENDI_FINESTRA(finestra);
    QVERIFY(!salvato);
    QVERIFY(rimastaAperta);
    const QList<TestMessaggi::Mostrato> m = TestMessaggi::mostrati();
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].tipo, tmsgErrore);
    QVERIFY2(m[0].testo.startsWith(QStringLiteral("Errori occorsi : ")), qPrintable(m[0].testo));
    QVERIFY2(m[0].testo.contains(QStringLiteral("tracciato bloccato")), qPrintable(m[0].testo));
    QCOMPARE(db.valore(QStringLiteral("SELECT QT FROM ESAMIECGRIPOSO WHERE ID = 1")).toInt(), 0);
    QCOMPARE(db.valore(QStringLiteral("SELECT NOTE FROM ESAMI WHERE ID = 1")).toString(), QString());
}

QTEST_MAIN(TestEsameGenerico)
#include "tst_esamegenerico.moc"
