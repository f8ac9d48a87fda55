#include "settings/Backup.h"

#include "data/Query.h"
#include "services/ArchivioEstraneo.h"
#include "services/FileRiservati.h"
#include "services/Zip.h"
#include "settings/CifraturaBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ibase.h>
#include <limits>
#include <memory>
#include <optional>
#include <unistd.h>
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

// The archive's handle, to be closed or discarded by the caller; null with the reason.
zip_t* ApriZip(const QString& percorso, int modo, QString* errore)
{
    QString motivo;
    ZipPtr z = ApriArchivioZip(percorso, modo, &motivo);
    if (!z)
        Fallito(errore, motivo);
    return z.release();
}

// Turns the bytes done of each step into one share of the whole, 0-100, and remembers a request to stop.
class Misura
{
public:
    explicit Misura(const Avanzamento& f) : m_f(f) {}
    // The next step fills da..a of the bar, over totale bytes.
    void fase(int da, int a, qint64 totale)
    {
        m_da = da;
        m_a = a;
        m_totale = std::max<qint64>(totale, 1);
    }
    bool segna(qint64 fatti)
    {
        if (m_annullato)
            return false;
        const int p = m_da + int(qint64(m_a - m_da) * std::clamp<qint64>(fatti, 0, m_totale) / m_totale);
        if (m_f && !m_f(p))
            m_annullato = true;
        return !m_annullato;
    }
    PassiFatti passi()
    {
        return [this](qint64 n) { return segna(n); };
    }
    bool annullato() const { return m_annullato; }

private:
    Avanzamento m_f;
    int m_da = 0;
    int m_a = 100;
    qint64 m_totale = 1;
    bool m_annullato = false;
};

const QString Annullato = u"operazione annullata: nulla è stato cambiato."_s;

// The process as it is known while it runs: its number and the moment it started (a number given again to a
// later process is not taken for it).
QString IdentitaProcesso(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray riga = stat.readAll();
    const QList<QByteArray> campi = riga.mid(riga.lastIndexOf(')') + 2).split(' ');
    return campi.size() > 19 ? u"%1-%2"_s.arg(pid).arg(QString::fromLatin1(campi.at(19))) : QString();
}

QString CartellaLavori()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u"/lavori-in-corso"_s;
}

