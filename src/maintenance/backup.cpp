#include "maintenance/backup.h"

#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <sqlite3.h>

namespace qv {

namespace {

const QString kSection = QStringLiteral("Copie");
const QString kStem = QStringLiteral("bancadati");
const QString kPartial = QStringLiteral(".parziale");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString settingsPath(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("quarvello.ini"));
}

// A file opened to be read and nothing else: no journal, no -wal or -shm made beside it.
sqlite3* openImmutable(const QString& path, QString* error)
{
    sqlite3* db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    const int rc = sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        *error = sqlErrorText(db ? sqlite3_extended_errcode(db) : rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString());
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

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
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3")))
        return QStringLiteral("Il file non è un archivio (o è vuoto)");
    auto u32 = [&](int at) {
        return (quint32(quint8(h[at])) << 24) | (quint32(quint8(h[at + 1])) << 16) | (quint32(quint8(h[at + 2])) << 8) | quint8(h[at + 3]);
    };
    quint32 pageSize = (quint32(quint8(h[16])) << 8) | quint8(h[17]);
    if (pageSize == 1)
        pageSize = 65536;
    const quint32 pages = u32(28);
    const bool declared = pages > 0 && u32(24) == u32(92);
    const qint64 size = f.size();
    if (pageSize < 512 || size % pageSize != 0 || (declared && size < qint64(pages) * pageSize))
        return QStringLiteral("Copia incompleta: il file è più corto di quanto dichiara (%1 byte)").arg(size);
    return {};
}

QString copyPattern()
{
    return QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2}-\\d{6})(?:-(\\d+))?\\.db$").arg(kStem);
}

} // namespace

BackupSettings loadBackupSettings(const QString& dataDir)
{
    BackupSettings s;
    const IniFile ini(settingsPath(dataDir));
    s.folder = ini.value(kSection, QStringLiteral("Cartella"));
    bool ok = false;
    const int keep = ini.value(kSection, QStringLiteral("Conserva")).toInt(&ok);
    if (ok && keep > 0)
        s.keep = keep;
    return s;
}

bool saveBackupSettings(const QString& dataDir, const BackupSettings& s)
{
    IniFile ini(settingsPath(dataDir));
    ini.setValue(kSection, QStringLiteral("Cartella"), s.folder);
    ini.setValue(kSection, QStringLiteral("Conserva"), QString::number(std::max(1, s.keep)));
    return ini.save();
}

QString backupFolder(const QString& dataDir, const BackupSettings& s)
{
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
    if (!QFile::rename(partial, finalPath)) {
        QFile::remove(partial);
        return fail(QStringLiteral("Impossibile dare il nome definitivo alla copia %1.").arg(native(finalPath)));
    }
    r.ok = true;
    r.file = finalPath;
    r.removed = pruneCopies(folder, keep);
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
    if (const QString cut = truncationOf(copy); !cut.isEmpty())
        return refuse(cut + QLatin1Char('.'));
    QString error;
    sqlite3* db = openImmutable(copy, &error);
    if (!db)
        return refuse(error);
    bool ok = false;
    const qint64 id = single(db, "PRAGMA application_id", &ok);
    const qint64 version = single(db, "PRAGMA user_version");
    const bool oldArchive = single(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN ('PASSWORD','NUMERI','CLIENTI') COLLATE NOCASE") == 3;
    QString why;
    if (!ok)
        why = QStringLiteral("Il file non è un archivio.");
    else if (id != kApplicationId && !(id == 0 && oldArchive))
        why = QStringLiteral("Il file non è un archivio di Quarvello.");
    else if (version > kSchemaVersion)
        why = QStringLiteral("La copia è stata scritta da una versione più recente del programma.");
    if (why.isEmpty()) {
        const IntegrityReport r = checkIntegrity(db);
        if (!r.ok)
            why = r.text();
        else if (!countRows(db, &c.counts, &error))
            why = QStringLiteral("Impossibile contare le righe della copia: ") + error;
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
    for (const char* s : {"", "-journal", "-wal", "-shm"})
        QFile::remove(temp + QLatin1String(s));
    {
        QString error;
        sqlite3* src = openReadOnly(copy, &error);
        const FileResult w = src ? backupToFile(src, temp) : FileResult{false, error};
        sqlite3_close(src);
        if (!w.ok) {
            r.message = w.message + keepNote;
            return r;
        }
    }
    const CopyCheck again = checkCopy(temp);
    if (!again.ok || again.counts != check.counts) {
        QFile::remove(temp);
        r.message = QStringLiteral("La copia scritta accanto all'archivio non corrisponde all'originale.") + keepNote;
        return r;
    }
    // The current archive, with its -wal, is renamed aside: nothing of it is rewritten.
    const QString wal = archive + QStringLiteral("-wal");
    if (QFileInfo::exists(archive)) {
        r.keptAside = QDir(folder).filePath(stampedName(folder, kStem + QStringLiteral("-prima-del-ripristino"), now));
        if (!QFile::rename(archive, r.keptAside)) {
            QFile::remove(temp);
            r.message = QStringLiteral("Impossibile mettere da parte l'archivio attuale %1.").arg(native(archive)) + keepNote;
            r.keptAside.clear();
            return r;
        }
        if (QFileInfo::exists(wal) && !QFile::rename(wal, r.keptAside + QStringLiteral("-wal"))) {
            QFile::rename(r.keptAside, archive);
            QFile::remove(temp);
            r.message = QStringLiteral("Impossibile mettere da parte il giornale dell'archivio attuale %1.").arg(native(wal)) + keepNote;
            r.keptAside.clear();
            return r;
        }
        QFile::remove(archive + QStringLiteral("-shm"));
    }
    if (!QFile::rename(temp, archive)) {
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
    const QString folder = QFileInfo(live.path()).absolutePath();
    r.keptAside = QDir(folder).filePath(stampedName(folder, kStem + QStringLiteral("-prima-del-ripristino"), now));
    const FileResult kept = backupToFile(live.handle(), r.keptAside);
    if (!kept.ok) {
        r.keptAside.clear();
        r.message = kept.message + keepNote;
        return r;
    }
    const FileResult swapped = replaceContent(live.handle(), copy);
    if (!swapped.ok) {
        QFile::remove(r.keptAside);
        r.keptAside.clear();
        r.message = swapped.message + keepNote;
        return r;
    }
    // A copy from an older version is brought up to date as the program does at start.
    QString upgradeFailure;
    const bool upgraded = aggiornaArchivi(live, &upgradeFailure) >= 0;
    QString error;
    countRows(live.handle(), &r.counts, &error);
    // Every table of the copy holds its rows; the upgrade may only have added empty ones.
    bool same = true;
    for (const QString& d : countDifferences(check.counts, r.counts))
        same = same && d.endsWith(QStringLiteral("tabella in più nella copia"));
    r.ok = upgraded && same;
    if (!upgraded) {
        r.message = upgradeFailure + QStringLiteral("\n\nL'archivio com'era prima è conservato in %1").arg(native(r.keptAside));
        return r;
    }
    r.message = r.ok ? QStringLiteral("Ripristino eseguito: l'archivio ora è la copia %1 (%2 righe; controllo di integrità superato).\n\n"
                                      "L'archivio com'era prima è conservato in %3")
                           .arg(native(copy))
                           .arg(totalRows(r.counts))
                           .arg(native(r.keptAside))
                     : QStringLiteral("Il ripristino non ha portato tutte le righe della copia nell'archivio. "
                                      "L'archivio com'era prima è conservato in %1")
                           .arg(native(r.keptAside));
    return r;
}

} // namespace qv
