// The print font file: its four lines read and written, the size rounded to whole points, a
// damaged or missing file that keeps the font in effect and is reported once.

#include "printing/printfonts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A QVERIFY or QCOMPARE that fails here returns only from this helper, not from the calling
    // test.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, so a later comparison fails instead of
    // the test crashing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A font as the file holds it: whole points, no underline.
PrintFont font(const QString& name, int points, bool italic, bool bold)
{
    PrintFont f;
    f.name = name;
    f.points = points;
    f.italic = italic;
    f.bold = bold;
    return f;
}

} // namespace

class TestPrintFonts : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void writtenFileReadsBack();
    void loaderKeepsTheFontInEffect();
    void failedWriteKeepsTheOldFile();
};

void TestPrintFonts::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("bold");
    // The format is four lines: the name in double quotes, the size, then the italic and bold
    // flags as #TRUE# or #FALSE#. Both CRLF and LF are accepted, and the last newline is optional.
    QTest::newRow("crlf") << QByteArray("\"Arial\"\r\n10\r\n#FALSE#\r\n#TRUE#\r\n") << true << "Arial" << 10 << false << true;
    QTest::newRow("lf, no last newline") << QByteArray("\"Times New Roman\"\n12\n#TRUE#\n#FALSE#") << true
                                         << "Times New Roman" << 12 << true << false;
    // Sizes are rounded half to even: 10.5 gives 10, 11.5 gives 12, and 8.25 gives 8.
    QTest::newRow("half to even down") << QByteArray("\"A\"\r\n10.5\r\n#FALSE#\r\n#FALSE#\r\n") << true << "A" << 10 << false << false;
    QTest::newRow("half to even up") << QByteArray("\"A\"\r\n11.5\r\n#FALSE#\r\n#FALSE#\r\n") << true << "A" << 12 << false << false;
    QTest::newRow("fraction down") << QByteArray("\"A\"\r\n8.25\r\n#FALSE#\r\n#FALSE#\r\n") << true << "A" << 8 << false << false;
    // An empty name and a size of 0 are still valid here; the loader swaps them for Courier New 10
    // later, as checked near the end of loaderKeepsTheFontInEffect.
    QTest::newRow("empty name, size 0") << QByteArray("\"\"\r\n0\r\n#FALSE#\r\n#FALSE#\r\n") << true << "" << 0 << false << false;
    // Only a dot is accepted as the decimal separator.
    QTest::newRow("comma decimal") << QByteArray("\"A\"\r\n10,5\r\n#FALSE#\r\n#FALSE#\r\n") << false << "" << 0 << false << false;
    QTest::newRow("negative size") << QByteArray("\"A\"\r\n-4\r\n#FALSE#\r\n#FALSE#\r\n") << false << "" << 0 << false << false;
    QTest::newRow("no quotes") << QByteArray("Arial\r\n10\r\n#FALSE#\r\n#FALSE#\r\n") << false << "" << 0 << false << false;
    QTest::newRow("bad flag") << QByteArray("\"A\"\r\n10\r\nFALSE\r\n#FALSE#\r\n") << false << "" << 0 << false << false;
    // Exactly four lines are required.
    QTest::newRow("three lines") << QByteArray("\"A\"\r\n10\r\n#FALSE#\r\n") << false << "" << 0 << false << false;
    QTest::newRow("empty") << QByteArray() << false << "" << 0 << false << false;
}

void TestPrintFonts::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QString problem;
    const std::optional<PrintFont> f = parsePrintFont(text, &problem);
    QCOMPARE(f.has_value(), valid);
    if (!valid) {
        // Every rejection must set a non-empty problem text, which the loader uses for its notice.
        QVERIFY(!problem.isEmpty());
        return;
    }
    QFETCH(QString, name);
    QFETCH(int, points);
    QFETCH(bool, italic);
    QFETCH(bool, bold);
    QCOMPARE(*f, font(name, points, italic, bold));
}

