#include "support/statementtrace.h"

#include "support/timing.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace qv::bench {

long long g_sink = 0;

void die(const QString& why)
{
    std::fprintf(stderr, "%s\n", why.toUtf8().constData());
    std::exit(1);
}

bool isTransactionControl(const std::string& s)
{
    for (const char* k : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (strncasecmp(s.c_str(), k, std::strlen(k)) == 0)
            return true;
    return false;
}

void Recorder::start()
{
    m_sql.clear();
    m_templates.clear();
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &Recorder::onStatement, this);
}

std::vector<std::string> Recorder::stop()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    return m_sql;
}

int Recorder::onStatement(unsigned, void* ctx, void* p, void*)
{
    auto* self = static_cast<Recorder*>(ctx);
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    if (sql && std::strncmp(sql, "--", 2) != 0) { // statements of triggers come as comments
        self->m_sql.emplace_back(sql);
        self->m_templates.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
    }
    sqlite3_free(sql);
    return 0;
}

// Prepares each statement and steps it to its end, reading every column as text.
void replay(sqlite3* db, const std::vector<std::string>& statements)
{
    for (const std::string& s : statements) {
        if (isTransactionControl(s))
            continue; // the caller's transaction stands for the step's own
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, s.c_str(), -1, &st, nullptr) != SQLITE_OK)
            die(QStringLiteral("prepare %1: %2").arg(QString::fromStdString(s), QString::fromUtf8(sqlite3_errmsg(db))));
        while (sqlite3_step(st) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                sqlite3_column_text(st, i);
                g_sink += sqlite3_column_bytes(st, i);
            }
        }
        sqlite3_finalize(st);
    }
}

double timedReplay(sqlite3* db, const std::vector<std::string>& statements, bool write)
{
    if (write)
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Stopwatch w;
    replay(db, statements);
    const double ms = w.ms();
    if (write)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ms;
}

// The distinct statements (without values) with SQLite's plan, so a scan shows up.
void printPlans(sqlite3* db, const std::vector<std::string>& statements, const QString& what)
{
    std::vector<std::string> seen;
    for (const std::string& s : statements) {
        if (isTransactionControl(s) || std::find(seen.begin(), seen.end(), s) != seen.end())
            continue;
        seen.push_back(s);
        if (s.find("pragma_table_info") != std::string::npos)
            continue; // the data layer's look at a table's fields
        sqlite3_stmt* st = nullptr;
        const std::string eqp = "EXPLAIN QUERY PLAN " + s;
        if (sqlite3_prepare_v2(db, eqp.c_str(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        QStringList plan;
        while (sqlite3_step(st) == SQLITE_ROW)
            plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        QString shown = QString::fromStdString(s).simplified();
        if (shown.size() > 110)
            shown = shown.left(107) + QStringLiteral("...");
        printNote(QStringLiteral("  [%1] %2\n      plan: %3").arg(what, shown, plan.join(QStringLiteral("; "))));
    }
}


} // namespace qv::bench
