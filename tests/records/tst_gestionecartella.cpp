// The record editor, driven offscreen on a fresh database: a new record, its exams, validation, saving.
#include "Guida.h"
#include "data/Orologio.h"

#include "data/Orologio.h"
#include "data/Query.h"
#include "records/Cartelle.h"
#include "records/ModelloEsami.h"
#include "shell/MLMessage.h"
#include "shell/ML_CheckBox.h"
#include "shell/ML_DTEdit.h"
#include "shell/ML_Edit.h"
#include "shell/ML_Memo.h"
#include "shell/UtilitaCombo.h"
#include "support/AltraPostazione.h"
#include "support/Comandi.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {
// The question the editor asks before leaving with unsaved changes. Shown texts are matched with
// endsWith, so any text placed before the question does not matter.
const QString DomandaUscita = QStringLiteral("Uscire senza salvare?");

// Looks up a child widget by object name and type anywhere under the window (findChild searches
// recursively by default). It returns null when nothing matches, and most callers dereference the
// result at once, so the names here must match the editor's object names exactly.
template <typename T> T* Campo(QWidget* f, const char* nome)
{
    return f->findChild<T*>(QString::fromLatin1(nome));
}

// Shorthand for the many combo lookups. The combos are then driven through ScegliId or
// ScegliTesto, or read through currentText, currentIndex and GetIdCombo.
QComboBox* Combo(QWidget* f, const char* nome)
{
    return Campo<QComboBox>(f, nome);
}

// Clicks a button found by name. When the name finds no button, QVERIFY2 records a failure
// carrying that name and returns from this helper before the click.
void Clicca(QWidget* f, const char* nome)
{
    auto* b = Campo<QAbstractButton>(f, nome);
    QVERIFY2(b, nome);
    b->click();
}

// The exam list as shown: one line per row, the cells joined by "|".
QStringList RigheEsami(TF_GestioneCartella* f)
{
    return RigheModello(f->modelloEsami());
}

// Today's date, taken from the test's clock, as text in the form the exam list shows. Expected
// exam rows are built with it, so they stay right whatever day the clock holds.
QString Oggi()
{
    return DataInTesto(Orologio::Oggi());
}
} // namespace

// The base class gets a fixed date at construction. The test bodies read the day through
// Orologio::Oggi instead of writing it out, and annoNuovo sets its own day explicitly.
class TestGestioneCartella : public ProvaFinestre
{
    Q_OBJECT
public:
    TestGestioneCartella() : ProvaFinestre(QDate(2024, 5, 17)) {}

private slots:
    // Qt Test runs each slot in turn. A slot with a matching _data slot runs once per row that
    // slot adds. Every test builds its own DatabaseDiProva, so no test sees another's records.
    void nuovaCartella();
    void annullaNuova();
    void sceltaSport_data();
    void sceltaSport();
    void validazione_data();
    void validazione();
    void salvataggio();
    void modificaCartellaEsistente();
    void letturaFallita();
    void esamiIntegrativi();
    void eliminaEsame();
    void datiFemminili();
    void annoNuovo_data();
    void annoNuovo();
    void altraPostazione_data();
    void altraPostazione();
    void uscitaSenzaSalvare_data();
    void uscitaSenzaSalvare();
};

void TestGestioneCartella::nuovaCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    // Record 4 of the current year is already stored, so the new record must take number 5, one
    // past it, as the check on n at the end confirms.
    QVERIFY_SQL(db, InsertCartellaSalvata(4, anno, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));

    // The helper is set up before ApriCartella because the editor runs modally inside that call.
    // The lambda acts on the window while it is shown, and ATTENDI_FINESTRA then waits for the
    // lambda to finish.
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Cartella"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Numero")->text(), QStringLiteral("5"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Anno")->text(), QString::number(anno));
        QVERIFY(!Campo<TML_Edit>(f, "MLE_Numero")->isEnabled());
        QVERIFY(!Campo<TML_Edit>(f, "MLE_Anno")->isEnabled());
        QCOMPARE(Campo<TML_DTEdit>(f, "MLDTE_DataVisita")->DataValue(), Orologio::Oggi());
        QVERIFY(Campo<TML_CheckBox>(f, "ChB_PrimaVisita")->isChecked());
        // "First visit" starts checked, and in that state the previous-visit year stays hidden.
        // modificaCartellaEsistente checks the opposite case, where the box is unchecked and the
        // field shows.
        QVERIFY(!Campo<TML_Edit>(f, "MLE_AnnoPrimaVisita")->isVisible());
        // Amounts are shown with a comma and two decimals. Later tests expect "50,00", "45,00" and
        // "40,50" in the same form.
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Importo")->text(), QStringLiteral("0,00"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_MesiValidita")->text(), QStringLiteral("0"));
        QCOMPARE(Campo<TML_Memo>(f, "MLM_AnamnesiFamiliare")->text(), QStringLiteral("Negativa"));
        QCOMPARE(Campo<TML_Memo>(f, "MLM_TerapieAtto")->text(), QStringLiteral("Nessuna"));
        // The starter defaults state no clinical fact: only "not known" is proposed.
        QCOMPARE(Combo(f, "MLCB_GruppoSanguigno")->currentText(), QStringLiteral("Non noto"));
        QCOMPARE(Combo(f, "MLCB_Fumo")->currentIndex(), -1);
        QCOMPARE(Combo(f, "MLCB_Livello")->currentIndex(), -1);
        // A new record opens on the anamnesis tab.
        QCOMPARE(Campo<QTabWidget>(f, "PC_Details")->currentWidget()->objectName(), QStringLiteral("TS_Anamnesi"));
        // The exam list stays empty until a sport is chosen.
        QCOMPARE(RigheEsami(f), QStringList{QStringLiteral("Obbligatori||||")});
        // The record exists already, with its defaults.
        const QList<QVariantList> righe = db.righe(
            QStringLiteral(
                "SELECT DATAVISITA, PRIMAVISITA, IMPORTO, MESIVALIDITA, ATLETA_ID, ANAMNESIFAMILIARE, FUMO_ID, "
                "SOCIETA_ID, IDONEITASTRING FROM CARTELLE WHERE NUMERO = 5 AND ANNO = %1")
                .arg(anno));
        // Exactly one row is present before any save, because the editor writes the new record as
        // soon as it opens. Each index below follows the SELECT list: 0 is DATAVISITA, 1
        // PRIMAVISITA, 4 ATLETA_ID, 5 ANAMNESIFAMILIARE, 6 FUMO_ID, 7 SOCIETA_ID and 8
        // IDONEITASTRING.
        QCOMPARE(righe.size(), 1);
        QCOMPARE(righe[0][0].toDate(), Orologio::Oggi());
        QCOMPARE(righe[0][1].toInt(), 1);
        QCOMPARE(righe[0][4].toInt(), 0);
        QCOMPARE(righe[0][5].toString(), QStringLiteral("Negativa"));
        // The stored smoking id must equal whatever GetIdCombo reports for the combo showing no
        // choice. The test compares the two values instead of naming one.
        QCOMPARE(righe[0][6].toInt(), GetIdCombo(Combo(f, "MLCB_Fumo")));
        QCOMPARE(righe[0][7].toInt(), 0);
        // The verdict is stored as NULL, not as an empty text.
        QVERIFY(righe[0][8].isNull());
        // Rejecting leaves without saving, and no question is queued because none is expected.
        f->reject();
    });
    int a = 0, n = 0;
    // ApriCartella returns false when the window is left without saving. Even so, a and n come
    // back filled in, here with the current year and 5.
    QVERIFY(!ApriCartella(tstrInsert, a, n));
    ATTENDI_FINESTRA(editor);
    QCOMPARE(a, anno);
    QCOMPARE(n, 5);
}

