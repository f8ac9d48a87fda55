/*
 * Seals a finished backup zip into an encrypted container, opens one again, and serves the command
 * line that asks a password to open one. CifraBackup derives a key from the password with Argon2id
 * over a fresh random salt, writes the fixed-size header (signature, costs, salt, key check value,
 * secretstream header) into a new owner-only file, then pushes the zip in 1 MiB blocks and marks
 * the last one final. DecifraBackup reads and bounds the header before any derivation, tells a
 * wrong password apart by the check value, then pulls block by block and requires the final tag to
 * end the file exactly. Both report bytes done through PassiFatti and stop when it returns false.
 */
#include "settings/CifraturaBackup.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// EBackupCifrato and Leggi compare exactly these LunghezzaFirma bytes, so changing them makes
// every existing encrypted archive unrecognised.
constexpr char Firma[] = "ERGALON-BACKUP\x1a\x01"; // 16 bytes with the final zero left out
constexpr int LunghezzaFirma = 16;
// Plaintext bytes per sealed block; DecifraBackup reads Blocco plus the tag overhead at a time, so
// both sides must use the same value or every block after the first fails to open.
constexpr qint64 Blocco = 1 << 20;
// A hostile header could ask for any cost: what this program writes, with room for later versions, and no more.
constexpr quint64 MassimoOperazioni = 20;
// The largest memory cost Leggi accepts; the moderate costs CifraBackup writes lie within both
// bounds.
constexpr quint64 MassimaMemoria = quint64(1) << 30;

// The costs, salt, check value and stream header travel in the file, so an archive opens with its
// password alone; the defaults are the costs new archives are sealed with.
struct Intestazione
{
    quint64 operazioni = crypto_pwhash_OPSLIMIT_MODERATE;
    quint64 memoria = crypto_pwhash_MEMLIMIT_MODERATE;
    unsigned char sale[crypto_pwhash_SALTBYTES]{};
    unsigned char verifica[32]{};
    unsigned char flusso[crypto_secretstream_xchacha20poly1305_HEADERBYTES]{};
};
// The fixed header size: 16 signature bytes, two 8-byte costs, the salt, the 32-byte check value
// and the stream header, in the order Scrivi writes them.
constexpr int LunghezzaIntestazione =
    LunghezzaFirma + 16 + crypto_pwhash_SALTBYTES + 32 + crypto_secretstream_xchacha20poly1305_HEADERBYTES;

bool Fallito(QString* errore, const QString& motivo)
{
    if (errore)
        *errore = motivo;
    return false;
}

bool Pronto(QString* errore)
{
    // sodium_init runs once per process (static local); a negative result makes every later call
    // fail with the same reason.
    static const bool pronto = sodium_init() >= 0;
    return pronto || Fallito(errore, u"libreria di cifratura non disponibile."_s);
}

