/*
 * Scans pages through the SANE library on a worker thread and saves them as one JPEG or a
 * multi-page PDF. Every SANE use in this file goes through a SessioneSane, which holds a
 * process-wide mutex from sane_init to sane_exit, so listing devices and scanning never overlap.
 * TScannerSane::Avvia runs Esegui on a new QThread. Esegui opens the device, sets colour mode,
 * source and resolution, then reads page after page into a RisultatoScansione until the feeder is
 * empty, the user cancels or an error stops it. The thread's finished signal clears the thread and
 * emits terminata, and Acquisisci wraps all this in a local event loop for a caller that wants to
 * wait.
 */
#include "documents/ScannerSane.h"

#include "data/Query.h"

#include <QEventLoop>
#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>

#include <sane/sane.h>
#include <sane/saneopts.h>

namespace {

// SANE keeps process-wide state between sane_init and sane_exit: one session at a time.
QMutex& MutexSessione()
{
    static QMutex m;
    return m;
}

// A SANE session for the life of the object.
class SessioneSane
{
public:
    // The member initialiser takes the mutex before sane_init runs. The destructor body runs
    // before the locker member is destroyed, so the mutex is released only after sane_exit.
    SessioneSane() : m_blocco(&MutexSessione())
    {
        SANE_Int versione = 0;
        m_stato = sane_init(&versione, nullptr);
    }
    ~SessioneSane()
    {
        // sane_exit is called only after a successful init; a failed session still holds the mutex
        // until it is destroyed.
        if (m_stato == SANE_STATUS_GOOD)
            sane_exit();
    }
    SessioneSane(const SessioneSane&) = delete;
    SessioneSane& operator=(const SessioneSane&) = delete;
    SANE_Status stato() const { return m_stato; }

private:
    QMutexLocker<QMutex> m_blocco;
    SANE_Status m_stato = SANE_STATUS_GOOD;
};

// Known statuses get Italian texts for the user; any other status falls back to the library's own
// text.
QString Stato(SANE_Status stato)
{
    switch (stato) {
    case SANE_STATUS_DEVICE_BUSY:
        return QStringLiteral("lo scanner è occupato");
    case SANE_STATUS_JAMMED:
        return QStringLiteral("carta inceppata");
    case SANE_STATUS_NO_DOCS:
        return QStringLiteral("nessun foglio da acquisire");
    case SANE_STATUS_COVER_OPEN:
        return QStringLiteral("il coperchio dello scanner è aperto");
    case SANE_STATUS_IO_ERROR:
        return QStringLiteral("errore di comunicazione con lo scanner");
    case SANE_STATUS_NO_MEM:
        return QStringLiteral("memoria insufficiente");
    case SANE_STATUS_ACCESS_DENIED:
        return QStringLiteral("accesso allo scanner negato");
    case SANE_STATUS_INVAL:
        return QStringLiteral("richiesta non accettata dallo scanner");
    case SANE_STATUS_UNSUPPORTED:
        return QStringLiteral("operazione non supportata dallo scanner");
    default:
        return QString::fromUtf8(sane_strstatus(stato));
    }
}

QString NonAvviato(SANE_Status stato)
{
    return QStringLiteral("Non è stato possibile avviare il servizio di acquisizione (SANE): ") + Stato(stato) + u'.';
}

bool Dispositivi(QList<DispositivoScanner>& dispositivi, QString* errore)
{
    const SANE_Device** elenco = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    const SANE_Status stato = sane_get_devices(&elenco, SANE_FALSE);
    if (stato != SANE_STATUS_GOOD) {
        if (errore)
            *errore = QStringLiteral("Non è stato possibile elencare gli scanner: ") + Stato(stato) + u'.';
        return false;
    }
    // The list ends with a null entry; a null list gives no devices and still returns true.
    for (int i = 0; elenco && elenco[i]; ++i) {
        const SANE_Device* d = elenco[i];
        // nome keeps the bare device name for sane_open, while the label adds vendor and model:
        // vendor V, model M and name n give "V M (n)".
        dispositivi << DispositivoScanner{
            QString::fromUtf8(d->name),
            QStringLiteral("%1 %2 (%3)")
                .arg(QString::fromUtf8(d->vendor), QString::fromUtf8(d->model), QString::fromUtf8(d->name))};
    }
    return true;
}

// The index of the active option of that name; 0 (the option count, never a named option) when none.
int Opzione(SANE_Handle h, const char* nome, const SANE_Option_Descriptor** descrittore)
{
    SANE_Int numero = 0;
    // Option 0 holds the number of options, so named options run from 1 to numero - 1.
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &numero, nullptr) != SANE_STATUS_GOOD)
        return 0;
    for (int i = 1; i < numero; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        // Inactive or read-only options count as missing, so callers never try to set them.
        if (d && d->name && std::strcmp(d->name, nome) == 0 && SANE_OPTION_IS_ACTIVE(d->cap) &&
            SANE_OPTION_IS_SETTABLE(d->cap)) {
            *descrittore = d;
            return i;
        }
    }
    return 0;
}

