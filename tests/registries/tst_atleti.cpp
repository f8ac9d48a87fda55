// The athletes: the edit window through its real widgets (validation, what a save stores, the town lookups, the
// tax code and its note), the list and its search, and the record editor's add-athlete and add-club buttons.
#include "SupportoRegistri.h"
#include "data/Orologio.h"
#include "documents/Documenti.h"
#include "documents/PaginaDocumenti.h"
#include "records/GestioneCartella.h"
#include "records/Guida.h"
#include "registries/Atleti.h"
#include "registries/CodiceFiscale.h"
#include "registries/frmAtleta.h"
#include "registries/frmElencoAtleti.h"
#include "registries/frmSocieta.h"
#include "shell/ML_DTEdit.h"
#include "shell/UtilitaCombo.h"
#include "support/ProvaFinestre.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QTableWidget>

using namespace ProvaRegistri;
using namespace Qt::StringLiterals;

namespace {
const QString Salvataggio = u"Non è possibile salvare i dati : \r\n"_s;

// The fields every saved athlete needs.
void Anagrafica(QWidget* f, const QString& cognome, const QString& nome, const QString& nascita)
{
    Scrivi(f, "MLE_Cognome", cognome);
    Scrivi(f, "MLE_Nome", nome);
    Scrivi(f, "MLDTE_DataNascita", nascita);
}

// Types into a town field and leaves it with Tab (no town chosen from the list offered), as the user does.
void ScriviEdEsci(QWidget* f, const char* campo, const QString& testo)
{
    Scrivi(f, campo, testo);
    // While the list of towns is open the keys reach it first, as they do for the user.
    QWidget* lista = QApplication::activePopupWidget();
    QTest::keyClick(lista ? lista : Trova<QWidget>(f, campo), Qt::Key_Tab);
}

void Scegli(QWidget* f, const char* combo, const QString& testo)
{
    auto* c = Trova<QComboBox>(f, combo);
    c->setCurrentIndex(c->findText(testo));
}
} // namespace

class TestAtleti : public ProvaFinestre
{
    Q_OBJECT
public:
    TestAtleti() : ProvaFinestre(QDate(2024, 5, 17)) {}

private slots:
    void righeElenco_data();
    void righeElenco();
    void validazione();
    void nuovoAtleta();
    void cartellaDocumenti();
    void modificaAtleta();
    void comuneResidenza_data();
    void comuneResidenza();
    void comuneScelto();
    void comuneNascita_data();
    void comuneNascita();
    void codiceFiscale();
    void notaCodiceFiscale_data();
    void notaCodiceFiscale();
    void elencoLungo();
    void ricerca_data();
    void ricerca();
    void nuovoAtletaDallaCartella();
    void comuneNonCambiato();
    void invioCompletaCampo_data();
    void invioCompletaCampo();
    void codiceFiscaleIncompleto();
    void nuovoDallElenco();
    void nuovaSocietaDallaCartella();
};

void TestAtleti::righeElenco_data()
{
    QTest::addColumn<QStringList>("dati"); // town, province, nation or address
    QTest::addColumn<QString>("nascita");
    QTest::addColumn<QString>("residenza");
    QTest::newRow("tutto") << QStringList{u"ROMA"_s, u"RM"_s, u"ITALIA"_s} << u"ROMA (RM)"_s << u"ROMA (RM) ITALIA"_s;
    QTest::newRow("senza provincia") << QStringList{u"PARIGI"_s, QString(), u"FRANCIA"_s} << u"PARIGI"_s
                                     << u"PARIGI FRANCIA"_s;
    QTest::newRow("senza comune") << QStringList{QString(), u"RM"_s, u"FRANCIA"_s} << u"FRANCIA"_s << u" FRANCIA"_s;
    QTest::newRow("niente") << QStringList{QString(), QString(), QString()} << QString() << QString();
}

// The list's birth place and residence (the third value is the nation for the one and the address for the other).
void TestAtleti::righeElenco()
{
    QFETCH(QStringList, dati);
    QFETCH(QString, nascita);
    QFETCH(QString, residenza);
    QCOMPARE(LuogoNascitaAtleta(dati[0], dati[1], dati[2]), nascita);
    QCOMPARE(ResidenzaAtleta(dati[0], dati[1], dati[2]), residenza);
}

