// The due-dates window driven as a user does: the current year first in the year box, a day with
// a customer and a supplier due painted with both colours, a settled POS payment shown as paid,
// 29 February in a leap year only, the day lists with the instalment amounts, and a double-click
// that opens the invoice, the deferred invoice or the supplier invoice behind a due date.

#include "accounting/ui/scadenze.h"
#include "documents/ui/fatture.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "printing/payment.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using accounting::DueMark;

namespace {

void addInvoice(Fixture& f, const QVariant& code, const QString& type, const QString& total, const Payment& p)
{
    QVariantList v{code, type, total, p.code, p.instalmentText};
    for (const QDate& d : p.dueDates)
        v << (d.isValid() ? QVariant(d) : QVariant());
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ID_FATTURA (ID, TIPO_DOC, cogn_cli, nome_cli, DATA_EMISSIONE, "
                                       "TOTALE_LIRE, PAGAMENTO, RATA, SCAD1, SCAD2, SCAD3, SCAD4, SCAD5, SCAD6, "
                                       "stato_doc, num_fat) VALUES (?, ?, 'Rossi', 'Anna', '2026-01-15', ?, ?, ?, "
                                       "?, ?, ?, ?, ?, ?, 'Emesso', 12)"),
                        v));
}

void addSupplier(Fixture& f, const QDate& due, int number = 88)
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ACQUISTI (CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, "
                                       "IMPORTO_SCAD, DATA_SCAD) VALUES ('Ferramenta Po', ?, '249,5', ?, '249,5', ?)"),
                        {number, due.addDays(-30), due}));
}

QStringList gridRow(QWidget* w, const char* grid, int row)
{
    auto* g = child<QTableWidget>(w, QString::fromLatin1(grid));
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << (g->item(row, c) ? g->item(row, c)->text() : QString());
    return out;
}

int rows(QWidget* w, const char* grid)
{
    return child<QTableWidget>(w, QString::fromLatin1(grid))->rowCount();
}

// A double-click on a line of a grid, with the events a real one brings: press, release, press,
// double-click, release (QTest's own double-click leaves out the second press, which item views
// need).
void doubleClickRow(QWidget* w, const char* grid, int row)
{
    auto* g = child<QTableWidget>(w, QString::fromLatin1(grid));
    QWidget* vp = g->viewport();
    const QPoint at = g->visualRect(g->model()->index(row, 0)).center();
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    QTest::mousePress(vp, Qt::LeftButton, {}, at);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, vp->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &dbl);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, at);
    settle();
}

GiornoCalendario* day(QWidget* w, const QString& name)
{
    return child<GiornoCalendario>(w, name);
}

} // namespace

class TestScadenze : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerAllWindows();
        MainWindow::setPrinterCountOverride(1);
    }
    void paintsTheYearAndListsTheDay();
    void opensOnTheYearOfTheNextDue();
    void doubleClickOpensTheDocument();
};

