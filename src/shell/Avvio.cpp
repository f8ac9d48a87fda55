#include "shell/Avvio.h"

#include "data/CreazioneDatabase.h"
#include "data/Query.h"
#include "data/Utilita.h"
#include "data/dmErgalon.h"
#include "settings/Backup.h"
#include "settings/frmImportazione.h"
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

// The documents root set to the data folder, unless the database already has one.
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

// No archive at the configured path: a new empty one there, or the previous version's archive imported there, or
// nothing (the program ends). Asked also on the very first start, where a practice coming from the previous version
// brings its archive.
bool CreaOImportaArchivio(const ParametriConnessione& parametri, bool primaVolta)
{
    const QString domanda =
        primaVolta ? QStringLiteral("Benvenuto in Ergalon.\r\nNon c'è ancora un archivio: crearne uno nuovo, vuoto, "
                                    "oppure importare quello della versione precedente del programma (il suo file di "
                                    "database o un suo backup fatto con gbak)?\r\nL'archivio sarà ") +
                         parametri.database + u'.'
                   // Any other missing file may be an unmounted share or a typing error, where a new empty archive
                   // would hide the real one.
                   : QStringLiteral("L'archivio ") + parametri.database +
                         QStringLiteral(" non esiste.\r\nPuò trattarsi di una cartella di rete non collegata o di un "
                                        "errore nel percorso scritto in Impostazioni.xml.\r\nCreare in questo "
                                        "percorso un nuovo archivio vuoto, o importarvi un archivio esistente?");
    // Without windows (--prepara) nothing is asked: the very first start makes its new archive, any other missing
    // one is only reported.
    if (SoloPreparazione() && !primaVolta) {
        MostraMessaggio(QStringLiteral("L'archivio ") + parametri.database + QStringLiteral(" non esiste."), {IDB_OK},
                        tmsgErrore);
        return false;
    }
    for (;;) {
        const TID_Bottone_MSG scelta =
            SoloPreparazione()
                ? IDB_CUSTOMBTN1
                : MostraScelta(domanda, {QStringLiteral("Crea nuovo archivio"),
                                         QStringLiteral("Importa archivio esistente"), QStringLiteral("Esci")});
        if (scelta == IDB_CUSTOMBTN1) {
            QString errore;
            if (CreaDatabase(parametri.database, parametri.utente, parametri.password, &errore))
                return true;
            MostraErrore(errore);
            return false;
        }
        if (scelta != IDB_CUSTOMBTN2)
            return false;
        // A failed or cancelled import asks again.
        const QString origine = ScegliArchivioDaImportare(nullptr);
        if (!origine.isEmpty() && ImportaArchivioEsistente(origine, parametri.database, parametri, CartellaDati()))
            return true;
    }
}

} // namespace

bool PassaAdArchivio(const QString& percorso, QString& nomeUtente, QWidget* parent)
{
    const ParametriConnessione precedenti = DataModule().parametri();
    ParametriConnessione nuovi = precedenti;
    nuovi.database = percorso;
    const auto tornaAlPrecedente = [&] {
        DataModule().preparaConnessione(precedenti);
        QString errore;
        if (!DataModule().apri(&errore))
            MostraErrore(errore);
    };
    TF_Login login(parent);
    DataModule().preparaConnessione(nuovi);
    if (login.exec() != QDialog::Accepted) {
        tornaAlPrecedente();
        return false;
    }
    const QString percorsoImpostazioni = PathImpostazioni();
    TXMLImpostazioni impostazioni = NuoveImpostazioni();
    QString errore;
    bool scritto = LeggiImpostazioni(percorsoImpostazioni, &impostazioni, &errore);
    if (scritto) {
        impostazioni.setDatabase(percorso);
        scritto = ScriviFileTesto(impostazioni.xml(), percorsoImpostazioni, &errore);
    }
    if (!scritto) {
        tornaAlPrecedente();
        MostraErrore(errore);
        return false;
    }
    nomeUtente = login.MLE_User->text();
    PercorsoArchivio() = percorso;
    DataModule().chiudi();
    DataModule().preparaConnessione(nuovi);
    if (!DataModule().apri(&errore))
        MostraErrore(errore);
    return true;
}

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
    // A replace of the archive stopped by a crash is ended before anything opens the database; then the work files
    // of a backup or restore that died are removed.
    if (!EServerRemoto(PercorsoArchivio())) {
        QString sostituzione;
        const bool conclusa = ConcludiSostituzioneInterrotta(PercorsoArchivio(), sostituzione);
        if (!sostituzione.isEmpty())
            MostraMessaggio(sostituzione, {IDB_OK}, conclusa ? tmsgInformazione : tmsgErrore);
    }
    RimuoviLavoriInterrotti();

    const ParametriConnessione parametri{PercorsoArchivio(), impostazioni.utente(), impostazioni.password()};
    bool archivioNuovo = primaVolta;
    if (!EServerRemoto(parametri.database) && !QFile::exists(parametri.database)) {
        if (!CreaOImportaArchivio(parametri, nuovaConfigurazione && parametri.database == PathDatabaseDefault()))
            return false;
        archivioNuovo = true;
    }
    // A new archive keeps its documents in the data folder: set before the login, so that an archive prepared
    // without windows has it too.
    if (archivioNuovo) {
        DataModule().preparaConnessione(parametri);
        const bool impostata = DataModule().apri(&errore) && ImpostaCartellaDocumenti(&errore);
        DataModule().chiudi();
        if (!impostata)
            MostraErrore(errore);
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
    if (!DataModule().apri(&errore))
        MostraErrore(errore);
    return true;
}
