// Verified dated copies, keeping the last N, the restore that checks the copy first and keeps
// the current archive aside, and the backup program itself.

#include "frame/schema/archive.h"
#include "maintenance/backup.h"
#include "platform/database.h"
#include "platform/instancelock.h"
#include "support/fullfolder.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// Tests dated backup copies, the check of a copy, and restoring either into an open archive or
// over a closed file, and runs the backup program through QProcess. Each test builds a real
// archive in a temporary folder, through test::Fixture or openArchive, and fills CLIENTI with a
// known number of rows. It then compares row counts, file names and raw bytes before and after.
// Times are passed in explicitly, always on the same day, so copy names and kept-aside names can
// be compared literally. Refusals are checked both by the leading words of their message and by
// the folder being left unchanged. Tests that need a size-limited or remountable folder skip when
// test::FullFolder cannot provide one.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, second));
}

// Counts the rows of CLIENTI, which is how every check here tells which state of the archive a
// file holds.
qint64 customers(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toLongLong();
}

void addCustomers(Database& db, int n)
{
    // All n inserts share one transaction, so even 3000 rows go in with a single commit.
    Transaction tx(db);
    // Codes run C0, C1 and on to C(n-1), all distinct. A failing QVERIFY records the failure and
    // returns from this helper only, so the calling test goes on.
    for (int i = 0; i < n; ++i)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME) VALUES (?, 'Rossi')"), {QStringLiteral("C%1").arg(i)}));
    QVERIFY(tx.commit());
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a before-and-after comparison of a
    // file that never existed also comes out equal.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The archive "bancadati.db" in `dir` with `n` customers, closed, and a verified copy of it in
// `dir`/copie; the copy's path, empty when it could not be made.
QString archiveWithACopy(const QString& dir, int n)
{
    // The handle lives in `a` and closes when the function returns, which is what lets callers
    // copy, damage or overwrite the archive afterwards.
    ArchiveOpen a = openArchive(dir + QStringLiteral("/bancadati.db"));
    if (!a.db)
        return {};
    addCustomers(*a.db, n);
    // Copies go into the copie subfolder, keeping up to ten, stamped 09:00:00.
    const BackupResult b = makeBackup(*a.db, dir + QStringLiteral("/copie"), 10, at(9, 0));
    return b.ok ? b.file : QString();
}

