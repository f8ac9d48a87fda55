// Lookup lists, coded values and the SETTINGS loaders, on a fresh database for each test.
#include "data/Costanti.h"
#include "data/Settings.h"
#include "data/Utilita.h"
#include "shell/MLMessage.h"
#include "shell/ML_ComboBox.h"
#include "shell/UtilitaCombo.h"
#include "support/DatabaseDiProva.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableWidget>

namespace {
// Names a combo filler for one registry table, so registri can run the same checks on each filler
// through an index taken from its data rows.
struct Riempitore
{
    const char* nome;
    bool (*carica)(QComboBox*);
};

// The order must match the indice column of registri_data: 0 ASL, 1 DOTTORI, 2 SOCIETA, 3 SPORT.
const Riempitore Registri[] = {
    {"CaricaComboAsl", CaricaComboAsl},
    {"CaricaComboDottori", CaricaComboDottori},
    {"CaricaComboSocieta", CaricaComboSocieta},
    {"CaricaComboSport", CaricaComboSport},
};

// Pairs a dedicated base-table filler with the kind of values it is expected to list.
struct PerTipo
{
    bool (*carica)(QComboBox*);
    TTipoTabellaTase tipo;
};

const PerTipo Involucri[] = {
    {CaricaComboGruppoSanguigno, ttbaGruppoSanguigno},
    {CaricaComboMenarca, ttbaMenarca},
    {CaricaComboCiclo, ttbaCicloMestruale},
    {CaricaComboFumo, ttbaFumo},
    {CaricaComboAlcol, ttbaAlcol},
    {CaricaComboSensoCromatico, ttbaSensoCromatico},
    {CaricaComboUdito, ttbaUdito},
    {CaricaComboEsito, ttbaTipoEsito},
    {CaricaComboAttivitaSvolta, ttbaTipoLavoro},
    {CaricaComboEsamiIntegrativi, ttbaEsamiGenerici},
    {CaricaComboLivello, ttbaLivello},
    {CaricaComboDaQuantoTempo, ttbaDaQuantoTempo},
    {CaricaComboNrVolteSettimana, ttbaNrVolteSettimana},
    {CaricaComboDurata, ttbaDurata},
};

// Pairs a dedicated default getter with the kind whose ISDEFAULT row it is expected to return.
struct Predefinito
{
    int (*leggi)();
    TTipoTabellaTase tipo;
};

const Predefinito Predefiniti[] = {
    {GetIdGruppoSanguignoDefault, ttbaGruppoSanguigno},
    {GetIdFumoDefault, ttbaFumo},
    {GetIdAlcolDefault, ttbaAlcol},
    {GetIdCicloDefault, ttbaCicloMestruale},
    {GetIdAttivitaSvoltaDefault, ttbaTipoLavoro},
    {GetIdLivelloDefault, ttbaLivello},
    {GetIdMenarcaDefault, ttbaMenarca},
    {GetIdDaQuantoTempoDefault, ttbaDaQuantoTempo},
    {GetIdNrVolteSettimanaDefault, ttbaNrVolteSettimana},
    {GetIdDurataDefault, ttbaDurata},
};

// A filler of a fixed coded list, the ListaCodificata it should show, and the expected item count.
// The count includes the blank first item.
struct Fissa
{
    const char* nome;
    void (*carica)(QComboBox*);
    const ListaCodificata& (*lista)();
    int voci;
};

// The counts equal the length of each list's mostrati, blank first entry included, as listeFisse
// checks through Testi.
const Fissa ListeFisse[] = {
    {"CaricaComboIdoneita", CaricaComboIdoneita, Liste::Idoneita, 4},
    {"CaricaComboStatoPagamento", CaricaComboStatoPagamento, Liste::StatoPagamento, 5},
    {"CaricaComboSesso", CaricaComboSesso, Liste::Sesso, 3},
    {"CaricaComboDocumento", CaricaComboDocumento, Liste::Documento, 3},
    {"CaricaComboTrofismo", CaricaComboTrofismo, Liste::Trofismo, 4},
    {"CaricaComboAcuitaVisiva", CaricaComboAcuitaVisiva, Liste::AcuitaVisiva, 3},
    {"CaricaComboSpirografia", CaricaComboSpirografia, Liste::Spirografia, 6},
    {"CaricaComboValutazioneIRI", CaricaComboValutazioneIRI, Liste::ValutazioneIRI, 6},
    {"CaricaComboModalita", CaricaComboModalita, Liste::Modalita, 7},
    {"CaricaComboTabellaSport", CaricaComboTabellaSport, Liste::TabellaSport, 10},
    {"CaricaComboSportStatistiche", CaricaComboSportStatistiche, Liste::SportStatistiche, 16},
    {"CaricaComboTrimestri", CaricaComboTrimestri, Liste::Trimestre, 5},
};

// Every item text of the combo box, in display order.
QStringList Testi(const QComboBox& c)
{
    QStringList t;
    for (int i = 0; i < c.count(); ++i)
        t << c.itemText(i);
    return t;
}

// Every item's data read as int. An item that has no data gives 0 through toInt().
QList<int> Id(const QComboBox& c)
{
    QList<int> id;
    for (int i = 0; i < c.count(); ++i)
        id << c.itemData(i).toInt();
    return id;
}

// A combo box holding something already, to see that fillers clear it (or append to it).
void Sporca(QComboBox& c)
{
    // A leftover item with ID 99, made current, tells the two kinds of filler apart. Fillers that
    // clear remove it, and fillers that append keep it at index 0 with the selection unchanged.
    c.addItem(QStringLiteral("vecchia"), 99);
    c.setCurrentIndex(0);
}

// Removes the starter values of one kind, so the test controls the whole list. A failing
// QVERIFY_SQL in this void helper returns from the helper only: the failure is recorded, but the
// calling test carries on.
void SvuotaTabellaBase(DatabaseDiProva& db, TTipoTabellaTase tipo)
{
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM TABELLABASE WHERE TIPOTABELLAID = ") + QString::number(tipo));
}

// The description goes through QuotaSQL. predefinito is written as given, so flags other than 0
// and 1 can be stored and tested.
void InserisciValore(DatabaseDiProva& db, int id, int tipo, const QString& descrizione, int predefinito = 0)
{
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE, ISDEFAULT) VALUES (") +
                        QString::number(id) + QStringLiteral(", ") + QString::number(tipo) + QStringLiteral(", ") +
                        QuotaSQL(descrizione) + QStringLiteral(", ") + QString::number(predefinito) + u')');
}
} // namespace

