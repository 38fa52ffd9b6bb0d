/*
 * Makes, lists, prunes, checks and restores dated copies of the archive. makeBackup counts the
 * rows and copies the pages in one read snapshot into a ".parziale" file. It then rereads that
 * file through an immutable connection, checks it and compares the counts, and only then renames
 * it and prunes the oldest copies. Both restores first pass checkCopy, then write a ".ripristino"
 * working file beside the archive, open it as the program opens its archive at start and switch it
 * to a rollback journal. restoreFile then swaps the files by renaming. restoreIntoOpen instead
 * keeps the live archive as a stamped copy, pours the working file in through the open connection,
 * and puts the kept content back when schema or rows are missing.
 */
#include "maintenance/backup.h"

#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

namespace qv {

namespace {

// Section of quarvello.ini holding the copies' folder ("Cartella") and how many copies are kept
// ("Conserva").
const QString kSection = QStringLiteral("Copie");
// Start of every copy name; copyPattern, stampedName and the kept-aside names all build on it.
const QString kStem = QStringLiteral("bancadati");
// Suffix of a copy still being written or verified: its name no longer ends in ".db", so
// listCopies and pruneCopies never pick it up.
const QString kPartial = QStringLiteral(".parziale");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Removes the file together with the -journal, -wal and -shm SQLite may leave beside it; failed
// removals are ignored, so absent files cost nothing.
void removeDatabaseFile(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

QString settingsPath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("quarvello.ini"));
}

// A file opened to be read and nothing else: no journal, no -wal or -shm made beside it.
sqlite3* openImmutable(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    // immutable=1 makes SQLite take no locks and write nothing beside the file; QUrl makes the
    // path absolute and percent-encoded so spaces and other characters survive in the URI.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    const int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // On failure the handle, when SQLite made one, gives the extended code and message; it is
    // closed either way, and sqlite3_close accepts a null handle.
    if (rc != SQLITE_OK) {
        *error = sqlErrorText(db ? sqlite3_extended_errcode(db) : rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Returns the first column of the first row only; -1 when the statement cannot be prepared or
// yields no row, and *ok tells that case apart from a real -1.
qint64 single(sqlite3* db, const char* sql, bool* ok = nullptr)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    bool good = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
    if (good)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (ok)
        *ok = good;
    return v;
}

// The header of a database file: whether the file holds all the pages it declares.
QString truncationOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("Impossibile leggere il file: ") + f.errorString();
    // Reads only the 100-byte header; a shorter file, or one not opening with "SQLite format 3",
    // is refused before any arithmetic on it.
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3")))
        return QStringLiteral("Il file non è un archivio (o è vuoto)");
    auto u32 = [&](int at) {
        return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16) | (quint32(quint8(h[at + 2])) << 8) | quint8(h[at + 3]);
    };
    // Big-endian 16-bit page size, where the value 1 stands for 65536, which two bytes cannot
    // hold.
    quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint8(h[17]);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = u32(28);
    // The page count at offset 28 is relied on only when it is non-zero and the 32-bit words at 24
    // and 92 are equal; otherwise only the whole-page test below applies.
    const bool declared = pages > 0 && u32(24) == u32(92);
    const qint64 size = f.size();
    // x & (x - 1) clears the lowest set bit, so it is zero only for powers of two: 4096 & 4095 = 0
    // passes, 3000 & 2999 does not.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("Copia danneggiata: l'intestazione del file dichiara pagine di %1 byte, una misura che "
                              "nessun archivio può avere")
            .arg(pageSize);
    // Pages of 4096 with 10 declared need 40960 bytes; a 36864-byte file gives "(36864 byte invece
    // di 40960)". A longer file passes this test.
    if (declared && size < qint64(pages) * pageSize)
        return QStringLiteral("Copia incompleta: il file è più corto di quanto dichiara (%1 byte invece di %2)")
            .arg(size)
            .arg(qint64(pages) * pageSize);
    // Applies even with no declared count: a 5000-byte file with 4096-byte pages stops inside its
    // second page.
    if (size % pageSize != 0)
        return QStringLiteral("Copia incompleta: il file si interrompe a metà di una pagina (%1 byte, pagine di %2 byte)")
            .arg(size)
            .arg(pageSize);
    return {};
}

