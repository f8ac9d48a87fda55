#include "settings/Backup.h"

#include "data/ArchivioEstraneo.h"
#include "data/Query.h"
#include "printing/Documenti.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <filesystem>
#include <ibase.h>
#include <memory>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {
bool Fallito(QString* errore, const QString& motivo)
{
    if (errore)
        *errore = motivo;
    return false;
}

QString DataNome(const QDate& data, const QString& formato)
{
    return data.toString(formato);
}

// The service manager and the file name as the engine sees them: "host:service_mgr" and the path for a server,
// the local service manager (the embedded engine) for a file.
void Servizio(const QString& database, QByteArray& servizio, QByteArray& file)
{
    if (EServerRemoto(database)) {
        const int duePunti = int(database.indexOf(u':'));
        servizio = database.left(duePunti).toUtf8() + ":service_mgr";
        file = database.mid(duePunti + 1).toUtf8();
    } else {
        servizio = "service_mgr";
        file = QFile::encodeName(database);
    }
}

void AggiungiStringa(QByteArray& spb, char etichetta, const QByteArray& valore)
{
    spb.append(etichetta);
    if (etichetta == isc_spb_user_name || etichetta == isc_spb_password) {
        spb.append(char(valore.size()));
    } else {
        const quint16 n = quint16(valore.size());
        spb.append(char(n & 0xff));
        spb.append(char(n >> 8));
    }
    spb.append(valore);
}

class Sessione
{
public:
    bool apri(const ParametriConnessione& p, QByteArray& file, QString* errore)
    {
        QByteArray servizio;
        Servizio(p.database, servizio, file);
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        if (!p.utente.isEmpty())
            AggiungiStringa(spb, isc_spb_user_name, p.utente.toUtf8().left(255));
        if (!p.password.isEmpty())
            AggiungiStringa(spb, isc_spb_password, p.password.toUtf8().left(255));
        if (isc_service_attach(m_stato, static_cast<unsigned short>(servizio.size()), servizio.constData(), &m_servizio,
                               static_cast<unsigned short>(spb.size()), spb.constData()))
            return Fallito(errore, u"servizio di backup non disponibile: "_s + motivo());
        return true;
    }
    ~Sessione()
    {
        if (m_servizio) {
            ISC_STATUS_ARRAY s;
            isc_service_detach(s, &m_servizio);
        }
    }
    QString motivo() const { return TestoStatoMotore(reinterpret_cast<const intptr_t*>(m_stato)); }

    ISC_STATUS_ARRAY m_stato{};
    isc_svc_handle m_servizio = 0;
};

// Sends one action and reads the service's output to its end: its data to the file when given (a backup to
// "stdout"), otherwise its lines (kept for the reason of a failure). attesa is called after each block read.
bool EseguiServizio(Sessione& s, const QByteArray& azione, QFile* uscita, QString* errore,
                    const std::function<void()>& attesa = {})
{
    if (isc_service_start(s.m_stato, &s.m_servizio, nullptr, static_cast<unsigned short>(azione.size()),
                          azione.constData()))
        return Fallito(errore, s.motivo());
    const char richiesta = uscita ? char(isc_info_svc_to_eof) : char(isc_info_svc_line);
    QByteArray risposta(32 * 1024, '\0');
    QStringList righe;
    for (;;) {
        if (isc_service_query(s.m_stato, &s.m_servizio, nullptr, 0, nullptr, 1, &richiesta,
                              static_cast<unsigned short>(risposta.size()), risposta.data()))
            return Fallito(errore, s.motivo());
        const char* p = risposta.constData();
        const char* fine = p + risposta.size();
        bool dati = false;
        bool finito = false;
        while (p < fine && !finito) {
            const char voce = *p++;
            if (voce == char(isc_info_svc_to_eof) || voce == char(isc_info_svc_line)) {
                // Unsigned: a full block is longer than a signed 16-bit number holds.
                const int n = int(uchar(p[0])) | (int(uchar(p[1])) << 8);
                p += 2;
                if (p + n > fine)
                    return Fallito(errore, u"risposta del servizio di backup non valida."_s);
                if (n > 0) {
                    dati = true;
                    if (uscita) {
                        if (uscita->write(p, n) != n)
                            return Fallito(errore, uscita->errorString());
                    } else {
                        righe << QString::fromUtf8(p, n);
                    }
                }
                p += n;
            } else if (voce == char(isc_info_truncated) || voce == char(isc_info_svc_timeout) ||
                       voce == char(isc_info_data_not_ready)) {
                dati = true; // more to come
            } else {
                finito = true; // isc_info_end or anything else
            }
        }
        if (!dati)
            break;
        if (attesa)
            attesa();
    }
    // The service reports its failure as output lines ("gbak: ERROR:..."), not as a status; "ERROR:" alone, since a
    // verbose restore also names the tables it restores (ERRORI).
    for (const QString& r : righe) {
        if (r.contains(u"ERROR:"_s))
            return Fallito(errore, righe.join(u' '));
    }
    return true;
}

