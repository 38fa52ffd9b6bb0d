#include "platform/database.h"

#include "platform/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sqlite3.h>
#include <unistd.h>

namespace qv {

namespace {

QString fromUtf8(const unsigned char* s, int n)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s), n);
}

QString argText(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? fromUtf8(t, sqlite3_value_bytes(v)) : QString();
}

// The amounts that the SQL functions hold: at most 9.223.372.036.854.775.807 in absolute value.
// Beyond that they raise "Importo troppo alto" instead of answering with a wrong number.
bool inAmountRange(const Decimal& d)
{
    return d <= Decimal(std::numeric_limits<std::int64_t>::max())
        && d >= -Decimal(std::numeric_limits<std::int64_t>::max());
}

// The Italian reader gives 0 for a number with too many whole digits to hold: tell that apart
// from a real zero by the significant digits before the comma.
bool tooManyWholeDigits(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u',')
            break;
        if (c == u'.')
            continue;
        if (c < u'0' || c > u'9')
            break;
        if (digits > 0 || c != u'0')
            ++digits;
    }
    return digits > 19;
}

// Reads Italian number text as the SQL functions do; false when the amount is beyond range.
bool readAmount(sqlite3_value* v, Decimal* out)
{
    const QString text = argText(v);
    try {
        const Decimal d = Decimal::val(text);
        if (!inAmountRange(d) || (d.isZero() && tooManyWholeDigits(text)))
            return false;
        *out = d;
        return true;
    } catch (const AmountOverflow&) {
        // SQLite is C: the exception never crosses it, it becomes the SQL error
        return false;
    }
}

void amountTooLarge(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, kAmountTooLarge, -1);
}

// val(x) and csng(x): the number that Italian text holds ("1.234,50" -> 1234.5); 0 when empty.
// They return a REAL for ordering and comparing; exact sums use dsum().
void sqlVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    case SQLITE_NULL:
        sqlite3_result_int(ctx, 0);
        return;
    default:
        break;
    }
    Decimal d;
    if (!readAmount(argv[0], &d))
        return amountTooLarge(ctx);
    if (d.scale() == 0)
        sqlite3_result_int64(ctx, d.toInt64());
    else
        sqlite3_result_double(ctx, d.toDouble());
}

struct SumState {
    bool init;
    Decimal* sum;
};

void dsumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!st)
        return;
    if (!st->init) {
        st->sum = new Decimal();
        st->init = true;
    }
    Decimal d;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        d = Decimal(sqlite3_value_int64(argv[0]));
        break;
    case SQLITE_NULL:
        break;
    default:
        if (!readAmount(argv[0], &d))
            return amountTooLarge(ctx);
    }
    try {
        *st->sum += d;
    } catch (const AmountOverflow&) {
        return amountTooLarge(ctx);
    }
    if (!inAmountRange(*st->sum))
        return amountTooLarge(ctx);
}

void dsumFinal(sqlite3_context* ctx)
{
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    const QByteArray out = (st && st->init ? st->sum->toCanonical() : QStringLiteral("0")).toUtf8();
    if (st && st->init)
        delete st->sum;
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// Compares text without regard to case, accented capitals included ("FORLÌ" = "forlì").
int italianNoCase(void*, int n1, const void* s1, int n2, const void* s2)
{
    // Plain ASCII is compared in place, folding the letters, without making two strings at
    // every comparison of a sort; the first byte outside ASCII hands over to the full rule. The
    // order is the same: up to that byte both texts are the same characters in the same places.
    const auto* p1 = static_cast<const unsigned char*>(s1);
    const auto* p2 = static_cast<const unsigned char*>(s2);
    const int n = std::min(n1, n2);
    int i = 0;
    for (; i < n; ++i) {
        const unsigned char c1 = p1[i];
        const unsigned char c2 = p2[i];
        if ((c1 | c2) & 0x80)
            break;
        if (c1 == c2)
            continue;
        const unsigned char l1 = (c1 >= 'A' && c1 <= 'Z') ? c1 + 32 : c1;
        const unsigned char l2 = (c2 >= 'A' && c2 <= 'Z') ? c2 + 32 : c2;
        if (l1 != l2)
            return l1 < l2 ? -1 : 1;
    }
    if (i == n)
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    return a.compare(b, Qt::CaseInsensitive);
}

// lower-case fold usable in WHERE: qfold(x) = x in lower case, accents kept.
void sqlFold(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray out = argText(argv[0]).toLower().toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

} // namespace

QVariant storedValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? QVariant(v.toDateTime().toString(Qt::ISODate)) : QVariant();
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    default:
        return v;
    }
}

