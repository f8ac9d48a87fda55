/*
 * Writes a workbook through LibreOffice and a Python macro. apri fixes the file and resets the
 * pending job; the write, format and sheet calls only collect cells, formats and extra sheets in
 * memory; salva turns them into a JSON job. salva places the macro in the profile's user scripts
 * and a copy of the workbook in the profile, runs LibreOffice on the macro, reads the macro's
 * outcome file and moves the filled copy over the original as one whole replacement. The process
 * profile is used when free, else a temporary one, and the job files are removed from it on every
 * way out.
 */
#include "services/ScrittoreLibreOffice.h"

#include "services/Annullamento.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace {
const QString Script = QStringLiteral("ScriviFoglio.py");
// The script in the profile's own macros ("location=user"), so no macro security setting is involved.
const QString UrlScript =
    QStringLiteral("vnd.sun.star.script:ScriviFoglio.py$ScriviFoglio?language=Python&location=user");

bool Errore(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
    return false;
}

bool ScriviFile(const QString& percorso, const QByteArray& dati)
{
    QFile f(percorso);
    // True only when the file opens, every byte is written and the flush succeeds.
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size() && f.flush();
}
} // namespace

QString MessaggioFoglioSenzaLibreOffice()
{
    return QStringLiteral("LibreOffice non è installato: il foglio non può essere scritto con il programma di calcolo. "
                          "Installare LibreOffice Calc, oppure togliere \"Utilizza Excel per statistiche ed elenchi\" "
                          "nelle impostazioni perché il file sia scritto direttamente.");
}

bool TScrittoreLibreOffice::apri(const QString& percorso, QString* errore)
{
    // Everything is reset before the checks, so a failed apri also leaves no cells, formats or
    // sheets from a previous workbook.
    m_percorso = percorso;
    m_celle.clear();
    m_formati = QJsonArray();
    m_fogli = QJsonArray();
    m_annullato = false;
    // Compared in lower case, so "Esito.XLSX" is accepted.
    const QString estensione = QFileInfo(percorso).suffix().toLower();
    if (!QFileInfo(percorso).isFile())
        return Errore(errore, QStringLiteral("Il file \"%1\" non è stato trovato.").arg(percorso));
    if (estensione != u"xlsx" && estensione != u"xls" && estensione != u"ods")
        return Errore(errore,
                      QStringLiteral("Il file \"%1\" non è un foglio di calcolo (.xlsx, .xls, .ods).").arg(percorso));
    return true;
}

void TScrittoreLibreOffice::scriviTesto(int colonna, int riga, QStringView testo)
{
    // A later write to the same cell replaces the earlier one, a text replacing a number as well.
    m_celle[riga][colonna] = testo.toString();
}

void TScrittoreLibreOffice::scriviNumero(int colonna, int riga, double numero)
{
    m_celle[riga][colonna] = numero;
}

void TScrittoreLibreOffice::impostaFormato(int colonnaDa, int rigaDa, int colonnaA, int rigaA, const QString& formato)
{
    // Recorded in call order and sent to the macro as the job's "formati" list.
    m_formati.append(QJsonObject{{QStringLiteral("colonna1"), colonnaDa},
                                 {QStringLiteral("riga1"), rigaDa},
                                 {QStringLiteral("colonna2"), colonnaA},
                                 {QStringLiteral("riga2"), rigaA},
                                 {QStringLiteral("formato"), formato}});
}

void TScrittoreLibreOffice::aggiungiFoglio(const QString& nome, const QList<QStringList>& righe)
{
    QJsonArray valori;
    int colonne = 0;
    // The widest row sets the width. Example: rows ["a","b","c"] and ["d"] become ["a","b","c"]
    // and ["d","",""]; no rows give an empty sheet.
    for (const QStringList& r : righe)
        colonne = std::max(colonne, int(r.size()));
    for (const QStringList& r : righe) {
        QJsonArray riga;
        for (int c = 0; c < colonne; ++c)
            riga.append(r.value(c)); // a rectangle: short rows padded with empty texts
        valori.append(riga);
    }
    m_fogli.append(QJsonObject{{QStringLiteral("nome"), nome}, {QStringLiteral("valori"), valori}});
}