zip_t* ApriZip(const QString& percorso, int modo, QString* errore)
{
    int codice = 0;
    zip_t* z = zip_open(QFile::encodeName(percorso).constData(), modo, &codice);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        Fallito(errore, QString::fromUtf8(zip_error_strerror(&e)));
        zip_error_fini(&e);
    }
    return z;
}

QString ErroreZip(zip_t* z)
{
    return QString::fromUtf8(zip_strerror(z));
}

void Progresso(zip_t*, double frazione, void* stato)
{
    const auto* f = static_cast<const std::function<void(int)>*>(stato);
    if (*f)
        (*f)(int(frazione * 100.0));
}

// Adds one file under its name in the archive.
bool AggiungiFile(zip_t* z, const QString& file, const QString& nome, const QString& password, QString* errore)
{
    zip_source_t* sorgente = zip_source_file(z, QFile::encodeName(file).constData(), 0, -1);
    if (!sorgente)
        return Fallito(errore, file + u": "_s + ErroreZip(z));
    const zip_int64_t indice = zip_file_add(z, nome.toUtf8().constData(), sorgente, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(sorgente);
        return Fallito(errore, file + u": "_s + ErroreZip(z));
    }
    if (DaNonComprimere(file))
        zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_STORE, 0);
    if (!password.isEmpty() &&
        zip_file_set_encryption(z, zip_uint64_t(indice), ZIP_EM_AES_256, password.toUtf8().constData()) < 0)
        return Fallito(errore, ErroreZip(z));
    return true;
}
} // namespace

QString NomeBackupPredefinito(const QString& cartella, const QDate& data)
{
    return IncludiBarraFinale(cartella) + u"Ergalon_Backup_"_s + DataNome(data, u"yyyy_MM_dd"_s) + u".zip"_s;
}

QString NomeBackupCartella(const QString& cartella, const QDate& data)
{
    return IncludiBarraFinale(cartella) + u"Ergalon"_s + DataNome(data, u"ddMMyyyy"_s) + u".zip"_s;
}

bool DaNonComprimere(const QString& file)
{
    static const QSet<QString> estensioni = {u"gif"_s, u"png"_s,  u"z"_s,      u"zip"_s, u"zoo"_s,  u"arc"_s, u"lzh"_s,
                                             u"arj"_s, u"taz"_s,  u"tgz"_s,    u"lha"_s, u"rar"_s,  u"ace"_s, u"cab"_s,
                                             u"gz"_s,  u"gzip"_s, u"jar"_s,    u"jpg"_s, u"jpeg"_s, u"7zp"_s, u"mp3"_s,
                                             u"wmv"_s, u"wma"_s,  u"dvr-ms"_s, u"avi"_s};
    return estensioni.contains(QFileInfo(file).suffix().toLower());
}

