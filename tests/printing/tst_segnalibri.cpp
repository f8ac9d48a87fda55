// The bookmark lists of the five documents, read from a record of a fresh database.
#include "data/Orologio.h"
#include "printing/DocumentoOdt.h"
#include "printing/ReportErgalon.h"
#include "printing/Segnalibri.h"
#include "support/DatabaseDiProva.h"
#include "support/LetturaDocumenti.h"

#include <QDir>
#include <QSet>

#include <QTemporaryDir>

// `init` gives each test function, and each data row, a fresh database filled from `Archivio` and
// a fresh copy of the editor's data, so a row's SQL or editor change never leaks into the next.
class TestSegnalibri : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { PreparaAmbienteDiProva(); }
    void init();
    void cleanup();
    void listaCompleta_data();
    void listaCompleta();
    void senzaEsami();
    void valori_data();
    void valori();
    void importoNonValido_data();
    void importoNonValido();
    void giudizio();
    void postiNeiModelli();

private:
    // One template against the list its document writes.
    void ConfrontaPosti(TTipo_Prototipi tipo, bool testo, const QTemporaryDir& dir);

    // Created in `init` and destroyed in `cleanup`.
    std::unique_ptr<DatabaseDiProva> m_db;
    // The editor's state for record 7. Rows change it before lists are prepared.
    TDatiStampaCartella m_dati;
    // A frozen clock: the receipt's bkData1 and bkData2 expect this day, not the visit day, so
    // expectations hold whenever the test runs.
    OrologioFermo m_orologio{QDate(2026, 12, 13)};
};

namespace {
// A record 7/2026 of a woman athlete with every exam the clinical file prints, and the editor's texts for it.
const char* const Archivio[] = {
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9001, 9, 'Nella norma')",
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9002, 6, 'Normale')",
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9003, 7, 'Normoacusia')",
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9004, 9, 'Negativo')",
    "INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, "
    "COMUNERESIDENZA, PROVINCIARESIDENZA, INDIRIZZO, DOCUMENTOSTRING, NUMERODOCUMENTO, CODICEFISCALE, TELEFONO, "
    "CELLULARE) VALUES (501, 'ROSSI', 'ANNA', 'Femminile', '03/14/2004', 'BOLOGNA', 'BO', 'IMOLA', '', 'VIA EMILIA 5', "
    "'CartaIdentita', 'CA12345AB', 'RSSNNA04C54A944X', '051123456', '3331234567')",
    "INSERT INTO SOCIETA (ID, RAGIONESOCIALE, COMUNESEDELEGALE, INDIRIZZOSEDELEGALE, PARTITAIVA) VALUES (601, "
    "'POLISPORTIVA IMOLESE', 'IMOLA', 'VIA DEL LAGO 1', '01234567890')",
    "INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID, SOCIETA_ID) VALUES (7, 2026, "
    "'01/31/2026', 12, 45, 501, 601)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (701, 'Visita medica', "
    "'Buone condizioni', 7, 2026, 9001)",
    "INSERT INTO ESAMIVISITEMEDICHE (ID, SENSOCROMATICO_ID, UDITO_ID, TROFISMOSTRING, PESO, STATURA, "
    "CIRCOFERENZAADDOME, APPARATOLOCOMOTORE, APPARATORESPIRATORIOTORACE, APPARATOCARDIOCIRCOLATORIO, "
    "ORGANIGENITALIADDOME, ARTI, PRESSIONERIPOSO, ACUITAVISIVASTRING, ACUITAVISIVANATURALEOCCHIODX, "
    "ACUITAVISIVANATURALEOCCHIOSX, ACUITAVISIVACORRETTAOCCHIODX, ACUITAVISIVACORRETTAOCCHIOSX) VALUES (701, 9002, "
    "9003, 'Normale', 72.5, 180, 82, 'Nella norma', 'MV fisiologico', 'Toni validi', 'Trattabile', 'Nulla', '120/80', "
    "'Corretto', 10, 9, 10, 8)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (702, 'ECG Riposo', "
    "'Bradicardia sinusale', 7, 2026, 9001)",
    "INSERT INTO ESAMIECGRIPOSO (ID, FREQUENZAMEDIA, PQ, QT) VALUES (702, 62, 160, 0)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (703, "
    "'ECG dopo Sforzo', '', 7, 2026, 9001)",
    "INSERT INTO ESAMIECGSOTTOSFORZO (ID, FREQUENZAMASSIMA, PQ, QT, FC6090) VALUES (703, 170, 150, 340, 50)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (704, 'Spirometria', "
    "'Buona collaborazione', 7, 2026, 9001)",
    "INSERT INTO ESAMISPIROMETRIA (ID, PICCOFLUSSOESPIRATORIO, CAPACITAVITALEFORZATA, VOLUMEESPIRATORIOMAX, "
    "INDICETIFFENAU, VENTILAZIONEVOLANTARIAMAX, SPIROGRAFIASTRING) VALUES (704, 8.1, 0, 3.2, 71.111, 0, 'Normale')",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (705, 'Esame urine', "
    "'campione scarso', 7, 2026, 9004)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (706, 'Audiometria', "
    "'', 7, 2026, 9001)",
    // Another record's exam must not show.
    "INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO) VALUES (7, 2025, '01/31/2025', 12, 0)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (707, 'Audiometria', "
    "'altra cartella', 7, 2025, 9004)",
};