// The tables and fields of an archive as this program makes it, read from a new archive made in
// a folder of its own (once: kept after the first success; the restores run on one thread).
// Empty when none could be made.
QMap<QString, QStringList> fullSchema()
{
    // A failed attempt returns {} without storing anything, so the next call tries again.
    static QMap<QString, QStringList> schema;
    if (!schema.isEmpty())
        return schema;
    // dir is declared before a, so a is destroyed first, releasing whatever it holds before dir
    // deletes the folder and the new archive in it.
    QTemporaryDir dir;
    ArchiveOpen a = openArchive(dir.filePath(QStringLiteral("bancadati.db")));
    if (!a.db)
        return {};
    QMap<QString, QStringList> out;
    // The backslash escapes the underscore, which LIKE would otherwise take as any single
    // character, so only names starting exactly "sqlite_" are left out.
    for (const QVariantList& row : a.db->query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")).rows) {
        const QString t = row.at(0).toString();
        out.insert(t, a.db->columns(t));
    }
    schema = out;
    return schema;
}

// What an archive lacks of the program's schema: "manca la tabella X", "manca il campo X.Y".
QStringList schemaGaps(Database& db)
{
    QStringList gaps;
    const QMap<QString, QStringList> full = fullSchema();
    if (full.isEmpty())
        return {QStringLiteral("impossibile leggere lo schema di riferimento")};
    for (auto it = full.begin(); it != full.end(); ++it) {
        // An empty name counts as the table missing, and its fields are then not listed one by
        // one.
        const QString real = db.tableName(it.key());
        if (real.isEmpty()) {
            gaps << QStringLiteral("manca la tabella %1").arg(it.key());
            continue;
        }
        const QStringList have = db.columns(real);
        // Field names compare regardless of letter case, so a field spelled in other case is no
        // gap.
        for (const QString& c : it.value())
            if (!have.contains(c, Qt::CaseInsensitive))
                gaps << QStringLiteral("manca il campo %1.%2").arg(it.key(), c);
    }
    return gaps;
}

QString schemaMessage(const QStringList& gaps)
{
    // At most ten gaps are named: with 13, ten are listed and the message ends "; e altre 3
    // mancanze."
    const int shown = std::min<int>(int(gaps.size()), 10);
    QString out = QStringLiteral("La copia non ha tutte le tabelle e i campi dell'archivio: ") + gaps.mid(0, shown).join(QStringLiteral("; "));
    if (shown < gaps.size())
        out += QStringLiteral("; e altre %1 mancanze").arg(gaps.size() - shown);
    return out + QLatin1Char('.');
}

// The copy written at `staged` opened as the program opens its archive at start: recognised
// (identity, version, the tables every archive has), brought up to date, and then checked
// against the whole schema. Empty when it can be used; else why not, with `shownAs` in place of
// the working file's name. The file is closed again, whole, without a -wal beside it.
QString openAsArchive(const QString& staged, const QString& shownAs)
{
    QString why;
    {
        ArchiveOpen a = openArchive(staged);
        if (!a.db) {
            // The start's own words, cause first, about the copy rather than the working file;
            // their advice (move the file, choose another data folder) is for the start only:
            // the first sentence and the technical detail stay.
            why = a.error;
            why.replace(staged, native(shownAs));
            const qsizetype detail = why.indexOf(QStringLiteral("\n\nDettaglio tecnico"));
            QString head = detail >= 0 ? why.left(detail) : why;
            // Keeps the text only up to the first ". ": "A. B.\n\nDettaglio tecnico: Z" becomes
            // "A.\n\nDettaglio tecnico: Z"; with no ". " the head stays whole.
            const qsizetype end = head.indexOf(QStringLiteral(". "));
            if (end >= 0)
                head.truncate(end + 1);
            return detail >= 0 ? head + why.mid(detail) : head;
        }
        // A read-only open could not have brought the copy up to date, so the copy is refused.
        if (a.readOnly)
            return QStringLiteral("Impossibile preparare la copia accanto all'archivio: cartella in sola lettura.");
        if (const QStringList gaps = schemaGaps(*a.db); !gaps.isEmpty())
            why = schemaMessage(gaps);
    }
    // Tested only when nothing else is wrong: a -wal left behind means the file is not whole on
    // its own and could not be moved or copied alone.
    if (why.isEmpty() && QFileInfo::exists(staged + QStringLiteral("-wal")))
        why = QStringLiteral("Impossibile chiudere la copia preparata accanto all'archivio: è rimasto il file %1.")
                  .arg(native(staged + QStringLiteral("-wal")));
    return why;
}