// ---------------------------------------------------------------- Statement

Statement::Statement(sqlite3* db, const QString& sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

void Statement::fail()
{
    m_code = sqlite3_extended_errcode(m_db);
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    m_failed = true;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = !m_stmt;
}

bool Statement::bind(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        if (!bind(i + 1, params.at(i)))
            return false;
    return true;
}

bool Statement::bind(int index1, const QVariant& raw)
{
    if (!m_stmt)
        return false;
    const QVariant v = storedValue(raw);
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index1);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, index1, v.toLongLong());
            break;
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index1, qint64(v.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index1, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK) {
        fail();
        return false;
    }
    return true;
}

bool Statement::step()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    return false;
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QVariant Statement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(m_stmt, i);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, i)));
    }
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(i));
    }
}

qint64 Statement::int64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

QString Statement::text(int i) const
{
    const unsigned char* t = sqlite3_column_text(m_stmt, i);
    return t ? fromUtf8(t, sqlite3_column_bytes(m_stmt, i)) : QString();
}

bool Statement::isNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

// ---------------------------------------------------------------- errors

QString sqlErrorCause(int code, const QString& detail)
{
    if (detail.contains(QLatin1String(kAmountTooLarge)))
        return QString::fromUtf8(kAmountTooLarge);
    // SQLite's words for a LIKE pattern beyond its length limit.
    if (detail.contains(QLatin1String("pattern too complex")))
        return QStringLiteral("Testo da cercare troppo lungo");
    switch (code & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("Disco pieno");
    case SQLITE_READONLY:
        return QStringLiteral("Archivio in sola lettura");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Archivio bloccato da un altro programma");
    case SQLITE_IOERR:
        return QStringLiteral("Errore di lettura o scrittura sul disco");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Impossibile aprire il file dell'archivio");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Accesso all'archivio non consentito");
    case SQLITE_CORRUPT:
        return QStringLiteral("Archivio danneggiato");
    case SQLITE_NOTADB:
        return QStringLiteral("Il file non è un archivio");
    case SQLITE_NOMEM:
        return QStringLiteral("Memoria esaurita");
    case SQLITE_TOOBIG:
        return QStringLiteral("Dato troppo grande");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Dati non accettati dall'archivio");
    case SQLITE_ABORT:
    case SQLITE_INTERRUPT:
        return QStringLiteral("Operazione annullata");
    default:
        return QStringLiteral("Errore dell'archivio");
    }
}

QString sqlErrorText(int code, const QString& detail)
{
    const QString cause = sqlErrorCause(code, detail);
    if (detail.isEmpty() || detail == cause)
        return cause + QLatin1Char('.');
    return cause + QStringLiteral(".\nDettaglio tecnico: ") + detail;
}

QString sqlFailureMessage(const QString& action, int code, const QString& detail)
{
    const QString cause = sqlErrorCause(code, detail);
    QString out = cause + QStringLiteral(": ") + action + QLatin1Char('.');
    if (!detail.isEmpty() && detail != cause)
        out += QStringLiteral("\n\nDettaglio tecnico: ") + detail;
    return out;
}

// ---------------------------------------------------------------- SqlRows

QVariant SqlRows::value(size_t row, const QString& column) const
{
    if (row >= rows.size())
        return {};
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return rows[row].value(i);
    return {};
}


// ---------------------------------------------------------------- the archive's locks
//
// SQLite locks a database with POSIX record locks, which belong to the process: closing any
// descriptor of the file in the process, opened by whatever code (a file dialog guessing a file
// type, a QFile reading a header), drops every one of them while the connection still counts
// on them. The archive's connection therefore goes through a file-system layer over the
// system's that holds the same lock bytes SQLite uses (so every other SQLite program obeys
// them) as open-file-description locks on a descriptor of its own, which only closing that
// descriptor releases. The layer offers no shared memory: the connection runs in exclusive
// locking mode and keeps the write-ahead log's index in its own memory, so no -shm file exists
// for another program to reset under it.
namespace {

constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kReservedByte = kPendingByte + 1;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

struct GuardedFile {
    sqlite3_file base;
    sqlite3_file* real;   // the system layer's file, allocated right after this one
    int lockFd;           // the descriptor that holds the locks (main database only)
    int level;            // SQLITE_LOCK_*
    bool writable;        // lockFd may hold write locks
};

GuardedFile* guarded(sqlite3_file* f)
{
    return reinterpret_cast<GuardedFile*>(f);
}
sqlite3_file* realFile(sqlite3_file* f)
{
    return guarded(f)->real;
}

int setRange(int fd, short type, off_t start, off_t length)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return SQLITE_OK;
    return (errno == EAGAIN || errno == EACCES) ? SQLITE_BUSY : SQLITE_IOERR_LOCK;
}

