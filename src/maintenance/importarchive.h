#pragma once
// "Importa archivio Access": a whole archive of the older program (the same table and field
// names as ours) copied into a NEW archive file, never over the current one. Every table the
// archive knows is copied row by row in table order, each value converted by the field's type;
// the new file is then opened as any archive is, so the upgrade runs on it. The copy is built in
// a temporary file beside the target and takes the target's name only once it is complete:
// a failure or a stop leaves no file behind.

#include "maintenance/importrules.h"
#include "maintenance/importsource.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace qv {

class Database;
class Statement;
class CodeBook;

struct TableMigration {
    QString source;          // the table as the source names it
    QString table;           // ours; empty when the archive has no such table (not copied)
    qint64 read = 0;
    qint64 written = 0;
    qint64 refused = 0;
    QStringList reasons;     // "riga 4: campo CAP: «201000» supera i 5 caratteri del campo"
    QStringList ignoredFields;   // source fields the table does not have
};

class ArchiveMigration {
public:
    enum class Step { More, Finished, Failed };

    // target: the new archive file; it must not exist.
    ArchiveMigration(TableSource& source, QString target);
    ~ArchiveMigration();   // a migration not finished leaves nothing behind
    ArchiveMigration(const ArchiveMigration&) = delete;
    ArchiveMigration& operator=(const ArchiveMigration&) = delete;

    bool start(QString* error);
    Step step(int rows);
    // Commits the copy, runs the upgrade by opening the new file, and gives it its name.
    bool finish(QString* error);
    void abandon();

    const QList<TableMigration>& tables() const { return m_tables; }
    qint64 total() const { return m_total; }
    qint64 done() const { return m_done; }
    QString error() const { return m_error; }
    QString target() const { return m_target; }

private:
    bool openNextTable();

    TableSource& m_source;
    QString m_target;
    QString m_work;   // the temporary file the copy is built in
    std::unique_ptr<Database> m_db;
    QList<TableMigration> m_tables;
    int m_current = -1;
    struct Column {
        int sourceIndex;
        SourceField::Kind kind;
        DestinationField dest;
    };
    QList<Column> m_columns;
    int m_codeColumn = -1;
    std::unique_ptr<Statement> m_insert;
    std::unique_ptr<CodeBook> m_codes;
    qint64 m_total = 0;
    qint64 m_done = 0;
    QString m_error;
};

// The report shown at the end: per table the rows read, written and refused, with reasons.
QString migrationSummary(const QList<TableMigration>& tables, int maxReasons = 20);

} // namespace qv
