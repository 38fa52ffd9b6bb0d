#include "platform/scanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <csignal>
#include <pthread.h>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace qv {

QString ScannerSource::label() const
{
    QString text = (vendor + QLatin1Char(' ') + model).trimmed();
    if (text.isEmpty())
        return name;
    return text + QStringLiteral(" (") + name + QLatin1Char(')');
}

namespace {

Scanner* g_installed = nullptr;

QString statusText(SANE_Status s)
{
    switch (s) {
    case SANE_STATUS_UNSUPPORTED: return QStringLiteral("operazione non supportata dallo scanner");
    case SANE_STATUS_CANCELLED: return QStringLiteral("acquisizione annullata");
    case SANE_STATUS_DEVICE_BUSY: return QStringLiteral("lo scanner è occupato");
    case SANE_STATUS_INVAL: return QStringLiteral("impostazioni non valide");
    case SANE_STATUS_EOF: return QStringLiteral("nessun dato ricevuto");
    case SANE_STATUS_JAMMED: return QStringLiteral("carta inceppata");
    case SANE_STATUS_NO_DOCS: return QStringLiteral("nessun documento nell'alimentatore");
    case SANE_STATUS_COVER_OPEN: return QStringLiteral("coperchio dello scanner aperto");
    case SANE_STATUS_IO_ERROR: return QStringLiteral("errore di comunicazione con lo scanner");
    case SANE_STATUS_NO_MEM: return QStringLiteral("memoria insufficiente");
    case SANE_STATUS_ACCESS_DENIED: return QStringLiteral("accesso allo scanner negato");
    default: return QStringLiteral("errore dello scanner");
    }
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// One SANE session: sane_init at construction, sane_exit at destruction.
class Session {
public:
    Session() { m_status = sane_init(nullptr, nullptr); }
    ~Session()
    {
        if (m_status == SANE_STATUS_GOOD)
            sane_exit();
    }
    bool ok() const { return m_status == SANE_STATUS_GOOD; }
    SANE_Status status() const { return m_status; }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    SANE_Status m_status;
};

// The threads a backend starts to read the device while a frame is scanned.
//
// Many backends, SANE's test backend among them, read the device in a thread of their own that
// writes into a pipe, and stop it with pthread_cancel under asynchronous cancellation when the
// frame ends (inside the sane_read that reads its last bytes) or when the scan is cancelled. A
// thread cancelled that way while it frees its buffer on its way out dies holding the allocator's
// lock; its own exit, or the next reader thread, then waits for that lock for ever, and the scan
// hangs. So the backend is asked to stop its reader only when the reader is asleep in the kernel
// (waiting for room in the pipe) or gone: settle() waits for that before the read that may end a
// frame and before a cancel. A reader that stays busy longer than two seconds is let go.
class ReaderThreads {
public:
    // Call around sane_start: the threads alive before, then the ones it added.
    void before() { m_before = threadIds(); }
    void started()
    {
        m_started.clear();
        for (int id : threadIds())
            if (!m_before.contains(id))
                m_started << id;
    }

    void settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!m_started.isEmpty()) {
            bool asleep = true;
            for (auto it = m_started.begin(); it != m_started.end();) {
                const char state = threadState(*it);
                if (state == 0 || state == 'Z' || state == 'X') {
                    it = m_started.erase(it);
                    continue;
                }
                asleep = asleep && (state == 'S' || state == 'D');
                ++it;
            }
            if (asleep || std::chrono::steady_clock::now() >= deadline)
                return;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

private:
    static QList<int> threadIds()
    {
        QList<int> ids;
        const QStringList names = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& n : names)
            ids << n.toInt();
        return ids;
    }

    // The scheduler's state of a thread of this process ('R', 'S', 'D', ...); 0 when it is gone.
    static char threadState(int id)
    {
        QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(id));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray stat = f.readAll(); // "tid (name) S ..."; the name may hold blanks
        const qsizetype close = stat.lastIndexOf(')');
        return close >= 0 && close + 2 < stat.size() ? stat.at(close + 2) : 0;
    }