int passClose(sqlite3_file* f) { return realFile(f)->pMethods->xClose(realFile(f)); }
int passRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return realFile(f)->pMethods->xRead(realFile(f), b, n, o); }
int passWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return realFile(f)->pMethods->xWrite(realFile(f), b, n, o); }
int passTruncate(sqlite3_file* f, sqlite3_int64 n) { return realFile(f)->pMethods->xTruncate(realFile(f), n); }
int passSync(sqlite3_file* f, int flags) { return realFile(f)->pMethods->xSync(realFile(f), flags); }
int passFileSize(sqlite3_file* f, sqlite3_int64* n) { return realFile(f)->pMethods->xFileSize(realFile(f), n); }
int passLock(sqlite3_file* f, int l) { return realFile(f)->pMethods->xLock(realFile(f), l); }
int passUnlock(sqlite3_file* f, int l) { return realFile(f)->pMethods->xUnlock(realFile(f), l); }
int passCheckReserved(sqlite3_file* f, int* out) { return realFile(f)->pMethods->xCheckReservedLock(realFile(f), out); }
int passFileControl(sqlite3_file* f, int op, void* arg) { return realFile(f)->pMethods->xFileControl(realFile(f), op, arg); }
int passSectorSize(sqlite3_file* f) { return realFile(f)->pMethods->xSectorSize(realFile(f)); }
int passDevice(sqlite3_file* f) { return realFile(f)->pMethods->xDeviceCharacteristics(realFile(f)); }

int guardedClose(sqlite3_file* f)
{
    const int rc = passClose(f);
    ::close(guarded(f)->lockFd);
    return rc;
}

// The levels of SQLite's own locking on the same bytes: SHARED, RESERVED, PENDING, EXCLUSIVE.
// A descriptor that can only read holds read locks throughout: others may read, none may write.
int guardedLock(sqlite3_file* f, int level)
{
    GuardedFile* g = guarded(f);
    if (g->level >= level)
        return SQLITE_OK;
    const short write = g->writable ? F_WRLCK : F_RDLCK;
    if (g->level == SQLITE_LOCK_NONE) {
        // A new reader passes the pending byte, so that a writer waiting for readers to leave
        // is not starved.
        int rc = setRange(g->lockFd, F_RDLCK, kPendingByte, 1);
        if (rc == SQLITE_OK) {
            rc = setRange(g->lockFd, F_RDLCK, kSharedFirst, kSharedSize);
            setRange(g->lockFd, F_UNLCK, kPendingByte, 1);
        }
        if (rc != SQLITE_OK)
            return rc;
        g->level = SQLITE_LOCK_SHARED;
    }
    if (level >= SQLITE_LOCK_RESERVED && g->level < SQLITE_LOCK_RESERVED) {
        if (const int rc = setRange(g->lockFd, write, kReservedByte, 1); rc != SQLITE_OK)
            return rc;
        g->level = SQLITE_LOCK_RESERVED;
    }
    if (level == SQLITE_LOCK_EXCLUSIVE) {
        if (g->level < SQLITE_LOCK_PENDING) {
            if (const int rc = setRange(g->lockFd, write, kPendingByte, 1); rc != SQLITE_OK)
                return rc;
            g->level = SQLITE_LOCK_PENDING;
        }
        if (const int rc = setRange(g->lockFd, write, kSharedFirst, kSharedSize); rc != SQLITE_OK)
            return rc;
        g->level = SQLITE_LOCK_EXCLUSIVE;
    }
    return SQLITE_OK;
}

int guardedUnlock(sqlite3_file* f, int level)
{
    GuardedFile* g = guarded(f);
    if (g->level <= level)
        return SQLITE_OK;
    int rc = SQLITE_OK;
    if (level == SQLITE_LOCK_SHARED) {
        if (g->level == SQLITE_LOCK_EXCLUSIVE)
            rc = setRange(g->lockFd, F_RDLCK, kSharedFirst, kSharedSize);
        setRange(g->lockFd, F_UNLCK, kPendingByte, 2);
    } else {
        rc = setRange(g->lockFd, F_UNLCK, kPendingByte, 2 + kSharedSize);
    }
    g->level = level;
    return rc == SQLITE_OK ? SQLITE_OK : SQLITE_IOERR_UNLOCK;
}