// Removes a work file or folder, with what libzip may have left beside it under its name.
void RimuoviLavoro(const QString& percorso)
{
    const QFileInfo info(percorso);
    if (info.isDir() && !info.isSymLink())
        QDir(percorso).removeRecursively();
    else
        QFile::remove(percorso);
    const QDir cartella = info.absoluteDir();
    for (const QString& nome :
         cartella.entryList({info.fileName() + u".*"_s}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(cartella.filePath(nome));
}

// A work file or folder of a backup, restore or replace: noted before it is made, removed with this object; the
// note lets the next run remove it when this process dies first.
class Lavoro
{
public:
    explicit Lavoro(const QString& percorso) : m_percorso(percorso)
    {
        const QString cartella = CartellaLavori();
        if (!CreaCartellaRiservata(cartella))
            return;
        m_nota = cartella + u'/' + IdentitaProcesso(QCoreApplication::applicationPid()) + u'_' +
                 QUuid::createUuid().toString(QUuid::Id128);
        QFile f;
        if (CreaFileRiservato(f, m_nota, nullptr)) {
            f.write(percorso.toUtf8());
            f.close();
        }
    }
    ~Lavoro()
    {
        if (!m_percorso.isEmpty())
            RimuoviLavoro(m_percorso);
        if (!m_nota.isEmpty())
            QFile::remove(m_nota);
    }
    // The file is no longer a work file (it was renamed into place, or a journal now answers for it).
    void rilascia()
    {
        m_percorso.clear();
        if (!m_nota.isEmpty())
            QFile::remove(m_nota);
        m_nota.clear();
    }
    const QString& percorso() const { return m_percorso; }
    Lavoro(const Lavoro&) = delete;
    Lavoro& operator=(const Lavoro&) = delete;

private:
    QString m_percorso;
    QString m_nota;
};

// A private folder in the temporary folder (the database copy, an encrypted archive opened).
class CartellaDiLavoro
{
public:
    CartellaDiLavoro() : m_dir(QDir::tempPath() + u"/ergalon-lavoro-XXXXXX"_s), m_lavoro(m_dir.path())
    {
        m_dir.setAutoRemove(false); // Lavoro removes it, and its note
    }
    bool valida(QString* errore) const { return m_dir.isValid() || Fallito(errore, m_dir.errorString()); }
    QString filePath(const QString& nome) const { return m_dir.filePath(nome); }
    QString percorso() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    Lavoro m_lavoro;
};

// Adds one file under its name in the archive.
bool AggiungiFile(zip_t* z, const QString& file, const QString& nome, QString* errore)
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
    return true;
}

// libzip tells its progress as a share of the entries written, each entry's part by its bytes: turned back into
// bytes through the entries' sizes, so that one large file weighs what it takes.
struct ProgressoZip
{
    QList<qint64> cumulati; // bytes before each entry, and the total last
    Misura* misura = nullptr;
};

void ProgressoScrittura(zip_t*, double frazione, void* stato)
{
    auto* p = static_cast<ProgressoZip*>(stato);
    const qsizetype voci = p->cumulati.size() - 1;
    if (voci <= 0)
        return;
    const double posizione = std::clamp(frazione, 0.0, 1.0) * double(voci);
    const qsizetype i = std::min<qsizetype>(qsizetype(posizione), voci - 1);
    const qint64 dentro = qint64((posizione - double(i)) * double(p->cumulati.at(i + 1) - p->cumulati.at(i)));
    p->misura->segna(p->cumulati.at(i) + dentro);
}

int AnnullaScrittura(zip_t*, void* stato)
{
    return static_cast<ProgressoZip*>(stato)->misura->annullato() ? 1 : 0;
}

// rename(2): atomic, and over an existing file it replaces it; a link standing at the target is replaced, not
// followed.
std::filesystem::path PercorsoFs(const QString& percorso)
{
    return std::filesystem::path(percorso.toStdU16String());
}

bool Rinomina(const QString& da, const QString& a)
{
    std::error_code codice;
    std::filesystem::rename(PercorsoFs(da), PercorsoFs(a), codice);
    return !codice;
}

// Writes the archive of the files (database copy first) to destinazione: built under a private work name beside
// it (or, when encrypted, in the work folder, then sealed beside it) and renamed over it once complete.
bool ScriviArchivio(const QList<std::pair<QString, QString>>& voci, const QString& destinazione,
                    const QString& password, const QString& lavoro, Misura& misura, int da, int a, QString* errore)
{
    const QString marca = QUuid::createUuid().toString(QUuid::Id128);
    Lavoro parziale(destinazione + u"."_s + marca + u".parziale"_s);
    std::optional<Lavoro> chiaro;
    QString zipChiaro = parziale.percorso();
    if (!password.isEmpty()) {
        chiaro.emplace(lavoro + u"/archivio-"_s + marca + u".zip"_s);
        zipChiaro = chiaro->percorso();
    }
    {
        // Private from its first byte: libzip writes its new file with the mode of the one it replaces.
        QFile vuoto;
        if (!CreaFileRiservato(vuoto, zipChiaro, errore))
            return false;
    }
    zip_t* z = ApriZip(zipChiaro, ZIP_CREATE | ZIP_TRUNCATE, errore);
    if (!z)
        return false;
    ProgressoZip progresso;
    progresso.misura = &misura;
    progresso.cumulati << 0;
    QString motivo;
    for (const auto& [file, nome] : voci) {
        if (!AggiungiFile(z, file, nome, &motivo)) {
            zip_discard(z);
            return Fallito(errore, motivo);
        }
        progresso.cumulati << progresso.cumulati.last() + QFileInfo(file).size();
    }
    const int meta = password.isEmpty() ? a : (da + a) / 2;
    misura.fase(da, meta, progresso.cumulati.last());
    zip_register_progress_callback_with_state(z, 0.005, ProgressoScrittura, nullptr, &progresso);
    zip_register_cancel_callback_with_state(z, AnnullaScrittura, nullptr, &progresso);
    if (zip_close(z) < 0) {
        motivo = misura.annullato() ? Annullato : ErroreZip(z);
        zip_discard(z);
        return Fallito(errore, motivo);
    }
    if (misura.annullato())
        return Fallito(errore, Annullato);
    if (!password.isEmpty()) {
        QFile::remove(parziale.percorso());
        misura.fase(meta, a, QFileInfo(zipChiaro).size());
        bool annullato = false;
        if (!CifraBackup(zipChiaro, parziale.percorso(), password, errore, misura.passi(), &annullato)) {
            if (annullato && errore)
                *errore = Annullato;
            return false;
        }
    }
    if (!Rinomina(parziale.percorso(), destinazione))
        return Fallito(errore, u"impossibile scrivere "_s + destinazione + u"."_s);
    parziale.rilascia();
    misura.segna(std::numeric_limits<qint64>::max());
    return true;
}

// Every file under radice, by relative name, sorted; leaving out the destination being written, the names in
// esclusi (absolute or canonical) and, with senzaCopia, a file named as the database copy at the top.
bool FileDaArchiviare(const QString& radice, const QString& destinazione, const QStringList& esclusi, bool senzaCopia,
                      QList<std::pair<QString, QString>>& voci, QString* errore)
{
    const QDir base(radice);
    if (!base.exists())
        return Fallito(errore, u"la cartella "_s + radice + u" non esiste."_s);
    const QString assolutaDestinazione = QFileInfo(destinazione).absoluteFilePath();
    QDirIterator it(radice, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList nomi;
    while (it.hasNext()) {
        const QString percorso = it.next();
        const QString relativo = base.relativeFilePath(percorso);
        if (QFileInfo(percorso).absoluteFilePath().startsWith(assolutaDestinazione))
            continue;
        if (senzaCopia && relativo == QString::fromLatin1(NomeCopiaDatabase))
            continue;
        if (esclusi.contains(QFileInfo(percorso).absoluteFilePath()) ||
            esclusi.contains(QFileInfo(percorso).canonicalFilePath()))
            continue;
        nomi << relativo;
    }
    nomi.sort();
    for (const QString& relativo : std::as_const(nomi))
        voci.append({base.filePath(relativo), relativo});
    return true;
}

std::function<void(int)> g_sondaSostituzione;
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
                      const QString& password, const Avanzamento& avanzamento)
{
    file = 0;
    RimuoviLavoriInterrotti();
    QList<std::pair<QString, QString>> voci;
    if (!FileDaArchiviare(radice, destinazione, {}, false, voci, errore))
        return false;
    CartellaDiLavoro lavoro;
    if (!lavoro.valida(errore))
        return false;
    Misura misura(avanzamento);
    if (!ScriviArchivio(voci, destinazione, password, lavoro.percorso(), misura, 0, 100, errore))
        return false;
    file = int(voci.size());
    return true;
}

bool CopiaDatabase(const ParametriConnessione& database, const QString& copia, QString* errore,
                   const std::function<void(qint64)>& scritti)
{
    Sessione s;
    QByteArray file;
    if (!s.apri(database, file, errore))
        return false;
    QFile::remove(copia);
    QFile uscita;
    if (!CreaFileRiservato(uscita, copia, errore))
        return false;
    QByteArray azione;
    azione.append(char(isc_action_svc_backup));
    AggiungiStringa(azione, isc_spb_dbname, file);
    // Streamed back to this process: the copy is written here also when the database lies on a server.
    AggiungiStringa(azione, isc_spb_bkp_file, "stdout");
    const auto attesa = [&] {
        if (scritti)
            scritti(uscita.pos());
    };
    if (!EseguiServizio(s, azione, &uscita, errore, attesa))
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

namespace {
// The backup into destinazione, filling da..a of the bar: the database copy by its expected size (the file's,
// when local), then the archive.
bool Backup(const ParametriBackup& parametri, int& file, QString* errore, Misura& misura, int da, int a)
{
    file = 0;
    if (parametri.destinazione.isEmpty())
        return Fallito(errore, u"destinazione non impostata."_s);
    CartellaDiLavoro lavoro;
    if (!lavoro.valida(errore))
        return false;
    const QString copia = lavoro.filePath(QString::fromLatin1(NomeCopiaDatabase));
    // The database file in use, when it lies under the central folder, is in the archive as the engine's copy
    // only: its raw bytes, taken while it is written, would not be a consistent database.
    QStringList esclusi;
    const bool locale = !EServerRemoto(parametri.database.database);
    if (locale)
        esclusi << QFileInfo(parametri.database.database).absoluteFilePath()
                << QFileInfo(parametri.database.database).canonicalFilePath();
    QList<std::pair<QString, QString>> voci = {{copia, QString::fromLatin1(NomeCopiaDatabase)}};
    if (!parametri.radice.isEmpty() &&
        !FileDaArchiviare(parametri.radice, parametri.destinazione, esclusi, true, voci, errore))
        return false;
    qint64 documenti = 0;
    for (qsizetype i = 1; i < voci.size(); ++i)
        documenti += QFileInfo(voci.at(i).first).size();
    const qint64 stima = locale ? QFileInfo(parametri.database.database).size() : 0;
    const int dopoCopia = da + int(qint64(a - da) * stima / std::max<qint64>(stima + documenti, 1));
    misura.fase(da, dopoCopia, stima);
    QString motivo;
    if (!CopiaDatabase(parametri.database, copia, &motivo, [&misura](qint64 n) { misura.segna(n); }))
        return Fallito(errore, u"copia del database non riuscita: "_s + motivo);
    if (misura.annullato())
        return Fallito(errore, Annullato);
    if (!ScriviArchivio(voci, parametri.destinazione, parametri.password, lavoro.percorso(), misura, dopoCopia, a,
                        errore))
        return false;
    file = int(voci.size());
    return true;
}
} // namespace

bool EseguiBackup(const ParametriBackup& parametri, int& file, QString* errore, const Avanzamento& avanzamento)
{
    RimuoviLavoriInterrotti();
    Misura misura(avanzamento);
    return Backup(parametri, file, errore, misura, 0, 100);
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

// What an archive would write, checked before anything is: a compression no zip writer reaches (deflate stays
// under about 1030 to 1), and the entries' declared sizes against the free space, with a margin (the database
// copy restores into a file about as large again).
bool ControllaDimensioni(zip_t* z, const QString& cartella, QString* errore)
{
    constexpr quint64 MiB = 1024 * 1024;
    quint64 dichiarati = 0;
    quint64 copia = 0;
    const zip_int64_t voci = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < voci; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) < 0)
            return Fallito(errore, ErroreZip(z));
        const QString nome = QString::fromUtf8(st.name);
        const quint64 compresso = std::max<quint64>(st.comp_size, 1);
        if (st.size > (quint64(1) << 50) || (st.size > MiB && st.size / compresso > 1100))
            return Fallito(errore, u"l'archivio non è valido: \""_s + nome +
                                       u"\" dichiara una dimensione impossibile per quanto occupa."_s);
        dichiarati += st.size;
        if (nome == QString::fromLatin1(NomeCopiaDatabase))
            copia = st.size;
    }
    const quint64 servono = dichiarati + 2 * copia + 64 * MiB;
    const QStorageInfo disco(cartella);
    if (disco.isValid() && disco.bytesAvailable() >= 0 && servono > quint64(disco.bytesAvailable()))
        return Fallito(
            errore, u"spazio insufficiente in %1: il ripristino richiede circa %2 MB, ne restano %3 MB."_s.arg(cartella)
                        .arg(servono / MiB)
                        .arg(quint64(disco.bytesAvailable()) / MiB));
    return true;
}