    QList<int> m_before;
    QList<int> m_started;
};

// Blocks SIGPIPE in this thread while alive. A thread inherits the signal mask of the thread that
// creates it, so a backend's reader started meanwhile sees a write into a pipe that the backend
// closed on cancel as the error EPIPE, never as a signal handled in the middle of its work.
class NoSigpipe {
public:
    NoSigpipe()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &m_old);
    }
    ~NoSigpipe() { pthread_sigmask(SIG_SETMASK, &m_old, nullptr); }
    NoSigpipe(const NoSigpipe&) = delete;
    NoSigpipe& operator=(const NoSigpipe&) = delete;

private:
    sigset_t m_old;
};

// An open device, cancelled and closed at destruction, once its reader threads have settled.
class Device {
public:
    Device(SANE_Handle h, ReaderThreads& readers) : m_h(h), m_readers(readers) {}
    ~Device()
    {
        if (m_h) {
            m_readers.settle();
            sane_cancel(m_h);
            sane_close(m_h);
        }
    }
    SANE_Handle handle() const { return m_h; }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

private:
    SANE_Handle m_h;
    ReaderThreads& m_readers;
};

bool usable(const SANE_Option_Descriptor* d)
{
    return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
}

// The option named name, with its number; nullptr when the device has none.
const SANE_Option_Descriptor* findOption(SANE_Handle h, const char* name, SANE_Int* number)
{
    SANE_Int count = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return nullptr;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d && d->name && std::strcmp(d->name, name) == 0) {
            *number = i;
            return d;
        }
    }
    return nullptr;
}

// Scan mode: only a value the device lists.
void setMode(SANE_Handle h, const QString& mode)
{
    SANE_Int n = 0;
    const SANE_Option_Descriptor* d = findOption(h, SANE_NAME_SCAN_MODE, &n);
    if (!usable(d) || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    for (const SANE_String_Const* v = d->constraint.string_list; v && *v; ++v) {
        if (mode.compare(QString::fromUtf8(*v), Qt::CaseInsensitive) == 0) {
            QByteArray value(*v);
            value.resize(std::max<qsizetype>(value.size() + 1, d->size), '\0');
            sane_control_option(h, n, SANE_ACTION_SET_VALUE, value.data(), nullptr);
            return;
        }
    }
}

// Resolution: the allowed value nearest to dpi.
void setResolution(SANE_Handle h, int dpi)
{
    SANE_Int n = 0;
    const SANE_Option_Descriptor* d = findOption(h, SANE_NAME_SCAN_RESOLUTION, &n);
    if (!usable(d) || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word))
        return;
    const bool fixed = d->type == SANE_TYPE_FIXED;
    const SANE_Word wanted = fixed ? SANE_FIX(dpi) : dpi;
    SANE_Word value = wanted;
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range* r = d->constraint.range;
        value = std::clamp(wanted, r->min, r->max);
        if (r->quant > 0)
            value = r->min + ((value - r->min + r->quant / 2) / r->quant) * r->quant;
        value = std::min(value, r->max);
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word* list = d->constraint.word_list;
        long long best = std::numeric_limits<long long>::max();
        for (SANE_Word i = 1; i <= list[0]; ++i) {
            const long long dist = std::llabs(static_cast<long long>(list[i]) - wanted);
            if (dist < best) {
                best = dist;
                value = list[i];
            }
        }
    }
    sane_control_option(h, n, SANE_ACTION_SET_VALUE, &value, nullptr);
}

// A sample of a line as 0..255: depth 1 (1 is black), 8, or 16 (native byte order).
inline int sample(const uchar* line, int index, int depth)
{
    switch (depth) {
    case 1: return (line[index / 8] & (0x80 >> (index % 8))) ? 0 : 255;
    case 8: return line[index];
    case 16: {
        quint16 v;
        std::memcpy(&v, line + 2 * index, 2);
        return v >> 8;
    }
    default: return 0;
    }
}