// Saving with nothing typed: one message, the three missing fields in order; nothing written.
void TestAtleti::validazione()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    FinestraModale<TF_Atleta> finestra([](TF_Atleta* f) {
        QCOMPARE(f->windowTitle(), u"Atleta"_s);
        Clic(f, "PSB_Salva");
        QVERIFY(f->isVisible());
        f->reject();
    });
    int id = 0;
    QVERIFY(!ApriAtleta(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(TestMessaggi::testi(), QStringList{Salvataggio + u"Cognome non valorizzato.\r\nNome non valorizzato.\r\n"
                                                              u"Data nascita non valorizzata.\r\n"_s});
    QCOMPARE(db.conta(u"SELECT COUNT(*) FROM ATLETI"_s), 0);
}

// A new athlete with an apostrophe in the surname and no sex, document or health authority: stored as typed, with
// '' / 'Nullo' / 0, under the key the sequence gives; the window reopened on it shows it unchanged.
void TestAtleti::nuovoAtleta()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO ASL (ID, DESCRIZIONE) VALUES (3, 'ASL 3')"_s);
    FinestraModale<TF_Atleta> finestra([](TF_Atleta* f) {
        Anagrafica(f, u"d'angelo"_s, u"gianfranco"_s, u"09/07/1975"_s);
        QCOMPARE(Testo(f, "MLE_Cognome"), u"D'ANGELO"_s);
        Scrivi(f, "MLE_IndRes", u"Via dell'Arena 1"_s);
        Clic(f, "PSB_Salva");
    });
    int id = 0;
    QVERIFY(ApriAtleta(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(TestMessaggi::testi(), QStringList());
    QCOMPARE(id, 1);
    const QList<QVariantList> righe =
        db.righe(u"SELECT ID, COGNOME, NOME, SESSOSTRING, DOCUMENTOSTRING, ASL_ID, DATANASCITA, INDIRIZZO, "
                 u"NAZIONENASCITA, DISABILE FROM ATLETI"_s);
    QCOMPARE(righe.size(), 1);
    QCOMPARE(righe[0].mid(0, 6), (QVariantList{1, u"D'ANGELO"_s, u"GIANFRANCO"_s, QString(), u"Nullo"_s, 0}));
    QCOMPARE(righe[0][6].toDate(), QDate(1975, 7, 9));
    QCOMPARE(righe[0][7].toString(), u"Via dell'Arena 1"_s);
    QCOMPARE(righe[0][8].toString(), QString());
    QCOMPARE(righe[0][9].toInt(), 0);

    // A key taken is never given again, not even after the athlete is deleted.
    QVERIFY_SQL(db, u"DELETE FROM ATLETI"_s);
    FinestraModale<TF_Atleta> seconda([](TF_Atleta* f) {
        Anagrafica(f, u"ROSSI"_s, u"MARIO"_s, u"01/01/1980"_s);
        Clic(f, "PSB_Salva");
    });
    QVERIFY(ApriAtleta(tstrInsert, id));
    ATTENDI_FINESTRA(seconda);
    QCOMPARE(id, 2);
}

// A new athlete gets a documents folder under the documents root, whatever the name holds.
void TestAtleti::cartellaDocumenti()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET PATHDOCUMENTI = "_s + QuotaSQL(db.cartella()));
    FinestraModale<TF_Atleta> finestra([](TF_Atleta* f) {
        Anagrafica(f, u"../../ROSSI"_s, u"MARIO/X"_s, u"01/01/1980"_s);
        Clic(f, "PSB_Salva");
    });
    int id = 0;
    QVERIFY(ApriAtleta(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(TestMessaggi::testi(), QStringList());
    const QDir atleti(CartellaAtleti(PathDocumentiImpostato()));
    QVERIFY(atleti.absolutePath().startsWith(QDir(db.cartella()).absolutePath() + u'/'));
    QCOMPARE(atleti.entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{NomeCartellaAtleta(u"../../ROSSI"_s, u"MARIO/X"_s, QDate(1980, 1, 1))});
    QCOMPARE(QDir(db.cartella()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             (QStringList{u"Documenti"_s, u"Ergalon.fdb"_s}));
}

// Every field stored and loaded back; sex and nation are matched without regard to case.
void TestAtleti::modificaAtleta()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO ASL (ID, DESCRIZIONE) VALUES (3, 'ASL 3')"_s);
    QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, NAZIONENASCITA, "
                    u"COMUNENASCITA, PROVINCIANASCITA, CODICEFISCALE, COMUNERESIDENZA, PROVINCIARESIDENZA, "
                    u"CAPRESIDENZA, INDIRIZZO, DOCUMENTOSTRING, NUMERODOCUMENTO, TELEFONO, CELLULARE, EMAIL, "
                    u"DISABILE, ASL_ID, NOTE) VALUES (7, 'D''ANGELO', 'GIANFRANCO', 'maschile', '07/09/1975', "
                    u"'italia', 'MILANO', 'MI', 'DNGGFR75L09F205L', 'PADOVA', 'PD', '35121', 'Via Roma 1', "
                    u"'CartaIdentita', 'AB123', '049', '333', 'g@x.it', 1, 3, 'Nota')"_s);
    FinestraModale<TF_Atleta> finestra([](TF_Atleta* f) {
        QCOMPARE(Testo(f, "MLE_Cognome"), u"D'ANGELO"_s);
        QCOMPARE(Testo(f, "MLCB_Sesso"), u"Maschile"_s);
        QCOMPARE(Testo(f, "MLCB_NazNas"), u"ITALIA"_s);
        QCOMPARE(Testo(f, "MLCB_TipDoc"), u"Carta Identità"_s);
        QCOMPARE(Testo(f, "MLCB_Asl"), u"ASL 3"_s);
        QCOMPARE(Trova<QLabel>(f, "L_NotaCodFis")->text(), QString());
        Scrivi(f, "MLE_Nome", u"gian franco"_s);
        Clic(f, "PSB_Salva");
    });
    int id = 7;
    QVERIFY(ApriAtleta(tstrModify, id));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(id, 7);
    QCOMPARE(db.righe(u"SELECT COGNOME, NOME, SESSOSTRING, NAZIONENASCITA, DOCUMENTOSTRING, DISABILE, ASL_ID, "
                      u"CAPRESIDENZA, NOTE FROM ATLETI"_s),
             (QList<QVariantList>{{u"D'ANGELO"_s, u"GIAN FRANCO"_s, u"Maschile"_s, u"ITALIA"_s, u"CartaIdentita"_s, 1,
                                   3, u"35121"_s, u"Nota"_s}}));
}

void TestAtleti::comuneResidenza_data()
{
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia"); // typed before
    QTest::addColumn<QString>("atteso");    // town, province and postcode after leaving the town
    QTest::newRow("sconosciuto svuota") << u"ATLANTIDE"_s << u"PD"_s << u"ATLANTIDE||"_s;
    // A city with a postcode per district: the one typed is not one of its own, so none is left.
    QTest::newRow("grafia libera") << u"reggio nell emilia"_s << QString() << u"REGGIO NELL'EMILIA|RE|"_s;
    QTest::newRow("omonimi, la provincia scelta") << u"castro"_s << u"LE"_s << u"CASTRO|LE|73030"_s;
    QTest::newRow("omonimi senza provincia") << u"castro"_s << QString() << u"CASTRO||"_s;
    QTest::newRow("provincia di un altro comune") << u"abano terme"_s << u"RM"_s << u"ABANO TERME|PD|35031"_s;
    QTest::newRow("soppresso non vale per la residenza") << u"abano bagni"_s << QString() << u"ABANO BAGNI||"_s;
}

void TestAtleti::comuneResidenza()
{
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString letto;
    FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
        Scrivi(f, "MLE_PrvRes", provincia);
        Scrivi(f, "MLE_CapRes", u"00000"_s);
        ScriviEdEsci(f, "MLE_ComRes", comune);
        letto = Testo(f, "MLE_ComRes") + u'|' + Testo(f, "MLE_PrvRes") + u'|' + Testo(f, "MLE_CapRes");
        f->done(QDialog::Rejected);
    });
    int id = 0;
    ApriAtleta(tstrInsert, id);
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(letto, atteso);
}

