/*
 * Builds a new archive from a TableSource in a temporary file beside the target and gives it the
 * target's name only when the copy is complete. start reserves that file, opens it as an archive,
 * pairs each source table with ours, sums the rows for progress, opens one write transaction and
 * prepares the first table. step copies rows in batches, converting each value and refusing single
 * rows with a reason. finish commits, reopens the file so the upgrade runs, then renames it. Any
 * failure calls abandon, which rolls back and deletes the work file, and so does the destructor;
 * the calls go start, step until Finished, then finish.
 */
#include "maintenance/importarchive.h"

#include "frame/schema/archive.h"
#include "maintenance/importrun.h"
#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace qv {

namespace {

// Deletes the file and SQLite's companion files under its name; a name that does not exist is
// passed over, since the results of QFile::remove are not checked.
void removeWithCompanions(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

ArchiveMigration::ArchiveMigration(TableSource& source, QString target)
    : m_source(source), m_target(std::move(target))
{
}

ArchiveMigration::~ArchiveMigration()
{
    abandon();
}

// The target must not exist and its folder must be writable; only then is a work name reserved in
// that same folder, so the final step is a rename within one folder.
bool ArchiveMigration::start(QString* error)
{
    const QFileInfo target(m_target);
    if (target.exists()) {
        *error = QStringLiteral("Il file %1 esiste già: il nuovo archivio non viene mai scritto sopra un altro file.")
                     .arg(QDir::toNativeSeparators(m_target));
        return false;
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir() || !folder.isWritable()) {
        *error = QStringLiteral("Impossibile scrivere nella cartella %1.").arg(QDir::toNativeSeparators(folder.filePath()));
        return false;
    }
    {
        QTemporaryFile work(folder.filePath() + QStringLiteral("/.quarvello-migrazione-XXXXXX.db"));
        // Without this, the reserved file would be deleted when `work` leaves the block below, and
        // its unique name would be lost.
        work.setAutoRemove(false);
        if (!work.open()) {
            *error = QStringLiteral("Impossibile creare un file nella cartella %1.").arg(QDir::toNativeSeparators(folder.filePath()));
            return false;
        }
        m_work = work.fileName();
    }
    // The archive is made new: the reserved name is freed for it (an empty file is refused).
    QFile::remove(m_work);
    ArchiveOpen opened = openArchive(m_work);
    if (!opened.db) {
        *error = opened.error;
        removeWithCompanions(m_work);
        m_work.clear();
        return false;
    }
    m_db = std::move(opened.db);

    m_tables.clear();
    m_total = 0;
    m_done = 0;
    // Every source table is recorded, including unknown ones with an empty `table`, so the summary
    // can report them. Only known tables that open add their rowCount to m_total.
    for (const QString& name : m_source.tables()) {
        TableMigration t;
        t.source = name;
        t.table = m_db->tableName(name);
        if (!t.table.isEmpty() && m_source.openTable(name))
            m_total += m_source.rowCount();
        m_tables << t;
    }
    // The whole copy runs in this one transaction, so a failure at any point leaves the work file
    // with nothing committed.
    if (!m_db->begin()) {
        *error = m_db->failureMessage(QStringLiteral("impossibile scrivere il nuovo archivio"));
        abandon();
        return false;
    }
    // openNextTable increments before it looks, so -1 makes it start at table 0.
    m_current = -1;
    if (!openNextTable()) {
        *error = m_error;
        abandon();
        return false;
    }
    return true;
}

// Moves m_current to the next table that can be written and prepares its insert. It skips unknown
// tables, unreadable tables (with a reason) and tables with no matching field. It returns true
// also when no table is left (m_current equals the size) and false only on an SQL failure. Fields
// are matched by name regardless of case; when two source fields, such as "Nome" and "NOME", match
// the same column, the second is ignored.
bool ArchiveMigration::openNextTable()
{
    m_insert.reset();
    m_codes.reset();
    m_columns.clear();
    m_codeColumn = -1;
    while (++m_current < m_tables.size()) {
        TableMigration& t = m_tables[m_current];
        if (t.table.isEmpty())
            continue;
        if (!m_source.openTable(t.source)) {
            t.reasons << QStringLiteral("tabella illeggibile: %1").arg(m_source.error());
            continue;
        }
        const QList<DestinationField> dest = destinationFields(*m_db, t.table);
        const QList<SourceField> src = m_source.fields();
        QStringList names;
        for (int i = 0; i < src.size(); ++i) {
            const auto d = std::find_if(dest.begin(), dest.end(), [&](const DestinationField& f) {
                return f.name.compare(src.at(i).name, Qt::CaseInsensitive) == 0;
            });
            const bool taken = std::any_of(m_columns.begin(), m_columns.end(), [&](const Column& c) {
                return d != dest.end() && c.dest.name == d->name;
            });
            if (d == dest.end() || taken) {
                t.ignoredFields << src.at(i).name;
                continue;
            }
            if (hasUniqueCode(t.table) && d->name.compare(QLatin1String("CODICE"), Qt::CaseInsensitive) == 0)
                m_codeColumn = m_columns.size();
            m_columns << Column{i, src.at(i).kind, *d};
            names << Database::quoteName(d->name);
        }
        if (m_columns.isEmpty())
            continue;
        // The rows of the old archive replace what a new archive starts with (the counters,
        // the password, the protected layouts: the upgrade puts back what is missing).
        if (m_source.rowCount() > 0 && !m_db->exec(QStringLiteral("DELETE FROM %1").arg(Database::quoteName(t.table)))) {
            m_error = m_db->failureMessage(QStringLiteral("impossibile scrivere la tabella %1").arg(t.table));
            return false;
        }
        if (m_codeColumn >= 0)
            m_codes = std::make_unique<CodeBook>(*m_db, t.table, m_columns.at(m_codeColumn).dest.size);
        // One placeholder per column, in the same order as `names`, so bind(i + 1) matches
        // m_columns[i].
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        m_insert = std::make_unique<Statement>(
            m_db->handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(Database::quoteName(t.table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        if (!m_insert->ok()) {
            m_error = sqlFailureMessage(QStringLiteral("impossibile scrivere la tabella %1").arg(t.table),
                                        m_insert->errorCode(), m_insert->error());
            return false;
        }
        return true;
    }
    return true;   // no table left
}

// `rows` counts rows read, refused ones included. Reaching the end of a table moves to the next
// one without counting. `position` is the 1-based row number within the table, used in the reasons
// and errors.
ArchiveMigration::Step ArchiveMigration::step(int rows)
{
    if (!m_db)
        return Step::Failed;
    QVariantList row;
    QVariantList values;
    for (int n = 0; n < rows;) {
        if (m_current >= m_tables.size())
            return Step::Finished;
        TableMigration& t = m_tables[m_current];
        if (!m_source.next(&row)) {
            if (!m_source.error().isEmpty())
                t.reasons << QStringLiteral("lettura interrotta: %1").arg(m_source.error());
            if (!openNextTable()) {
                abandon();
                return Step::Failed;
            }
            continue;
        }
        ++n;
        ++m_done;
        const qint64 position = ++t.read;
        QString refusal;
        values.resize(m_columns.size());
        // Conversion stops at the first value refused, and the whole row is refused with that
        // reason.
        for (int i = 0; i < m_columns.size() && refusal.isEmpty(); ++i) {
            const Column& c = m_columns.at(i);
            const QVariant v = c.sourceIndex < row.size() ? row.at(c.sourceIndex) : QVariant();
            const ConvertedValue cv = convertValue(v, c.kind, c.dest);
            refusal = cv.refusal;
            values[i] = cv.value;
        }
        // The code is checked only after every value is converted. It is added to the CodeBook
        // only once the insert succeeds, so a refused row does not take its code.
        if (refusal.isEmpty() && m_codes)
            refusal = m_codes->refusal(values.at(m_codeColumn).toString());
        if (!refusal.isEmpty()) {
            ++t.refused;
            t.reasons << QStringLiteral("riga %1: %2").arg(position).arg(refusal);
            continue;
        }
        m_insert->reset();
        for (int i = 0; i < values.size(); ++i)
            m_insert->bind(i + 1, values.at(i));
        m_insert->step();
        // An insert that fails at the database aborts the whole migration, unlike a refused row,
        // which is only counted.
        if (m_insert->failed()) {
            m_error = sqlFailureMessage(QStringLiteral("impossibile scrivere la riga %1 della tabella %2").arg(position).arg(t.table),
                                        m_insert->errorCode(), m_insert->error());
            abandon();
            return Step::Failed;
        }
        if (m_codes)
            m_codes->add(values.at(m_codeColumn).toString());
        ++t.written;
    }
    // Finished can come from the same call that copies the last rows, so the caller need not call
    // step again.
    return m_current >= m_tables.size() ? Step::Finished : Step::More;
}

bool ArchiveMigration::finish(QString* error)
{
    if (!m_db) {
        *error = QStringLiteral("Nessuna copia da completare.");
        return false;
    }
    // The prepared statement is released before commit, and the connection is closed before the
    // file is reopened and renamed.
    m_insert.reset();
    if (!m_db->commit()) {
        *error = m_db->failureMessage(QStringLiteral("impossibile scrivere il nuovo archivio"));
        abandon();
        return false;
    }
    m_db.reset();
    // Opened as the program opens any archive: the upgrade and the stores' own upgrades run.
    ArchiveOpen reopened = openArchive(m_work);
    if (!reopened.db) {
        *error = reopened.error;
        abandon();
        return false;
    }
    // The upgraded file is closed before the rename. The removal after it clears only the
    // companions still under the work name.
    reopened.db.reset();
    if (!QFile::rename(m_work, m_target)) {
        *error = QStringLiteral("Impossibile dare al nuovo archivio il nome %1.").arg(QDir::toNativeSeparators(m_target));
        abandon();
        return false;
    }
    removeWithCompanions(m_work);
    m_work.clear();
    return true;
}

// Clears m_db and m_work, so a second call, such as the destructor after a failed step, finds
// nothing to do.
void ArchiveMigration::abandon()
{
    m_insert.reset();
    m_codes.reset();
    if (m_db) {
        if (m_db->inTransaction())
            m_db->rollback();
        m_db.reset();
    }
    if (!m_work.isEmpty()) {
        removeWithCompanions(m_work);
        m_work.clear();
    }
}

QString migrationSummary(const QList<TableMigration>& tables, int maxReasons)
{
    QStringList lines;
    for (const TableMigration& t : tables) {
        if (t.table.isEmpty()) {
            lines << QStringLiteral("%1: tabella sconosciuta, non copiata").arg(t.source);
            continue;
        }
        lines << QStringLiteral("%1: letti %2, scritti %3, rifiutati %4").arg(t.table).arg(t.read).arg(t.written).arg(t.refused);
        if (!t.ignoredFields.isEmpty())
            lines << QStringLiteral("    campi non copiati: %1").arg(t.ignoredFields.join(QStringLiteral(", ")));
        for (int i = 0; i < t.reasons.size(); ++i) {
            // With 25 reasons and maxReasons 20, it prints 20 lines and then "... e altri 5".
            if (i == maxReasons) {
                lines << QStringLiteral("    ... e altri %1").arg(t.reasons.size() - maxReasons);
                break;
            }
            lines << QStringLiteral("    ") + t.reasons.at(i);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace qv
