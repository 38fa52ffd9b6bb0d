// The file dialogs list a folder without opening any of its files, never list or accept the
// archive's files, never start in the data folder or the archive's folder, and start where the
// user last went for the same purpose.

#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/rememberedfolders.h"
#include "platform/ui/filedialogs.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/inotify.h>
#include <unistd.h>

using namespace qv;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Files of the watched folders that anyone opened or read since the watch began.
class OpenWatch {
public:
    explicit OpenWatch(const QStringList& folders)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString& f : folders)
            inotify_add_watch(m_fd, QFile::encodeName(f).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() { ::close(m_fd); }
    QStringList opened() const
    {
        QStringList names;
        alignas(inotify_event) char buf[8192];
        ssize_t n;
        while ((n = ::read(m_fd, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && !(e->mask & IN_ISDIR))
                    names << QString::fromLocal8Bit(e->name);
                p += sizeof(inotify_event) + e->len;
            }
        }
        names.removeDuplicates();
        return names;
    }

private:
    int m_fd;
};

QStringList listed(QFileDialog& dialog)
{
    QStringList names;
    QAbstractProxyModel* model = dialog.proxyModel();
    auto* files = dialog.findChild<QFileSystemModel*>();
    const QModelIndex root = model->mapFromSource(files->index(dialog.directory().absolutePath()));
    for (int r = 0; r < model->rowCount(root); ++r)
        names << model->index(r, 0, root).data().toString();
    return names;
}

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir m_home;
    QTemporaryDir m_data;
    QString m_docs;
    QString m_elsewhere;
    ScriptedMessages m_messages;