// A town of two chosen from the list (Enter, or Tab as the user leaves the field) keeps its province when the field is
// left (the lookup prefers it).
void TestAtleti::comuneScelto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Tab}) {
        QString letto;
        FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
            Scrivi(f, "MLE_ComRes", u"castro"_s);
            QWidget* lista = QApplication::activePopupWidget();
            QVERIFY(lista);
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, tasto);
            if (tasto == Qt::Key_Return)
                QTest::keyClick(Trova<QWidget>(f, "MLE_ComRes"), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), u"MLE_PrvRes"_s);
            letto = Testo(f, "MLE_ComRes") + u'|' + Testo(f, "MLE_PrvRes") + u'|' + Testo(f, "MLE_CapRes");
            f->done(QDialog::Rejected);
        });
        int id = 0;
        ApriAtleta(tstrInsert, id);
        ATTENDI_FINESTRA(finestra);
        QCOMPARE(letto, u"CASTRO|LE|73030"_s);
    }
}

void TestAtleti::comuneNascita_data()
{
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("atteso"); // town, province, nation
    QTest::newRow("accento come apostrofo") << u"paterno'"_s << QString() << u"PATERNÒ|CT|ITALIA"_s;
    QTest::newRow("soppresso, omonimo di un attuale") << u"paterno"_s << u"AN"_s << u"PATERNO|AN|ITALIA"_s;
    QTest::newRow("sconosciuto") << u"parigi"_s << u"PD"_s << u"PARIGI||ITALIA"_s;
    QTest::newRow("vuoto") << QString() << u"PD"_s << u"||FRANCIA"_s;
}

