#pragma once
// Recording the statements a piece of the program runs, and replaying them straight on SQLite:
// the baseline of a benchmark is the same work without the program around it.

#include <QString>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace qv::bench {

// Keeps the values read by replays alive so the compiler cannot drop the reads.
extern long long g_sink;

[[noreturn]] void die(const QString& why);
// BEGIN, COMMIT, SAVEPOINT and their kin: the caller's transaction stands for them.
bool isTransactionControl(const std::string& s);

// The statements run on a connection while recording: each with its values written in.
class Recorder {
public:
    explicit Recorder(sqlite3* db) : m_db(db) {}
    void start();
    // The same statements without their values, for their plans.
    const std::vector<std::string>& templates() const { return m_templates; }
    std::vector<std::string> stop();

private:
    static int onStatement(unsigned, void* ctx, void* p, void*);
    sqlite3* m_db;
    std::vector<std::string> m_sql, m_templates;
};

// Prepares each statement and steps it to its end, reading every column as text.
void replay(sqlite3* db, const std::vector<std::string>& statements);
// The milliseconds of one replay; a write is replayed inside a transaction that is rolled back,
// so every run starts from the same archive.
double timedReplay(sqlite3* db, const std::vector<std::string>& statements, bool write);
// The distinct statements (without values) with SQLite's plan, so a scan shows up.
void printPlans(sqlite3* db, const std::vector<std::string>& statements, const QString& what);

} // namespace qv::bench