QString Tipo(const QFileInfo& info)
{
    return info.isSymLink() ? u"un collegamento"_s : info.isDir() ? u"una cartella"_s : u"un file speciale"_s;
}

// Only regular files are ever replaced: an entry that would stand where the central folder holds a folder, a link
// or a special file (or a folder entry over a file, or a path through any of them) is refused with its name.
bool ControllaTipi(zip_t* z, const QString& cartella, QString* errore)
{
    const zip_int64_t voci = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < voci; ++i) {
        const QString nome = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        if (nome == QString::fromLatin1(NomeCopiaDatabase))
            continue;
        const QStringList parti = nome.split(u'/', Qt::SkipEmptyParts);
        QString percorso = cartella;
        for (qsizetype k = 0; k < parti.size(); ++k) {
            percorso += u'/' + parti.at(k);
            const QFileInfo info(percorso);
            if (!info.exists() && !info.isSymLink())
                break;
            const bool cartellaAttesa = k + 1 < parti.size() || nome.endsWith(u'/');
            if (!info.isSymLink() && (cartellaAttesa ? info.isDir() : info.isFile()))
                continue;
            const QString relativo = parti.mid(0, k + 1).join(u'/');
            return Fallito(errore,
                           u"nel backup \""_s + nome + u"\" è "_s +
                               (nome.endsWith(u'/') || k + 1 < parti.size() ? u"una cartella"_s : u"un file"_s) +
                               u", mentre nella cartella centrale \""_s + relativo + u"\" è "_s +
                               (info.isFile() && !info.isSymLink() ? u"un file"_s : Tipo(info)) +
                               u": l'archivio in uso non è stato toccato."_s);
        }
    }
    return true;
}