// Matches the record in `Archivio` (athlete 501, club 601), so the lists built from it equal
// `CartellaCompleta`, `Certificato` and `Ricevuta`.
TDatiStampaCartella DatiEditor()
{
    TDatiStampaCartella d;
    d.numero = QStringLiteral("7");
    d.anno = QStringLiteral("2026");
    d.dataVisita = QDate(2026, 1, 31);
    d.sport = QStringLiteral("PALLAVOLO");
    d.societa = QStringLiteral("POLISPORTIVA IMOLESE");
    d.mesiValidita = QStringLiteral("12");
    d.dottore = QStringLiteral("Dott. Bianchi");
    d.asl = QStringLiteral("AUSL DI IMOLA");
    // Not a first visit, with a previous year and place, gives an empty bkIsPrimaVisita and X in
    // bkIsPrecedenteVisita.
    d.primaVisita = false;
    d.annoPrimaVisita = QStringLiteral("2024");
    d.luogoPrimaVisita = QStringLiteral("Bologna");
    d.note = QStringLiteral("Allergia alle graminacee");
    d.livello = QStringLiteral("Regionale");
    d.daQuantoTempo = QStringLiteral("3 anni");
    d.nrVolteSettimana = QStringLiteral("3");
    d.durata = QStringLiteral("2");
    d.anamnesiFamiliare = QStringLiteral("Negativa");
    // The CRLF is kept verbatim in bkAnamnesiFisiologica.
    d.anamnesiFisiologica = QStringLiteral("Nata a termine\r\nsviluppo regolare");
    d.attivitaSvolta = QStringLiteral("Studente");
    d.menarca = QStringLiteral("12 anni");
    d.ciclo = QStringLiteral("Regolare");
    d.fumo = QStringLiteral("No");
    d.alcol = QStringLiteral("No");
    d.infortuni = QStringLiteral("Distorsione caviglia dx 2023");
    d.interventiChirurgici = QStringLiteral("Nessuno");
    d.malattieRicoveri = QStringLiteral("Nessuno");
    d.sintomiAttuali = QStringLiteral("Nessuno");
    d.terapieAtto = QStringLiteral("Nessuna");
    d.idAtleta = 501;
    d.idSocieta = 601;
    // State 1 is the one the "pagato dall'atleta" row keeps; in the receipt rows, 2 blanks the
    // payer and 3 names the club.
    d.statoPagamento = 1;
    // A comma decimal. It appears unchanged in bkImportoInCifre and as "quarantacinque/00" in
    // words, with no stamp duty since 45 is below the threshold.
    d.importo = QStringLiteral("45,00");
    // Selects the "IDONEO" judgement lines at the end of the clinical file.
    d.idoneita = QStringLiteral("Idoneo");
    return d;
}

// The clinical file of the full record, report-engine form.
const QStringList CartellaCompleta = {
    QStringLiteral("bkNumeroCartella=7"),
    QStringLiteral("bkAnnoCartella=2026"),
    QStringLiteral("bkCognome=ROSSI"),
    QStringLiteral("bkNome=ANNA"),
    QStringLiteral("bkComuneNascita=BOLOGNA (BO)"),
    QStringLiteral("bkDataNascita=14/03/2004"),
    QStringLiteral("bkComuneResidenza=IMOLA"),
    QStringLiteral("bkIndirizzoResidenza=VIA EMILIA 5"),
    QStringLiteral("bkDocumentoIdentita=Carta Identità CA12345AB"),
    QStringLiteral("bkCodiceFiscale=RSSNNA04C54A944X"),
    QStringLiteral("bkTelefono=051123456"),
    QStringLiteral("bkCellulare=3331234567"),
    QStringLiteral("bkSport=PALLAVOLO"),
    QStringLiteral("bkSocieta=POLISPORTIVA IMOLESE"),
    QStringLiteral("bkIsPrimaVisita="),
    QStringLiteral("bkIsPrecedenteVisita=X"),
    QStringLiteral("bkAnnoPrecedenteVisita=2024"),
    QStringLiteral("bkLuogoPrecedenteVisita=Bologna"),
    QStringLiteral("bkAnamnesiSportivaLivello=Regionale"),
    QStringLiteral("bkAnamnesiSportivaDaQuantoTempo=3 anni"),
    QStringLiteral("bkAnamnesiSportivaFrequenzaSettimanale=3"),
    QStringLiteral("bkAnamnesiSportivaDurata=2"),
    QStringLiteral("bkAnamnesiFamiliare=Negativa"),
    QStringLiteral("bkAnamnesiFisiologica=Nata a termine\r\nsviluppo regolare"),
    QStringLiteral("bkAttivitaSvolta=Studente"),
    QStringLiteral("bkMenarca=12 anni"),
    QStringLiteral("bkDUM=Regolare"),
    QStringLiteral("bkFumo=No"),
    QStringLiteral("bkAlcol=No"),
    QStringLiteral("bkInfortuni=Distorsione caviglia dx 2023"),
    QStringLiteral("bkInterventiChirurgici=Nessuno"),
    QStringLiteral("bkMalattieRicoveri=Nessuno"),
    QStringLiteral("bkSintomiAttuali=Nessuno"),
    QStringLiteral("bkTerapieAtto=Nessuna"),
    QStringLiteral("bkDataCartella=31/01/2026"),
    QStringLiteral("bkNoteImportanti=Allergia alle graminacee"),
    QStringLiteral("bkTrofismo=Normale"),
    QStringLiteral("bkPeso=72,5"),
    QStringLiteral("bkAltezza=180"),
    QStringLiteral("bkBMI=22,38"),
    QStringLiteral("bkCirconferenzaAddominale=82"),
    QStringLiteral("bkApparatoLocomotore=Nella norma"),
    QStringLiteral("bkApparatoRespiratorio=MV fisiologico"),
    QStringLiteral("bkApparatoCardiocircolatorio=Toni validi"),
    QStringLiteral("bkPARiposo=120/80"),
    QStringLiteral("bkAddomeOrganiGenitali=Trattabile"),
    QStringLiteral("bkArti=Nulla"),
    QStringLiteral("bkAcuitaVisiva=Corretto"),
    QStringLiteral("bkNaturaleOD=10"),
    QStringLiteral("bkNaturaleOS=9"),
    QStringLiteral("bkCorrettaOD=10"),
    QStringLiteral("bkCorrettaOS=8"),
    QStringLiteral("bkSensoCromatico=Normale"),
    QStringLiteral("bkUdito=Normoacusia"),
    QStringLiteral("bkEsameObiettivoConclusioni=Nella norma"),
    QStringLiteral("bkVisitaMedicaNote=Buone condizioni"),
    QStringLiteral("bkECGRiposoFC=62"),
    QStringLiteral("bkECGRiposoPQ=160"),
    QStringLiteral("bkECGRiposoQT="),
    QStringLiteral("bkECGRiposoConclusioni=Nella norma\r\nBradicardia sinusale"),
    QStringLiteral("bkECGSforzoFCMax=170"),
    QStringLiteral("bkECGSforzoPQ=150"),
    QStringLiteral("bkECGSforzoQT=340"),
    QStringLiteral("bkECGSforzoFC6090=50"),
    QStringLiteral("bkECGSforzoIRI=65,40"),
    QStringLiteral("bkECGSforzoIRI_Valutazione=Discreto"),
    QStringLiteral("bkECGSforzoConclusioni=Nella norma"),
    QStringLiteral("bkAudiometria=Nella norma"),
    QStringLiteral("bkEsameUrine=Negativo campione scarso"),
    QStringLiteral("bkSpirometria=Nella norma"),
    QStringLiteral("bkSpirometriaPiccoFlussoEspiratorio=8,10"),
    QStringLiteral("bkSpirometriaVolumeEspiratorioMax=3,20"),
    QStringLiteral("bkSpirometriaIndiceTiffenau=71,11"),
    QStringLiteral("bkSpirometriaSpirografia=Normale"),
    QStringLiteral("bkSpirometriaNote=Buona collaborazione"),
    QStringLiteral("bkSport1=PALLAVOLO"),
    QStringLiteral("bkPeriodoValidita=12 mesi"),
    QStringLiteral("bkGiudizioPremessa=Il soggetto, sulla base degli accertamenti eseguiti, non presenta "
                   "controindicazioni in atto alla pratica agonistica dello sport:"),
    QStringLiteral("bkGiudizioPeriodo=per un periodo di"),
    QStringLiteral("bkGiudizioConclusivo=e pertanto viene dichiarato IDONEO"),
};

