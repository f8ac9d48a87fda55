// Every field of every exam window, typed with a value of its own through its control, saved and read back
// column by column: a field written into another's column, or not at all, fails here. The same windows with a
// note past the engine's literal limit, a date that is no date, and a second workstation changing or deleting
// the exam while its window is open.
#include "SupportoEsami.h"
#include "exams/Esami.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Memo.h"
#include "support/AltraPostazione.h"
#include "support/ProvaFinestre.h"

#include <QLineEdit>

using namespace ProvaEsami;
using namespace Qt::StringLiterals;

class TestCampiEsami : public ProvaFinestre
{
    Q_OBJECT
public:
    TestCampiEsami() : ProvaFinestre(QDate(2024, 5, 17)) {}

private slots:
    void cleanup();
    void ogniCampo_data();
    void ogniCampo();
    void notaLunga();
    void dataNonValida();
    void altraPostazione_data();
    void altraPostazione();
};

namespace {
// One field: what is typed (or chosen) in its control, and what its column must then hold. The columns are
// written out here on purpose, apart from the program's declarations, so that the two check each other.
struct Campo
{
    QString controllo;
    QString colonna;
    QString testo;   // typed, or the item chosen
    QVariant atteso; // invalid: the key carried by the chosen item
};

using Campi = QList<Campo>;

Campi CampiComuni(TTipoEsame tipo)
{
    Campi c = {{u"MLDTE_DataEsame"_s, u"DATAESAME"_s, u"05032013"_s, QDate(2013, 3, 5)},
               {u"MLCB_Esito"_s, u"ESITO_ID"_s, u"Patologico"_s, {}},
               {u"MLM_Note"_s, u"NOTE"_s, u"nota dell'esame"_s, u"nota dell'esame"_s}};
    if (tipo == tesaEsameGenerico)
        c << Campo{u"MLCB_TipoEsame"_s, u"DESCRIZIONE"_s, u"Holter ECG"_s, u"Holter ECG"_s};
    return c;
}

Campi CampiDettaglio(TTipoEsame tipo)
{
    switch (tipo) {
    case tesaVisitaMedica:
        return {{u"MLCB_SensoCromatico"_s, u"SENSOCROMATICO_ID"_s, {}, {}},
                {u"MLCB_Udito"_s, u"UDITO_ID"_s, {}, {}},
                {u"MLCB_Trofismo"_s, u"TROFISMOSTRING"_s, u"Abbondante"_s, u"Abbondante"_s},
                {u"MLE_Peso"_s, u"PESO"_s, u"72,5"_s, 72.5},
                {u"MLE_Statura"_s, u"STATURA"_s, u"181"_s, 181},
                {u"MLE_CirconferenzaAddominale"_s, u"CIRCOFERENZAADDOME"_s, u"83"_s, 83},
                {u"MLM_AppLocomotore"_s, u"APPARATOLOCOMOTORE"_s, u"locomotore"_s, u"locomotore"_s},
                {u"MLM_AppRespTor"_s, u"APPARATORESPIRATORIOTORACE"_s, u"respiratorio"_s, u"respiratorio"_s},
                {u"MLM_AppCardio"_s, u"APPARATOCARDIOCIRCOLATORIO"_s, u"cardiaco"_s, u"cardiaco"_s},
                {u"MLM_OrgGenAdd"_s, u"ORGANIGENITALIADDOME"_s, u"addome"_s, u"addome"_s},
                {u"MLM_Arti"_s, u"ARTI"_s, u"arti"_s, u"arti"_s},
                {u"MLE_PressRip"_s, u"PRESSIONERIPOSO"_s, u"120/80"_s, u"120/80"_s},
                {u"MLCB_AcuVis"_s, u"ACUITAVISIVASTRING"_s, u"Corretto"_s, u"Corretto"_s},
                {u"MLE_AVNatDx"_s, u"ACUITAVISIVANATURALEOCCHIODX"_s, u"6"_s, 6},
                {u"MLE_AVNatSx"_s, u"ACUITAVISIVANATURALEOCCHIOSX"_s, u"7"_s, 7},
                {u"MLE_AVCorDx"_s, u"ACUITAVISIVACORRETTAOCCHIODX"_s, u"9"_s, 9},
                {u"MLE_AVCorSx"_s, u"ACUITAVISIVACORRETTAOCCHIOSX"_s, u"10"_s, 10}};
    case tesaSpirometria:
        return {{u"MLE_PEF"_s, u"PICCOFLUSSOESPIRATORIO"_s, u"9,1"_s, 9.1},
                {u"MLE_FVC"_s, u"CAPACITAVITALEFORZATA"_s, u"4,5"_s, 4.5},
                {u"MLE_FEV1"_s, u"VOLUMEESPIRATORIOMAX"_s, u"3,75"_s, 3.75},
                {u"MLE_FEV1_FVC"_s, u"INDICETIFFENAU"_s, u"83,3"_s, 83.3},
                {u"MLE_MVV"_s, u"VENTILAZIONEVOLANTARIAMAX"_s, u"140"_s, 140.0},
                {u"MLCB_Spirografia"_s, u"SPIROGRAFIASTRING"_s, u"Insufficienza ventilatoria mista"_s,
                 u"InsufficienzaVentilatoriaMista"_s}};
    case tesaEcgRiposo:
        return {{u"MLE_FreqMedia"_s, u"FREQUENZAMEDIA"_s, u"61"_s, 61},
                {u"MLE_PQ"_s, u"PQ"_s, u"152"_s, 152},
                {u"MLE_QT"_s, u"QT"_s, u"388"_s, 388},
                {u"MLE_QRS"_s, u"QRS"_s, u"94"_s, 94}};
    case tesaEcgDopoSforzo:
        return {{u"MLE_FreqMassima"_s, u"FREQUENZAMASSIMA"_s, u"177"_s, 177},
                {u"MLE_PQ"_s, u"PQ"_s, u"141"_s, 141},
                {u"MLE_QT"_s, u"QT"_s, u"302"_s, 302},
                {u"MLE_QRS"_s, u"QRS"_s, u"86"_s, 86},
                {u"MLE_FC6090"_s, u"FC6090"_s, u"47"_s, 47},
                // Chosen after the count, over the proposed "Discreto".
                {u"MLCB_ValIri"_s, u"VALUTAZIONEIRISTRING"_s, u"Buono"_s, u"Buono"_s},
                {u"MLE_PrArtDopoSforzo"_s, u"PRESSIONEARTERIOSADOPOSFORZO"_s, u"168"_s, 168},
                {u"MLCB_Modalita"_s, u"MODALITASTRING"_s, u"Tapis Roulant"_s, u"TapisRoulant"_s}};
    case tesaEcocardiogramma: {
        const QStringList controlli = {u"MLE_SupCor"_s,
                                       u"MLE_VSX_DTD"_s,
                                       u"MLE_VSX_DTS"_s,
                                       u"MLE_VSX_SSIV_TD"_s,
                                       u"MLE_VSX_SSIV_TS"_s,
                                       u"MLE_VSX_SPP_TD"_s,
                                       u"MLE_VSX_SPP_TS"_s,
                                       u"MLE_VSX_FE"_s,
                                       u"MLE_VSX_DTD_SC"_s,
                                       u"MLE_VSX_FA"_s,
                                       u"MLE_VSX_FSTD_R"_s,
                                       u"MLE_VSX_SIV_PP"_s,
                                       u"MLE_VSX_Insp_SIV"_s,
                                       u"MLE_VSX_Insp_PP"_s,
                                       u"MLE_VSX_Vol_TD"_s,
                                       u"MLE_VSX_Vol_TS"_s,
                                       u"MLE_VSX_Gitt_Sist"_s,
                                       u"MLE_VSX_Massa_Mioc"_s,
                                       u"MLE_VSX_Massa_Vol"_s,
                                       u"MLE_AtrioSX_Dim_AP"_s,
                                       u"MLE_Aorta_Diam"_s,
                                       u"MLE_Aorta_Ape_Cusp"_s,
                                       u"MLE_Aorta_AtrioSX_Aorta"_s,
                                       u"MLE_Doppler_Aorta"_s,
                                       u"MLE_Doppler_Mitrale"_s,
                                       u"MLE_Doppler_Tricuspide"_s,
                                       u"MLE_Doppler_Polmonare"_s};
        const QStringList colonne = {
            u"SUPERFICIECORPOREA"_s,      u"VENTSXDIAMETROTD"_s,       u"VENTSXDIAMETROTS"_s,
            u"VENTSXSPESSORESIVTD"_s,     u"VENTSXSPESSORESIVTS"_s,    u"VENTSXSPESSOREPPTD"_s,
            u"VENTSXSPESSOREPPTS"_s,      u"VENTSXFEELLISSESP"_s,      u"VENTSXDIAMETROTDDIVSUPC"_s,
            u"VENTSXFRAZACCORCIAMENTO"_s, u"VENTSXSPESSTDDIVRAGGIO"_s, u"VENTSXSIVDIVPP"_s,
            u"VENTSXINSPESSIMENTOSIV"_s,  u"VENTSXINSPESSIMENTOPP"_s,  u"VENTSXVOLUMETD"_s,
            u"VENTSXVOLUMETS"_s,          u"VENTSXGITTATASISTOLICA"_s, u"VENTSXMASSAMIOC"_s,
            u"VENTSXMASSADIVVOLUME"_s,    u"ATRIOSXDIMENSIONEAP"_s,    u"AORTADIAMETRO"_s,
            u"AORTAAPERTURACUSPIDI"_s,    u"AORTAATRIOSXDIVAORTA"_s,   u"DOPPLERAORTA"_s,
            u"DOPPLERMITRALE"_s,          u"DOPPLERTRICUSPIDE"_s,      u"DOPPLERPOLMONARE"_s};
        Campi c;
        for (int i = 0; i < controlli.size(); ++i)
            c << Campo{controlli[i], colonne[i], QString::number(i + 1) + u",5"_s, i + 1.5};
        return c;
    }
    case tesaEsameUrine:
        return {{u"MLCB_CampioneConsegnato"_s, u"CAMPIONECONSEGNATO"_s, u"Sì"_s, 1}};
    default:
        return {};
    }
}

// Types or chooses the field's value in its control; for a registry combo with no item named, the last one.
// Returns the value the column must hold.
QVariant Compila(QWidget* f, Campo& c)
{
    QWidget* w = f->findChild<QWidget*>(c.controllo);
    if (!w) {
        qWarning("%s non trovato", qPrintable(c.controllo));
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (c.testo.isEmpty())
            c.testo = combo->itemText(combo->count() - 1);
        if (!Scegli(combo, c.testo))
            qWarning("%s: voce %s non trovata", qPrintable(c.controllo), qPrintable(c.testo));
        return c.atteso.isValid() ? c.atteso : combo->currentData();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        Scrivi(memo, c.testo);
    else
        Scrivi(static_cast<QLineEdit*>(w), c.testo);
    // Leaving the field, as the user does (the IRI count proposes its class here).
    QTest::keyClick(w, Qt::Key_Tab);
    return c.atteso;
}

QString Tabella(TTipoEsame tipo)
{
    return DatiEsame(tipo).tabella;
}

bool ApriEsame(int id, TTipoEsame tipo)
{
    switch (tipo) {
    case tesaVisitaMedica:
        return ApriVisitaMedica(id, tstrModify);
    case tesaSpirometria:
        return ApriSpirometria(id, tstrModify);
    case tesaEcgRiposo:
        return ApriECGRiposo(id, tstrModify);
    case tesaEcgDopoSforzo:
        return ApriECGDopoSforzo(id, tstrModify);
    case tesaEcocardiogramma:
        return ApriEcocardiogramma(id, tstrModify);
    case tesaEsameUrine:
        return ApriEsameUrine(id, tstrModify);
    default:
        return ApriEsameGenerico(id, tstrModify, tipo);
    }
}

// The columns of one row, each compared with its expected value by its type.
void Confronta(DatabaseDiProva& db, const QString& tabella, int id, const Campi& campi, const QVariantList& attesi)
{
    QStringList colonne;
    for (const Campo& c : campi)
        colonne << c.colonna;
    const QList<QVariantList> r = db.righe(u"SELECT "_s + colonne.join(u", "_s) + u" FROM "_s + tabella +
                                           u" WHERE ID = "_s + QString::number(id));
    QCOMPARE(r.size(), 1);
    for (int i = 0; i < campi.size(); ++i) {
        const QVariant& atteso = attesi[i];
        const QVariant& letto = r[0][i];
        const QString dove = tabella + u'.' + campi[i].colonna;
        switch (atteso.typeId()) {
        case QMetaType::Double:
            QVERIFY2(qFuzzyCompare(letto.toDouble(), atteso.toDouble()), qPrintable(dove + u' ' + letto.toString()));
            break;
        case QMetaType::QDate:
            QVERIFY2(letto.toDate() == atteso.toDate(), qPrintable(dove + u' ' + letto.toString()));
            break;
        case QMetaType::QString:
            QVERIFY2(letto.toString() == atteso.toString(), qPrintable(dove + u' ' + letto.toString()));
            break;
        default:
            QVERIFY2(letto.toInt() == atteso.toInt(), qPrintable(dove + u' ' + letto.toString()));
            break;
        }
    }
}
} // namespace

void TestCampiEsami::cleanup()
{
    ProvaFinestre::cleanup();
    QCOMPARE(QApplication::overrideCursor(), nullptr); // the busy cursor of the load is gone
}

void TestCampiEsami::ogniCampo_data()
{
    QTest::addColumn<int>("tipo");
    for (TTipoEsame t : {tesaVisitaMedica, tesaSpirometria, tesaEcgRiposo, tesaEcgDopoSforzo, tesaEcocardiogramma,
                         tesaEsameUrine, tesaEsameGenerico, tesaAudiometria})
        QTest::newRow(qPrintable(DatiEsame(t).descrizione)) << int(t);
}

void TestCampiEsami::ogniCampo()
{
    QFETCH(int, tipo);
    const auto t = TTipoEsame(tipo);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 4, t));
    Campi comuni = CampiComuni(t);
    Campi dettaglio = CampiDettaglio(t);
    QVariantList attesiComuni, attesiDettaglio;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        for (Campo& c : comuni)
            attesiComuni << Compila(f, c);
        for (Campo& c : dettaglio)
            attesiDettaglio << Compila(f, c);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriEsame(4, t));
    ATTENDI_FINESTRA(finestra);
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'|')));
    // The kinds with a window of their own keep their own name as the description.
    if (t != tesaEsameGenerico) {
        comuni << Campo{u""_s, u"DESCRIZIONE"_s, {}, {}};
        attesiComuni << DatiEsame(t).descrizione;
    }
    Confronta(db, u"ESAMI"_s, 4, comuni, attesiComuni);
    if (!dettaglio.isEmpty())
        Confronta(db, Tabella(t), 4, dettaglio, attesiDettaglio);

    // Opened again, every control shows what was typed.
    FinestraModale<TF_EsameGenerico> riaperta([&](TF_EsameGenerico* f) {
        for (const Campo& c : comuni + dettaglio) {
            if (c.controllo.isEmpty())
                continue;
            QWidget* w = f->findChild<QWidget*>(c.controllo);
            if (auto* combo = qobject_cast<QComboBox*>(w))
                QCOMPARE(combo->currentText(), c.testo);
            else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
                QCOMPARE(memo->toPlainText(), c.testo);
            else if (auto* data = qobject_cast<TML_DTEdit*>(w))
                QCOMPARE(data->DataValue(), c.atteso.toDate());
            else
                QCOMPARE(StrToFloatZero(static_cast<QLineEdit*>(w)->text()), StrToFloatZero(c.testo));
        }
        Clic(f, "PSB_Annulla");
    });
    ApriEsame(4, t);
    ATTENDI_FINESTRA(riaperta);
}

