#pragma once
// The program's one SQLite connection: statements with bound parameters, transactions,
// schema introspection, and the SQL functions that read Italian number text.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

// A prepared statement. Values are always bound, never pasted into the SQL text.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    // SQLite's own text of the last failure, and its extended result code.
    QString error() const { return m_error; }
    int errorCode() const { return m_code; }
    void reset();
    bool bind(const QVariantList& params);
    bool bind(int index1, const QVariant& value);
    // Steps once: true when a row is available, false at the end or on error (see error()).
    bool step();
    bool failed() const { return m_failed; }
    int columnCount() const;
    QString columnName(int i) const;
    QVariant value(int i) const;
    qint64 int64(int i) const;
    QString text(int i) const;
    bool isNull(int i) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_error;
    int m_code = 0;
    bool m_failed = false;
    void fail();
};

// What went wrong, in the user's words: the Italian cause of an SQLite failure from its result
// code and message ("Disco pieno", "Archivio in sola lettura", "Archivio bloccato da un altro
// programma", "Importo troppo alto", ...). Never empty for a failure.
QString sqlErrorCause(int code, const QString& detail);
// The cause followed by the technical detail: "Disco pieno.\nDettaglio tecnico: database or
// disk is full". The detail is left out where it only repeats the cause.
QString sqlErrorText(int code, const QString& detail);
// A failure message that leads with its cause: "Disco pieno: impossibile salvare la password.
// \n\nDettaglio tecnico: ...". action is what failed, as a sentence without a final stop.
QString sqlFailureMessage(const QString& action, int code, const QString& detail);

// The message that the SQL number functions raise for an amount beyond what they can hold.
inline constexpr const char* kAmountTooLarge = "Importo troppo alto";

// A text searched by the beginning of a field becomes a LIKE pattern, which SQLite compares up to
// 50 000 bytes long: at most three bytes a character (an escaped "%" takes two) and the final "%".
// A search box over a text of any length (notes, the goods of an order) takes this many
// characters; a longer pattern fails with the cause "Testo da cercare troppo lungo".
inline constexpr int kLongestSearchText = (50000 - 1) / 3;

struct SqlRows {
    QStringList columns;
    std::vector<QVariantList> rows;
    bool ok = true;
    QString error;
    bool isEmpty() const { return rows.empty(); }
    // Value of a column of a row, by name without regard to case.
    QVariant value(size_t row, const QString& column) const;
};

class Database {
public:
    // Inspect reads a file that must not change while it is open (the archive before it is
    // accepted): nothing is written, and no file is made beside it, not even by a WAL file.
    enum class OpenMode { ReadWrite, ReadWriteCreate, ReadOnly, Inspect };

    // Shared: other programs may read between this connection's transactions, as SQLite
    // allows. Exclusive (the archive): this connection alone uses the file from open to close,
    // and its locks hold whatever else in the process opens and closes the file; other
    // programs are refused as "locked". Ignored by Inspect.
    enum class Sharing { Shared, Exclusive };

    // Opens the file and checks that it is a readable SQLite database. On failure returns null
    // and puts an Italian description in *error. ReadOnly writes nothing at all, not even the
    // journal mode; the other modes then switch the file to WAL unless it can only be read
    // (isReadOnly()).
    static std::unique_ptr<Database> open(const QString& path, OpenMode mode, QString* error,
                                          Sharing sharing = Sharing::Shared);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return m_db; }
    QString path() const { return m_path; }

    // Runs one statement with bound parameters; false on error (lastError()).
    bool exec(const QString& sql, const QVariantList& params = {});
    // Runs several statements separated by ";" with no parameters (schema scripts).
    bool execScript(const QString& sql);
    SqlRows query(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // A cached prepared statement, reset and ready to bind. Owned by the database.
    Statement* cached(const QString& sql);

    // The last failure: lastError() is its Italian cause and technical detail (sqlErrorText);
    // the code, the cause alone and SQLite's own text are there for whoever composes a message.
    // A rollback that follows a failure never replaces it: the first error is the one kept.
    QString lastError() const;
    int lastErrorCode() const { return m_lastCode; }
    QString lastErrorCause() const;
    QString lastErrorDetail() const { return m_lastDetail; }
    // "Disco pieno: impossibile salvare la password.\n\nDettaglio tecnico: ..."
    QString failureMessage(const QString& action) const;
    // Why the file could not be read, cause first: locked by another program, or not a
    // readable archive.
    QString unreadableMessage() const;
    // Lets other programs read an exclusively opened file from now on (the copy program run
    // before the program ends): the log is written into the file and closed, and the file is
    // locked only while a transaction of this connection runs. False, with lastError(), when
    // the log could not be closed.
    bool shareForReading();
    // True when SQLite can only read the file (a write-protected file or medium).
    bool isReadOnly() const;
    int changes() const;
    qint64 lastInsertRowId() const;

    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    bool tableExists(const QString& table);
    // The table's real name as stored (case as created), or empty.
    QString tableName(const QString& table);
    QStringList columns(const QString& table);
    // Declared type of a column ("TEXT(50)", "BOOLINT"), empty when the column is missing.
    QString columnType(const QString& table, const QString& column);
    bool columnExists(const QString& table, const QString& column);

    int userVersion();
    bool setUserVersion(int v);

    // Quotes an identifier for SQL text ("ORDER" -> "\"ORDER\""). Only for names the program
    // itself chooses, never for user input.
    static QString quoteName(const QString& name);

private:
    friend class Transaction;
    Database() = default;
    void registerFunctions();
    void setError(int code, const QString& detail);
    void setError(const Statement& st) { setError(st.errorCode(), st.error()); }

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_lastCode = 0;
    QString m_lastDetail;
    std::vector<std::pair<QString, std::unique_ptr<Statement>>> m_cache;
};

// One user action, one transaction: commits only when commit() is called, rolls back otherwise.
// Inside another transaction it is a savepoint: its own part is undone unless committed, and
// the outer transaction decides about the whole.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    bool ok() const { return m_ok; }
    bool commit();

private:
    Database& m_db;
    QString m_savepoint;
    bool m_owner = false;
    bool m_ok = false;
    bool m_done = false;
};

// Binds a value the way the program stores it: QDate/QDateTime as ISO-8601 text, bool as 0/1.
QVariant storedValue(const QVariant& v);

} // namespace qv