QJsonArray TScrittoreLibreOffice::Blocchi() const
{
    struct Blocco
    {
        int riga;
        int ultimaRiga;
        QJsonArray righe;
    };
    std::map<std::pair<int, int>, Blocco> aperti; // by (first column, last column)
    QJsonArray blocchi;
    // Emits the block with its first column and first row and returns the next iterator, so it can
    // be called while walking the map.
    const auto chiudi = [&](std::map<std::pair<int, int>, Blocco>::iterator it) {
        blocchi.append(QJsonObject{{QStringLiteral("colonna"), it->first.first},
                                   {QStringLiteral("riga"), it->second.riga},
                                   {QStringLiteral("valori"), it->second.righe}});
        return aperti.erase(it);
    };
    for (const auto& [riga, colonne] : m_celle) {
        // The row's runs of adjacent columns.
        std::vector<std::pair<std::pair<int, int>, QJsonArray>> tratti;
        for (auto c = colonne.cbegin(); c != colonne.cend();) {
            const int da = c->first;
            int a = da;
            QJsonArray valori;
            // Columns join the run while each key is the next expected one. Example: columns 0, 1
            // and 3 give the runs (0, 1) and (3, 3).
            for (; c != colonne.cend() && c->first == a; ++c, ++a)
                valori.append(c->second);
            tratti.push_back({{da, a - 1}, valori});
        }
        // A rectangle goes on while each next row has a run over the same columns.
        for (auto it = aperti.begin(); it != aperti.end();) {
            const bool continua =
                it->second.ultimaRiga == riga - 1 &&
                std::any_of(tratti.cbegin(), tratti.cend(), [&](const auto& t) { return t.first == it->first; });
            // A block whose previous row was not the one just before, or which has no run over its
            // columns here, is finished.
            it = continua ? std::next(it) : chiudi(it);
        }
        for (const auto& [colonneTratto, valori] : tratti) {
            auto it = aperti.find(colonneTratto);
            if (it == aperti.end())
                it = aperti.emplace(colonneTratto, Blocco{riga, riga, {}}).first;
            it->second.righe.append(QJsonValue(valori));
            it->second.ultimaRiga = riga;
        }
    }
    // Blocks still open after the last row are emitted in key order.
    for (auto it = aperti.begin(); it != aperti.end();)
        it = chiudi(it);
    return blocchi;
}