// The word processor's template has places of its own for the notes: these lines replace the report's.
QStringList FormaTestoCompleta()
{
    QStringList l = CartellaCompleta;
    // Replaces one line with several in the same place, so the order of every other line is kept.
    const auto sostituisci = [&](const QString& riga, const QStringList& nuove) {
        const qsizetype i = l.indexOf(riga);
        // A line missing from `CartellaCompleta` fails here instead of silently leaving the list
        // unchanged.
        QVERIFY2(i >= 0, qPrintable(riga));
        l.remove(i);
        for (qsizetype k = 0; k < nuove.size(); ++k)
            l.insert(i + k, nuove.at(k));
    };
    // The report form joins the result and the note with CRLF in one bookmark; the word form gives
    // each its own bookmark.
    sostituisci(
        QStringLiteral("bkECGRiposoConclusioni=Nella norma\r\nBradicardia sinusale"),
        {QStringLiteral("bkECGRiposoConclusioni=Nella norma"), QStringLiteral("bkECGRipotoNote=Bradicardia sinusale")});
    // An empty note is still written as a bookmark with no value.
    sostituisci(QStringLiteral("bkECGSforzoConclusioni=Nella norma"),
                {QStringLiteral("bkECGSforzoConclusioni=Nella norma"), QStringLiteral("bkECGSforzoNote=")});
    sostituisci(QStringLiteral("bkAudiometria=Nella norma"),
                {QStringLiteral("bkAudiometria=Nella norma"), QStringLiteral("bkAudiometriaNote=")});
    // The urine result and its note, joined by a space in the report form, are split here.
    sostituisci(QStringLiteral("bkEsameUrine=Negativo campione scarso"),
                {QStringLiteral("bkEsameUrine=Negativo"), QStringLiteral("bkEsameUrineNote=campione scarso")});
    return l;
}

// Only the athlete's identity and the certification lines. The birth town carries its province in
// parentheses, and the months get " mesi".
const QStringList Certificato = {
    QStringLiteral("bkCognome=ROSSI"),
    QStringLiteral("bkNome=ANNA"),
    QStringLiteral("bkComuneNascita=BOLOGNA (BO)"),
    QStringLiteral("bkDataNascita=14/03/2004"),
    QStringLiteral("bkComuneResidenza=IMOLA"),
    QStringLiteral("bkIndirizzoResidenza=VIA EMILIA 5"),
    QStringLiteral("bkDocumentoIdentita=Carta Identità CA12345AB"),
    QStringLiteral("bkCodiceFiscale=RSSNNA04C54A944X"),
    QStringLiteral("bkSport1=PALLAVOLO"),
    QStringLiteral("bkMesivalidita=12 mesi"),
    QStringLiteral("bkDataScadenza=31/01/2027"),
    QStringLiteral("bkDataVisita=31/01/2026"),
    QStringLiteral("bkNomeMedico=Dott. Bianchi"),
    QStringLiteral("bkNomeASL=AUSL DI IMOLA"),
};

