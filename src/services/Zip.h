#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <zip.h>

// Zip archives through libzip (the backups, the workbooks, the OpenDocument files): opening, reading and writing
// entries, and libzip's reasons said in Italian.

// Discards an archive still open: nothing written unless zip_close succeeded first.
struct ChiusuraZip
{
    void operator()(zip_t* z) const;
};
using ZipPtr = std::unique_ptr<zip_t, ChiusuraZip>;

// libzip's reasons in Italian, by its error code, with the system's reason (errno) where the code has one.
QString TestoErroreZip(int codice, int sistema = 0);
QString ErroreZip(zip_t* z);
QString ErroreFileZip(zip_file_t* f);

// The archive opened with libzip's flags (ZIP_RDONLY, ZIP_CREATE...); null with the reason in *motivo.
ZipPtr ApriArchivioZip(const QString& percorso, int modo, QString* motivo);

bool VoceZipPresente(zip_t* z, const QString& nome);

// The whole entry. False with the reason (the entry's name first) when it is missing or cannot be read.
bool LeggiVoceZip(zip_t* z, const QString& nome, QByteArray& dati, QString* motivo);

// Puts the bytes in the archive under the name, replacing an entry of that name, deflated at the level (1 fastest,
// 9 smallest, 0 libzip's default). libzip reads the buffer only when the archive is closed: it must live until then.
// False with libzip's reason.
bool ScriviVoceZip(zip_t* z, const QString& nome, const QByteArray& dati, int livello, QString* motivo);