// Unpacks every entry: the database copy to copiaDb, every other file under cartella (whose names, relative, go
// into nomi) unless salta says so. libzip checks an entry's stored checksum once it has been read to its end, so a
// damaged file fails here. Names leaving the folder are refused before anything is written for them, and an entry
// giving more bytes than it declared is stopped there. Each file is new and private from its first byte.
bool EstraiArchivio(zip_t* z, const QString& cartella, const QString& copiaDb, bool& conDatabase, QStringList& nomi,
                    QString* errore, Misura& misura, const std::function<bool(const QString&)>& salta = {})
{
    conDatabase = false;
    const zip_int64_t voci = zip_get_num_entries(z, 0);
    const QString radice = QDir(cartella).canonicalPath();
    QByteArray blocco(256 * 1024, '\0');
    qint64 fatti = 0;
    for (zip_int64_t i = 0; i < voci; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) < 0)
            return Fallito(errore, ErroreZip(z));
        const QString nome = QString::fromUtf8(st.name);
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
            if (salta && salta(nome)) {
                fatti += qint64(st.size);
                continue;
            }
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
        QFile scritto;
        if (!CreaFileRiservato(scritto, uscita, errore))
            return false;
        qint64 voce = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(f, blocco.data(), zip_uint64_t(blocco.size()));
            if (n < 0)
                return Fallito(errore, nome + u": "_s + ErroreFileZip(f));
            if (n == 0)
                break;
            voce += n;
            if (quint64(voce) > st.size)
                return Fallito(errore,
                               u"l'archivio non è valido: \""_s + nome + u"\" contiene più di quanto dichiara."_s);
            if (scritto.write(blocco.constData(), n) != n)
                return Fallito(errore, uscita + u": "_s + scritto.errorString());
            fatti += n;
            if (!misura.segna(fatti))
                return Fallito(errore, Annullato);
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

// The sum of the entries' declared sizes (the bytes an extraction writes).
qint64 Dichiarati(zip_t* z)
{
    qint64 totale = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0)
            totale += qint64(std::min<quint64>(st.size, quint64(1) << 50));
    }
    return totale;
}