// Surname and name, then " - ", town and address, then " C.F.: " and the fiscal code.
const QString Pagante = QStringLiteral("ROSSI ANNA - IMOLA VIA EMILIA 5 C.F.: RSSNNA04C54A944X");
// Every value appears twice, with suffixes 1 and 2. Stamp duty, number and payment are written but
// empty for this amount.
const QStringList Ricevuta = {
    QStringLiteral("bkCognome1=") + Pagante,
    QStringLiteral("bkCognome2=") + Pagante,
    QStringLiteral("bkMotivazione1=visita medica sportiva"),
    QStringLiteral("bkMotivazione2=visita medica sportiva"),
    QStringLiteral("bkData1=13/12/2026"),
    QStringLiteral("bkData2=13/12/2026"),
    QStringLiteral("bkImportoInLettere1=quarantacinque/00"),
    QStringLiteral("bkImportoInLettere2=quarantacinque/00"),
    QStringLiteral("bkImportoInCifre1=45,00"),
    QStringLiteral("bkImportoInCifre2=45,00"),
    QStringLiteral("bkBollo1="),
    QStringLiteral("bkBollo2="),
    QStringLiteral("bkEsenzione1=Prestazione sanitaria esente IVA ai sensi dell'art. 10, comma 1, n. 18 del D.P.R. 26 "
                   "ottobre 1972, n. 633."),
    QStringLiteral("bkEsenzione2=Prestazione sanitaria esente IVA ai sensi dell'art. 10, comma 1, n. 18 del D.P.R. 26 "
                   "ottobre 1972, n. 633."),
    QStringLiteral("bkNumero1="),
    QStringLiteral("bkNumero2="),
    QStringLiteral("bkPagamento1="),
    QStringLiteral("bkPagamento2="),
};

// A certificate's list without the lines of the names given.
QStringList Senza(QStringList lista, const QStringList& nomi)
{
    // Works on its own copy and compares names only, so any value on a line is ignored.
    lista.removeIf([&](const QString& riga) { return nomi.contains(NomeSegnalibro(riga)); });
    return lista;
}

// The values of a name in a list, in order ("absent" never is one).
QStringList Valori(const QStringList& lista, const QString& nome)
{
    // An empty result means the name is absent. `{""}` means it is present with an empty value,
    // and `valori` tells the two apart.
    QStringList v;
    for (const QString& riga : lista)
        if (NomeSegnalibro(riga) == nome)
            v << ValoreSegnalibro(riga);
    return v;
}
} // namespace

void TestSegnalibri::init()
{
    m_db = std::make_unique<DatabaseDiProva>();
    QVERIFY2(m_db->valido(), qPrintable(m_db->errore()));
    // Each statement goes through `QVERIFY_SQL`, so a failing insert fails the test at once.
    for (const char* sql : Archivio)
        QVERIFY_SQL(*m_db, QString::fromUtf8(sql));
    // Resets any editor change a previous row made.
    m_dati = DatiEditor();
}

void TestSegnalibri::cleanup()
{
    m_db.reset();
}

void TestSegnalibri::listaCompleta_data()
{
    // The prototype is held as an int in the data table and cast back in the test.
    QTest::addColumn<int>("prototipo");
    QTest::addColumn<bool>("word");
    QTest::addColumn<QStringList>("attesa");
    QTest::newRow("cartella sanitaria") << int(tproCartellaSanitaria) << false << CartellaCompleta;
    // The same record in the word-processor form gives the list with separate result and note
    // bookmarks.
    QTest::newRow("cartella sanitaria, modello di testo") << int(tproCartellaSanitaria) << true << FormaTestoCompleta();
    QTest::newRow("idoneità agonistica") << int(tproIdoneitaAgonistica) << false << Certificato;
    // Each certificate states only what it certifies.
    QTest::newRow("non idoneità agonistica")
        << int(tproNonIdoneitaAgonistica) << false
        << Senza(Certificato, {QStringLiteral("bkMesivalidita"), QStringLiteral("bkDataScadenza")});
    QTest::newRow("idoneità non agonistica")
        << int(tproIdoneitaNonAgonistica) << true << Senza(Certificato, {QStringLiteral("bkNomeASL")});
    QTest::newRow("ricevuta") << int(tproRicevuta) << false << Ricevuta;
}

// Each list line by line; with a logo file it comes first, and a list handed in is appended to, never cleared.
void TestSegnalibri::listaCompleta()
{
    QFETCH(int, prototipo);
    QFETCH(bool, word);
    QFETCH(QStringList, attesa);
    // Picks the word-processor form for rows that ask for it.
    m_dati.utilizzaWord = word;
    QStringList lista;
    QString errore;
    QVERIFY2(PreparaSegnalibri(TTipo_Prototipi(prototipo), m_dati, lista, &errore), qPrintable(errore));
    // Compared line by line, order included.
    QCOMPARE(lista, attesa);

    QTemporaryDir dir;
    // An empty file is enough here for bkLogo to be written.
    m_dati.percorsoLogo = dir.filePath(QStringLiteral("logo.png"));
    QFile logo(m_dati.percorsoLogo);
    QVERIFY(logo.open(QIODevice::WriteOnly));
    logo.close();
    QStringList conLogo = {QStringLiteral("prima=riga")};
    // The list already holds a line, and it must stay first, with bkLogo right after it.
    QVERIFY(PreparaSegnalibri(TTipo_Prototipi(prototipo), m_dati, conLogo, &errore));
    QCOMPARE(conLogo,
             QStringList({QStringLiteral("prima=riga"), QStringLiteral("bkLogo=") + m_dati.percorsoLogo}) + attesa);
}