int guardedCheckReserved(sqlite3_file* f, int* out)
{
    GuardedFile* g = guarded(f);
    if (g->level >= SQLITE_LOCK_RESERVED) {
        *out = 1;
        return SQLITE_OK;
    }
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kReservedByte;
    fl.l_len = 1;
    if (fcntl(g->lockFd, F_OFD_GETLK, &fl) != 0)
        return SQLITE_IOERR_CHECKRESERVEDLOCK;
    *out = fl.l_type != F_UNLCK;
    return SQLITE_OK;
}

int guardedFileControl(sqlite3_file* f, int op, void* arg)
{
    if (op == SQLITE_FCNTL_LOCKSTATE) {
        *static_cast<int*>(arg) = guarded(f)->level;
        return SQLITE_OK;
    }
    return passFileControl(f, op, arg);
}

// Version 1: no shared memory, so a write-ahead log is only used in exclusive locking mode.
const sqlite3_io_methods kGuardedMethods = {
    1, guardedClose, passRead, passWrite, passTruncate, passSync, passFileSize, guardedLock, guardedUnlock,
    guardedCheckReserved, guardedFileControl, passSectorSize, passDevice,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
// Journals and logs: the system layer's, as they are.
const sqlite3_io_methods kPassMethods = {
    1, passClose, passRead, passWrite, passTruncate, passSync, passFileSize, passLock, passUnlock,
    passCheckReserved, passFileControl, passSectorSize, passDevice,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int guardedOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* system = static_cast<sqlite3_vfs*>(vfs->pAppData);
    GuardedFile* g = guarded(file);
    g->base.pMethods = nullptr;
    g->real = reinterpret_cast<sqlite3_file*>(g + 1);
    g->lockFd = -1;
    g->level = SQLITE_LOCK_NONE;
    g->writable = false;
    int opened = flags;
    const int rc = system->xOpen(system, name, g->real, flags, &opened);
    if (outFlags)
        *outFlags = opened;
    if (rc != SQLITE_OK)
        return rc;
    if (!(flags & SQLITE_OPEN_MAIN_DB) || !name) {
        g->base.pMethods = &kPassMethods;
        return SQLITE_OK;
    }
    const bool readOnly = opened & SQLITE_OPEN_READONLY;
    g->lockFd = readOnly ? -1 : ::open(name, O_RDWR | O_CLOEXEC);
    g->writable = g->lockFd >= 0;
    if (g->lockFd < 0)
        g->lockFd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (g->lockFd < 0) {
        g->real->pMethods->xClose(g->real);
        return SQLITE_CANTOPEN;
    }
    g->base.pMethods = &kGuardedMethods;
    return SQLITE_OK;
}

// The layer's name, registered once over the system's default layer.
const char* guardedVfs()
{
    static sqlite3_vfs vfs;
    static const bool registered = [] {
        sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
        if (!system)
            return false;
        vfs = *system;
        vfs.pNext = nullptr;
        vfs.szOsFile = int(sizeof(GuardedFile)) + system->szOsFile;
        vfs.zName = "quarvello-archive";
        vfs.pAppData = system;
        vfs.xOpen = guardedOpen;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? vfs.zName : nullptr;
}

} // namespace

// ---------------------------------------------------------------- Database

std::unique_ptr<Database> Database::open(const QString& path, OpenMode mode, QString* error, Sharing sharing)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<Database>();
    };
    // One thread uses the connection: no locking inside SQLite. A worker thread opens its own.
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case OpenMode::Inspect:
        flags |= SQLITE_OPEN_READONLY;
        // A WAL file opened even read-only makes its -wal and -shm files; an immutable file
        // makes none. Pages still waiting in a write-ahead log are read the ordinary way.
        if (QFileInfo(path + QStringLiteral("-wal")).size() == 0) {
            flags |= SQLITE_OPEN_URI;
            name = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
        }
        break;
    case OpenMode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case OpenMode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    if (mode != OpenMode::ReadWriteCreate && !QFileInfo::exists(path))
        return fail(QStringLiteral("Impossibile aprire il database: il file %1 non esiste.").arg(path));

    const bool exclusive = sharing == Sharing::Exclusive && mode != OpenMode::Inspect;
    const char* vfs = exclusive ? guardedVfs() : nullptr;
    if (exclusive && !vfs)
        return fail(QStringLiteral("Impossibile aprire l'archivio %1: il sistema non offre i blocchi dei file.").arg(path));

    std::unique_ptr<Database> db(new Database());
    db->m_path = path;
    const int rc = sqlite3_open_v2(name.constData(), &db->m_db, flags, vfs);
    if (rc != SQLITE_OK) {
        const QString msg = db->m_db ? QString::fromUtf8(sqlite3_errmsg(db->m_db)) : QString();
        return fail(sqlFailureMessage(QStringLiteral("impossibile aprire il database %1").arg(path), rc, msg));
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    sqlite3_busy_timeout(db->m_db, 5000);
    // Held from the first read to the close, before the log is first touched: the log's index
    // then lives in this connection's memory.
    if (exclusive && !db->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")))
        return fail(db->failureMessage(QStringLiteral("impossibile riservare l'archivio %1").arg(path)));
    // Reading the schema proves the file is a database we can read. Nothing is written before.
    if (!db->exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(db->unreadableMessage());
    if ((mode == OpenMode::ReadWrite || mode == OpenMode::ReadWriteCreate) && !db->isReadOnly()) {
        // Durability first. A file that only SQLite itself may not write keeps its journal.
        if (db->scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0
            && db->lastErrorCode() != SQLITE_OK)
            return fail(db->failureMessage(QStringLiteral("impossibile preparare l'archivio %1").arg(path)));
    }
    db->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    db->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    db->registerFunctions();
    db->m_lastCode = SQLITE_OK;
    db->m_lastDetail.clear();
    return db;
}

QString Database::unreadableMessage() const
{
    const int primary = m_lastCode & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return failureMessage(QStringLiteral("Quarvello non può aprire l'archivio %1 finché l'altro programma lo usa. "
                                             "Chiudere l'altro programma (una copia in corso, un programma che legge "
                                             "il database) e avviare di nuovo Quarvello").arg(m_path));
    return failureMessage(QStringLiteral("il file %1 non è un archivio di Quarvello leggibile").arg(m_path));
}

bool Database::shareForReading()
{
    // The log goes into the file, the file leaves the log, and the lock is taken again only for
    // each transaction: another program may now read the file whole, between two of ours.
    const QString mode = scalar(QStringLiteral("PRAGMA journal_mode=DELETE")).toString();
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
        if (m_lastCode == SQLITE_OK)
            setError(SQLITE_BUSY, QStringLiteral("journal mode stays %1").arg(mode));
        return false;
    }
    return exec(QStringLiteral("PRAGMA locking_mode=NORMAL")) && exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

Database::~Database()
{
    m_cache.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Database::registerFunctions()
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(m_db, "val", 1, flags, nullptr, sqlVal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "csng", 1, flags, nullptr, sqlVal, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "qfold", 1, flags, nullptr, sqlFold, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(m_db, "dsum", 1, SQLITE_UTF8, nullptr, nullptr, dsumStep, dsumFinal, nullptr);
    sqlite3_create_collation_v2(m_db, "ITNOCASE", SQLITE_UTF8, nullptr, italianNoCase, nullptr);
}

void Database::setError(int code, const QString& detail)
{
    m_lastCode = code == SQLITE_OK ? SQLITE_ERROR : code;
    m_lastDetail = detail;
}

QString Database::lastError() const
{
    return m_lastCode == SQLITE_OK ? QString() : sqlErrorText(m_lastCode, m_lastDetail);
}

QString Database::lastErrorCause() const
{
    return m_lastCode == SQLITE_OK ? QString() : sqlErrorCause(m_lastCode, m_lastDetail);
}

QString Database::failureMessage(const QString& action) const
{
    return sqlFailureMessage(action, m_lastCode, m_lastDetail);
}

bool Database::isReadOnly() const
{
    return sqlite3_db_readonly(m_db, "main") == 1;
}

bool Database::exec(const QString& sql, const QVariantList& params)
{
    Statement st(m_db, sql);
    if (!st.ok() || !st.bind(params)) {
        setError(st);
        return false;
    }
    while (st.step()) {
    }
    if (st.failed()) {
        setError(st);
        return false;
    }
    return true;
}

bool Database::execScript(const QString& sql)
{
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        setError(sqlite3_extended_errcode(m_db), QString::fromUtf8(err ? err : sqlite3_errmsg(m_db)));
        sqlite3_free(err);
        return false;
    }
    return true;
}

SqlRows Database::query(const QString& sql, const QVariantList& params)
{
    SqlRows out;
    Statement st(m_db, sql);
    if (!st.ok() || !st.bind(params)) {
        out.ok = false;
        out.error = st.error();
        setError(st);
        return out;
    }
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i)
        out.columns << st.columnName(i);
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.value(i);
        out.rows.push_back(std::move(row));
    }
    if (st.failed()) {
        out.ok = false;
        out.error = st.error();
        setError(st);
    }
    return out;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement* st = cached(sql);
    if (!st)
        return {};
    if (!st->bind(params)) {
        setError(*st);
        return {};
    }
    QVariant v;
    if (st->step())
        v = st->value(0);
    if (st->failed())
        setError(*st);
    st->reset();
    return v;
}