class TestListe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    // Clears the recorded messages before every test, so counts of shown messages refer to the
    // current test only.
    void init() { TestMessaggi::svuota(); }

    void registri_data();
    void registri();
    void atleti();
    void nazioni();
    void erroreDiLetturaAlVisualizzatore();
    void tabellaBaseCombo();
    void tabellaBaseInvolucri();
    void tabellaBaseGriglia();
    void tabellaBaseGrigliaVuota();
    void tipoOttoMaiElencato();
    void listeFisse_data();
    void listeFisse();
    void tipiTabellaBase();
    void listaTipiEsame();
    void siNo();
    void selezioneEIdentificativi();
    void selezioneInComboModificabile();
    void predefiniti_data();
    void predefiniti();
    void predefinitiInvolucri();
    void listeACoppie_data();
    void listeACoppie();
    void listeACoppieSconosciuti();
    void tipiEsame();
    void testiMemorizzati_data();
    void testiMemorizzati();
    void settingsDefault();
    void settingStampe_data();
    void settingStampe();
    void settingStampeSeparatoreDoppio();
    void settingsRigaMancanteODoppia_data();
    void settingsRigaMancanteODoppia();
};

// Each row names the table and display column used by the filler at the same index in Registri.
void TestListe::registri_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("colonna");
    QTest::newRow("ASL") << 0 << QStringLiteral("ASL") << QStringLiteral("DESCRIZIONE");
    QTest::newRow("DOTTORI") << 1 << QStringLiteral("DOTTORI") << QStringLiteral("NOMINATIVO");
    QTest::newRow("SOCIETA") << 2 << QStringLiteral("SOCIETA") << QStringLiteral("RAGIONESOCIALE");
    QTest::newRow("SPORT") << 3 << QStringLiteral("SPORT") << QStringLiteral("DESCRIZIONE");
}

void TestListe::registri()
{
    QFETCH(int, indice);
    QFETCH(QString, tabella);
    QFETCH(QString, colonna);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Inserted out of order with IDs 10 to 13. The result shows that the filler sorts by text and
    // keeps each row's ID: Alfa 11, Beta 13, D'Angelo 12, Zeta 10.
    const QStringList testi = {QStringLiteral("Zeta"), QStringLiteral("Alfa"), QStringLiteral("D'Angelo"),
                               QStringLiteral("Beta")};
    for (int i = 0; i < testi.size(); ++i)
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (%3, %4)")
                            .arg(tabella, colonna, QString::number(10 + i), QuotaSQL(testi.at(i))));
    QComboBox combo;
    Sporca(combo);
    // Filling is not a choice: no change signal reaches the window.
    QSignalSpy cambi(&combo, &QComboBox::currentIndexChanged);
    QVERIFY(Registri[indice].carica(&combo));
    QCOMPARE(cambi.size(), 0);
    // The statement's order, each row carrying its ID; no empty item and nothing selected.
    QCOMPARE(Testi(combo), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("D'Angelo"),
                                        QStringLiteral("Zeta")}));
    QCOMPARE(Id(combo), (QList<int>{11, 13, 12, 10}));
    // No current item after filling, and GetIdCombo then reports 0.
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(GetIdCombo(&combo), 0);
    // An empty table gives an empty list.
    QVERIFY_SQL(db, QStringLiteral("DELETE FROM ") + tabella);
    // Refilling from an empty table still returns true, and removes the four items left from the
    // first fill.
    QVERIFY(Registri[indice].carica(&combo));
    QCOMPARE(combo.count(), 0);
}

void TestListe::atleti()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Birth dates are written month first: '01/07/1990' is 7 January and is shown as 07/01/1990.
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES "
                                   "(1, 'Rossi', 'Mario', '01/07/1990')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES "
                                   "(2, 'Bianchi', 'Luca', '12/31/2001')"));
    QVERIFY_SQL(db, QStringLiteral("INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES "
                                   "(3, 'Rossi', 'Anna', '03/05/2013')"));
    QComboBox combo;
    Sporca(combo);
    QVERIFY(CaricaComboAtleti(&combo));
    // Each item reads "Surname Name, dd/MM/yyyy". The two Rossi entries are placed by first name,
    // Anna before Mario, and IDs follow their rows.
    QCOMPARE(Testi(combo),
             (QStringList{QStringLiteral("Bianchi Luca, 31/12/2001"), QStringLiteral("Rossi Anna, 05/03/2013"),
                          QStringLiteral("Rossi Mario, 07/01/1990")}));
    QCOMPARE(Id(combo), (QList<int>{2, 3, 1}));
    QCOMPARE(combo.currentIndex(), -1);
}

void TestListe::nazioni()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QComboBox combo;
    QVERIFY(CaricaComboNazioni(&combo));
    // Same count of NAZIONI rows that nuovoDatabase expects.
    QCOMPARE(combo.count(), 271);
    const int italia = combo.findText(QStringLiteral("ITALIA"));
    QVERIFY(italia >= 0);
    QCOMPARE(combo.itemData(italia).toInt(),
             db.valore(QStringLiteral("SELECT ID FROM NAZIONI WHERE NOME = 'ITALIA'")).toInt());
    // SelezionaIdCombo finds the item by its data, here the ID read from the table, and makes it
    // current.
    SelezionaIdCombo(&combo, combo.itemData(italia).toInt());
    QCOMPARE(combo.currentText(), QStringLiteral("ITALIA"));
}