void TestGestioneCartella::annullaNuova()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QVERIFY(ScegliId(Combo(f, "MLCB_Sport"), 1));
        // Choosing sport 1 writes its three mandatory exams to ESAMI at once, before any save.
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 3);
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    QVERIFY(!ApriCartella(tstrInsert, a, n));
    ATTENDI_FINESTRA(editor);
    // The archive starts with no records, so the first new record is number 1.
    QCOMPARE(n, 1);
    // Cancelled: neither the record nor its exams nor their detail rows are left.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 0);
    QCOMPARE(
        db.conta(
            QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE CARTELLA_NUMERO = 1 AND CARTELLA_ANNO = %1").arg(anno)),
        0);
    // The per-exam detail tables are emptied as well, and each is checked by name.
    for (const char* t : {"ESAMIECGRIPOSO", "ESAMISPIROMETRIA", "ESAMIVISITEMEDICHE"})
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0);

    // Closing the window is cancelling too; a deleted record's number is never given again.
    FinestraModale<TF_GestioneCartella> editor2([&](TF_GestioneCartella* f) { f->close(); });
    a = n = 0;
    QVERIFY(!ApriCartella(tstrInsert, a, n));
    ATTENDI_FINESTRA(editor2);
    // The first editor took number 1 and its record was deleted, yet the second editor gets 2 even
    // though CARTELLE is empty again.
    QCOMPARE(n, 2);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 0);
}

// esamistring is written to SPORT.ESAMISTRING of sport 1. righe is the exam list expected after
// choosing that sport, and dettagli lists the tables that must then hold one detail row each.
// dopoAltroSport is the list expected after switching to sport 3; leaving it empty means the list
// must stay as righe.
void TestGestioneCartella::sceltaSport_data()
{
    QTest::addColumn<QString>("esamistring");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QStringList>("dettagli");
    QTest::addColumn<QStringList>("dopoAltroSport");
    const QString oggi = Oggi();
    // No outcome until the doctor gives one.
    const auto esame = [&](const QString& d) { return d + u'|' + oggi + QStringLiteral("|||Sì"); };
    // Each exam row has five cells: description, date, outcome, note, and "Sì" or "No" following
    // OBBLIGATORIO. Three codes give three exams under the "Obbligatori" heading, and each exam
    // has its own detail table.
    QTest::newRow("tre esami") << QStringLiteral("ECGRiposo;Spirometria;VisitaMedica")
                               << QStringList{QStringLiteral("Obbligatori||||"), esame(QStringLiteral("ECG Riposo")),
                                              esame(QStringLiteral("Spirometria")),
                                              esame(QStringLiteral("Visita medica"))}
                               << QStringList{QStringLiteral("ESAMIECGRIPOSO"), QStringLiteral("ESAMISPIROMETRIA"),
                                              QStringLiteral("ESAMIVISITEMEDICHE")}
                               << QStringList();
    // Still without exams when the next sport is chosen: that one's are created.
    QTest::newRow("nessuno") << QString() << QStringList{QStringLiteral("Obbligatori||||"), QStringLiteral("||||")}
                             << QStringList()
                             << QStringList{QStringLiteral("Obbligatori||||"), esame(QStringLiteral("Visita medica"))};
    // A trailing ";" adds nothing, so "EsameUrine;" gives a single exam. An empty piece in the
    // middle does count, as the next row shows.
    QTest::newRow("separatore finale") << QStringLiteral("EsameUrine;")
                                       << QStringList{QStringLiteral("Obbligatori||||"),
                                                      esame(QStringLiteral("Esame urine"))}
                                       << QStringList{QStringLiteral("ESAMIURINE")} << QStringList();
    // An unknown code and an empty piece give exams without a name, and without detail rows.
    QTest::newRow("codici sconosciuti") << QStringLiteral("Audiometria;;Radiografia")
                                        << QStringList{QStringLiteral("Obbligatori||||"), esame(QString()),
                                                       esame(QString()), esame(QStringLiteral("Audiometria"))}
                                        << QStringList() << QStringList();
    // Listed by name as the database orders texts: capitals before small letters.
    QTest::newRow("ecocardiogramma ed ECG sotto sforzo")
        << QStringLiteral("ECGDopoSforzo;Ecocardiogramma;EEGPrimaVisita")
        << QStringList{QStringLiteral("Obbligatori||||"), esame(QStringLiteral("ECG dopo Sforzo")),
                       esame(QStringLiteral("EEG Prima Visita")), esame(QStringLiteral("Ecocardiogramma"))}
        << QStringList{QStringLiteral("ESAMIECGSOTTOSFORZO"), QStringLiteral("ESAMIECOCARDIOGRAMMI"),
                       QStringLiteral("ESAMIEEGPRIMEVISITE")}
        << QStringList();
}