// Sets a text option to the first of the wanted values the device offers; false when it offers none of them.
bool ImpostaTesto(SANE_Handle h, const char* nome, const QStringList& voluti)
{
    const SANE_Option_Descriptor* d = nullptr;
    const int i = Opzione(h, nome, &d);
    // Only string options with a list of allowed values are set; a free-text option is left alone.
    if (!i || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return false;
    for (const QString& voluto : voluti) {
        // The wanted values are tried in order, each against the whole list, and the first match
        // wins; the comparison ignores case, but the value is sent in the device's own spelling.
        for (int k = 0; d->constraint.string_list[k]; ++k) {
            if (voluto.compare(QString::fromUtf8(d->constraint.string_list[k]), Qt::CaseInsensitive) == 0) {
                // The buffer is at least the option's declared size, which SANE reads in full, and
                // large enough for the text plus its terminator.
                QByteArray valore(std::max<int>(d->size, int(std::strlen(d->constraint.string_list[k])) + 1), '\0');
                std::strcpy(valore.data(), d->constraint.string_list[k]);
                return sane_control_option(h, i, SANE_ACTION_SET_VALUE, valore.data(), nullptr) == SANE_STATUS_GOOD;
            }
        }
    }
    return false;
}

// Reads a string option whether or not it can be set; empty when the option is missing, inactive
// or unreadable.
QString LeggiTesto(SANE_Handle h, const char* nome)
{
    SANE_Int numero = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &numero, nullptr) != SANE_STATUS_GOOD)
        return QString();
    for (int i = 1; i < numero; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, nome) == 0 && d->type == SANE_TYPE_STRING &&
            SANE_OPTION_IS_ACTIVE(d->cap)) {
            // One byte more than the declared size keeps the text terminated even if the device
            // fills the whole buffer.
            QByteArray valore(d->size + 1, '\0');
            if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, valore.data(), nullptr) == SANE_STATUS_GOOD)
                return QString::fromUtf8(valore.constData());
        }
    }
    return QString();
}

// Sets the resolution to the allowed value nearest to dpi; the resolution set (dpi when the device has no such
// option).
int ImpostaRisoluzione(SANE_Handle h, int dpi)
{
    const SANE_Option_Descriptor* d = nullptr;
    const int i = Opzione(h, SANE_NAME_SCAN_RESOLUTION, &d);
    // Only a single int or fixed value is handled; a resolution of another type or size keeps dpi
    // unchanged.
    if (!i || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word))
        return dpi;
    const bool fisso = d->type == SANE_TYPE_FIXED;
    const auto reale = [fisso](SANE_Word w) { return fisso ? SANE_UNFIX(w) : double(w); };
    double scelto = dpi;
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = d->constraint.range;
        // For a range, the value is clamped, then snapped to the step counted from min. Example:
        // range 75..600 with step 25 and dpi 310 gives 75 + round(235 / 25) * 25 = 300.
        scelto = std::clamp(double(dpi), reale(r->min), reale(r->max));
        if (r->quant > 0)
            scelto = reale(r->min) + std::round((scelto - reale(r->min)) / reale(r->quant)) * reale(r->quant);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* lista = d->constraint.word_list;
        // lista[0] holds the count, and the nearest value wins, the earlier one on a tie. Example:
        // 150, 300, 600 with dpi 400 gives 300.
        for (int k = 1; k <= lista[0]; ++k) {
            if (k == 1 || std::abs(reale(lista[k]) - dpi) < std::abs(scelto - dpi))
                scelto = reale(lista[k]);
        }
    }
    SANE_Word valore = fisso ? SANE_FIX(scelto) : SANE_Word(std::lround(scelto));
    // The set's status is not used; the value read back afterwards is what the device actually
    // took, since it may round again.
    sane_control_option(h, i, SANE_ACTION_SET_VALUE, &valore, nullptr);
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &valore, nullptr) == SANE_STATUS_GOOD)
        return int(std::lround(reale(valore)));
    // When the read-back fails, the value that was asked for is returned.
    return int(std::lround(scelto));
}