// The key and its check value; wiped by the caller.
bool Chiave(const QString& password, const Intestazione& t, unsigned char* chiave, unsigned char* verifica,
            QString* errore)
{
    const QByteArray p = password.toUtf8();
    // Argon2id with the header's salt and costs: the same password and header give the same key,
    // which is how DecifraBackup rebuilds it. A failure is reported as lack of memory, the memory
    // cost being the usual cause.
    if (crypto_pwhash(chiave, crypto_secretstream_xchacha20poly1305_KEYBYTES, p.constData(),
                      static_cast<unsigned long long>(p.size()), t.sale, t.operazioni, size_t(t.memoria),
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return Fallito(errore, u"memoria insufficiente per ricavare la chiave dalla password."_s);
    // The check value is a BLAKE2b hash of this fixed context keyed with the derived key, so the
    // header can prove a password right without holding the key; the context's final zero is left
    // out of the hash.
    static const unsigned char contesto[] = "ergalon-verifica-chiave";
    crypto_generichash(verifica, 32, contesto, sizeof contesto - 1, chiave,
                       crypto_secretstream_xchacha20poly1305_KEYBYTES);
    return true;
}

QByteArray Scrivi(const Intestazione& t)
{
    // Costs in little-endian, so every host writes the same bytes; the field order must match
    // Leggi's.
    QByteArray b(Firma, LunghezzaFirma);
    char n[8];
    qToLittleEndian(t.operazioni, n);
    b.append(n, 8);
    qToLittleEndian(t.memoria, n);
    b.append(n, 8);
    b.append(reinterpret_cast<const char*>(t.sale), sizeof t.sale);
    b.append(reinterpret_cast<const char*>(t.verifica), sizeof t.verifica);
    b.append(reinterpret_cast<const char*>(t.flusso), sizeof t.flusso);
    return b;
}

bool Leggi(const QByteArray& b, Intestazione& t)
{
    // A short read (a file smaller than the header) or another signature fails here, which
    // DecifraBackup reports as a damaged header.
    if (b.size() != LunghezzaIntestazione || !b.startsWith(QByteArray(Firma, LunghezzaFirma)))
        return false;
    const char* p = b.constData() + LunghezzaFirma;
    t.operazioni = qFromLittleEndian<quint64>(p);
    t.memoria = qFromLittleEndian<quint64>(p + 8);
    p += 16;
    std::memcpy(t.sale, p, sizeof t.sale);
    p += sizeof t.sale;
    std::memcpy(t.verifica, p, sizeof t.verifica);
    p += sizeof t.verifica;
    std::memcpy(t.flusso, p, sizeof t.flusso);
    // Costs outside libsodium's minimums or this program's maximums are refused before
    // crypto_pwhash runs, so no header can make opening take unbounded time or memory.
    return t.operazioni >= crypto_pwhash_OPSLIMIT_MIN && t.operazioni <= MassimoOperazioni &&
           t.memoria >= crypto_pwhash_MEMLIMIT_MIN && t.memoria <= MassimaMemoria;
}

// Holds the key in a fixed array zeroed by its destructor, so every early return from CifraBackup
// or DecifraBackup wipes it.
struct ChiaveCancellata
{
    unsigned char k[crypto_secretstream_xchacha20poly1305_KEYBYTES]{};
    ~ChiaveCancellata() { sodium_memzero(k, sizeof k); }
};

// True (with annullato and the cancel reason set) only when a callback exists and returns false;
// without a callback nothing is interrupted.
bool Interrotto(const PassiFatti& fatti, qint64 n, bool* annullato, QString* errore)
{
    if (!fatti || fatti(n))
        return false;
    if (annullato)
        *annullato = true;
    return !Fallito(errore, u"operazione annullata."_s);
}
} // namespace

bool EBackupCifrato(const QString& file)
{
    QFile f(file);
    // True only when the file opens and its first 16 bytes equal the signature; a shorter file
    // reads fewer bytes and fails the comparison.
    return f.open(QIODevice::ReadOnly) && f.read(LunghezzaFirma) == QByteArray(Firma, LunghezzaFirma);
}

bool CreaFileRiservato(QFile& file, const QString& percorso, QString* errore)
{
    // O_EXCL refuses any existing name and O_NOFOLLOW a symbolic link in its place; mode 0600
    // applies at creation, so the file is owner-only before its first byte, and the umask can only
    // narrow it.
    const int fd =
        ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fallito(errore, percorso + u": "_s + QString::fromLocal8Bit(std::strerror(errno)));
    file.setFileName(percorso);
    // AutoCloseHandle hands the descriptor to QFile, which closes it from then on; only when this
    // open fails is it closed here.
    if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fallito(errore, percorso + u": "_s + file.errorString());
    }
    return true;
}