// Leaving the birth town: the town's province (former towns too), none for an unknown town, and ITALIA as the
// nation whenever a town is written.
void TestAtleti::comuneNascita()
{
    QFETCH(QString, comune);
    QFETCH(QString, provincia);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString letto;
    FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
        Scegli(f, "MLCB_NazNas", u"FRANCIA"_s);
        Scrivi(f, "MLE_PrvNas", provincia);
        ScriviEdEsci(f, "MLE_ComNas", comune);
        letto = Testo(f, "MLE_ComNas") + u'|' + Testo(f, "MLE_PrvNas") + u'|' + Testo(f, "MLCB_NazNas");
        f->done(QDialog::Rejected);
    });
    int id = 0;
    ApriAtleta(tstrInsert, id);
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(letto, atteso);
}

// The tax-code button: the missing data named first, then the code with "*" where they are missing; once the
// data are complete, the full code (a town that has merged since keeps its own code).
void TestAtleti::codiceFiscale()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QStringList codici;
    FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
        Scrivi(f, "MLE_Cognome", u"ROSSI"_s);
        Clic(f, "PBB_CalcolaCF");
        codici << Testo(f, "MLE_CodFis");
        Scrivi(f, "MLE_Nome", u"MARIO"_s);
        Scegli(f, "MLCB_Sesso", u"Maschile"_s);
        Scrivi(f, "MLDTE_DataNascita", u"01/01/1980"_s);
        Scrivi(f, "MLE_PrvNas", u"AN"_s);
        ScriviEdEsci(f, "MLE_ComNas", u"paterno"_s);
        Clic(f, "PBB_CalcolaCF");
        codici << Testo(f, "MLE_CodFis") << Trova<QLabel>(f, "L_NotaCodFis")->text();
        f->done(QDialog::Rejected);
    });
    int id = 0;
    ApriAtleta(tstrInsert, id);
    ATTENDI_FINESTRA(finestra);
    // Never a code with placeholders: the field keeps what it had until the data are complete.
    QCOMPARE(codici, (QStringList{QString(), u"RSSMRA80A01G369O"_s, QString()}));
    QCOMPARE(TestMessaggi::testi(),
             QStringList{u"ATTENZIONE! I seguenti campi per il calcolo del codice fiscale non sono impostati:\r\n\r\n"
                         u"NOME\r\nSESSO\r\nCOMUNE NASCITA\r\nDATA NASCITA\r\n"_s});
}

void TestAtleti::notaCodiceFiscale_data()
{
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("nota");
    QTest::newRow("giusto") << u"RSSMRA80A01H501U"_s << QString();
    QTest::newRow("omocodia") << u"RSSMRA80A01H50MM"_s << QString();
    QTest::newRow("controllo errato") << u"RSSMRA80A01H501V"_s << u"Carattere di controllo errato: atteso U."_s;
    QTest::newRow("di un altro") << u"BNCLCU80A01H501Q"_s
                                 << u"Non corrisponde ai dati anagrafici (calcolato RSSMRA80A01H501U)."_s;
}