private slots:
    void initTestCase()
    {
        // A home of the test's own, with its documents folder.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral(".config"))));
        m_docs = m_home.filePath(QStringLiteral("Documents"));
        m_elsewhere = m_home.filePath(QStringLiteral("lavori"));
        QVERIFY(QDir().mkpath(m_docs) && QDir().mkpath(m_elsewhere));
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), m_docs);
        DataFolder::set(m_data.path());
        QVERIFY(QDir().mkpath(DataFolder::archiveFolder() + QStringLiteral("/interna")));
        QVERIFY(QDir().mkpath(m_data.filePath(QStringLiteral("copie"))));
        writeFile(DataFolder::databaseFile(), QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
        writeFile(DataFolder::databaseFile() + QStringLiteral("-wal"), QByteArray(32, '\x37'));
        writeFile(m_data.filePath(QStringLiteral("comuni.db")), QByteArray("SQLite format 3\0", 16));
        writeFile(m_elsewhere + QStringLiteral("/foto.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(200, 'x'));
        writeFile(m_elsewhere + QStringLiteral("/senza_estensione"), QByteArray("%PDF-1.4\n"));
        writeFile(m_elsewhere + QStringLiteral("/dati.db"), QByteArray("SQLite format 3\0", 16));
        QVERIFY(QFile::link(m_data.path(), m_home.filePath(QStringLiteral("collegamento"))));
        Messages::setInstance(&m_messages);
    }

    void startFolder_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("expected");
        const QString data = m_data.path();
        const QString archive = DataFolder::archiveFolder();
        QTest::newRow("nothing asked") << QString() << QString() << m_docs;
        QTest::newRow("a folder") << QString() << m_elsewhere << m_elsewhere;
        QTest::newRow("a file names its folder") << QString() << m_elsewhere + "/foto.jpg" << m_elsewhere;
        QTest::newRow("a missing file names its folder") << QString() << m_elsewhere + "/manca.pdf" << m_elsewhere;
        QTest::newRow("a missing folder") << QString() << m_elsewhere + "/manca/ancora" << m_docs;
        QTest::newRow("the data folder") << QString() << data << m_docs;
        QTest::newRow("the data folder through a link") << QString() << m_home.filePath("collegamento") << m_docs;
        QTest::newRow("the archive's folder") << QString() << archive << m_docs;
        QTest::newRow("inside the archive's folder") << QString() << archive + "/interna" << m_docs;
        QTest::newRow("the archive itself") << QString() << DataFolder::databaseFile() << m_docs;
        QTest::newRow("the copies beside the archive") << QString() << data + "/copie" << data + "/copie";
        QTest::newRow("remembered wins") << m_elsewhere << data + "/copie" << m_elsewhere;
        QTest::newRow("remembered in the archive") << archive << m_elsewhere << m_elsewhere;
    }

    void startFolder()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, asked);
        QFETCH(QString, expected);
        rememberFolder(QStringLiteral("prova"), remembered.isEmpty() ? QStringLiteral("/nessuna/cartella") : remembered);
        QCOMPARE(qv::startFolder({.purpose = QStringLiteral("prova"), .folder = asked}), expected);
    }

    // Listing reads names only: no file is opened to guess its type, and the archive's files
    // are not in the list even when the user walks into their folder.
    void listingOpensNoFile()
    {
        for (const QString& folder : {m_elsewhere, m_data.path(), DataFolder::archiveFolder()}) {
            FileDialog dialog(nullptr, FileDialog::Kind::Open, {.purpose = QStringLiteral("prova"), .title = QStringLiteral("Apri")});
            auto* files = dialog.findChild<QFileSystemModel*>();
            QVERIFY(files);
            QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
            OpenWatch watch({folder});
            dialog.setDirectory(folder);
            dialog.show();
            QTRY_VERIFY(loaded.count() > 0);
            // The type texts come from the model's worker once it has looked at every file.
            const QDir dir(folder);
            for (const QString& name : dir.entryList(QDir::Files))
                QTRY_VERIFY2(!files->type(files->index(dir.filePath(name))).isEmpty(), qPrintable(name));
            QCOMPARE(watch.opened(), QStringList());
            const QStringList names = listed(dialog);
            for (const char* hidden : {"bancadati.db", "bancadati.db-wal", "comuni.db", "archivio"})
                QVERIFY2(!names.contains(hidden), qPrintable(names.join(", ")));
            if (folder == m_elsewhere)
                QCOMPARE(names, QStringList({"dati.db", "foto.jpg", "senza_estensione"}));
        }
    }

    void archiveFilesAreRefused()
    {
        for (const auto kind : {FileDialog::Kind::Open, FileDialog::Kind::Save}) {
            for (const QString& path : {DataFolder::databaseFile(), m_data.filePath(QStringLiteral("comuni.db"))}) {
                FileDialog dialog(nullptr, kind, {.purpose = QStringLiteral("rifiuto"), .title = QStringLiteral("Apri")});
                const int shown = int(m_messages.shown.size());
                dialog.selectFile(path);
                dialog.accept();
                QCOMPARE(int(m_messages.shown.size()), shown + 1);
                QVERIFY2(m_messages.lastText().contains(QStringLiteral("fa parte dell'archivio di Quarvello")), qPrintable(m_messages.lastText()));
                QVERIFY(dialog.result() != QDialog::Accepted);
                QCOMPARE(dialog.chosen(), QString());
            }
        }
    }

    void theFolderIsRememberedPerPurpose()
    {
        FileDialog dialog(nullptr, FileDialog::Kind::Open, {.purpose = QStringLiteral("foto"), .title = QStringLiteral("Foto")});
        dialog.setDirectory(m_elsewhere);
        dialog.selectFile(m_elsewhere + QStringLiteral("/foto.jpg"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen(), m_elsewhere + QStringLiteral("/foto.jpg"));
        QCOMPARE(qv::startFolder({.purpose = QStringLiteral("foto")}), m_elsewhere);
        QCOMPARE(qv::startFolder({.purpose = QStringLiteral("logo")}), m_docs);
    }
};

QTEST_MAIN(TestFileDialogs)
#include "test_filedialogs.moc"