void TestListe::erroreDiLetturaAlVisualizzatore()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Without the table, the filler's query fails.
    QVERIFY_SQL(db, QStringLiteral("DROP TABLE ASL"));
    QComboBox combo;
    Sporca(combo);
    // On a read error the filler returns false, still removes the leftover item, and shows exactly
    // one error message through the message layer.
    QVERIFY(!CaricaComboAsl(&combo));
    QCOMPARE(combo.count(), 0);
    QCOMPARE(TestMessaggi::mostrati().size(), 1);
    QVERIFY(TestMessaggi::testi().constFirst().startsWith(QStringLiteral("Errori occorsi : ")));
    QCOMPARE(TestMessaggi::mostrati().constFirst().tipo, tmsgErrore);
}

void TestListe::tabellaBaseCombo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    SvuotaTabellaBase(db, ttbaFumo);
    // The database orders by character code; the list reads as a dictionary does.
    InserisciValore(db, 201, ttbaFumo, QStringLiteral("zinco"));
    InserisciValore(db, 202, ttbaFumo, QStringLiteral("Bario"));
    InserisciValore(db, 203, ttbaFumo, QStringLiteral("ètere"));
    InserisciValore(db, 204, ttbaFumo, QStringLiteral("Acido"));
    InserisciValore(db, 205, ttbaFumo, QStringLiteral("etano"));
    // A value of another kind, which must not appear in the list.
    InserisciValore(db, 206, ttbaAlcol, QStringLiteral("Altro tipo"));
    QComboBox combo;
    Sporca(combo);
    QVERIFY(CaricaTabellaBase(&combo, ttbaFumo));
    QCOMPARE(Testi(combo), (QStringList{QStringLiteral("Acido"), QStringLiteral("Bario"), QStringLiteral("etano"),
                                        QStringLiteral("ètere"), QStringLiteral("zinco")}));
    // The IDs follow their texts through the sort.
    QCOMPARE(Id(combo), (QList<int>{204, 202, 205, 203, 201}));
    QCOMPARE(combo.currentIndex(), -1);
    // A kind with no values: an empty list.
    SvuotaTabellaBase(db, ttbaFumo);
    QVERIFY(CaricaTabellaBase(&combo, ttbaFumo));
    QCOMPARE(combo.count(), 0);
}

void TestListe::tabellaBaseInvolucri()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Compares sets of IDs: both sides are sorted, so only membership counts, not display order.
    for (const PerTipo& p : Involucri) {
        QComboBox combo;
        QVERIFY(p.carica(&combo));
        QList<int> attesi;
        for (const QVariantList& r :
             db.righe(QStringLiteral("SELECT ID FROM TABELLABASE WHERE TIPOTABELLAID = ") + QString::number(p.tipo)))
            attesi << r.at(0).toInt();
        QList<int> trovati = Id(combo);
        std::sort(attesi.begin(), attesi.end());
        std::sort(trovati.begin(), trovati.end());
        // The kind's number is printed on failure. A kind with no starter values would make the
        // comparison hold trivially.
        QVERIFY2(!attesi.isEmpty(), qPrintable(QString::number(p.tipo)));
        QCOMPARE(trovati, attesi);
    }
}

void TestListe::tabellaBaseGriglia()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    SvuotaTabellaBase(db, ttbaUdito);
    InserisciValore(db, 301, ttbaUdito, QStringLiteral("Normale"), 1);
    InserisciValore(db, 302, ttbaUdito, QStringLiteral("Ipoacusia"), 0);
    // ISDEFAULT 2 is stored on purpose. The expected check states show that only 1 shows as
    // checked.
    InserisciValore(db, 303, ttbaUdito, QStringLiteral("Anacusia"), 2);
    // Pre-sized to 7 rows with an old item in row 5. The filler must shrink the grid to the three
    // values and drop that item.
    QTableWidget griglia(7, 2);
    griglia.setItem(5, 1, new QTableWidgetItem(QStringLiteral("vecchia")));
    QVERIFY(CaricaTabellaBase(&griglia, ttbaUdito));
    QCOMPARE(griglia.horizontalHeaderItem(0)->text(), QStringLiteral("Descrizione"));
    QCOMPARE(griglia.horizontalHeaderItem(1)->text(), QStringLiteral("Default"));
    QCOMPARE(griglia.rowCount(), 3);
    const QStringList testi = {QStringLiteral("Anacusia"), QStringLiteral("Ipoacusia"), QStringLiteral("Normale")};
    const QList<int> id = {303, 302, 301};
    // Rows are sorted by text, Anacusia, Ipoacusia, Normale, and each check state follows its own
    // row: only Normale, with flag 1, is checked.
    const QList<Qt::CheckState> spunte = {Qt::Unchecked, Qt::Unchecked, Qt::Checked};
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(griglia.item(r, 0)->text(), testi.at(r));
        // Column 0 carries the value's ID in Qt::UserRole, like item data in the combo boxes.
        QCOMPARE(griglia.item(r, 0)->data(Qt::UserRole).toInt(), id.at(r));
        QVERIFY(!(griglia.item(r, 0)->flags() & Qt::ItemIsEditable));
        QCOMPARE(griglia.item(r, 1)->checkState(), spunte.at(r));
        QVERIFY(griglia.item(r, 1)->flags() & Qt::ItemIsUserCheckable);
        // Neither cell is editable. The default column can only be toggled as a check box.
        QVERIFY(!(griglia.item(r, 1)->flags() & Qt::ItemIsEditable));
    }
}

