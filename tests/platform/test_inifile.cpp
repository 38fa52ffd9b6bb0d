// quarvello.ini: reading and writing keys of sections, and the remembered column widths
// of the grids read back from it.

#include "frame/columnlayout.h"
#include "platform/datafolder.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void missingFileReadsEmptyAndIsCreated();
    void writingKeepsTheRestOfTheFile();
    void readsAHandWrittenFile();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void columnWidthsRoundTrip();
    void savedWidths_data();
    void savedWidths();

private:
    QTemporaryDir m_dir;
    QString iniPath() const { return DataFolder::file(QStringLiteral("quarvello.ini")); }
};

void TestIniFile::init()
{
    DataFolder::set(m_dir.path());
    QDir(iniPath()).removeRecursively(); // left by a failed run of failedWriteChangesNothing
    QFile::remove(iniPath());
}

void TestIniFile::missingFileReadsEmptyAndIsCreated()
{
    QCOMPARE(LEGGI_INI(QStringLiteral("DBGridlav"), QStringLiteral("COLONNE")), QString());
    QVERIFY(!QFile::exists(iniPath()));
    QVERIFY(SCRIVI_INI(QStringLiteral("DBGridlav"), QStringLiteral("COLONNE"), QStringLiteral("3")));
    QCOMPARE(readFile(iniPath()), QByteArray("[DBGridlav]\nCOLONNE=3\n"));
    QCOMPARE(LEGGI_INI(QStringLiteral("DBGridlav"), QStringLiteral("COLONNE")), QStringLiteral("3"));
    // The reader hands back at most 79 characters.
    QVERIFY(SCRIVI_INI(QStringLiteral("DBGridlav"), QStringLiteral("NOTE"), QString(100, u'x')));
    QCOMPARE(LEGGI_INI(QStringLiteral("DBGridlav"), QStringLiteral("NOTE")), QString(79, u'x'));
}

void TestIniFile::writingKeepsTheRestOfTheFile()
{
    writeFile(iniPath(), "; larghezze\n[A]\nCOL0=10\n\n[B]\nCOL0=20\n");
    QVERIFY(SCRIVI_INI(QStringLiteral("a"), QStringLiteral("col0"), QStringLiteral("11")));  // names ignore case
    QVERIFY(SCRIVI_INI(QStringLiteral("A"), QStringLiteral("COL1"), QStringLiteral("12")));
    QVERIFY(SCRIVI_INI(QStringLiteral("C"), QStringLiteral("COL0"), QStringLiteral("30")));
    QCOMPARE(readFile(iniPath()),
             QByteArray("; larghezze\n[A]\ncol0=11\nCOL1=12\n\n[B]\nCOL0=20\n\n[C]\nCOL0=30\n"));
}

void TestIniFile::readsAHandWrittenFile()
{
    writeFile(iniPath(), "\xEF\xBB\xBF[Grid]\r\n  COL0 = 150 \r\nCOL1=\"abc\"\r\n;COL2=9\r\n[Altra]\r\nCOL2=7\r\n");
    const IniFile ini(iniPath());
    QCOMPARE(ini.value(QStringLiteral("grid"), QStringLiteral("COL0")), QStringLiteral("150"));
    QCOMPARE(ini.value(QStringLiteral("Grid"), QStringLiteral("COL1")), QStringLiteral("abc"));
    QCOMPARE(ini.value(QStringLiteral("Grid"), QStringLiteral("COL2")), QString());  // other section, comment
    QVERIFY(!ini.contains(QStringLiteral("Nessuna"), QStringLiteral("COL0")));
}

// A write that cannot happen says so and leaves every file as it was. Both causes fail for
// every user, root included.
void TestIniFile::failedWriteChangesNothing_data()
{
    QTest::addColumn<bool>("iniIsAFolder");
    // the file exists but cannot be read as a file: its lines must not be lost
    QTest::newRow("quarvello.ini is a folder") << true;
    // the data folder is a regular file: nothing can be created under it
    QTest::newRow("folder that is a file") << false;
}