void TestGestioneCartella::sceltaSport()
{
    QFETCH(QString, esamistring);
    QFETCH(QStringList, righe);
    QFETCH(QStringList, dettagli);
    QFETCH(QStringList, dopoAltroSport);
    // An empty expectation means switching to sport 3 must leave the list unchanged.
    if (dopoAltroSport.isEmpty())
        dopoAltroSport = righe;
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    QVERIFY_SQL(db, QStringLiteral("UPDATE SPORT SET ESAMISTRING = %1 WHERE ID = 1").arg(QuotaSQL(esamistring)));
    // This is the number of mandatory exams expected: the rows minus the heading, minus one more
    // when the sport lists no codes, because the "||||" row is then blank and is no exam. Worked
    // out per row: "tre esami" 4-1=3, "nessuno" 2-1-1=0, "separatore finale" 2-1=1, and "codici
    // sconosciuti" 4-1=3, since its code text is not empty.
    const int esami = static_cast<int>(righe.size()) - 1 - (dettagli.isEmpty() && esamistring.isEmpty() ? 1 : 0);

    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // The tester watches the exam model through every change below and reports inconsistent
        // signals or indexes as Qt Test failures.
        QAbstractItemModelTester tester(f->modelloEsami(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(ScegliId(Combo(f, "MLCB_Sport"), 1));
        QCOMPARE(RigheEsami(f), righe);
        // Choosing sport 1 also fills in its validity (12 months) and its cost (50,00).
        QCOMPARE(Campo<TML_Edit>(f, "MLE_MesiValidita")->text(), QStringLiteral("12"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Importo")->text(), QStringLiteral("50,00"));
        const int numero = StrToIntZero(Campo<TML_Edit>(f, "MLE_Numero")->text());
        // Counts this record's mandatory exams dated today, which must match the figure worked out
        // above.
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE OBBLIGATORIO = 1 AND CARTELLA_NUMERO "
                                         "= %1 AND DATAESAME = %2")
                              .arg(numero)
                              .arg(DataSQL(Orologio::Oggi()))),
                 esami);
        for (const QString& t : dettagli)
            QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM %1 D JOIN ESAMI E ON E.ID = D.ID").arg(t)), 1);
        if (dettagli.contains(QStringLiteral("ESAMIVISITEMEDICHE"))) // the default findings of the settings
            QCOMPARE(db.valore(QStringLiteral("SELECT ARTI FROM ESAMIVISITEMEDICHE")).toString(),
                     QStringLiteral("Nella norma"));

        // Another sport: its validity and cost, and no exam more or less once the record has exams.
        QVERIFY(ScegliId(Combo(f, "MLCB_Sport"), 3));
        // For "nessuno", sport 1 left the record without exams, so sport 3's visit is created now.
        // In every other row the list stays as it was.
        QCOMPARE(RigheEsami(f), dopoAltroSport);
        // When the record already had exams, the total in ESAMI is unchanged after the switch.
        if (esami > 0)
            QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), esami);
        QCOMPARE(Campo<TML_Edit>(f, "MLE_MesiValidita")->text(), QStringLiteral("6"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Importo")->text(), QStringLiteral("45,00"));
        // The answer is queued before the click because the question is asked during the click.
        TestMessaggi::rispondi(IDB_SI); // leaving without saving, as asked
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    ApriCartella(tstrInsert, a, n);
    ATTENDI_FINESTRA(editor);
    // Leaving deletes the exams created for the unsaved record.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
    // The only message shown was the question on leaving.
    QCOMPARE(TestMessaggi::testi().size(), 1);
    QVERIFY(TestMessaggi::testi().first().endsWith(DomandaUscita));
}

// The ids of athlete, sport and doctor are 0 when that combo is left untouched. A null verdict or
// date means the field is not touched. righe holds the reasons expected, in the order the message
// lists them: athlete, sport, doctor, then verdict.
void TestGestioneCartella::validazione_data()
{
    QTest::addColumn<int>("atleta");
    QTest::addColumn<int>("sport");
    QTest::addColumn<int>("dottore");
    QTest::addColumn<QString>("idoneita");
    QTest::addColumn<QString>("dataVisita");
    QTest::addColumn<QString>("dataChiusura");
    QTest::addColumn<QStringList>("righe");
    const QString atleta = QStringLiteral("- Atleta non impostato.");
    const QString sport = QStringLiteral("- Sport non impostato.");
    const QString dottore = QStringLiteral("- Dottore non impostato.");
    const QString idoneita = QStringLiteral("- Idoneità non impostata.");
    const QString nessuna; // the date as the new record has it
    QTest::newRow("nulla") << 0 << 0 << 0 << QString() << nessuna << nessuna
                           << QStringList{atleta, sport, dottore, idoneita};
    QTest::newRow("solo atleta") << 1 << 0 << 0 << QString() << nessuna << nessuna
                                 << QStringList{sport, dottore, idoneita};
    // With athlete, sport and verdict set, only the missing doctor is reported.
    QTest::newRow("senza dottore") << 2 << 2 << 0 << QStringLiteral("Idoneo") << nessuna << nessuna
                                   << QStringList{dottore};
    // The empty item of the verdict counts as no verdict.
    QTest::newRow("idoneità vuota") << 1 << 2 << 1 << QStringLiteral("") << nessuna << nessuna << QStringList{idoneita};
    // A date that cannot be a date is never written (it would go as NULL over the stored one).
    QTest::newRow("data visita impossibile")
        << 1 << 2 << 1 << QStringLiteral("Idoneo") << QStringLiteral("31/02/2020") << nessuna
        << QStringList{QStringLiteral("- Data visita: data non valida.")};
    // Clearing the date is reported as "not set", which differs from the invalid-date reason of
    // the row above.
    QTest::newRow("data visita vuota") << 1 << 2 << 1 << QStringLiteral("Idoneo") << TML_DTEdit::TestoVuoto << nessuna
                                       << QStringList{QStringLiteral("- Data visita non impostata.")};
    // A not-fit verdict needs its reason, for the notices.
    QTest::newRow("non idoneo senza diagnosi")
        << 1 << 2 << 1 << QStringLiteral("Non Idoneo") << nessuna << nessuna
        << QStringList{QStringLiteral("- Diagnosi della non idoneità non impostata.")};
    // 2023 is not a leap year, so 29/02/2023 is invalid. The athlete reason comes before the date
    // reason.
    QTest::newRow("chiusura impossibile")
        << 0 << 2 << 1 << QStringLiteral("Idoneo") << nessuna << QStringLiteral("29/02/2023")
        << QStringList{atleta, QStringLiteral("- Dt.chiusura: data non valida.")};
}

void TestGestioneCartella::validazione()
{
    QFETCH(int, atleta);
    QFETCH(int, sport);
    QFETCH(int, dottore);
    QFETCH(QString, idoneita);
    QFETCH(QString, dataVisita);
    QFETCH(QString, dataChiusura);
    QFETCH(QStringList, righe);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // A zero id leaves that combo as the new record has it.
        if (atleta)
            QVERIFY(ScegliId(Combo(f, "MLCB_Atleta"), atleta));
        if (sport)
            QVERIFY(ScegliId(Combo(f, "MLCB_Sport"), sport));
        if (dottore)
            QVERIFY(ScegliId(Combo(f, "MLCB_Dottore"), dottore));
        // isNull tells an untouched field from a chosen empty text. For "idoneità vuota",
        // QStringLiteral("") is not null, so the empty item really is chosen.
        if (!idoneita.isNull())
            QVERIFY(ScegliTesto(Combo(f, "MLCB_Idoneita"), idoneita));
        if (!dataVisita.isNull())
            Campo<TML_DTEdit>(f, "MLDTE_DataVisita")->setText(dataVisita);
        if (!dataChiusura.isNull())
            Campo<TML_DTEdit>(f, "MLDTE_DataChiusura")->setText(dataChiusura);
        // Saving runs the validation. Every row here has at least one reason to refuse.
        Clicca(f, "PSB_Salva");
        // Refused: the window stays open and nothing was written.
        QVERIFY(f->isVisible());
        // The record written when the editor opened has ATLETA_ID 0, so only rows with an athlete
        // would show that a save happened. "solo atleta" chooses athlete 1 and would be counted.
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE ATLETA_ID <> 0")), 0);
        // Leaving asks first only when something was chosen or typed.
        if (atleta || sport || dottore || !idoneita.isNull() || !dataVisita.isNull() || !dataChiusura.isNull())
            TestMessaggi::rispondi(IDB_SI);
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    QVERIFY(!ApriCartella(tstrInsert, a, n));
    ATTENDI_FINESTRA(editor);
    // Every shown message is recorded with its kind, its buttons and its text.
    QList<TestMessaggi::Mostrato> mostrati = TestMessaggi::mostrati();
    // The validation, then (something was chosen or typed) the question on leaving.
    if (mostrati.size() == 2 && mostrati[1].testo.endsWith(DomandaUscita))
        mostrati.removeLast();
    QCOMPARE(mostrati.size(), 1);
    QCOMPARE(mostrati[0].tipo, tmsgErrore);
    QCOMPARE(mostrati[0].bottoni, QStringList{DidascaliaBottone(IDB_OK)});
    // The text is a heading followed by one reason per line, with every line ended by CRLF. For
    // "senza dottore" it is the heading, then "- Dottore non impostato.", then "\r\n".
    QCOMPARE(mostrati[0].testo, QStringLiteral("Non è possibile salvare la cartella per i seguenti motivi: \r\n") +
                                    righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TestGestioneCartella::salvataggio()
{
    // Longer than the longest text the engine takes as a literal.
    const QString lunga = QStringLiteral("Nessuna patologia riferita, l'atleta sta bene. ").repeated(800);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QVERIFY(ScegliId(Combo(f, "MLCB_Atleta"), 1));
        QVERIFY(ScegliId(Combo(f, "MLCB_Societa"), 1));
        QVERIFY(ScegliId(Combo(f, "MLCB_Sport"), 1));
        QVERIFY(ScegliId(Combo(f, "MLCB_Dottore"), 2));
        QVERIFY(ScegliId(Combo(f, "MLCB_Asl"), 1));
        QVERIFY(ScegliTesto(Combo(f, "MLCB_StatoPagamento"), QStringLiteral("Da pagare società")));
        QVERIFY(ScegliTesto(Combo(f, "MLCB_Idoneita"), QStringLiteral("Non Idoneo")));
        auto* importo = Campo<TML_Edit>(f, "MLE_Importo");
        // keyClicks types at the cursor, so the default "0,00" is cleared first. "35,5" is then
        // stored as 35.5.
        importo->clear();
        QTest::keyClicks(importo, QStringLiteral("35,5"));
        auto* ulteriori = Campo<TML_Edit>(f, "MLE_UlterioriSport");
        QTest::keyClicks(ulteriori, QStringLiteral("nuoto"));
        // The field turns what is typed into capitals, and the place typed below is saved as
        // "SANT'ANNA" in the same way.
        QCOMPARE(ulteriori->text(), QStringLiteral("NUOTO"));
        // Unchecking "first visit" shows the previous-visit fields, which are filled in while
        // visible.
        Campo<TML_CheckBox>(f, "ChB_PrimaVisita")->click();
        QVERIFY(Campo<TML_Edit>(f, "MLE_AnnoPrimaVisita")->isVisible());
        QTest::keyClicks(Campo<TML_Edit>(f, "MLE_AnnoPrimaVisita"), QStringLiteral("2019"));
        QTest::keyClicks(Campo<TML_Edit>(f, "MLE_LuogoPrimaVisita"), QStringLiteral("sant'anna"));
        Campo<TML_CheckBox>(f, "ChB_PrimaVisita")->click(); // hidden again, still saved
        QVERIFY(!Campo<TML_Edit>(f, "MLE_AnnoPrimaVisita")->isVisible());
        Campo<TML_DTEdit>(f, "MLDTE_DataChiusura")->setDataValue(QDate(2031, 3, 5));
        Campo<TML_Memo>(f, "MLM_Note")->setText(QStringLiteral("Da rivedere; l'ECG"));
        Campo<TML_Memo>(f, "MLM_AnamnesiFisiologica")->setText(lunga);
        // The diagnosis field shows because the verdict is "Non Idoneo", and validazione requires
        // it for that verdict.
        QVERIFY(Campo<TML_Memo>(f, "MLM_Diagnosi")->isVisible());
        Campo<TML_Memo>(f, "MLM_Diagnosi")->setText(QStringLiteral("Cardiomiopatia ipertrofica"));
        Clicca(f, "PSB_Salva");
    });
    int a = 0, n = 0;
    // ApriCartella returns true when the window closes by saving.
    QVERIFY(ApriCartella(tstrInsert, a, n));
    ATTENDI_FINESTRA(editor);
    // A complete record raises neither a validation message nor a rule question. Any text that
    // does appear is printed on failure.
    QVERIFY2(TestMessaggi::testi().isEmpty(), qPrintable(TestMessaggi::testi().join(u'\n')));
    // The diagnosis goes to DIAGNOSINONIDONEITA, while the notes memo lands in
    // DESCRIZIONENONIDONEITA (r[13] below). The semicolon and the apostrophe in the notes are kept
    // as typed.
    QCOMPARE(db.valore(QStringLiteral("SELECT DIAGNOSINONIDONEITA FROM CARTELLE")).toString(),
             QStringLiteral("Cardiomiopatia ipertrofica"));
    const QList<QVariantList> righe = db.righe(
        QStringLiteral("SELECT ATLETA_ID, SOCIETA_ID, SPORT_ID, DOTTORE_ID, ASL_ID, STATOPAGAMENTOSTRING, IMPORTO, "
                       "IDONEITASTRING, ULTERIORISPORT, PRIMAVISITA, ANNOVISITAPRECEDENTE, "
                       "VISITAPRECEDENTEESEGUITAPRESSO, DATACHIUSURAVISITA, DESCRIZIONENONIDONEITA, MESIVALIDITA, "
                       "ANAMNESIFAMILIARE, ANAMNESIFISIOLOGICA FROM CARTELLE WHERE NUMERO = %1 AND ANNO = %2")
            .arg(n)
            .arg(a));
    QCOMPARE(righe.size(), 1);
    const QVariantList& r = righe[0];
    QCOMPARE(r[0].toInt(), 1);
    QCOMPARE(r[1].toInt(), 1);
    QCOMPARE(r[2].toInt(), 1);
    QCOMPARE(r[3].toInt(), 2);
    QCOMPARE(r[4].toInt(), 1);
    QCOMPARE(r[5].toString(), QStringLiteral("Da pagare società"));
    QCOMPARE(r[6].toDouble(), 35.5);
    QCOMPARE(r[7].toString(), QStringLiteral("Non Idoneo"));
    QCOMPARE(r[8].toString(), QStringLiteral("NUOTO"));
    QCOMPARE(r[9].toInt(), 1);
    // The previous-visit year and place are saved even though the box was checked again and the
    // fields are hidden.
    QCOMPARE(r[10].toInt(), 2019);
    QCOMPARE(r[11].toString(), QStringLiteral("SANT'ANNA"));
    QCOMPARE(r[12].toDate(), QDate(2031, 3, 5));
    QCOMPARE(r[13].toString(), QStringLiteral("Da rivedere; l'ECG"));
    // The validity comes from sport 1, and its three exams are kept by the save.
    QCOMPARE(r[14].toInt(), 12);
    QCOMPARE(r[15].toString(), QStringLiteral("Negativa"));
    QCOMPARE(r[16].toString(), lunga);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 3);
}