void TestScadenze::paintsTheYearAndListsTheDay()
{
    Fixture f;
    const int y = QDate::currentDate().year();
    // Three instalments from 15 January: 15 February, 15 March, 15 April; a supplier invoice due on
    // 15 February too; a POS payment on 10 March; an instalment on 29 February 2028.
    addInvoice(f, QStringLiteral("FT1"), QStringLiteral("Fattura"), QStringLiteral("100,00"),
               *instalmentPayment(3, *Decimal::parse(u"100,00"), QDate(y, 1, 15)));
    addSupplier(f, QDate(y, 2, 15));
    addInvoice(f, QStringLiteral("FT2"), QStringLiteral("Fattura"), QStringLiteral("80,00"),
               optionPayment(PaymentOption::Pos, QDate(y, 3, 10), QDate(y, 3, 10)));
    addInvoice(f, QStringLiteral("FT3"), QStringLiteral("Fattura"), QStringLiteral("50,00"),
               *instalmentPayment(1, *Decimal::parse(u"50,00"), QDate(2028, 1, 29)));

    QPointer<WorkWindow> opened = open(QStringLiteral("scadenze"), QSize(1150, 720));
    auto* w = qobject_cast<Scadenze*>(opened.data());
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Scadenze"));

    // The current year first; the other years holding due dates after it.
    auto* anno = child<QComboBox>(w, "anno");
    QCOMPARE(anno->itemText(0), QString::number(y));
    QVERIFY(anno->findData(2028) >= 0);
    QCOMPARE(w->anno(), y);
    QCOMPARE(w->giornoMostrato(), QDate::currentDate());

    // Both dues of 15 February are shown: green on the left, red on the right.
    GiornoCalendario* feb15 = day(w, "gfeb_15");
    QCOMPARE(feb15->segni(), std::uint8_t(int(DueMark::Customer) | int(DueMark::Supplier)));
    const QImage img = feb15->grab().toImage();
    const int mid = img.height() / 2;
    QCOMPARE(QColor(img.pixel(5, mid)), GiornoCalendario::colore(DueMark::Customer));
    QCOMPARE(QColor(img.pixel(img.width() - 5, mid)), GiornoCalendario::colore(DueMark::Supplier));
    QCOMPARE(day(w, "gmar_10")->segni(), std::uint8_t(DueMark::Paid));
    QCOMPARE(day(w, "gapril_15")->segni(), std::uint8_t(DueMark::Customer));
    QCOMPARE(day(w, "gfeb_29")->isVisible(), QDate::isLeapYear(y));

    // A click lists that day from both sources, with the instalment's amount.
    feb15->click();
    settle();
    QCOMPARE(w->giornoMostrato(), QDate(y, 2, 15));
    QCOMPARE(rows(w, "DBGrid1_scadenze"), 1);
    QCOMPARE(gridRow(w, "DBGrid1_scadenze", 0),
             (QStringList{"Rossi Anna", "FT1", "Fattura n. 12", "15/01/2026", "3 RATE", "1 di 3", "33,33",
                          "Da incassare"}));
    QCOMPARE(rows(w, "DBGrid2_scadenze"), 1);
    QCOMPARE(gridRow(w, "DBGrid2_scadenze", 0),
             (QStringList{"Ferramenta Po", "88", QDate(y, 1, 16).toString(QStringLiteral("dd/MM/yyyy")), "249,50",
                          "Da pagare"}));
    day(w, "gapril_15")->click();
    QCOMPARE(gridRow(w, "DBGrid1_scadenze", 0).mid(5, 3), (QStringList{"3 di 3", "33,34", "Da incassare"}));
    QCOMPARE(rows(w, "DBGrid2_scadenze"), 0);
    // The POS payment is listed as paid, not as a due.
    day(w, "gmar_10")->click();
    QCOMPARE(gridRow(w, "DBGrid1_scadenze", 0).mid(4), (QStringList{"POS", "", "80,00", "Pagato"}));

    // 2028: 29 February exists and carries its instalment; the window shows 1 January first.
    anno->setCurrentIndex(anno->findData(2028));
    settle();
    QCOMPARE(w->anno(), 2028);
    QCOMPARE(w->giornoMostrato(), QDate(2028, 1, 1));
    QVERIFY(day(w, "gfeb_29")->isVisible());
    QCOMPARE(day(w, "gfeb_29")->segni(), std::uint8_t(DueMark::Customer));
    QCOMPARE(day(w, "gfeb_15")->segni(), std::uint8_t(0));
    day(w, "gfeb_29")->click();
    QCOMPARE(gridRow(w, "DBGrid1_scadenze", 0).at(1), QStringLiteral("FT3"));
    // Back to this year: the marks of this year again.
    anno->setCurrentIndex(0);
    settle();
    QCOMPARE(day(w, "gfeb_15")->segni(), std::uint8_t(int(DueMark::Customer) | int(DueMark::Supplier)));
    QCOMPARE(day(w, "gfeb_29")->isVisible(), QDate::isLeapYear(y));
    delete w;
}

void TestScadenze::opensOnTheYearOfTheNextDue()
{
    // Nothing this year; a company's invoice falls due on 10 March next year.
    Fixture f;
    const int y = QDate::currentDate().year();
    const QDate due(y + 1, 3, 10);
    addInvoice(f, QStringLiteral("FT9"), QStringLiteral("Fattura"), QStringLiteral("1.500,00"),
               *instalmentPayment(1, *Decimal::parse(u"1.500,00"), due.addMonths(-1)));
    QVERIFY(f.db().exec(QStringLiteral("UPDATE ID_FATTURA SET cogn_cli = '', nome_cli = '', "
                                       "RAG_SOC = 'Officine Meccaniche Neri srl'")));

    // The window the size of a 1280 x 800 screen's work area.
    QPointer<WorkWindow> opened = open(QStringLiteral("scadenze"), QSize(1150, 720));
    auto* w = qobject_cast<Scadenze*>(opened.data());
    QVERIFY(w);
    QCOMPARE(w->anno(), y + 1);
    QCOMPARE(w->giornoMostrato(), due);
    QCOMPARE(child<QComboBox>(w, "anno")->currentData().toInt(), y + 1);
    QCOMPARE(gridRow(w, "DBGrid1_scadenze", 0).at(0), QStringLiteral("Officine Meccaniche Neri srl"));
    // The state column ends inside the grid and holds its word.
    auto* g = child<QTableWidget>(w, "DBGrid1_scadenze");
    const int last = g->columnCount() - 1;
    QVERIFY2(g->columnViewportPosition(last) + g->columnWidth(last) <= g->viewport()->width(),
             qPrintable(QStringLiteral("%1 + %2 > %3").arg(g->columnViewportPosition(last)).arg(g->columnWidth(last))
                            .arg(g->viewport()->width())));
    QVERIFY(g->columnWidth(last) > g->fontMetrics().horizontalAdvance(QStringLiteral("Da incassare")));

    // This year, chosen in the box, says it is empty and where the next due date is.
    child<QComboBox>(w, "anno")->setCurrentIndex(0);
    settle();
    QCOMPARE(w->anno(), y);
    const QString heading = child<QLabel>(w, "giorno")->text();
    QVERIFY2(heading.startsWith(QStringLiteral("Nessuna scadenza nell'anno %1; la prossima: ").arg(y)), qPrintable(heading));
    QVERIFY2(heading.endsWith(QStringLiteral("10 marzo %1").arg(y + 1)), qPrintable(heading));
    delete w;
}