// Rewrites the database at `path` (in rollback-journal mode, closed by everyone) with pages of
// `pageSize` bytes when its own differ: the content of a copy goes into the open archive page by
// page, which needs pages of the archive's size.
FileResult withPageSize(const QString& path, qint64 pageSize)
{
    FileResult r;
    const QString action = QStringLiteral("impossibile preparare la copia accanto all'archivio");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // When the size already matches, nothing is written and only the close is checked. Otherwise
    // VACUUM rebuilds the file with the new size, and reading it back confirms the change took; a
    // mismatch becomes SQLITE_ERROR.
    if (rc == SQLITE_OK && single(db, "PRAGMA page_size") != pageSize) {
        const QByteArray set = "PRAGMA page_size=" + QByteArray::number(pageSize);
        rc = sqlite3_exec(db, set.constData(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && single(db, "PRAGMA page_size") != pageSize)
            rc = SQLITE_ERROR;
    }
    if (rc != SQLITE_OK) {
        // The extended code and SQLite's message when a handle exists; otherwise only the code of
        // the failed open.
        r.message = fileFailure(action, db ? sqlite3_extended_errcode(db) : rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return r;
    }
    // A failed close is reported as an I/O error without detail.
    if (sqlite3_close(db) != SQLITE_OK) {
        r.message = fileFailure(action, SQLITE_IOERR, QString());
        return r;
    }
    r.ok = true;
    return r;
}

// "CLIENTI: 3 righe nell'archivio, 5 nella copia" for each table of the copy that lost rows in
// the archive (tables the upgrade added, and rows it put in its own tables, are no loss).
QStringList lostRows(const TableCounts& copy, const TableCounts& now)
{
    QStringList lost;
    for (const TableCount& c : copy) {
        // Matched by name regardless of case. A copy's table absent from the archive is a loss;
        // archive-only tables and higher counts are not. Copy CLIENTI 5, archive 3 gives "CLIENTI:
        // 3 righe nell'archivio, 5 nella copia".
        const auto n = std::find_if(now.begin(), now.end(), [&](const TableCount& t) { return t.table.compare(c.table, Qt::CaseInsensitive) == 0; });
        if (n == now.end())
            lost << QStringLiteral("%1: manca nell'archivio").arg(c.table);
        else if (n->rows < c.rows)
            lost << QStringLiteral("%1: %2 righe nell'archivio, %3 nella copia").arg(c.table).arg(n->rows).arg(c.rows);
    }
    return lost;
}

QString copyPattern()
{
    // Matches "bancadati-2026-12-13-091500.db" and "...-091500-2.db". Names like
    // "bancadati-prima-del-ripristino-..." fail, since four digits must follow the stem, so
    // kept-aside files are never listed or pruned.
    return QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-(\\d+))?\\.db$").arg(kStem);
}

} // namespace

BackupSettings loadBackupSettings(const QString& dataDir)
{
    BackupSettings s;
    const IniFile ini(settingsPath(dataDir));
    s.folder = ini.value(kSection, QStringLiteral("Cartella"));
    bool ok = false;
    // Conserva counts only as a whole number above zero; otherwise s.keep stays as BackupSettings
    // starts it.
    const int keep = ini.value(kSection, QStringLiteral("Conserva")).toInt(&ok);
    if (ok && keep > 0)
        s.keep = keep;
    return s;
}

bool saveBackupSettings(const QString& dataDir, const BackupSettings& s)
{
    IniFile ini(settingsPath(dataDir));
    ini.setValue(kSection, QStringLiteral("Cartella"), s.folder);
    // Stored as at least 1, so zero or a negative never reaches the file.
    ini.setValue(kSection, QStringLiteral("Conserva"), QString::number(std::max(1, s.keep)));
    return ini.save();
}

