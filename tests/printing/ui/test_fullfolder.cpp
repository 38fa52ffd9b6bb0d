// Every PDF the program writes, into a folder whose disk fills up while it writes: the writer of
// the document windows, the labels run and the print preview's "Salva PDF". A file that does not
// fit is refused with "Disco pieno" first, the older file stays byte for byte and no temporary
// file is left; one that fits is written whole.

#include "communication/labels.h"
#include "printing/printrun.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/ui/printpreviewwindow.h"
#include "support/fullfolder.h"
#include "support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

using namespace qv;
using namespace qv::test;

namespace {

enum class Writer { Document, Labels, Preview };

// One page with a picture of noise, which no compression shrinks: several hundred kilobytes.
QList<RecordedPage> heavyPages()
{
    QImage noise(600, 600, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    RecordingSurface rec;
    rec.textAt(10, 10, QStringLiteral("Fattura n. 42"));
    rec.picture(noise, 10, 20, 190, 190);
    rec.endDocument();
    return rec.pages();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestFullFolder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<Fixture>();
        Database& db = m_fixture->db();
        Transaction t(db);
        for (int i = 1; i <= 6000; ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PROV) "
                                           "VALUES (?, ?, 'Mario', 'Via Roma 1', '20100', 'Milano', 'MI')"),
                            {QStringLiteral("C%1").arg(i), QStringLiteral("Cliente%1").arg(i)}));
        QVERIFY(t.commit());
        m_pages = heavyPages();
    }
    void cleanupTestCase() { m_fixture.reset(); }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("freeKb");
        const std::pair<const char*, Writer> writers[] = {
            {"document", Writer::Document}, {"labels", Writer::Labels}, {"preview", Writer::Preview}};
        for (const auto& [name, writer] : writers)
            for (int kb : {4, 8, 16, 64, 272, 300, 3072})
                QTest::addRow("%s, %d KB free", name, kb) << int(writer) << kb;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, writer);
        QFETCH(int, freeKb);
        FullFolder disk;
        if (!disk.ok())
            QSKIP(qPrintable(disk.why()));

        // What the file weighs where there is room.
        const qint64 size = referenceSize(Writer(writer));
        QVERIFY2(size > 300 * 1024, qPrintable(QString::number(size)));

        const QString file = disk.file(QStringLiteral("Fattura 42.pdf"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older PDF");
        }
        QVERIFY(disk.leaveFree(qint64(freeKb) * 1024));
        const QString error = write(Writer(writer), file);
        if (qint64(freeKb) * 1024 < size) {
            QVERIFY2(error.startsWith(QStringLiteral("Disco pieno: impossibile salvare il file PDF.\n")), qPrintable(error));
            QVERIFY(error.contains(file));
            QCOMPARE(readAll(file), QByteArray("older PDF"));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(QFileInfo(file).size(), size);
            QVERIFY(readAll(file).trimmed().endsWith("%%EOF"));
        }
        QCOMPARE(disk.files(), QStringList{QStringLiteral("Fattura 42.pdf")});
    }

private:
    // Writes with the writer of the row; empty, or the message the user reads.
    QString write(Writer writer, const QString& file)
    {
        switch (writer) {
        case Writer::Document: return savePdf(m_pages, file);
        case Writer::Labels:
            return writeLabelsPdf(m_fixture->db(), defaultLabelProject(LabelKind::Clienti), QStringLiteral("CLIENTI"), file)
                .error;
        case Writer::Preview: {
            PrintPreviewWindow preview(m_pages);
            m_fixture->messages().clear();
            return preview.saveAsPdf(file) ? QString() : m_fixture->messages().lastText();
        }
        }
        return {};
    }

    qint64 referenceSize(Writer writer)
    {
        auto found = m_sizes.find(writer);
        if (found != m_sizes.end())
            return found->second;
        QTemporaryDir roomy;
        const QString file = roomy.filePath(QStringLiteral("Fattura 42.pdf"));
        const QString error = write(writer, file);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return m_sizes[writer] = QFileInfo(file).size();
    }

    std::unique_ptr<Fixture> m_fixture;
    QList<RecordedPage> m_pages;
    std::map<Writer, qint64> m_sizes;
};

QTEST_MAIN(TestFullFolder)
#include "test_fullfolder.moc"