void TestListe::tabellaBaseGrigliaVuota()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    SvuotaTabellaBase(db, ttbaSensoCromatico);
    QTableWidget griglia;
    // A kind with values is loaded first, so the later fill of an empty kind must shrink a grid
    // that already has rows.
    QVERIFY(CaricaTabellaBase(&griglia, ttbaTipoEsito));
    QVERIFY(griglia.rowCount() > 1);
    // The header and one blank row, without a check box, carrying no value.
    QVERIFY(CaricaTabellaBase(&griglia, ttbaSensoCromatico));
    QCOMPARE(griglia.columnCount(), 2);
    QCOMPARE(griglia.rowCount(), 1);
    QCOMPARE(griglia.item(0, 0), nullptr);
    QCOMPARE(griglia.item(0, 1), nullptr);
    QCOMPARE(griglia.horizontalHeaderItem(1)->text(), QStringLiteral("Default"));
}

void TestListe::tipoOttoMaiElencato()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // Kind 8 is given a default and a plain value. IDs from 800 up let the grid check below spot
    // them by ID alone.
    InserisciValore(db, 801, 8, QStringLiteral("Fuori tipo"), 1);
    InserisciValore(db, 802, 8, QStringLiteral("Fuori tipo bis"), 0);
    for (const TipoTabellaBase& t : TipiTabellaBase()) {
        QComboBox combo;
        QVERIFY(CaricaTabellaBase(&combo, t.tipo));
        QVERIFY(!Id(combo).contains(801) && !Id(combo).contains(802));
        QTableWidget griglia;
        QVERIFY(CaricaTabellaBase(&griglia, t.tipo));
        for (int r = 0; r < griglia.rowCount(); ++r)
            QVERIFY(!griglia.item(r, 0) || griglia.item(r, 0)->data(Qt::UserRole).toInt() < 800);
    }
    // Even asked for by number, kind 8 lists nothing.
    QComboBox combo;
    // Cast explicitly, since 8 is not one of the kinds TipiTabellaBase lists.
    QVERIFY(CaricaTabellaBase(&combo, static_cast<TTipoTabellaTase>(8)));
    QCOMPARE(combo.count(), 0);
    QTableWidget griglia;
    QVERIFY(CaricaTabellaBase(&griglia, static_cast<TTipoTabellaTase>(8)));
    QCOMPARE(griglia.item(0, 0), nullptr);
    QComboBox tipi;
    // The list of kinds offered for editing skips 8 as well.
    CaricaComboTipiTabellaBase(&tipi);
    QVERIFY(!Id(tipi).contains(8));
}

void TestListe::listeFisse_data()
{
    QTest::addColumn<int>("indice");
    // Rows are named after each filler, so a failure points to the list directly.
    for (int i = 0; i < int(std::size(ListeFisse)); ++i)
        QTest::newRow(ListeFisse[i].nome) << i;
}

void TestListe::listeFisse()
{
    QFETCH(int, indice);
    const Fissa& f = ListeFisse[indice];
    TML_ComboBox combo;
    QSignalSpy cambi(&combo, &QComboBox::currentIndexChanged);
    // These fillers return nothing, so only the contents and the signal count are checked.
    f.carica(&combo);
    QCOMPARE(cambi.size(), 0);
    QCOMPARE(combo.currentText(), QString());
    QCOMPARE(combo.count(), f.voci);
    QCOMPARE(Testi(combo), f.lista().mostrati);
    for (int i = 0; i < combo.count(); ++i)
        QCOMPARE(combo.itemData(i).toInt(), i);
    QCOMPARE(combo.itemText(0), QString());
    QCOMPARE(combo.currentIndex(), -1);
    // They append, without clearing, and leave the selection alone.
    QComboBox sporca;
    Sporca(sporca);
    // Appends without clearing: one item more than voci, index 0 still current, and the list's
    // last text at the end.
    f.carica(&sporca);
    QCOMPARE(sporca.count(), f.voci + 1);
    QCOMPARE(sporca.currentIndex(), 0);
    QCOMPARE(sporca.itemText(f.voci), f.lista().mostrati.last());
}

void TestListe::tipiTabellaBase()
{
    QComboBox combo;
    CaricaComboTipiTabellaBase(&combo);
    // 15 items: a blank with ID 0, then kinds 1 to 15 without 8.
    QCOMPARE(combo.count(), 15);
    QCOMPARE(Id(combo), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15}));
    QCOMPARE(combo.itemText(0), QString());
    // With 8 skipped, position 8 holds kind 9.
    QCOMPARE(combo.itemText(8), QStringLiteral("Esito esame"));
    QCOMPARE(combo.itemText(14), QStringLiteral("Durata in ore (Anamnesi sportiva)"));
    QCOMPARE(combo.currentIndex(), -1);
}

void TestListe::listaTipiEsame()
{
    QListWidget lista;
    CaricaListaTipiEsame(&lista);
    // The expected order ignores case: "ECG dopo Sforzo" comes before "ECG Riposo", although 'R'
    // sorts before 'd' by character code.
    const QStringList attesi = {QStringLiteral("Audiometria"),      QStringLiteral("ECG dopo Sforzo"),
                                QStringLiteral("ECG Riposo"),       QStringLiteral("Ecocardiogramma"),
                                QStringLiteral("EEG Prima Visita"), QStringLiteral("Esame neurologico"),
                                QStringLiteral("Esame oculistico"), QStringLiteral("Esame Otorinolangoiatrico"),
                                QStringLiteral("Esame urine"),      QStringLiteral("Spirometria"),
                                QStringLiteral("Visita medica")};
    QCOMPARE(lista.count(), attesi.size());
    for (int i = 0; i < lista.count(); ++i) {
        const QListWidgetItem* voce = lista.item(i);
        QCOMPARE(voce->text(), attesi.at(i));
        // Each item's UserRole holds a TTipoEsame whose DatiEsame description is the item's own
        // text, so a checked item maps back to its type.
        QCOMPARE(DatiEsame(static_cast<TTipoEsame>(voce->data(Qt::UserRole).toInt())).descrizione, voce->text());
        QVERIFY(voce->flags() & Qt::ItemIsUserCheckable);
        // Items start unchecked but can be checked by the user.
        QCOMPARE(voce->checkState(), Qt::Unchecked);
    }
    QCOMPARE(lista.item(2)->data(Qt::UserRole).toInt(), int(tesaEcgRiposo));
    // Sorting stays enabled on the widget, so the list keeps its order.
    QVERIFY(lista.isSortingEnabled());
}