void TestGestioneCartella::modificaCartellaEsistente()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    // A long anamnesis, as older records may hold: shown and saved again whole.
    const QString lunga = QStringLiteral("Familiarità per cardiopatia. ").repeated(200);
    // The stored values are in older forms: 'NonPagato', 'Nullo', a ';'-separated list of sports,
    // and club 77, which does not exist. The checks below show them displayed as "Non pagato", an
    // empty verdict and "NUOTO TENNIS", and saved back in those shown forms, with the club as 0.
    QVERIFY_SQL(db,
                QStringLiteral("INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, PRIMAVISITA, "
                               "ANNOVISITAPRECEDENTE, VISITAPRECEDENTEESEGUITAPRESSO, ATLETA_ID, SPORT_ID, "
                               "DOTTORE_ID, IDONEITASTRING, STATOPAGAMENTOSTRING, ULTERIORISPORT, SOCIETA_ID, "
                               "FUMO_ID, ANAMNESIFAMILIARE) VALUES (3, 2013, '03/05/2013', 12, 40.5, 0, 2011, "
                               "'PADOVA', 1, 1, 1, 'Nullo', 'NonPagato', 'NUOTO;TENNIS', 77, 0, %1)")
                    .arg(QuotaSQL(lunga)));
    // Exam 7 is optional (OBBLIGATORIO 0), so its last cell reads "No".
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, OBBLIGATORIO, CARTELLA_NUMERO, "
                                   "CARTELLA_ANNO, ESITO_ID) VALUES (7, 'Audiometria', '03/05/2013', 0, 3, 2013, 0)"));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Numero")->text(), QStringLiteral("3"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Anno")->text(), QStringLiteral("2013"));
        // The stored '03/05/2013' is read as 5 March, and the list shows the date as 05/03/2013.
        QCOMPARE(Campo<TML_DTEdit>(f, "MLDTE_DataVisita")->DataValue(), QDate(2013, 3, 5));
        QVERIFY(!Campo<TML_DTEdit>(f, "MLDTE_DataChiusura")->DataValue().isValid());
        QCOMPARE(Combo(f, "MLCB_StatoPagamento")->currentText(), QStringLiteral("Non pagato"));
        QCOMPARE(Combo(f, "MLCB_Idoneita")->currentText(), QString());
        QCOMPARE(Campo<TML_Edit>(f, "MLE_UlterioriSport")->text(), QStringLiteral("NUOTO TENNIS"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Importo")->text(), QStringLiteral("40,50"));
        QVERIFY(!Campo<TML_CheckBox>(f, "ChB_PrimaVisita")->isChecked());
        // With "first visit" unchecked, the previous-visit fields show and hold the stored 2011
        // and PADOVA.
        QVERIFY(Campo<TML_Edit>(f, "MLE_AnnoPrimaVisita")->isVisible());
        QCOMPARE(Campo<TML_Edit>(f, "MLE_AnnoPrimaVisita")->text(), QStringLiteral("2011"));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_LuogoPrimaVisita")->text(), QStringLiteral("PADOVA"));
        QCOMPARE(Combo(f, "MLCB_Societa")->currentIndex(), -1); // a club that no longer exists
        QCOMPARE(Combo(f, "MLCB_Fumo")->currentIndex(), -1);
        // A record with only additional exams: "Obbligatori" right above "Integrativi"; the sport adds none.
        const QStringList integrativi = {QStringLiteral("Obbligatori||||"), QStringLiteral("Integrativi||||"),
                                         QStringLiteral("Audiometria|05/03/2013|||No")};
        QCOMPARE(RigheEsami(f), integrativi);
        QCOMPARE(Campo<TML_Memo>(f, "MLM_AnamnesiFamiliare")->text(), lunga);
        // Giving a verdict makes the editor check the sport's rules. The queued Sì continues the
        // save despite the missing exams.
        QVERIFY(ScegliTesto(Combo(f, "MLCB_Idoneita"), QStringLiteral("Idoneo")));
        // The verdict given is checked: the sport's three exams are missing, and the doctor goes on.
        TestMessaggi::rispondi(IDB_SI);
        Clicca(f, "PSB_Salva");
    });
    int a = 2013, n = 3;
    QVERIFY(ApriCartella(tstrModify, a, n));
    ATTENDI_FINESTRA(editor);
    const QList<QVariantList> righe = db.righe(
        QStringLiteral("SELECT STATOPAGAMENTOSTRING, ULTERIORISPORT, IDONEITASTRING, IMPORTO, SOCIETA_ID, "
                       "ANNOVISITAPRECEDENTE, VISITAPRECEDENTEESEGUITAPRESSO, ANAMNESIFAMILIARE FROM CARTELLE"));
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe[0][0].toString(), QStringLiteral("Non pagato"));
    QCOMPARE(righe[0][1].toString(), QStringLiteral("NUOTO TENNIS"));
    QCOMPARE(righe[0][2].toString(), QStringLiteral("Idoneo"));
    QCOMPARE(righe[0][3].toDouble(), 40.5);
    QCOMPARE(righe[0][4].toInt(), 0);
    QCOMPARE(righe[0][5].toInt(), 2011);
    QCOMPARE(righe[0][6].toString(), QStringLiteral("PADOVA"));
    QCOMPARE(righe[0][7].toString(), lunga);
    // Still one exam: saving an existing record creates none for its sport.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 1);
    QCOMPARE(TestMessaggi::testi().size(), 1);
    QVERIFY2(TestMessaggi::testi().first().contains(QStringLiteral("- Manca l'esame \"ECG Riposo\", richiesto per "
                                                                   "lo sport.\r\n")),
             qPrintable(TestMessaggi::testi().first()));
    // Going on past the rule check records a confirmation, CONFERMAREGOLEDATA, on the record.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE CONFERMAREGOLEDATA IS NOT NULL")), 1);

    // Cancelling an existing record deletes nothing. The confirmation shows in the record.
    FinestraModale<TF_GestioneCartella> editor2([&](TF_GestioneCartella* f) {
        // When the record is opened again, the label lists the missing exams from that
        // confirmation.
        auto* conferma = Campo<QLabel>(f, "L_ConfermaRegole");
        QVERIFY(conferma->isVisible());
        QVERIFY2(conferma->text().contains(QStringLiteral("- Manca l'esame \"Spirometria\"")),
                 qPrintable(conferma->text()));
        Clicca(f, "PSB_Annulla");
    });
    QVERIFY(!ApriCartella(tstrModify, a, n));
    ATTENDI_FINESTRA(editor2);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 1);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 1);
}

