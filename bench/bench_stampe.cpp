// The five documents of a full record written as PDF by the report engine: lists read from the database, templates
// loaded, filled, laid out and written (each file flushed to disk), ten rounds, the best judged. Limit: all five within
// a tenth of one comparable document (the certificate, filled as .odt) converted to PDF by LibreOffice started headless
// with a private profile, measured in the same run; where LibreOffice is not installed, within 200 ms (a tenth of 2 s,
// an assumption, said so in the output). The PDFs of the last round stay in build/bench/stampe/ (with a PNG of each
// page when pdftoppm is there) so they can be looked at.
#include "BancoProva.h"

#include "data/Orologio.h"
#include "printing/DocumentoOdt.h"
#include "printing/Modelli.h"
#include "printing/StampaCartella.h"
#include "support/DatabaseDiProva.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace {
// Builds a small test archive holding one complete record, installs the document templates into a
// fresh output folder, then writes every prototype as a PDF for ten rounds, timing each document
// and each whole round. The best round is judged against a limit that is either fixed or derived
// from one LibreOffice conversion measured later in the same run. The error text in errore is
// shared by every step, and files keeps only the last round's paths, which are then turned into
// page images. Setup failures return 2, so they stay apart from a missed limit.
constexpr double LimiteSenzaLibreOfficeMs = 200;
// The best of these rounds is judged, so one slow round from disk or cache noise does not fail the
// run.
constexpr int Giri = 10;

// A record with every exam the clinical file prints and long texts that make its objects grow.
const char* const Archivio[] = {
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9001, 9, 'Nella norma')",
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9002, 6, 'Normale')",
    "INSERT INTO TABELLABASE (ID, TIPOTABELLAID, DESCRIZIONE) VALUES (9003, 7, 'Normoacusia')",
    "INSERT INTO ATLETI (ID, COGNOME, NOME, SESSOSTRING, DATANASCITA, COMUNENASCITA, PROVINCIANASCITA, "
    "COMUNERESIDENZA, PROVINCIARESIDENZA, INDIRIZZO, DOCUMENTOSTRING, NUMERODOCUMENTO, CODICEFISCALE, TELEFONO, "
    "CELLULARE) VALUES (501, 'ROSSI', 'ANNA', 'Femminile', '03/14/2004', 'BOLOGNA', 'BO', 'IMOLA', 'BO', "
    "'VIA EMILIA 5', 'CartaIdentita', 'CA12345AB', 'RSSNNA04C54A944X', '051123456', '3331234567')",
    "INSERT INTO CARTELLE (NUMERO, ANNO, DATAVISITA, MESIVALIDITA, IMPORTO, ATLETA_ID) VALUES (7, 2026, '01/31/2026', "
    "12, 45, 501)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (701, "
    "'Visita medica', 'Buone condizioni generali, nessun rilievo patologico.', 7, 2026, 9001)",
    "INSERT INTO ESAMIVISITEMEDICHE (ID, SENSOCROMATICO_ID, UDITO_ID, TROFISMOSTRING, PESO, STATURA, "
    "CIRCOFERENZAADDOME, APPARATOLOCOMOTORE, APPARATORESPIRATORIOTORACE, APPARATOCARDIOCIRCOLATORIO, "
    "ORGANIGENITALIADDOME, ARTI, PRESSIONERIPOSO, ACUITAVISIVASTRING, ACUITAVISIVANATURALEOCCHIODX, "
    "ACUITAVISIVANATURALEOCCHIOSX, ACUITAVISIVACORRETTAOCCHIODX, ACUITAVISIVACORRETTAOCCHIOSX) VALUES (701, 9002, "
    "9003, 'Normale', 58.5, 168, 70, 'Rachide in asse, lieve atteggiamento scoliotico dorsale destro convesso, "
    "non dolente alla digitopressione; articolazioni libere e non dolenti.', 'Murmure vescicolare fisiologico', "
    "'Toni validi, pause libere, ritmo regolare', 'Trattabile, non dolente', 'Nulla da segnalare', '115/70', "
    "'Normale', 10, 10, 0, 0)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (702, 'ECG Riposo', "
    "'Bradicardia sinusale', 7, 2026, 9001)",
    "INSERT INTO ESAMIECGRIPOSO (ID, FREQUENZAMEDIA, PQ, QT) VALUES (702, 58, 160, 400)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (703, "
    "'ECG dopo Sforzo', 'Step test 3 minuti', 7, 2026, 9001)",
    "INSERT INTO ESAMIECGSOTTOSFORZO (ID, FREQUENZAMASSIMA, PQ, QT, FC6090) VALUES (703, 168, 140, 320, 48)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (704, 'Spirometria', "
    "'Buona collaborazione', 7, 2026, 9001)",
    "INSERT INTO ESAMISPIROMETRIA (ID, PICCOFLUSSOESPIRATORIO, CAPACITAVITALEFORZATA, VOLUMEESPIRATORIOMAX, "
    "INDICETIFFENAU, VENTILAZIONEVOLANTARIAMAX, SPIROGRAFIASTRING) VALUES (704, 7.2, 3.9, 3.4, 87.18, 120, "
    "'Normale')",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (705, 'Esame urine', "
    "'', 7, 2026, 9001)",
    "INSERT INTO ESAMI (ID, DESCRIZIONE, NOTE, CARTELLA_NUMERO, CARTELLA_ANNO, ESITO_ID) VALUES (706, 'Audiometria', "
    "'', 7, 2026, 9001)",
};