bool Alimentatore(const QString& sorgente)
{
    // A source name holding one of these words, in any case, counts as a sheet feeder, and Esegui
    // then keeps scanning pages.
    for (const char* parola : {"ADF", "Feeder", "Alimentatore", "Duplex"}) {
        if (sorgente.contains(QLatin1String(parola), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The image of one page from its frames' bytes.
QImage Immagine(const SANE_Parameters& p, const QList<QByteArray>& piani, int righe)
{
    // bytes_per_line can exceed what the pixels need, so each row starts at y * bpl rather than at
    // y * width.
    const int larghezza = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    if (larghezza <= 0 || righe <= 0)
        return QImage();
    // 16-bit samples are read in machine byte order and reduced to their high byte.
    const auto campione16 = [](const uchar* dati, int indice) {
        quint16 v;
        std::memcpy(&v, dati + 2 * indice, 2);
        return uchar(v >> 8);
    };
    if (p.format == SANE_FRAME_GRAY) {
        const QByteArray& dati = piani.first();
        if (p.depth == 1) {
            QImage img(larghezza, righe, QImage::Format_Mono);
            img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)}); // in line art a set bit is black
            for (int y = 0; y < righe; ++y)
                std::memcpy(img.scanLine(y), dati.constData() + y * bpl, std::min<int>(bpl, int(img.bytesPerLine())));
            return img;
        }
        QImage img(larghezza, righe, QImage::Format_Grayscale8);
        for (int y = 0; y < righe; ++y) {
            const auto* riga = reinterpret_cast<const uchar*>(dati.constData()) + y * bpl;
            uchar* out = img.scanLine(y);
            for (int x = 0; x < larghezza; ++x)
                out[x] = p.depth == 16 ? campione16(riga, x) : riga[x];
        }
        return img;
    }
    QImage img(larghezza, righe, QImage::Format_RGB888);
    for (int y = 0; y < righe; ++y) {
        uchar* out = img.scanLine(y);
        if (p.format == SANE_FRAME_RGB) {
            const auto* riga = reinterpret_cast<const uchar*>(piani.first().constData()) + y * bpl;
            // Interleaved RGB has three samples per pixel, so a row holds 3 * width samples, each
            // converted on its own.
            for (int x = 0; x < 3 * larghezza; ++x)
                out[x] = p.depth == 16 ? campione16(riga, x) : riga[x];
        } else {
            // Three frames (red, green, blue), one channel each.
            for (int c = 0; c < 3; ++c) {
                const auto* riga = reinterpret_cast<const uchar*>(piani[c].constData()) + y * bpl;
                for (int x = 0; x < larghezza; ++x)
                    out[3 * x + c] = p.depth == 16 ? campione16(riga, x) : riga[x];
            }
        }
    }
    return img;
}

// Chooses the buffer a frame fills: red and the single-frame formats (gray, RGB) all go to 0.
int IndicePiano(SANE_Frame formato)
{
    switch (formato) {
    case SANE_FRAME_GREEN:
        return 1;
    case SANE_FRAME_BLUE:
        return 2;
    default:
        return 0;
    }
}

} // namespace