void TestCampiEsami::notaLunga()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 2, tesaVisitaMedica));
    // Past the engine's literal limit, with quotes of both kinds and a NUL, which is dropped.
    const QString nota = u"Referto \"completo\" dell'atleta; "_s.repeated(625) + QChar(0) + u"fine"_s;
    QVERIFY(nota.size() > 20000);
    QString attesa = nota;
    attesa.remove(QChar(0));
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        // Pasted, as a text this long would be.
        f->findChild<QPlainTextEdit*>(u"MLM_Note"_s)->setPlainText(nota);
        f->findChild<QPlainTextEdit*>(u"MLM_Arti"_s)->setPlainText(nota);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriVisitaMedica(2, tstrModify));
    ATTENDI_FINESTRA(finestra);
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'|')));
    QCOMPARE(db.valore(u"SELECT NOTE FROM ESAMI WHERE ID = 2"_s).toString(), attesa);
    QCOMPARE(db.valore(u"SELECT ARTI FROM ESAMIVISITEMEDICHE WHERE ID = 2"_s).toString(), attesa);
    // And it can be saved again once stored.
    FinestraModale<TF_EsameGenerico> ancora([&](TF_EsameGenerico* f) {
        QCOMPARE(f->findChild<QPlainTextEdit*>(u"MLM_Note"_s)->toPlainText(), attesa);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriVisitaMedica(2, tstrModify));
    ATTENDI_FINESTRA(ancora);
    QCOMPARE(db.valore(u"SELECT NOTE FROM ESAMI WHERE ID = 2"_s).toString(), attesa);
}

