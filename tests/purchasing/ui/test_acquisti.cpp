// The supplier invoices window driven as a user does: the outstanding amount as the boxes
// change, the two rules at "Salva" and on leaving their boxes, the amount due proposed, a
// company supplier as creditor, and "Modifica" right after opening keeping the stored dates.

#include "frame/ui/workwindow.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>

namespace qv {
void registerSupplierInvoiceWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

const QString kAcconto = QStringLiteral("Impossibile che l'acconto sia maggiore dell'importo Fattura!");
const QString kScadenza = QStringLiteral("La data scadenza non puo' essere inferiore alla data fattura!");

int count(Fixture& f)
{
    return f.db().scalar(QStringLiteral("SELECT count(*) FROM ACQUISTI")).toInt();
}

QVariantList row(Fixture& f)
{
    const SqlRows rows = f.db().query(QStringLiteral(
        "SELECT CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, DATA_ACCONTO, IMPORTO_SCAD, DATA_SCAD, NOTE "
        "FROM ACQUISTI ORDER BY rowid DESC LIMIT 1"));
    return rows.isEmpty() ? QVariantList() : rows.rows.front();
}

QString sospeso(QWidget* w)
{
    return child<QLabel>(w, "SOSPESOx")->text();
}

QDateEdit* picker(QWidget* w, const char* name)
{
    return child<QDateEdit>(w, QString::fromLatin1(name));
}

void focusOn(QWidget* w, const char* name)
{
    child<QWidget>(w, QString::fromLatin1(name))->setFocus(Qt::TabFocusReason);
    settle();
}

// The user leaves a box for the notes: a real change of focus, so a box that takes the focus
// back is seen to keep it.
void leaveFor(QWidget* w, const char* box, const char* next = "NOTE")
{
    focusOn(w, box);
    focusOn(w, next);
}

} // namespace

class TestAcquisti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerSupplierInvoiceWindows(); }
    void sospesoFollowsBothBoxes_data();
    void sospesoFollowsBothBoxes();
    void salvaRechecksBothRules();
    void leaveChecksAndAmountDue();
    void companySupplierAsCreditor();
    void modificaAfterOpeningKeepsStoredDates();
};

void TestAcquisti::sospesoFollowsBothBoxes_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("acconto");
    QTest::addColumn<QString>("nuovoImporto");
    QTest::addColumn<QString>("expected");
    QTest::newRow("small deposit") << "250" << "0,50" << "" << "249,5";
    QTest::newRow("paid in full") << "100,50" << "100,50" << "" << "0";
    QTest::newRow("amount changed after the deposit") << "100" << "40" << "90" << "50";
    QTest::newRow("no deposit") << "87,50" << "" << "" << "87,5";
}

void TestAcquisti::sospesoFollowsBothBoxes()
{
    QFETCH(QString, importo);
    QFETCH(QString, acconto);
    QFETCH(QString, nuovoImporto);
    QFETCH(QString, expected);
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("acquisti"));
    QVERIFY(click(w, "nw"));
    type(w, "impfat", importo);
    type(w, "ACCONTO", acconto);
    if (!nuovoImporto.isEmpty())
        type(w, "impfat", nuovoImporto);
    QCOMPARE(sospeso(w), expected);
    delete w;
}

void TestAcquisti::salvaRechecksBothRules()
{
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("acquisti"));
    QVERIFY(click(w, "nw"));
    const QString tab = tabOrderProblem(w, child<QWidget>(w, "nfat"));
    QVERIFY2(tab.isEmpty(), qPrintable(tab));
    type(w, "nfat", QStringLiteral("99999"));   // beyond a 16-bit number
    type(w, "impfat", QStringLiteral("100"));
    // the deposit set without leaving its box: only "Salva" sees it
    child<QLineEdit>(w, "ACCONTO")->setText(QStringLiteral("100,50"));
    picker(w, "datafat")->setDate(QDate(2026, 3, 10));
    picker(w, "scad")->setDate(QDate(2026, 3, 9));

    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{kAcconto});
    QCOMPARE(count(f), 0);
    QCOMPARE(text(w, "impfat"), QStringLiteral("100"));   // what was typed stays
    QVERIFY(enabled(w, "sav"));

    child<QLineEdit>(w, "ACCONTO")->setText(QStringLiteral("100"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{kScadenza});
    QCOMPARE(count(f), 0);

    picker(w, "scad")->setDate(QDate(2026, 3, 10));   // the same day is accepted
    picker(w, "datacc")->setDate(QDate(2026, 3, 10));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().texts().isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(count(f), 1);
    const QVariantList r = row(f);
    QCOMPARE(r.value(1).toLongLong(), 99999);
    QCOMPARE(r.value(2).toString(), QStringLiteral("100"));
    QCOMPARE(r.value(3).toString(), QStringLiteral("2026-03-10"));
    QCOMPARE(r.value(4).toString(), QStringLiteral("100"));
    QCOMPARE(r.value(7).toString(), QStringLiteral("2026-03-10"));
    delete w;
}

