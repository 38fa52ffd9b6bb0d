// The sales analysis: whole days with both ends included, every kind of issued head counted,
// exact sums from the stored Italian totals, an empty range, the bar labels, and the recorded
// print of chart and figures with the bars that do not fit going on to further pages.

#include "platform/drawing/recordingsurface.h"
#include "sales/salesfigures.h"
#include "platform/numberformats.h"
#include "sales/salespages.h"
#include "support/testsupport.h"
#include "sales/salesfixture.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

void addInvoice(Database& db, const char* date, const char* total, const char* state = "Emesso",
                const char* kind = "Fattura", const char* surname = "Rossi")
{
    addHead(db, QStringLiteral("ID_FATTURA"),
            {{"ID", QString::fromLatin1(date) + QString::fromLatin1(total)}, {"cogn_cli", surname},
             {"nome_cli", "Mario"}, {"DATA_EMISSIONE", date}, {"stato_doc", state}, {"TIPO_DOC", kind},
             {"TOTALE_NUMERICO", total}});
}

QDate day(int y, int m, int d) { return QDate(y, m, d); }

} // namespace

class TestSalesFigures : public QObject {
    Q_OBJECT
private slots:
    void rangeCountsWholeDaysBothEndsIncluded()
    {
        Fixture fx;
        Database& db = fx.db();
        addInvoice(db, "2026-03-04", "1,00");
        addInvoice(db, "2026-03-05", "100.000,00");
        addInvoice(db, "2026-03-05T18:30:00", "50.000,01", "EMESSO", "RF");   // late on the last day
        addInvoice(db, "2026-03-05", "7,00", "Fat.Diff.", "Fat.Diff.");      // a state that is no issue
        addInvoice(db, "2026-03-06", "2,00", " emesso ", "Fat.Diff.");
        addInvoice(db, "2026-03-06", "9,00", "Non emesso");

        const SalesFigures one = salesFigures(db, day(2026, 3, 5), day(2026, 3, 5));
        QVERIFY(one.ok);
        QCOMPARE(one.days, 0);
        QCOMPARE(one.count, 2);
        QCOMPARE(formatA(one.total), QStringLiteral("150.000,01"));
        QCOMPARE(figureText(one.average), QStringLiteral("75.000,01"));   // 75.000,005 to the cent

        // A deferred invoice and a tax receipt are sales like the invoices.
        const SalesFigures three = salesFigures(db, day(2026, 3, 4), day(2026, 3, 6));
        QCOMPARE(three.days, 2);
        QCOMPARE(three.count, 4);
        QCOMPARE(formatA(three.total), QStringLiteral("150.003,01"));
        QCOMPARE(three.values.size(), size_t(4));
        QCOMPARE(formatA(three.values.front()), QStringLiteral("1,00"));

        QCOMPARE(salesFigures(db, day(2026, 5, 3), day(2026, 5, 12)).days, 9);
    }

    void emptyRangeHasNoFigures()
    {
        Fixture fx;
        addInvoice(fx.db(), "2026-03-05", "10,00");
        for (const auto& [from, to] : {std::pair{day(2026, 3, 6), day(2026, 3, 31)},
                                       std::pair{day(2026, 3, 6), day(2026, 3, 1)}}) {   // reversed
            const SalesFigures f = salesFigures(fx.db(), from, to);
            QVERIFY(f.ok);
            QCOMPARE(f.count, 0);
            QVERIFY(!f.average);
            QVERIFY(f.labels.isEmpty());
        }
        QCOMPARE(salesFigures(fx.db(), day(2026, 3, 6), day(2026, 3, 1)).days, -5);
    }

    void labels_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("label");
        QTest::newRow("person") << " Rossi " << "Mario " << "Ditta" << "Rossi Mario";
        QTest::newRow("surname only") << "Rossi" << "" << "" << "Rossi";
        QTest::newRow("company") << "" << "  " << "Ditta Srl" << "Ditta Srl";
        QTest::newRow("nothing: the code") << "" << "" << "" << "F9";
    }
    void labels()
    {
        QFETCH(QString, surname);
        QFETCH(QString, name);
        QFETCH(QString, company);
        QFETCH(QString, label);
        QCOMPARE(salesLabel(surname, name, company, QStringLiteral("F9 ")), label);
    }

    void printShowsChartAndFiguresAndEveryBar()
    {
        Fixture fx;
        const int n = barsThatFit(202) * 2 + 3;    // a full chart, a second one, and three more
        for (int i = 0; i < n; ++i)
            addInvoice(fx.db(), "2026-02-01", QByteArray::number(i + 1).append(",00").constData(), "Emesso",
                       "Fattura", "Rossi");
        const SalesFigures f = salesFigures(fx.db(), day(2026, 2, 1), day(2026, 2, 28));
        QCOMPARE(f.count, n);

        RecordingSurface rec;
        drawSalesPrint(rec, f);
        rec.endDocument();
        QCOMPARE(rec.pages().size(), 2);           // the first sheet, then two charts on the second
        const RecordedPage& first = rec.pages().first();
        const DrawOp* range = first.findText(QStringLiteral("Analisi vendite da   01/02/2026 a   28/02/2026"));
        QVERIFY(range);
        QCOMPARE(range->x(), 10.0);
        QCOMPARE(range->y(), 135.0);
        QVERIFY(first.findText(QStringLiteral("Numero giorni analizzati      27")));
        QVERIFY(first.texts().contains(QStringLiteral("Totale importi                ") + formatA(f.total)));
        QVERIFY(first.findText(QStringLiteral("Importo medio                 ") + figureText(f.average)));

        // Every bar is drawn once, on the same scale: a bar of 2 is twice a bar of 1 wherever it is.
        QList<double> heights;
        for (const RecordedPage& p : rec.pages())
            for (const DrawOp& op : p.ops)
                if (op.kind == DrawOp::Kind::Rectangle && op.filled)
                    heights << op.p2.y() - op.p1.y();
        QCOMPARE(heights.size(), n);
        QVERIFY(qAbs(heights[1] - 2 * heights[0]) < 1e-6);
        QVERIFY(qAbs(heights[n - 1] - n * heights[0]) < 1e-6);
        // Two customers of the same name stay two bars one can tell apart.
        QVERIFY(first.findText(QStringLiteral("Rossi Mario (2)")));
    }
};

QTEST_MAIN(TestSalesFigures)
#include "test_salesfigures.moc"