QString backupFolder(const QString& dataDir, const BackupSettings& s)
{
    // A blank setting means "copie" inside the data folder; a relative folder is resolved against
    // the data folder, an absolute one is used as it is.
    if (s.folder.trimmed().isEmpty())
        return QDir(dataDir).filePath(QStringLiteral("copie"));
    return QDir(dataDir).absoluteFilePath(s.folder.trimmed());
}

QStringList listCopies(const QString& folder)
{
    static const QRegularExpression re(copyPattern());
    struct Entry { QString name, stamp; int n; };
    std::vector<Entry> found;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        const QRegularExpressionMatch m = re.match(name);
        if (m.hasMatch())
            found.push_back({name, m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt()});
    }
    // Oldest first: the fixed-width stamp sorts as text in time order, and copies of one second by
    // their number as integers, so -10 comes after -9.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    QStringList out;
    for (const Entry& e : found)
        out << e.name;
    return out;
}

QStringList pruneCopies(const QString& folder, int keep)
{
    QStringList removed;
    const QStringList copies = listCopies(folder);
    // Keeps the newest max(1, keep): with 7 copies and keep 5, indexes 0 and 1 are removed. A file
    // that cannot be removed stays and is left out of the list.
    for (int i = 0; i + std::max(1, keep) < copies.size(); ++i)
        if (QFile::remove(QDir(folder).filePath(copies.at(i))))
            removed << copies.at(i);
    return removed;
}

BackupResult makeBackup(sqlite3* source, const QString& folder, int keep, const QDateTime& now)
{
    BackupResult r;
    auto fail = [&](const QString& why) {
        r.ok = false;
        r.message = why + QStringLiteral("\n\nLa copia degli archivi non è stata eseguita.");
        return r;
    };
    // mkpath creates missing folders; an existing folder that cannot be written is refused before
    // any name is chosen.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return fail(QStringLiteral("Cartella delle copie non scrivibile: %1.").arg(native(folder)));
    const QString name = stampedName(folder, kStem, now);
    const QString finalPath = QDir(folder).filePath(name);
    const QString partial = finalPath + kPartial;

    // The rows are counted and the pages copied in one read transaction: the same snapshot.
    const bool ownRead = sqlite3_get_autocommit(source) != 0;
    if (ownRead)
        sqlite3_exec(source, "BEGIN", nullptr, nullptr, nullptr);
    QString error;
    const bool counted = countRows(source, &r.counts, &error);
    // Pages are copied only after a successful count; the COMMIT runs whether or not the copy
    // worked.
    const FileResult written = counted ? backupToFile(source, partial) : FileResult{};
    if (ownRead)
        sqlite3_exec(source, "COMMIT", nullptr, nullptr, nullptr);
    if (!counted)
        return fail(QStringLiteral("Impossibile leggere l'archivio: ") + error);
    if (!written.ok)
        return fail(written.message);

    // Verification: the copy is sound and holds every row of the archive.
    sqlite3* check = openImmutable(partial, &error);
    IntegrityReport integrity;
    TableCounts copied;
    bool copiedCounted = false;
    if (check) {
        integrity = checkIntegrity(check, CheckDepth::Quick);
        copiedCounted = countRows(check, &copied, &error);
        sqlite3_close(check);
    }
    QString why;
    // The first failure applies, in order: the copy not reread or counted, the quick check, then
    // the counts. The partial file is then removed.
    if (!check || !copiedCounted)
        why = QStringLiteral("Impossibile rileggere la copia: ") + error;
    else if (!integrity.ok)
        why = QStringLiteral("La copia non ha superato il controllo.\n") + integrity.text();
    else if (const QStringList diff = countDifferences(r.counts, copied); !diff.isEmpty())
        why = QStringLiteral("La copia non ha le stesse righe dell'archivio:\n") + diff.join(QLatin1Char('\n'));
    if (!why.isEmpty()) {
        QFile::remove(partial);
        return fail(why);
    }
    // Renamed only after verification, and pruning follows the rename, so a failed copy never
    // costs an older one.
    if (!QFile::rename(partial, finalPath)) {
        QFile::remove(partial);
        return fail(QStringLiteral("Impossibile dare il nome definitivo alla copia %1.").arg(native(finalPath)));
    }
    r.ok = true;
    r.file = finalPath;
    r.removed = pruneCopies(folder, keep);
    // For 12 tables and 48000 rows the message reads "12 tabelle, 48000 righe".
    r.message = QStringLiteral("Copia degli archivi eseguita e verificata:\n%1\n\n%2 tabelle, %3 righe, tutte presenti nella copia; controllo della copia superato.")
                    .arg(native(finalPath))
                    .arg(r.counts.size())
                    .arg(totalRows(r.counts));
    if (!r.removed.isEmpty())
        r.message += QStringLiteral("\nCopie più vecchie rimosse: %1 (si conservano le ultime %2).").arg(r.removed.size()).arg(std::max(1, keep));
    return r;
}