void TestIniFile::failedWriteChangesNothing()
{
    QFETCH(bool, iniIsAFolder);
    QTemporaryDir other;
    QString path;
    QString witness; // a file whose bytes must not change
    if (iniIsAFolder) {
        path = iniPath();
        QVERIFY(QDir().mkpath(path));
        witness = path + QStringLiteral("/dentro.txt");
    } else {
        witness = other.filePath(QStringLiteral("non_cartella"));
        path = witness + QStringLiteral("/quarvello.ini");
    }
    writeFile(witness, "[A]\nCOL0=10\n");

    IniFile ini(path);
    QCOMPARE(ini.value(QStringLiteral("A"), QStringLiteral("COL0")), QString());
    ini.setValue(QStringLiteral("A"), QStringLiteral("COL1"), QStringLiteral("5"));
    QVERIFY(!ini.save());
    if (iniIsAFolder)
        QVERIFY(!SCRIVI_INI(QStringLiteral("A"), QStringLiteral("COL1"), QStringLiteral("5")));
    QCOMPARE(readFile(witness), QByteArray("[A]\nCOL0=10\n"));
    QCOMPARE(QDir(QFileInfo(witness).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(witness).fileName()});
    QDir(iniPath()).removeRecursively();
}

void TestIniFile::columnWidthsRoundTrip()
{
    IniFile ini(iniPath());
    saveColumnWidths(ini, QStringLiteral("DBGrid1_conti"), {80, 200, -1, 45, 60});
    QVERIFY(ini.save());
    QCOMPARE(LEGGI_INI(QStringLiteral("DBGrid1_conti"), QStringLiteral("COLONNE")), QStringLiteral("5"));
    QCOMPARE(LEGGI_INI(QStringLiteral("DBGrid1_conti"), QStringLiteral("COL2")), QString());  // hidden column

    // The same grid, now with 7 columns: the two new ones keep their design widths (-1).
    const IniFile again(iniPath());
    QCOMPARE(savedColumnWidths(again, QStringLiteral("DBGrid1_conti"), 7), (QList<int>{80, 200, -1, 45, 60, -1, -1}));
    // And with 3: the saved widths of the columns it no longer has are ignored.
    QCOMPARE(savedColumnWidths(again, QStringLiteral("DBGrid1_conti"), 3), (QList<int>{80, 200, -1}));
}

// Damaged sections: whatever is not a usable width leaves the column as designed.
void TestIniFile::savedWidths_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<int>>("widths");

    const QList<int> none{-1, -1, -1};
    QTest::newRow("no file") << QByteArray() << none;
    QTest::newRow("no COLONNE") << QByteArray("[G]\nCOL0=50\n") << none;
    QTest::newRow("COLONNE not a number") << QByteArray("[G]\nCOLONNE=tre\nCOL0=50\n") << none;
    QTest::newRow("COLONNE zero") << QByteArray("[G]\nCOLONNE=0\nCOL0=50\n") << none;
    QTest::newRow("damaged widths")
        << QByteArray("[G]\nCOLONNE=3\nCOL0=abc\nCOL1=-20\nCOL2=99999999\n") << none;
    QTest::newRow("some widths") << QByteArray("[G]\nCOLONNE=3\nCOL0=70\nCOL1=\nCOL2=12,5\n")
                                 << QList<int>{70, -1, -1};
    QTest::newRow("COLONNE larger than the grid") << QByteArray("[G]\nCOLONNE=1000000\nCOL2=33\n")
                                                  << QList<int>{-1, -1, 33};
    QTest::newRow("only the columns written") << QByteArray("[G]\nCOLONNE=1\nCOL0=40\nCOL1=41\n")
                                              << QList<int>{40, -1, -1};
}

void TestIniFile::savedWidths()
{
    QFETCH(QByteArray, file);
    QFETCH(QList<int>, widths);
    if (!file.isEmpty())
        writeFile(iniPath(), file);
    QCOMPARE(savedColumnWidths(IniFile(iniPath()), QStringLiteral("G"), 3), widths);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