Statement* Database::cached(const QString& sql)
{
    for (auto& [key, st] : m_cache) {
        if (key == sql) {
            st->reset();
            return st.get();
        }
    }
    auto st = std::make_unique<Statement>(m_db, sql);
    if (!st->ok()) {
        setError(*st);
        return nullptr;
    }
    if (m_cache.size() > 64)
        m_cache.erase(m_cache.begin());
    m_cache.emplace_back(sql, std::move(st));
    return m_cache.back().second.get();
}

int Database::changes() const
{
    return sqlite3_changes(m_db);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::begin()
{
    return exec(QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::commit()
{
    return exec(QStringLiteral("COMMIT"));
}

bool Database::rollback()
{
    // SQLite may already have undone the whole transaction itself (a full disk, an I/O error):
    // then there is nothing to roll back, and the error that caused it stays the one reported.
    if (!inTransaction())
        return true;
    const int code = m_lastCode;
    const QString detail = m_lastDetail;
    if (exec(QStringLiteral("ROLLBACK")))
        return true;
    if (code != SQLITE_OK) {
        m_lastCode = code;
        m_lastDetail = detail;
    }
    return false;
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

QString Database::tableName(const QString& table)
{
    const QVariant v = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                              {table});
    return v.toString();
}

bool Database::tableExists(const QString& table)
{
    return !tableName(table).isEmpty();
}

QStringList Database::columns(const QString& table)
{
    QStringList out;
    const SqlRows r = query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tableName(table)});
    for (const auto& row : r.rows)
        out << row.value(0).toString();
    return out;
}

QString Database::columnType(const QString& table, const QString& column)
{
    return scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"),
                  {tableName(table), column})
        .toString();
}

