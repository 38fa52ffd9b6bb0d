/*
 * Stages a PDF in a temporary file next to the target and gives it the target's name only after
 * the file is shown to be whole; it also picks and remembers the folder offered for PDFs.
 * StagedPdf::open makes the temporary file with mkstemp and wraps its descriptor in a Sink, the
 * writer writes into it through device(), finish flushes, syncs and closes it and reads back the
 * PDF header and end mark, and place renames it over the target. Each step that fails calls
 * fail(), which removes the temporary file, so the steps run in that order and place only after a
 * finish that returned empty.
 */
#include "platform/drawing/pdffile.h"

#include "platform/datafolder.h"
#include "platform/rememberedfolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// The cause of a failed system call, as the user reads it.
QString causeOf(int error)
{
    // Causes that share one message for the user are grouped; any errno not listed is a generic
    // write failure.
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("Disco pieno");
    case EROFS:
    case EACCES:
    case EPERM: return QStringLiteral("Cartella in sola lettura");
    case EIO: return QStringLiteral("Errore del disco");
    case ENOENT: return QStringLiteral("Cartella inesistente");
    default: return QStringLiteral("Scrittura non riuscita");
    }
}

QString detailOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Bytes are gathered until at least this many (64 KiB) are waiting before they go to the disk.
constexpr qint64 kChunk = 64 * 1024;

// Whether `folder` is the data folder or lies inside it.
bool inDataFolder(const QString& folder)
{
    if (DataFolder::path().isEmpty())
        return false;
    // Canonical paths resolve symbolic links and "..", so a link into the data folder counts as
    // inside it; a folder that does not exist gives an empty path and counts as outside.
    const QString data = QDir(DataFolder::path()).canonicalPath();
    const QString f = QDir(folder).canonicalPath();
    // The "/" after the data path keeps a sibling whose name merely starts with the data folder's
    // name from matching.
    return !data.isEmpty() && !f.isEmpty() && (f == data || f.startsWith(data + u'/'));
}

bool usableFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() && !inDataFolder(folder);
}

const QString kPdfPurpose = QStringLiteral("PDF");

} // namespace

// The temporary file as the writer sees it: every write is handed to the disk in chunks, and
// the first refusal (with its errno) is kept; nothing after it is written.
class StagedPdf::Sink : public QIODevice {
public:
    explicit Sink(int fd) : m_fd(fd) { QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    ~Sink() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int error() const { return m_errno; }

    // The rest handed to the disk, synced and closed; the file must be as long as what was
    // written. Returns the errno of the first failure, 0 when whole.
    int finish()
    {
        drain();
        struct stat st {};
        if (!m_errno && ::fstat(m_fd, &st) != 0)
            m_errno = errno;
        // The size on disk must equal the bytes write() accepted; a mismatch is reported as EIO.
        if (!m_errno && st.st_size != m_written)
            m_errno = EIO;
        // mkstemp creates the file readable by its owner only; the placed PDF gets ordinary
        // rw-r--r-- rights.
        if (!m_errno && ::fchmod(m_fd, 0644) != 0)
            m_errno = errno;
        if (!m_errno && ::fsync(m_fd) != 0)
            m_errno = errno;
        // The descriptor is closed even after a failure, but a close error only counts when
        // nothing failed before it.
        if (::close(m_fd) != 0 && !m_errno)
            m_errno = errno;
        m_fd = -1;
        QIODevice::close();
        return m_errno;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (m_errno || m_fd < 0)
            return -1;
        m_buffer.append(data, len);
        // Once the buffer reaches a chunk it is drained; after a refusal this and every later
        // write return -1.
        if (m_buffer.size() >= kChunk && !drain())
            return -1;
        return len;
    }

private:
    bool drain()
    {
        const char* p = m_buffer.constData();
        qint64 left = m_buffer.size();
        while (left > 0 && !m_errno) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0) {
                // An interrupted write is retried; any other error stops the loop.
                if (errno != EINTR)
                    m_errno = errno;
                continue;
            }
            // A write that takes nothing would loop forever, so it is treated as a full disk.
            if (n == 0) {
                m_errno = ENOSPC;
                break;
            }
            p += n;
            left -= n;
            m_written += n;
        }
        m_buffer.clear();
        return !m_errno;
    }

    int m_fd = -1;
    int m_errno = 0;
    qint64 m_written = 0;
    QByteArray m_buffer;
};

QString pdfSaveFailure(const QString& cause, const QString& fileName, const QString& detail)
{
    QString text = QStringLiteral("%1: impossibile salvare il file PDF.\n%2").arg(cause, QDir::toNativeSeparators(fileName));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\nDettaglio tecnico: ") + detail;
    return text;
}