void TestListe::siNo()
{
    QComboBox combo;
    Sporca(combo);
    CaricaComboSiNo(&combo);
    QCOMPARE(Testi(combo), (QStringList{QString(), QStringLiteral("No"), QStringLiteral("Sì")}));
    // The blank item carries -2, not 0. With nothing selected, GetIdCombo still returns 0.
    QCOMPARE(Id(combo), (QList<int>{-2, 0, 1}));
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(GetIdCombo(&combo), 0);
    // A stored flag shows as the text BoolToSiNo gives: anything but 1 is "No".
    const QList<QPair<int, int>> casi = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}};
    for (const auto& [memorizzato, letto] : casi) {
        SelezionaTestoCombo(&combo, BoolToSiNo(memorizzato));
        QCOMPARE(GetIdCombo(&combo), letto);
    }
}

void TestListe::selezioneEIdentificativi()
{
    QComboBox combo;
    // On an empty combo box both getters give zero: 0 as int and "0" as SQL text.
    QCOMPARE(GetIdCombo(&combo), 0);
    QCOMPARE(GetIdComboSQL(&combo), QStringLiteral("0"));
    AggiungiVoceCombo(&combo, QStringLiteral("Calcio"), 7);
    AggiungiVoceCombo(&combo, QStringLiteral("Nuoto"), 12);
    // AggiungiVoceCombo appends without selecting.
    QCOMPARE(combo.currentIndex(), -1);
    SelezionaIdCombo(&combo, 12);
    QCOMPARE(combo.currentText(), QStringLiteral("Nuoto"));
    QCOMPARE(GetIdComboSQL(&combo), QStringLiteral("12"));
    // A deleted row, or no reference: nothing selected, 0 saved.
    SelezionaIdCombo(&combo, 99);
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(GetIdComboSQL(&combo), QStringLiteral("0"));
    SelezionaIdCombo(&combo, 7);
    // Selecting ID 0 after a valid ID clears the selection instead of keeping the previous item.
    SelezionaIdCombo(&combo, 0);
    QCOMPARE(combo.currentIndex(), -1);
}

void TestListe::selezioneInComboModificabile()
{
    TML_ComboBox combo;
    CaricaComboStatoPagamento(&combo);
    QCOMPARE(combo.currentText(), QString());
    // The stored code 'PagaSocietà' is first turned into its display text and then selected. Its
    // ID, 4, is its position in the list.
    SelezionaTestoCombo(&combo, DescrizioneStatoPagamento(QStringLiteral("PagaSocietà")));
    QCOMPARE(combo.currentText(), QStringLiteral("Da pagare società"));
    QCOMPARE(GetIdCombo(&combo), 4);
    // A stored text the list does not know is shown as it is, with nothing selected.
    SelezionaTestoCombo(&combo, QStringLiteral("Rateizzato"));
    QCOMPARE(combo.currentText(), QStringLiteral("Rateizzato"));
    QCOMPARE(GetIdCombo(&combo), 0);
    SelezionaIdCombo(&combo, 2);
    QCOMPARE(combo.currentText(), QStringLiteral("Non pagato"));
    SelezionaIdCombo(&combo, 77);
    // An unknown ID empties the displayed text as well.
    QCOMPARE(combo.currentText(), QString());
}

void TestListe::predefiniti_data()
{
    // Each row gives the three flags in order; atteso is the ID the getters must return.
    QTest::addColumn<QList<int>>("flag"); // ISDEFAULT of the values 401, 402, 403
    QTest::addColumn<int>("atteso");
    // A kind has a default only when exactly one of its values has ISDEFAULT = 1. None, two or
    // three such values give 0.
    QTest::newRow("nessuno") << QList<int>{0, 0, 0} << 0;
    QTest::newRow("uno") << QList<int>{0, 1, 0} << 402;
    QTest::newRow("due: ambiguo") << QList<int>{1, 0, 1} << 0;
    QTest::newRow("tre") << QList<int>{1, 1, 1} << 0;
    QTest::newRow("flag 2 non vale") << QList<int>{2, 0, 1} << 403;
}

void TestListe::predefiniti()
{
    QFETCH(QList<int>, flag);
    QFETCH(int, atteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    SvuotaTabellaBase(db, ttbaGruppoSanguigno);
    for (int i = 0; i < flag.size(); ++i)
        InserisciValore(db, 401 + i, ttbaGruppoSanguigno, QStringLiteral("Gruppo %1").arg(i), flag.at(i));
    // A default of another kind does not count.
    InserisciValore(db, 499, ttbaFumo, QStringLiteral("Altro"), 1);
    // The generic getter and the dedicated one must agree in every row.
    QCOMPARE(GetIdTabellaBaseDefault(ttbaGruppoSanguigno), atteso);
    QCOMPARE(GetIdGruppoSanguignoDefault(), atteso);
}

void TestListe::predefinitiInvolucri()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // With every default cleared, each getter starts from 0.
    QVERIFY_SQL(db, QStringLiteral("UPDATE TABELLABASE SET ISDEFAULT = 0"));
    for (const Predefinito& p : Predefiniti)
        QCOMPARE(p.leggi(), 0);
    for (const Predefinito& p : Predefiniti) {
        // IDs 500 plus the kind's number are distinct as long as the kinds differ. Each round adds
        // the only default of one kind, so earlier rounds do not affect later ones.
        const int id = 500 + p.tipo;
        InserisciValore(db, id, p.tipo, QStringLiteral("Predefinito"), 1);
        QCOMPARE(p.leggi(), id);
    }
}