bool TScrittoreLibreOffice::salva(QString* errore)
{
    m_annullato = false;
    // Checked before anything is prepared, so a missing LibreOffice gets its own message rather
    // than a failed run.
    if (ProgrammaLibreOffice().isEmpty())
        return Errore(errore, MessaggioFoglioSenzaLibreOffice());
    // The process's LibreOffice profile when it is free (a new one costs seconds of set-up), otherwise one for this
    // run; the job's files in it are removed whatever the outcome, the workbook's copy holding patients' data.
    std::optional<QTemporaryDir> temporaneo;
    QString cartella = ProfiloLibreOfficeDelProcesso();
    const bool profiloDelProcesso = !cartella.isEmpty();
    if (!profiloDelProcesso) {
        temporaneo.emplace();
        if (!temporaneo->isValid())
            return Errore(errore, QStringLiteral("Impossibile creare la cartella temporanea per LibreOffice."));
        cartella = temporaneo->path();
    }
    const QDir profilo(cartella);
    const QString cartellaScript = profilo.filePath(QStringLiteral("user/Scripts/python"));
    // The copy keeps the workbook's suffix in lower case.
    const QString copia = profilo.filePath(QStringLiteral("foglio.") + QFileInfo(m_percorso).suffix().toLower());
    const QString fileLavoro = profilo.filePath(QStringLiteral("lavoro.json"));
    const QString fileEsitoLavoro = profilo.filePath(QStringLiteral("esito.json"));
    struct Pulizia
    {
        QStringList file;
        bool profiloDelProcesso;
        bool riuscito = false;
        ~Pulizia()
        {
            for (const QString& f : file)
                QFile::remove(f);
            if (profiloDelProcesso)
                UsaProfiloLibreOffice(false, riuscito);
        }
    } pulizia{{copia, fileLavoro, fileEsitoLavoro}, profiloDelProcesso};
    if (profiloDelProcesso)
        UsaProfiloLibreOffice(true);
    // Leftovers of an earlier job are removed first: QFile::copy does not replace an existing
    // file, and an old esito.json must not be read as this run's outcome.
    for (const QString& f : pulizia.file)
        QFile::remove(f);
    QFile::remove(cartellaScript + u'/' + Script);
    if (!QDir().mkpath(cartellaScript) ||
        !QFile::copy(QStringLiteral(":/ergalon/libreoffice/") + Script, cartellaScript + u'/' + Script) ||
        !QFile::copy(m_percorso, copia))
        return Errore(errore, QStringLiteral("Impossibile preparare il lavoro di LibreOffice."));
    // Owner read and write, so LibreOffice can write the copy while it holds patients' data.
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QJsonObject lavoro{{QStringLiteral("file"), QDir::toNativeSeparators(copia)},
                             {QStringLiteral("blocchi"), Blocchi()},
                             {QStringLiteral("formati"), m_formati},
                             {QStringLiteral("fogli"), m_fogli}};
    if (!ScriviFile(fileLavoro, QJsonDocument(lavoro).toJson(QJsonDocument::Compact)))
        return Errore(errore, QStringLiteral("Impossibile preparare il lavoro di LibreOffice."));

    OpzioniLibreOffice opzioni;
    opzioni.limiteSecondi = m_limiteSecondi;
    opzioni.annullamento = m_annullamento;
    // Passed explicitly because this function already holds the process profile, marked in use;
    // EseguiLibreOffice would otherwise find it busy and use a temporary one without the macro.
    opzioni.profilo = cartella;
    QString motivo;
    const TEsitoLibreOffice eseguito = EseguiLibreOffice({UrlScript}, opzioni, &motivo);
    m_annullato = eseguito == TEsitoLibreOffice::Annullato;
    // Any outcome other than Riuscito drops the process profile when Pulizia releases it.
    pulizia.riuscito = eseguito == TEsitoLibreOffice::Riuscito;
    // An Errore exit still goes on to read the outcome file, which carries the macro's reason, or
    // whose absence shows that the macro never ran.
    if (eseguito != TEsitoLibreOffice::Riuscito && eseguito != TEsitoLibreOffice::Errore)
        return Errore(errore, motivo);
    // The script leaves its outcome beside the job. None: LibreOffice could not run it (it then ends with an error
    // of its own, or none).
    QFile fileEsito(fileEsitoLavoro);
    if (!fileEsito.open(QIODevice::ReadOnly))
        return Errore(errore, QStringLiteral("LibreOffice non ha eseguito lo script che scrive il foglio: controllare "
                                             "che sia installato il supporto Python di LibreOffice (pacchetto "
                                             "libreoffice-script-provider-python)."));
    // Text that is not a JSON object gives an empty object, so "ok" reads false.
    const QJsonObject esito = QJsonDocument::fromJson(fileEsito.readAll()).object();
    if (!esito.value(QStringLiteral("ok")).toBool())
        return Errore(errore, QStringLiteral("LibreOffice non ha potuto scrivere il foglio \"%1\": %2")
                                  .arg(m_percorso, esito.value(QStringLiteral("errore")).toString()));

    // The filled copy in the workbook's place, whole (written beside it and renamed).
    QFile piena(copia);
    // QSaveFile writes beside the original and renames only on commit, so any failure leaves the
    // workbook as it was.
    QSaveFile destinazione(m_percorso);
    if (!piena.open(QIODevice::ReadOnly) || !destinazione.open(QIODevice::WriteOnly) ||
        destinazione.write(piena.readAll()) != piena.size() || !destinazione.commit())
        return Errore(
            errore,
            QStringLiteral("Il file \"%1\" non può essere scritto: %2").arg(m_percorso, destinazione.errorString()));
    return true;
}