bool ArchiviaCartella(const QString& radice, const QString& destinazione, int& file, QString* errore,
                      const QString& copiaDatabase, const QString& password,
                      const std::function<void(int)>& avanzamento, const QStringList& esclusi)
{
    file = 0;
    // Written beside the destination under another name and renamed once complete: a failed backup never
    // leaves a truncated archive nor destroys the previous one.
    const QString temporaneo = destinazione + u"."_s + QUuid::createUuid().toString(QUuid::Id128) + u".tmp"_s;
    zip_t* z = ApriZip(temporaneo, ZIP_CREATE | ZIP_EXCL, errore);
    if (!z)
        return false;
    const auto scarta = [&](const QString& motivo) {
        zip_discard(z);
        QFile::remove(temporaneo);
        return Fallito(errore, motivo);
    };
    QString motivo;
    if (!copiaDatabase.isEmpty()) {
        if (!AggiungiFile(z, copiaDatabase, QString::fromLatin1(NomeCopiaDatabase), password, &motivo))
            return scarta(motivo);
        ++file;
    }
    if (!radice.isEmpty()) {
        const QDir base(radice);
        if (!base.exists())
            return scarta(u"la cartella "_s + radice + u" non esiste."_s);
        const QString assolutaDestinazione = QFileInfo(destinazione).absoluteFilePath();
        QDirIterator it(radice, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        QStringList nomi;
        while (it.hasNext()) {
            const QString percorso = it.next();
            const QString relativo = base.relativeFilePath(percorso);
            // The archive being written (and its temporary name), when it lies inside the folder.
            if (QFileInfo(percorso).absoluteFilePath().startsWith(assolutaDestinazione))
                continue;
            if (!copiaDatabase.isEmpty() && relativo == QString::fromLatin1(NomeCopiaDatabase))
                continue;
            if (esclusi.contains(QFileInfo(percorso).absoluteFilePath()) ||
                esclusi.contains(QFileInfo(percorso).canonicalFilePath()))
                continue;
            nomi << relativo;
        }
        nomi.sort();
        for (const QString& relativo : std::as_const(nomi)) {
            if (!AggiungiFile(z, base.filePath(relativo), relativo, password, &motivo))
                return scarta(motivo);
            ++file;
        }
    }
    std::function<void(int)> f = avanzamento;
    zip_register_progress_callback_with_state(z, 0.01, Progresso, nullptr, &f);
    if (zip_close(z) < 0) {
        motivo = ErroreZip(z);
        return scarta(motivo);
    }
    if (avanzamento)
        avanzamento(100);
    QFile::setPermissions(temporaneo, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(destinazione);
    if (!QFile::rename(temporaneo, destinazione)) {
        QFile::remove(temporaneo);
        return Fallito(errore, u"impossibile scrivere "_s + destinazione);
    }
    return true;
}

bool CopiaDatabase(const ParametriConnessione& database, const QString& copia, QString* errore)
{
    Sessione s;
    QByteArray file;
    if (!s.apri(database, file, errore))
        return false;
    QFile uscita(copia);
    if (!uscita.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fallito(errore, uscita.errorString());
    uscita.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray azione;
    azione.append(char(isc_action_svc_backup));
    AggiungiStringa(azione, isc_spb_dbname, file);
    // Streamed back to this process: the copy is written here also when the database lies on a server.
    AggiungiStringa(azione, isc_spb_bkp_file, "stdout");
    if (!EseguiServizio(s, azione, &uscita, errore))
        return false;
    if (!uscita.flush() || uscita.size() == 0)
        return Fallito(errore, u"la copia del database è vuota."_s);
    return true;
}

bool RipristinaDatabase(const QString& copia, const ParametriConnessione& nuovo, QString* errore, bool perLettura,
                        const std::function<void()>& attesa)
{
    Sessione s;
    QByteArray file;
    if (!s.apri(nuovo, file, errore))
        return false;
    QByteArray azione;
    azione.append(char(isc_action_svc_restore));
    AggiungiStringa(azione, isc_spb_bkp_file, QFile::encodeName(copia));
    AggiungiStringa(azione, isc_spb_dbname, file);
    azione.append(char(isc_spb_options));
    quint32 opzioni = isc_spb_res_create;
    if (perLettura)
        opzioni |= isc_spb_res_deactivate_idx | isc_spb_res_no_validity;
    for (int i = 0; i < 4; ++i)
        azione.append(char((opzioni >> (8 * i)) & 0xff));
    // One line per object restored: the progress that lets the windows repaint.
    if (attesa)
        azione.append(char(isc_spb_verbose));
    return EseguiServizio(s, azione, nullptr, errore, attesa);
}

bool EseguiBackup(const ParametriBackup& parametri, int& file, QString* errore,
                  const std::function<void(int)>& avanzamento)
{
    file = 0;
    if (parametri.destinazione.isEmpty())
        return Fallito(errore, u"destinazione non impostata."_s);
    QTemporaryDir lavoro;
    if (!lavoro.isValid())
        return Fallito(errore, lavoro.errorString());
    const QString copia = lavoro.filePath(QString::fromLatin1(NomeCopiaDatabase));
    QString motivo;
    if (!CopiaDatabase(parametri.database, copia, &motivo))
        return Fallito(errore, u"copia del database non riuscita: "_s + motivo);
    // The database file in use, when it lies under the central folder, is in the archive as the engine's copy
    // only: its raw bytes, taken while it is written, would not be a consistent database.
    QStringList esclusi;
    if (!EServerRemoto(parametri.database.database))
        esclusi << QFileInfo(parametri.database.database).absoluteFilePath()
                << QFileInfo(parametri.database.database).canonicalFilePath();
    return ArchiviaCartella(parametri.radice, parametri.destinazione, file, errore, copia, parametri.password,
                            avanzamento, esclusi);
}

namespace {
// A name that stays inside the folder it is unpacked into: relative, no "." or ".." part, no backslash.
bool NomeInterno(const QString& nome)
{
    if (nome.isEmpty() || nome.startsWith(u'/') || nome.contains(u'\\') || QDir::isAbsolutePath(nome))
        return false;
    const QStringList parti = nome.split(u'/');
    for (const QString& parte : parti) {
        if (parte.isEmpty() || parte == u"."_s || parte == u".."_s)
            return false;
    }
    return true;
}

bool Sotto(const QString& percorso, const QString& cartella)
{
    return percorso == cartella || percorso.startsWith(cartella + u'/');
}

// Unpacks every entry: the database copy to copiaDb, every other file under cartella (whose names, relative, go
// into nomi) unless salta says so. libzip checks an entry's stored checksum once it has been read to its end, so a
// damaged file fails here. Names leaving the folder are refused before anything is written for them.
bool EstraiArchivio(zip_t* z, const QString& cartella, const QString& copiaDb, bool& conDatabase, QStringList& nomi,
                    QString* errore, const std::function<bool(const QString&)>& salta = {})
{
    conDatabase = false;
    const zip_int64_t voci = zip_get_num_entries(z, 0);
    const QString radice = QDir(cartella).canonicalPath();
    QByteArray blocco(256 * 1024, '\0');
    for (zip_int64_t i = 0; i < voci; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        if (nome.endsWith(u'/'))
            continue;
        QString uscita;
        if (nome == QString::fromLatin1(NomeCopiaDatabase)) {
            uscita = copiaDb;
            conDatabase = true;
        } else {
            uscita = QDir::cleanPath(radice + u'/' + nome);
            if (!NomeInterno(nome) || !Sotto(uscita, radice) || uscita == radice)
                return Fallito(errore, u"nome non valido nell'archivio: "_s + nome);
            if (salta && salta(nome))
                continue;
            QString motivo;
            if (!CreaCartellaRiservata(QFileInfo(uscita).absolutePath(), &motivo))
                return Fallito(errore, motivo);
            // A sub-folder that is a link to elsewhere would carry the file out of the folder.
            if (!Sotto(QFileInfo(QFileInfo(uscita).absolutePath()).canonicalFilePath(), radice))
                return Fallito(errore, u"nome non valido nell'archivio: "_s + nome);
        }
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f)
            return Fallito(errore, nome + u": "_s + ErroreZip(z));
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> chiudiFile(f, &zip_fclose);
        QFile scritto(uscita);
        if (!scritto.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return Fallito(errore, uscita + u": "_s + scritto.errorString());
        scritto.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        for (;;) {
            const zip_int64_t n = zip_fread(f, blocco.data(), zip_uint64_t(blocco.size()));
            if (n < 0)
                return Fallito(errore, nome + u": "_s + QString::fromUtf8(zip_file_strerror(f)));
            if (n == 0)
                break;
            if (scritto.write(blocco.constData(), n) != n)
                return Fallito(errore, uscita + u": "_s + scritto.errorString());
        }
        if (!scritto.flush())
            return Fallito(errore, uscita + u": "_s + scritto.errorString());
        if (uscita != copiaDb)
            nomi << nome;
    }
    if (!conDatabase)
        return Fallito(errore, u"l'archivio non contiene la copia del database."_s);
    return true;
}

// The restored file must open and answer. It comes from an archive, so none of its own code runs while it is checked.
bool VerificaDatabase(const ParametriConnessione& database, QString* errore)
{
    QString motivo;
    if (!RispondeSenzaTrigger(database, u"SELECT COUNT(*) FROM SETTINGS"_s, &motivo))
        return Fallito(errore, u"il database ripristinato non risponde: "_s + motivo);
    return true;
}

std::filesystem::path PercorsoFs(const QString& percorso)
{
    return std::filesystem::path(percorso.toStdU16String());
}

// rename(2): atomic, and over an existing file it replaces it.
bool Rinomina(const QString& da, const QString& a)
{
    std::error_code codice;
    std::filesystem::rename(PercorsoFs(da), PercorsoFs(a), codice);
    return !codice;
}
} // namespace

bool RipristinaBackup(const QString& archivio, const QString& password, const QString& cartella,
                      const ParametriConnessione& credenziali, int& file, QString* errore)
{
    file = 0;
    QDir destinazione(cartella);
    if (destinazione.exists() && !destinazione.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return Fallito(errore, u"la cartella "_s + cartella + u" non è vuota."_s);
    if (!CreaCartellaRiservata(cartella, errore))
        return false;
    zip_t* z = ApriZip(archivio, ZIP_RDONLY | ZIP_CHECKCONS, errore);
    if (!z)
        return false;
    std::unique_ptr<zip_t, decltype(&zip_discard)> chiudi(z, &zip_discard);
    if (!password.isEmpty())
        zip_set_default_password(z, password.toUtf8().constData());
    QTemporaryDir lavoro;
    const QString copia = lavoro.filePath(QString::fromLatin1(NomeCopiaDatabase));
    bool conDatabase = false;
    QStringList nomi;
    if (!EstraiArchivio(z, cartella, copia, conDatabase, nomi, errore))
        return false;
    file = int(nomi.size()) + 1;
    ParametriConnessione nuovo = credenziali;
    nuovo.database = destinazione.absoluteFilePath(u"Ergalon.fdb"_s);
    QString motivo;
    if (!RipristinaDatabase(copia, nuovo, &motivo))
        return Fallito(errore, u"ripristino del database non riuscito: "_s + motivo);
    return VerificaDatabase(nuovo, errore);
}

QString NomeCopiaSicurezza(const QString& cartella, const QDateTime& istante)
{
    return IncludiBarraFinale(cartella) + u"Ergalon_Sicurezza_"_s + istante.toString(u"yyyy_MM_dd_HHmmss"_s) +
           u".zip"_s;
}

namespace {
bool Sostituisci(const QString& archivio, const QString& password, const QString& radice, const QString& copiaSicurezza,
                 int& file, QString* errore, bool& intatto)
{
    file = 0;
    TDataModuleErgalon& modulo = DataModule();
    const ParametriConnessione attuale = modulo.parametri();
    if (EServerRemoto(attuale.database))
        return Fallito(errore, u"l'archivio è sul server "_s + attuale.database.left(attuale.database.indexOf(u':')) +
                                   u": va sostituito sul server stesso (gbak con l'opzione -replace). Da qui si può "
                                   "ripristinare soltanto in una nuova cartella."_s);
    if (radice.isEmpty() || !QDir(radice).exists())
        return Fallito(errore, u"la cartella centrale "_s + radice + u" non esiste."_s);
    const QString cartella = QDir(radice).canonicalPath();
    const QString database = QFileInfo(attuale.database).absoluteFilePath();
    const QString sicurezza = QFileInfo(copiaSicurezza).absoluteFilePath();

    zip_t* z = ApriZip(archivio, ZIP_RDONLY | ZIP_CHECKCONS, errore);
    if (!z)
        return false;
    std::unique_ptr<zip_t, decltype(&zip_discard)> chiudiZip(z, &zip_discard);
    if (!password.isEmpty())
        zip_set_default_password(z, password.toUtf8().constData());

    QString motivo;
    ParametriBackup copia;
    copia.destinazione = copiaSicurezza;
    copia.radice = radice;
    copia.database = attuale;
    copia.password = password;
    int copiati = 0;
    if (!EseguiBackup(copia, copiati, &motivo))
        return Fallito(errore, u"copia di sicurezza non riuscita: "_s + motivo);

    // Everything is unpacked beside what it replaces (same file system, so the final moves are renames).
    const QString marca = QUuid::createUuid().toString(QUuid::Id128);
    const QString nuovi = cartella + u"/.ripristino-"_s + marca;
    const QString precedenti = cartella + u"/.precedenti-"_s + marca;
    const QString nuovoDatabase = database + u".ripristino-"_s + marca;
    const QString vecchioDatabase = database + u".precedente-"_s + marca;
    bool conservaPrecedenti = false;
    const auto pulisci = qScopeGuard([&] {
        QDir(nuovi).removeRecursively();
        if (!conservaPrecedenti) {
            QDir(precedenti).removeRecursively();
            QFile::remove(vecchioDatabase);
        }
        QFile::remove(nuovoDatabase);
    });
    QTemporaryDir lavoro;
    if (!lavoro.isValid())
        return Fallito(errore, lavoro.errorString());
    const QString copiaDb = lavoro.filePath(QString::fromLatin1(NomeCopiaDatabase));
    // The database comes from the engine's copy only: a raw database file in the archive (the central folder may
    // hold it) is not written over the one in use, nor is the safety copy.
    const auto protetto = [&](const QString& nome) {
        const QString destinazione = QFileInfo(cartella + u'/' + nome).absoluteFilePath();
        return destinazione == database || destinazione == QFileInfo(database).canonicalFilePath() ||
               destinazione == sicurezza;
    };
    bool conDatabase = false;
    QStringList nomi;
    if (!CreaCartellaRiservata(nuovi, &motivo) ||
        !EstraiArchivio(z, nuovi, copiaDb, conDatabase, nomi, &motivo, protetto))
        return Fallito(errore, motivo);
    ParametriConnessione ripristinato = attuale;
    ripristinato.database = nuovoDatabase;
    if (!RipristinaDatabase(copiaDb, ripristinato, &motivo))
        return Fallito(errore, u"ripristino del database non riuscito: "_s + motivo);
    QFile::setPermissions(nuovoDatabase, QFile::ReadOwner | QFile::WriteOwner);
    if (!VerificaDatabase(ripristinato, errore))
        return false;

    // A file replaced under another attachment would go on being written by it, unseen.
    {
        SqlQuery q;
        if (!q.apri(u"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                    "MON$SYSTEM_FLAG = 0"_s) ||
            !q.next())
            return Fallito(errore, q.errore());
        if (q.variante(0).toInt() > 0)
            return Fallito(errore, u"l'archivio è aperto anche da altre postazioni o programmi: chiuderli e "
                                   "riprovare."_s);
    }
    modulo.chiudi();

    struct Spostamento
    {
        QString da;
        QString a;
    };
    QList<Spostamento> fatti;
    // Puts back what was moved, last first; false when something could not be put back.
    const auto annulla = [&]() {
        bool ok = true;
        for (auto it = fatti.crbegin(); it != fatti.crend(); ++it) {
            if (!Rinomina(it->a, it->da))
                ok = false;
        }
        fatti.clear();
        return ok;
    };
    const auto fallisci = [&](const QString& perche) {
        QString testo = perche;
        if (!annulla()) {
            conservaPrecedenti = true;
            intatto = false;
            testo += u" Alcuni documenti non sono stati rimessi al loro posto: si trovano in "_s + precedenti +
                     u" e nella copia di sicurezza."_s;
        }
        QString riapertura;
        if (!modulo.apri(&riapertura))
            testo += u" "_s + riapertura;
        return Fallito(errore, testo);
    };
    for (const QString& nome : std::as_const(nomi)) {
        const QString destinazione = cartella + u'/' + nome;
        const QFileInfo esistente(destinazione);
        if (esistente.exists() || esistente.isSymLink()) {
            const QString messo = precedenti + u'/' + nome;
            if (!QDir().mkpath(QFileInfo(messo).absolutePath()) || !Rinomina(destinazione, messo))
                return fallisci(u"impossibile spostare "_s + destinazione + u"."_s);
            fatti << Spostamento{destinazione, messo};
        }
        if (!QDir().mkpath(QFileInfo(destinazione).absolutePath()) || !Rinomina(nuovi + u'/' + nome, destinazione))
            return fallisci(u"impossibile scrivere "_s + destinazione + u"."_s);
        fatti << Spostamento{nuovi + u'/' + nome, destinazione};
    }
    // The current file stays reachable under another name until the new one has opened.
    std::error_code codice;
    std::filesystem::create_hard_link(PercorsoFs(database), PercorsoFs(vecchioDatabase), codice);
    if (codice && !QFile::copy(database, vecchioDatabase))
        return fallisci(u"impossibile conservare il database attuale accanto a "_s + database + u"."_s);
    if (!Rinomina(nuovoDatabase, database))
        return fallisci(u"impossibile sostituire il database "_s + database + u"."_s);
    QString apertura;
    bool risponde = modulo.apri(&apertura);
    if (risponde) {
        SqlQuery q;
        risponde = q.apri(u"SELECT COUNT(*) FROM SETTINGS"_s) && q.next();
        if (!risponde)
            apertura = q.errore();
    }
    if (!risponde) {
        modulo.chiudi();
        QString perche = u"il database sostituito non si apre: "_s + apertura;
        if (!Rinomina(vecchioDatabase, database)) {
            conservaPrecedenti = true;
            intatto = false;
            perche += u" Il database precedente non è stato rimesso al suo posto: si trova in "_s + vecchioDatabase +
                      u" e nella copia di sicurezza."_s;
        }
        return fallisci(perche);
    }
    file = int(nomi.size()) + 1;
    return true;
}
} // namespace

bool SostituisciArchivio(const QString& archivio, const QString& password, const QString& radice,
                         const QString& copiaSicurezza, int& file, QString* errore)
{
    bool intatto = true;
    if (Sostituisci(archivio, password, radice, copiaSicurezza, file, errore, intatto))
        return true;
    if (intatto && errore)
        *errore += u"\r\nL'archivio in uso non è stato modificato."_s;
    return false;
}