// Opens a backup for reading, filling da..a of the bar: an encrypted one is first opened into the work folder;
// a zip of an older version, encrypted entry by entry, takes the password as it is.
zip_t* ApriBackup(const QString& archivio, const QString& password, const CartellaDiLavoro& lavoro, Misura& misura,
                  int da, int a, QString* errore)
{
    QString zip = archivio;
    if (EBackupCifrato(archivio)) {
        zip = lavoro.filePath(u"archivio.zip"_s);
        misura.fase(da, a, QFileInfo(archivio).size());
        bool annullato = false;
        if (!DecifraBackup(archivio, zip, password, errore, misura.passi(), &annullato)) {
            if (annullato)
                Fallito(errore, Annullato);
            return nullptr;
        }
    }
    zip_t* z = ApriZip(zip, ZIP_RDONLY | ZIP_CHECKCONS, errore);
    if (z && zip == archivio && !password.isEmpty())
        zip_set_default_password(z, password.toUtf8().constData());
    return z;
}

// The restored file must open and answer. It comes from an archive, so none of its own code runs while it is checked,
// and none of its database triggers is left to run when it is opened as an archive afterwards.
bool VerificaDatabase(const ParametriConnessione& database, QString* errore)
{
    QString motivo;
    if (!RispondeSenzaTrigger(database, u"SELECT COUNT(*) FROM SETTINGS"_s, &motivo))
        return Fallito(errore, u"il database ripristinato non risponde: "_s + motivo);
    if (!DisattivaTriggerDiDatabase(database, &motivo))
        return Fallito(errore, u"il database ripristinato non può essere preparato: "_s + motivo);
    return true;
}

} // namespace