// No exams: the 57 lines of the main table stay, with empty visit values and a BMI of 0,00; the exam blocks are
// left out, not written empty.
void TestSegnalibri::senzaEsami()
{
    // Removes the exam rows of both records; the detail tables are left alone.
    QVERIFY_SQL(*m_db, QStringLiteral("DELETE FROM ESAMI"));
    QStringList lista;
    QString errore;
    QVERIFY2(PreparaSegnalibriCartellaSanitaria(m_dati, lista, &errore), qPrintable(errore));
    // 56 lines of the main table, plus the last five of `CartellaCompleta`.
    QCOMPARE(lista.size(), 56 + 5);
    // The first 36 lines come from the editor and the athlete, not from exams, so they stay the
    // same.
    QCOMPARE(lista.mid(0, 36), CartellaCompleta.mid(0, 36));
    for (qsizetype i = 36; i < 56; ++i) {
        const QString nome = NomeSegnalibro(CartellaCompleta.at(i));
        QCOMPARE(NomeSegnalibro(lista.at(i)), nome);
        if (nome != QStringLiteral("bkBMI") && nome != QStringLiteral("bkNoteImportanti"))
            QVERIFY2(ValoreSegnalibro(lista.at(i)).isEmpty(), qPrintable(lista.at(i)));
    }
    // With the visit row, weight 72.5 and height 180 give 72.5 / 1.8² ≈ 22.38, shown as "22,38";
    // without it the expected value is "0,00".
    QCOMPARE(Valori(lista, QStringLiteral("bkBMI")), QStringList{QStringLiteral("0,00")});
    // The last five lines are the sport, the validity and the three judgement lines.
    QCOMPARE(lista.mid(56), CartellaCompleta.mid(CartellaCompleta.size() - 5));
}

