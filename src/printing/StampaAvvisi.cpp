/*
 * Produces the notices of a not-fit record. It reads the record's notice data and refuses a record
 * that is missing, is not "Non Idoneo" or has no diagnosis. It then makes sure the visit folder
 * and the templates exist, writes one PDF per notice due and stores the day each was written.
 * Refusals show as information and read, folder or template failures show as errors; any of them
 * ends the run with nothing written.
 */
#include "printing/StampaAvvisi.h"

#include "data/Orologio.h"
#include "documents/Documenti.h"
#include "printing/Modelli.h"
#include "printing/StampaCartella.h"
#include "rules/AvvisiNonIdoneita.h"
#include "shell/MLMessage.h"

#include <QFileInfo>
#include <QPrinterInfo>

QStringList StampaAvvisiNonIdoneita(int anno, int numero, const TSettingStampe& impostazioni)
{
    QStringList scritti;
    const auto rifiuto = [](const QString& testo) { MostraMessaggio(testo, {IDB_OK}, tmsgInformazione); };
    const auto fallita = [](const QString& testo) { MostraMessaggio(testo, {IDB_OK}, tmsgErrore); };
    DatiAvvisoNonIdoneita dati;
    bool trovata = false;
    QString errore;
    if (!LeggiDatiAvviso(anno, numero, dati, trovata, &errore)) {
        MostraErroriOccorsi(errore);
        return scritti;
    }
    if (!trovata) {
        rifiuto(QStringLiteral("La cartella %1/%2 non è presente in archivio.").arg(numero).arg(anno));
        return scritti;
    }
    if (dati.idoneita != QLatin1String("Non Idoneo")) {
        rifiuto(QStringLiteral("Le comunicazioni si producono per una cartella salvata con il giudizio \"Non "
                               "Idoneo\"."));
        return scritti;
    }
    if (dati.diagnosi.isEmpty()) {
        rifiuto(QStringLiteral("Indicare nella cartella la diagnosi della non idoneità, e salvarla, prima di produrre "
                               "le comunicazioni."));
        return scritti;
    }
    QString cartella;
    if (!CreaCartellaVisita(impostazioni.PathDocumenti, dati.cognome, dati.nome, numero, cartella, anno, dati.nascita,
                            &errore)) {
        fallita(
            QStringLiteral("Le comunicazioni non sono state scritte: la cartella della visita non è disponibile.\r\n") +
            errore);
        return scritti;
    }
    if (!InstallaModelliMancanti(impostazioni, &errore)) {
        fallita(errore);
        return scritti;
    }
    // Printing needs the settings to allow direct printing and a default printer to exist;
    // otherwise the notices are only saved and the folder is opened at the end.
    bool stampa = StampaDirettaAmmessa(impostazioni);
    if (stampa && QPrinterInfo::defaultPrinter().isNull())
        stampa = false;
    // The logo is passed only when logo.png exists in the images folder; otherwise an empty path
    // goes to the bookmarks.
    const QString logo = IncludiBarraFinale(impostazioni.PathImmagini) + QStringLiteral("logo.png");
    const QDate oggi = Orologio::Oggi();
    QStringList falliti;
    // A notice that fails to be written is collected and skipped, so the others are still
    // attempted.
    for (TAvvisoNonIdoneita avviso : dati.dovuti()) {
        const QString percorso = cartella +
                                 NomeSicuro(QStringLiteral("Avviso non idoneità ") + NomeAvviso(avviso) +
                                            QStringLiteral(" del ") + oggi.toString(QStringLiteral("dd-MM-yyyy"))) +
                                 QStringLiteral(".pdf");
        QString motivo;
        if (!CreaPdfDaModello(IncludiBarraFinale(impostazioni.PathPrototipi) + ModelloAvvisoNonIdoneita(),
                              SegnalibriAvviso(avviso, dati, oggi, QFileInfo::exists(logo) ? logo : QString()),
                              impostazioni, percorso, &motivo, stampa ? std::max(1, impostazioni.NumeroCopie) : 0)) {
            falliti << NomeAvviso(avviso) + QStringLiteral(": ") + motivo;
            continue;
        }
        scritti << percorso;
        // The file is already in scritti when the date fails to be stored, so it is still returned
        // and still counts for opening the folder; the failure is only reported.
        if (!RegistraAvvisoEmesso(anno, numero, avviso, oggi, &motivo))
            falliti << NomeAvviso(avviso) + QStringLiteral(": scritta, ma la data non è stata registrata. ") + motivo;
    }
    if (!falliti.isEmpty())
        MostraMessaggio(QStringLiteral("Alcune comunicazioni non sono state completate:\r\n") +
                            falliti.join(QStringLiteral("\r\n")),
                        {IDB_OK}, tmsgErrore);
    // The folder is opened, not each file, and only when something was written and not sent to the
    // printer.
    if (!stampa && !scritti.isEmpty() && !ApriDocumentoStampato(cartella))
        MostraMessaggio(QStringLiteral("Errore nell'apertura del file: ") + cartella, {IDB_OK}, tmsgInformazione);
    return scritti;
}