BackupResult makeBackup(Database& source, const QString& folder, int keep, const QDateTime& now)
{
    return makeBackup(source.handle(), folder, keep, now);
}

BackupResult makeBackupOfFile(const QString& archive, const QString& folder, int keep, const QDateTime& now)
{
    // A missing archive is reported before any open is tried.
    if (!QFileInfo(archive).isFile()) {
        BackupResult r;
        r.message = QStringLiteral("Archivio non trovato: %1.\n\nLa copia degli archivi non è stata eseguita.").arg(native(archive));
        return r;
    }
    QString error;
    sqlite3* db = openReadOnly(archive, &error);
    if (!db) {
        BackupResult r;
        r.message = QStringLiteral("Impossibile aprire l'archivio %1: %2\n\nLa copia degli archivi non è stata eseguita.").arg(native(archive), error);
        return r;
    }
    BackupResult r = makeBackup(db, folder, keep, now);
    sqlite3_close(db);
    return r;
}

CopyCheck checkCopy(const QString& copy)
{
    CopyCheck c;
    auto refuse = [&](const QString& why) {
        c.ok = false;
        c.message = why + QStringLiteral("\n\nLa copia %1 non può essere ripristinata; nessun file è stato modificato.").arg(native(copy));
        return c;
    };
    if (!QFileInfo(copy).isFile())
        return refuse(QStringLiteral("File non trovato."));
    // The header is read before SQLite opens the file, so a cut-short copy gets its own message
    // rather than a generic open error.
    if (const QString cut = truncationOf(copy); !cut.isEmpty())
        return refuse(cut + QLatin1Char('.'));
    QString error;
    sqlite3* db = openImmutable(copy, &error);
    if (!db)
        return refuse(error);
    bool ok = false;
    // An application_id that cannot be read means the file does not read as a database; 0 passes
    // on to the staged test below.
    const qint64 id = single(db, "PRAGMA application_id", &ok);
    const qint64 version = single(db, "PRAGMA user_version");
    QString why;
    if (!ok)
        why = QStringLiteral("Il file non è un archivio.");
    else if (id != kApplicationId && id != 0)
        why = QStringLiteral("Il file non è un archivio di Quarvello: è il database di un altro programma.");
    else if (version > kSchemaVersion)
        why = QStringLiteral("La copia è stata scritta da una versione più recente del programma.");
    if (why.isEmpty()) {
        // Full depth here, unlike the quick check of a fresh copy, since a copy being restored may
        // have been damaged since it was made.
        const IntegrityReport r = checkIntegrity(db);
        if (!r.ok)
            why = r.text();
        else if (!countRows(db, &c.counts, &error))
            why = QStringLiteral("Impossibile contare le righe della copia: ") + error;
    }
    if (why.isEmpty() && id == 0) {
        // No identity in the header: an archive older than the identity, or another program's
        // database. A working copy of it, in a folder of its own, is opened as the program
        // opens its archive at start, which tells the two apart.
        QTemporaryDir work;
        const QString staged = work.filePath(QStringLiteral("bancadati.db"));
        // The working copy is taken from the immutable connection, so the copy being checked is
        // never written.
        const FileResult w = work.isValid() ? backupToFile(db, staged) : FileResult{false, QStringLiteral("Cartella temporanea non disponibile.")};
        why = w.ok ? openAsArchive(staged, copy) : w.message;
    }
    sqlite3_close(db);
    if (!why.isEmpty())
        return refuse(why);
    c.ok = true;
    return c;
}