void TestPrintFonts::writtenFileReadsBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kPrintFontFile));
    const PrintFont courier = font(QStringLiteral("Courier New"), 11, true, false);
    // An empty string means the write succeeded.
    QCOMPARE(writePrintFont(path, courier), QString());
    // The writer always uses CRLF and ends with a newline, even though the parser also accepts LF.
    QCOMPARE(readFile(path), QByteArray("\"Courier New\"\r\n11\r\n#TRUE#\r\n#FALSE#\r\n"));
    PrintFontLoader loader;
    const PrintFontLoader::Result r = loader.load(path);
    QVERIFY(r.fromFile);
    QCOMPARE(r.font, courier);
    QVERIFY(r.notice.isEmpty());
}

void TestPrintFonts::loaderKeepsTheFontInEffect()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(kPrintFontFile));
    const PrintFont fallback = font(QStringLiteral("Courier New"), 10, false, false);
    // One loader is used for every step, because what it has already read and reported lives in
    // the loader and carries from one load to the next.
    PrintFontLoader loader;

    // No file ever read: the fallback, reported the first time only.
    PrintFontLoader::Result r = loader.load(path);
    QVERIFY(!r.fromFile);
    QCOMPARE(r.font, fallback);
    // The first notice names the file and the fallback font it falls back to.
    QVERIFY(r.notice.contains(QStringLiteral("caratteri.cfg")));
    QVERIFY(r.notice.contains(QStringLiteral("Courier New 10")));
    QVERIFY(loader.load(path).notice.isEmpty());

    // A good file, then the same file damaged: the font read before stays, the damage is not
    // reported again for a file already reported.
    writeFile(path, "\"Arial\"\r\n9\r\n#FALSE#\r\n#TRUE#\r\n");
    QCOMPARE(loader.load(path).font, font(QStringLiteral("Arial"), 9, false, true));
    // "nove" is not a number, so the second line fails to parse.
    writeFile(path, "\"Arial\"\r\nnove\r\n#FALSE#\r\n#TRUE#\r\n");
    r = loader.load(path);
    // fromFile is false even though the font it returns was read from a file earlier.
    QVERIFY(!r.fromFile);
    QCOMPARE(r.font, font(QStringLiteral("Arial"), 9, false, true));
    QVERIFY(r.notice.isEmpty());

    // Another file damaged is reported once, naming its line; the font in effect stays.
    const QString orders = dir.filePath(QString::fromLatin1(kOrderFontFile));
    writeFile(orders, "\"Arial\"\r\nnove\r\n#FALSE#\r\n#TRUE#\r\n");
    r = loader.load(orders);
    QVERIFY2(r.notice.contains(QStringLiteral("carat_ordini.cfg: riga 2")), qPrintable(r.notice));
    QCOMPARE(r.font.name, QStringLiteral("Arial"));

    // An empty name and a size of 0 read from a file print as Courier New 10.
    writeFile(path, "\"\"\r\n0\r\n#TRUE#\r\n#FALSE#\r\n");
    // Only the name and size are replaced; the italic flag read from the file is kept.
    QCOMPARE(loader.load(path).font, font(QStringLiteral("Courier New"), 10, true, false));
}

void TestPrintFonts::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    // A folder that does not exist.
    QVERIFY(!writePrintFont(dir.filePath(QStringLiteral("manca/caratteri.cfg")), font(QStringLiteral("Arial"), 10, false, false)).isEmpty());

    const QString path = dir.filePath(QString::fromLatin1(kPrintFontFile));
    const QByteArray old("\"Arial\"\r\n9\r\n#FALSE#\r\n#FALSE#\r\n");
    writeFile(path, old);
    // Taking write permission away from the folder makes replacing the file there fail.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    // The probe finds users who write through permissions, for whom the failure cannot be
    // produced.
    const bool canStillWrite = QFile(dir.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
    if (canStillWrite) {
        // Permissions are restored before skipping so that QTemporaryDir can delete the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QSKIP("the folder stays writable for this user (root)");
    }
    const QString error = writePrintFont(path, font(QStringLiteral("Verdana"), 12, false, false));
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // folder undeletable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(error.contains(QStringLiteral("impossibile salvare i caratteri di stampa")), qPrintable(error));
    // The failed write must leave the old file byte-for-byte as it was.
    QCOMPARE(readFile(path), old);
}

QTEST_GUILESS_MAIN(TestPrintFonts)
#include "test_printfonts.moc"