void TestGestioneCartella::letturaFallita()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    QVERIFY_SQL(db, QStringLiteral("DROP TRIGGER ESAMI_CARTELLA")); // it reads CARTELLE
    QVERIFY_SQL(db, QStringLiteral("DROP TABLE CARTELLE"));
    // Should the window open all the same, it is closed at once and the test fails instead of hanging.
    FinestraModale<TF_GestioneCartella> editor([](TF_GestioneCartella* f) { f->reject(); }, QString(), false, 500);
    int a = 2013, n = 3;
    // Reading the record fails because its table is gone, so ApriCartella returns false.
    QVERIFY(!ApriCartella(tstrModify, a, n));
    // QTRY_VERIFY polls until the helper is done. eseguita being false shows the lambda never ran,
    // so the window never appeared.
    QTRY_VERIFY(editor.conclusa());
    QVERIFY(!editor.eseguita());
    const QList<TestMessaggi::Mostrato> mostrati = TestMessaggi::mostrati();
    QCOMPARE(mostrati.size(), 1);
    // The failure is reported once, as an error whose text starts with this prefix.
    QVERIFY2(mostrati[0].testo.startsWith(QStringLiteral("Errori occorsi : ")), qPrintable(mostrati[0].testo));
    QCOMPARE(mostrati[0].tipo, tmsgErrore);
    // No override cursor is left set after the failure.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestGestioneCartella::esamiIntegrativi()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // The button opens a popup menu listing every exam type that can be added by hand.
        Clicca(f, "PSB_NuovoEsame");
        auto* menu = f->findChild<QMenu*>(QStringLiteral("PopupMenuNuovoEsame"));
        QVERIFY(menu);
        QStringList voci;
        for (QAction* a : menu->actions())
            voci << a->text();
        // The menu sorts without regard to case: "ECG dopo Sforzo" comes before "ECG Riposo" and
        // "Ecocardiogramma" before "EEG Prima Visita". The exam list in sceltaSport puts capitals
        // first instead.
        QCOMPARE(voci, (QStringList{QStringLiteral("Audiometria"), QStringLiteral("ECG dopo Sforzo"),
                                    QStringLiteral("ECG Riposo"), QStringLiteral("Ecocardiogramma"),
                                    QStringLiteral("EEG Prima Visita"), QStringLiteral("Esame generico"),
                                    QStringLiteral("Esame neurologico"), QStringLiteral("Esame oculistico"),
                                    QStringLiteral("Esame Otorinolangoiatrico"), QStringLiteral("Esame urine"),
                                    QStringLiteral("Spirometria"), QStringLiteral("Visita medica")}));
        menu->hide();
        // The spirometry window is cancelled: neither the exam nor its detail row stays.
        FinestraModale<TF_EsameGenerico> annulla([](TF_EsameGenerico* e) { e->reject(); }, QString(), true);
        // Counting from 0 in the list above, action 10 is "Spirometria". Its window is a
        // TF_EsameGenerico, which the helper rejects.
        menu->actions().at(10)->trigger();
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMISPIROMETRIA")), 0);
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    ApriCartella(tstrInsert, a, n);
    ATTENDI_FINESTRA(editor);
}

