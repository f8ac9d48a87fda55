/*
 * Wraps libzip to open archives, read whole entries and write replacement entries, and turns
 * libzip's error codes into Italian messages. Each failing path takes the error held by the
 * archive or open file (or the code zip_open returned) and passes it through TestoErroreZip.
 * ApriArchivioZip returns a ZipPtr whose deleter discards the archive, so changes reach the disk
 * only if the caller runs zip_close first. Any buffer given to ScriviVoceZip must outlive that
 * close.
 */
#include "services/Zip.h"

#include <QFile>

#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

void ChiusuraZip::operator()(zip_t* z) const
{
    // zip_discard frees the handle without writing pending changes; a null pointer is left alone.
    if (z)
        zip_discard(z);
}

// libzip's reasons in Italian, by its error code.
QString TestoErroreZip(int codice, int sistema)
{
    // The system reason is appended only by the open/read/seek and write/tmpopen/rename/close
    // cases; with sistema 0 those messages simply end in ".".
    const QString motivoSistema = sistema ? u" ("_s + QString::fromLocal8Bit(std::strerror(sistema)) + u")."_s : u"."_s;
    switch (codice) {
    case ZIP_ER_NOPASSWD:
        return u"l'archivio è protetto da password e non è stata indicata."_s;
    case ZIP_ER_WRONGPASSWD:
        return u"password errata."_s;
    case ZIP_ER_NOZIP:
        return u"il file non è un archivio di backup (zip) o è danneggiato."_s;
    case ZIP_ER_CRC:
        return u"l'archivio è danneggiato (il controllo di un file non torna)."_s;
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
    case ZIP_ER_EOF:
        return u"l'archivio è danneggiato."_s;
    case ZIP_ER_NOENT:
        return u"il file non esiste."_s;
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return u"il file non si può leggere"_s + motivoSistema;
    case ZIP_ER_WRITE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
        return u"il file non si può scrivere"_s + motivoSistema;
    case ZIP_ER_EXISTS:
        return u"il file esiste già."_s;
    case ZIP_ER_MEMORY:
        return u"memoria insufficiente."_s;
    case ZIP_ER_CANCELLED:
        return u"operazione annullata."_s;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_COMPNOTSUPP:
        return u"l'archivio usa un metodo di compressione o di cifratura non supportato."_s;
    default:
        return u"errore dell'archivio zip (codice %1)."_s.arg(codice);
    }
}

QString ErroreZip(zip_t* z)
{
    const zip_error_t* e = zip_get_error(z);
    return TestoErroreZip(zip_error_code_zip(e), zip_error_code_system(e));
}

QString ErroreFileZip(zip_file_t* f)
{
    const zip_error_t* e = zip_file_get_error(f);
    return TestoErroreZip(zip_error_code_zip(e), zip_error_code_system(e));
}

ZipPtr ApriArchivioZip(const QString& percorso, int modo, QString* motivo)
{
    int codice = 0;
    // zip_open reports its failure through codice, not through an archive error, since no archive
    // handle exists.
    ZipPtr z(zip_open(QFile::encodeName(percorso).constData(), modo, &codice));
    if (!z && motivo)
        *motivo = TestoErroreZip(codice, errno);
    return z;
}

bool VoceZipPresente(zip_t* z, const QString& nome)
{
    return zip_name_locate(z, nome.toUtf8().constData(), 0) >= 0;
}

bool LeggiVoceZip(zip_t* z, const QString& nome, QByteArray& dati, QString* motivo)
{
    const QByteArray voce = nome.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known before the buffer can be sized; an entry whose stat lacks it is
    // refused like a missing one.
    if (zip_stat(z, voce.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        if (motivo)
            *motivo = nome + u": "_s + ErroreZip(z);
        return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> f(zip_fopen(z, voce.constData(), 0), &zip_fclose);
    if (!f) {
        if (motivo)
            *motivo = nome + u": "_s + ErroreZip(z);
        return false;
    }
    dati.resize(qsizetype(st.size));
    const zip_int64_t letti = zip_fread(f.get(), dati.data(), st.size);
    // A negative count is a read error taken from the open file; a short positive count (for
    // example 10 bytes of 100) is reported as an incomplete read.
    if (letti != zip_int64_t(st.size)) {
        if (motivo)
            *motivo = nome + u": "_s + (letti < 0 ? ErroreFileZip(f.get()) : u"lettura incompleta."_s);
        return false;
    }
    return true;
}

bool ScriviVoceZip(zip_t* z, const QString& nome, const QByteArray& dati, int livello, QString* motivo)
{
    // Removed and added anew: libzip keeps a replaced entry's compression settings, and the level would not apply.
    const QByteArray voce = nome.toUtf8();
    const zip_int64_t vecchio = zip_name_locate(z, voce.constData(), 0);
    // A failed delete returns before anything is added, so the old entry stays.
    if (vecchio >= 0 && zip_delete(z, zip_uint64_t(vecchio)) != 0) {
        if (motivo)
            *motivo = ErroreZip(z);
        return false;
    }
    zip_source_t* sorgente = zip_source_buffer(z, dati.constData(), zip_uint64_t(dati.size()), 0);
    const zip_int64_t indice = sorgente ? zip_file_add(z, voce.constData(), sorgente, ZIP_FL_ENC_UTF_8) : -1;
    if (indice < 0) {
        // After a failed zip_file_add the source still belongs to the caller and must be freed
        // here.
        if (sorgente)
            zip_source_free(sorgente);
        if (motivo)
            *motivo = ErroreZip(z);
        return false;
    }
    zip_set_file_compression(z, zip_uint64_t(indice), ZIP_CM_DEFLATE, zip_uint32_t(livello));
    return true;
}