bool RipristinaBackup(const QString& archivio, const QString& password, const QString& cartella,
                      const ParametriConnessione& credenziali, int& file, QString* errore,
                      const Avanzamento& avanzamento)
{
    file = 0;
    RimuoviLavoriInterrotti();
    QDir destinazione(cartella);
    const bool esisteva = destinazione.exists();
    if (esisteva && !destinazione.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return Fallito(errore, u"la cartella "_s + cartella + u" non è vuota."_s);
    CartellaDiLavoro lavoro;
    if (!lavoro.valida(errore))
        return false;
    Misura misura(avanzamento);
    const bool cifrato = EBackupCifrato(archivio);
    zip_t* z = ApriBackup(archivio, password, lavoro, misura, 0, 40, errore);
    if (!z)
        return false;
    std::unique_ptr<zip_t, decltype(&zip_discard)> chiudi(z, &zip_discard);
    if (!CreaCartellaRiservata(cartella, errore))
        return false;
    // Whatever fails or is stopped, the folder is left as it was found: empty, or not there.
    bool riuscito = false;
    const auto ripristinaCartella = qScopeGuard([&] {
        if (riuscito)
            return;
        if (!esisteva) {
            destinazione.removeRecursively();
            return;
        }
        for (const QFileInfo& voce :
             destinazione.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (voce.isDir() && !voce.isSymLink())
                QDir(voce.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(voce.absoluteFilePath());
        }
    });
    if (!ControllaDimensioni(z, cartella, errore))
        return false;
    const QString copia = lavoro.filePath(QString::fromLatin1(NomeCopiaDatabase));
    bool conDatabase = false;
    QStringList nomi;
    misura.fase(cifrato ? 40 : 0, 85, Dichiarati(z));
    if (!EstraiArchivio(z, cartella, copia, conDatabase, nomi, errore, misura))
        return false;
    file = int(nomi.size()) + 1;
    ParametriConnessione nuovo = credenziali;
    nuovo.database = destinazione.absoluteFilePath(u"Ergalon.fdb"_s);
    QString motivo;
    misura.fase(85, 100, 1);
    if (!RipristinaDatabase(copia, nuovo, &motivo, false, [&misura] { misura.segna(0); }))
        return Fallito(errore, u"ripristino del database non riuscito: "_s + motivo);
    // The engine creates the file readable by its group.
    QFile::setPermissions(nuovo.database, QFile::ReadOwner | QFile::WriteOwner);
    if (misura.annullato())
        return Fallito(errore, Annullato);
    if (!VerificaDatabase(nuovo, errore))
        return false;
    misura.segna(1);
    riuscito = true;
    return true;
}

QString NomeCopiaSicurezza(const QString& cartella, const QDateTime& istante)
{
    return IncludiBarraFinale(cartella) + u"Ergalon_Sicurezza_"_s + istante.toString(u"yyyy_MM_dd_HHmmss"_s) +
           u".zip"_s;
}

namespace {
void Sonda(int passo)
{
    if (g_sondaSostituzione)
        g_sondaSostituzione(passo);
}

bool Esiste(const QString& percorso)
{
    const QFileInfo info(percorso);
    return info.exists() || info.isSymLink();
}

QString FileGiornale(const QString& database)
{
    return database + u".sostituzione"_s;
}

// The journal of a replace: written once everything is prepared beside what it replaces, it names what is moved
// where, so that a replace stopped half-way (a crash, a power cut) is completed, or undone, at the next start.
struct Giornale
{
    QString database;
    QString cartella;
    QString nuovi;      // the backup's documents, prepared
    QString precedenti; // the documents replaced, moved aside
    QString nuovoDatabase;
    QString vecchioDatabase;
    QStringList nomi;
    QList<bool> sostituiti;  // per name: a document stood there before
    bool completata = false; // only leftovers remain to remove
};

constexpr const char* IntestazioneGiornale = "ERGALON-SOSTITUZIONE 1";

bool ScriviGiornale(const Giornale& g, QString* errore)
{
    const QString file = FileGiornale(g.database);
    const QString temporaneo = file + u".nuovo"_s;
    QFile::remove(temporaneo);
    QFile f;
    if (!CreaFileRiservato(f, temporaneo, errore))
        return false;
    QStringList righe = {QString::fromLatin1(IntestazioneGiornale),
                         g.completata ? u"completata"_s : u"in corso"_s,
                         g.cartella,
                         g.nuovi,
                         g.precedenti,
                         g.nuovoDatabase,
                         g.vecchioDatabase};
    for (qsizetype i = 0; i < g.nomi.size(); ++i)
        righe << (g.sostituiti.at(i) ? u"1 "_s : u"0 "_s) + g.nomi.at(i);
    const QByteArray testo = (righe.join(u'\n') + u'\n').toUtf8();
    const bool scritto = f.write(testo) == testo.size() && f.flush() && ::fsync(f.handle()) == 0;
    f.close();
    if (!scritto || !Rinomina(temporaneo, file)) {
        QFile::remove(temporaneo);
        return Fallito(errore, u"impossibile scrivere "_s + file + u"."_s);
    }
    return true;
}

bool LeggiGiornale(const QString& database, Giornale& g)
{
    QFile f(FileGiornale(database));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringList righe = QString::fromUtf8(f.readAll()).split(u'\n');
    if (righe.size() < 8 || righe.first() != QString::fromLatin1(IntestazioneGiornale) || !righe.last().isEmpty())
        return false;
    righe.removeLast();
    g.database = database;
    g.completata = righe.at(1) == u"completata"_s;
    g.cartella = righe.at(2);
    g.nuovi = righe.at(3);
    g.precedenti = righe.at(4);
    g.nuovoDatabase = righe.at(5);
    g.vecchioDatabase = righe.at(6);
    for (qsizetype i = 7; i < righe.size(); ++i) {
        const QString nome = righe.at(i).mid(2);
        if (!NomeInterno(nome))
            return false;
        g.nomi << nome;
        g.sostituiti << righe.at(i).startsWith(u'1');
    }
    return true;
}

// Moves each prepared document into place (the one it replaces aside first), then the database. Every step looks
// at what is already done, so that it also finishes a replace stopped at any point; something missing that
// should be there stops it.
bool Completa(const Giornale& g, QString* errore)
{
    bool primo = true;
    for (qsizetype i = 0; i < g.nomi.size(); ++i) {
        const QString& nome = g.nomi.at(i);
        const QString nuovo = g.nuovi + u'/' + nome;
        const QString destinazione = g.cartella + u'/' + nome;
        const QString messo = g.precedenti + u'/' + nome;
        if (!Esiste(nuovo)) {
            if (!Esiste(destinazione) || (g.sostituiti.at(i) && !Esiste(messo)))
                return Fallito(errore, u"il documento preparato "_s + nome + u" non c'è più."_s);
            continue; // in place already
        }
        if (Esiste(destinazione)) {
            if (Esiste(messo))
                return Fallito(errore, u"il documento "_s + destinazione + u" è in due versioni."_s);
            if (!CreaCartellaRiservata(QFileInfo(messo).absolutePath()) || !Rinomina(destinazione, messo))
                return Fallito(errore, u"impossibile spostare "_s + destinazione + u"."_s);
            if (std::exchange(primo, false))
                Sonda(2);
        }
        if (!CreaCartellaRiservata(QFileInfo(destinazione).absolutePath()) || !Rinomina(nuovo, destinazione))
            return Fallito(errore, u"impossibile scrivere "_s + destinazione + u"."_s);
    }
    Sonda(3);
    if (Esiste(g.nuovoDatabase)) {
        // The current file stays reachable under another name until the new one has opened.
        if (!Esiste(g.vecchioDatabase)) {
            std::error_code codice;
            std::filesystem::create_hard_link(PercorsoFs(g.database), PercorsoFs(g.vecchioDatabase), codice);
            if (codice && !QFile::copy(g.database, g.vecchioDatabase))
                return Fallito(errore,
                               u"impossibile conservare il database attuale accanto a "_s + g.database + u"."_s);
        }
        if (!Rinomina(g.nuovoDatabase, g.database))
            return Fallito(errore, u"impossibile sostituire il database "_s + g.database + u"."_s);
    } else if (!Esiste(g.vecchioDatabase)) {
        return Fallito(errore, u"il database preparato "_s + g.nuovoDatabase + u" non c'è più."_s);
    }
    Sonda(4);
    return true;
}

// Puts the previous state back: the database, then each document (the backup's one goes back among the prepared
// ones).
bool RimettiPrecedente(const Giornale& g, QString* errore)
{
    bool ok = true;
    if (Esiste(g.vecchioDatabase)) {
        // Two names of one file: rename leaves both, so the second is removed.
        if (Rinomina(g.vecchioDatabase, g.database))
            QFile::remove(g.vecchioDatabase);
        else
            ok = Fallito(errore, u"il database precedente non è stato rimesso al suo posto: si trova in "_s +
                                     g.vecchioDatabase + u"."_s);
    }
    for (qsizetype i = g.nomi.size() - 1; i >= 0; --i) {
        const QString nuovo = g.nuovi + u'/' + g.nomi.at(i);
        const QString destinazione = g.cartella + u'/' + g.nomi.at(i);
        const QString messo = g.precedenti + u'/' + g.nomi.at(i);
        // The backup's document stands there when the previous one was set aside, or when there was none.
        const bool delBackup = Esiste(destinazione) && !Esiste(nuovo) && (g.sostituiti.at(i) ? Esiste(messo) : true);
        if (delBackup && (!CreaCartellaRiservata(QFileInfo(nuovo).absolutePath()) || !Rinomina(destinazione, nuovo))) {
            ok = Fallito(errore, u"impossibile togliere "_s + destinazione + u"."_s);
            continue;
        }
        if (Esiste(messo) && !Rinomina(messo, destinazione))
            ok = Fallito(errore, u"alcuni documenti non sono stati rimessi al loro posto: si trovano in "_s +
                                     g.precedenti + u"."_s);
    }
    return ok;
}

// Removes what the replace prepared or set aside, the journal last; marked first, so that a crash meanwhile is
// not taken for a replace to complete.
void Chiudi(Giornale g)
{
    if (!g.completata) {
        g.completata = true;
        ScriviGiornale(g, nullptr);
    }
    QDir(g.precedenti).removeRecursively();
    QDir(g.nuovi).removeRecursively();
    QFile::remove(g.vecchioDatabase);
    QFile::remove(g.nuovoDatabase);
    Sonda(5);
    QFile::remove(FileGiornale(g.database));
}

bool Sostituisci(const QString& archivio, const QString& password, const QString& radice, const QString& copiaSicurezza,
                 int& file, QString* errore, bool& intatto, const Avanzamento& avanzamento)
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
    RimuoviLavoriInterrotti();
    const QString cartella = QDir(radice).canonicalPath();
    const QString database = QFileInfo(attuale.database).absoluteFilePath();
    const QString sicurezza = QFileInfo(copiaSicurezza).absoluteFilePath();
    if (QFile::exists(FileGiornale(database)))
        return Fallito(errore, u"una sostituzione precedente non è conclusa: riavviare il programma."_s);

    CartellaDiLavoro lavoro;
    if (!lavoro.valida(errore))
        return false;
    Misura misura(avanzamento);
    const bool cifrato = EBackupCifrato(archivio);
    zip_t* z = ApriBackup(archivio, password, lavoro, misura, 0, 10, errore);
    if (!z)
        return false;
    std::unique_ptr<zip_t, decltype(&zip_discard)> chiudiZip(z, &zip_discard);
    if (!ControllaTipi(z, cartella, errore) || !ControllaDimensioni(z, cartella, errore))
        return false;

    QString motivo;
    ParametriBackup copia;
    copia.destinazione = copiaSicurezza;
    copia.radice = radice;
    copia.database = attuale;
    copia.password = password;
    int copiati = 0;
    if (!Backup(copia, copiati, &motivo, misura, cifrato ? 10 : 0, 50))
        return Fallito(errore, misura.annullato() ? motivo : u"copia di sicurezza non riuscita: "_s + motivo);
    // Stopped by the user after the safety copy: nothing is left of the attempt.
    auto togliCopia = qScopeGuard([&] {
        if (misura.annullato())
            QFile::remove(sicurezza);
    });

    // Everything is unpacked beside what it replaces (same file system, so the final moves are renames).
    const QString marca = QUuid::createUuid().toString(QUuid::Id128);
    Giornale g;
    g.database = database;
    g.cartella = cartella;
    g.nuovi = cartella + u"/.ripristino-"_s + marca;
    g.precedenti = cartella + u"/.precedenti-"_s + marca;
    g.nuovoDatabase = database + u".ripristino-"_s + marca;
    g.vecchioDatabase = database + u".precedente-"_s + marca;
    Lavoro nuovi(g.nuovi);
    Lavoro nuovoDatabase(g.nuovoDatabase);
    const QString copiaDb = lavoro.filePath(QString::fromLatin1(NomeCopiaDatabase));
    // The database comes from the engine's copy only: a raw database file in the archive (the central folder may
    // hold it) is not written over the one in use, nor is the safety copy.
    const auto protetto = [&](const QString& nome) {
        const QString destinazione = QFileInfo(cartella + u'/' + nome).absoluteFilePath();
        return destinazione == database || destinazione == QFileInfo(database).canonicalFilePath() ||
               destinazione == sicurezza;
    };
    bool conDatabase = false;
    misura.fase(50, 85, Dichiarati(z));
    if (!CreaCartellaRiservata(g.nuovi, &motivo) ||
        !EstraiArchivio(z, g.nuovi, copiaDb, conDatabase, g.nomi, &motivo, misura, protetto))
        return Fallito(errore, motivo);
    ParametriConnessione ripristinato = attuale;
    ripristinato.database = g.nuovoDatabase;
    misura.fase(85, 100, 1);
    if (!RipristinaDatabase(copiaDb, ripristinato, &motivo, false, [&misura] { misura.segna(0); }))
        return Fallito(errore, u"ripristino del database non riuscito: "_s + motivo);
    QFile::setPermissions(g.nuovoDatabase, QFile::ReadOwner | QFile::WriteOwner);
    if (misura.annullato())
        return Fallito(errore, Annullato);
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
    // From here on nothing can be stopped: the switch is a few renames.
    modulo.chiudi();
    const auto riapri = [&](QString testo) {
        QString riapertura;
        if (!modulo.apri(&riapertura))
            testo += u" "_s + riapertura;
        return Fallito(errore, testo);
    };
    for (const QString& nome : std::as_const(g.nomi))
        g.sostituiti << Esiste(cartella + u'/' + nome);
    if (!ScriviGiornale(g, &motivo))
        return riapri(motivo);
    nuovi.rilascia();
    nuovoDatabase.rilascia();
    Sonda(1);
    // Undone when it cannot end: the previous state back, the journal kept only when even that failed (the next
    // start tries again).
    const auto annulla = [&](QString perche) {
        QString rimessa;
        if (RimettiPrecedente(g, &rimessa)) {
            Chiudi(g);
        } else {
            intatto = false;
            perche += u" "_s + rimessa +
                      u" Al prossimo avvio il programma riprova a rimettere l'archivio "
                      "precedente; c'è anche la copia di sicurezza."_s;
        }
        return riapri(perche);
    };
    if (!Completa(g, &motivo))
        return annulla(motivo);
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
        return annulla(u"il database sostituito non si apre: "_s + apertura);
    }
    Chiudi(g);
    file = int(g.nomi.size()) + 1;
    return true;
}
} // namespace

