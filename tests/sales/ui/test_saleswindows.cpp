// The issued-documents and sales-analysis windows opened and used as a user does: the issued
// lists, a search typed key by key, the print buttons that follow what there is to print, the
// list print in the preview; the analysis of this year with its figures, its chart and its print.

#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "platform/drawing/barchart.h"
#include "platform/numberformats.h"
#include "platform/ui/printpreviewpage.h"
#include "platform/ui/printpreviewwindow.h"
#include "sales/salesfixture.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QScrollArea>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

int rows(QWidget* w, const char* grid)
{
    return child<QTableView>(w, QString::fromLatin1(grid))->model()->rowCount();
}

// The preview a print button opened, and the texts of its first page.
QStringList previewTexts(QWidget* w, const QString& name)
{
    auto* preview = w->findChild<PrintPreviewWindow*>(name);
    if (!preview)
        return {};
    QStringList texts = preview->findChild<PrintPreviewPage*>()->page().texts();
    preview->close();
    settle();
    return texts;
}

void addInvoice(Database& db, const QString& id, const QDate& date, const char* total, const char* state,
                const char* kind, const char* surname)
{
    addHead(db, QStringLiteral("ID_FATTURA"),
            {{"ID", id}, {"cogn_cli", surname}, {"nome_cli", "Anna"}, {"DATA_EMISSIONE", date.toString(Qt::ISODate)},
             {"stato_doc", state}, {"TIPO_DOC", kind}, {"TOTALE_LIRE", total}, {"TOTALE_NUMERICO", total}});
}

} // namespace

class TestSalesWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }

    void emessiListsSearchesAndPrints()
    {
        Fixture fx;
        const QDate today = QDate::currentDate();
        addInvoice(fx.db(), "F1", QDate(2026, 3, 5), "1.234,50", "Emesso", "Fattura", "D'Amico");
        addInvoice(fx.db(), "F2", today, "80,00", "Non emesso", "Fattura", "Bianchi");
        addHead(fx.db(), QStringLiteral("ID_DDT"), {{"ID", "D1"}, {"cogn_cli", "Gallo"}, {"stato_doc", "Non emesso"}});

        QPointer<WorkWindow> w = open(QStringLiteral("emessi"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Documenti"));
        QCOMPARE(child<QLabel>(w, QStringLiteral("titolo"))->text(), QStringLiteral("Documenti fiscali emessi"));
        QCOMPARE(rows(w, "DBGrid1"), 1);
        QCOMPARE(rows(w, "DBGrid2"), 0);
        QVERIFY(enabled(w, QStringLiteral("stp")));
        QVERIFY(!enabled(w, QStringLiteral("sddt")));    // no issued delivery note to print

        type(w, QStringLiteral("TROVA_FATT"), QStringLiteral("05/03/2026"));
        QCOMPARE(rows(w, "DBGrid1"), 1);
        type(w, QStringLiteral("TROVA_FATT"), QStringLiteral("d'amico"));
        QCOMPARE(rows(w, "DBGrid1"), 1);
        QCOMPARE(child<QTableView>(w, QStringLiteral("DBGrid1"))->model()->index(0, 2).data().toString(),
                 QStringLiteral("05/03/2026"));
        type(w, QStringLiteral("TROVA_FATT"), QStringLiteral("Non"));    // pending ones are found too
        QCOMPARE(rows(w, "DBGrid1"), 1);
        QCOMPARE(rows(w, "DBGrid2"), 1);
        type(w, QStringLiteral("TROVA_FATT"), QStringLiteral("%"));
        QCOMPARE(rows(w, "DBGrid1"), 0);

        QVERIFY(click(w, QStringLiteral("stp")));
        const QStringList printed = previewTexts(w, QStringLiteral("anteprima_elenco"));
        QVERIFY(printed.contains(QStringLiteral("   Documenti Fiscali emessi")));
        QVERIFY(printed.contains(QStringLiteral("D'Amico")));
        QVERIFY(!printed.contains(QStringLiteral("Bianchi")));            // only issued ones
        delete w;
    }

    void venditeAnalysesThisYear()
    {
        Fixture fx;
        const QDate today = QDate::currentDate();
        addInvoice(fx.db(), "F1", today, "100,00", "Emesso", "Fattura", "Rossi");
        addInvoice(fx.db(), "FD1/2026", today, "50,01", "EMESSO", "Fat.Diff.", "Rossi");
        addInvoice(fx.db(), "R1", QDate(today.year(), 1, 1), "0,99", "Emesso", "RF", "Verdi");
        addInvoice(fx.db(), "F2", today, "9,00", "Non emesso", "Fattura", "Neri");

        QPointer<WorkWindow> w = open(QStringLiteral("VENDITE"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Analisi Vendite"));
        QCOMPARE(child<QDateEdit>(w, QStringLiteral("partenza"))->date(), QDate(today.year(), 1, 1));
        QCOMPARE(child<QDateEdit>(w, QStringLiteral("arrivo"))->date(), today);
        QVERIFY(child<QPushButton>(w, QStringLiteral("stp"))->isHidden());

        QVERIFY(click(w, QStringLiteral("agg")));
        QCOMPARE(text(w, QStringLiteral("N")), QStringLiteral("3"));
        QCOMPARE(text(w, QStringLiteral("TOTALE")), QStringLiteral("151,00"));
        QCOMPARE(text(w, QStringLiteral("MEDIA")), QStringLiteral("50,33"));
        QCOMPARE(text(w, QStringLiteral("gg")), QString::number(QDate(today.year(), 1, 1).daysTo(today)));
        const QStringList chart = child<PrintPreviewPage>(w, QStringLiteral("MSChart1"))->page().texts();
        QVERIFY(chart.contains(QStringLiteral("Rossi Anna")));
        QVERIFY(chart.contains(QStringLiteral("Rossi Anna (2)")));
        QVERIFY(chart.contains(QStringLiteral("Verdi Anna")));
        // In a window of a 1280 x 800 screen the chart is shown at its real size, as high as its
        // view: the labels read at their printed size and none is cut off below.
        w->resize(1100, 560);
        settle();
        auto* shown = child<PrintPreviewPage>(w, QStringLiteral("MSChart1"));
        auto* view = child<QScrollArea>(w, QStringLiteral("Picture1"));
        QCOMPARE(shown->zoom(), 1.0);
        QVERIFY2(shown->height() <= view->viewport()->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(shown->height()).arg(view->viewport()->height())));
        QCOMPARE(shown->page().findText(QStringLiteral("Verdi Anna"))->font.points, kLabelPoints);

        QVERIFY(click(w, QStringLiteral("stp")));
        // The same pages go into a PDF file, as vectors and texts.
        const QString pdf = fx.dir() + QStringLiteral("/vendite.pdf");
        QVERIFY(w->findChild<PrintPreviewWindow*>(QStringLiteral("anteprima_vendite"))->saveAsPdf(pdf));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        const QStringList printed = previewTexts(w, QStringLiteral("anteprima_vendite"));
        QVERIFY(printed.contains(QStringLiteral("Totale importi                151,00")));
        QVERIFY(printed.contains(QStringLiteral("Verdi Anna")));

        // A range without sales: no total, no average, no bars.
        child<QDateEdit>(w, QStringLiteral("partenza"))->setDate(QDate(2001, 1, 1));
        child<QDateEdit>(w, QStringLiteral("arrivo"))->setDate(QDate(2001, 1, 31));
        QVERIFY(click(w, QStringLiteral("agg")));
        QCOMPARE(text(w, QStringLiteral("N")), QStringLiteral("0"));
        QCOMPARE(text(w, QStringLiteral("TOTALE")), QString());
        QCOMPARE(text(w, QStringLiteral("MEDIA")), QString());
        QCOMPARE(text(w, QStringLiteral("gg")), QStringLiteral("30"));
        QVERIFY(!child<PrintPreviewPage>(w, QStringLiteral("MSChart1"))->page().texts().contains(
            QStringLiteral("Rossi Anna")));
        delete w;
    }
};

QTEST_MAIN(TestSalesWindows)
#include "test_saleswindows.moc"