void TestGestioneCartella::eliminaEsame()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QVERIFY(ScegliId(Combo(f, "MLCB_Sport"), 1));
        // After sport 1, row 0 is the heading, rows 1 to 3 are ECG Riposo, Spirometria and Visita
        // medica, and idEsame maps a row to its ESAMI id.
        auto* griglia = Campo<QTableView>(f, "ASG_Esami");
        const TModelloEsami* m = f->modelloEsami();

        // The heading is no exam.
        griglia->setCurrentIndex(m->index(0, 0));
        // Edit and delete both refuse the heading with the same message, so the text appears
        // twice.
        Clicca(f, "PSB_ModificaEsame");
        Clicca(f, "PSB_EliminaEsame");
        QCOMPARE(TestMessaggi::testi(), (QStringList{QStringLiteral("Selezionare un esame valido."),
                                                     QStringLiteral("Selezionare un esame valido.")}));
        // Clears the recorded messages, so the checks further on see only new ones.
        TestMessaggi::svuota();

        // "No" keeps it.
        griglia->setCurrentIndex(m->index(2, 0));
        // The id is read first because, after the deletion, row 2 holds another exam.
        const int id = m->idEsame(2);
        Clicca(f, "PSB_EliminaEsame");
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE ID = %1").arg(id)), 1);

        TestMessaggi::rispondi(IDB_SI);
        Clicca(f, "PSB_EliminaEsame");
        QCOMPARE(TestMessaggi::testi().last(),
                 QStringLiteral("Sei sicuro di voler eliminare l'esame correntemente selezionato?"));
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI WHERE ID = %1").arg(id)), 0);
        // The exam's detail row in ESAMISPIROMETRIA goes with it.
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMISPIROMETRIA")), 0);
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 2);
        // Three rows remain: the heading and two exams.
        QCOMPARE(RigheEsami(f).size(), 3);
        QVERIFY(!RigheEsami(f).join(u'\n').contains(QStringLiteral("Spirometria")));

        // Opening an exam goes to its window; closed without saving, its row is read again.
        griglia->setCurrentIndex(m->index(1, 0));
        // NOTE is changed behind the editor. The fourth cell of the row shows whether the list is
        // read again after the exam window closes.
        QVERIFY_SQL(db, QStringLiteral("UPDATE ESAMI SET NOTE = 'Scritta altrove' WHERE ID = %1").arg(m->idEsame(1)));
        {
            // The block limits the helper to this one opening, so the next helper sees only the
            // window it expects.
            FinestraModale<TF_EsameGenerico> annulla([](TF_EsameGenerico* e) { e->reject(); }, QString(), true);
            Clicca(f, "PSB_ModificaEsame");
        }
        QCOMPARE(RigheEsami(f).at(1), QStringLiteral("ECG Riposo|") + Oggi() + QStringLiteral("||Scritta altrove|Sì"));
        QCOMPARE(RigheEsami(f).size(), 3);
        // Enter on the list opens the exam, as the double click does; the record editor stays open.
        {
            // Counts openings, so Enter must open exactly one exam window.
            int aperti = 0;
            FinestraModale<TF_EsameGenerico> esame([&](TF_EsameGenerico* e) {
                ++aperti;
                e->done(QDialog::Rejected);
            });
            griglia->setFocus();
            QTest::keyClick(griglia, Qt::Key_Return);
            QCOMPARE(aperti, 1);
            QVERIFY(f->isVisible());
        }
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    ApriCartella(tstrInsert, a, n);
    ATTENDI_FINESTRA(editor);
    // Leaving the unsaved record deletes its remaining exams and their visit detail rows.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMI")), 0);
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM ESAMIVISITEMEDICHE")), 0);
}

