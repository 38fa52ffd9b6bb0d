// The PDF file of a print: its offered name (kind, number, date; a quote by its name, with no
// character that could name another folder), and the write that leaves an older file whole when
// it fails.

#include "platform/drawing/recordingsurface.h"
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
        QTest::addColumn<QString>("name");
        QTest::newRow("invoice") << int(PrintKind::Fattura) << qint64(42) << QString() << "Fattura 42 del 14-03-2026.pdf";
        QTest::newRow("receipt") << int(PrintKind::Ricevuta) << qint64(7) << QString() << "Ricevuta fiscale 7 del 14-03-2026.pdf";
        QTest::newRow("note") << int(PrintKind::Ddt) << qint64(3) << QString() << "DdT 3 del 14-03-2026.pdf";
        QTest::newRow("quote") << int(PrintKind::Preventivo) << qint64(0) << QStringLiteral(" Caldaia D'Amico ")
                               << "Preventivo Caldaia D'Amico del 14-03-2026.pdf";
        QTest::newRow("quote with folders") << int(PrintKind::Preventivo) << qint64(0) << QStringLiteral("../../etc/x")
                                            << "Preventivo ..-..-etc-x del 14-03-2026.pdf";
    }
    void offeredNames()
    {
        QFETCH(int, kind);
        QFETCH(qint64, number);
        QFETCH(QString, quote);
        QFETCH(QString, name);
        const QString offered = pdfFileName(PrintKind(kind), number, quote, QDate(2026, 3, 14));
        QCOMPARE(offered, name);
        QVERIFY(!offered.contains(u'/'));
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
            QVERIFY2(error.startsWith(QStringLiteral("Impossibile salvare il file PDF: il file esistente è in sola lettura")),
                     qPrintable(error));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
            f.close();
        }
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("cartella.pdf")));
        error = savePdf(rec.pages(), dir.filePath(QStringLiteral("cartella.pdf")));
        QVERIFY2(error.startsWith(QStringLiteral("Impossibile salvare il file PDF: il nome indica una cartella")),
                 qPrintable(error));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("fattura.pdf")});

        error = savePdf(rec.pages(), dir.filePath(QStringLiteral("manca/x.pdf")));
        QVERIFY(error.startsWith(QStringLiteral("Impossibile salvare il file PDF: la cartella non esiste")));
        QVERIFY(savePdf({}, dir.filePath(QStringLiteral("vuoto.pdf"))).contains(QStringLiteral("nessuna pagina")));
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