bool ElencaScanner(QList<DispositivoScanner>& dispositivi, QString* errore)
{
    // The list is cleared first, so a failed call leaves it empty.
    dispositivi.clear();
    SessioneSane sessione;
    if (sessione.stato() != SANE_STATUS_GOOD) {
        if (errore)
            *errore = NonAvviato(sessione.stato());
        return false;
    }
    return Dispositivi(dispositivi, errore);
}

TScannerSane::TScannerSane(QObject* parent) : QObject(parent) {}

TScannerSane::~TScannerSane()
{
    // A scan still running is cancelled and joined before the members it writes are destroyed.
    if (m_thread) {
        Annulla();
        m_thread->wait();
        delete m_thread;
    }
}

bool TScannerSane::InCorso() const
{
    return m_thread != nullptr;
}

void TScannerSane::Avvia(const ParametriScansione& parametri)
{
    // One scan at a time: a call while a scan runs is ignored.
    if (m_thread)
        return;
    m_annulla = false;
    m_risultato = RisultatoScansione();
    // parametri is copied into the lambda; the caller reads m_risultato only after the thread has
    // finished.
    m_thread = QThread::create([this, parametri] { m_risultato = Esegui(parametri); });
    // The worker emits finished from its own thread, so this lambda runs queued in this object's
    // thread; m_thread is cleared there before terminata, and wait() makes sure the thread has
    // fully returned.
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->wait();
        m_thread->deleteLater();
        m_thread = nullptr;
        emit terminata();
    });
    m_thread->start();
}

void TScannerSane::Annulla()
{
    // The worker stops the device between two blocks: backends do not all bear a cancel from another thread
    // while they read.
    m_annulla = true;
}

RisultatoScansione TScannerSane::Acquisisci(const ParametriScansione& parametri)
{
    // The loop is connected before Avvia. If a scan is already running, Avvia ignores these
    // parametri, and the wait ends with that scan's result.
    QEventLoop attesa;
    connect(this, &TScannerSane::terminata, &attesa, &QEventLoop::quit);
    Avvia(parametri);
    if (InCorso())
        attesa.exec();
    return m_risultato;
}