void TestGestioneCartella::datiFemminili()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // The menarche combo and the cycle label start enabled. Athlete 1 disables them and
        // athlete 2 enables them again.
        auto* menarca = Combo(f, "MLCB_Menarca");
        auto* ciclo = Campo<QLabel>(f, "L_Ciclo");
        QVERIFY(menarca->isEnabled());
        QVERIFY(ScegliId(Combo(f, "MLCB_Atleta"), 1));
        QVERIFY(!menarca->isEnabled());
        QVERIFY(!ciclo->isEnabled());
        QVERIFY(ScegliId(Combo(f, "MLCB_Atleta"), 2));
        QVERIFY(menarca->isEnabled());
        QVERIFY(ciclo->isEnabled());
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    ApriCartella(tstrInsert, a, n);
    ATTENDI_FINESTRA(editor);
}

void TestGestioneCartella::annoNuovo_data()
{
    QTest::addColumn<QDate>("oggi");
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("anno");
    // Seven records of 2025 exist. On 31 December 2025 the new record is number 8 of 2025; on 1
    // January 2026 numbering starts again at 1 of 2026.
    QTest::newRow("ultimo dell'anno") << QDate(2025, 12, 31) << 8 << 2025;
    QTest::newRow("primo dell'anno") << QDate(2026, 1, 1) << 1 << 2026;
}