RestoreResult restoreFile(const QString& copy, const QString& archive, const QDateTime& now)
{
    RestoreResult r;
    const QString keepNote = QStringLiteral("\n\nIl ripristino non è stato eseguito; l'archivio è rimasto com'era.");
    const CopyCheck check = checkCopy(copy);
    if (!check.ok) {
        r.message = check.message;
        return r;
    }
    const QString folder = QFileInfo(archive).absolutePath();
    const QString temp = archive + QStringLiteral(".ripristino");
    // Leftovers of an earlier attempt are removed before the new working file is written.
    removeDatabaseFile(temp);
    {
        QString error;
        sqlite3* src = openImmutable(copy, &error);   // nothing written beside the copy
        const FileResult w = src ? backupToFile(src, temp) : FileResult{false, error};
        sqlite3_close(src);
        if (!w.ok) {
            r.message = w.message + keepNote;
            return r;
        }
    }
    // The copy becomes the archive only as the program would open it at start, brought up to
    // date and with the whole schema.
    if (QString why = openAsArchive(temp, copy); !why.isEmpty()) {
        removeDatabaseFile(temp);
        r.message = why + keepNote;
        return r;
    }
    // In rollback-journal mode the working file is one file, which the rename below moves whole.
    if (const FileResult whole = toRollbackJournal(temp, QStringLiteral("impossibile preparare la copia accanto all'archivio")); !whole.ok) {
        removeDatabaseFile(temp);
        r.message = whole.message + keepNote;
        return r;
    }
    const CopyCheck again = checkCopy(temp);
    // lostRows rather than an exact comparison: the upgrade may add tables or rows, and only rows
    // fewer than the copy's count as lost.
    const QStringList lost = again.ok ? lostRows(check.counts, again.counts) : QStringList();
    if (!again.ok || !lost.isEmpty()) {
        removeDatabaseFile(temp);
        r.message = QStringLiteral("La copia scritta accanto all'archivio non corrisponde all'originale.") + keepNote;
        return r;
    }
    // The current archive, with its -wal, is renamed aside: nothing of it is rewritten.
    const QString wal = archive + QStringLiteral("-wal");
    // When no archive exists, nothing is kept aside and the working file simply takes its place.
    if (QFileInfo::exists(archive)) {
        r.keptAside = QDir(folder).filePath(stampedName(folder, kStem + QStringLiteral("-prima-del-ripristino"), now));
        if (!QFile::rename(archive, r.keptAside)) {
            QFile::remove(temp);
            r.message = QStringLiteral("Impossibile mettere da parte l'archivio attuale %1.").arg(native(archive)) + keepNote;
            r.keptAside.clear();
            return r;
        }
        // The -wal goes with the archive under its kept name; if that rename fails, the archive is
        // renamed back.
        if (QFileInfo::exists(wal) && !QFile::rename(wal, r.keptAside + QStringLiteral("-wal"))) {
            QFile::rename(r.keptAside, archive);
            QFile::remove(temp);
            r.message = QStringLiteral("Impossibile mettere da parte il giornale dell'archivio attuale %1.").arg(native(wal)) + keepNote;
            r.keptAside.clear();
            return r;
        }
        // The -shm is removed rather than kept.
        QFile::remove(archive + QStringLiteral("-shm"));
    }
    if (!QFile::rename(temp, archive)) {
        // Both kept files are renamed back to their places before reporting the failure.
        if (!r.keptAside.isEmpty()) {
            QFile::rename(r.keptAside, archive);
            QFile::rename(r.keptAside + QStringLiteral("-wal"), wal);
        }
        QFile::remove(temp);
        r.keptAside.clear();
        r.message = QStringLiteral("Impossibile mettere la copia al posto dell'archivio.") + keepNote;
        return r;
    }
    r.ok = true;
    // The counts reported are the copy's, as checked before the upgrade.
    r.counts = check.counts;
    r.message = QStringLiteral("Ripristino eseguito: l'archivio ora è la copia %1 (%2 righe; controllo di integrità superato).")
                    .arg(native(copy))
                    .arg(totalRows(check.counts));
    if (!r.keptAside.isEmpty())
        r.message += QStringLiteral("\n\nL'archivio com'era prima è conservato in %1").arg(native(r.keptAside));
    return r;
}

