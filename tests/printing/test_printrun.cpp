// The PDF file of a print: its offered name (kind, number, date; a quote by its name, with no
// character that could name another folder; a duplicate's own), the folder it is offered in, and
// the write that leaves an older file whole when it fails.

#include "platform/drawing/recordingsurface.h"
#include "platform/datafolder.h"
#include "platform/drawing/pdffile.h"
#include "printing/printrun.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace qv;

class TestPrintRun : public QObject {
    Q_OBJECT
private slots:
    void offeredNames_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("name");
        QTest::newRow("invoice") << int(DocumentKind::Fattura) << qint64(42) << QString() << false
                                 << "Fattura 42 del 14-03-2026.pdf";
        QTest::newRow("invoice's duplicate") << int(DocumentKind::Fattura) << qint64(42) << QString() << true
                                             << "Duplicato Fattura 42 del 14-03-2026.pdf";
        QTest::newRow("receipt") << int(DocumentKind::Ricevuta) << qint64(7) << QString() << false
                                 << "Ricevuta fiscale 7 del 14-03-2026.pdf";
        QTest::newRow("note") << int(DocumentKind::Ddt) << qint64(3) << QString() << false << "DdT 3 del 14-03-2026.pdf";
        QTest::newRow("quote") << int(DocumentKind::Preventivo) << qint64(0) << QStringLiteral(" Caldaia D'Amico ") << false
                               << "Preventivo Caldaia D'Amico del 14-03-2026.pdf";
        QTest::newRow("quote with folders") << int(DocumentKind::Preventivo) << qint64(0) << QStringLiteral("../../etc/x")
                                            << false << "Preventivo ..-..-etc-x del 14-03-2026.pdf";
    }
    void offeredNames()
    {
        QFETCH(int, kind);
        QFETCH(qint64, number);
        QFETCH(QString, quote);
        QFETCH(bool, duplicate);
        QFETCH(QString, name);
        const QString offered = pdfFileName(DocumentKind(kind), number, quote, QDate(2026, 3, 14), duplicate);
        QCOMPARE(offered, name);
        QVERIFY(!offered.contains(u'/'));
    }

    // The folder a PDF is offered in: the documents folder (made when missing), then the folder
    // last chosen; never the data folder or one inside it, and no folder that is gone.
    void offeredFolder()
    {
        QTemporaryDir home;
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        const QDir h(home.path());
        QVERIFY(h.mkpath(QStringLiteral("dati/foto")) && h.mkpath(QStringLiteral("altrove")));
        DataFolder::set(h.filePath(QStringLiteral("dati")));

        const QString documents = h.filePath(QStringLiteral("Documents"));
        QCOMPARE(offeredPdfPath(QStringLiteral("x.pdf")), documents + QStringLiteral("/x.pdf"));
        QVERIFY(QFileInfo(documents).isDir());

        rememberPdfFolder(h.filePath(QStringLiteral("altrove/a.pdf")));
        QCOMPARE(offeredPdfPath(QStringLiteral("x.pdf")), h.filePath(QStringLiteral("altrove/x.pdf")));
        rememberPdfFolder(h.filePath(QStringLiteral("dati/foto/a.pdf")));
        QCOMPARE(offeredPdfPath(QStringLiteral("x.pdf")), h.filePath(QStringLiteral("altrove/x.pdf")));
        QVERIFY(QDir(h.filePath(QStringLiteral("altrove"))).removeRecursively());
        QCOMPARE(offeredPdfPath(QStringLiteral("x.pdf")), documents + QStringLiteral("/x.pdf"));

        // Data kept in the documents folder: the home folder is offered.
        DataFolder::set(documents);
        QCOMPARE(offeredPdfPath(QStringLiteral("x.pdf")), h.filePath(QStringLiteral("x.pdf")));

        qputenv("HOME", oldHome);
        if (!oldConfig.isEmpty())
            qputenv("XDG_CONFIG_HOME", oldConfig);
    }

    void failedWriteKeepsTheOldFile()
    {
        QTemporaryDir dir;
        RecordingSurface rec;
        rec.textAt(10, 10, QStringLiteral("Fattura"));
        rec.endDocument();

        const QString file = dir.filePath(QStringLiteral("fattura.pdf"));
        QVERIFY(savePdf(rec.pages(), file).isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        f.close();

        // Overwritten in place; no temporary file left behind.
        QVERIFY(savePdf(rec.pages(), file).isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fattura.pdf")});

        // A file that cannot be replaced: refused with its cause, the old file byte-identical.
        // (Root writes through permissions: there the check is a folder in the file's place.)
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QString error;
        if (::geteuid() != 0) {
            QFile::setPermissions(file, QFile::ReadOwner);
            error = savePdf(rec.pages(), file);
            QVERIFY2(error.startsWith(QStringLiteral("File in sola lettura: impossibile salvare il file PDF.")),
                     qPrintable(error));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            f.close();
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cartella.pdf")));
        error = savePdf(rec.pages(), dir.filePath(QStringLiteral("cartella.pdf")));
        QVERIFY2(error.startsWith(QStringLiteral("Il nome indica una cartella: impossibile salvare il file PDF.")),
                 qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fattura.pdf")});

        error = savePdf(rec.pages(), dir.filePath(QStringLiteral("manca/x.pdf")));
        QVERIFY(error.startsWith(QStringLiteral("Cartella inesistente: impossibile salvare il file PDF.")));
        QVERIFY(savePdf({}, dir.filePath(QStringLiteral("vuoto.pdf"))).startsWith(QStringLiteral("Nessuna pagina")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("vuoto.pdf"))));
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestPrintRun t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_printrun.moc"