void TestSegnalibri::valori_data()
{
    QTest::addColumn<QString>("sql");    // a change to the record's data first
    QTest::addColumn<QString>("editor"); // changes to what the editor shows: "campo=valore;campo=valore"
    QTest::addColumn<int>("prototipo");
    QTest::addColumn<QString>("segnalibro");
    QTest::addColumn<QStringList>("attesi"); // its values in the list; none when absent

    const int cartella = tproCartellaSanitaria;
    const int certificato = tproIdoneitaAgonistica;
    const int ricevuta = tproRicevuta;
    // An empty string in the sql or editor column means no change.
    const QString no;
    // With FC6090 at 0 the IRI line is dropped, while its assessment stays with an empty value, as
    // the next row checks.
    QTest::newRow("FC6090 0: niente IRI") << QStringLiteral("UPDATE ESAMIECGSOTTOSFORZO SET FC6090 = 0") << no
                                          << cartella << QStringLiteral("bkECGSforzoIRI") << QStringList();
    QTest::newRow("FC6090 0: valutazione vuota")
        << QStringLiteral("UPDATE ESAMIECGSOTTOSFORZO SET FC6090 = 0") << no << cartella
        << QStringLiteral("bkECGSforzoIRI_Valutazione") << QStringList{QString()};
    QTest::newRow("FC6090 30: ottimo") << QStringLiteral("UPDATE ESAMIECGSOTTOSFORZO SET FC6090 = 30") << no << cartella
                                       << QStringLiteral("bkECGSforzoIRI_Valutazione")
                                       << QStringList{QStringLiteral("Ottimo")};
    // With FC6090 at 50 the full record gives an IRI of 65,40 ("Discreto"). Raising it to 66 gives
    // 49,50.
    QTest::newRow("FC6090 66: insufficiente")
        << QStringLiteral("UPDATE ESAMIECGSOTTOSFORZO SET FC6090 = 66") << no << cartella
        << QStringLiteral("bkECGSforzoIRI") << QStringList{QStringLiteral("49,50")};
    // No change is needed, because `Archivio` already stores an FVC of 0.
    QTest::newRow("spirometria FVC 0") << no << QString() << cartella
                                       << QStringLiteral("bkSpirometriaCapacitaVitaleForzata") << QStringList();
    QTest::newRow("spirografia codice ignoto")
        << QStringLiteral("UPDATE ESAMISPIROMETRIA SET SPIROGRAFIASTRING = 'Nullo'") << no << cartella
        << QStringLiteral("bkSpirometriaSpirografia") << QStringList{QString()};
    // Only the ESAMI row goes; the detail row in ESAMIECGRIPOSO stays, and losing the ESAMI row
    // alone drops the whole block.
    QTest::newRow("senza ECG a riposo") << QStringLiteral("DELETE FROM ESAMI WHERE ID = 702") << no << cartella
                                        << QStringLiteral("bkECGRiposoFC") << QStringList();
    // Renaming the audiometry exam makes two urine values, in exam order. An empty note adds
    // nothing, not even a space.
    QTest::newRow("due esami urine") << QStringLiteral("UPDATE ESAMI SET DESCRIZIONE = 'Esame urine' WHERE ID = 706")
                                     << no << cartella << QStringLiteral("bkEsameUrine")
                                     << QStringList{QStringLiteral("Negativo campione scarso"),
                                                    QStringLiteral("Nella norma")};
    QTest::newRow("prima visita: X") << no << QStringLiteral("primaVisita=1") << cartella
                                     << QStringLiteral("bkIsPrimaVisita") << QStringList{QStringLiteral("X")};
    QTest::newRow("prima visita: precedente vuoto") << no << QStringLiteral("primaVisita=1") << cartella
                                                    << QStringLiteral("bkIsPrecedenteVisita") << QStringList{QString()};
    // With no province, the parentheses go too.
    QTest::newRow("nascita senza provincia")
        << QStringLiteral("UPDATE ATLETI SET PROVINCIANASCITA = ''") << no << certificato
        << QStringLiteral("bkComuneNascita") << QStringList{QStringLiteral("BOLOGNA")};
    // The document type is followed by its number.
    QTest::newRow("patente") << QStringLiteral("UPDATE ATLETI SET DOCUMENTOSTRING = 'Patente'") << no << certificato
                             << QStringLiteral("bkDocumentoIdentita")
                             << QStringList{QStringLiteral("Patente CA12345AB")};
    // With no athlete chosen, the line is still written, with an empty value.
    QTest::newRow("atleta non scelto") << no << QStringLiteral("idAtleta=0") << certificato
                                       << QStringLiteral("bkCognome") << QStringList{QString()};
    // Further sports are appended after ", " in bkSport1.
    QTest::newRow("ulteriori sport") << no << QStringLiteral("ulterioriSport=NUOTO") << certificato
                                     << QStringLiteral("bkSport1") << QStringList{QStringLiteral("PALLAVOLO, NUOTO")};
    // A visit on the last day of January plus one month ends on the last day of February: the 29th
    // in a leap year, the 28th in the next row.
    QTest::newRow("scadenza a fine febbraio bisestile")
        << no << QStringLiteral("dataVisita=31/01/2024;mesiValidita=1") << certificato
        << QStringLiteral("bkDataScadenza") << QStringList{QStringLiteral("29/02/2024")};
    QTest::newRow("scadenza un mese") << no << QStringLiteral("mesiValidita=1") << certificato
                                      << QStringLiteral("bkDataScadenza") << QStringList{QStringLiteral("28/02/2026")};
    // A month count that is not a number adds nothing, so the expiry equals the visit day.
    QTest::newRow("validità non numerica")
        << no << QStringLiteral("mesiValidita=x") << certificato << QStringLiteral("bkDataScadenza")
        << QStringList{QStringLiteral("31/01/2026")};
    // An empty text parses to an invalid date, which gives an empty bkDataVisita.
    QTest::newRow("senza data di visita") << no << QStringLiteral("dataVisita=") << certificato
                                          << QStringLiteral("bkDataVisita") << QStringList{QString()};
    QTest::newRow("non pagato") << no << QStringLiteral("statoPagamento=2") << ricevuta << QStringLiteral("bkCognome1")
                                << QStringList{QString()};
    QTest::newRow("pagato società") << no << QStringLiteral("statoPagamento=3") << ricevuta
                                    << QStringLiteral("bkCognome2")
                                    << QStringList{QStringLiteral(
                                           "\"POLISPORTIVA IMOLESE\" - IMOLA VIA DEL LAGO 1 P.IVA: 01234567890")};
    // A missing row gives empty parts; the separators stay.
    QTest::newRow("società mancante") << no << QStringLiteral("statoPagamento=3;idSocieta=0") << ricevuta
                                      << QStringLiteral("bkCognome1")
                                      << QStringList{QStringLiteral("\"\" -   P.IVA: ")};
    // The figures keep the amount as typed: "80" gets no decimals added.
    QTest::newRow("importo 80: cifre") << no << QStringLiteral("importo=80") << ricevuta
                                       << QStringLiteral("bkImportoInCifre1") << QStringList{QStringLiteral("80")};
    // The words always end in "/cents": 80 gives "/00", and 28,5 gives "ventotto/50".
    QTest::newRow("importo 80: lettere") << no << QStringLiteral("importo=80") << ricevuta
                                         << QStringLiteral("bkImportoInLettere2")
                                         << QStringList{QStringLiteral("ottanta/00")};
    QTest::newRow("importo 28,5") << no << QStringLiteral("importo=28,5") << ricevuta
                                  << QStringLiteral("bkImportoInLettere1")
                                  << QStringList{QStringLiteral("ventotto/50")};
    // Stamp duty only above 77,47 euros.
    const QString bollo = QStringLiteral("Imposta di bollo di € 2,00 assolta sull'originale.");
    // Exactly 77,47 gives no stamp, and one cent more does, whichever copy is checked.
    QTest::newRow("bollo: 77,47") << no << QStringLiteral("importo=77,47") << ricevuta << QStringLiteral("bkBollo1")
                                  << QStringList{QString()};
    QTest::newRow("bollo: 77,48") << no << QStringLiteral("importo=77,48") << ricevuta << QStringLiteral("bkBollo2")
                                  << QStringList{bollo};
    QTest::newRow("bollo: 77,5") << no << QStringLiteral("importo=77,5") << ricevuta << QStringLiteral("bkBollo1")
                                 << QStringList{bollo};
    QTest::newRow("bollo: 1200") << no << QStringLiteral("importo=1200") << ricevuta << QStringLiteral("bkBollo1")
                                 << QStringList{bollo};
    // Paid by the club: the receipt names the athlete the visit was for.
    QTest::newRow("pagato società: atleta")
        << no << QStringLiteral("statoPagamento=3") << ricevuta << QStringLiteral("bkMotivazione1")
        << QStringList{QStringLiteral("visita medica sportiva dell'atleta ROSSI ANNA")};
    QTest::newRow("pagato dall'atleta") << no << no << ricevuta << QStringLiteral("bkMotivazione2")
                                        << QStringList{QStringLiteral("visita medica sportiva")};
    // One telephone box: the mobile when there is no other number.
    QTest::newRow("senza telefono: cellulare")
        << QStringLiteral("UPDATE ATLETI SET TELEFONO = ''") << no << cartella << QStringLiteral("bkTelefono")
        << QStringList{QStringLiteral("3331234567")};
    QTest::newRow("telefono e cellulare")
        << no << no << cartella << QStringLiteral("bkCellulare") << QStringList{QStringLiteral("3331234567")};
}