RisultatoScansione TScannerSane::Esegui(const ParametriScansione& parametri)
{
    RisultatoScansione r;
    SessioneSane sessione;
    if (sessione.stato() != SANE_STATUS_GOOD) {
        r.errore = NonAvviato(sessione.stato());
        return r;
    }
    // With no device in the settings, the first listed device is used.
    QString nome = parametri.dispositivo;
    if (nome.isEmpty()) {
        QList<DispositivoScanner> dispositivi;
        if (!Dispositivi(dispositivi, &r.errore))
            return r;
        if (dispositivi.isEmpty()) {
            r.errore = QStringLiteral("Nessuno scanner trovato: controllare che sia acceso e collegato.");
            return r;
        }
        nome = dispositivi.first().nome;
    }
    SANE_Handle h = nullptr;
    SANE_Status stato = sane_open(nome.toUtf8().constData(), &h);
    if (stato != SANE_STATUS_GOOD) {
        // SANE_STATUS_INVAL from sane_open is reported as a device not found, with the advice to
        // check that it is connected.
        r.errore = stato == SANE_STATUS_INVAL
                       ? QStringLiteral("Lo scanner ") + nome +
                             QStringLiteral(" non è stato trovato: controllare che sia acceso e collegato.")
                       : QStringLiteral("Non è stato possibile aprire lo scanner ") + nome + QStringLiteral(": ") +
                             Stato(stato) + u'.';
        return r;
    }
    // Every exit after a successful open goes through chiudi; sane_cancel ends any acquisition in
    // progress before the handle is closed.
    const auto chiudi = [&] {
        sane_cancel(h);
        sane_close(h);
    };

    // Colour is asked for but not required: a device without it keeps its own mode, and Immagine
    // also handles gray and line art.
    ImpostaTesto(h, SANE_NAME_SCAN_MODE, {QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR)});
    // A source the user chose must exist on the device; a missing one closes the device and ends
    // the scan with a message.
    if (!parametri.sorgente.isEmpty() && !ImpostaTesto(h, SANE_NAME_SCAN_SOURCE, {parametri.sorgente})) {
        chiudi();
        r.errore = QStringLiteral("Lo scanner ") + nome + QStringLiteral(" non offre la sorgente ") +
                   parametri.sorgente + u'.';
        return r;
    }
    const int dpi = ImpostaRisoluzione(h, parametri.dpi);
    // The source is read back after setting, so a device's default source also decides whether
    // more pages are scanned.
    const bool alimentatore = Alimentatore(LeggiTesto(h, SANE_NAME_SCAN_SOURCE));
    // Converts per inch to per metre: 300 dpi gives round(300 / 0.0254) = 11811.
    const int puntiPerMetro = int(std::lround(dpi / 0.0254));

    for (int pagina = 1;; ++pagina) {
        if (m_annulla) {
            r.annullata = true;
            break;
        }
        // Frames of one page (three for a scanner that passes once per colour).
        SANE_Parameters p{};
        // Three buffers, indexed by IndicePiano; single-frame formats use only the first.
        QList<QByteArray> piani(3);
        int righe = 0;
        bool fine = false;
        bool ultimoPiano = false;
        while (!ultimoPiano) {
            stato = sane_start(h);
            // NO_DOCS ends the job cleanly only after the first page and before any frame of the
            // new page; on page 1 it is reported as an error.
            if (stato == SANE_STATUS_NO_DOCS && pagina > 1 && piani[0].isEmpty()) {
                fine = true; // the feeder is empty
                break;
            }
            if (stato != SANE_STATUS_GOOD)
                break;
            stato = sane_get_parameters(h, &p);
            if (stato != SANE_STATUS_GOOD)
                break;
            // Immagine handles only depths 1, 8 and 16, so any other depth stops the page as
            // unsupported.
            if (p.depth != 1 && p.depth != 8 && p.depth != 16) {
                stato = SANE_STATUS_UNSUPPORTED;
                break;
            }
            QByteArray& dati = piani[IndicePiano(p.format)];
            // lines is negative when the device does not know the height in advance; then nothing
            // is reserved and progress stays at 0.
            const qint64 atteso = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
            if (atteso > 0)
                dati.reserve(atteso);
            QByteArray blocco(64 * 1024, Qt::Uninitialized);
            int percento = -1;
            for (;;) {
                if (m_annulla) {
                    stato = SANE_STATUS_CANCELLED;
                    break;
                }
                SANE_Int letti = 0;
                stato = sane_read(h, reinterpret_cast<SANE_Byte*>(blocco.data()), SANE_Int(blocco.size()), &letti);
                if (stato != SANE_STATUS_GOOD)
                    break;
                dati.append(blocco.constData(), letti);
                // Progress is the percentage of expected bytes, capped at 100 and emitted from the
                // worker thread only when it changes. Example: 1 MiB read of 4 MiB expected gives
                // 25.
                const int adesso = atteso > 0 ? int(std::min<qint64>(100, dati.size() * 100 / atteso)) : 0;
                if (adesso != percento) {
                    percento = adesso;
                    emit avanzamento(pagina, percento);
                }
            }
            // Only EOF ends a frame normally; any other status leaves the frame loop carrying that
            // status.
            if (stato != SANE_STATUS_EOF)
                break;
            stato = SANE_STATUS_GOOD;
            // Rows are counted from the bytes actually received, so a device that sends fewer
            // lines than announced still gives a whole image; with three frames, the last frame
            // sets the count.
            righe = p.bytes_per_line > 0 ? int(dati.size() / p.bytes_per_line) : 0;
            ultimoPiano = p.last_frame;
        }
        if (fine)
            break;
        // A cancel noticed after the page's last block still counts as a cancel, and that page is
        // dropped.
        if (stato == SANE_STATUS_CANCELLED || m_annulla) {
            r.annullata = true;
            break;
        }
        if (stato != SANE_STATUS_GOOD) {
            r.errore = QStringLiteral("Acquisizione non riuscita: ") + Stato(stato) + u'.';
            break;
        }
        QImage img = Immagine(p, piani, righe);
        if (img.isNull()) {
            r.errore = QStringLiteral("Acquisizione non riuscita: lo scanner non ha inviato un'immagine.");
            break;
        }
        img.setDotsPerMeterX(puntiPerMetro);
        img.setDotsPerMeterY(puntiPerMetro);
        r.pagine << img;
        // Without a feeder only one page is scanned.
        if (!alimentatore)
            break;
    }
    chiudi();
    // The pages read whole before a cancel or a failure stay in the result: a feeder's first pages are the user's
    // work, not to be scanned again.
    r.riuscita = !r.annullata && r.errore.isEmpty() && !r.pagine.isEmpty();
    // Neither cancelled nor failed, yet no page was read: the message still tells why.
    if (!r.riuscita && !r.annullata && r.errore.isEmpty())
        r.errore = QStringLiteral("Acquisizione non riuscita: nessuna pagina acquisita.");
    return r;
}

