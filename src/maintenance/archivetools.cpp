/*
 * Maintenance of the SQLite archive. It empties chosen groups of tables, each group in its own
 * transaction. It runs integrity checks and per-table row counts. It writes standalone copies
 * through the backup API and switches them to a rollback journal. repairArchive chains these
 * steps: check the live archive, then build copia.db beside it, by VACUUM INTO when the archive is
 * sound or by salvaging readable rows when it is damaged. It then rechecks and recounts that file,
 * keeps a stamped backup of the old pages, and pours the new content into the live connection. On
 * any failure it removes the files it wrote.
 */
#include "maintenance/archivetools.h"

#include "platform/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace qv {

namespace {

QString quoted(const QString& name)
{
    // Table and column names go into SQL text through the database's own quoting, since they
    // cannot be bound as parameters.
    return Database::quoteName(name);
}

QString lastDetail(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Runs one statement without parameters on a raw connection.
bool run(sqlite3* db, const QString& sql, int* code = nullptr, QString* detail = nullptr)
{
    // sqlite3_exec allocates err only on failure; sqlite3_free accepts null, so err is freed on
    // every path.
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        if (code)
            *code = sqlite3_extended_errcode(db);
        if (detail)
            *detail = err ? QString::fromUtf8(err) : lastDetail(db);
    }
    sqlite3_free(err);
    return rc == SQLITE_OK;
}

// Reads the first column of the first row; -1 when the statement fails or returns no row.
qint64 pragmaInt(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Removes the file and each side file SQLite may leave beside it; a missing one is simply skipped.
void removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// What keeps a database file from being whole on its own: a -wal, -shm or -journal beside it,
// or a header that still asks for a write-ahead log. Empty when it is whole.
QString finalFormOf(const QString& path)
{
    // Side files are checked first: any one of them means the copy is not whole, even with a
    // correct header.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return QStringLiteral("file %1 rimasto accanto alla copia").arg(QFileInfo(path).fileName() + QLatin1String(suffix));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    // Header bytes 18 and 19 are SQLite's write and read format versions: 1 for a rollback
    // journal, 2 for WAL. A file shorter than 20 bytes is refused too.
    const QByteArray h = f.read(20);
    if (h.size() < 20 || h.at(18) != 1 || h.at(19) != 1)
        return QStringLiteral("la copia è rimasta in modalità WAL");
    return {};
}

// The failure of a write into `path`: an I/O error in a folder that has (almost) no room left
// is a full disk, and says so first. SQLite reports a -wal or -shm that cannot grow on a full
// disk as a plain I/O error.
QString writeFailure(const QString& action, int code, const QString& detail, const QString& path)
{
    // The low byte of an extended code is the primary result code, so every SQLITE_IOERR_* variant
    // matches here.
    if ((code & 0xff) == SQLITE_IOERR) {
        const QStorageInfo volume(QFileInfo(path).absolutePath());
        // Less than 4 MiB free (4 << 20 bytes) counts as full; a negative bytesAvailable, meaning
        // the size is unknown, leaves the code as it is.
        if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < (qint64(4) << 20))
            code = SQLITE_FULL;
    }
    return fileFailure(action, code, detail);
}

} // namespace

// ---- Emptying ----------------------------------------------------------------------------