// A date that cannot be a date is refused with a line naming the field; the stored date stays.
void TestCampiEsami::dataNonValida()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(CreaEsame(db, 1, tesaAudiometria));
    bool rimastaAperta = false;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        auto* data = f->findChild<TML_DTEdit*>(u"MLDTE_DataEsame"_s);
        data->setText(u"31/02/2020"_s);
        Scrivi(f->findChild<QPlainTextEdit*>(u"MLM_Note"_s), u"nota"_s);
        Clic(f, "PSB_Salva");
        rimastaAperta = f->isVisible();
        Clic(f, "PSB_Annulla");
    });
    QVERIFY(!ApriEsameGenerico(1, tstrModify, tesaAudiometria));
    ATTENDI_FINESTRA(finestra);
    QVERIFY(rimastaAperta);
    // Besides the date field's own warning on leaving it, the save says why it refused.
    QVERIFY2(TestMessaggi::testi().contains(
                 u"Non è possibile salvare l'esame per i seguenti motivi: \r\n- Data esame: data non valida.\r\n"_s),
             qPrintable(TestMessaggi::testi().join(u'|')));
    QCOMPARE(db.valore(u"SELECT DATAESAME FROM ESAMI WHERE ID = 1"_s).toDate(), Orologio::Oggi());
    QCOMPARE(db.valore(u"SELECT NOTE FROM ESAMI WHERE ID = 1"_s).toString(), QString());
}