void TestSegnalibri::valori()
{
    QFETCH(QString, sql);
    QFETCH(QString, editor);
    QFETCH(int, prototipo);
    QFETCH(QString, segnalibro);
    QFETCH(QStringList, attesi);
    // Applied before the list is prepared, since the list is read from the database at that time.
    if (!sql.isEmpty())
        QVERIFY_SQL(*m_db, sql);
    // `SkipEmptyParts` turns an empty editor column into no assignment at all.
    for (const QString& assegnazione : editor.split(u';', Qt::SkipEmptyParts)) {
        // The bookmark splitter doubles as the "campo=valore" parser.
        const QString campo = NomeSegnalibro(assegnazione);
        const QString valore = ValoreSegnalibro(assegnazione);
        // Any value other than "1" counts as false.
        if (campo == QStringLiteral("primaVisita"))
            m_dati.primaVisita = valore == QStringLiteral("1");
        else if (campo == QStringLiteral("idAtleta"))
            m_dati.idAtleta = valore.toInt();
        else if (campo == QStringLiteral("idSocieta"))
            m_dati.idSocieta = valore.toInt();
        else if (campo == QStringLiteral("statoPagamento"))
            m_dati.statoPagamento = valore.toInt();
        else if (campo == QStringLiteral("ulterioriSport"))
            m_dati.ulterioriSport = valore;
        else if (campo == QStringLiteral("dataVisita"))
            m_dati.dataVisita = QDate::fromString(valore, QStringLiteral("dd/MM/yyyy"));
        else if (campo == QStringLiteral("mesiValidita"))
            m_dati.mesiValidita = valore;
        else if (campo == QStringLiteral("importo"))
            m_dati.importo = valore;
        else
            QFAIL(qPrintable(campo));
    }
    QStringList lista;
    QString errore;
    QVERIFY2(PreparaSegnalibri(TTipo_Prototipi(prototipo), m_dati, lista, &errore), qPrintable(errore));
    // All values are compared in order, so an absent bookmark and one with an empty value are told
    // apart.
    QCOMPARE(Valori(lista, segnalibro), attesi);
}

void TestSegnalibri::importoNonValido_data()
{
    QTest::addColumn<QString>("importo");
    // These cover a thousands dot, a second comma, a decimal dot, empty text, words, a minus sign
    // and a third decimal.
    for (const char* importo : {"1.200,00", "80,5,0", "80.00", "", "ottanta", "-80", "80,125"})
        QTest::newRow(importo) << QString::fromUtf8(importo);
}

// Not an amount: the receipt is refused with a message naming the field and the text, and nothing is appended.
void TestSegnalibri::importoNonValido()
{
    QFETCH(QString, importo);
    m_dati.importo = importo;
    QStringList lista = {QStringLiteral("prima=riga")};
    QString errore;
    QVERIFY(!PreparaSegnalibriRicevuta(m_dati, lista, &errore));
    // The line handed in is all that is left; nothing from the receipt was added.
    QCOMPARE(lista, QStringList{QStringLiteral("prima=riga")});
    // For example, "80,125" must appear in double quotes, next to the word "Importo".
    QVERIFY2(errore.contains(QStringLiteral("Importo")) && errore.contains(u'"' + importo + u'"'), qPrintable(errore));
    // The other documents of the same record still print.
    QVERIFY(PreparaSegnalibriCertificato(m_dati, lista, &errore));
}

// The clinical file's closing judgement says what the record's verdict says, and nothing before there is one.
// (One database for every verdict: a table of rows would make one each.)
void TestSegnalibri::giudizio()
{
    // Each verdict pairs with the expected parts of the four lines in `nomi`. An empty part means
    // the line is there with no value.
    const QList<std::pair<QString, QStringList>> casi = {
        // premise, period caption, period, conclusion
        {QStringLiteral("Idoneo"),
         {QStringLiteral("non presenta controindicazioni in atto"), QStringLiteral("per un periodo di"),
          QStringLiteral("12 mesi"), QStringLiteral("e pertanto viene dichiarato IDONEO")}},
        {QStringLiteral("Non Idoneo"),
         {QStringLiteral("presenta controindicazioni alla pratica"), QString(), QString(),
          QStringLiteral("e pertanto viene dichiarato NON IDONEO")}},
        {QStringLiteral("Sospeso"),
         {QStringLiteral("Il giudizio sull'idoneità"), QString(), QString(),
          QStringLiteral("è SOSPESO in attesa di ulteriori accertamenti")}},
        {QString(), {QString(), QString(), QString(), QString()}},
    };
    const QStringList nomi = {QStringLiteral("bkGiudizioPremessa"), QStringLiteral("bkGiudizioPeriodo"),
                              QStringLiteral("bkPeriodoValidita"), QStringLiteral("bkGiudizioConclusivo")};
    for (const auto& [idoneita, attese] : casi) {
        m_dati.idoneita = idoneita;
        QStringList lista;
        QString errore;
        QVERIFY2(PreparaSegnalibriCartellaSanitaria(m_dati, lista, &errore), qPrintable(errore));
        for (qsizetype i = 0; i < nomi.size(); ++i) {
            const QStringList v = Valori(lista, nomi.at(i));
            // Each judgement line appears exactly once, whatever the verdict.
            QCOMPARE(v.size(), 1);
            if (attese.at(i).isEmpty())
                QVERIFY2(v.first().isEmpty(), qPrintable(idoneita + u' ' + nomi.at(i)));
            else
                QVERIFY2(v.first().contains(attese.at(i)), qPrintable(idoneita + u' ' + v.first()));
        }
        // The phrase includes "dichiarato" because "NON IDONEO" also contains "IDONEO".
        if (idoneita != QStringLiteral("Idoneo"))
            QVERIFY(!lista.join(u'\n').contains(QStringLiteral("dichiarato IDONEO")));
    }
}