void TestListe::listeACoppie_data()
{
    QTest::addColumn<QString>("lista");
    QTest::addColumn<int>("posizione");
    QTest::addColumn<QString>("mostrato");
    QTest::addColumn<QString>("codice");
    // Five coded lists whose mostrati and codici are parallel: the entry at position i of one
    // matches position i of the other.
    const QList<QPair<const char*, const ListaCodificata& (*)()>> liste = {
        {"Documento", Liste::Documento},
        {"Spirografia", Liste::Spirografia},
        {"ValutazioneIRI", Liste::ValutazioneIRI},
        {"Modalita", Liste::Modalita},
        {"SportStatistiche", Liste::SportStatistiche}};
    // One row per entry, giving the list's name, its position, the text shown and the code stored.
    for (const auto& [nome, lista] : liste)
        for (int i = 0; i < lista().mostrati.size(); ++i)
            QTest::addRow("%s %d", nome, i)
                << QString::fromLatin1(nome) << i << lista().mostrati.at(i) << lista().codici.at(i);
}

namespace {
// Maps a row's list name back to the list. Any name not matched falls through to SportStatistiche.
const ListaCodificata& ListaPerNome(const QString& nome)
{
    if (nome == QLatin1String("Documento"))
        return Liste::Documento();
    if (nome == QLatin1String("Spirografia"))
        return Liste::Spirografia();
    if (nome == QLatin1String("ValutazioneIRI"))
        return Liste::ValutazioneIRI();
    if (nome == QLatin1String("Modalita"))
        return Liste::Modalita();
    return Liste::SportStatistiche();
}
} // namespace

void TestListe::listeACoppie()
{
    QFETCH(QString, lista);
    QFETCH(int, posizione);
    QFETCH(QString, mostrato);
    QFETCH(QString, codice);
    const ListaCodificata& l = ListaPerNome(lista);
    // Position, text and code must convert into one another in both directions for every entry.
    QCOMPARE(PosizioneDaDescrizione(l, mostrato), posizione);
    QCOMPARE(DescrizioneDaCodice(l, codice), mostrato);
    QCOMPARE(CodiceDaDescrizione(l, mostrato), codice);
    // What a combo box filled with the list shows for the stored code, saved back, is the same code.
    QComboBox combo;
    CaricaComboLista(&combo, l);
    SelezionaTestoCombo(&combo, DescrizioneDaCodice(l, codice));
    // What the combo box shows for the stored code is saved back as the same code.
    QCOMPARE(CodiceDaDescrizione(l, combo.currentText()), codice);
}

void TestListe::listeACoppieSconosciuti()
{
    QCOMPARE(DescrizioneDaCodice(Liste::Spirografia(), QStringLiteral("InsufficienzaVentilatoriaMista")),
             QStringLiteral("Insufficienza ventilatoria mista"));
    // An unknown code gives empty text.
    QCOMPARE(DescrizioneDaCodice(Liste::Spirografia(), QStringLiteral("Sconosciuto")), QString());
    QCOMPARE(DescrizioneDaCodice(Liste::Documento(), QStringLiteral("CartaIdentita")),
             QStringLiteral("Carta Identità"));
    // Comparisons are exact: an unknown or differently written text is the first item, saved as its code.
    QCOMPARE(DescrizioneDaCodice(Liste::Documento(), QStringLiteral("cartaidentita")), QString());
    QCOMPARE(PosizioneDaDescrizione(Liste::Documento(), QStringLiteral("patente")), 0);
    // "Passaporto" is not in the list, so the first entry's code, "Nullo", is saved.
    QCOMPARE(CodiceDaDescrizione(Liste::Documento(), QStringLiteral("Passaporto")), QStringLiteral("Nullo"));
    QCOMPARE(CodiceDaDescrizione(Liste::Documento(), QString()), QStringLiteral("Nullo"));
    // The first code of SportStatistiche is "Nessuno".
    QCOMPARE(CodiceDaDescrizione(Liste::SportStatistiche(), QStringLiteral("Curling")), QStringLiteral("Nessuno"));
    QCOMPARE(CodiceDaDescrizione(Liste::Spirografia(), QString()), QStringLiteral("Nullo"));
}

void TestListe::tipiEsame()
{
    // For each type index below NumeroTipiEsame, description and code must map back to the same
    // type.
    for (int i = 0; i < NumeroTipiEsame; ++i) {
        const auto tipo = static_cast<TTipoEsame>(i);
        const DatiTipoEsame& d = DatiEsame(tipo);
        QCOMPARE(TipoEsameDaDescrizione(d.descrizione), tipo);
        QCOMPARE(DescrizioneDaCodiceEsame(d.codice), d.descrizione);
    }
    // Code and description are spelled differently. The lookup goes through the code, not by
    // rewriting the text.
    QCOMPARE(DescrizioneDaCodiceEsame(QStringLiteral("EsameOtorinolaringoiatrico")),
             QStringLiteral("Esame Otorinolangoiatrico"));
    QCOMPARE(DescrizioneDaCodiceEsame(QStringLiteral("Sconosciuto")), QString());
    // Any other name (an additional exam named after a base-table value) is a generic exam.
    QCOMPARE(TipoEsameDaDescrizione(QStringLiteral("Holter ECG")), tesaEsameGenerico);
    QCOMPARE(TipoEsameDaDescrizione(QString()), tesaEsameGenerico);
    // Descriptions are compared with case, so a differently cased name becomes a generic exam.
    QCOMPARE(TipoEsameDaDescrizione(QStringLiteral("visita medica")), tesaEsameGenerico);
}