bool SostituisciArchivio(const QString& archivio, const QString& password, const QString& radice,
                         const QString& copiaSicurezza, int& file, QString* errore, const Avanzamento& avanzamento)
{
    bool intatto = true;
    if (Sostituisci(archivio, password, radice, copiaSicurezza, file, errore, intatto, avanzamento))
        return true;
    if (intatto && errore)
        *errore += u"\r\nL'archivio in uso non è stato modificato."_s;
    return false;
}

bool ConcludiSostituzioneInterrotta(const QString& database, QString& messaggio)
{
    messaggio.clear();
    const QString assoluto = QFileInfo(database).absoluteFilePath();
    if (!QFile::exists(FileGiornale(assoluto)))
        return true;
    Giornale g;
    if (!LeggiGiornale(assoluto, g)) {
        messaggio = u"Una sostituzione dell'archivio si è interrotta e il suo registro "_s + FileGiornale(assoluto) +
                    u" non si legge: controllare l'archivio (la copia di sicurezza fatta prima è accanto al "
                    "backup)."_s;
        return false;
    }
    QString motivo;
    if (g.completata || Completa(g, &motivo)) {
        Chiudi(g);
        messaggio = u"La sostituzione dell'archivio con un backup si era interrotta: è stata completata ora. "
                    "L'archivio in uso è quello del backup."_s;
        return true;
    }
    QString rimessa;
    if (RimettiPrecedente(g, &rimessa)) {
        Chiudi(g);
        messaggio = u"La sostituzione dell'archivio con un backup si era interrotta e non si è potuta completare ("_s +
                    motivo + u"): è stato rimesso l'archivio precedente."_s;
        return true;
    }
    messaggio = u"La sostituzione dell'archivio con un backup si era interrotta e non si è potuta né completare ("_s +
                motivo + u") né annullare: "_s + rimessa + u" C'è anche la copia di sicurezza fatta prima."_s;
    return false;
}

void RimuoviLavoriInterrotti()
{
    const QDir cartella(CartellaLavori());
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden)) {
        const QString identita = nome.section(u'_', 0, 0);
        const qint64 pid = identita.section(u'-', 0, 0).toLongLong();
        if (pid > 0 && IdentitaProcesso(pid) == identita)
            continue; // its process is still at work
        QFile nota(cartella.filePath(nome));
        if (nota.open(QIODevice::ReadOnly)) {
            const QString percorso = QString::fromUtf8(nota.readAll());
            if (!percorso.isEmpty() && QDir::isAbsolutePath(percorso))
                RimuoviLavoro(percorso);
        }
        nota.remove();
    }
}

void ImpostaSondaSostituzione(std::function<void(int)> sonda)
{
    g_sondaSostituzione = std::move(sonda);
}