// The note beside a typed tax code; the code is saved whatever the note says.
void TestAtleti::notaCodiceFiscale()
{
    QFETCH(QString, codice);
    QFETCH(QString, nota);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString letta;
    FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
        Anagrafica(f, u"ROSSI"_s, u"MARIO"_s, u"01/01/1980"_s);
        Scegli(f, "MLCB_Sesso", u"Maschile"_s);
        ScriviEdEsci(f, "MLE_ComNas", u"ROMA"_s);
        Scrivi(f, "MLE_CodFis", codice);
        letta = Trova<QLabel>(f, "L_NotaCodFis")->text();
        // A code of a wrong form is saved once the user confirms it.
        if (!DifettoCodiceFiscale(codice).isEmpty())
            TestMessaggi::rispondi(IDB_SI);
        Clic(f, "PSB_Salva");
    });
    int id = 0;
    QVERIFY(ApriAtleta(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(letta, nota);
    QCOMPARE(db.valore(u"SELECT CODICEFISCALE FROM ATLETI"_s).toString(), codice);
}

void TestAtleti::ricerca_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("nominativi");
    QTest::newRow("il blank vale un carattere") << u"DE LUCA"_s << QStringList{u"DE LUCA ANNA"_s, u"DEXLUCA PIO"_s};
    QTest::newRow("dentro il nome") << u"LUCA A"_s << QStringList{u"DE LUCA ANNA"_s};
    QTest::newRow("nessuno") << u"ZZZ"_s << QStringList();
}

// The list: rows sorted by name with their texts, and the search narrowing them as the text is typed.
void TestAtleti::ricerca()
{
    QFETCH(QString, testo);
    QFETCH(QStringList, nominativi);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QStringList atleti = {
        u"(1, 'DE LUCA', 'ANNA', '03/02/1990', 'ROMA', 'RM', '', 'PADOVA', 'PD', 'VIA ROMA 1')"_s,
        u"(2, 'DEXLUCA', 'PIO', '03/02/1991', '', '', 'FRANCIA', '', '', '')"_s,
        u"(3, 'ROSSI', 'MARIO', '03/02/1992', '', '', '', '', '', 'VIA PO 2')"_s,
        u"(4, 'D''E LUCA', 'X', '03/02/1993', '', '', '', '', '', '')"_s};
    for (const QString& a : atleti)
        QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, "
                        u"NAZIONENASCITA, COMUNERESIDENZA, PROVINCIARESIDENZA, INDIRIZZO) VALUES "_s +
                            a);
    TF_ElencoAtleti elenco;
    QVERIFY(elenco.CaricaGriglia());
    elenco.show();
    QCOMPARE(elenco.windowTitle(), u"Elenco Atleti"_s);
    auto* griglia = Trova<QTableView>(&elenco, "ASG_Atleti");
    QCOMPARE(Righe(griglia),
             (QStringList{u"D'E LUCA X|02/03/1993||"_s, u"DE LUCA ANNA|02/03/1990|ROMA (RM)|PADOVA (PD) VIA ROMA 1"_s,
                          u"DEXLUCA PIO|02/03/1991|FRANCIA|"_s, u"ROSSI MARIO|02/03/1992|| VIA PO 2"_s}));
    Scrivi(&elenco, "MLE_Ricerca", testo);
    QTest::keyClick(Trova<QWidget>(&elenco, "MLE_Ricerca"), Qt::Key_Return);
    QStringList mostrati;
    for (const QString& r : Righe(griglia))
        if (!r.section(u'|', 0, 0).isEmpty())
            mostrati << r.section(u'|', 0, 0);
    std::sort(nominativi.begin(), nominativi.end());
    mostrati.sort();
    QCOMPARE(mostrati, nominativi);
    elenco.close();
}