const std::vector<ResetGroup>& resetGroups()
{
    // The tables of the former currency are emptied beside their euro successors.
    static const std::vector<ResetGroup> groups = {
        {"Check1", "Clienti", {"CLIENTI"}, {}, {}},
        {"Check2", "Fornitori", {"FORNITORI"}, {}, {}},
        {"Check3", "Anagrafica Ditta", {"DITTA"}, {}, {}},
        {"Check4", "Collaboratori", {"COLLABORATORI"}, {}, {}},
        {"Check5", "Fatture", {"FATTURE", "ID_FATTURA", "ID_DDT", "FATTURE_DDT", "RATE_INCASSATE"}, {},
         "fatture, ricevute fiscali e documenti di trasporto"},
        {"Check6", "Lavorazioni", {"LAVORAZIONI", "LAVORAZIONI_EURO", "IMPEGNI", "IMPEGNI_EURO"}, {}, "lavorazioni e impegni"},
        {"Check7", "Configurazione E-mailing", {"SERVER"}, {}, {}},
        {"Check8", "Magazzino/Articoli",
         {"MAGAZZINO", "MAGAZZINO_EURO", "STORICO_MAG", "STORICO_MAG_EURO", "ARTICOLI", "ARTICOLI_EURO"}, {},
         "articoli, giacenze e movimenti di magazzino"},
        {"Check9", "Numeri progressivi", {}, {"FATT", "RF", "DDT"}, "i numeri di fatture, ricevute e DDT tornano a zero"},
        {"Check10", "Parametri", {"PREFERENZE", "PREFERENZE_EURO"}, {}, {}},
        {"Check11", "Preventivi", {"PREVENTIVI", "ID_PREV"}, {}, "preventivi e loro righe"},
        {"Check12", "Altri archivi", {"STAMPE_ALLEGATE", "RICEZIONI"}, {}, "schede di ricezione e stampe allegate"},
        {"Check13", "Documenti del Mailing", {"WRITE"}, {}, {}},
        {"Check17", "Scadenze", {"SCADENZE"}, {}, {}},
        {"Check18", "Acquisti", {"ACQUISTI"}, {}, {}},
        {"Check19", "Prima Nota", {"TABELLA_CONTI", "CAUSALI", "PRIMA_NOTA"}, {},
         "i movimenti e anche il piano dei conti e le causali"},
        {"Check20", "Ordini", {"ORDINI"}, {}, {}},
    };
    // The order here sets the order of the lines in both the confirmation question and the report.
    // Boxes Check14 to Check16 have no group, so ticking them empties nothing.
    return groups;
}

// Lists only ticked groups, in registry order. For boxes {"Check9"} the text ends with "- Numeri
// progressivi: i numeri di fatture, ricevute e DDT tornano a zero".
Question emptyingQuestion(const QStringList& boxes)
{
    Question q;
    q.text = QStringLiteral("Confermi la cancellazione degli archivi selezionati?\n\nSaranno svuotati:");
    for (const ResetGroup& g : resetGroups()) {
        if (!boxes.contains(g.box))
            continue;
        q.text += QStringLiteral("\n- ") + g.caption;
        if (!g.contents.isEmpty())
            q.text += QStringLiteral(": ") + g.contents;
    }
    q.icon = MsgIcon::Question;
    q.buttons = MsgButtons::YesNo;
    q.defaultAnswer = MsgAnswer::No;   // nothing is deleted by a hasty Enter
    return q;
}

// An empty result, with no group chosen, counts as success.
bool ResetResult::ok() const
{
    for (const ResetLine& l : lines)
        if (!l.ok)
            return false;
    return true;
}

// Failures come before successes, whatever their group order. A table emptied of 12 rows reads
// "CLIENTI (Clienti): svuotata, 12 righe cancellate".
QString ResetResult::report() const
{
    QStringList failed, done;
    for (const ResetLine& l : lines) {
        if (!l.ok)
            failed << QStringLiteral("%1 (%2): NON svuotata. %3").arg(l.table, l.group, l.error);
        else if (l.missing)
            done << QStringLiteral("%1 (%2): non presente in questo archivio, nulla da svuotare").arg(l.table, l.group);
        else if (l.table == QLatin1String("NUMERI"))
            done << QStringLiteral("%1 (%2): numeri azzerati").arg(l.table, l.group);
        else
            done << QStringLiteral("%1 (%2): svuotata, %3 righe cancellate").arg(l.table, l.group).arg(l.rows);
    }
    return (failed + done).join(QLatin1Char('\n'));
}

