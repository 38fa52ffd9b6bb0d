// The scanner through SANE's "test" backend: a virtual device configured by test.conf in a
// folder named by SANE_CONFIG_DIR. The pictures it sends (solid black or white, in grey,
// colour, line art, 16 bits, three passes, unknown height) must arrive as the same picture.

#include "platform/scanner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// Writes the configuration of the test backend: two devices, 80 x 100 mm, and the lines given.
bool configure(const QString& dir, const QStringList& lines)
{
    QFile dll(dir + QStringLiteral("/dll.conf"));
    QFile conf(dir + QStringLiteral("/test.conf"));
    if (!dll.open(QIODevice::WriteOnly | QIODevice::Truncate) || !conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    dll.write("test\n");
    QStringList all = {QStringLiteral("number_of_devices 2"), QStringLiteral("resolution 50"),
                       QStringLiteral("tl_x 0.0"), QStringLiteral("tl_y 0.0"),
                       QStringLiteral("br_x 80.0"), QStringLiteral("br_y 100.0")};
    all += lines;
    conf.write(all.join(QLatin1Char('\n')).toUtf8() + '\n');
    return true;
}

} // namespace

class TestScanner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listsTheSources();
    void picture_data();
    void picture();
    void formatFollowsTheSuffix();
    void failureWritesNothing_data();
    void failureWritesNothing();
    void stoppingAScanNeverHangs();

private:
    QTemporaryDir m_config;
    QTemporaryDir m_out;
};

void TestScanner::initTestCase()
{
    QVERIFY(m_config.isValid());
    qputenv("SANE_CONFIG_DIR", m_config.path().toLocal8Bit());
    QVERIFY(configure(m_config.path(), {}));
    QString error;
    const QList<ScannerSource> list = SaneScanner().sources(&error);
    if (list.isEmpty())
        QSKIP(qPrintable(QStringLiteral("SANE's test backend is not available here (libsane1 installs it): ") + error));
}

void TestScanner::listsTheSources()
{
    QVERIFY(configure(m_config.path(), {}));
    const QList<ScannerSource> list = SaneScanner().sources();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].name, QStringLiteral("test:0"));
    QCOMPARE(list[1].name, QStringLiteral("test:1"));
    QVERIFY(list[0].label().endsWith(QStringLiteral("(test:0)")));
}

void TestScanner::picture_data()
{
    QTest::addColumn<QStringList>("conf");
    QTest::addColumn<QString>("mode");       // what the scanner asks for; empty: test.conf decides
    QTest::addColumn<QRgb>("colour");        // every pixel
    QTest::addColumn<bool>("grey");          // the file holds a grey image

    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    QTest::newRow("grey 8 bits, black") << QStringList{"mode Gray", "depth 8", "test-picture \"Solid black\""} << QString() << black << true;
    QTest::newRow("grey 8 bits, white") << QStringList{"mode Gray", "depth 8", "test-picture \"Solid white\""} << QString() << white << true;
    QTest::newRow("line art: 1 is black") << QStringList{"mode Gray", "depth 1", "test-picture \"Solid black\""} << QString() << black << true;
    QTest::newRow("line art: 0 is white") << QStringList{"mode Gray", "depth 1", "test-picture \"Solid white\""} << QString() << white << true;
    QTest::newRow("grey 16 bits") << QStringList{"mode Gray", "depth 16", "test-picture \"Solid white\""} << QString() << white << true;
    QTest::newRow("colour asked of a grey device") << QStringList{"mode Gray", "depth 8", "test-picture \"Solid white\""} << QStringLiteral("Color") << white << false;
    QTest::newRow("colour 16 bits") << QStringList{"mode Color", "depth 16", "test-picture \"Solid white\""} << QString() << white << false;
    QTest::newRow("three passes") << QStringList{"mode Color", "depth 8", "three-pass true", "test-picture \"Solid white\""} << QString() << white << false;
    QTest::newRow("unknown height (hand scanner)") << QStringList{"mode Gray", "depth 8", "hand-scanner true", "test-picture \"Solid white\""} << QString() << white << true;
    QTest::newRow("padded lines") << QStringList{"mode Color", "depth 8", "ppl-loss 7", "test-picture \"Solid white\""} << QString() << white << false;
}

