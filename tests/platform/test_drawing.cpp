// The drawing surface: positions in millimetres on the recording, the same positions in the
// PDF file and on the printer, the font twins, and the preview window.

#include "platform/drawing/pdffile.h"
#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "platform/ui/pdfdialog.h"
#include "platform/ui/printersurface.h"
#include "platform/ui/printpreviewpage.h"
#include "platform/ui/printpreviewwindow.h"

#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

constexpr double kPtToMm = 25.4 / 72.0;

// One layout drawn on any surface: two pages of one document.
void drawSample(DrawingSurface& s)
{
    s.setFont({QStringLiteral("Arial"), 12, false, false, false});
    s.moveTo(20, 30);
    s.print(QStringLiteral("Prima riga"));     // ends the line: the next one starts at X = 0
    s.print(QStringLiteral("Seconda riga"));
    s.setCurrentX(20);
    s.printText(QStringLiteral("Continua"));    // continues the line
    s.printText(QStringLiteral(" qui"));
    s.setFont({QStringLiteral("Times New Roman"), 16, true, false, false});
    s.textAt(120, 200, QStringLiteral("Totale"));
    s.line(10, 250, 200, 250);
    s.rectangle(10, 260, 100, 280);
    s.newPage();
    s.setFont({QStringLiteral("Courier New"), 9, false, true, false});
    s.textAt(150, 100, QStringLiteral("Pagina due"));
    s.newPage(); // a new page with nothing on it before the end leaves no empty page
    s.endDocument();
}

struct PdfWord {
    int page;
    QString text;
    double xMm;
    double yMm;
};

// The words of a PDF file with the top-left of their boxes in millimetres; the size and the
// number of its pages.
QList<PdfWord> pdfWords(const QString& file, QSizeF* pageSizeMm = nullptr, int* pageCount = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    QList<PdfWord> words;
    int page = -1;
    if (pageCount)
        *pageCount = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            if (pageCount)
                *pageCount = page + 1;
            if (pageSizeMm)
                *pageSizeMm = {m.captured(1).toDouble() * kPtToMm, m.captured(2).toDouble() * kPtToMm};
        } else {
            words << PdfWord{page, m.captured(5), m.captured(3).toDouble() * kPtToMm,
                             m.captured(4).toDouble() * kPtToMm};
        }
    }
    return words;
}

bool dark(const QImage& img, QPointF mm, double dotsPerMm)
{
    const QPoint px = (mm * dotsPerMm).toPoint();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (qGray(img.pixel(px.x() + dx, px.y() + dy)) < 160)
                return true;
    return false;
}

} // namespace

class TestDrawing : public QObject {
    Q_OBJECT

private slots:
    void fontTwins_data();
    void fontTwins();
    void unknownFontKeepsPrevious();
    void recordingKeepsPositions();
    void paperMatchesRecording_data();
    void paperMatchesRecording();
    void previewShowsPagesAndSaves();
};

void TestDrawing::fontTwins_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    QTest::newRow("Courier New") << "courier new" << "Liberation Mono";
    QTest::newRow("Tahoma") << "Tahoma" << "DejaVu Sans";
    QTest::newRow("Verdana") << " Verdana " << "DejaVu Sans";
    QTest::newRow("other names pass") << "DejaVu Serif" << "DejaVu Serif";
}

void TestDrawing::fontTwins()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(printFamily(name), family);
    QVERIFY(printFontKnown(name));
    // The font really drawn is the twin, not a fallback.
    QCOMPARE(QFontInfo(toQFont({name, 10, false, false, false})).family(), family);
}

void TestDrawing::unknownFontKeepsPrevious()
{
    RecordingSurface s;
    QVERIFY(s.setFontName(QStringLiteral("Verdana")));
    QVERIFY(!s.setFontName(QStringLiteral("Nessun Carattere Simile")));
    QVERIFY(!s.setFontName(QString()));
    QCOMPARE(s.font().name, QStringLiteral("Verdana"));
    s.setFontSize(0);
    QCOMPARE(s.font().points, 10.0);
}

