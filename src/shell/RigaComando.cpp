/*
 * Parses the command line into a RigaComando with QCommandLineParser and builds the help, version
 * and error texts. The soloRisposte pass runs before the window system strips its own options, and
 * it settles only help, version, the windowless actions and unknown options that are not Qt's. The
 * plain pass runs afterwards and applies every remaining check. Rispondi prints the answers that
 * need no window and gives the exit status.
 */
#include "shell/RigaComando.h"

#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>

namespace {
// The name shown in the help's usage line and at the head of each error.
const QString Programma = QStringLiteral("ergalon");

// The options Qt's window system takes for itself (QGuiApplication, QApplication, the X11 platform), by name.
const QStringList OpzioniDiQt = {QStringLiteral("platform"),
                                 QStringLiteral("platformpluginpath"),
                                 QStringLiteral("platformtheme"),
                                 QStringLiteral("plugin"),
                                 QStringLiteral("qmljsdebugger"),
                                 QStringLiteral("qwindowgeometry"),
                                 QStringLiteral("qwindowicon"),
                                 QStringLiteral("qwindowtitle"),
                                 QStringLiteral("reverse"),
                                 QStringLiteral("session"),
                                 QStringLiteral("style"),
                                 QStringLiteral("stylesheet"),
                                 QStringLiteral("widgetcount"),
                                 QStringLiteral("display"),
                                 QStringLiteral("geometry"),
                                 QStringLiteral("name"),
                                 QStringLiteral("title"),
                                 QStringLiteral("visual"),
                                 QStringLiteral("ncols"),
                                 QStringLiteral("cmap"),
                                 QStringLiteral("im"),
                                 QStringLiteral("nograb"),
                                 QStringLiteral("dograb"),
                                 QStringLiteral("sync"),
                                 QStringLiteral("dialogs"),
                                 QStringLiteral("fontengine")};

// The help text, with the program's name put in for %1.
QString TestoAiuto()
{
    return QStringLiteral(
               "Uso: %1 [opzioni]\n"
               "Ergalon: cartelle, certificati, anagrafiche e statistiche dello studio di medicina dello sport.\n"
               "\n"
               "Opzioni:\n"
               "  -c, --config FILE  usa questo file di configurazione (Impostazioni.xml); l'archivio predefinito\n"
               "                     e la cartella dei documenti stanno accanto a esso\n"
               "      --prepara      prepara la configurazione e, al primo avvio, l'archivio, senza finestre;\n"
               "                     scrive dove si trovano ed esce (i messaggi vanno sull'errore standard)\n"
               "      --apri-backup ARCHIVIO USCITA\n"
               "                     apre un backup cifrato senza finestre: chiede la password e scrive in\n"
               "                     USCITA (nuovo file) l'archivio zip in chiaro, da aprire con unzip\n"
               "      --esporta-sistema-ts ANNO --medico ID --uscita CARTELLA\n"
               "                     scrive in CARTELLA il file per il Sistema Tessera Sanitaria con le\n"
               "                     ricevute dell'anno del dottore ID non ancora inviate, senza finestre;\n"
               "                     chiede utente e password di un amministratore\n"
               "  -v, --version      mostra la versione ed esce\n"
               "  -h, --help         mostra questo aiuto ed esce\n"
               "\n"
               "Senza --config si usa Impostazioni.xml accanto al programma, se c'è (copia portatile, con i dati\n"
               "accanto); altrimenti ~/.config/Ergalon/Impostazioni.xml, con archivio e documenti in\n"
               "~/.local/share/Ergalon.\n")
        .arg(Programma);
}
} // namespace

QString NumeroVersione()
{
    // Each part comes from a value set at build time, and %1 to %4 take them in order.
    return QStringLiteral("%1.%2.%3 Build %4")
        .arg(ERGALON_VERSIONE_MAJOR)
        .arg(ERGALON_VERSIONE_MINOR)
        .arg(ERGALON_VERSIONE_RELEASE)
        .arg(ERGALON_VERSIONE_BUILD);
}

