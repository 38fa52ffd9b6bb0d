// The archive's locks hold while the program runs, whatever else in its process opens and
// closes the archive's files: another program can neither read a half-written state nor write,
// the program's connection goes on working and the file stays sound. A locked archive at start
// is called locked, and the program can hand the file to the copy program before it ends.

#include "frame/schema/archive.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/instancelock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// A program outside this process: the SQLite shell, one statement, a short wait for locks.
struct Outside {
    int exitCode = -1;
    QString output;
};

QString shell()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

void startShell(QProcess& p, const QString& db, const QString& sql)
{
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(shell(), {QStringLiteral("-cmd"), QStringLiteral(".timeout 300"), db, sql});
}

Outside finish(QProcess& p)
{
    Outside o;
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(30000))
        return o;
    o.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    o.output = QString::fromUtf8(p.readAll()).trimmed();
    return o;
}

Outside runShell(const QString& db, const QString& sql)
{
    QProcess p;
    startShell(p, db, sql);
    return finish(p);
}

// What a file dialog guessing types does inside the program's process: open, read, close.
void peekAt(const QString& path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        f.read(4096);
}

bool addCustomer(Database& db, const QString& code)
{
    Transaction tx(db);
    return tx.ok() && db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME) VALUES (?, 'Rossi')"), {code}) && tx.commit();
}

qint64 customers(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toLongLong();
}

} // namespace

class TestArchiveLocks : public QObject {
    Q_OBJECT
private slots:
    void locksHoldWhateverOpensTheFiles()
    {
        if (shell().isEmpty())
            QSKIP("the SQLite shell (sqlite3) is not installed: no program outside this one to try the locks with");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        ArchiveOpen a = openArchive(path);
        QVERIFY2(a.db, qPrintable(a.error));
        Database& db = *a.db;
        QVERIFY(addCustomer(db, QStringLiteral("C0")));
        // The log's index lives in the program's memory: there is no shared file to reset.
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-shm")));
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            peekAt(path + QLatin1String(suffix));

        // Outside, a reader and a writer try while the program writes: both are refused.
        QProcess reader, writer;
        startShell(reader, path, QStringLiteral("SELECT COUNT(*) FROM CLIENTI;"));
        startShell(writer, path, QStringLiteral("INSERT INTO CLIENTI (CODICE) VALUES ('X');"));
        int written = 1;
        while (reader.state() != QProcess::NotRunning || writer.state() != QProcess::NotRunning || written < 20) {
            QVERIFY2(addCustomer(db, QStringLiteral("C%1").arg(written)), qPrintable(db.lastError()));
            ++written;
            peekAt(path);
            reader.waitForFinished(5);
            writer.waitForFinished(5);
        }
        for (QProcess* p : {&reader, &writer}) {
            const Outside o = finish(*p);
            QVERIFY2(o.exitCode != 0, qPrintable(o.output));
            QVERIFY2(o.output.contains(QStringLiteral("locked")), qPrintable(o.output));
        }
        // The program's connection goes on as if nothing happened.
        QCOMPARE(customers(db), qint64(written));
        QVERIFY(addCustomer(db, QStringLiteral("ULTIMO")));
        a.db.reset();

        const Outside after = runShell(path, QStringLiteral("PRAGMA integrity_check; SELECT COUNT(*) FROM CLIENTI; "
                                                            "SELECT COUNT(*) FROM CLIENTI WHERE CODICE='X';"));
        QCOMPARE(after.exitCode, 0);
        QCOMPARE(after.output.split(QLatin1Char('\n')), QStringList({"ok", QString::number(written + 1), "0"}));
    }

    void lockedArchiveAtStartIsCalledLocked()
    {
        if (shell().isEmpty())
            QSKIP("the SQLite shell (sqlite3) is not installed: no program outside this one to hold the archive");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bancadati.db"));
        QVERIFY(openArchive(path).db);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        // Another program in the middle of a write.
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        other.start(shell(), {QStringLiteral("-interactive"), path});
        other.write("BEGIN EXCLUSIVE;\nSELECT 'tenuto';\n");
        QByteArray said;
        QTRY_VERIFY2((said += other.readAll()).contains("\ntenuto") || other.state() == QProcess::NotRunning, said.constData());
        QVERIFY(other.state() == QProcess::Running);
        const ArchiveOpen a = openArchive(path);
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
        QVERIFY(!a.db);
        QVERIFY2(a.error.startsWith(QStringLiteral("Archivio bloccato da un altro programma: Quarvello non può aprire l'archivio")),
                 qPrintable(a.error));
        QVERIFY2(!a.error.contains(QStringLiteral("leggibile")), qPrintable(a.error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void theCopyProgramReadsOnceTheArchiveIsShared()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/quarvello-backup");
        if (!QFileInfo(program).isExecutable())
            QSKIP("quarvello-backup is not built beside the tests");
        QTemporaryDir dir;
        DataFolder::set(dir.path());
        ArchiveOpen a = openArchive(DataFolder::databaseFile());
        QVERIFY2(a.db, qPrintable(a.error));
        Database& db = *a.db;
        QVERIFY(addCustomer(db, QStringLiteral("C1")));
        InstanceLock running;
        QVERIFY(running.acquire(dir.path()));
        auto copy = [&](QString* out) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(program, {QStringLiteral("--data-dir"), dir.path()});
            if (!p.waitForFinished(60000))
                return -1;
            *out = QString::fromUtf8(p.readAll());
            return p.exitCode();
        };
        QString out;
        // While the program holds the archive the copy says where to make it instead.
        QCOMPARE(copy(&out), 1);
        QVERIFY2(out.startsWith(QStringLiteral("Quarvello è aperto su questa cartella dei dati")), qPrintable(out));
        // Handed over, as before the copy made at the end: the copy reads it whole, and the
        // program's connection still works.
        QVERIFY2(db.shareForReading(), qPrintable(db.lastError()));
        QVERIFY(!QFileInfo::exists(DataFolder::databaseFile() + QStringLiteral("-wal")));
        QCOMPARE(copy(&out), 0);
        QVERIFY2(out.startsWith(QStringLiteral("Copia degli archivi eseguita e verificata")), qPrintable(out));
        QVERIFY(addCustomer(db, QStringLiteral("C2")));
        QCOMPARE(customers(db), qint64(2));
    }
};

QTEST_GUILESS_MAIN(TestArchiveLocks)
#include "test_archivelocks.moc"