// Each ticked group gets its own transaction: one group failing rolls back only that group, and
// the groups already committed stay emptied.
ResetResult emptyGroups(Database& db, const QStringList& boxes)
{
    ResetResult out;
    for (const ResetGroup& g : resetGroups()) {
        if (!boxes.contains(g.box))
            continue;
        std::vector<ResetLine> lines;
        Transaction tx(db);
        bool ok = tx.ok();
        // A transaction that did not start leaves ok false from the outset, so no statement runs
        // and every existing table of the group is reported with this error.
        QString error = ok ? QString() : db.lastError();
        auto one = [&](const QString& table, const QString& sql) {
            ResetLine l;
            l.group = g.caption;
            l.table = table;
            // An empty name means the table is absent from this archive; it is reported as ok and
            // missing, and that holds even if the group is rolled back.
            const QString real = db.tableName(table);
            if (real.isEmpty()) {
                l.ok = l.missing = true;
            } else if (ok && db.exec(sql.arg(quoted(real)))) {
                l.ok = true;
                // The rows deleted by this statement, shown in the report; the rollback loop
                // resets it to 0.
                l.rows = db.changes();
            } else if (ok) {
                ok = false;
                error = db.lastError();
            }
            lines.push_back(l);
        };
        for (const QString& t : g.tables)
            one(t, QStringLiteral("DELETE FROM %1"));
        if (!g.zeroedFields.isEmpty()) {
            QStringList sets;
            for (const QString& f : g.zeroedFields)
                sets << quoted(f) + QStringLiteral(" = 0");
            // One UPDATE over every row of NUMERI sets each listed counter column to 0; for Check9
            // those columns are FATT, RF and DDT.
            one(QStringLiteral("NUMERI"), QStringLiteral("UPDATE %1 SET ") + sets.join(QStringLiteral(", ")));
        }
        // Commit only when every statement succeeded; a failed commit rolls the whole group back
        // as well.
        if (ok && !tx.commit()) {
            ok = false;
            error = db.lastError();
        }
        if (!ok) {
            // The group was rolled back: none of its tables lost a row.
            for (ResetLine& l : lines) {
                if (l.missing)
                    continue;
                l.ok = false;
                l.rows = 0;
                l.error = error;
            }
        }
        // Lines are appended group by group, in registry order.
        out.lines.insert(out.lines.end(), lines.begin(), lines.end());
    }
    return out;
}

// ---- Checking and counting ---------------------------------------------------------------

QString IntegrityReport::text() const
{
    // A check that could not run is reported before any problem list.
    if (!error.isEmpty())
        return QStringLiteral("Impossibile controllare l'archivio: ") + error;
    if (ok)
        return QStringLiteral("Controllo dell'archivio: nessun problema trovato.");
    QString out = QStringLiteral("Archivio danneggiato: il controllo ha trovato %1 problemi.").arg(problems.size());
    // Shows at most 20 problems: 25 problems give 20 lines plus "... e altri 5".
    const int shown = std::min<int>(int(problems.size()), 20);
    out += QStringLiteral("\nDettaglio tecnico:");
    for (int i = 0; i < shown; ++i)
        out += QStringLiteral("\n- ") + problems.at(i);
    if (shown < problems.size())
        out += QStringLiteral("\n- ... e altri %1").arg(problems.size() - shown);
    return out;
}

// Runs on a raw handle, so it also serves a copy opened read-only with openReadOnly.
IntegrityReport checkIntegrity(sqlite3* db, CheckDepth depth)
{
    IntegrityReport r;
    // The check reads the same pages again and again: a larger page cache while it runs spares
    // most of the reads (the connection's own size comes back afterwards).
    const qint64 cache = pragmaInt(db, "PRAGMA cache_size");
    // A negative cache_size is in KiB, so this asks for 256 MiB while the check runs.
    run(db, QStringLiteral("PRAGMA cache_size=-262144"));
    sqlite3_stmt* st = nullptr;
    // integrity_check also verifies indexes against their tables; quick_check skips that and runs
    // faster.
    int rc = sqlite3_prepare_v2(db, depth == CheckDepth::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check", -1, &st, nullptr);
    // The check returns one text row per problem, or a single row "ok" when it finds none.
    while ((rc == SQLITE_OK || rc == SQLITE_ROW) && (rc = sqlite3_step(st)) == SQLITE_ROW)
        r.problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Anything other than SQLITE_DONE means the check stopped early, through a failed prepare or a
    // failed step.
    if (rc != SQLITE_DONE) {
        const int code = sqlite3_extended_errcode(db);
        // A page so damaged that the check cannot go on is a damaged archive, not a check
        // that could not run.
        if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
            r.problems << lastDetail(db);
        else
            r.error = sqlErrorText(code, lastDetail(db));
    }
    sqlite3_finalize(st);
    run(db, QStringLiteral("PRAGMA cache_size=%1").arg(cache));
    // Only a clean run whose single row is "ok" counts as sound; "ok" with an error attached does
    // not.
    if (r.error.isEmpty() && r.problems == QStringList{QStringLiteral("ok")}) {
        r.ok = true;
        r.problems.clear();
    }
    return r;
}

IntegrityReport checkIntegrity(Database& db, CheckDepth depth)
{
    return checkIntegrity(db.handle(), depth);
}

// Fills counts in table-name order, skipping SQLite's internal sqlite_ tables. On the first
// failure it returns false, with only the tables counted so far in counts.
bool countRows(sqlite3* db, TableCounts* counts, QString* error)
{
    counts->clear();
    sqlite3_stmt* st = nullptr;
    QStringList tables;
    // ESCAPE makes the underscore literal, since in LIKE a bare _ would match any one character.
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                                -1, &st, nullptr);
    while ((rc == SQLITE_OK || rc == SQLITE_ROW) && (rc = sqlite3_step(st)) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = sqlErrorText(sqlite3_extended_errcode(db), lastDetail(db));
        return false;
    }
    for (const QString& t : tables) {
        st = nullptr;
        // Every table needs a full COUNT(*) scan, so the time grows with the archive's size.
        rc = sqlite3_prepare_v2(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(t)).toUtf8().constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
            counts->push_back({t, sqlite3_column_int64(st, 0)});
        sqlite3_finalize(st);
        // A failed prepare or a step that returns no row both end the count and name the table in
        // the error.
        if (rc != SQLITE_ROW) {
            if (error)
                *error = sqlErrorText(sqlite3_extended_errcode(db), lastDetail(db)) + QStringLiteral(" (tabella %1)").arg(t);
            return false;
        }
    }
    return true;
}