// Every bookmark a document's list writes (with every exam of the record there) has its place in the shipped
// template, and the template has no place the list never fills: nothing written is lost on paper.
void TestSegnalibri::postiNeiModelli()
{
    // IDs from 800 on, clear of the record's 701 to 707.
    int id = 800;
    for (const char* esame :
         {"EEG Prima Visita", "Elettrocardiogramma", "Esame neurologico", "Esame Otorinolangoiatrico",
          "Esame oculistico", "Ecocardiogramma", "Ergometria massimale", "ECG dinamico 24h"})
        QVERIFY_SQL(*m_db, QStringLiteral("INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, "
                                          "ESITO_ID) VALUES (%1, '%2', 'nota', 7, 2026, 9001)")
                               .arg(id++)
                               .arg(QString::fromUtf8(esame)));
    // Every measure given: a value of 0 leaves its line out.
    QVERIFY_SQL(*m_db, QStringLiteral("UPDATE ESAMISPIROMETRIA SET CAPACITAVITALEFORZATA = 4.1, "
                                      "VENTILAZIONEVOLANTARIAMAX = 90"));
    QTemporaryDir dir;
    m_dati.percorsoLogo = dir.filePath(QStringLiteral("logo.png"));
    // A small saved picture, so the list writes bkLogo and the templates' logo places count as
    // filled.
    QImage(4, 4, QImage::Format_RGB32).save(m_dati.percorsoLogo);
    // Every prototype in both forms, all sharing one folder, so a template copied by an earlier
    // call is reused.
    for (int t = 0; t < NumeroPrototipi; ++t)
        for (const bool testo : {false, true})
            ConfrontaPosti(TTipo_Prototipi(t), testo, dir);
}

void TestSegnalibri::ConfrontaPosti(TTipo_Prototipi tipo, bool testo, const QTemporaryDir& dir)
{
    // Picks the template file of the form being checked. This string is what the messages at the
    // end name.
    const QString modello = testo ? PrototipoStampa(tipo).modelloTesto : PrototipoStampa(tipo).modello;
    m_dati.utilizzaWord = testo;
    QStringList lista;
    QString errore;
    QVERIFY2(PreparaSegnalibri(tipo, m_dati, lista, &errore), qPrintable(errore));
    // A set, so a name written more than once, such as bkEsameUrine, counts once.
    QSet<QString> scritti;
    for (const QString& riga : lista)
        scritti.insert(NomeSegnalibro(riga));

    QSet<QString> posti;
    const QString risorsa = QStringLiteral(":/ergalon/prototipi/") +
                            (testo ? PrototipoStampa(tipo).modelloTesto : PrototipoStampa(tipo).modello);
    if (testo) {
        const QString copia = dir.filePath(modello);
        // Copies the template out of the resources only if an earlier call has not already done
        // so, since the ODT reader works on a file on disk.
        QVERIFY(QFile::exists(copia) || QFile::copy(risorsa, copia));
        // The logo's place is a picture frame of its name, not a bookmark.
        if (ParteZip(copia, QStringLiteral("content.xml")).contains(R"(draw:name="bkLogo")"))
            posti.insert(QStringLiteral("bkLogo"));
        const QHash<QString, QString> segnalibri = LeggiSegnalibriOdt(copia, &errore);
        QVERIFY2(!segnalibri.isEmpty(), qPrintable(errore));
        for (auto i = segnalibri.cbegin(); i != segnalibri.cend(); ++i)
            posti.insert(i.key());
    } else {
        // Inside this block, `modello` is the parsed template and hides the file name above.
        TModelloStampa modello;
        QVERIFY2(modello.Carica(risorsa, &errore), qPrintable(errore));
        for (const TPaginaModello& p : modello.pagine())
            for (const TOggettoModello& o : p.oggetti)
                if (!o.nome.isEmpty())
                    posti.insert(o.nome);
        TReportErgalon report(risorsa, lista);
        // The engine's own check must agree: no line of the list is without a place.
        QCOMPARE(report.SegnalibriSenzaPosto(lista), QStringList());
    }
    // Written but with no place in the template: a value that would be lost on paper.
    QStringList senzaPosto = QList<QString>(scritti.cbegin(), scritti.cend());
    senzaPosto.removeIf([&](const QString& n) { return posti.contains(n); });
    // A place in the template that the list never fills.
    QStringList maiScritti = QList<QString>(posti.cbegin(), posti.cend());
    maiScritti.removeIf([&](const QString& n) { return scritti.contains(n); });
    // Sorted, so the failure messages list the names in a stable order.
    senzaPosto.sort();
    maiScritti.sort();
    QVERIFY2(senzaPosto.isEmpty(), qPrintable(modello + QStringLiteral(" senza posto: ") + senzaPosto.join(u' ')));
    QVERIFY2(maiScritti.isEmpty(), qPrintable(modello + QStringLiteral(" mai scritti: ") + maiScritti.join(u' ')));
}

QTEST_MAIN(TestSegnalibri)
#include "tst_segnalibri.moc"