// A long list shows its first rows at once and takes the others while in use: a search typed meanwhile applies to
// them as they come, and "Modifica" first takes them all.
void TestAtleti::elencoLungo()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    for (int i = 1; i <= 350; ++i)
        QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA) VALUES (%1, 'ATLETA', '%2', "
                        u"'01/01/2000')"_s.arg(i)
                            .arg(i, 3, 10, QLatin1Char('0')));
    TF_ElencoAtleti elenco;
    QAbstractItemModelTester tester(elenco.modello(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(elenco.CaricaGriglia());
    QVERIFY(elenco.InCaricamento());
    QVERIFY(elenco.modello()->rowCount() < 350);
    elenco.show();
    Scrivi(&elenco, "MLE_Ricerca", u"A 3"_s);
    QTRY_VERIFY(!elenco.InCaricamento());
    QCOMPARE(elenco.modello()->rowCount(), 51); // 300 ... 350
    QCOMPARE(elenco.modello()->index(50, 0).data().toString(), u"ATLETA 350"_s);
    Scrivi(&elenco, "MLE_Ricerca", QString());
    QCOMPARE(elenco.modello()->rowCount(), 350);

    // Loaded again, and "Modifica" on the current row before the rest has come.
    QVERIFY(elenco.CaricaGriglia());
    QVERIFY(elenco.InCaricamento());
    FinestraModale<TF_Atleta> scheda([](TF_Atleta* f) { f->reject(); });
    Clic(&elenco, "PSB_Modifica");
    ATTENDI_FINESTRA(scheda);
    QVERIFY(!elenco.InCaricamento());
    QCOMPARE(elenco.modello()->rowCount(), 350);
    elenco.close();
}

// "+" beside the athlete: the new athlete, saved, is the record's athlete; the documents shown are his (none), the
// focus goes on from the field after the button, and a new record cancelled leaves no documents folder.
void TestAtleti::nuovoAtletaDallaCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"UPDATE SETTINGS SET PATHDOCUMENTI = "_s + QuotaSQL(db.cartella()));
    QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA) VALUES (1, 'ROSSI', 'MARIO', "
                    u"'Maschile', '01/01/1980')"_s);
    const QString atleti = CartellaAtleti(PathDocumentiImpostato());
    int scelto = -1;
    bool femminili = false;
    QStringList documenti;
    QString fuoco;
    FinestraModale<TF_Atleta> atleta(
        [](TF_Atleta* f) {
            Anagrafica(f, u"VERDI"_s, u"ANNA"_s, u"02/02/2002"_s);
            Scegli(f, "MLCB_Sesso", u"Femminile"_s);
            Clic(f, "PSB_Salva");
        },
        QString(), true);
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        // ROSSI's document for this record, shown while he is the athlete.
        const QString cartellaRossi = atleti + NomeCartellaAtleta(u"ROSSI"_s, u"MARIO"_s, QDate(1980, 1, 1)) + u'/' +
                                      NomeCartellaVisita(Testo(f, "MLE_Numero").toInt(), Testo(f, "MLE_Anno").toInt());
        QVERIFY(QDir().mkpath(cartellaRossi));
        QFile referto(cartellaRossi + u"/referto.pdf"_s);
        QVERIFY(referto.open(QIODevice::WriteOnly));
        referto.close();
        const auto primoDocumento = [f] {
            const QTableWidgetItem* voce = f->documenti()->griglia()->item(0, 0);
            return voce ? voce->text() : QString();
        };
        QVERIFY(ScegliId(Trova<QComboBox>(f, "MLCB_Atleta"), 1));
        documenti << primoDocumento();
        Clic(f, "PBB_AddAtleta");
        scelto = GetIdCombo(Trova<QComboBox>(f, "MLCB_Atleta"));
        femminili = Trova<QWidget>(f, "MLCB_Menarca")->isEnabled();
        documenti << primoDocumento();
        for (QWidget* w = f->focusWidget(); w && fuoco.isEmpty(); w = w->parentWidget())
            fuoco = w->objectName();
        f->done(QDialog::Rejected);
    });
    int a = 0, n = 0;
    ApriCartella(tstrInsert, a, n);
    ATTENDI_FINESTRA(editor);
    QCOMPARE(atleta.volte(), 1);
    QCOMPARE(scelto, db.valore(u"SELECT ID FROM ATLETI WHERE COGNOME = 'VERDI'"_s).toInt());
    QVERIFY(scelto > 1);
    QVERIFY(femminili);
    QCOMPARE(documenti, (QStringList{u"referto"_s, QString()}));
    QCOMPARE(fuoco, u"MLCB_Societa"_s);
    // The new athlete's folder, made when he was saved, holds no folder of the record that was cancelled.
    const QDir verdi(atleti + NomeCartellaAtleta(u"VERDI"_s, u"ANNA"_s, QDate(2002, 2, 2)));
    QVERIFY(verdi.exists());
    QVERIFY(verdi.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// "+" beside the club: the new club is added to the list and chosen.
void TestAtleti::nuovaSocietaDallaCartella()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QString scelta;
    FinestraModale<TF_Societa> societa(
        [](TF_Societa* f) {
            Scrivi(f, "MLE_RagioneSociale", u"A.S.D. NUOVA"_s);
            Clic(f, "PSB_Salva");
        },
        QString(), true);
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        Clic(f, "PBB_AddSocieta");
        auto* combo = Trova<QComboBox>(f, "MLCB_Societa");
        scelta = combo->currentText() + u'|' + QString::number(GetIdCombo(combo));
        f->done(QDialog::Rejected);
    });
    int a = 0, n = 0;
    ApriCartella(tstrInsert, a, n);
    ATTENDI_FINESTRA(editor);
    QCOMPARE(societa.volte(), 1);
    QCOMPARE(scelta, u"A.S.D. NUOVA|"_s + db.valore(u"SELECT ID FROM SOCIETA"_s).toString());
}