// Names in a folder, the given ones left out.
QStringList entries(const QString& dir, const QStringList& except = {})
{
    // Hidden and system files are listed too, so a leftover of any kind beside the archive shows
    // up.
    QStringList out = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : except)
        out.removeAll(e);
    return out;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private slots:
    // Makes a copy of 25 customers and checks it on its own, then deletes 20 rows and restores
    // into the same open connection.
    void backupAndRestoreRoundTrip()
    {
        test::Fixture f;
        addCustomers(f.db(), 25);
        const QString folder = f.dir() + QStringLiteral("/copie");
        const BackupResult b = makeBackup(f.db(), folder, 10, at(9, 15));
        QVERIFY2(b.ok, qPrintable(b.message));
        // The name carries the time passed in: 09:15:00 becomes the suffix 091500.
        QCOMPARE(QFileInfo(b.file).fileName(), QStringLiteral("bancadati-2026-12-13-091500.db"));
        QVERIFY(b.message.startsWith(QStringLiteral("Copia degli archivi eseguita e verificata")));
        // A finished copy has no -wal beside it, so all of its content lies in the one file.
        QVERIFY(!QFileInfo::exists(b.file + QStringLiteral("-wal")));
        const CopyCheck copy = checkCopy(b.file);
        QVERIFY2(copy.ok, qPrintable(copy.message));
        // checkCopy reads the copy alone and must find the same per-table counts that the backup
        // reported.
        QCOMPARE(copy.counts, b.counts);

        // Into the open archive: the rows come back, the archive as it was is kept aside.
        QVERIFY(f.db().exec(QStringLiteral("DELETE FROM CLIENTI WHERE rowid > 5")));
        // The delete kept the 5 rows with rowid up to 5, so 25 rows afterwards means the copy's
        // rows came back. The 5 rows in the kept-aside file show that it holds the archive as it
        // was just before the restore.
        const RestoreResult r = restoreIntoOpen(f.db(), b.file, at(10, 0));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(customers(f.db()), 25);
        QCOMPARE(r.counts, b.counts);
        QVERIFY(checkIntegrity(f.db()).ok);
        // The kept-aside name uses the restore's time, 10:00:00, not the copy's.
        QCOMPARE(QFileInfo(r.keptAside).fileName(), QStringLiteral("bancadati-prima-del-ripristino-2026-12-13-100000.db"));
        QString error;
        // Opened read-only, so looking into the kept-aside file cannot alter it.
        auto aside = Database::open(r.keptAside, Database::OpenMode::ReadOnly, &error);
        QVERIFY2(aside, qPrintable(error));
        QCOMPARE(customers(*aside), 5);
    }

    // Restores by path while no connection holds the archive: the copy takes the archive's place,
    // and the old archive is renamed aside.
    void restoreOverAClosedArchiveRenamesItAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        QString copyFile;
        {
            // The inner scope closes the archive before restoreFile runs; the DELETE at the end of
            // the scope is the last change it makes.
            ArchiveOpen a = openArchive(path);
            QVERIFY(a.db);
            addCustomers(*a.db, 12);
            const BackupResult b = makeBackup(*a.db, dir.filePath(QStringLiteral("copie")), 10, at(9, 0));
            QVERIFY2(b.ok, qPrintable(b.message));
            copyFile = b.file;
            // A change still in the -wal when the program ends: it goes aside with its file.
            QVERIFY(a.db->exec(QStringLiteral("DELETE FROM CLIENTI")));
        }
        // The restore runs at 09:30, after the copy made at 09:00.
        const RestoreResult r = restoreFile(copyFile, path, at(9, 30));
        QVERIFY2(r.ok, qPrintable(r.message));
        // The archive is reopened the way the program opens it, to see the 12 rows from the copy.
        ArchiveOpen again = openArchive(path);
        QVERIFY2(again.db, qPrintable(again.error));
        QCOMPARE(customers(*again.db), 12);
        QString error;
        auto aside = Database::open(r.keptAside, Database::OpenMode::ReadOnly, &error);
        QVERIFY2(aside, qPrintable(error));
        // Zero rows in the kept-aside file show that the DELETE, which was only in the -wal, moved
        // aside together with the archive.
        QCOMPARE(customers(*aside), 0);
    }

    // Five ways a copy can be unusable, each paired with the words its refusal message must begin
    // with; %1 is replaced by the bad file's path.
    void aBadCopyIsRefusedAndNothingChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("truncated") << "truncated" << "Copia incompleta";
        QTest::newRow("not a database") << "text" << "Il file non è un archivio";
        QTest::newRow("another program's") << "foreign" << "Il file %1 non è un archivio di Quarvello";
        QTest::newRow("another program's with our table names") << "named" << "Il file %1 non è un archivio di Quarvello";
        // The SQLite header requires a power-of-two page size, and 1000 is not one, so only the
        // header is wrong in this copy.
        QTest::newRow("a page size no archive has") << "page" << "Copia danneggiata: l'intestazione";
    }
    // Each bad copy must be refused by checkCopy, by restoreFile and by restoreIntoOpen, with
    // neither the archive nor the copy changing.
    void aBadCopyIsRefusedAndNothingChanges()
    {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        const QString bad = dir.filePath(QStringLiteral("copia-cattiva.db"));
        {
            // Leaves a closed archive of 2000 customers at path and a good copy that the bad ones
            // are derived from.
            const QString good = archiveWithACopy(dir.path(), 2000);
            QVERIFY(!good.isEmpty());
            QByteArray bytes = bytesOf(good);
            if (kind == QLatin1String("truncated"))
                bytes.truncate(bytes.size() / 2);
            // Bytes 16 and 17 of the SQLite header hold the page size, big-endian.
            if (kind == QLatin1String("page")) {
                bytes[16] = '\x03';   // 1000 bytes a page
                bytes[17] = '\xE8';
            }
            // For foreign and named the file is only created empty here and is filled through
            // Database below. For text, the copy's bytes are not used at all.
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                out.write("CODICE;COGNOME\nC1;Rossi\n");
            else if (kind == QLatin1String("truncated") || kind == QLatin1String("page"))
                out.write(bytes);
            out.close();
            // A valid SQLite database with a single unrelated table, so the refusal has to come
            // from the identity check and not from the file format.
            if (kind == QLatin1String("foreign")) {
                QString e;
                auto other = Database::open(bad, Database::OpenMode::ReadWriteCreate, &e);
                QVERIFY(other && other->exec(QStringLiteral("CREATE TABLE contatti (nome TEXT)")));
            }
            if (kind == QLatin1String("named")) {
                // Nine tables, three of them named as ours, no identity in the header.
                QString e;
                auto other = Database::open(bad, Database::OpenMode::ReadWriteCreate, &e);
                QVERIFY(other);
                for (const char* t : {"PASSWORD", "NUMERI", "CLIENTI", "ORDINI_WEB", "CARRELLI", "SPEDIZIONI", "PAGINE", "UTENTI", "LOG"})
                    QVERIFY(other->exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER, TESTO TEXT)").arg(QLatin1String(t))));
            }
        }
        // The placeholder is filled with the native-separator form of the path, the form the
        // refusal messages are expected to start with.
        if (cause.contains(QLatin1String("%1")))
            cause = cause.arg(QDir::toNativeSeparators(bad));
        // Both snapshots are taken after every handle opened in the block has closed, so they are
        // the settled bytes.
        const QByteArray archiveBefore = bytesOf(path);
        const QByteArray copyBefore = bytesOf(bad);
        const CopyCheck c = checkCopy(bad);
        QVERIFY(!c.ok);
        QVERIFY2(c.message.startsWith(cause), qPrintable(c.message));
        const RestoreResult r = restoreFile(bad, path, at(9, 30));
        QVERIFY(!r.ok);
        QCOMPARE(bytesOf(path), archiveBefore);
        QCOMPARE(bytesOf(bad), copyBefore);
        // A refused restoreFile leaves no .ripristino file beside the archive.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".ripristino")));

        // Into the open archive alike: refused, every row where it was, nothing kept aside.
        ArchiveOpen a = openArchive(path);
        QVERIFY2(a.db, qPrintable(a.error));
        const RestoreResult open = restoreIntoOpen(*a.db, bad, at(9, 45));
        QVERIFY(!open.ok);
        QVERIFY2(open.message.startsWith(cause), qPrintable(open.message));
        QCOMPARE(customers(*a.db), 2000);
        // No file name in the folder contains prima-del-ripristino: a refused restore keeps
        // nothing aside.
        QCOMPARE(entries(dir.path()).filter(QStringLiteral("prima-del-ripristino")), QStringList());
        QCOMPARE(bytesOf(bad), copyBefore);
    }

    // The refusal message must name the missing table.
    void aCopyWithoutTheWholeSchemaIsNotRestored()
    {
        // Our identity, but a table every archive has is gone: the copy cannot be used, and the
        // archive stays as it was, open or closed.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        const QString copy = dir.filePath(QStringLiteral("copia-monca.db"));
        {
            const QString good = archiveWithACopy(dir.path(), 40);
            // The damaged copy starts as a good one, so the dropped table is its only difference.
            QVERIFY(!good.isEmpty() && QFile::copy(good, copy));
            QString e;
            auto c = Database::open(copy, Database::OpenMode::ReadWrite, &e);
            QVERIFY2(c, qPrintable(e));
            QVERIFY(c->exec(QStringLiteral("DROP TABLE ID_FATTURA")));
            // The archive is left with 30 of its 40 rows, so a restore that went through would
            // show 40.
            auto a = Database::open(path, Database::OpenMode::ReadWrite, &e);
            QVERIFY2(a, qPrintable(e));
            QVERIFY(a->exec(QStringLiteral("DELETE FROM CLIENTI WHERE rowid > 30")));
        }
        // The block has closed both connections, so these bytes are what restoreFile finds on
        // disk.
        const QByteArray before = bytesOf(path);
        const RestoreResult closed = restoreFile(copy, path, at(9, 30));
        QVERIFY(!closed.ok);
        QVERIFY2(closed.message.contains(QStringLiteral("ID_FATTURA")), qPrintable(closed.message));
        QCOMPARE(bytesOf(path), before);
        // Exactly these two files must remain: no -wal, -shm, kept-aside or temporary file. The
        // copie folder is a directory and is not listed.
        QCOMPARE(entries(dir.path()).join(QLatin1Char(' ')), QStringLiteral("bancadati.db copia-monca.db"));

        ArchiveOpen a = openArchive(path);
        QVERIFY(a.db);
        const RestoreResult open = restoreIntoOpen(*a.db, copy, at(9, 45));
        QVERIFY(!open.ok);
        QVERIFY2(open.message.contains(QStringLiteral("ID_FATTURA")), qPrintable(open.message));
        QCOMPARE(customers(*a.db), 30);
        // A valid result is taken here as ID_FATTURA still being present in the open archive.
        QVERIFY(a.db->scalar(QStringLiteral("SELECT COUNT(*) FROM ID_FATTURA")).isValid());
    }

    // Backs up into a folder whose free space is set around the size of one copy; each attempt
    // must leave one whole verified copy or nothing.
    void aNearlyFullFolderGivesAWholeCopyOrNone()
    {
        test::Fixture f;
        addCustomers(f.db(), 3000);
        // A probe copy made in another folder gives the size that one copy takes.
        const BackupResult probe = makeBackup(f.db(), f.dir() + QStringLiteral("/sonda"), 10, at(8, 0));
        QVERIFY2(probe.ok, qPrintable(probe.message));
        const qint64 size = QFileInfo(probe.file).size();
        // Room for two copies plus 256 KiB covers the largest free amount the loop asks for, size
        // + 160 KiB.
        test::FullFolder disk(size * 2 + (256 << 10));
        if (!disk.ok())
            QSKIP(qPrintable(disk.why()));
        const QString dir = disk.path();
        int made = 0, refused = 0;
        // Free space steps by 4 KiB from 16 KiB below the copy's size to 160 KiB above it, for 45
        // attempts.
        for (qint64 free = size - 16 * 1024; free <= size + 160 * 1024; free += 4096) {
            QVERIFY(disk.leaveFree(free));
            // Every attempt uses 09:00. A successful copy is removed below, so each attempt starts
            // from an empty folder under the same name.
            const BackupResult b = makeBackup(f.db(), dir, 10, at(9, 0));
            const QStringList left = disk.files();
            // The free amount, the message and the files left, printed with any failing check.
            const QString where = QStringLiteral("%1 byte liberi: %2 [%3]").arg(free).arg(b.message, left.join(QLatin1Char(' ')));
            if (!b.ok) {
                // Nothing left behind, and the cause first.
                ++refused;
                // A refusal must leave not even a partial or temporary file behind.
                QVERIFY2(left.isEmpty(), qPrintable(where));
                QVERIFY2(b.message.startsWith(QStringLiteral("Disco pieno")), qPrintable(where));
                continue;
            }
            // A copy said to be verified is one whole file in rollback-journal mode, readable
            // alone from a medium that cannot be written.
            ++made;
            QVERIFY2(left == QStringList{QFileInfo(b.file).fileName()}, qPrintable(where));
            const QByteArray header = bytesOf(b.file).left(20);
            // Header bytes 18 and 19 are SQLite's file-format write and read versions; the value 1
            // in both is what marks that mode.
            QVERIFY2(header.at(18) == 1 && header.at(19) == 1, qPrintable(where));
            const CopyCheck c = checkCopy(b.file);
            QVERIFY2(c.ok, qPrintable(c.message));
            QCOMPARE(c.counts, b.counts);
            // Removing the copy restores the free space that the next attempt sets.
            QVERIFY(QFile::remove(b.file));
        }
        // Both outcomes must occur, which proves the range straddles the point where a copy stops
        // fitting.
        QVERIFY(made > 0 && refused > 0);
    }

    // The restore must bring back all 50 rows and leave the read-only folder holding only the
    // copy.
    void aCopyIsRestoredFromAReadOnlyMediumWhateverItsPageSize()
    {
        // A copy on a medium that cannot be written (a write-protected stick), made from an
        // archive with pages of another size than the archive in use has now.
        test::Fixture f;
        addCustomers(f.db(), 50);
        const BackupResult b = makeBackup(f.db(), f.dir() + QStringLiteral("/copie"), 10, at(9, 0));
        QVERIFY2(b.ok, qPrintable(b.message));
        {
            QString e;
            auto c = Database::open(b.file, Database::OpenMode::ReadWrite, &e);
            QVERIFY2(c, qPrintable(e));
            // SQLite cannot change the page size of a database in WAL mode, so the copy is
            // switched to rollback journal first; the new size takes effect only when VACUUM
            // rewrites the file.
            QVERIFY(c->exec(QStringLiteral("PRAGMA journal_mode=DELETE")));
            QVERIFY(c->exec(QStringLiteral("PRAGMA page_size=8192")));
            QVERIFY(c->exec(QStringLiteral("VACUUM")));
            QCOMPARE(c->scalar(QStringLiteral("PRAGMA page_size")).toInt(), 8192);
        }
        test::FullFolder mount(8 << 20);
        if (!mount.ok())
            QSKIP(qPrintable(mount.why()));
        const QString copy = mount.file(QStringLiteral("copia.db"));
        QVERIFY(QFile::copy(b.file, copy));
        // The folder is remounted read-only with the mount command; a nonzero exit fails the test
        // rather than skipping it.
        QCOMPARE(QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", mount.path()}), 0);

        QVERIFY(f.db().exec(QStringLiteral("DELETE FROM CLIENTI")));
        const RestoreResult r = restoreIntoOpen(f.db(), copy, at(10, 0));
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(customers(f.db()), 50);
        // Only copia.db remains on the mount, so no journal or -shm file was made beside the copy.
        QCOMPARE(mount.files(), QStringList{QStringLiteral("copia.db")});
    }

    // Four backups with a limit of three, two of them in the same second, in a folder that also
    // holds an unrelated file.
    void theLastCopiesAreKept()
    {
        test::Fixture f;
        const QString folder = f.dir() + QStringLiteral("/copie");
        QVERIFY(QDir().mkpath(folder));
        QFile other(folder + QStringLiteral("/appunti.txt"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QStringList made;
        // The times are 08:00, 09:00, 09:00 and 10:00, with three copies kept.
        for (const QDateTime& when : {at(8, 0), at(9, 0), at(9, 0), at(10, 0)}) {
            const BackupResult b = makeBackup(f.db(), folder, 3, when);
            QVERIFY2(b.ok, qPrintable(b.message));
            made << QFileInfo(b.file).fileName();
        }
        // Two copies in the same second get distinct names, in the order they were made.
        QCOMPARE(made.at(2), QStringLiteral("bancadati-2026-12-13-090000-2.db"));
        // listCopies gives the last three made, oldest first, so the 08:00 copy is the one
        // removed.
        QCOMPARE(listCopies(folder), made.mid(1));
        // appunti.txt is not counted as a copy and is not removed.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/appunti.txt")));
    }

    void aFolderThatCannotBeMadeLeavesNoCopy()
    {
        test::Fixture f;
        // A plain file named file stands where a folder is needed, so file/copie cannot be
        // created.
        QFile blocker(f.dir() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const BackupResult b = makeBackup(f.db(), f.dir() + QStringLiteral("/file/copie"), 10, at(9, 0));
        QVERIFY(!b.ok);
        QVERIFY2(b.message.startsWith(QStringLiteral("Cartella delle copie non scrivibile")), qPrintable(b.message));
        // The message begins with the cause and ends with the sentence saying that no copy was
        // made.
        QVERIFY(b.message.endsWith(QStringLiteral("La copia degli archivi non è stata eseguita.")));
    }

    void theBackupProgram()
    {
        // The program is looked for beside the test binary, and the test skips when it is not
        // there.
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quarvello-backup");
        if (!QFileInfo(program).isExecutable())
            QSKIP("quarvello-backup is not built beside the tests");
        // Runs the program with stdout and stderr merged. Returns -1 if it does not finish within
        // 60 s; otherwise returns its exit code, with the output in *out.
        auto run = [&](const QStringList& args, QString* out) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(program, args);
            if (!p.waitForFinished(60000))
                return -1;
            *out = QString::fromUtf8(p.readAll());
            return p.exitCode();
        };
        test::Fixture f;
        addCustomers(f.db(), 7);
        // The archive is let go as the program does before the copy at its end.
        QVERIFY(f.db().shareForReading());
        QString out;
        // One run with --conserva 2 leaves a single copy in the data folder's copie.
        QCOMPARE(run({"--data-dir", f.dir(), "--conserva", "2"}, &out), 0);
        QVERIFY2(out.startsWith(QStringLiteral("Copia degli archivi eseguita e verificata")), qPrintable(out));
        const QStringList copies = listCopies(f.dir() + QStringLiteral("/copie"));
        QCOMPARE(copies.size(), 1);
        // A restore while the program holds the data folder is refused.
        InstanceLock lock;
        // The test itself takes the data folder's instance lock, so the program finds it held and
        // must exit with 1.
        QVERIFY(lock.acquire(f.dir()));
        QCOMPARE(run({"--data-dir", f.dir(), "--ripristina", f.dir() + "/copie/" + copies.first()}, &out), 1);
        QVERIFY2(out.contains(QStringLiteral("il ripristino non è stato eseguito")), qPrintable(out));
        // No archive in the folder: nothing is made, and it says so.
        QTemporaryDir empty;
        // For a folder with no archive the program exits with 1 and creates no archive file there.
        QCOMPARE(run({"--data-dir", empty.path()}, &out), 1);
        QVERIFY2(out.startsWith(QStringLiteral("Archivio non trovato")), qPrintable(out));
        QVERIFY(!QFileInfo::exists(empty.filePath(QStringLiteral("bancadati.db"))));
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
