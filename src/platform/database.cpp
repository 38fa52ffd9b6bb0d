#include "platform/database.h"

#include "platform/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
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
    const Decimal d = Decimal::val(argText(argv[0]));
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
        d = Decimal::val(argText(argv[0]));
    }
    *st->sum += d;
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
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        m_failed = true;
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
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
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_failed = true;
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
    if (rc != SQLITE_DONE) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_failed = true;
    }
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
    switch (mode) {
    case OpenMode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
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
    const QByteArray p = path.toUtf8();
    if (sqlite3_open_v2(p.constData(), &db->m_db, flags, nullptr) != SQLITE_OK) {
        const QString msg = db->m_db ? QString::fromUtf8(sqlite3_errmsg(db->m_db)) : QString();
        return fail(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(db->m_db, 1);
    sqlite3_busy_timeout(db->m_db, 5000);
    // Reading the schema proves the file is a database we can read.
    if (!db->exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
        return fail(QStringLiteral("Il file %1 non è un archivio di Quarvello leggibile (%2).")
                        .arg(path, db->lastError()));
    if (mode != OpenMode::ReadOnly) {
        db->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        db->exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    db->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    db->registerFunctions();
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

void Database::setError(const QString& e)
{
    m_lastError = e;
}

bool Database::exec(const QString& sql, const QVariantList& params)
{
    Statement st(m_db, sql);
    if (!st.ok()) {
        setError(st.error());
        return false;
    }
    if (!st.bind(params)) {
        setError(st.error());
        return false;
    }
    while (st.step()) {
    }
    if (st.failed()) {
        setError(st.error());
        return false;
    }
    return true;
}

bool Database::execScript(const QString& sql)
{
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        setError(QString::fromUtf8(err ? err : "errore"));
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
        setError(out.error);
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
        setError(out.error);
    }
    return out;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Statement* st = cached(sql);
    if (!st || !st->bind(params))
        return {};
    QVariant v;
    if (st->step())
        v = st->value(0);
    if (st->failed())
        setError(st->error());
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
        setError(st->error());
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
    return exec(QStringLiteral("ROLLBACK"));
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
    } else {
        m_db.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
    }
}

bool Transaction::commit()
{
    if (!m_ok || m_done)
        return false;
    m_done = true;
    if (m_owner) {
        if (m_db.commit())
            return true;
        m_db.rollback();
        return false;
    }
    return m_db.exec(QStringLiteral("RELEASE ") + m_savepoint);
}

} // namespace qv