void TestScanner::picture()
{
    QFETCH(QStringList, conf);
    QFETCH(QString, mode);
    QFETCH(QRgb, colour);
    QFETCH(bool, grey);
    QVERIFY(configure(m_config.path(), conf));

    SaneScanner s({mode, 0});
    const QString path = m_out.filePath(QStringLiteral("scan.png"));
    QFile::remove(path);
    QList<int> steps;
    QString error;
    QVERIFY2(s.acquire(QStringLiteral("test:0"), path, &error, [&](int p) { steps << p; return true; }), qPrintable(error));
    QVERIFY(!steps.isEmpty());

    QImage img(path);
    QVERIFY(!img.isNull());
    // 80 mm at 50 dpi is 157 pixels; a hand scanner is 11 cm wide.
    QVERIFY2(img.width() >= 150 && img.width() <= 220, qPrintable(QString::number(img.width())));
    QVERIFY(img.height() > 100);
    QCOMPARE(img.format() == QImage::Format_Grayscale8, grey);
    for (const QPoint pt : {QPoint(0, 0), QPoint(img.width() / 2, img.height() / 2), QPoint(img.width() - 1, img.height() - 1)})
        QCOMPARE(img.pixel(pt), colour);
}

void TestScanner::formatFollowsTheSuffix()
{
    QCOMPARE(scanFileFormat(QStringLiteral("/x/NomeFile.jpg")), QByteArray("JPEG"));
    QCOMPARE(scanFileFormat(QStringLiteral("/x/a.JPEG")), QByteArray("JPEG"));
    QCOMPARE(scanFileFormat(QStringLiteral("/x/a.PNG")), QByteArray("PNG"));
    QCOMPARE(scanFileFormat(QStringLiteral("/x/a.bmp")), QByteArray("BMP"));
    QCOMPARE(scanFileFormat(QStringLiteral("/x/senza_estensione")), QByteArray("JPEG"));

    // 150 dpi in colour (the program's settings): 80 mm is about 472 pixels.
    QVERIFY(configure(m_config.path(), {"mode Gray", "test-picture \"Color pattern\""}));
    const QString path = m_out.filePath(QStringLiteral("NomeFile.jpg"));
    QString error;
    QVERIFY2(SaneScanner().acquire(QStringLiteral("test:1"), path, &error), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(3), QByteArray("\xFF\xD8\xFF"));   // a JPEG file
    const QImage img(path);
    QVERIFY(img.format() != QImage::Format_Grayscale8);
    QVERIFY(qAbs(img.width() - 472) <= 2);
}

void TestScanner::failureWritesNothing_data()
{
    QTest::addColumn<QStringList>("conf");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("error");

    QTest::newRow("paper jam") << QStringList{"read-status-code \"SANE_STATUS_JAMMED\""} << QStringLiteral("test:0")
                               << false << QStringLiteral("Acquisizione non riuscita: carta inceppata");
    QTest::newRow("unknown source") << QStringList{} << QStringLiteral("nessuno:0") << false
                                    << QStringLiteral("Impossibile aprire lo scanner nessuno:0: ");
    QTest::newRow("cancelled") << QStringList{} << QStringLiteral("test:0") << true << QStringLiteral("Acquisizione annullata");
}

void TestScanner::failureWritesNothing()
{
    QFETCH(QStringList, conf);
    QFETCH(QString, source);
    QFETCH(bool, cancel);
    QFETCH(QString, error);
    QVERIFY(configure(m_config.path(), conf));

    // An existing file stays as it was, and no other file appears.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("esistente.png"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("prima");
    }
    QString shown;
    QVERIFY(!SaneScanner().acquire(source, path, &shown, [&](int) { return !cancel; }));
    QVERIFY2(shown.startsWith(error), qPrintable(shown));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("prima"));
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("esistente.png")});
}

// The backend stops its reader thread when a scan stops early; stopped at the wrong moment the
// thread used to die holding the allocator's lock, and the next stop hung for ever. Stops come
// here after each of the first chunks, by the user and by a paper jam, one after the other.
void TestScanner::stoppingAScanNeverHangs()
{
    const QString path = m_out.filePath(QStringLiteral("fermata.png"));
    for (int round = 0; round < 24; ++round) {
        const bool jam = round % 4 == 3;
        QVERIFY(configure(m_config.path(), jam ? QStringList{"read-status-code \"SANE_STATUS_JAMMED\""} : QStringList{}));
        int chunks = 0;
        QString error;
        QVERIFY(!SaneScanner().acquire(QStringLiteral("test:0"), path, &error,
                                       [&](int) { return ++chunks <= round % 3; }));
        QVERIFY2(error.startsWith(jam ? QStringLiteral("Acquisizione non riuscita") : QStringLiteral("Acquisizione annullata")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(path));
    }
}

QTEST_GUILESS_MAIN(TestScanner)
#include "test_scanner.moc"