void TestCampiEsami::altraPostazione_data()
{
    QTest::addColumn<QString>("altrove");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("modificato") << u"UPDATE ESAMI SET NOTE = 'scritta altrove' WHERE ID = 3"_s
                                << u"Errori occorsi : l'esame è stato modificato da un'altra postazione dopo "
                                   "l'apertura; i dati non sono stati salvati."_s;
    QTest::newRow("misure modificate") << u"UPDATE ESAMI SET ESITO_ID = 0 WHERE ID = 3"_s
                                       << u"Errori occorsi : l'esame è stato modificato da un'altra postazione "
                                          "dopo l'apertura; i dati non sono stati salvati."_s;
    QTest::newRow("cancellato") << u"DELETE FROM ESAMI WHERE ID = 3"_s
                                << u"Errori occorsi : l'esame non è più presente in archivio; i dati non sono "
                                   "stati salvati."_s;
}

// Another workstation changes or deletes the exam while its window is open here: the save says so and keeps
// what was typed; nothing of it is written. A plain save then goes through (after a change), or the window is
// left (after a deletion).
void TestCampiEsami::altraPostazione()
{
    QFETCH(QString, altrove);
    QFETCH(QString, messaggio);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    QVERIFY(CreaEsame(db, 3, tesaSpirometria));
    const bool cancellato = altrove.startsWith(u"DELETE"_s);
    bool rimastaAperta = false;
    FinestraModale<TF_EsameGenerico> finestra([&](TF_EsameGenerico* f) {
        Scrivi(f->findChild<QLineEdit*>(u"MLE_FVC"_s), u"4,5"_s);
        Scrivi(f->findChild<QPlainTextEdit*>(u"MLM_Note"_s), u"scritta qui"_s);
        QVERIFY2(altra.esegui(altrove), qPrintable(altra.errore()));
        Clic(f, "PSB_Salva");
        rimastaAperta = f->isVisible();
        QCOMPARE(f->findChild<QLineEdit*>(u"MLE_FVC"_s)->text(), u"4,5"_s);
        QCOMPARE(f->findChild<QPlainTextEdit*>(u"MLM_Note"_s)->toPlainText(), u"scritta qui"_s);
        QCOMPARE(db.conta(u"SELECT COUNT(*) FROM ESAMISPIROMETRIA WHERE CAPACITAVITALEFORZATA = 4.5"_s), 0);
        f->done(QDialog::Rejected); // leaves without the question of what was typed
    });
    QVERIFY(!ApriSpirometria(3, tstrModify));
    ATTENDI_FINESTRA(finestra);
    QVERIFY(rimastaAperta);
    QCOMPARE(TestMessaggi::testi(), QStringList{messaggio});
    TestMessaggi::svuota();
    if (cancellato)
        return;

    // Opened again, it shows the other workstation's change, and saves.
    FinestraModale<TF_EsameGenerico> ancora([&](TF_EsameGenerico* f) {
        Scrivi(f->findChild<QLineEdit*>(u"MLE_FVC"_s), u"4,5"_s);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriSpirometria(3, tstrModify));
    ATTENDI_FINESTRA(ancora);
    QVERIFY(TestMessaggi::testi().isEmpty());
    QCOMPARE(db.valore(u"SELECT CAPACITAVITALEFORZATA FROM ESAMISPIROMETRIA WHERE ID = 3"_s).toDouble(), 4.5);
}

QTEST_MAIN(TestCampiEsami)
#include "tst_campiesami.moc"
