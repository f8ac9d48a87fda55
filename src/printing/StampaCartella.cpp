/*
 * Writes the chosen documents of a medical record into the visit's folder, either as PDFs from the
 * report engine or as OpenDocument texts from the word-processor templates, and can print them.
 * StampaDocumentiCartella checks the verdict, the folder, the templates and the printer, then
 * calls CreaDocumentoPdf or CreaDocumentoOdt for each choice. Both build the bookmark list with
 * PreparaSegnalibri before filling the template, and both add the studio's placeholders from the
 * settings. Files that are not printed directly are opened through one shared opener, which
 * ImpostaApriFile can replace and ApriDocumentoStampato calls.
 */
#include "printing/StampaCartella.h"

#include "data/Orologio.h"
#include "documents/Documenti.h"
#include "printing/DocumentoOdt.h"
#include "printing/Modelli.h"
#include "printing/ReportErgalon.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace {
// The opener lives in a function-local static, so it is created on first use and shared by every
// caller. By default it opens the file with the desktop's associated application.
std::function<bool(const QString&)>& ApriFile()
{
    static std::function<bool(const QString&)> apri = [](const QString& percorso) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
    };
    return apri;
}

void Errore(const QString& testo)
{
    MostraMessaggio(testo, {IDB_OK}, tmsgErrore);
}

} // namespace

void ImpostaApriFile(std::function<bool(const QString&)> apri)
{
    // An empty function restores the default opener instead of leaving one that cannot be called.
    ApriFile() = apri ? std::move(apri) : [](const QString& percorso) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
    };
}

bool ApriDocumentoStampato(const QString& percorso)
{
    return ApriFile()(percorso);
}

// These are the values for the placeholders that both template kinds fill from the studio
// settings, keyed by placeholder name.
QHash<QString, QString> SegnapostiStudio(const TSettingStampe& impostazioni)
{
    return {{QStringLiteral("StudioNome"), impostazioni.StudioNome},
            {QStringLiteral("StudioIndirizzo"), impostazioni.StudioIndirizzo},
            {QStringLiteral("StudioPartitaIva"), impostazioni.StudioPartitaIva},
            {QStringLiteral("StudioTelefono"), impostazioni.StudioTelefono}};
}

bool StampaDirettaAmmessa(const TSettingStampe& impostazioni)
{
    // Direct printing requires both the direct-printing flag and the word-processor setting.
    return impostazioni.StampaDiretta && impostazioni.UtilizzaWord;
}

bool CreaPdfDaModello(const QString& modello, const QStringList& segnalibri, const TSettingStampe& impostazioni,
                      const QString& percorso, QString* errore, int copieStampate, QStringList* senzaPosto)
{
    // The report is built from the template and the bookmark lines together; when the engine
    // reports a problem, its error is passed on and nothing is written.
    TReportErgalon report(modello, segnalibri);
    if (!report.ok()) {
        if (errore)
            *errore = report.GetErrore();
        return false;
    }
    // Bookmarks that have no place in the template are reported to the caller but do not stop the
    // document.
    if (senzaPosto)
        *senzaPosto = report.SegnalibriSenzaPosto(segnalibri);
    report.ImpostaSegnaposti(SegnapostiStudio(impostazioni));
    if (!report.SaveToPdf(percorso, errore))
        return false;
    // With zero or fewer copies, writing the PDF is the whole job.
    if (copieStampate <= 0)
        return true;
    // Without a default printer, the PDF stays written on disk but the call returns false, with a
    // message naming where it was saved.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        if (errore)
            *errore = QStringLiteral("Nessuna stampante predefinita: il documento è stato salvato in ") + percorso +
                      QStringLiteral(" ma non stampato.");
        return false;
    }
    QPrinter stampante(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    stampante.setDocName(QFileInfo(percorso).completeBaseName());
    stampante.setCopyCount(copieStampate);
    return report.Stampa(stampante, errore);
}

bool CreaDocumentoPdf(TTipo_Prototipi tipo, const TDatiStampaCartella& dati, const TSettingStampe& impostazioni,
                      const QString& percorso, QString* errore, int copieStampate, QStringList* senzaPosto)
{
    QStringList lista;
    // No file is written when the bookmark list cannot be built.
    if (!PreparaSegnalibri(tipo, dati, lista, errore))
        return false;
    return CreaPdfDaModello(IncludiBarraFinale(impostazioni.PathPrototipi) + PrototipoStampa(tipo).modello, lista,
                            impostazioni, percorso, errore, copieStampate, senzaPosto);
}