RigaComando LeggiRigaComando(const QStringList& argomenti, bool soloRisposte)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-platform"): read as whole names, not as a row of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Only options given a value name here take a value; prepara, versione and aiuto are plain
    // switches.
    const QCommandLineOption config(QStringList{QStringLiteral("c"), QStringLiteral("config")}, QString(),
                                    QStringLiteral("FILE"));
    const QCommandLineOption prepara(QStringLiteral("prepara"));
    const QCommandLineOption apriBackup(QStringLiteral("apri-backup"), QString(), QStringLiteral("ARCHIVIO"));
    const QCommandLineOption versione(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption aiuto(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption esportaTS(QStringLiteral("esporta-sistema-ts"), QString(), QStringLiteral("ANNO"));
    const QCommandLineOption medico(QStringLiteral("medico"), QString(), QStringLiteral("ID"));
    const QCommandLineOption uscita(QStringLiteral("uscita"), QString(), QStringLiteral("CARTELLA"));
    parser.addOptions({config, prepara, apriBackup, esportaTS, medico, uscita, versione, aiuto});

    RigaComando riga;
    // A failed parse is not acted on yet: help and version win even over bad arguments, and letta
    // decides the rest below.
    const bool letta = parser.parse(argomenti);
    // Help is checked before version, so when both are given the help is printed.
    if (parser.isSet(aiuto)) {
        riga.azione = RigaComando::MostraAiuto;
        riga.testo = TestoAiuto();
        return riga;
    }
    if (parser.isSet(versione)) {
        riga.azione = RigaComando::MostraVersione;
        riga.testo = QStringLiteral("Ergalon ") + NumeroVersione() + u'\n';
        return riga;
    }
    // Only one error is kept, taken in this order: an unknown option, -c or --config left without
    // its file as the last argument, any other parse failure, a stray positional argument, a
    // repeated --config, then an empty file name.
    QString errore;
    // The archive is the option's value and the output file is the single positional argument:
    // "--apri-backup a.bak out.zip" gives archivio a.bak and uscita out.zip.
    if (letta && parser.isSet(apriBackup)) {
        // Needs no display: answered in the first pass.
        if (parser.positionalArguments().size() != 1 || parser.value(apriBackup).isEmpty())
            errore = QStringLiteral("--apri-backup vuole l'archivio e il file da scrivere: --apri-backup ARCHIVIO "
                                    "USCITA");
        else {
            riga.azione = RigaComando::ApriBackup;
            riga.archivio = parser.value(apriBackup);
            riga.uscita = parser.positionalArguments().first();
            return riga;
        }
    } else if (letta && (parser.isSet(esportaTS) || parser.isSet(medico) || parser.isSet(uscita))) {
        // Any one of the three export options starts this branch, so a lone --medico or --uscita
        // is reported as an incomplete export rather than as a stray option.
        bool annoOk = false;
        bool medicoOk = false;
        // A missing option gives an empty value, whose conversion fails and leaves its flag false.
        const int anno = parser.value(esportaTS).toInt(&annoOk);
        const int id = parser.value(medico).toInt(&medicoOk);
        // The year must lie between 2014 and 2100, the doctor's key must be positive, the folder
        // must be named, and no positional argument may follow.
        if (!annoOk || anno < 2014 || anno > 2100 || !medicoOk || id <= 0 || parser.value(uscita).isEmpty() ||
            !parser.positionalArguments().isEmpty())
            errore = QStringLiteral("--esporta-sistema-ts vuole l'anno, il dottore e la cartella: "
                                    "--esporta-sistema-ts ANNO --medico ID --uscita CARTELLA");
        else {
            riga.azione = RigaComando::EsportaSistemaTS;
            riga.anno = anno;
            riga.medico = id;
            riga.uscita = parser.value(uscita);
            // The export keeps --config, the one other option it honours.
            riga.fileConfigurazione = parser.value(config);
            return riga;
        }
    } else if (soloRisposte) {
        // Before the window system has taken its own options, any other unknown option is already an error: told
        // here, it needs no display.
        const QStringList sconosciute = parser.unknownOptionNames();
        // The first unknown name that is not one of Qt's options is reported. If every unknown
        // name is Qt's, the default Avvia row is returned and the second pass decides.
        const auto estranea = std::find_if(sconosciute.cbegin(), sconosciute.cend(),
                                           [](const QString& nome) { return !OpzioniDiQt.contains(nome); });
        if (estranea == sconosciute.cend())
            return riga;
        errore = QStringLiteral("opzione sconosciuta: ") + *estranea;
    } else if (!parser.unknownOptionNames().isEmpty())
        errore = QStringLiteral("opzione sconosciuta: ") + parser.unknownOptionNames().first();
    else if (!letta && (argomenti.last() == QStringLiteral("-c") || argomenti.last() == QStringLiteral("--config")))
        errore = QStringLiteral("manca il nome del file dopo ") + argomenti.last(); // the one option with a value
    else if (!letta)
        errore = QStringLiteral("argomenti non validi: ") + argomenti.mid(1).join(u' ');
    else if (!parser.positionalArguments().isEmpty())
        errore = QStringLiteral("argomento non previsto: ") + parser.positionalArguments().first();
    else if (parser.values(config).size() > 1)
        errore = QStringLiteral("--config indicato più volte");
    else if (parser.isSet(config) && parser.value(config).isEmpty())
        errore = QStringLiteral("il nome del file dopo --config è vuoto");
    // Every error reads "ergalon: <cause>" followed by a hint to run --help.
    if (!errore.isEmpty()) {
        riga.azione = RigaComando::Errore;
        riga.testo = Programma + QStringLiteral(": ") + errore + QStringLiteral("\nUsare \"") + Programma +
                     QStringLiteral(" --help\" per l'elenco delle opzioni.\n");
        return riga;
    }
    // With no error and no special action the program starts, with the configuration file as
    // given, or empty for the default.
    riga.fileConfigurazione = parser.value(config);
    if (parser.isSet(prepara))
        riga.azione = RigaComando::Prepara;
    return riga;
}

// Converts each argument with the local 8-bit encoding, argv[0] included, since the parser expects
// the program's name first.
QStringList ArgomentiDi(int argc, char* argv[])
{
    QStringList argomenti;
    for (int i = 0; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);
    return argomenti;
}

int Rispondi(const RigaComando& riga)
{
    const bool errore = riga.azione == RigaComando::Errore;
    // Only Errore writes to standard error and returns 2; any other action prints its text on
    // standard output and returns 0, even Avvia with an empty text.
    std::fputs(riga.testo.toLocal8Bit().constData(), errore ? stderr : stdout);
    return errore ? 2 : 0;
}
