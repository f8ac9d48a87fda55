// The print run from the record editor: the selection window, the PDFs in the record's folder, the files opened.
#include "data/Sessione.h"
#include "documents/Documenti.h"
#include "printing/DocumentoOdt.h"
#include "printing/Modelli.h"
#include "printing/SelezionaStampe.h"
#include "printing/StampaCartella.h"
#include "records/Guida.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"
#include "support/LetturaDocumenti.h"
#include "support/LibreOfficeFinto.h"
#include "support/ProvaFinestre.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>

class TestStampaCartella : public ProvaFinestre
{
    Q_OBJECT
public:
    TestStampaCartella() : ProvaFinestre(QDate(2024, 5, 17)) {}

private slots:
    void cleanup();
    void selezione();
    void selezioneDelGiudizio_data();
    void selezioneDelGiudizio();
    void stampaDallaCartella_data();
    void stampaDallaCartella();
    void certificatoDaConfermare_data();
    void certificatoDaConfermare();
};

namespace {
template <typename T> T* Campo(QWidget* f, const char* nome)
{
    return f->findChild<T*>(QString::fromLatin1(nome));
}

void Clicca(QWidget* f, const char* nome)
{
    auto* b = Campo<QAbstractButton>(f, nome);
    QVERIFY2(b, nome);
    b->click();
}

// Who prints on the word processor's route.
enum TProgrammaStampa
{
    tpsInstallato,    // LibreOffice as installed (or not) on this machine
    tpsMancante,      // none
    tpsFinto,         // a stand-in that prints at once
    tpsFintoAnnullato // a stand-in that never ends, stopped with "Annulla"
};

QStringList Scelte(const QList<TObjSelezioneStampe>& lista)
{
    QStringList s;
    for (const TObjSelezioneStampe& o : lista)
        s << QStringLiteral("%1:%2").arg(int(o.prototipo)).arg(o.nr_copie);
    return s;
}
} // namespace

void TestStampaCartella::cleanup()
{
    ImpostaApriFile(nullptr);
    ImpostaProgrammaLibreOffice(nullptr);
    ProvaFinestre::cleanup();
}

// The defaults for a fit athlete (clinical file and competitive fitness checked, the configured copies), a further
// document checked by the user, a copies cell that is not a number, and "Annulla".
void TestStampaCartella::selezione()
{
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET NUMEROCOPIESTAMPA = 2"));
    FinestraModale<TF_SelezionaStampe> finestra([&](TF_SelezionaStampe* f) {
        QCOMPARE(f->windowTitle(), QStringLiteral("Seleziona Stampe"));
        QTableWidget* g = f->ASG_Stampe;
        QCOMPARE(g->rowCount(), 5);
        QStringList righe;
        for (int r = 0; r < g->rowCount(); ++r)
            righe << QStringLiteral("%1|%2|%3")
                         .arg(g->item(r, 0)->checkState() == Qt::Checked ? QStringLiteral("X") : QString(),
                              g->item(r, 1)->text(), g->item(r, 2)->text());
        QCOMPARE(righe,
                 QStringList(
                     {QStringLiteral("X|Cartella sanitaria|2"), QStringLiteral("X|Certificato idoneità agonistica|2"),
                      QStringLiteral("|Certificato non idoneità agonistica|2"),
                      QStringLiteral("|Certificato idoneità non agonistica|2"), QStringLiteral("|Ricevuta|2")}));
        QVERIFY(!(g->item(0, 1)->flags() & Qt::ItemIsEditable));
        g->item(4, 0)->setCheckState(Qt::Checked);
        g->item(1, 2)->setText(QStringLiteral("3"));
        g->item(4, 2)->setText(QStringLiteral("due"));
        Clicca(f, "PSB_Conferma");
    });
    QList<TObjSelezioneStampe> scelte;
    QVERIFY(ScegliStampe(scelte, nullptr, QStringLiteral("Idoneo")));
    ATTENDI_FINESTRA(finestra);
    QCOMPARE(Scelte(scelte), QStringList({QStringLiteral("0:2"), QStringLiteral("1:3"), QStringLiteral("4:0")}));

    FinestraModale<TF_SelezionaStampe> annullata([&](TF_SelezionaStampe* f) { Clicca(f, "PSB_Annulla"); });
    QVERIFY(!ScegliStampe(scelte));
    ATTENDI_FINESTRA(annullata);
}