QString FileScansione(const QString& nomeSenzaEstensione, int pagine)
{
    // One page gives a JPEG and two or more a PDF; 0 pages also gives .jpg.
    return nomeSenzaEstensione + (pagine > 1 ? QStringLiteral(".pdf") : QStringLiteral(".jpg"));
}

bool SalvaScansione(const QList<QImage>& pagine, const QString& nomeSenzaEstensione, QString* errore)
{
    const QString file = FileScansione(nomeSenzaEstensione, int(pagine.size()));
    const auto fallito = [&](const QString& motivo) {
        if (errore)
            *errore =
                QStringLiteral("Non è stato possibile salvare il documento ") + file + QStringLiteral(": ") + motivo;
        return false;
    };
    if (pagine.isEmpty())
        return fallito(QStringLiteral("nessuna pagina acquisita"));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier file untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fallito(out.errorString());
    if (pagine.size() == 1) {
        if (!pagine.first().save(&out, "JPG", 90)) {
            out.cancelWriting();
            return fallito(QStringLiteral("immagine non scrivibile"));
        }
    } else {
        QPdfWriter pdf(&out);
        pdf.setCreator(QStringLiteral("Ergalon"));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter pittore;
        for (int i = 0; i < pagine.size(); ++i) {
            const QImage& img = pagine[i];
            // Page size follows each image's resolution: 2480 x 3508 pixels at 300 dpi make 8.27 x
            // 11.69 inches. An image without a resolution is taken as 200 dpi.
            const double dpi = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() * 0.0254 : 200.0;
            pdf.setPageSize(QPageSize(QSizeF(img.width() / dpi, img.height() / dpi), QPageSize::Inch));
            // QPdfWriter uses the page size in force at begin() for the first page and at
            // newPage() for each later page, so the size is set before either call.
            if (i == 0) {
                if (!pittore.begin(&pdf)) {
                    out.cancelWriting();
                    return fallito(QStringLiteral("documento PDF non creato"));
                }
            } else {
                pdf.newPage();
            }
            // The image is drawn across the whole page in device pixels, since the margins are
            // zero.
            pittore.drawImage(QRectF(0, 0, pdf.width(), pdf.height()), img);
        }
        pittore.end();
    }
    if (!out.commit())
        return fallito(out.errorString());
    // Set after commit, when the final file exists, so the document is left readable and writable
    // by its owner only.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

ParametriScansione ScannerImpostato()
{
    ParametriScansione p;
    SqlQuery q;
    // The settings row with ID 1; a missing row or a failed query keeps the ParametriScansione
    // defaults.
    if (q.apri(QStringLiteral("SELECT * FROM SETTINGS WHERE ID = 1")) && q.next()) {
        p.dispositivo = q.testo(QStringLiteral("SCANNERGUID")).trimmed();
        // A resolution not above 0 keeps the default dpi.
        if (q.intero(QStringLiteral("SCANNERDPIX")) > 0)
            p.dpi = q.intero(QStringLiteral("SCANNERDPIX"));
    }
    return p;
}
