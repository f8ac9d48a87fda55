/*
 * Runs the import of the previous version's archive from the user's side.
 * ScegliArchivioDaImportare picks the source file, and ImportaArchivioEsistente runs
 * ImportaArchivio behind a progress window that can be cancelled. The progress callback is the
 * only link between the two: it passes each phase and count to the window, and returns false once
 * the user cancels. The outcome then becomes a message: a cancellation, an error with its reason,
 * or a summary whose details hold the full report.
 */
#include "settings/frmImportazione.h"

#include "settings/Importazione.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"
#include "shell/SceltaFile.h"

#include <QDir>
#include <QLocale>

using namespace Qt::StringLiterals;

QString ScegliArchivioDaImportare(QWidget* parent, const QString& cartella)
{
    // At the first start there is no folder of the program's yet: the user's home is where a copy brought along is.
    return ScegliFileDaAprire(parent, u"Archivio della versione precedente da importare (database o backup)"_s,
                              cartella.isEmpty() ? QDir::homePath() : cartella);
}

bool ImportaArchivioEsistente(const QString& origine, const QString& destinazione,
                              const ParametriConnessione& credenziali, const QString& cartellaDocumenti)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    ResocontoImportazione resoconto;
    QString errore;
    TEsitoImportazione esito;
    {
        // Opened with a total of 0 because the real total arrives only with the callbacks.
        ApriCaricamento(0, u"Importazione dell'archivio"_s, true);
        // The braces end chiusura's life before the switch, so whatever it does on destruction
        // happens before any message appears.
        ChiusuraCaricamento chiusura;
        esito = ImportaArchivio(origine, destinazione, credenziali, cartellaDocumenti, resoconto, &errore,
                                [](const QString& fase, int fatte, int totale) {
                                    MessaggioCaricamento(fase);
                                    // The total is reset only when a positive one differs: phases
                                    // reporting 12, 12 and 300 set it at the first and third
                                    // calls, and a total of 0 keeps the previous one.
                                    if (totale > 0 && TotaleCaricamento() != totale)
                                        ImpostaTotaleCaricamento(totale);
                                    AggiornaCaricamento(fatte);
                                    return !CaricamentoAnnullato();
                                });
    }
    switch (esito) {
    case teimAnnullata:
        MostraMessaggio(u"Importazione annullata: non è stato scritto nessun archivio."_s);
        return false;
    case teimErrore:
        MostraMessaggio(u"Importazione non riuscita: "_s + errore +
                            u"\r\nNon è stato scritto nessun archivio; quello da importare non è stato modificato."_s,
                        {IDB_OK}, tmsgErrore);
        return false;
    case teimCompletata:
        break;
    }
    // Counts use Italian digit grouping, so 12345 rows print as 12.345.
    QString sommario = u"Importazione completata: "_s + italiano.toString(resoconto.righeImportate()) +
                       u" righe in "_s + italiano.toString(resoconto.tabelle.size()) + u" tabelle, "_s +
                       italiano.toString(resoconto.testiConvertiti) + u" testi convertiti da Windows-1252."_s;
    if (!resoconto.rifiuti.isEmpty())
        sommario += u"\r\nNon importati: "_s + italiano.toString(resoconto.rifiuti.size()) +
                    u" elementi (nei dettagli, con il motivo)."_s;
    sommario += u"\r\nIl nuovo archivio è "_s + destinazione + u'.';
    MostraMessaggio(sommario, {IDB_OK}, tmsgInformazione, TestoResoconto(resoconto), true);
    return true;
}