void TestGestioneCartella::annoNuovo()
{
    QFETCH(QDate, oggi);
    QFETCH(int, numero);
    QFETCH(int, anno);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    for (int n = 1; n <= 7; ++n)
        QVERIFY_SQL(db, InsertCartellaSalvata(n, 2025, QStringLiteral("Idoneo"), QString()));
    // Sets the day the editor reads to oggi, at one minute before midnight.
    OrologioFermo orologio(oggi, QTime(23, 59));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Numero")->text(), QString::number(numero));
        QCOMPARE(Campo<TML_Edit>(f, "MLE_Anno")->text(), QString::number(anno));
        QCOMPARE(Campo<TML_DTEdit>(f, "MLDTE_DataVisita")->DataValue(), oggi);
        // The record written on opening already carries oggi as its visit date.
        QCOMPARE(db.valore(QStringLiteral("SELECT DATAVISITA FROM CARTELLE WHERE NUMERO = %1 AND ANNO = %2")
                               .arg(numero)
                               .arg(anno))
                     .toDate(),
                 oggi);
        Clicca(f, "PSB_Annulla");
    });
    int a = 0, n = 0;
    QVERIFY(!ApriCartella(tstrInsert, a, n));
    ATTENDI_FINESTRA(editor);
    QCOMPARE(a, anno);
    QCOMPARE(n, numero);
}

void TestGestioneCartella::altraPostazione_data()
{
    QTest::addColumn<QString>("altrove");
    QTest::addColumn<int>("esito");
    QTest::addColumn<QString>("note");
    // "salvata due volte": another workstation saves first, the save here is refused as modified
    // elsewhere, and that workstation's text stays. "eliminata": the record is deleted elsewhere,
    // and the text expected afterwards is empty.
    QTest::newRow("salvata due volte") << QStringLiteral(
                                              "UPDATE CARTELLE SET DESCRIZIONENONIDONEITA = 'Scritta altrove'")
                                       << int(tesModificataAltrove) << QStringLiteral("Scritta altrove");
    QTest::newRow("eliminata") << QStringLiteral("DELETE FROM CARTELLE") << int(tesEliminataAltrove) << QString();
}

void TestGestioneCartella::altraPostazione()
{
    QFETCH(QString, altrove);
    QFETCH(int, esito);
    QFETCH(QString, note);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    QVERIFY_SQL(db, InsertCartellaSalvata(3, anno, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    // A second, separate connection plays the other workstation. errore explains a failure to open
    // it or to run a statement.
    AltraPostazione altra;
    QVERIFY2(altra.aperta(), qPrintable(altra.errore()));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        auto* memo = Campo<TML_Memo>(f, "MLM_Note");
        memo->setText(QStringLiteral("Scritta qui"));
        // Meanwhile, on the other workstation.
        QVERIFY2(altra.esegui(altrove), qPrintable(altra.errore()));
        Clicca(f, "PSB_Salva");
        // Refused, said so, and what was typed is still there.
        QVERIFY(f->isVisible());
        // The refusal is the one message shown, and its text comes from MessaggioEsitoSalvataggio
        // for the expected outcome.
        QCOMPARE(TestMessaggi::testi(), QStringList{MessaggioEsitoSalvataggio(TEsitoSalvataggio(esito))});
        QCOMPARE(memo->text(), QStringLiteral("Scritta qui"));
        Clicca(f, "PSB_Annulla");
    });
    int a = anno, n = 3;
    QVERIFY(!ApriCartella(tstrModify, a, n));
    ATTENDI_FINESTRA(editor);
    // "Scritta qui" is never written; only the other workstation's change remains.
    QCOMPARE(db.valore(QStringLiteral("SELECT DESCRIZIONENONIDONEITA FROM CARTELLE")).toString(), note);
}

void TestGestioneCartella::uscitaSenzaSalvare_data()
{
    QTest::addColumn<bool>("nuova");
    QTest::addColumn<bool>("digita");
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("chiusa");
    // Six rows: new or existing record, crossed with nothing typed, typed and staying, and typed
    // and leaving.
    for (const bool nuova : {true, false}) {
        const char* tipo = nuova ? "nuova" : "esistente";
        QTest::addRow("%s, niente digitato", tipo) << nuova << false << int(IDB_NONE) << true;
        QTest::addRow("%s, digitato, resta", tipo) << nuova << true << int(IDB_NO) << false;
        QTest::addRow("%s, digitato, esce", tipo) << nuova << true << int(IDB_SI) << true;
    }
}

void TestGestioneCartella::uscitaSenzaSalvare()
{
    QFETCH(bool, nuova);
    QFETCH(bool, digita);
    QFETCH(int, risposta);
    QFETCH(bool, chiusa);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    const int anno = Orologio::Oggi().year();
    QVERIFY_SQL(db, InsertCartellaSalvata(3, anno, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        auto* memo = Campo<TML_Memo>(f, "MLM_Infortuni");
        if (digita)
            memo->setText(memo->text() + QStringLiteral(" distorsione caviglia"));
        // IDB_NONE queues no answer, because with nothing typed no question is asked.
        if (risposta != IDB_NONE)
            TestMessaggi::rispondi(TID_Bottone_MSG(risposta));
        // Escape leaves the editor the same way cancelling does, asking first only when something
        // was typed.
        QTest::keyClick(f, Qt::Key_Escape);
        QCOMPARE(f->isVisible(), !chiusa);
        QCOMPARE(TestMessaggi::testi().size(), digita ? 1 : 0);
        if (digita) {
            QVERIFY(TestMessaggi::testi().first().endsWith(DomandaUscita));
            // The question offers No first, then Sì.
            QCOMPARE(TestMessaggi::mostrati().first().bottoni,
                     (QStringList{DidascaliaBottone(IDB_NO), DidascaliaBottone(IDB_SI)}));
        }
        if (!chiusa) {
            QVERIFY(memo->text().endsWith(QStringLiteral("distorsione caviglia")));
            // Answering No kept the window open, so the test closes it directly to let
            // ATTENDI_FINESTRA finish.
            f->done(QDialog::Rejected);
        }
    });
    // A new record starts from 0 and 0; an existing one opens record 3 of the current year.
    int a = nuova ? 0 : anno, n = nuova ? 0 : 3;
    QVERIFY(!ApriCartella(nuova ? tstrInsert : tstrModify, a, n));
    ATTENDI_FINESTRA(editor);
    // The helper must not report the editor as still open once the test is over.
    QVERIFY(!editor.lasciataAperta());
    // Only record 3 remains. For a new record, the row the editor created on opening is removed on
    // leaving; an existing record is never deleted.
    QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE")), 1);
}

// QTEST_MAIN supplies main. The moc include follows because this Q_OBJECT class is declared in the
// .cpp file.
QTEST_MAIN(TestGestioneCartella)
#include "tst_gestionecartella.moc"