// The keys match the rows Archivio inserts (record 7 of 2026, athlete 501), so whatever the
// documents read from the database for this record finds those exams.
TDatiStampaCartella DatiCartella()
{
    TDatiStampaCartella d;
    d.numero = QStringLiteral("7");
    d.anno = QStringLiteral("2026");
    d.dataVisita = QDate(2026, 1, 31);
    d.sport = QStringLiteral("PALLAVOLO");
    d.ulterioriSport = QStringLiteral("NUOTO");
    d.societa = QStringLiteral("POLISPORTIVA IMOLESE");
    d.mesiValidita = QStringLiteral("12");
    d.dottore = QStringLiteral("Dott. Mario Bianchi");
    d.asl = QStringLiteral("AUSL DI IMOLA");
    d.annoPrimaVisita = QStringLiteral("2024");
    d.luogoPrimaVisita = QStringLiteral("Bologna");
    d.note = QStringLiteral("Allergia alle graminacee");
    d.livello = QStringLiteral("Regionale");
    d.daQuantoTempo = QStringLiteral("Da 3 anni");
    d.nrVolteSettimana = QStringLiteral("3");
    d.durata = QStringLiteral("2 ore");
    d.anamnesiFamiliare = QStringLiteral("Padre iperteso in terapia; nonno paterno infarto miocardico a 72 anni; "
                                         "madre e fratello in buona salute.");
    d.anamnesiFisiologica = QStringLiteral("Nata a termine da parto eutocico.\nSviluppo psicomotorio regolare.\n"
                                           "Alvo e diuresi regolari, sonno fisiologico.");
    d.attivitaSvolta = QStringLiteral("Studente");
    d.menarca = QStringLiteral("12 anni");
    d.ciclo = QStringLiteral("Regolare");
    d.fumo = QStringLiteral("No");
    d.alcol = QStringLiteral("No");
    d.infortuni = QStringLiteral("Distorsione tibiotarsica destra (2023), trattata conservativamente.");
    d.interventiChirurgici = QStringLiteral("Appendicectomia (2015)");
    d.malattieRicoveri = QStringLiteral("Nessuno");
    d.sintomiAttuali = QStringLiteral("Nessuno");
    d.terapieAtto = QStringLiteral("Nessuna");
    d.idAtleta = 501;
    d.statoPagamento = 1;
    d.importo = QStringLiteral("45,00");
    return d;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PreparaAmbienteDiProva();
    // Line buffering prints each round's line as soon as it is written, even when stdout is piped.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Every call to Orologio::Oggi() returns this fixed date, so NomeFileStampa gives the same
    // path in each round and each round overwrites the previous round's PDFs.
    const OrologioFermo oggi(QDate(2026, 2, 2));

    DatabaseDiProva db;
    if (!db.valido()) {
        std::fprintf(stderr, "Archivio di prova non creato: %s\n", qPrintable(db.errore()));
        return 2;
    }
    // Any insert that fails stops the run with 2, because the documents would otherwise be timed
    // on an incomplete record.
    for (const char* sql : Archivio) {
        if (!db.esegui(QString::fromUtf8(sql))) {
            std::fprintf(stderr, "%s\n%s\n", sql, qPrintable(db.errore()));
            return 2;
        }
    }
    const QString uscita = QStringLiteral(ERGALON_CARTELLA_BENCH) + QStringLiteral("/stampe");
    // Removing the whole folder also removes Prototipi and Immagini, so InstallaModelliMancanti
    // below finds every template missing and installs all of them again on each run.
    QDir(uscita).removeRecursively();
    TSettingStampe impostazioni;
    impostazioni.PathPrototipi = uscita + QStringLiteral("/Prototipi");
    impostazioni.PathImmagini = uscita + QStringLiteral("/Immagini");
    impostazioni.StudioNome = QStringLiteral("Studio di Medicina dello Sport");
    impostazioni.StudioIndirizzo = QStringLiteral("Via Roma 1, 40026 Imola (BO)");
    impostazioni.StudioPartitaIva = QStringLiteral("01234567890");
    impostazioni.StudioTelefono = QStringLiteral("0542 000000");
    QString errore;
    if (!InstallaModelliMancanti(impostazioni, &errore)) {
        std::fprintf(stderr, "%s\n", qPrintable(errore));
        return 2;
    }
    TDatiStampaCartella dati = DatiCartella();
    // The logo is taken from the images folder that the template installation has just filled.
    dati.percorsoLogo = impostazioni.PathImmagini + QStringLiteral("/logo.png");

    QList<double> tempi;
    QList<double> cpu;
    // There is one list per prototype index. Minimo takes each document's best on its own, so the
    // printed per-document bests can come from different rounds and need not add up to the best
    // total.
    QList<QList<double>> perDocumento(NumeroPrototipi);
    QStringList files;
    for (int giro = 0; giro < Giri; ++giro) {
        // Cleared on each round, so after the loop it holds only the last round's PDFs.
        files.clear();
        QElapsedTimer tutto;
        tutto.start();
        // Processor time is taken over the whole round, matching the wall time from tutto.
        const double cpuInizio = CpuMs();
        for (int t = 0; t < NumeroPrototipi; ++t) {
            const TTipo_Prototipi tipo = TTipo_Prototipi(t);
            const QString percorso = uscita + u'/' + NomeFileStampa(tipo, Orologio::Oggi(), QStringLiteral("pdf"));
            QElapsedTimer uno;
            uno.start();
            // One document that fails to write ends the run mid-round with 2, with no partial
            // result.
            if (!CreaDocumentoPdf(tipo, dati, impostazioni, percorso, &errore)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(percorso), qPrintable(errore));
                return 2;
            }
            perDocumento[t] << uno.nsecsElapsed() / 1e6;
            files << percorso;
        }
        // The round's total covers the five documents plus the loop's own work, so it is slightly
        // more than the sum of perDocumento for that round.
        tempi << tutto.nsecsElapsed() / 1e6;
        cpu << CpuMs() - cpuInizio;
        std::printf("giro %d: cinque documenti in %.1f ms (processore %.1f ms)\n", giro + 1, tempi.last(), cpu.last());
    }

    std::printf("\nStampe della cartella come PDF (il migliore di %d giri)\n", Giri);
    for (int t = 0; t < NumeroPrototipi; ++t)
        std::printf("  %-38s: %7.1f ms\n", qPrintable(PrototipoStampa(TTipo_Prototipi(t)).descrizione),
                    Minimo(perDocumento[t]));
    // The word processor's side: one certificate filled as .odt and converted by LibreOffice.
    double limiteMs = LimiteSenzaLibreOfficeMs;
    // When no LibreOffice is found, the fixed 200 ms limit from LimiteSenzaLibreOfficeMs stays.
    if (ProgrammaLibreOffice().isEmpty()) {
        std::printf("  LibreOffice non installato: limite assunto %.0f ms (un decimo di 2 s)\n", limiteMs);
    } else {
        QStringList lista;
        // The bookmarks are for the agonistic certificate and use the same record data as the
        // timed PDFs, so the comparison document carries comparable content.
        PreparaSegnalibri(tproIdoneitaAgonistica, dati, lista, &errore);
        const QString odt = uscita + QStringLiteral("/confronto.odt");
        if (!CompilaDocumentoOdt(impostazioni.PathPrototipi + QStringLiteral("/CertificatoIdoneitaAgonistica.odt"), odt,
                                 lista, SegnapostiStudio(impostazioni), &errore)) {
            std::fprintf(stderr, "%s\n", qPrintable(errore));
            return 2;
        }
        QElapsedTimer conversione;
        // Only the conversion is timed, which includes starting LibreOffice. Filling the .odt
        // happens before the timer starts.
        conversione.start();
        if (!ConvertiInPdfConLibreOffice(odt, uscita, LimiteLibreOfficeSecondi, &errore)) {
            std::fprintf(stderr, "%s\n", qPrintable(errore));
            return 2;
        }
        const double ms = conversione.nsecsElapsed() / 1e6;
        // For example, a conversion of 2,400 ms gives a limit of 240 ms for all five documents
        // together.
        limiteMs = ms / 10;
        std::printf("  %-38s: %7.1f ms\n", "un certificato convertito da LibreOffice", ms);
    }
    // The best total of the ten rounds is compared with the limit, and superato is kept as one of
    // the two failure conditions passed to EsitoBanco.
    const bool superato = StampaLimiteMs(38, "i cinque documenti", Minimo(tempi), limiteMs, QString(),
                                         QStringLiteral("; processore %1 ms").arg(Minimo(cpu), 0, 'f', 1));
    std::printf("  file in %s\n", qPrintable(uscita));

    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        for (const QString& pdf : std::as_const(files)) {
            QString png = pdf;
            // Dropping the four characters of ".pdf" leaves the prefix that pdftoppm uses to name
            // each page's PNG, rendered at 80 dpi.
            png.chop(4);
            // The exit code of pdftoppm is not checked, so a failed rendering does not fail the
            // benchmark.
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf, png});
        }
    }
    const bool messaggi = StampaMessaggi();
    // The run fails when the limit is missed or when StampaMessaggi reports a message.
    return EsitoBanco(superato || messaggi);
}