void TestListe::testiMemorizzati_data()
{
    // Values as stored in the archive, either codes or texts already in display form, paired with
    // the text the matching Descrizione function must show.
    QTest::addColumn<bool>("pagamento");
    QTest::addColumn<QString>("memorizzato");
    QTest::addColumn<QString>("mostrato");
    QTest::newRow("pag Nullo") << true << QStringLiteral("Nullo") << QString();
    QTest::newRow("pag NonPagato") << true << QStringLiteral("NonPagato") << QStringLiteral("Non pagato");
    QTest::newRow("pag PagaSocietà") << true << QStringLiteral("PagaSocietà") << QStringLiteral("Da pagare società");
    QTest::newRow("pag Pagato") << true << QStringLiteral("Pagato") << QStringLiteral("Pagato");
    QTest::newRow("pag PagatoSocietà") << true << QStringLiteral("PagatoSocietà") << QStringLiteral("Pagato società");
    // A value already in display form comes back unchanged.
    QTest::newRow("pag testo mostrato") << true << QStringLiteral("Da pagare società")
                                        << QStringLiteral("Da pagare società");
    // An unknown value is shown as it is stored.
    QTest::newRow("pag altro") << true << QStringLiteral("Rateizzato") << QStringLiteral("Rateizzato");
    // An empty value, like "Nullo", shows as empty text.
    QTest::newRow("pag vuoto") << true << QString() << QString();
    QTest::newRow("ido Nullo") << false << QStringLiteral("Nullo") << QString();
    QTest::newRow("ido Idoneo") << false << QStringLiteral("Idoneo") << QStringLiteral("Idoneo");
    QTest::newRow("ido Sospeso") << false << QStringLiteral("Sospeso") << QStringLiteral("Sospeso");
    QTest::newRow("ido Non Idoneo") << false << QStringLiteral("Non Idoneo") << QStringLiteral("Non Idoneo");
    QTest::newRow("ido altro") << false << QStringLiteral("Rivedibile") << QStringLiteral("Rivedibile");
}

void TestListe::testiMemorizzati()
{
    QFETCH(bool, pagamento);
    QFETCH(QString, memorizzato);
    QFETCH(QString, mostrato);
    QCOMPARE(pagamento ? DescrizioneStatoPagamento(memorizzato) : DescrizioneIdoneita(memorizzato), mostrato);
}

void TestListe::settingsDefault()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QStringList colonne = {QStringLiteral("DEF_CRTANAMNESIFAMILIARE"),
                                 QStringLiteral("DEF_CRTANAMNESIFISIOLOGICA"),
                                 QStringLiteral("DEF_CRTINFORTUNI"),
                                 QStringLiteral("DEF_CRTINTERVENTICHIRURGICI"),
                                 QStringLiteral("DEF_CRTMALATTIERICOVERI"),
                                 QStringLiteral("DEF_CRTSINTOMIATTUALI"),
                                 QStringLiteral("DEF_CRTTERAPIEINATTO"),
                                 QStringLiteral("DEF_VMAPPARATOLOCOMOTORE"),
                                 QStringLiteral("DEF_VMAPPRESPIRATORIOTORACE"),
                                 QStringLiteral("DEF_VMAPPCARDIOCIRCOLATORIO"),
                                 QStringLiteral("DEF_VMORGANIGENITALIADDOME"),
                                 QStringLiteral("DEF_VMARTI")};
    // Each column its own text, but the fifth left NULL.
    for (int i = 0; i < colonne.size(); ++i)
        if (i != 4)
            QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET %1 = %2")
                                .arg(colonne.at(i), QuotaSQL(QStringLiteral("Testo %1\nnella norma, è così").arg(i))));
    TSettingsDefault s;
    // The field of the column left NULL is filled first, to show that the loader writes NULL over
    // it instead of keeping the old text.
    s.MalattieRicoveri = QStringLiteral("da sostituire");
    QVERIFY(CaricaSettingsDefault(s));
    // Same order as colonne, so index i compares each field with its column.
    const QList<QVariant> campi = {s.AnamnesiFamiliare,
                                   s.AnamnesiFisiologica,
                                   s.Infortuni,
                                   s.InterventiChirurgici,
                                   s.MalattieRicoveri,
                                   s.SintomiAttuali,
                                   s.TerapieInAtto,
                                   s.ApparatoLocomotore,
                                   s.ApparatoRespTorace,
                                   s.ApparatoCardiocircolatorio,
                                   s.OrganiGenitaliAddome,
                                   s.Arti};
    for (int i = 0; i < campi.size(); ++i) {
        // Index 4 is MalattieRicoveri, the column left NULL.
        if (i == 4)
            QVERIFY(campi.at(i).isNull());
        else
            QCOMPARE(campi.at(i).toString(), QStringLiteral("Testo %1\nnella norma, è così").arg(i));
    }
}

void TestListe::settingStampe_data()
{
    // Pasted into the SQL as it stands, so it carries its own quotes or is the word NULL.
    QTest::addColumn<QString>("pathDocumenti"); // SQL literal
    QTest::addColumn<QString>("prototipi");
    QTest::addColumn<QString>("documenti");
    QTest::addColumn<QString>("immagini");
    QTest::addColumn<int>("stampaReport");
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("excel");
    QTest::addColumn<bool>("diretta");
    QTest::addColumn<bool>("usaWord");
    QTest::addColumn<bool>("usaExcel");
    // The three paths are the Prototipi, Documenti and Immagini subfolders of PATHDOCUMENTI. A
    // trailing separator is not doubled, and an empty or NULL folder gives three empty paths.
    QTest::newRow("cartella") << QStringLiteral("'/dati'") << QStringLiteral("/dati/Prototipi")
                              << QStringLiteral("/dati/Documenti") << QStringLiteral("/dati/Immagini") << 1 << 1 << 1
                              << true << true << true;
    QTest::newRow("separatore finale") << QStringLiteral("'/opt/ergalon/'") << QStringLiteral("/opt/ergalon/Prototipi")
                                       << QStringLiteral("/opt/ergalon/Documenti")
                                       << QStringLiteral("/opt/ergalon/Immagini") << 0 << 0 << 0 << false << false
                                       << false;
    // In every row, only the value 1 turns a flag on: the "vuota" row gets usaExcel from
    // REPORT_EXCEL = 1, while the 2 values of the last row all give false.
    QTest::newRow("vuota") << QStringLiteral("''") << QString() << QString() << QString() << 0 << 0 << 1 << false
                           << false << true;
    QTest::newRow("nulla") << QStringLiteral("NULL") << QString() << QString() << QString() << 0 << 0 << 0 << false
                           << false << false;
    QTest::newRow("REPORT_WORD 2") << QStringLiteral("'/dati'") << QStringLiteral("/dati/Prototipi")
                                   << QStringLiteral("/dati/Documenti") << QStringLiteral("/dati/Immagini") << 2 << 2
                                   << 2 << false << false << false;
}