RestoreResult restoreIntoOpen(Database& live, const QString& copy, const QDateTime& now)
{
    RestoreResult r;
    const QString keepNote = QStringLiteral("\n\nIl ripristino non è stato eseguito; l'archivio è rimasto com'era.");
    const CopyCheck check = checkCopy(copy);
    if (!check.ok) {
        r.message = check.message;
        return r;
    }
    // The copy is prepared beside the archive and opened there as the program opens its
    // archive at start (recognised, brought up to date, the whole schema checked); only that
    // file goes into the archive.
    const QString staged = live.path() + QStringLiteral(".ripristino");
    removeDatabaseFile(staged);
    auto fail = [&](const QString& why) {
        removeDatabaseFile(staged);
        r.ok = false;
        r.message = why + keepNote;
        return r;
    };
    {
        QString error;
        sqlite3* src = openImmutable(copy, &error);   // nothing written beside the copy
        const FileResult w = src ? backupToFile(src, staged) : FileResult{false, error};
        sqlite3_close(src);
        if (!w.ok)
            return fail(w.message);
    }
    // The working file takes the live archive's page size before the upgrade and the switch of
    // journal, since replaceContent needs equal page sizes.
    if (const FileResult sized = withPageSize(staged, single(live.handle(), "PRAGMA page_size")); !sized.ok)
        return fail(sized.message);
    if (const QString why = openAsArchive(staged, copy); !why.isEmpty())
        return fail(why);
    if (const FileResult whole = toRollbackJournal(staged, QStringLiteral("impossibile preparare la copia accanto all'archivio")); !whole.ok)
        return fail(whole.message);

    const QString folder = QFileInfo(live.path()).absolutePath();
    r.keptAside = QDir(folder).filePath(stampedName(folder, kStem + QStringLiteral("-prima-del-ripristino"), now));
    // The live archive is kept by a page copy from its open connection, not by renaming the file
    // that connection has open.
    const FileResult kept = backupToFile(live.handle(), r.keptAside);
    if (!kept.ok) {
        r.keptAside.clear();
        return fail(kept.message);
    }
    // The working file is removed either way; a failed replaceContent leaves the archive as it
    // was, so the kept file is deleted as not needed.
    const FileResult swapped = replaceContent(live.handle(), staged);
    removeDatabaseFile(staged);
    if (!swapped.ok) {
        QFile::remove(r.keptAside);
        r.keptAside.clear();
        return fail(swapped.message);
    }
    // The archive as it now is: the whole schema, and every row of the copy.
    QString error;
    // Checked on the archive as it now is, through the live connection.
    const QStringList gaps = schemaGaps(live);
    QStringList lost;
    if (!countRows(live.handle(), &r.counts, &error))
        lost << error;
    else
        lost = lostRows(check.counts, r.counts);
    if (!gaps.isEmpty() || !lost.isEmpty()) {
        // Put back what was there.
        const FileResult back = replaceContent(live.handle(), r.keptAside);
        const QString why = !gaps.isEmpty() ? schemaMessage(gaps)
                                            : QStringLiteral("Il ripristino non ha portato tutte le righe della copia nell'archivio:\n")
                                                  + lost.join(QLatin1Char('\n'));
        // When putting back fails, the kept file stays and the message names it as the archive's
        // former content.
        if (!back.ok) {
            r.ok = false;
            r.message = why + QStringLiteral("\n\n") + back.message
                        + QStringLiteral("\n\nL'archivio com'era prima è conservato in %1").arg(native(r.keptAside));
            return r;
        }
        QFile::remove(r.keptAside);
        r.keptAside.clear();
        // Recounted so r.counts describes the archive as put back; a failure of this count is not
        // reported.
        countRows(live.handle(), &r.counts, &error);
        return fail(why);
    }
    r.ok = true;
    r.message = QStringLiteral("Ripristino eseguito: l'archivio ora è la copia %1 (%2 righe; controllo di integrità superato).\n\n"
                               "L'archivio com'era prima è conservato in %3")
                    .arg(native(copy))
                    .arg(totalRows(r.counts))
                    .arg(native(r.keptAside));
    return r;
}

} // namespace qv