// Tabbing through the towns of a stored athlete changes nothing: a birth abroad keeps its province and nation, a city
// its district's postcode; the same city typed again keeps it too.
void TestAtleti::comuneNonCambiato()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, "
                    u"NAZIONENASCITA, COMUNERESIDENZA, PROVINCIARESIDENZA, CAPRESIDENZA) VALUES (1, 'DUPONT', 'JEAN', "
                    u"'01/01/1990', 'PARIGI', 'EE', 'FRANCIA', 'MILANO', 'MI', '20135')"_s);
    const QString sql = u"SELECT COMUNENASCITA, PROVINCIANASCITA, NAZIONENASCITA, COMUNERESIDENZA, "
                        u"PROVINCIARESIDENZA, CAPRESIDENZA FROM ATLETI"_s;
    const QList<QVariantList> prima = db.righe(sql);
    FinestraModale<TF_Atleta> finestra([](TF_Atleta* f) {
        for (const char* campo : {"MLE_ComNas", "MLE_ComRes"}) {
            Trova<QWidget>(f, campo)->setFocus();
            Tasto(Qt::Key_Tab);
        }
        QCOMPARE(Testo(f, "MLE_PrvNas") + Testo(f, "MLCB_NazNas") + Testo(f, "MLE_CapRes"), u"EEFRANCIA20135"_s);
        ScriviEdEsci(f, "MLE_ComRes", u"milano"_s);
        QCOMPARE(Testo(f, "MLE_ComRes") + Testo(f, "MLE_CapRes"), u"MILANO20135"_s);
        Clic(f, "PSB_Salva");
    });
    int id = 1;
    QVERIFY(ApriAtleta(tstrModify, id));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(db.righe(sql), prima);
}

void TestAtleti::invioCompletaCampo_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("comune");
    QTest::addColumn<QString>("colonne");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("residenza") << u"MLE_ComRes"_s << u"ABANO TERME"_s
                               << u"COMUNERESIDENZA, PROVINCIARESIDENZA, CAPRESIDENZA"_s << u"ABANO TERME|PD|35031"_s;
    QTest::newRow("nascita") << u"MLE_ComNas"_s << u"ABANO TERME"_s
                             << u"COMUNENASCITA, PROVINCIANASCITA, NAZIONENASCITA"_s << u"ABANO TERME|PD|ITALIA"_s;
}

// Enter in a town field saves what leaving it gives: the town's province, postcode and nation, never the old ones.
void TestAtleti::invioCompletaCampo()
{
    QFETCH(QString, campo);
    QFETCH(QString, comune);
    QFETCH(QString, colonne);
    QFETCH(QString, atteso);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, "
                    u"NAZIONENASCITA, COMUNERESIDENZA, PROVINCIARESIDENZA, CAPRESIDENZA) VALUES (1, 'ROSSI', 'ANNA', "
                    u"'01/01/1990', '', '', '', 'ROMA', 'RM', '00118')"_s);
    FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
        Scrivi(f, campo.toLatin1().constData(), comune);
        // The towns offered close first, as the user's Escape does; the Enter then reaches the window.
        if (QWidget* lista = QApplication::activePopupWidget())
            QTest::keyClick(lista, Qt::Key_Escape);
        Tasto(Qt::Key_Return);
        QVERIFY(!f->isVisible());
    });
    int id = 1;
    QVERIFY(ApriAtleta(tstrModify, id));
    ATTENDI_FINESTRA(finestra);
    QStringList letti;
    for (const QVariant& v : db.righe(u"SELECT "_s + colonne + u" FROM ATLETI"_s).value(0))
        letti << v.toString();
    QCOMPARE(letti.join(u'|'), atteso);
}