// Sum of the rows of every counted table; 0 for an empty list.
qint64 totalRows(const TableCounts& counts)
{
    qint64 n = 0;
    for (const TableCount& c : counts)
        n += c.rows;
    return n;
}

// Table names match regardless of case, and -1 marks a table that is absent. Expected {A: 10, B:
// 5} against found {a: 9, C: 1} gives "A: 9 righe nella copia, 10 nell'originale", "B: manca nella
// copia" and "C: tabella in più nella copia".
QStringList countDifferences(const TableCounts& expected, const TableCounts& found)
{
    QStringList out;
    auto find = [](const TableCounts& in, const QString& t) -> qint64 {
        for (const TableCount& c : in)
            if (c.table.compare(t, Qt::CaseInsensitive) == 0)
                return c.rows;
        return -1;
    };
    for (const TableCount& e : expected) {
        const qint64 f = find(found, e.table);
        if (f < 0)
            out << QStringLiteral("%1: manca nella copia").arg(e.table);
        else if (f != e.rows)
            out << QStringLiteral("%1: %2 righe nella copia, %3 nell'originale").arg(e.table).arg(f).arg(e.rows);
    }
    for (const TableCount& f : found)
        if (find(expected, f.table) < 0)
            out << QStringLiteral("%1: tabella in più nella copia").arg(f.table);
    return out;
}

// ---- Copies -----------------------------------------------------------------------------

QString fileFailure(const QString& action, int code, const QString& detail)
{
    // writeFailure reaches this same message after it has turned a near-full I/O error into
    // SQLITE_FULL.
    return sqlFailureMessage(action, code, detail);
}