void TestListe::settingStampe()
{
    QFETCH(QString, pathDocumenti);
    QFETCH(QString, prototipi);
    QFETCH(QString, documenti);
    QFETCH(QString, immagini);
    QFETCH(int, stampaReport);
    QFETCH(int, word);
    QFETCH(int, excel);
    QFETCH(bool, diretta);
    QFETCH(bool, usaWord);
    QFETCH(bool, usaExcel);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // PATHPROTOTIPI is not where the templates are looked for.
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET PATHPROTOTIPI = '/altrove', PATHDOCUMENTI = %1, "
                                   "STAMPAREPORT = %2, NUMEROCOPIESTAMPA = 3, REPORT_WORD = %3, REPORT_EXCEL = %4")
                        .arg(pathDocumenti)
                        .arg(stampaReport)
                        .arg(word)
                        .arg(excel));
    TSettingStampe s;
    QVERIFY(CaricaSettingStampe(s));
    // PathPrototipi comes from PATHDOCUMENTI, whatever PATHPROTOTIPI holds.
    QCOMPARE(s.PathPrototipi, prototipi);
    QCOMPARE(s.PathDocumenti, documenti);
    QCOMPARE(s.PathImmagini, immagini);
    QCOMPARE(s.StampaDiretta, diretta);
    // NUMEROCOPIESTAMPA is 3 in every row and is read as given.
    QCOMPARE(s.NumeroCopie, 3);
    QCOMPARE(s.UtilizzaWord, usaWord);
    QCOMPARE(s.UtilizzaExcel, usaExcel);
}

void TestListe::settingStampeSeparatoreDoppio()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    // The start-up value: a folder with its trailing separator.
    const QString base = db.cartella() + u'/';
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = ") + QuotaSQL(base));
    TSettingStampe s;
    QVERIFY(CaricaSettingStampe(s));
    // Derived paths are joined without doubling the separator already ending the base.
    QCOMPARE(s.PathDocumenti, base + QStringLiteral("Documenti")); // shown in messages: no doubled separator
    // The folders can be made, written and found.
    for (const QString& cartella : {s.PathPrototipi, s.PathDocumenti, s.PathImmagini}) {
        QVERIFY(QDir().mkpath(cartella));
        QFile f(cartella + QStringLiteral("/prova.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QFile::exists(QDir::cleanPath(cartella) + QStringLiteral("/prova.txt")));
        // The path the loader gives and its cleaned form resolve to the same folder.
        QCOMPARE(QDir(cartella).canonicalPath(), QDir(QDir::cleanPath(cartella)).canonicalPath());
    }
    // Immagini is created directly inside the base folder, not one level deeper.
    QVERIFY(QFile::exists(db.cartella() + QStringLiteral("/Immagini/prova.txt")));
}

void TestListe::settingsRigaMancanteODoppia_data()
{
    QTest::addColumn<QString>("sql");
    // The two broken shapes of SETTINGS: no row at all, or a second row with ID 2 next to the
    // first.
    QTest::newRow("mancante") << QStringLiteral("DELETE FROM SETTINGS");
    QTest::newRow("doppia") << QStringLiteral("INSERT INTO SETTINGS (ID, PATHDOCUMENTI, STAMPAREPORT, "
                                              "NUMEROCOPIESTAMPA, DEF_VMARTI) VALUES (2, '/due', 1, 5, 'due')");
}

void TestListe::settingsRigaMancanteODoppia()
{
    QFETCH(QString, sql);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = '/uno', DEF_VMARTI = 'uno'"));
    QVERIFY_SQL(db, sql);
    // Both records are left as they were, quietly.
    TSettingStampe stampe;
    // With no row or two rows, the loader returns false, and every field ends empty, false or 0.
    QVERIFY(!CaricaSettingStampe(stampe));
    QCOMPARE(stampe.PathPrototipi, QString());
    QCOMPARE(stampe.PathDocumenti, QString());
    QCOMPARE(stampe.PathImmagini, QString());
    QCOMPARE(stampe.StampaDiretta, false);
    QCOMPARE(stampe.NumeroCopie, 0);
    QCOMPARE(stampe.UtilizzaWord, false);
    QCOMPARE(stampe.UtilizzaExcel, false);
    TSettingsDefault predefiniti;
    // Pre-set so the check below shows that a failed load overwrites nothing.
    predefiniti.Arti = QStringLiteral("già qui");
    QVERIFY(!CaricaSettingsDefault(predefiniti));
    QCOMPARE(predefiniti.Arti.toString(), QStringLiteral("già qui"));
    QVERIFY(predefiniti.AnamnesiFamiliare.isNull());
    // No message is shown. The failure is reported only by the return values.
    QCOMPARE(TestMessaggi::mostrati().size(), 0);
}

QTEST_MAIN(TestListe)
#include "tst_liste.moc"