// A birth town that gives no code (a former town of two provinces): the button names the province as missing and
// writes no code with placeholders; one typed so is saved only when the user confirms it ("No" first), and the
// list marks it.
void TestAtleti::codiceFiscaleIncompleto()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    const QString domanda = u"Il codice fiscale RSSMRA80A01****X non è valido: Codice fiscale non valido.\r\nSarebbe "
                            u"stampato così su certificati e ricevute.\r\nSalvare comunque?"_s;
    FinestraModale<TF_Atleta> finestra([&](TF_Atleta* f) {
        Anagrafica(f, u"ROSSI"_s, u"MARIO"_s, u"01/01/1980"_s);
        Scegli(f, "MLCB_Sesso", u"Maschile"_s);
        Scrivi(f, "MLE_ComNas", u"abbadia"_s);
        // The list is wide enough for the longest line, a former town's included.
        QAbstractItemView* lista = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        QVERIFY(lista);
        for (int r = 0; r < lista->model()->rowCount(); ++r)
            QVERIFY(lista->width() >
                    lista->fontMetrics().horizontalAdvance(lista->model()->index(r, 0).data().toString()));
        QTest::keyClick(lista, Qt::Key_Tab);
        QCOMPARE(Testo(f, "MLE_ComNas") + u'|' + Testo(f, "MLE_PrvNas"), u"ABBADIA|"_s);
        Clic(f, "PBB_CalcolaCF");
        QCOMPARE(Testo(f, "MLE_CodFis"), QString());
        Scrivi(f, "MLE_CodFis", u"RSSMRA80A01****X"_s);
        Clic(f, "PSB_Salva");
        QVERIFY(f->isVisible());
        TestMessaggi::rispondi(IDB_SI);
        Clic(f, "PSB_Salva");
    });
    int id = 0;
    QVERIFY(ApriAtleta(tstrInsert, id));
    ATTENDI_FINESTRA(finestra);
    const QList<TestMessaggi::Mostrato> mostrati = TestMessaggi::mostrati();
    QCOMPARE(TestMessaggi::testi(),
             (QStringList{u"ATTENZIONE! I seguenti campi per il calcolo del codice fiscale non sono impostati:\r\n\r\n"
                          u"PROVINCIA NASCITA (più comuni si chiamano ABBADIA: indicare la provincia)\r\n"_s,
                          domanda, domanda}));
    QCOMPARE(mostrati.at(1).bottoni, (QStringList{DidascaliaBottone(IDB_NO), DidascaliaBottone(IDB_SI)}));
    QCOMPARE(db.valore(u"SELECT CODICEFISCALE FROM ATLETI"_s).toString(), u"RSSMRA80A01****X"_s);

    TF_ElencoAtleti elenco;
    QVERIFY(elenco.CaricaGriglia());
    const QModelIndex riga = elenco.modello()->index(0, 0);
    QCOMPARE(riga.data(Qt::ToolTipRole).toString(), u"Codice fiscale RSSMRA80A01****X: Codice fiscale non valido."_s);
    QVERIFY(riga.data(Qt::ForegroundRole).isValid());
}

// "&Nuovo" in the list: the athlete saved is added and is the current row.
void TestAtleti::nuovoDallElenco()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, u"INSERT INTO ATLETI (ID, COGNOME, NOME, DATANASCITA, CODICEFISCALE) VALUES (1, 'ROSSI', "
                    u"'MARIO', '01/01/1980', 'RSSMRA80A01G369O')"_s);
    FinestraModale<TF_Atleta> scheda([](TF_Atleta* f) {
        Anagrafica(f, u"BIANCHI"_s, u"ANNA"_s, u"02/02/2002"_s);
        QVERIFY(Mnemonico("PSB_Salva", u'S'));
    });
    QString corrente;
    QVariant segnata;
    FinestraModale<TF_ElencoAtleti> elenco([&](TF_ElencoAtleti* f) {
        QVERIFY(Mnemonico("PSB_Nuovo", u'N'));
        corrente = RigaCorrente(f->griglia());
        segnata = f->modello()->index(1, 0).data(Qt::ForegroundRole);
        Tasto(Qt::Key_Escape);
    });
    ApriElencoAtleti();
    ATTENDI_FINESTRA(elenco);
    QVERIFY(scheda.eseguita());
    QCOMPARE(corrente, u"BIANCHI ANNA|02/02/2002||"_s);
    QVERIFY(!segnata.isValid()); // a well-formed code is not marked
}

QTEST_MAIN(TestAtleti)
#include "tst_atleti.moc"