bool CifraBackup(const QString& chiaro, const QString& cifrato, const QString& password, QString* errore,
                 const PassiFatti& fatti, bool* annullato)
{
    if (!Pronto(errore))
        return false;
    if (password.isEmpty())
        return Fallito(errore, u"password non indicata."_s);
    QFile in(chiaro);
    if (!in.open(QIODevice::ReadOnly))
        return Fallito(errore, chiaro + u": "_s + in.errorString());
    Intestazione t;
    // A fresh salt for each archive: the same password seals two backups under different keys.
    randombytes_buf(t.sale, sizeof t.sale);
    ChiaveCancellata chiave;
    if (!Chiave(password, t, chiave.k, t.verifica, errore))
        return false;
    crypto_secretstream_xchacha20poly1305_state stato;
    // init_push fills t.flusso with the stream header, so the header can only be written after
    // this call.
    crypto_secretstream_xchacha20poly1305_init_push(&stato, t.flusso, chiave.k);
    QFile out;
    if (!CreaFileRiservato(out, cifrato, errore))
        return false;
    const QByteArray intestazione = Scrivi(t);
    if (out.write(intestazione) != intestazione.size())
        return Fallito(errore, cifrato + u": "_s + out.errorString());
    // Sized for a full block plus libsodium's tag, the most one push produces.
    QByteArray sigillato(Blocco + crypto_secretstream_xchacha20poly1305_ABYTES, '\0');
    const qint64 totale = in.size();
    qint64 letti = 0;
    for (;;) {
        const QByteArray dati = in.read(Blocco);
        if (dati.isEmpty() && in.error() != QFileDevice::NoError)
            return Fallito(errore, chiaro + u": "_s + in.errorString());
        // Example: a 2 MiB file gives two full blocks; after the second, letti reaches totale, so
        // that one is final and no empty block follows. An empty file gives a single empty final
        // block.
        letti += dati.size();
        // The last block is marked: a file cut at a block's end is not taken for a whole one.
        const bool ultimo = letti >= totale || dati.size() < Blocco;
        unsigned long long n = 0;
        crypto_secretstream_xchacha20poly1305_push(&stato, reinterpret_cast<unsigned char*>(sigillato.data()), &n,
                                                   reinterpret_cast<const unsigned char*>(dati.constData()),
                                                   static_cast<unsigned long long>(dati.size()), nullptr, 0,
                                                   ultimo ? crypto_secretstream_xchacha20poly1305_TAG_FINAL : 0);
        // Each sealed block is its plaintext plus ABYTES; the reader relies on every full block
        // being exactly Blocco plus ABYTES long.
        if (out.write(sigillato.constData(), qint64(n)) != qint64(n))
            return Fallito(errore, cifrato + u": "_s + out.errorString());
        if (Interrotto(fatti, letti, annullato, errore))
            return false;
        if (ultimo)
            break;
    }
    // The content is flushed and synced to disk before true is returned.
    if (!out.flush() || ::fsync(out.handle()) != 0)
        return Fallito(errore, cifrato + u": "_s + out.errorString());
    return true;
}