bool Database::columnExists(const QString& table, const QString& column)
{
    return scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name=? COLLATE NOCASE"),
                  {tableName(table), column})
        .isValid();
}

int Database::userVersion()
{
    return scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

bool Database::setUserVersion(int v)
{
    return exec(QStringLiteral("PRAGMA user_version=%1").arg(v));
}

QString Database::quoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db)
    : m_db(db)
{
    if (db.inTransaction()) {
        // Inside another transaction: a savepoint, so that this part can be undone alone.
        static int counter = 0;
        m_savepoint = QStringLiteral("qv_sp%1").arg(++counter);
        m_ok = db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_owner = true;
        m_ok = db.begin();
    }
}

Transaction::~Transaction()
{
    if (!m_ok || m_done)
        return;
    if (m_owner) {
        m_db.rollback();
    } else if (m_db.inTransaction()) {
        // Undoing the savepoint must not hide the error that made the caller give up.
        const int code = m_db.m_lastCode;
        const QString detail = m_db.m_lastDetail;
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
        m_db.m_lastCode = code;
        m_db.m_lastDetail = detail;
    }
}

bool Transaction::commit()
{
    if (!m_ok || m_done)
        return false;
    m_done = true;
    if (!m_db.inTransaction()) {
        // SQLite undid the transaction after a failure (full disk, I/O error): nothing of it
        // is stored, and the failure already recorded is the one to report.
        if (m_db.m_lastCode == SQLITE_OK)
            m_db.setError(SQLITE_ABORT, QStringLiteral("la transazione è stata annullata"));
        return false;
    }
    if (m_owner) {
        if (m_db.commit())
            return true;
        m_db.rollback();
        return false;
    }
    return m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
}

} // namespace qv