sqlite3* openReadOnly(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    // Checked first, so a missing path gets a plain "not found" message instead of a SQLite error
    // code.
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("File non trovato: %1.").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = sqlErrorText(db ? sqlite3_extended_errcode(db) : rc, db ? lastDetail(db) : QString());
        // SQLite can hand back a handle even when the open fails; closing it frees that handle,
        // and closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to 5 seconds for a lock held by another connection before reporting the database as
    // busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

FileResult backupToFile(sqlite3* source, const QString& target)
{
    FileResult r;
    const QString action = QStringLiteral("impossibile scrivere la copia %1").arg(QDir::toNativeSeparators(target));
    // An existing file is never overwritten; the caller must choose a free name, for example
    // through stampedName.
    if (QFileInfo::exists(target)) {
        r.message = QStringLiteral("File già presente: %1; la copia non è stata scritta.").arg(QDir::toNativeSeparators(target));
        return r;
    }
    sqlite3* dst = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &dst,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", source, "main");
        if (!b) {
            rc = sqlite3_extended_errcode(dst);
        } else {
            // A page count of -1 copies every page in one step, holding the source's read lock for
            // the whole copy.
            rc = sqlite3_backup_step(b, -1);
            const int fin = sqlite3_backup_finish(b);
            // A step that reached SQLITE_DONE takes finish's result; any other step result is
            // kept, so a finish result cannot hide a step failure.
            rc = rc == SQLITE_DONE ? fin : rc;
        }
    }
    if (rc != SQLITE_OK) {
        const int code = dst ? sqlite3_extended_errcode(dst) : rc;
        // A code of 0 from the destination falls back to rc, so the message never carries a
        // success code.
        r.message = writeFailure(action, code ? code : rc, dst ? lastDetail(dst) : QString::fromUtf8(sqlite3_errstr(rc)), target);
        sqlite3_close(dst);
        // A failed copy leaves no partial file or side file behind.
        removeDatabaseFile(target);
        return r;
    }
    // A failed close is treated as a write failure, since the last pages may not be on disk.
    if (sqlite3_close(dst) != SQLITE_OK) {
        r.message = writeFailure(action, SQLITE_IOERR, QString(), target);
        removeDatabaseFile(target);
        return r;
    }
    // The pages carry the source's journal mode: a copy of an archive in WAL mode would be read
    // with a -wal beside it. A copy is a file of its own.
    r = toRollbackJournal(target, action);
    if (!r.ok)
        removeDatabaseFile(target);
    return r;
}

// Reopens the file without CREATE, so a file that has disappeared fails here instead of being
// recreated empty.
FileResult toRollbackJournal(const QString& path, const QString& action)
{
    FileResult r;
    // Every step is checked: the mode the switch reports, the close, the header on disk and no
    // file left beside it.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    QString mode;
    if (rc == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    // A switch that reports any mode other than "delete" is refused even though the statement
    // itself succeeded.
    if (rc != SQLITE_OK || mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
        // A mode that stayed wrong has no SQLite error code of its own, so SQLITE_IOERR stands in
        // for it in the message.
        const int code = rc != SQLITE_OK && db ? sqlite3_extended_errcode(db) : SQLITE_IOERR;
        const QString detail = rc == SQLITE_OK ? QStringLiteral("journal_mode rimasto %1").arg(mode)
                                               : db ? lastDetail(db) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        r.message = writeFailure(action, code ? code : SQLITE_IOERR, detail, path);
        return r;
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        r.message = writeFailure(action, SQLITE_IOERR, QString(), path);
        return r;
    }
    // Verified on disk after the close: no side file, and a header with format versions 1 and 1.
    if (const QString left = finalFormOf(path); !left.isEmpty()) {
        r.message = writeFailure(action, SQLITE_IOERR, left, path);
        return r;
    }
    r.ok = true;
    return r;
}

// The backup runs into the open live connection, so the archive file keeps its path and other
// users of that connection see the new content without reopening.
FileResult replaceContent(sqlite3* live, const QString& from)
{
    FileResult r;
    QString error;
    sqlite3* src = openReadOnly(from, &error);
    if (!src) {
        r.message = QStringLiteral("Impossibile leggere %1: %2").arg(QDir::toNativeSeparators(from), error);
        return r;
    }
    int rc = SQLITE_OK;
    QString detail;
    // The destination is the live connection; a transaction open on it, or a busy lock, makes init
    // or step fail.
    sqlite3_backup* b = sqlite3_backup_init(live, "main", src, "main");
    if (!b) {
        rc = sqlite3_extended_errcode(live);
        detail = lastDetail(live);
    } else {
        rc = sqlite3_backup_step(b, -1);
        const int fin = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE)
            rc = fin;
        if (rc != SQLITE_OK) {
            detail = QString::fromUtf8(sqlite3_errstr(rc));
        }
    }
    sqlite3_close(src);
    if (rc != SQLITE_OK) {
        // The backup API writes the destination inside one transaction, so a failure leaves the
        // live archive unchanged, which is what this message states.
        r.message = fileFailure(QStringLiteral("l'archivio non è stato sostituito ed è rimasto com'era"), rc, detail);
        return r;
    }
    // The new content goes into the archive file itself now, not only into its -wal.
    run(live, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    r.ok = true;
    return r;
}

// Gives stem-yyyy-MM-dd-HHmmss.db, then -2.db, -3.db and so on while that name or the same name
// with ".parziale" exists in folder.
QString stampedName(const QString& folder, const QString& stem, const QDateTime& when)
{
    const QString base = stem + when.toString(QStringLiteral("-yyyy-MM-dd-HHmmss"));
    QString name = base + QStringLiteral(".db");
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)) || QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".parziale"))); ++n)
        name = base + QStringLiteral("-%1.db").arg(n);
    return name;
}

