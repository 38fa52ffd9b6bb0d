// The bar chart: labels kept apart when two bars share a name, and a recorded chart whose bars
// stand on one zero line at heights in proportion to their values, with their labels under them,
// also when the chart is drawn in parts.

#include "platform/drawing/barchart.h"
#include "platform/drawing/recordingsurface.h"

#include <QtTest>

using namespace qv;

namespace {

struct Bar {
    double top, bottom, left;
};

QList<Bar> bars(const RecordedPage& page)
{
    QList<Bar> out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Rectangle && op.filled)
            out << Bar{op.p1.y(), op.p2.y(), op.p1.x()};
    return out;
}

RecordedPage record(const BarChart& c, int first = 0, int count = -1)
{
    RecordingSurface rec(barChartPageSize(c.values.size()));
    drawBarChart(rec, QRectF(QPointF(0, 0), rec.pageSize()), c, first, count);
    rec.endDocument();
    return rec.pages().value(0);
}

} // namespace

class TestBarChart : public QObject {
    Q_OBJECT
private slots:
    void uniqueLabels_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("unique");
        QTest::newRow("all different") << QStringList{"Rossi", "Bianchi"} << QStringList{"Rossi", "Bianchi"};
        QTest::newRow("twice and thrice") << QStringList{"Rossi", "Bianchi", "Rossi", "Rossi"}
                                          << QStringList{"Rossi", "Bianchi", "Rossi (2)", "Rossi (3)"};
        QTest::newRow("a real label like a made-up one")
            << QStringList{"Rossi", "Rossi", "Rossi (2)"} << QStringList{"Rossi", "Rossi (2)", "Rossi (2) (2)"};
        QTest::newRow("made-up one taken already")
            << QStringList{"Rossi (2)", "Rossi", "Rossi"} << QStringList{"Rossi (2)", "Rossi", "Rossi (3)"};
        QTest::newRow("empty ones stay empty") << QStringList{"", ""} << QStringList{"", ""};
    }
    void uniqueLabels()
    {
        QFETCH(QStringList, labels);
        QFETCH(QStringList, unique);
        QCOMPARE(qv::uniqueLabels(labels), unique);
    }

    void recordedChart()
    {
        BarChart c{QStringLiteral("Vendite"), {"Rossi", "Bianchi", "Rossi", "Verdi"}, {Decimal(100), Decimal(50),
                                                                                       Decimal(25), Decimal(-20)}};
        const RecordedPage page = record(c);
        QVERIFY(page.findText(QStringLiteral("Vendite")));
        const QList<Bar> b = bars(page);
        QCOMPARE(b.size(), 4);
        // One zero line: positive bars end on it from above, the negative one hangs below it.
        const double zero = b[0].bottom;
        QCOMPARE(b[1].bottom, zero);
        QCOMPARE(b[3].top, zero);
        const double h100 = zero - b[0].top;
        QVERIFY(qAbs((zero - b[1].top) - h100 / 2) < 1e-6);
        QVERIFY(qAbs((b[3].bottom - zero) - h100 / 5) < 1e-6);
        // Each label under its own bar, the repeated name told apart.
        const DrawOp* second = page.findText(QStringLiteral("Rossi (2)"));
        QVERIFY(second);
        QCOMPARE(second->x(), b[2].left);
        QVERIFY(second->y() > zero);
        QVERIFY(b[1].left - b[0].left == kBarPitchMm);
    }

    void partsKeepOneScale()
    {
        BarChart c{QStringLiteral("Quantità"), {}, {}};
        for (int i = 1; i <= 10; ++i)
            c.values.push_back(Decimal(i * 10));
        const QList<Bar> whole = bars(record(c));
        const QList<Bar> tail = bars(record(c, 8, 5));     // the last two bars only
        QCOMPARE(tail.size(), 2);
        QCOMPARE(tail[0].top, whole[8].top);
        QCOMPARE(tail[1].bottom, whole[9].bottom);
        QCOMPARE(tail[0].left, whole[0].left);               // a part starts at the first place
    }

    void labelsReadableAndWhole()
    {
        // A chart as low as a window at 1280 x 800 shows it: every label is drawn whole at a
        // readable size inside the area, without running into its neighbours; one too long
        // for any room ends with an ellipsis.
        const QString tooLong(60, u'W');
        BarChart c{QStringLiteral("Vendite"),
                   {"Bianchi Giovanni", "Rossi Mario", "Esposito Maria Grazia", tooLong, "Neri"},
                   {Decimal(1), Decimal(2), Decimal(3), Decimal(4), Decimal(5)}};
        const QSizeF size(barChartPageSize(c.values.size()).width(), 80);
        RecordingSurface rec(size);
        drawBarChart(rec, QRectF(QPointF(0, 0), size), c);
        rec.endDocument();
        const RecordedPage page = rec.pages().value(0);
        const double zero = bars(page).value(0).bottom;
        QList<DrawOp> labels;
        for (const DrawOp& op : page.ops) {
            QVERIFY(op.p2.y() <= size.height() && op.p2.x() <= size.width());
            if (op.kind == DrawOp::Kind::Text && op.y() > zero)
                labels << op;
        }
        QCOMPARE(labels.size(), 5);
        for (const DrawOp& op : labels)
            QVERIFY2(op.font.points >= 8, qPrintable(op.text));
        for (const char* whole : {"Bianchi Giovanni", "Rossi Mario", "Esposito Maria Grazia", "Neri"})
            QVERIFY2(page.findText(QString::fromUtf8(whole)), whole);
        QVERIFY(labels[3].text.endsWith(QChar(0x2026)) && tooLong.startsWith(labels[3].text.chopped(1)));
        for (int i = 0; i < labels.size(); ++i)
            for (int j = i + 1; j < labels.size(); ++j)
                QVERIFY2(labels[i].y() != labels[j].y() || labels[i].p2.x() <= labels[j].x(),
                         qPrintable(labels[i].text + u'/' + labels[j].text));
    }

    void printedPartKeepsItsLabelsInside()
    {
        // A page of a chart printed in parts: the labels of its last bars stop at the area's edge.
        BarChart c{QStringLiteral("Quantità"), {}, {}};
        for (int i = 0; i < 12; ++i) {
            c.labels << QStringLiteral("Alimentatore universale %1").arg(i);
            c.values.push_back(Decimal(i + 1));
        }
        const QRectF area(6, 8, 120, 150);
        RecordingSurface rec(QSizeF(297, 210));
        drawBarChart(rec, area, c, 0, 10);
        rec.endDocument();
        for (const DrawOp& op : rec.pages().value(0).ops)
            QVERIFY2(op.p2.x() <= area.right() + 1e-9, qPrintable(op.text));
    }

    void emptyChartDrawsItsAxis()
    {
        const RecordedPage page = record(BarChart{QStringLiteral("Vuoto"), {}, {}});
        QVERIFY(bars(page).isEmpty());
        QVERIFY(page.findText(QStringLiteral("0")));
    }
};

QTEST_MAIN(TestBarChart)
#include "test_barchart.moc"