void TestDrawing::recordingKeepsPositions()
{
    RecordingSurface s;
    drawSample(s);
    QCOMPARE(s.pages().size(), 2);
    QCOMPARE(s.documentCount(), 1);
    QCOMPARE(s.currentX(), 0.0);
    QCOMPARE(s.currentY(), 0.0);

    const RecordedPage& p1 = s.pages()[0];
    QCOMPARE(p1.size, QSizeF(210, 297));
    QCOMPARE(p1.texts(), QStringList({"Prima riga", "Seconda riga", "Continua", " qui", "Totale"}));

    const PrintFont arial12{QStringLiteral("Arial"), 12, false, false, false};
    const double lineHeight = fontMetricsMm(arial12).lineHeight;
    // 12 points are 4.23 mm; a line is a little more than that whatever the page scale.
    QVERIFY2(lineHeight > 12 * kPtToMm && lineHeight < 1.4 * 12 * kPtToMm, qPrintable(QString::number(lineHeight)));

    const DrawOp* first = p1.findText(QStringLiteral("Prima riga"));
    QCOMPARE(first->p1, QPointF(20, 30));
    QCOMPARE(first->font, arial12);
    const DrawOp* second = p1.findText(QStringLiteral("Seconda riga"));
    QCOMPARE(second->p1, QPointF(0, 30 + lineHeight));
    const DrawOp* cont = p1.findText(QStringLiteral("Continua"));
    QCOMPARE(cont->p1, QPointF(20, 30 + 2 * lineHeight));
    const DrawOp* qui = p1.findText(QStringLiteral(" qui"));
    QCOMPARE(qui->p1, QPointF(20 + textWidthMm(arial12, QStringLiteral("Continua")), cont->y()));
    QVERIFY(qui->x() > 30 && qui->x() < 45);
    const DrawOp* total = p1.findText(QStringLiteral("Totale"));
    QCOMPARE(total->p1, QPointF(120, 200));
    QVERIFY(total->font.bold);
    QCOMPARE(total->font.name, QStringLiteral("Times New Roman"));

    const DrawOp& line = p1.ops[5];
    QCOMPARE(line.kind, DrawOp::Kind::Line);
    QCOMPARE(line.p1, QPointF(10, 250));
    QCOMPARE(line.p2, QPointF(200, 250));
    const DrawOp& rect = p1.ops[6];
    QCOMPARE(rect.kind, DrawOp::Kind::Rectangle);
    QVERIFY(!rect.filled);
    QCOMPARE(rect.p1, QPointF(10, 260));
    QCOMPARE(rect.p2, QPointF(100, 280));

    QCOMPARE(s.pages()[1].texts(), QStringList({"Pagina due"}));
    QCOMPARE(s.pages()[1].ops[0].p1, QPointF(150, 100));

    // After the end of a document the next drawing is a new document.
    s.textAt(10, 10, QStringLiteral("Copia"));
    s.endDocument();
    QCOMPARE(s.pages().size(), 3);
    QCOMPARE(s.pages()[2].document, 1);
    QCOMPARE(s.documentCount(), 2);
}

void TestDrawing::paperMatchesRecording_data()
{
    QTest::addColumn<bool>("printer");
    QTest::newRow("PDF file") << false;
    QTest::newRow("printer") << true;
}

void TestDrawing::paperMatchesRecording()
{
    QFETCH(bool, printer);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pagina.pdf"));
    RecordingSurface recording;
    drawSample(recording);
    if (printer) {
        // The recording replayed on the program's printer, with the printing system's PDF
        // output in place of paper and margins that must not move anything.
        QPrinter& device = systemPrinter();
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(file);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QCOMPARE(PrinterSurface(device).pageSize().toSize(), QSize(210, 297));
        QCOMPARE(printPages(recording.pages()), PrintOutcome::Printed);
    } else {
        const QString error = writePdfFile(file, [](QIODevice& out) {
            PdfSurface surface(out, QStringLiteral("pagina"));
            drawSample(surface);
            surface.endDocument();
            return surface.failed() ? PdfWrite::Failed : PdfWrite::Written;
        });
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    QSizeF pageMm;
    int pageCount = 0;
    const QList<PdfWord> words = pdfWords(file, &pageMm, &pageCount);
    QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
    QCOMPARE(pageMm.toSize(), QSize(210, 297));
    QCOMPARE(pageCount, 2); // no empty third page

    // The first word of every recorded text stands where the recording says, within 1 mm.
    for (int page = 0; page < recording.pages().size(); ++page) {
        for (const DrawOp& op : recording.pages()[page].ops) {
            if (op.kind != DrawOp::Kind::Text)
                continue;
            const QString word = op.text.split(QLatin1Char(' '), Qt::SkipEmptyParts).first();
            auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
                return w.page == page && w.text == word && qAbs(w.yMm - op.y()) < 1.0;
            });
            QVERIFY2(found != words.end(), qPrintable(QStringLiteral("%1 not at y %2").arg(word).arg(op.y())));
            // " qui" begins with a blank: its word starts one blank further on.
            const double x = op.text.startsWith(QLatin1Char(' '))
                                 ? op.x() + textWidthMm(op.font, QStringLiteral(" "))
                                 : op.x();
            QVERIFY2(qAbs(found->xMm - x) < 1.0,
                     qPrintable(QStringLiteral("%1 at x %2, expected %3").arg(word).arg(found->xMm).arg(x)));
        }
    }
}