StagedPdf::StagedPdf(const QString& fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath()) {}

StagedPdf::~StagedPdf()
{
    discard();
}

QString StagedPdf::fail(const QString& cause, const QString& detail)
{
    discard();
    return pdfSaveFailure(cause, m_fileName, detail);
}

QString StagedPdf::open()
{
    discard();
    const QFileInfo target(m_fileName);
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("Cartella inesistente"));
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("Il nome indica una cartella"));
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("File in sola lettura"));

    // The temporary file lies in the target's own folder, so the rename in place() stays within
    // one file system.
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/.quarvello-pdf-XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        const int error = errno;
        return fail(causeOf(error), detailOf(error));
    }
    m_temp = QFile::decodeName(pattern);
    m_sink = std::make_unique<Sink>(fd);
    m_checked = false;
    return {};
}

QIODevice& StagedPdf::device()
{
    Q_ASSERT(m_sink);
    return *m_sink;
}

QString StagedPdf::finish()
{
    if (!m_sink)
        return fail(QStringLiteral("Scrittura non riuscita"));
    if (const int error = m_sink->finish())
        return fail(causeOf(error), detailOf(error));
    // Read back: a writer that stopped halfway without a failed write leaves no end mark.
    QFile back(m_temp);
    if (!back.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Scrittura non riuscita"), back.errorString());
    const QByteArray head = back.read(5);
    const qint64 size = back.size();
    // The end mark is looked for in the last 32 bytes; a file shorter than that is read from its
    // start.
    back.seek(qMax<qint64>(0, size - 32));
    const QByteArray tail = back.read(32);
    if (head != "%PDF-" || !tail.contains("%%EOF"))
        return fail(QStringLiteral("File PDF incompleto"),
                    QStringLiteral("%1 byte scritti senza la chiusura del documento").arg(size));
    m_checked = true;
    return {};
}

QString StagedPdf::place()
{
    if (!m_checked)
        return fail(QStringLiteral("File PDF incompleto"));
    // std::rename replaces an existing target in one step; when it fails the target is untouched
    // and fail() removes the temporary file.
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_fileName).constData()) != 0) {
        const int error = errno;
        return fail(error == ENOSPC ? causeOf(error) : QStringLiteral("Il file non può essere sostituito"),
                    detailOf(error));
    }
    m_temp.clear();
    m_sink.reset();
    m_checked = false;
    return {};
}

void StagedPdf::discard()
{
    m_sink.reset();
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
    m_temp.clear();
    m_checked = false;
}

QString writePdfFile(const QString& fileName, const std::function<PdfWrite(QIODevice& out)>& write)
{
    StagedPdf pdf(fileName);
    if (QString error = pdf.open(); !error.isEmpty())
        return error;
    switch (write(pdf.device())) {
    // No message; the temporary file is removed when pdf goes out of scope.
    case PdfWrite::Abandoned: return {};
    case PdfWrite::Failed:
        // A refused write says its own cause; otherwise the writer could not start.
        if (const QString error = pdf.finish(); !error.isEmpty())
            return error;
        // The file came out whole yet the writer reported failure, so it is removed and a generic
        // message is given.
        pdf.discard();
        return pdfSaveFailure(QStringLiteral("Scrittura non riuscita"), fileName);
    case PdfWrite::Written: break;
    }
    if (QString error = pdf.finish(); !error.isEmpty())
        return error;
    return pdf.place();
}

QString offeredPdfPath(const QString& name)
{
    QString folder = rememberedFolder(kPdfPurpose);
    if (!usableFolder(folder)) {
        // The documents folder is created when missing and then checked again below.
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!folder.isEmpty() && !QFileInfo(folder).exists())
            QDir().mkpath(folder);
    }
    if (!usableFolder(folder))
        folder = QDir::homePath();
    return QDir(folder).filePath(name);
}

void rememberPdfFolder(const QString& fileName)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (usableFolder(folder))
        rememberFolder(kPdfPurpose, folder);
}

QString fileSafeName(QString s)
{
    // Example: "a/b: c?" becomes "a-b- c-"; simplified() then trims and collapses the whitespace,
    // and "..nota" loses its leading dots to become "nota".
    for (QChar& c : s)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|' || c.category() == QChar::Other_Control)
            c = u'-';
    s = s.simplified();
    while (s.startsWith(u'.'))
        s.remove(0, 1);
    return s;
}

} // namespace qv