void TestScadenze::doubleClickOpensTheDocument()
{
    Fixture f;
    const QDate today = QDate::currentDate();
    Payment due;
    due.code = QStringLiteral("30 gg da f");
    due.dueDates[0] = today;
    // An invoice, a deferred invoice with its code, one of an older archive without code, and a
    // supplier invoice, all due today.
    addInvoice(f, QStringLiteral("FT1"), QStringLiteral("Fattura"), QStringLiteral("100,00"), due);
    addInvoice(f, QStringLiteral("FD5/2026"), QStringLiteral("Fat.Diff."), QStringLiteral("200,00"), due);
    addInvoice(f, QVariant(), QStringLiteral("Fat.Diff."), QStringLiteral("300,00"), due);
    addSupplier(f, QDate(today.year(), 1, 1), 11);
    addSupplier(f, today, 22);

    MainWindow main;
    main.setPausesEnabled(false);
    main.resize(1300, 850);
    main.show();
    settle();
    auto* w = qobject_cast<Scadenze*>(main.openWindow(QStringLiteral("scadenze")));
    QVERIFY(w);
    settle();
    QCOMPARE(rows(w, "DBGrid1_scadenze"), 3);

    // The invoice opens in the invoice window, loaded.
    doubleClickRow(w, "DBGrid1_scadenze", 0);
    auto* fatture = qobject_cast<Fatture*>(main.activeWorkWindow());
    QVERIFY(fatture);
    QCOMPARE(fatture->documentoInCorso(), QStringLiteral("FT1"));
    QCOMPARE(child<QLabel>(fatture, "TIPO_DOC")->text(), QStringLiteral("Fattura"));
    QCOMPARE(child<QLabel>(fatture, "cli_cognome")->text(), QStringLiteral("Rossi"));
    QVERIFY(enabled(fatture, "duplo") && !enabled(fatture, "STP"));
    QVERIFY(fatture->closeWindow());
    settle();
    QCOMPARE(main.activeWorkWindow(), w);

    // The deferred invoice too, keeping its kind: a new document after it needs a type.
    doubleClickRow(w, "DBGrid1_scadenze", 1);
    fatture = qobject_cast<Fatture*>(main.activeWorkWindow());
    QVERIFY(fatture);
    QCOMPARE(fatture->documentoInCorso(), QStringLiteral("FD5/2026"));
    QCOMPARE(child<QLabel>(fatture, "TIPO_DOC")->text(), QStringLiteral("Fat.Diff."));
    f.messages().clear();
    QVERIFY(click(fatture, "nw"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Selezionare il tipo Documento: Fatt. R.F.")});
    QVERIFY(fatture->closeWindow());
    settle();

    // A deferred invoice without code cannot be opened: the user is told why.
    f.messages().clear();
    const int windows = int(main.workWindows().size());
    doubleClickRow(w, "DBGrid1_scadenze", 2);
    QCOMPARE(f.messages().shown.size(), 1);
    QVERIFY(f.messages().shown.first().text.contains(QStringLiteral("senza codice")));
    QCOMPARE(int(main.workWindows().size()), windows);

    // The supplier invoice opens in its window, on its own record (not the first one).
    doubleClickRow(w, "DBGrid2_scadenze", 0);
    WorkWindow* acquisti = main.activeWorkWindow();
    QCOMPARE(acquisti->objectName(), QStringLiteral("acquisti"));
    QCOMPARE(child<QLineEdit>(acquisti, "nfat")->text(), QStringLiteral("22"));
    QCOMPARE(child<QLabel>(acquisti, "CREDITORE")->text(), QStringLiteral("Ferramenta Po"));

    // Back in the calendar, its activation reads the archive again.
    const QDate later = today.month() == 12 ? today.addDays(-3) : today.addMonths(1);
    addSupplier(f, later, 33);
    QVERIFY(acquisti->closeWindow());
    settle();
    QCOMPARE(main.activeWorkWindow(), w);
    if (later.year() == w->anno())
        QCOMPARE(w->etichetta(later)->segni() & std::uint8_t(DueMark::Supplier), int(DueMark::Supplier));
    QCOMPARE(w->giornoMostrato(), today);
}

QTEST_MAIN(TestScadenze)
#include "test_scadenze.moc"
