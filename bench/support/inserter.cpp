/*
 * Builds one prepared INSERT for a table from its column list and reuses it for every row. text(),
 * integer() and null() bind the next parameter in order, and insert() checks the count, steps,
 * resets and counts the row. A failed prepare leaves an error that makes every insert() return
 * false.
 */
#include "support/inserter.h"

#include <QStringList>
#include <sqlite3.h>

namespace qv::bench {

Inserter::Inserter(Database& db, const char* table, const std::vector<const char*>& columns)
    : m_table(table)
    , m_columns(int(columns.size()))
{
    QStringList names, marks;
    for (const char* c : columns) {
        names << QString::fromLatin1(c);
        marks << QStringLiteral("?");
    }
    m_st = std::make_unique<Statement>(db.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                        .arg(QString::fromLatin1(table), names.join(QLatin1Char(',')),
                                                             marks.join(QLatin1Char(','))));
    if (!m_st->ok())
        m_error = m_st->error();
}

Inserter::~Inserter() = default;

Inserter& Inserter::text(const std::string& s)
{
    // The counter is pre-incremented because SQLite parameters start at 1; SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so `s` may go away after the call.
    sqlite3_bind_text(m_st->handle(), ++m_col, s.data(), int(s.size()), SQLITE_TRANSIENT);
    return *this;
}

Inserter& Inserter::integer(std::int64_t v)
{
    sqlite3_bind_int64(m_st->handle(), ++m_col, v);
    return *this;
}

Inserter& Inserter::null()
{
    sqlite3_bind_null(m_st->handle(), ++m_col);
    return *this;
}

bool Inserter::insert()
{
    if (!ok())
        return false;
    if (m_col != m_columns) {
        m_error = QStringLiteral("%1: %2 values for %3 columns").arg(QString::fromLatin1(m_table)).arg(m_col).arg(m_columns);
        return false;
    }
    // Cleared before stepping, so the next row binds from the first column even if this step
    // fails.
    m_col = 0;
    const int rc = sqlite3_step(m_st->handle());
    // Reset whatever the result, so the statement can run again for the next row; old bindings
    // stay until overwritten.
    sqlite3_reset(m_st->handle());
    if (rc != SQLITE_DONE) {
        m_error = QStringLiteral("%1: %2").arg(QString::fromLatin1(m_table), QString::fromUtf8(sqlite3_errstr(rc)));
        return false;
    }
    ++m_rows;
    return true;
}

} // namespace qv::bench