struct Frame {
    SANE_Parameters p;
    QByteArray data;
};

int lineCount(const Frame& f)
{
    if (f.p.bytes_per_line <= 0)
        return 0;
    const int read = int(f.data.size() / f.p.bytes_per_line);
    return f.p.lines > 0 ? std::min(f.p.lines, read) : read;
}

// The frames of one acquisition as an image; null when the format is not one SANE defines
// for pictures.
QImage toImage(const QList<Frame>& frames)
{
    if (frames.isEmpty())
        return {};
    const SANE_Parameters& p0 = frames.first().p;
    const int width = p0.pixels_per_line;
    int height = std::numeric_limits<int>::max();
    for (const Frame& f : frames)
        height = std::min(height, lineCount(f));
    if (width <= 0 || height <= 0)
        return {};
    const int depth = p0.depth;
    if (depth != 1 && depth != 8 && depth != 16)
        return {};

    if (frames.size() == 1 && p0.format == SANE_FRAME_GRAY) {
        QImage img(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(frames[0].data.constData()) + qsizetype(y) * p0.bytes_per_line;
            uchar* out = img.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = uchar(sample(line, x, depth));
        }
        return img;
    }

    QImage img(width, height, QImage::Format_RGB32);
    if (frames.size() == 1 && p0.format == SANE_FRAME_RGB) {
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(frames[0].data.constData()) + qsizetype(y) * p0.bytes_per_line;
            auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < width; ++x)
                out[x] = qRgb(sample(line, 3 * x, depth), sample(line, 3 * x + 1, depth), sample(line, 3 * x + 2, depth));
        }
        return img;
    }

    // Three-pass devices send red, green and blue as separate frames.
    const Frame* band[3] = {nullptr, nullptr, nullptr};
    for (const Frame& f : frames) {
        if (f.p.format == SANE_FRAME_RED) band[0] = &f;
        else if (f.p.format == SANE_FRAME_GREEN) band[1] = &f;
        else if (f.p.format == SANE_FRAME_BLUE) band[2] = &f;
    }
    if (!band[0] || !band[1] || !band[2])
        return {};
    for (const Frame* f : band)
        if (f->p.pixels_per_line != width || f->p.depth != depth)
            return {};
    for (int y = 0; y < height; ++y) {
        const uchar* line[3];
        for (int c = 0; c < 3; ++c)
            line[c] = reinterpret_cast<const uchar*>(band[c]->data.constData()) + qsizetype(y) * band[c]->p.bytes_per_line;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(sample(line[0], x, depth), sample(line[1], x, depth), sample(line[2], x, depth));
    }
    return img;
}

} // namespace

QByteArray scanFileFormat(const QString& filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("bmp"))
        return "BMP";
    return "JPEG";
}

Scanner& Scanner::instance()
{
    if (g_installed)
        return *g_installed;
    static SaneScanner sane;
    return sane;
}

void Scanner::setInstance(Scanner* s)
{
    g_installed = s;
}

QList<ScannerSource> SaneScanner::sources(QString* error)
{
    QList<ScannerSource> list;
    Session session;
    if (!session.ok()) {
        setError(error, QStringLiteral("Impossibile usare lo scanner: ") + statusText(session.status()));
        return list;
    }
    const SANE_Device** devices = nullptr;
    const SANE_Status s = sane_get_devices(&devices, SANE_FALSE);
    if (s != SANE_STATUS_GOOD) {
        setError(error, QStringLiteral("Impossibile elencare gli scanner: ") + statusText(s));
        return list;
    }
    for (int i = 0; devices && devices[i]; ++i) {
        const SANE_Device* d = devices[i];
        list << ScannerSource{QString::fromUtf8(d->name), QString::fromUtf8(d->vendor),
                              QString::fromUtf8(d->model), QString::fromUtf8(d->type)};
    }
    if (list.isEmpty())
        setError(error, QStringLiteral("Nessuno scanner disponibile"));
    return list;
}