void TestDrawing::previewShowsPagesAndSaves()
{
    ScriptedMessages messages;
    Messages::setInstance(&messages);
    RecordingSurface recording;
    drawSample(recording);

    PrintPreviewWindow w(recording.pages());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* label = w.findChild<QLabel*>(QStringLiteral("pagina"));
    auto* next = w.findChild<QPushButton*>(QStringLiteral("successiva"));
    auto* previous = w.findChild<QPushButton*>(QStringLiteral("precedente"));
    auto* sheet = w.findChild<PrintPreviewPage*>(QStringLiteral("foglio"));
    QVERIFY(label && next && previous && sheet);
    QCOMPARE(label->text(), QStringLiteral("Pagina 1 di 2"));
    QVERIFY(!previous->isEnabled());

    // The sheet on screen: at 100% the rule at 250 mm and the frame's left side are drawn
    // where they are on paper, and the blank middle of the page stays white.
    w.setZoom(1.0);
    const QImage shot = sheet->grab().toImage();
    const double dotsPerMm = sheet->logicalDpiX() / 25.4;
    QVERIFY(dark(shot, {100, 250}, dotsPerMm));
    QVERIFY(dark(shot, {10, 270}, dotsPerMm));
    QVERIFY(!dark(shot, {100, 150}, dotsPerMm));

    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(w.currentPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("Pagina 2 di 2"));
    QVERIFY(!next->isEnabled());
    QCOMPARE(sheet->page().texts(), QStringList({"Pagina due"}));

    QTemporaryDir dir;
    QVERIFY(w.saveAsPdf(dir.filePath(QStringLiteral("anteprima.pdf"))));
    int pageCount = 0;
    const QList<PdfWord> words = pdfWords(dir.filePath(QStringLiteral("anteprima.pdf")), nullptr, &pageCount);
    QCOMPARE(pageCount, 2);
    QCOMPARE(words.last().text, QStringLiteral("due"));
    QVERIFY(messages.shown.isEmpty());
    QVERIFY(!w.saveAsPdf(dir.filePath(QStringLiteral("manca/anteprima.pdf"))));
    QVERIFY(messages.lastText().startsWith(QStringLiteral("Cartella inesistente: impossibile salvare il file PDF.")));

    // "Salva PDF" offers a name that says what the print is: the one given, else the title of
    // the window the print comes from, with the date.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(dir.path()));
    QString offered;
    setPdfChooser([&](QWidget*, const QString& path) {
        offered = QFileInfo(path).fileName();
        return QString();
    });
    QWidget origin;
    origin.setWindowTitle(QStringLiteral("Inventario"));
    const QString today = QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"));
    PrintPreviewWindow(recording.pages(), &origin).findChild<QPushButton*>(QStringLiteral("salvaPdf"))->click();
    QCOMPARE(offered, QStringLiteral("Inventario del %1.pdf").arg(today));
    PrintPreviewWindow(recording.pages(), &origin, QStringLiteral("Scheda.pdf")).findChild<QPushButton*>(QStringLiteral("salvaPdf"))->click();
    QCOMPARE(offered, QStringLiteral("Scheda.pdf"));
    setPdfChooser({});
    qputenv("HOME", home);
    Messages::setInstance(nullptr);
}

QTEST_MAIN(TestDrawing)
#include "test_drawing.moc"