void TestAcquisti::leaveChecksAndAmountDue()
{
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("acquisti"));
    QVERIFY(click(w, "nw"));

    // a new invoice keeps the focus in its amount until something is typed
    leaveFor(w, "impfat", "ACCONTO");
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "impfat"));
    type(w, "impfat", QStringLiteral("100"));

    type(w, "ACCONTO", QStringLiteral("100,50"));
    f.messages().clear();
    leaveFor(w, "ACCONTO");
    QCOMPARE(f.messages().texts(), QStringList{kAcconto});
    QCOMPARE(text(w, "ACCONTO"), QString());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "ACCONTO"));
    QCOMPARE(sospeso(w), QStringLiteral("100"));

    // the payment date proposes the invoice date; a fully paid invoice owes nothing at the
    // due date, which falls on the payment date
    picker(w, "datafat")->setDate(QDate(2026, 5, 4));
    type(w, "ACCONTO", QStringLiteral("100"));
    focusOn(w, "datacc");
    QCOMPARE(picker(w, "datacc")->date(), QDate(2026, 5, 4));
    picker(w, "datacc")->setDate(QDate(2026, 5, 6));
    type(w, "DARE", QStringLiteral("12"));
    focusOn(w, "NOTE");
    focusOn(w, "DARE");
    QCOMPARE(text(w, "DARE"), QString());
    QCOMPARE(picker(w, "scad")->date(), QDate(2026, 5, 6));

    // with something outstanding, re-entering the box replaces what was typed there
    type(w, "ACCONTO", QStringLiteral("0,50"));
    focusOn(w, "NOTE");
    type(w, "DARE", QStringLiteral("12"));
    focusOn(w, "NOTE");
    focusOn(w, "DARE");
    QCOMPARE(text(w, "DARE"), QStringLiteral("99,5"));

    // a due date a day before the invoice date is refused on leaving
    picker(w, "scad")->setDate(QDate(2026, 5, 3));
    f.messages().clear();
    leaveFor(w, "scad");
    QCOMPARE(f.messages().texts(), QStringList{kScadenza});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "scad"));
    picker(w, "scad")->setDate(QDate(2026, 5, 4));
    QVERIFY(click(w, "anl"));
    QCOMPARE(count(f), 0);
    delete w;
}

void TestAcquisti::companySupplierAsCreditor()
{
    Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, COGNOME, NOME, RAG_SOC) VALUES "
                                       "('F1', 'Bianchi', 'Luca', NULL), ('F2', NULL, NULL, 'Ricambi Dell''Acqua srl'), "
                                       "('F3', ?, ?, NULL)"),
                        {QString(40, QLatin1Char('S')), QString(40, QLatin1Char('N'))}));
    QPointer<WorkWindow> w = open(QStringLiteral("acquisti"));
    auto* grid = child<QTableWidget>(w, "CREDITORI");
    QCOMPARE(grid->rowCount(), 3);
    QVERIFY(click(w, "nw"));
    emit grid->cellClicked(1, 0);
    settle();
    QCOMPARE(child<QLabel>(w, "CREDITORE")->text(), QStringLiteral("Ricambi Dell'Acqua srl"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "nfat"));
    type(w, "impfat", QStringLiteral("10"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(row(f).value(0).toString(), QStringLiteral("Ricambi Dell'Acqua srl"));

    // a long surname and first name are cut to the 50 characters the field holds
    QVERIFY(click(w, "nw"));
    emit grid->cellClicked(2, 0);
    type(w, "impfat", QStringLiteral("10"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(row(f).value(0).toString(), (QString(40, QLatin1Char('S')) + u' ' + QString(40, QLatin1Char('N'))).left(50));
    delete w;
}

void TestAcquisti::modificaAfterOpeningKeepsStoredDates()
{
    Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ACQUISTI (CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, DATA_ACCONTO, IMPORTO_SCAD, "
        "DATA_SCAD, NOTE) VALUES ('Rossi Mario', 77, '250', '2025-01-10', '50', '2025-01-12', '200', '2025-02-28', "
        "'prima rata')")));
    const QVariantList before = row(f);
    QPointer<WorkWindow> w = open(QStringLiteral("acquisti"));
    // activation shows empty boxes and today's dates, for display only
    QCOMPARE(text(w, "impfat"), QString());
    QCOMPARE(picker(w, "scad")->date(), QDate::currentDate());

    QVERIFY(click(w, "agg"));
    QCOMPARE(text(w, "impfat"), QStringLiteral("250"));
    QCOMPARE(picker(w, "datafat")->date(), QDate(2025, 1, 10));
    QCOMPARE(picker(w, "scad")->date(), QDate(2025, 2, 28));
    QCOMPARE(child<QLabel>(w, "CREDITORE")->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(sospeso(w), QStringLiteral("200"));
    // after "Modifica" the amount may be left empty and the focus moves on
    child<QLineEdit>(w, "impfat")->clear();
    leaveFor(w, "impfat");
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "NOTE"));
    type(w, "impfat", QStringLiteral("250"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().texts().isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(row(f), before);

    // a creditor clicked while browsing is display only
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, COGNOME, NOME) VALUES ('F1', 'Verdi', 'Anna')")));
    delete w;
    w = open(QStringLiteral("acquisti"));
    emit child<QTableWidget>(w, "CREDITORI")->cellClicked(0, 0);
    QVERIFY(click(w, "agg"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(row(f), before);
    delete w;
}

QTEST_MAIN(TestAcquisti)
#include "test_acquisti.moc"
