#pragma once
// Importing the rows of an outside table into the customers (CLIENTI) or the articles
// (ARTICOLI_EURO). The whole import is one transaction on the archive's connection, driven a
// chunk of rows at a time by whoever owns the event loop (the window's zero-interval timer):
// nothing here runs pending events. At the end the counts are shown and the user commits or
// rolls back; a stop rolls back.

#include "maintenance/importrules.h"
#include "maintenance/importsource.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace qv {

class Database;
class Statement;

// A source field copied into a destination field.
struct ImportPair {
    QString source;
    QString destination;
};

struct ImportPlan {
    QString table;                // "CLIENTI" or "ARTICOLI_EURO"
    QList<ImportPair> pairs;      // in the order the user made them
    bool freshCodes = false;      // give a refused code a fresh one instead of refusing the row
};

struct RefusedRow {
    qint64 row = 0;      // 1-based position in the source
    QString reason;      // Italian, names the field
};

struct ImportCounts {
    qint64 read = 0;
    qint64 written = 0;
    qint64 refused = 0;
    qint64 recoded = 0;              // rows written under a fresh code
    QList<RefusedRow> refusals;      // why each refused row was refused
    QStringList recodings;           // "riga 12: codice «» sostituito da IMP00001"
};

// The destination tables the import offers, with the option captions of the window.
struct ImportDestination {
    QString table;
    QString caption;
};
QList<ImportDestination> importDestinations();

// The destination fields offered for mapping: every field of the table but its picture.
QList<DestinationField> importableFields(Database& db, const QString& table);

// What is wrong with a plan before it starts, in Italian; empty when it may start. The code
// must be mapped; each destination field at most once; every field must exist.
QString checkImportPlan(const ImportPlan& plan, const QList<DestinationField>& destination,
                        const QList<SourceField>& source);

// The codes of a table as the archive holds them, and the codes given so far: refuses a code
// that is empty, longer than the field or already present, and makes fresh ones.
class CodeBook {
public:
    CodeBook(Database& db, const QString& table, int size);
    // Empty when the code may be stored; else the reason, in Italian. *key (when given)
    // receives the code's key for add().
    QString refusal(const QString& code, QString* key = nullptr) const;
    void add(const QString& code) { m_keys.insert(codeKey(code)); }
    void addKey(const QString& key) { m_keys.insert(key); }
    void reserve(qint64 more) { m_keys.reserve(m_keys.size() + qsizetype(more)); }
    // A code not yet used: "IMP" and a number, as short as the field allows.
    QString fresh();

private:
    QSet<QString> m_keys;
    int m_size;
    qint64 m_next = 1;
};

class ImportRun {
public:
    enum class Step { More, Finished, Failed };

    ImportRun(Database& db, TableSource& source, ImportPlan plan);
    ~ImportRun();   // rolls back an import not yet committed
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    // Checks the plan, begins the transaction and prepares the insert. False with *error.
    bool start(QString* error);
    // Imports up to `rows` source rows. Failed: the archive refused a write (error()); the
    // transaction is then already rolled back.
    Step step(int rows);
    // Commits what was imported; false with *error (the transaction is then rolled back).
    bool commit(QString* error);
    void rollback();

    bool active() const { return m_active; }
    const ImportCounts& counts() const { return m_counts; }
    qint64 total() const { return m_total; }
    QString error() const { return m_error; }

private:
    struct Bound {
        int sourceIndex;
        SourceField::Kind kind;
        DestinationField dest;
        bool isCode;
    };
    Database& m_db;
    TableSource& m_source;
    ImportPlan m_plan;
    QList<Bound> m_bound;
    std::unique_ptr<Statement> m_insert;
    std::unique_ptr<CodeBook> m_codes;
    ImportCounts m_counts;
    qint64 m_total = 0;
    bool m_active = false;
    QString m_error;
};

// The text shown at the end of an import (and of each table of a migration): rows read,
// written and refused, then the reasons.
QString importSummary(const ImportCounts& c, int maxReasons = 50);

} // namespace qv