void TestStampaCartella::selezioneDelGiudizio_data()
{
    QTest::addColumn<QString>("idoneita");
    QTest::addColumn<QString>("proposti");  // the rows checked when the window opens
    QTest::addColumn<int>("scelto");        // a certificate the user adds
    QTest::addColumn<QString>("contrasto"); // part of the refusal; empty when it is accepted
    const int ag = tproIdoneitaAgonistica, nonIdo = tproNonIdoneitaAgonistica, nonAg = tproIdoneitaNonAgonistica;
    QTest::newRow("idoneo") << QStringLiteral("Idoneo") << QStringLiteral("XX---") << nonAg << QString();
    QTest::newRow("idoneo, non idoneità")
        << QStringLiteral("Idoneo") << QStringLiteral("XX---") << nonIdo
        << QStringLiteral("\"Certificato non idoneità agonistica\" non può essere "
                          "stampato: contraddice il giudizio della cartella, \"Idoneo\"");
    QTest::newRow("non idoneo") << QStringLiteral("Non Idoneo") << QStringLiteral("X-X--") << nonIdo << QString();
    QTest::newRow("non idoneo, idoneità")
        << QStringLiteral("Non Idoneo") << QStringLiteral("X-X--") << ag
        << QStringLiteral("\"Certificato idoneità agonistica\" non può essere stampato: contraddice il giudizio della "
                          "cartella, \"Non Idoneo\"");
    QTest::newRow("non idoneo, non agonistica")
        << QStringLiteral("Non Idoneo") << QStringLiteral("X-X--") << nonAg << QStringLiteral("\"Non Idoneo\"");
    QTest::newRow("sospeso") << QStringLiteral("Sospeso") << QStringLiteral("X----") << ag
                             << QStringLiteral("contraddice il giudizio della cartella, \"Sospeso\"");
    QTest::newRow("senza giudizio") << QString() << QStringLiteral("X----") << nonIdo
                                    << QStringLiteral("la cartella non ha ancora un giudizio di idoneità");
}

// The selection proposes the certificate of the verdict and takes one that says otherwise too (the record editor
// lists it among the failed checks for the doctor to confirm); the print run without that confirmation refuses it
// with a message naming both.
void TestStampaCartella::selezioneDelGiudizio()
{
    QFETCH(QString, idoneita);
    QFETCH(QString, proposti);
    QFETCH(int, scelto);
    QFETCH(QString, contrasto);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    bool rimastaAperta = false;
    FinestraModale<TF_SelezionaStampe> finestra([&](TF_SelezionaStampe* f) {
        QTableWidget* g = f->ASG_Stampe;
        QString segnati;
        for (int r = 0; r < g->rowCount(); ++r)
            segnati += g->item(r, 0)->checkState() == Qt::Checked ? u'X' : u'-';
        QCOMPARE(segnati, proposti);
        g->item(scelto, 0)->setCheckState(Qt::Checked);
        Clicca(f, "PSB_Conferma");
        rimastaAperta = f->isVisible();
        if (rimastaAperta) {
            g->item(scelto, 0)->setCheckState(Qt::Unchecked);
            Clicca(f, "PSB_Conferma");
        }
    });
    QList<TObjSelezioneStampe> scelte;
    QVERIFY(ScegliStampe(scelte, nullptr, idoneita));
    ATTENDI_FINESTRA(finestra);
    QVERIFY(!rimastaAperta);
    QCOMPARE(TestMessaggi::testi(), QStringList());
    QVERIFY(Scelte(scelte).join(u' ').contains(QStringLiteral("%1:").arg(scelto)));
    if (contrasto.isEmpty())
        return;
    // The run refuses it too, before it looks for anything to write.
    TestMessaggi::svuota();
    TDatiStampaCartella dati;
    dati.idoneita = idoneita;
    QVERIFY(
        StampaDocumentiCartella(dati, {TObjSelezioneStampe{TTipo_Prototipi(scelto), 1}}, TSettingStampe()).isEmpty());
    QCOMPARE(TestMessaggi::testi().size(), 1);
    QVERIFY2(TestMessaggi::testi().first().contains(contrasto), qPrintable(TestMessaggi::testi().first()));
}

