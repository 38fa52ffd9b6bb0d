#include "platform/database.h"

#include "platform/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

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

// ---------------------------------------------------------------- Database

std::unique_ptr<Database> Database::open(const QString& path, OpenMode mode, QString* error)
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

    std::unique_ptr<Database> db(new Database());
    db->m_path = path;
    const int rc = sqlite3_open_v2(name.constData(), &db->m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db->m_db ? QString::fromUtf8(sqlite3_errmsg(db->m_db)) : QString();
        return fail(sqlFailureMessage(QStringLiteral("impossibile aprire il database %1").arg(path), rc, msg));
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    sqlite3_busy_timeout(db->m_db, 5000);
    // Reading the schema proves the file is a database we can read. Nothing is written before.
    if (!db->exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(db->failureMessage(
            QStringLiteral("il file %1 non è un archivio di Quarvello leggibile").arg(path)));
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
