#include "settings/frmImportazione.h"

#include "settings/Importazione.h"
#include "shell/Avanzamento.h"
#include "shell/MLMessage.h"
#include "shell/SceltaFile.h"

#include <QLocale>

using namespace Qt::StringLiterals;

QString ScegliArchivioDaImportare(QWidget* parent, const QString& cartella)
{
    return ScegliFileDaAprire(parent, u"Archivio della versione precedente da importare (database o backup)"_s,
                              cartella);
}

bool ImportaArchivioEsistente(QWidget* parent, const QString& origine, const QString& destinazione,
                              const ParametriConnessione& credenziali, const QString& cartellaDocumenti)
{
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    ResocontoImportazione resoconto;
    QString errore;
    TEsitoImportazione esito;
    {
        TAvanzamento avanzamento(parent, u"Importazione dell'archivio"_s);
        esito = ImportaArchivio(origine, destinazione, credenziali, cartellaDocumenti, resoconto, &errore,
                                [&](const QString& fase, int fatte, int totale) {
                                    const QString testo = totale > 0
                                                              ? fase + u"\n"_s + italiano.toString(fatte) + u" di "_s +
                                                                    italiano.toString(totale) + u" righe"_s
                                                              : fase;
                                    return avanzamento.prosegui(testo, fatte, totale);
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