// ---- Repair and compaction ---------------------------------------------------------------

namespace {

// Copies the rows of one table that can still be read, in rowid order: forward until the
// first damaged page, then backward from the end down to it.
bool salvageTable(sqlite3* src, sqlite3* dst, const QString& table, qint64* copied, bool* damaged, QString* error)
{
    sqlite3_stmt* probe = nullptr;
    int columns = 0;
    // LIMIT 0 reads no row: the statement is prepared only to learn the column names.
    if (sqlite3_prepare_v2(src, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoted(table)).toUtf8().constData(), -1, &probe,
                           nullptr) != SQLITE_OK) {
        *damaged = true;
        // A table whose columns cannot be read counts as damaged; the salvage goes on with the
        // other tables.
        return true;   // a table whose definition cannot be read is left empty
    }
    columns = sqlite3_column_count(probe);
    // marks starts with one "?" for the rowid, so it holds columns + 1 placeholders, one for every
    // value that SELECT rowid, * returns.
    QStringList names, marks{QStringLiteral("?")};
    for (int i = 0; i < columns; ++i) {
        names << quoted(QString::fromUtf8(sqlite3_column_name(probe, i)));
        marks << QStringLiteral("?");
    }
    sqlite3_finalize(probe);
    sqlite3_stmt* ins = nullptr;
    const QString insert = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (%3)").arg(quoted(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // The insert targets the table already created in dst from the source's own CREATE statement.
    if (sqlite3_prepare_v2(dst, insert.toUtf8().constData(), -1, &ins, nullptr) != SQLITE_OK) {
        *error = sqlErrorText(sqlite3_extended_errcode(dst), lastDetail(dst));
        return false;
    }
    // Starts below every possible rowid, so the first forward pass reads from the first row.
    qint64 last = std::numeric_limits<qint64>::min();
    bool ok = true;
    auto pass = [&](bool forward) {
        const QString sql = forward ? QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid")
                                    : QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid > ? ORDER BY rowid DESC");
        sqlite3_stmt* sel = nullptr;
        if (sqlite3_prepare_v2(src, sql.arg(quoted(table)).toUtf8().constData(), -1, &sel, nullptr) != SQLITE_OK) {
            *damaged = true;
            return false;
        }
        // Forward, this starts right after the last row copied; backward, it is the lower limit,
        // so the backward pass stops short of any row already copied.
        sqlite3_bind_int64(sel, 1, last);
        int rc;
        while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
            // Result column 0 is the rowid, bound to parameter 1; result column i is bound to
            // parameter i + 1.
            for (int i = 0; i <= columns; ++i)
                sqlite3_bind_value(ins, i + 1, sqlite3_column_value(sel, i));
            // A write failure in dst is fatal for the whole salvage, unlike damage in src, which
            // only ends this pass.
            if (sqlite3_step(ins) != SQLITE_DONE) {
                *error = sqlErrorText(sqlite3_extended_errcode(dst), lastDetail(dst));
                sqlite3_reset(ins);
                ok = false;
                break;
            }
            sqlite3_reset(ins);
            ++*copied;
            // Only the forward pass moves last; the backward pass keeps it as its fixed lower
            // bound.
            if (forward)
                last = sqlite3_column_int64(sel, 0);
        }
        sqlite3_finalize(sel);
        // A read that stopped without SQLITE_DONE is damage in the source: the table is flagged,
        // and the rows already copied stay copied.
        if (ok && rc != SQLITE_DONE) {
            *damaged = true;
            return false;
        }
        return true;
    };
    // The backward pass runs only when the forward pass was cut short by damage, not by a write
    // error. A complete forward pass has already copied everything.
    if (!pass(true) && ok) {
        // Backward from the end: rows beyond the damaged page. Stops at the same page.
        pass(false);
    }
    sqlite3_finalize(ins);
    return ok;
}