bool DecifraBackup(const QString& cifrato, const QString& chiaro, const QString& password, QString* errore,
                   const PassiFatti& fatti, bool* annullato, bool* passwordErrata)
{
    // Reset first, so any failure other than a password one leaves it false.
    if (passwordErrata)
        *passwordErrata = false;
    if (!Pronto(errore))
        return false;
    QFile in(cifrato);
    if (!in.open(QIODevice::ReadOnly))
        return Fallito(errore, cifrato + u": "_s + in.errorString());
    Intestazione t;
    // The header is checked before the password, so a damaged file is reported as such even when
    // no password was given.
    if (!Leggi(in.read(LunghezzaIntestazione), t))
        return Fallito(errore, u"l'archivio cifrato è danneggiato (intestazione non valida)."_s);
    if (password.isEmpty()) {
        if (passwordErrata)
            *passwordErrata = true;
        return Fallito(errore, u"l'archivio è cifrato: serve la sua password."_s);
    }
    ChiaveCancellata chiave;
    unsigned char verifica[32];
    // The key is derived again from the stored salt and costs, and its check value compared in
    // constant time; only a match lets the stream start.
    if (!Chiave(password, t, chiave.k, verifica, errore))
        return false;
    if (sodium_memcmp(verifica, t.verifica, sizeof verifica) != 0) {
        if (passwordErrata)
            *passwordErrata = true;
        return Fallito(errore, u"password errata."_s);
    }
    crypto_secretstream_xchacha20poly1305_state stato;
    if (crypto_secretstream_xchacha20poly1305_init_pull(&stato, t.flusso, chiave.k) != 0)
        return Fallito(errore, u"l'archivio cifrato è danneggiato (intestazione non valida)."_s);
    QFile out;
    if (!CreaFileRiservato(out, chiaro, errore))
        return false;
    const QString danneggiato = u"l'archivio cifrato è danneggiato o è stato modificato."_s;
    QByteArray chiari(Blocco, '\0');
    // Progress counts file bytes including the header, so it ends at the archive's size.
    qint64 letti = LunghezzaIntestazione;
    for (;;) {
        // One sealed block at a time: every block but the last is exactly this long.
        const QByteArray dati = in.read(Blocco + crypto_secretstream_xchacha20poly1305_ABYTES);
        // The file ended before a block tagged final: a cut archive, reported apart from a read
        // error.
        if (dati.isEmpty())
            return Fallito(errore, in.error() != QFileDevice::NoError ? cifrato + u": "_s + in.errorString()
                                                                      : u"l'archivio cifrato è incompleto."_s);
        letti += dati.size();
        unsigned long long n = 0;
        unsigned char etichetta = 0;
        // pull fails on any changed, reordered or missing block, and all of these are reported as
        // damage.
        if (crypto_secretstream_xchacha20poly1305_pull(&stato, reinterpret_cast<unsigned char*>(chiari.data()), &n,
                                                       &etichetta,
                                                       reinterpret_cast<const unsigned char*>(dati.constData()),
                                                       static_cast<unsigned long long>(dati.size()), nullptr, 0) != 0)
            return Fallito(errore, danneggiato);
        if (out.write(chiari.constData(), qint64(n)) != qint64(n))
            return Fallito(errore, chiaro + u": "_s + out.errorString());
        if (Interrotto(fatti, letti, annullato, errore))
            return false;
        if (etichetta == crypto_secretstream_xchacha20poly1305_TAG_FINAL) {
            // Bytes after the final block also count as damage: the container must end where its
            // last block ends.
            if (!in.atEnd())
                return Fallito(errore, danneggiato);
            break;
        }
    }
    if (!out.flush())
        return Fallito(errore, chiaro + u": "_s + out.errorString());
    return true;
}

int ApriBackupDaTerminale(const QString& archivio, const QString& uscita)
{
    const auto scrivi = [](const QString& testo) { std::fputs(testo.toLocal8Bit().constData(), stderr); };
    if (!EBackupCifrato(archivio)) {
        scrivi(archivio + u": non è un backup cifrato di Ergalon (un backup senza password si apre con unzip).\n"_s);
        return 1;
    }
    // Echo is turned off only for a terminal; a password piped in is read the same way, without
    // the prompt.
    const bool terminale = ::isatty(STDIN_FILENO);
    termios prima{};
    if (terminale) {
        scrivi(u"Password dell'archivio: "_s);
        ::tcgetattr(STDIN_FILENO, &prima);
        termios muta = prima;
        muta.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &muta);
    }
    QByteArray letta;
    // One line, up to the newline or end of input; the newline is not part of the password.
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
        letta.append(char(c));
    if (terminale) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &prima);
        scrivi(u"\n"_s);
    }
    // A line ending in CR LF from a piped file keeps no CR.
    if (letta.endsWith('\r'))
        letta.chop(1);
    // Whether the name was taken beforehand (a dangling link counts too): DecifraBackup refuses an
    // existing name, so on failure the file is removed only when this call created it.
    const bool esisteva = QFileInfo(uscita).exists() || QFileInfo(uscita).isSymLink();
    QString errore;
    const bool aperto = DecifraBackup(archivio, uscita, QString::fromUtf8(letta), &errore);
    // The password bytes are wiped as soon as decryption ends, whatever its result.
    sodium_memzero(letta.data(), size_t(letta.size()));
    if (!aperto) {
        if (!esisteva)
            QFile::remove(uscita); // the part written
        scrivi(u"Backup non aperto: "_s + errore + u'\n');
        return 1;
    }
    scrivi(u"Backup aperto in "_s + uscita +
           u": è un archivio zip in chiaro con i dati dei pazienti, da custodire e cancellare con cura.\n"_s);
    return 0;
}