bool CreaDocumentoOdt(TTipo_Prototipi tipo, const TDatiStampaCartella& dati, const TSettingStampe& impostazioni,
                      const QString& percorso, QString* errore, int copieStampate, const TAnnullamento* annullamento,
                      QStringList* senzaPosto)
{
    QStringList lista;
    if (!PreparaSegnalibri(tipo, dati, lista, errore))
        return false;
    if (!CompilaDocumentoOdt(IncludiBarraFinale(impostazioni.PathPrototipi) + PrototipoStampa(tipo).modelloTesto,
                             percorso, lista, SegnapostiStudio(impostazioni), errore, senzaPosto))
        return false;
    // The document is compiled first, so it stays on disk even when LibreOffice printing fails or
    // is cancelled. Printing is bounded by LimiteLibreOfficeSecondi and can be stopped through
    // annullamento.
    return copieStampate <= 0 ||
           StampaConLibreOffice(percorso, copieStampate, LimiteLibreOfficeSecondi, errore, annullamento);
}

// dati is taken by value because the logo path and the word-processor flag are set on this copy
// before the documents are built.
QStringList StampaDocumentiCartella(TDatiStampaCartella dati, const QList<TObjSelezioneStampe>& scelte,
                                    const TSettingStampe& impostazioni)
{
    QStringList prodotti;
    if (scelte.isEmpty())
        return prodotti;
    // A certificate that says otherwise than the verdict is never written, not even beside the others, unless the
    // doctor confirmed it knowing so.
    QStringList contrasti;
    // Each selected certificate is checked against the verdict, and identical messages are kept
    // only once. With verdict "Idoneo" and the non-fitness certificate chosen, the list holds one
    // message and nothing at all is written; a confirmed judgement skips the check.
    for (const TObjSelezioneStampe& s : scelte) {
        if (dati.giudizioConfermato)
            break;
        const QString contrasto = CertificatoInContrasto(s.prototipo, dati.idoneita);
        if (!contrasto.isEmpty() && !contrasti.contains(contrasto))
            contrasti << contrasto;
    }
    if (!contrasti.isEmpty()) {
        MostraMessaggio(contrasti.join(QStringLiteral("\r\n")) +
                            QStringLiteral("\r\nNessun documento è stato stampato."),
                        {IDB_OK}, tmsgInformazione);
        return prodotti;
    }
    QString errore;
    // The record's folder first: without it there is nowhere safe to write (never the program's working folder).
    AnagraficaAtleta atleta;
    if (!LeggiAnagraficaAtleta(dati.idAtleta, atleta, &errore)) {
        Errore(QStringLiteral("Errori occorsi : ") + errore);
        return prodotti;
    }
    QString cartella;
    // Number and year are converted from the typed texts, and a text that is not a number becomes
    // 0.
    if (!CreaCartellaVisita(impostazioni.PathDocumenti, atleta.cognome, atleta.nome, dati.numero.toInt(), cartella,
                            dati.anno.toInt(), atleta.nascita, &errore)) {
        Errore(QStringLiteral("I documenti non sono stati stampati: la cartella della visita non è disponibile.\r\n") +
               errore);
        return prodotti;
    }
    if (!InstallaModelliMancanti(impostazioni, &errore)) {
        Errore(errore);
        return prodotti;
    }
    dati.percorsoLogo = IncludiBarraFinale(impostazioni.PathImmagini) + QStringLiteral("logo.png");
    // The word processor's templates have places of their own for the exams' notes.
    const bool testo = impostazioni.UtilizzaWord;
    dati.utilizzaWord = testo;
    const bool diretta = StampaDirettaAmmessa(impostazioni);
    bool stampa = diretta;
    if (stampa && !testo && QPrinterInfo::defaultPrinter().isNull()) {
        Errore(QStringLiteral("Nessuna stampante predefinita: i documenti saranno salvati nella cartella ") + cartella +
               QStringLiteral(" ma non stampati."));
        stampa = false;
    }
    // Without LibreOffice the texts are still compiled, only not printed, after one message naming
    // the folder.
    if (stampa && testo && ProgrammaLibreOffice().isEmpty()) {
        Errore(QStringLiteral("LibreOffice non è installato: i documenti saranno compilati nella cartella ") +
               cartella + QStringLiteral(" ma non stampati."));
        stampa = false;
    }

    // Told after the progress window is gone, which holds the user's clicks while it shows.
    QStringList falliti;
    QString annullata;
    QStringList senzaPosto; // "template: names" for each template that lacks places
    {
        // The progress window counts one step per choice and allows cancelling. The inner block
        // ends before any message is shown, so no message is hidden behind the window.
        ApriCaricamento(int(scelte.size()), QStringLiteral("Elaborazione documenti in corso"), true);
        ChiusuraCaricamento chiusura;
        const QDate oggi = Orologio::Oggi();
        for (qsizetype i = 0; i < scelte.size(); ++i) {
            const TTipo_Prototipi tipo = scelte.at(i).prototipo;
            const QString percorso =
                cartella + NomeFileStampa(tipo, oggi, testo ? QStringLiteral("odt") : QStringLiteral("pdf"));
            QString motivo;
            QStringList mancanti;
            // Printed directly when the settings say so, with at least one copy.
            const int copie = stampa ? std::max(1, scelte.at(i).nr_copie) : 0;
            const bool fatto = testo ? CreaDocumentoOdt(tipo, dati, impostazioni, percorso, &motivo, copie,
                                                        AnnullamentoCaricamento(), &mancanti)
                                     : CreaDocumentoPdf(tipo, dati, impostazioni, percorso, &motivo, copie, &mancanti);
            // Missing places are gathered even for a document that failed, with each template's
            // line kept only once.
            if (!mancanti.isEmpty()) {
                const QString riga = (testo ? PrototipoStampa(tipo).modelloTesto : PrototipoStampa(tipo).modello) +
                                     QStringLiteral(": ") + mancanti.join(QStringLiteral(", "));
                if (!senzaPosto.contains(riga))
                    senzaPosto << riga;
            }
            if (fatto)
                prodotti << percorso;
            else if (CaricamentoAnnullato())
                // Stopped while LibreOffice printed it: the document is written, its printing not done.
                annullata = QStringLiteral("Il documento \"") + PrototipoStampa(tipo).descrizione +
                            QStringLiteral("\" è stato salvato ma non stampato.\r\n");
            else if (testo)
                falliti << QStringLiteral("Sono occorsi i seguenti errori: ") + motivo;
            else
                falliti << QStringLiteral("Il documento \"") + PrototipoStampa(tipo).descrizione +
                               QStringLiteral("\" non è stato stampato.\r\n") + motivo;
            // Progress advances after each document, and cancelling ends the loop with a count.
            // For example, with three chosen and a cancel after the second completes, the message
            // reads "Documenti completati: 2 di 3."
            AggiornaCaricamentoSubito(int(i + 1));
            if (CaricamentoAnnullato()) {
                annullata = QStringLiteral("Stampa annullata.\r\n") + annullata +
                            QStringLiteral("Documenti completati: %1 di %2.").arg(prodotti.size()).arg(scelte.size());
                break;
            }
        }
    }
    // Each failure gets its own error message, in the order of the choices.
    for (const QString& testo : std::as_const(falliti))
        Errore(testo);
    if (!senzaPosto.isEmpty())
        MostraMessaggio(QStringLiteral("Alcuni dati non sono stati stampati: i modelli dello studio non hanno il posto "
                                       "per questi segnalibri.\r\n") +
                            senzaPosto.join(QStringLiteral("\r\n")) +
                            QStringLiteral("\r\nPer riavere il modello fornito con il programma, cancellarlo dalla "
                                           "cartella dei modelli (") +
                            IncludiBarraFinale(impostazioni.PathPrototipi) +
                            QStringLiteral("): alla stampa successiva viene ricopiato."),
                        {IDB_OK}, tmsgInformazione);
    // After a cancellation nothing is opened, not even the documents completed before it.
    if (!annullata.isEmpty()) {
        MostraMessaggio(annullata, {IDB_OK}, tmsgInformazione);
        return prodotti;
    }
    // With direct printing configured the files are not opened, even when printing was switched
    // off for a missing printer or LibreOffice; the earlier message already named the folder.
    if (diretta)
        return prodotti;
    // Otherwise each written file is opened one by one, and a failure is reported for each file.
    for (const QString& percorso : std::as_const(prodotti))
        if (!ApriDocumentoStampato(percorso))
            MostraMessaggio(QStringLiteral("Errore nell'apertura del file: ") + percorso, {IDB_OK}, tmsgInformazione);
    return prodotti;
}