// Writes into `target` every table, row and index of the damaged archive that can be read.
bool salvageInto(sqlite3* src, const QString& target, RepairResult& out, QString* error)
{
    QString openError;
    // ReadWriteCreate makes the file when it does not exist yet; repairArchive has removed any old
    // copia.db before this call.
    std::unique_ptr<Database> dst = Database::open(target, Database::OpenMode::ReadWriteCreate, &openError);
    if (!dst) {
        *error = openError;
        return false;
    }
    sqlite3* d = dst->handle();
    // Writes are not synced to disk one by one; the finished file is reopened and checked before
    // it is used.
    run(d, QStringLiteral("PRAGMA synchronous=OFF"));
    struct Obj { QString type, name, sql; };
    std::vector<Obj> objects;
    sqlite3_stmt* st = nullptr;
    // sql IS NOT NULL leaves out the indexes SQLite makes itself for constraints, since the CREATE
    // TABLE statements rebuild them.
    int rc = sqlite3_prepare_v2(src, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                                -1, &st, nullptr);
    while ((rc == SQLITE_OK || rc == SQLITE_ROW) && (rc = sqlite3_step(st)) == SQLITE_ROW)
        objects.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)))});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        *error = QStringLiteral("Archivio danneggiato: l'elenco delle tabelle non si può leggere, l'archivio non è riparabile.\nDettaglio tecnico: ")
                 + lastDetail(src);
        return false;
    }
    int code = 0;
    QString detail;
    // Everything happens inside one transaction. Tables are created first, then filled, and only
    // then do indexes, views and triggers follow, so no trigger fires on the copied rows and each
    // index is built once.
    bool ok = run(d, QStringLiteral("BEGIN"), &code, &detail);
    for (const Obj& o : objects)
        if (ok && o.type == QLatin1String("table"))
            ok = run(d, o.sql, &code, &detail);
    for (const Obj& o : objects) {
        if (!ok || o.type != QLatin1String("table"))
            continue;
        qint64 copied = 0;
        bool damaged = false;
        QString rowError;
        // Damaged rows only flag the table, while a write failure ends the salvage; the open
        // transaction is dropped with the connection.
        if (!salvageTable(src, d, o.name, &copied, &damaged, &rowError)) {
            *error = rowError;
            return false;
        }
        if (damaged)
            out.damagedTables << o.name;
    }
    // Indexes, views and triggers over the rows.
    for (const Obj& o : objects)
        if (ok && o.type != QLatin1String("table"))
            ok = run(d, o.sql, &code, &detail);
    // The source's application_id and user_version are copied, so the rebuilt file is recognised
    // as the same kind and version of archive.
    if (ok)
        ok = run(d, QStringLiteral("PRAGMA application_id=%1").arg(pragmaInt(src, "PRAGMA application_id")), &code, &detail)
             && run(d, QStringLiteral("PRAGMA user_version=%1").arg(pragmaInt(src, "PRAGMA user_version")), &code, &detail)
             && run(d, QStringLiteral("COMMIT"), &code, &detail);
    if (!ok) {
        *error = sqlErrorText(code, detail);
        return false;
    }
    // Moves the committed pages out of a possible -wal into the file itself before it is reopened
    // read-only.
    run(d, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

} // namespace

