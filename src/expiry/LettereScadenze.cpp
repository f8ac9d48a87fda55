/*
 * Turns the expiry rows into one PDF letter per club. The rows are grouped into letters, the
 * period's folder and the templates are made ready, then each letter is filled from the template's
 * bookmarks, written, and printed when direct printing is allowed and a default printer exists.
 * Failures of single letters are collected and shown together once the progress window is closed;
 * failures during setup stop with a message and an empty list.
 */
#include "expiry/LettereScadenze.h"

#include "data/Orologio.h"
#include "printing/Modelli.h"
#include "printing/StampaCartella.h"
#include "services/FileRiservati.h"
#include "shell/Dialog_CaricamentoInCorso.h"
#include "shell/MLMessage.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QSet>

using namespace Qt::StringLiterals;

QString ModelloLetteraScadenze()
{
    return u"LetteraScadenzeCertificati.xml"_s;
}

QString CartellaLettereScadenze(const TSettingStampe& impostazioni, const QDate& da, const QDate& a)
{
    if (impostazioni.PathDocumenti.isEmpty())
        return QString();
    // Dates go in as dd-MM-yyyy with dashes, since a slash would split the path; the root gets its
    // final slash first.
    const auto giorno = [](const QDate& d) { return d.toString(u"dd-MM-yyyy"_s); };
    return IncludiBarraFinale(impostazioni.PathDocumenti) + u"Scadenze certificati/"_s +
           NomeSicuro(u"dal "_s + giorno(da) + u" al "_s + giorno(a)) + u'/';
}

bool CreaLetteraScadenze(const LetteraScadenze& lettera, const QDate& da, const QDate& a,
                         const TSettingStampe& impostazioni, const QString& percorso, QString* errore,
                         int copieStampate)
{
    // The practice's logo where it has one, as on the certificates.
    const QString logo = IncludiBarraFinale(impostazioni.PathImmagini) + u"logo.png"_s;
    // A missing logo file passes an empty path, which leaves the logo bookmark out; the letter's
    // date is today by the program's clock.
    return CreaPdfDaModello(
        IncludiBarraFinale(impostazioni.PathPrototipi) + ModelloLetteraScadenze(),
        SegnalibriLetteraScadenze(lettera, da, a, Orologio::Oggi(), QFileInfo::exists(logo) ? logo : QString()),
        impostazioni, percorso, errore, copieStampate);
}

QStringList StampaLettereScadenze(const QList<RigaScadenza>& righe, const QDate& da, const QDate& a,
                                  const TSettingStampe& impostazioni)
{
    const auto errore = [](const QString& testo) { MostraMessaggio(testo, {IDB_OK}, tmsgErrore); };
    QStringList scritte;
    QList<LetteraScadenze> lettere;
    QString motivo;
    if (!LettereScadenze(righe, lettere, &motivo)) {
        MostraErroriOccorsi(motivo);
        return scritte;
    }
    if (lettere.isEmpty()) {
        MostraMessaggio(u"Nessuno dei certificati in elenco è di un atleta di una società sportiva."_s, {IDB_OK},
                        tmsgInformazione);
        return scritte;
    }
    const QString cartella = CartellaLettereScadenze(impostazioni, da, a);
    if (cartella.isEmpty()) {
        errore(u"Le lettere non sono state scritte: impostare la cartella dei documenti nelle impostazioni."_s);
        return scritte;
    }
    if (!CreaCartellaRiservata(cartella, &motivo) || !InstallaModelliMancanti(impostazioni, &motivo)) {
        errore(u"Le lettere non sono state scritte.\r\n"_s + motivo);
        return scritte;
    }
    // With no default printer the letters are still written, with zero copies, instead of
    // stopping.
    bool stampa = StampaDirettaAmmessa(impostazioni);
    if (stampa && QPrinterInfo::defaultPrinter().isNull()) {
        errore(u"Nessuna stampante predefinita: le lettere saranno salvate nella cartella "_s + cartella +
               u" ma non stampate."_s);
        stampa = false;
    }

    // Told after the progress window is gone, which holds the user's clicks while it shows.
    QStringList falliti;
    QStringList motivi;
    {
        ApriCaricamento(int(lettere.size()), u"Elaborazione lettere in corso"_s);
        ChiusuraCaricamento chiusura;
        QSet<QString> nomi;
        for (qsizetype i = 0; i < lettere.size(); ++i) {
            const LetteraScadenze& lettera = lettere.at(i);
            // The club's name as typed becomes one file name that stays in the folder; two clubs of one name
            // are told apart by their key.
            QString nome = NomeSicuro(lettera.societa);
            // Example: two clubs of the same name with keys 12 and 40 come sorted by name, then
            // key, so the first gets "<name>.pdf" and the second "<name> 40.pdf"; a name that
            // NomeSicuro turns empty falls back the same way.
            if (nome.isEmpty() || nomi.contains(nome))
                nome = NomeSicuro(lettera.societa + u" "_s + QString::number(lettera.idSocieta));
            nomi.insert(nome);
            const QString percorso = cartella + nome + u".pdf"_s;
            // A copy count of 0 or less in the settings still prints one copy; 0 passed here means
            // the letter is only saved.
            if (CreaLetteraScadenze(lettera, da, a, impostazioni, percorso, &motivo,
                                    stampa ? std::max(1, impostazioni.NumeroCopie) : 0)) {
                scritte << percorso;
            } else {
                falliti << lettera.societa;
                motivi << lettera.societa + u": "_s + motivo;
            }
            // The progress moves on after every letter, whether it failed or not.
            AggiornaCaricamentoSubito(int(i + 1));
        }
    }
    // One message for every letter that failed (a faulty template fails them all alike).
    if (!falliti.isEmpty())
        MostraMessaggio(u"Le lettere alle seguenti società non sono state scritte:\r\n"_s + falliti.join(u"\r\n"_s),
                        {IDB_OK}, tmsgErrore, motivi.join(u"\r\n"_s));
    // Without direct printing the folder itself is opened for the user, only when at least one
    // letter was written; the setting is read again here, so a missing printer does not open the
    // folder.
    if (!StampaDirettaAmmessa(impostazioni) && !scritte.isEmpty() && !ApriDocumentoStampato(cartella))
        MostraMessaggio(u"Errore nell'apertura del file: "_s + cartella, {IDB_OK}, tmsgInformazione);
    return scritte;
}