void TestStampaCartella::stampaDallaCartella_data()
{
    QTest::addColumn<int>("atleta");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("stampaDiretta");
    QTest::addColumn<bool>("testo");            // the word processor's route
    QTest::addColumn<QStringList>("documenti"); // the files written and opened, in order
    QTest::addColumn<QString>("messaggio");     // part of the one message shown; none when empty
    QTest::addColumn<int>("programma");         // TProgrammaStampa
    // Every document the verdict "Idoneo" allows.
    const QStringList tutti = {
        QStringLiteral("Cartella sanitaria del 17-05-2024.pdf"),
        QStringLiteral("Certificato di idoneità agonistica del 17-05-2024.pdf"),
        QStringLiteral("Certificato di idoneità non agonistica del 17-05-2024.pdf"),
        QStringLiteral("Ricevuta del 17-05-2024.pdf"),
    };
    QTest::newRow("tutti") << 2 << QStringLiteral("50,00") << false << false << tutti << QString()
                           << int(tpsInstallato);
    QStringList odt;
    for (const QString& d : tutti)
        odt << QString(d).replace(QStringLiteral(".pdf"), QStringLiteral(".odt"));
    QTest::newRow("modelli di testo") << 2 << QStringLiteral("50,00") << false << true << odt << QString()
                                      << int(tpsInstallato);
    // The field's key filter keeps the full stop out, not a second comma.
    QTest::newRow("importo non valido") << 2 << QStringLiteral("80,5,0") << false << false << tutti.mid(0, 3)
                                        << QStringLiteral("il campo Importo contiene \"80,5,0\"") << int(tpsInstallato);
    QTest::newRow("senza atleta") << 0 << QStringLiteral("50,00") << false << false << QStringList()
                                  << QStringLiteral("Scegliere l'atleta") << int(tpsInstallato);
    // Direct printing stored with the report engine's route, where the settings window does not offer it: the
    // PDFs are opened, never sent to a printer.
    QTest::newRow("stampa diretta memorizzata, motore di stampa")
        << 2 << QStringLiteral("50,00") << true << false << tutti << QString() << int(tpsInstallato);
    QTest::newRow("modelli di testo, stampa diretta senza LibreOffice")
        << 2 << QStringLiteral("50,00") << true << true << QStringList()
        << QStringLiteral("LibreOffice non è installato") << int(tpsMancante);
    QTest::newRow("modelli di testo, stampa diretta")
        << 2 << QStringLiteral("50,00") << true << true << QStringList() << QString() << int(tpsFinto);
    // Stopped while the first document prints: nothing more is made, nothing is opened, and that is told.
    QTest::newRow("modelli di testo, stampa annullata")
        << 2 << QStringLiteral("50,00") << true << true << QStringList() << QStringLiteral("Stampa annullata.")
        << int(tpsFintoAnnullato);
}

