// One running copy per data folder, and each reason for not getting the folder said apart:
// another copy, a folder that cannot be written, a path that is no folder.

#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

bool canCreateFileIn(const QString& dir)
{
    QFile probe(QDir(dir).filePath(QStringLiteral("probe.tmp")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace

class TestInstanceLock : public QObject {
    Q_OBJECT
private slots:
    void oneRunningCopyPerDataFolder()
    {
        QTemporaryDir a, b;
        auto first = std::make_unique<InstanceLock>();
        InstanceLock second, other;
        QCOMPARE(first->tryAcquire(a.path()), InstanceLock::Result::Acquired);
        QCOMPARE(second.tryAcquire(a.path()), InstanceLock::Result::HeldByAnotherCopy);
        QCOMPARE(InstanceLock::message(InstanceLock::Result::HeldByAnotherCopy, a.path()),
                 QStringLiteral("Sul PC esiste già una sessione di Quarvello in esecuzione!"));
        QVERIFY(other.acquire(b.path()));
        // Once the first copy ends, the folder is free again.
        first.reset();
        InstanceLock third;
        QVERIFY(third.acquire(a.path()));
    }

    void pathThatIsNoFolder()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("dati"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        for (const QString& path : {file, file + QStringLiteral("/sotto")}) {
            InstanceLock lock;
            QCOMPARE(lock.tryAcquire(path), InstanceLock::Result::NotAFolder);
        }
        const QString text = InstanceLock::message(InstanceLock::Result::NotAFolder, file);
        QVERIFY2(text.startsWith(QStringLiteral("Cartella dei dati non valida")) && text.contains(file), qPrintable(text));
    }

    // A folder without write permission; when the tests run as root, who writes anywhere, a
    // folder of the system where nobody may create files stands in for it.
    void folderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("sola_lettura"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (canCreateFileIn(folder))
            folder = QStringLiteral("/sys");
        if (!QFileInfo(folder).isDir() || canCreateFileIn(folder))
            QSKIP("no folder here refuses to be written");
        InstanceLock lock;
        QCOMPARE(lock.tryAcquire(folder), InstanceLock::Result::ReadOnlyFolder);
        const QString text = InstanceLock::message(InstanceLock::Result::ReadOnlyFolder, folder);
        QVERIFY2(text.startsWith(QStringLiteral("Cartella dei dati in sola lettura")) && text.contains(folder), qPrintable(text));
        QFile::setPermissions(dir.filePath(QStringLiteral("sola_lettura")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "test_instancelock.moc"