bool SaneScanner::acquire(const QString& source, const QString& filePath, QString* error, const ScanProgress& progress)
{
    const QString failed = QStringLiteral("Acquisizione non riuscita: ");
    Session session;
    if (!session.ok()) {
        setError(error, failed + statusText(session.status()));
        return false;
    }
    SANE_Handle h = nullptr;
    const QByteArray name = source.toUtf8();
    SANE_Status s = sane_open(name.constData(), &h);
    if (s != SANE_STATUS_GOOD || !h) {
        setError(error, QStringLiteral("Impossibile aprire lo scanner ") + source + QStringLiteral(": ") + statusText(s));
        return false;
    }
    ReaderThreads readers;
    Device device(h, readers);
    // A reader stopped on a cancel first meets EPIPE and looks up its text; looking it up here
    // loads the message catalogue on this thread, so that the reader's lookup allocates nothing
    // at the moment the backend cancels it.
    (void)std::strerror(EPIPE);
    if (!m_settings.mode.isEmpty())
        setMode(h, m_settings.mode);
    if (m_settings.resolution > 0)
        setResolution(h, m_settings.resolution);

    QList<Frame> frames;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    bool last = false;
    while (!last) {
        readers.before();
        {
            const NoSigpipe quiet;
            s = sane_start(h);
        }
        readers.started();
        if (s != SANE_STATUS_GOOD) {
            setError(error, failed + statusText(s));
            return false;
        }
        Frame frame;
        s = sane_get_parameters(h, &frame.p);
        if (s != SANE_STATUS_GOOD) {
            setError(error, failed + statusText(s));
            return false;
        }
        last = frame.p.last_frame;
        // Bytes expected from all frames: one frame, or three for a three-pass device.
        const bool separateBands = frame.p.format == SANE_FRAME_RED || frame.p.format == SANE_FRAME_GREEN
                                   || frame.p.format == SANE_FRAME_BLUE;
        const qint64 frameBytes = frame.p.lines > 0 ? qint64(frame.p.lines) * frame.p.bytes_per_line : -1;
        const qint64 total = frameBytes > 0 ? frameBytes * (separateBands ? 3 : 1) : -1;
        for (;;) {
            // The read that takes the last bytes of a frame makes the backend stop its reader:
            // that read is kept apart (at most the bytes left) and waits for the reader first.
            // With the height unknown any read may be the last.
            qint64 want = buffer.size();
            if (frameBytes > 0)
                want = std::clamp<qint64>(frameBytes - frame.data.size(), 1, want);
            if (frameBytes <= 0 || frame.data.size() + want >= frameBytes)
                readers.settle();
            SANE_Int len = 0;
            s = sane_read(h, reinterpret_cast<SANE_Byte*>(buffer.data()), SANE_Int(want), &len);
            if (s == SANE_STATUS_EOF)
                break;
            if (s != SANE_STATUS_GOOD) {
                setError(error, failed + statusText(s));
                return false;
            }
            frame.data.append(buffer.constData(), len);
            if (progress) {
                qint64 done = frame.data.size();
                for (const Frame& f : frames)
                    done += f.data.size();
                const int percent = total > 0 ? int(std::min<qint64>(100, done * 100 / total)) : -1;
                if (!progress(percent)) {
                    setError(error, QStringLiteral("Acquisizione annullata"));
                    return false;
                }
            }
        }
        frames << std::move(frame);
        if (frames.size() > 3)
            break;
    }

    const QImage image = toImage(frames);
    if (image.isNull()) {
        setError(error, failed + QStringLiteral("lo scanner ha inviato un'immagine in un formato non gestito"));
        return false;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, scanFileFormat(filePath).constData())
        || !file.commit()) {
        setError(error, QStringLiteral("Impossibile scrivere il file ") + filePath);
        return false;
    }
    return true;
}

} // namespace qv