// "S&tampa" with every document checked: the PDFs are written in the record's folder, named after the document
// and the day, and opened one after the other; a document that cannot be made is told and the others still are.
void TestStampaCartella::stampaDallaCartella()
{
    QFETCH(int, atleta);
    QFETCH(QString, importo);
    QFETCH(bool, stampaDiretta);
    QFETCH(bool, testo);
    QFETCH(QStringList, documenti);
    QFETCH(QString, messaggio);
    QFETCH(int, programma);
    std::optional<LibreOfficeFinto> finto;
    if (programma == tpsMancante)
        ImpostaProgrammaLibreOffice([] { return QString(); });
    else if (programma == tpsFinto)
        finto.emplace(LibreOfficeFinto::Finisce);
    else if (programma == tpsFintoAnnullato)
        finto.emplace(LibreOfficeFinto::Attende).annullaQuandoAvviato();
    if (stampaDiretta && testo && !ProgrammaLibreOffice().isEmpty() && programma == tpsInstallato)
        QSKIP("si potrebbe stampare davvero: la prova non lo fa");
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    QTemporaryDir radice;
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = ") + QuotaSQL(radice.path()) +
                        QStringLiteral(", STUDIONOME = 'Studio Medico Sportivo Esempio', STAMPAREPORT = ") +
                        QString::number(int(stampaDiretta)) + QStringLiteral(", REPORT_WORD = ") +
                        QString::number(int(testo)));
    QVERIFY_SQL(db, InsertCartellaSalvata(4, 2024, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET ATLETA_ID = %1").arg(atleta));
    // The practice's logo, chosen in the settings.
    const QString figura = radice.filePath(QStringLiteral("scelto.png"));
    QVERIFY(QImage(90, 30, QImage::Format_RGB32).save(figura));
    QVERIFY(ImpostaLogo(radice.filePath(QStringLiteral("Immagini")), figura));
    QStringList aperti;
    ImpostaApriFile([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });

    FinestraModale<TF_SelezionaStampe> selezione(
        [&](TF_SelezionaStampe* f) {
            for (int r = 0; r < f->ASG_Stampe->rowCount(); ++r)
                f->ASG_Stampe->item(r, 0)->setCheckState(r == tproNonIdoneitaAgonistica ? Qt::Unchecked : Qt::Checked);
            Clicca(f, "PSB_Conferma");
        },
        QString(), true);
    // The certificates are checked first: this sport has no table and the record no exams; the doctor goes on.
    if (atleta)
        TestMessaggi::rispondi(IDB_SI);
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        Campo<TML_Edit>(f, "MLE_Importo")->setText(importo);
        Clicca(f, "PSB_Stampa");
        QVERIFY(f->isVisible());
        f->done(QDialog::Rejected);
    });
    int anno = 2024, numero = 4;
    ApriCartella(tstrModify, anno, numero);
    ATTENDI_FINESTRA(editor);

    const QString cartella =
        atleta ? radice.path() + QStringLiteral("/Documenti/Atleti/BIANCHI ANNA 20_05_1995/4 2024") : QString();
    QStringList attesi;
    for (const QString& d : documenti)
        attesi << cartella + u'/' + d;
    QCOMPARE(aperti, attesi);
    for (const QString& f : attesi)
        QVERIFY2(QFileInfo(f).size() > 1000, qPrintable(f));
    if (atleta)
        QCOMPARE(QDir(cartella).entryList(QDir::Files).size(), programma == tpsFintoAnnullato ? 1
                                                               : stampaDiretta && testo       ? 4
                                                                                              : documenti.size());
    if (programma == tpsFinto) // each document printed once, by its file
        QCOMPARE(finto->argomenti().count(QStringLiteral("-p")), 4);
    if (finto)
        QTRY_VERIFY(finto->fermo());
    QStringList testi = TestMessaggi::testi();
    if (atleta) {
        QVERIFY(!testi.isEmpty());
        QVERIFY2(testi.first().startsWith(QStringLiteral("I controlli della cartella hanno trovato:")),
                 qPrintable(testi.first()));
        testi.removeFirst();
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE CONFERMAREGOLEDATA IS NOT NULL")), 1);
    }
    if (messaggio.isEmpty()) {
        QCOMPARE(testi, QStringList());
    } else {
        QCOMPARE(testi.size(), 1);
        QVERIFY2(testi.first().contains(messaggio), qPrintable(testi.first()));
    }
    QVERIFY(!CaricamentoVisibile());

    // The certificate holds the athlete, the practice's header and its logo.
    if (testo) {
        if (atleta && programma != tpsFintoAnnullato) {
            const QString certificato =
                cartella + QStringLiteral("/Certificato di idoneità agonistica del 17-05-2024.odt");
            QCOMPARE(LeggiSegnalibriOdt(certificato).value(QStringLiteral("bkNomeMedico")),
                     QStringLiteral("Dott. Verdi"));
            QCOMPARE(QImage::fromData(ParteZip(certificato, QStringLiteral("Pictures/logo.png"))).size(),
                     QSize(90, 30));
        }
        return;
    }
    if (atleta && PdfLeggibili()) {
        QString errore;
        const QString testo =
            TestoDelPdf(cartella + QStringLiteral("/Certificato di idoneità agonistica del 17-05-2024.pdf"), &errore);
        QVERIFY2(!testo.isEmpty(), qPrintable(errore));
        for (const char* atteso : {"BIANCHI", "ANNA", "CALCIO", "Dott. Verdi", "17/05/2025", "Studio Medico Sportivo"})
            QVERIFY2(testo.contains(QString::fromUtf8(atteso)), atteso);
    }
}

void TestStampaCartella::certificatoDaConfermare_data()
{
    QTest::addColumn<bool>("conferma");
    QTest::newRow("stampato dopo la conferma") << true;
    QTest::newRow("non confermato") << false;
}

