#include "shell/Avvio.h"

#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "shell/Impostazioni.h"
#include "shell/Login.h"
#include "shell/MLMessage.h"
#include "shell/ML_Edit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void MostraErrore(const QString& testo)
{
    MostraErroriOccorsi(testo);
}

// A first run sets the documents root to the data folder, unless the database already has one.
bool ImpostaCartellaDocumenti(QString* errore)
{
    SqlQuery q;
    if (!q.apri(QStringLiteral("SELECT * FROM SETTINGS"))) {
        *errore = q.errore();
        return false;
    }
    const int righe = q.numeroRighe();
    if (q.fallita()) {
        *errore = q.errore();
        return false;
    }
    if (righe == 1 && q.next() && !q.testo(QStringLiteral("PATHDOCUMENTI")).isEmpty())
        return true;
    SqlQuery aggiorna;
    if (!aggiorna.esegui(QStringLiteral("UPDATE SETTINGS SET PATHDOCUMENTI = ") + QuotaSQL(CartellaDati()))) {
        *errore = aggiorna.errore();
        return false;
    }
    return true;
}

} // namespace

QString PercorsoAssoluto(const QString& database)
{
    if (database.isEmpty() || EServerRemoto(database) || !QFileInfo(database).isRelative())
        return database;
    return QDir::cleanPath(QDir(CartellaDati()).absoluteFilePath(database));
}

bool& SoloPreparazione()
{
    static bool solo = false;
    return solo;
}

QString& PercorsoArchivio()
{
    static QString percorso;
    return percorso;
}

bool AvvioProgramma(QString& nomeUtente, QString& percorsoDatabase)
{
    const PosizioneDati posizione = Posizione();
    const QString percorsoImpostazioni = posizione.impostazioni;
    bool primaVolta = false;
    bool nuovaConfigurazione = false; // the very first start: nothing configured yet
    QString errore;

    if (!QFile::exists(percorsoImpostazioni)) {
        if (!CreaCartelleDati(posizione, &errore)) {
            MostraErrore(errore);
            return false;
        }
        TXMLImpostazioni nuove = NuoveImpostazioni();
        nuove.setDatabase(PathDatabaseDefault());
        nuove.setUtente(QString::fromLatin1(TXMLImpostazioni::UtenteDefault));
        nuove.setPassword(QString::fromLatin1(TXMLImpostazioni::PasswordDefault));
        ScriviFileTesto(nuove.xml(), percorsoImpostazioni);
        primaVolta = true;
        nuovaConfigurazione = true;
    }
    if (!QFile::exists(percorsoImpostazioni)) {
        MostraMessaggio(QStringLiteral("Il file Impostazioni.xml non è stato trovato."), {IDB_OK}, tmsgErrore);
        return false;
    }

    TXMLImpostazioni impostazioni = NuoveImpostazioni();
    if (!LeggiImpostazioni(percorsoImpostazioni, &impostazioni, &errore)) {
        MostraErrore(errore);
        return false;
    }
    PercorsoArchivio() = impostazioni.database();
    if (PercorsoArchivio().isEmpty()) {
        impostazioni.setDatabase(PathDatabaseDefault());
        if (!ScriviFileTesto(impostazioni.xml(), percorsoImpostazioni, &errore)) {
            MostraErrore(errore);
            return false;
        }
        PercorsoArchivio() = impostazioni.database();
        primaVolta = true;
    }

    PercorsoArchivio() = PercorsoAssoluto(PercorsoArchivio());

    const ParametriConnessione parametri{PercorsoArchivio(), impostazioni.utente(), impostazioni.password()};
    if (!EServerRemoto(parametri.database) && !QFile::exists(parametri.database)) {
        // Only the very first start creates its archive unasked: any other missing file may be an unmounted share
        // or a typing error, where a new empty archive would hide the real one.
        if (!(nuovaConfigurazione && parametri.database == PathDatabaseDefault()) &&
            MostraMessaggio(QStringLiteral("L'archivio ") + parametri.database +
                                QStringLiteral(" non esiste.\r\nPuò trattarsi di una cartella di rete non collegata o "
                                               "di un errore nel percorso scritto in Impostazioni.xml.\r\nCreare "
                                               "un nuovo archivio vuoto in questo percorso?"),
                            {IDB_NO, IDB_SI}, tmsgDomanda) != IDB_SI)
            return false;
        if (!CreaDatabase(parametri.database, parametri.utente, parametri.password, &errore)) {
            MostraErrore(errore);
            return false;
        }
    }

    if (SoloPreparazione())
        return false;
    TF_Login login;
    DataModule().preparaConnessione(parametri);
    if (login.exec() != QDialog::Accepted) {
        DataModule().chiudi();
        return false;
    }

    nomeUtente = login.MLE_User->text();
    percorsoDatabase = PercorsoArchivio();
    DataModule().chiudi();
    DataModule().preparaConnessione(parametri);
    if (!DataModule().apri(&errore)) {
        MostraErrore(errore);
        return true;
    }
    if (primaVolta && !ImpostaCartellaDocumenti(&errore))
        MostraErrore(errore);
    return true;
}