// Runs in four steps: build a new file, verify it, keep the old pages, replace the content. Each
// step can fail without touching the live archive.
RepairResult repairArchive(Database& live, const QString& archivePath, const QDateTime& now)
{
    RepairResult out;
    const QString folder = QFileInfo(archivePath).absolutePath();
    // A fixed name in the archive's folder; whatever is found under it is taken as left by an
    // earlier interrupted repair.
    const QString newFile = QDir(folder).filePath(QStringLiteral("copia.db"));
    // Removes every file this repair has written, including the kept copy once one exists, and
    // always reports that the archive was not modified.
    auto fail = [&](const QString& why) {
        removeDatabaseFile(newFile);
        if (!out.keptFile.isEmpty())
            removeDatabaseFile(out.keptFile);
        out.keptFile.clear();
        out.ok = false;
        out.message = why + QStringLiteral("\n\nL'archivio non è stato modificato.");
        return out;
    };
    // A transaction open on the live connection would block the final content replacement, so the
    // repair is refused at the start.
    if (live.inTransaction())
        return fail(QStringLiteral("Archivio bloccato da un'operazione in corso: la riparazione non è stata eseguita."));
    if (QFileInfo::exists(newFile))
        removeDatabaseFile(newFile);   // left by a repair that was interrupted: never the archive
    // Still present after the removal, for example because the file is locked, means it cannot be
    // replaced.
    if (QFileInfo::exists(newFile))
        return fail(QStringLiteral("Impossibile togliere il file %1 lasciato da una riparazione interrotta.").arg(QDir::toNativeSeparators(newFile)));

    // The full check decides the path: a sound archive is compacted, a damaged one is salvaged,
    // and a check that could not run stops everything.
    out.before = checkIntegrity(live);
    if (!out.before.error.isEmpty())
        return fail(out.before.text());

    // 1. The new file beside the archive.
    TableCounts expected;
    if (out.before.ok) {
        QString error;
        // The counts taken here are what the compacted file must match in step 2.
        if (!countRows(live.handle(), &expected, &error))
            return fail(QStringLiteral("Impossibile contare le righe dell'archivio: ") + error);
        // VACUUM INTO writes a compacted copy without changing the live file; the path is bound as
        // a parameter.
        if (!live.exec(QStringLiteral("VACUUM INTO ?"), {newFile}))
            return fail(live.failureMessage(QStringLiteral("impossibile scrivere l'archivio compattato %1").arg(QDir::toNativeSeparators(newFile))));
    } else {
        out.salvaged = true;
        QString error;
        if (!salvageInto(live.handle(), newFile, out, &error))
            return fail(QStringLiteral("Impossibile ricostruire l'archivio: ") + error);
    }

    // 2. The check of the new file: sound, and every row there.
    {
        QString error;
        // Reopened read-only on its own, so the check sees the file exactly as it is on disk,
        // independently of the connection that wrote it.
        sqlite3* check = openReadOnly(newFile, &error);
        if (!check)
            return fail(QStringLiteral("Impossibile rileggere l'archivio ricostruito: ") + error);
        const IntegrityReport r = checkIntegrity(check);
        const bool counted = countRows(check, &out.counts, &error);
        sqlite3_close(check);
        if (!r.ok)
            return fail(QStringLiteral("L'archivio ricostruito non ha superato il controllo.\n") + r.text());
        if (!counted)
            return fail(QStringLiteral("Impossibile contare le righe dell'archivio ricostruito: ") + error);
        // Counts are compared only after a compaction; a salvaged file may hold fewer rows by its
        // nature.
        if (out.before.ok) {
            const QStringList diff = countDifferences(expected, out.counts);
            if (!diff.isEmpty())
                return fail(QStringLiteral("L'archivio ricostruito non ha tutte le righe:\n") + diff.join(QLatin1Char('\n')));
        }
    }

    // 3. The archive as it was, kept beside it (pages as they are, damage included).
    out.keptFile = QDir(folder).filePath(stampedName(folder, QStringLiteral("bancadati-prima-della-riparazione"), now));
    // Copies the live pages as they are, damage included, so the kept file can be compared or
    // restored later.
    const FileResult kept = backupToFile(live.handle(), out.keptFile);
    if (!kept.ok) {
        // Cleared before fail runs, so fail cannot remove a file this repair did not write;
        // backupToFile has already removed its own partial copy.
        out.keptFile.clear();
        return fail(kept.message);
    }

    // 4. The new content in place, through the open connection.
    const FileResult swapped = replaceContent(live.handle(), newFile);
    // After a failed replacement both new files are removed and the live archive stays as it was.
    if (!swapped.ok)
        return fail(swapped.message);
    // The rebuilt file is no longer needed once its pages are in the live archive.
    removeDatabaseFile(newFile);
    out.ok = true;
    QString text = QStringLiteral("Gli archivi sono stati riparati e compattati");
    if (out.salvaged) {
        text += QStringLiteral(".\n\nL'archivio era danneggiato ed è stato ricostruito con le righe leggibili");
        // Tables are listed only when some of their rows could not be read; a salvage that met no
        // damage lists none.
        if (!out.damagedTables.isEmpty())
            text += QStringLiteral("; alcune righe non erano più leggibili nelle tabelle: ") + out.damagedTables.join(QStringLiteral(", "));
    }
    text += QStringLiteral(".\n\nL'archivio com'era prima è conservato in %1").arg(QDir::toNativeSeparators(out.keptFile));
    out.message = text;
    return out;
}

} // namespace qv