// A table-B record without its ECG after effort: the fitness certificate is printed only after the doctor confirms
// the points listed, and the confirmation (who, when, which points) is stored and shown in the record.
void TestStampaCartella::certificatoDaConfermare()
{
    QFETCH(bool, conferma);
    DatabaseDiProva db;
    QVERIFY(db.valido());
    QVERIFY(PreparaArchivio(db));
    ImpostaUtenteSessione(QStringLiteral("dott.verdi"));
    QTemporaryDir radice;
    QVERIFY_SQL(db, QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = ") + QuotaSQL(radice.path()));
    QVERIFY_SQL(db, InsertCartellaSalvata(4, 2024, QStringLiteral("Idoneo"), QStringLiteral("Pagato")));
    QVERIFY_SQL(db, QStringLiteral("UPDATE CARTELLE SET ATLETA_ID = 2"));
    QVERIFY_SQL(db, QStringLiteral("UPDATE SPORT SET TABELLAIDONEITA = 'B', ESAMISTRING = '' WHERE ID = 1"));
    int id = 0;
    for (const char* esame : {"Visita medica", "Esame urine", "ECG Riposo", "Spirometria"})
        QVERIFY_SQL(db, QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, DATAESAME, CARTELLA_NUMERO, CARTELLA_ANNO, "
                                       "ESITO_ID) VALUES (%1, '%2', '2024-05-17', 4, 2024, 3)")
                            .arg(++id)
                            .arg(QLatin1String(esame)));
    QStringList aperti;
    ImpostaApriFile([&](const QString& percorso) {
        aperti << percorso;
        return true;
    });
    FinestraModale<TF_SelezionaStampe> selezione(
        [&](TF_SelezionaStampe* f) {
            for (int r = 0; r < f->ASG_Stampe->rowCount(); ++r)
                f->ASG_Stampe->item(r, 0)->setCheckState(r == tproIdoneitaAgonistica ? Qt::Checked : Qt::Unchecked);
            Clicca(f, "PSB_Conferma");
        },
        QString(), true);
    TestMessaggi::rispondi(conferma ? IDB_SI : IDB_NO);
    QString mostrata;
    FinestraModale<TF_GestioneCartella> editor([&](TF_GestioneCartella* f) {
        QVERIFY(!Campo<QLabel>(f, "L_ConfermaRegole")->isVisible());
        Clicca(f, "PSB_Stampa");
        mostrata = Campo<QLabel>(f, "L_ConfermaRegole")->isVisible() ? Campo<QLabel>(f, "L_ConfermaRegole")->text()
                                                                     : QString();
        // The confirmation changed the record's counter: "Salva" afterwards is not taken for another workstation's.
        Clicca(f, "PSB_Salva");
    });
    int anno = 2024, numero = 4;
    QVERIFY(ApriCartella(tstrModify, anno, numero));
    ATTENDI_FINESTRA(editor);
    const QString punto = QStringLiteral("Manca l'esame \"ECG dopo Sforzo\", richiesto dalla tabella B.");
    QCOMPARE(TestMessaggi::testi(),
             QStringList{QStringLiteral("I controlli della cartella hanno trovato:\r\n- ") + punto +
                         QStringLiteral("\r\nStampare comunque? La conferma sarà registrata nella cartella.")});
    if (!conferma) {
        QCOMPARE(aperti, QStringList());
        QCOMPARE(mostrata, QString());
        QCOMPARE(db.conta(QStringLiteral("SELECT COUNT(*) FROM CARTELLE WHERE CONFERMAREGOLEDATA IS NULL")), 1);
        return;
    }
    QCOMPARE(aperti.size(), 1);
    QVERIFY(aperti.first().endsWith(QStringLiteral("/Certificato di idoneità agonistica del 17-05-2024.pdf")));
    QCOMPARE(db.righe(QStringLiteral("SELECT CONFERMAREGOLEUTENTE, CONFERMAREGOLEPUNTI FROM CARTELLE")),
             (QList<QVariantList>{{QStringLiteral("dott.verdi"), punto}}));
    QVERIFY2(mostrata.startsWith(QStringLiteral("Confermato da dott.verdi il 17/05/2024")), qPrintable(mostrata));
    QVERIFY(mostrata.endsWith(punto));
}

QTEST_MAIN(TestStampaCartella)
#include "tst_stampacartella.moc"
