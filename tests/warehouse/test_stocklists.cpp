// The stock lists: the reorder test compares quantities as numbers (empty is 0), the reorder
// list takes the flagged records in table order, the navigation steps and beeps at the ends,
// and the list pages: one recorded page with its columns, values whole, long values going on
// in their column, and a long list going on on new pages that repeat the heading line.

#include "platform/drawing/recordingsurface.h"
#include "support/testsupport.h"
#include "warehouse/stocklists.h"

#include <QtTest>

using namespace qv;

namespace {

// The flag and the quantity are QVariant so rows can store NULL or −1. All values are bound.
void addStock(Database& db, const QString& code, const QVariant& warn, const QVariant& quantity,
              const QVariant& minimum, const QString& description = QStringLiteral("Vite"),
              const QString& price = QStringLiteral("2,44"), const QString& extended = QString())
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, PREZZO_VENDITA,"
                                   " QT_PRESENTE, QT_MINIMA, AVVISO_MINIMA) VALUES (?,?,?,?,?,?,?)"),
                    {code, description, extended, price, quantity, minimum, warn}));
}

// Returns the first value of each row, which is the code in every list tested.
QStringList firstColumn(const SqlRows& r)
{
    QStringList out;
    for (const QVariantList& row : r.rows)
        out << row.at(0).toString();
    return out;
}

// The texts of a page that start at x, top to bottom.
QStringList column(const RecordedPage& page, double x)
{
    QStringList out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text && qAbs(op.x() - x) < 0.01)
            out << op.text;
    return out;
}

// Values are stored text, dots and leading commas included, so the print can be checked to show
// them unchanged. The third row has an empty description.
StockListPrint threeArticles()
{
    StockListPrint list;
    list.font = PrintFont{QStringLiteral("Arial"), 8};
    list.headings = QStringList{"Codice", "Descrizione", "Prezzo_vendita"};
    list.columnX = {5, 25, 130};
    list.rows = {{"ZZ9", "Vite M4 zincata", "1.234,50"}, {"AA1", "Dado", ",50"}, {"MM5", "", "0"}};
    return list;
}

} // namespace

class TestStockLists : public QObject {
    Q_OBJECT
private slots:
    void reorderTestComparesNumbers_data();
    void reorderTestComparesNumbers();
    void reorderListTakesFlaggedRecordsInTableOrder();
    void navigation_data();
    void navigation();
    void listPageHasItsColumnsAndWholeValues();
    void listAndPreviewReadFromTheArchive();
    void longValuesGoOnInTheirColumn();
    void longListGoesOnOnNewPages();
};

// Traced cases. "2,5" reads as 2.5 with a decimal comma. "1.000" reads as 1000, which is not below
// 999. Blanks around a number are ignored. "abc" and "6 pz" count as 0, so they are below 3 and 5;
// a minimum of "abc" is 0, and 3 is not below it. A number beyond the range is not taken as 0: a
// huge quantity is never listed, and against a huge minimum 5 is.
void TestStockLists::reorderTestComparesNumbers_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<bool>("listed");
    QTest::newRow("9 below 10") << "9" << "10" << true;
    QTest::newRow("10 not below 9") << "10" << "9" << false;
    QTest::newRow("equal") << "5" << "5" << false;
    QTest::newRow("empty quantity is 0") << "" << "1" << true;
    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("2,5 below 10") << "2,5" << "10" << true;
    QTest::newRow("10 not below 2,5") << "10" << "2,5" << false;
    QTest::newRow("0,5 below 1") << "0,5" << "1" << true;
    QTest::newRow("thousands") << "1.000" << "999" << false;
    QTest::newRow("blanks around") << " 4 " << "5" << true;
    QTest::newRow("negative stock") << "-1" << "0" << true;
    QTest::newRow("not a number is 0") << "abc" << "3" << true;
    QTest::newRow("minimum not a number") << "3" << "abc" << false;
    QTest::newRow("text after a number is no number") << "6 pz" << "5" << true;
    QTest::newRow("beyond the range") << "999999999999999999999999" << "5" << false;
    QTest::newRow("minimum beyond the range") << "5" << "999999999999999999999999" << true;
}

void TestStockLists::reorderTestComparesNumbers()
{
    QFETCH(QString, quantity);
    QFETCH(QString, minimum);
    QFETCH(bool, listed);
    QCOMPARE(belowMinimum(quantity, minimum), listed);
}

// A flag of 1 or −1 lists the record; 0 or NULL does not. The output keeps insertion order (ZZ1,
// AA1, EMP), not order by code.
void TestStockLists::reorderListTakesFlaggedRecordsInTableOrder()
{
    test::Fixture f;
    Database& db = f.db();
    addStock(db, "ZZ1", 1, "9", "10");
    addStock(db, "OFF", 0, "2", "5");          // not asking to be warned
    addStock(db, "EQ", 1, "5", "5");
    addStock(db, "AA1", -1, "2,5", "10");      // a Yes stored as -1 is a Yes too
    addStock(db, "NUL", QVariant(), "1", "5"); // no flag at all
    addStock(db, "EMP", 1, QVariant(), "3");   // no quantity: 0
    addStock(db, "TXT", 1, "10", "9");         // "10" < "9" as texts, not as numbers
    const SqlRows r = reorderList(db);
    QVERIFY2(r.ok, qPrintable(r.error));
    // The column names are compared exactly as the query returns them, including the lower-case
    // prezzo_vendita of this list.
    QCOMPARE(r.columns, (QStringList{"Codice", "Descrizione", "prezzo_vendita", "Qt_Presente"}));
    QCOMPARE(firstColumn(r), (QStringList{"ZZ1", "AA1", "EMP"}));
    QCOMPARE(r.rows.front(), (QVariantList{"ZZ1", "Vite", "2,44", "9"}));

    // The full list ignores the flag and keeps every record in table order.
    const SqlRows all = stockList(db);
    QCOMPARE(all.columns, (QStringList{"Codice", "Descrizione", "Prezzo_vendita"}));
    QCOMPARE(firstColumn(all), (QStringList{"ZZ1", "OFF", "EQ", "AA1", "NUL", "EMP", "TXT"}));

    // Nothing below its minimum: an empty list.
    QVERIFY(db.exec("UPDATE MAGAZZINO_EURO SET QT_PRESENTE = '100'"));
    QVERIFY(reorderList(db).isEmpty());
}

// Traced cases. Next with no current row (−1) goes to row 0. On an empty list every move returns
// −1 without a beep. On a single row, Next stays on 0 and beeps.
void TestStockLists::navigation_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("beep");
    const int first = int(ListMove::First), prev = int(ListMove::Previous), next = int(ListMove::Next),
              last = int(ListMove::Last);
    QTest::newRow("<< from the middle") << first << 3 << 5 << 0 << false;
    QTest::newRow(">> from the first") << last << 0 << 5 << 4 << false;
    QTest::newRow("< from the middle") << prev << 3 << 5 << 2 << false;
    QTest::newRow("< on the first beeps") << prev << 0 << 5 << 0 << true;
    QTest::newRow("> from the middle") << next << 1 << 5 << 2 << false;
    QTest::newRow("> on the last beeps") << next << 4 << 5 << 4 << true;
    QTest::newRow("> with no current row") << next << -1 << 5 << 0 << false;
    QTest::newRow("> on a single row beeps") << next << 0 << 1 << 0 << true;
    QTest::newRow("< on an empty list") << prev << -1 << 0 << -1 << false;
    QTest::newRow(">> on an empty list") << last << -1 << 0 << -1 << false;
}

void TestStockLists::navigation()
{
    QFETCH(int, move);
    QFETCH(int, current);
    QFETCH(int, count);
    QFETCH(int, row);
    QFETCH(bool, beep);
    // moveInList depends only on the move, the current row and the count; it needs no database.
    const ListStep s = moveInList(ListMove(move), current, count);
    QCOMPARE(s.row, row);
    QCOMPARE(s.beep, beep);
}

void TestStockLists::listPageHasItsColumnsAndWholeValues()
{
    RecordingSurface s;
    drawStockList(s, threeArticles());
    QCOMPARE(s.pages().size(), 1);
    QCOMPARE(s.documentCount(), 1);
    const RecordedPage& p = s.pages().first();
    const DrawOp* title = p.findText("**** Elenco articoli di magazzino ****");
    QVERIFY(title);
    // The title's top-left corner is (5, 10). The height of its box is used below as the step from
    // one line to the next.
    QCOMPARE(title->p1, QPointF(5, 10));
    const double line = title->p2.y() - title->p1.y();
    QCOMPARE(title->font.name, QStringLiteral("Arial"));

    // Two empty lines, then the headings on one line, each over its column; the rows in table
    // order one line apart, each value as stored.
    QCOMPARE(column(p, 5), (QStringList{"**** Elenco articoli di magazzino ****", "Codice", "ZZ9", "AA1", "MM5"}));
    QCOMPARE(column(p, 25), (QStringList{"Descrizione", "Vite M4 zincata", "Dado"}));
    QCOMPARE(column(p, 130), (QStringList{"Prezzo_vendita", "1.234,50", ",50", "0"}));
    const double headingY = p.findText("Codice")->y();
    // The headings sit three lines below the title: the title line plus two empty lines. AA1, the
    // second record, is two lines below the headings.
    QCOMPARE(headingY, 10 + 3 * line);
    QCOMPARE(p.findText("Prezzo_vendita")->y(), headingY);
    QCOMPARE(p.findText("AA1")->y(), headingY + 2 * line);
    QCOMPARE(p.findText(",50")->y(), headingY + 2 * line);

    // An empty stock: the title and the heading line only.
    StockListPrint empty = threeArticles();
    empty.rows.clear();
    RecordingSurface e;
    drawStockList(e, empty);
    QCOMPARE(e.pages().size(), 1);
    QCOMPARE(e.pages().first().texts(),
             (QStringList{"**** Elenco articoli di magazzino ****", "Codice", "Descrizione", "Prezzo_vendita"}));
}

// The paper list uses three columns at 5, 25 and 130. The preview adds Descr_Estesa and spreads
// four columns at 5, 60, 116 and 172. Rows come in table order, so B2 comes before A1.
void TestStockLists::listAndPreviewReadFromTheArchive()
{
    test::Fixture f;
    addStock(f.db(), "B2", 0, "1", "0", "Cavo HDMI", "12,00", "Cavo 2 metri");
    addStock(f.db(), "A1", 0, "1", "0", "D'Amico", "3,50", "");
    const PrintFont font{QStringLiteral("Courier New"), 9};

    const StockListPrint paper = readStockListPrint(f.db(), font);
    QVERIFY(paper.ok);
    QCOMPARE(paper.headings, (QStringList{"Codice", "Descrizione", "Prezzo_vendita"}));
    QCOMPARE(paper.columnX, (QList<double>{5, 25, 130}));
    QCOMPARE(paper.rows, (QList<QStringList>{{"B2", "Cavo HDMI", "12,00"}, {"A1", "D'Amico", "3,50"}}));
    QCOMPARE(paper.font, font);

    const StockListPrint preview = readStockListPreview(f.db(), font);
    QCOMPARE(preview.headings, (QStringList{"Codice", "Descrizione", "Descr_Estesa", "Prezzo_vendita"}));
    QCOMPARE(preview.columnX, (QList<double>{5, 60, 116, 172}));
    RecordingSurface s;
    drawStockList(s, preview);
    const RecordedPage& p = s.pages().first();
    // A1's empty extended description draws no text, so that column holds only the heading and
    // B2's value.
    QCOMPARE(column(p, 116), (QStringList{"Descr_Estesa", "Cavo 2 metri"}));
    QCOMPARE(column(p, 172), (QStringList{"Prezzo_vendita", "12,00", "3,50"}));
}

// At 14 points the long description and the 40-letter word without a blank are both wider than the
// space from x 25 to the price column at 130, so both must wrap.
void TestStockLists::longValuesGoOnInTheirColumn()
{
    StockListPrint list = threeArticles();
    list.font = PrintFont{QStringLiteral("Courier New"), 14};
    const QString description = QStringLiteral("Alimentatore universale da banco con uscita regolabile");
    const QString word = QString(40, u'W');
    list.rows = {{"A1", description, "10,00"}, {"A2", word, "20,00"}, {"A3", "Dado", "30,00"}};
    RecordingSurface s;
    drawStockList(s, list);
    const RecordedPage& p = s.pages().first();

    // Nothing runs into the price column, and nothing is lost.
    QStringList pieces;
    for (const DrawOp& op : p.ops) {
        if (op.kind != DrawOp::Kind::Text || qAbs(op.x() - 25) > 0.01)
            continue;
        QVERIFY2(op.p2.x() <= 130, qPrintable(op.text));
        pieces << op.text;
    }
    // More than four pieces means the heading and "Dado" plus at least three lines for the two
    // long values.
    QVERIFY(pieces.size() > 4);
    QCOMPARE(pieces.first(), QStringLiteral("Descrizione"));
    // Blanks are removed before comparing because a break at a blank drops it. Joining the pieces
    // must give back every character, the unbroken word included.
    const QString joined = pieces.mid(1).join(QString()).remove(u' ');
    QCOMPARE(joined, QString(description + word + "Dado").remove(u' '));
    // Each description line breaks at a blank where there is one.
    QVERIFY(description.startsWith(pieces.at(1) + u' '));
    // The next record starts below the last line of a long one; its price beside its code.
    const DrawOp* a2 = p.findText("A2");
    // A2 must start more than one line below A1's price line, because A1's description took extra
    // lines.
    QVERIFY(a2->y() > p.findText("10,00")->y() + a2->p2.y() - a2->p1.y());
    QCOMPARE(p.findText("20,00")->y(), a2->y());
    QCOMPARE(p.findText("30,00")->y(), p.findText("A3")->y());
}

void TestStockLists::longListGoesOnOnNewPages()
{
    StockListPrint list = threeArticles();
    list.rows.clear();
    // The codes run C001 to C250, zero-padded to three digits, so their text order matches the row
    // order.
    for (int i = 1; i <= 250; ++i)
        list.rows << QStringList{QStringLiteral("C%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("Articolo %1").arg(i),
                                 QStringLiteral("%1,00").arg(i)};
    RecordingSurface s;
    drawStockList(s, list);
    // 250 rows need at least three pages, all in one document.
    QVERIFY(s.pages().size() >= 3);
    QCOMPARE(s.documentCount(), 1);

    QStringList codes;
    for (int n = 0; n < s.pages().size(); ++n) {
        const RecordedPage& p = s.pages().at(n);
        const QStringList first = column(p, 5);
        // Every page after the first begins at the top with the heading line; the title once.
        if (n > 0) {
            QCOMPARE(first.first(), QStringLiteral("Codice"));
            // Continuation pages start the headings at the same top y (10) where the first page
            // starts the title.
            QCOMPARE(p.findText("Codice")->y(), 10.0);
            QCOMPARE(p.findText("Prezzo_vendita")->y(), 10.0);
            QVERIFY(!p.findText("**** Elenco articoli di magazzino ****"));
        }
        for (const DrawOp& op : p.ops)
            QVERIFY2(op.p2.y() <= 297 - 12 + 0.01, qPrintable(op.text));
        // The first page's column starts with the title and the heading; later pages start with
        // the heading only. Skipping them leaves only the codes.
        codes += first.mid(n == 0 ? 2 : 1);
    }
    // Every record once, in order: nothing cut, nothing repeated.
    QCOMPARE(codes.size(), 250);
    for (int i = 0; i < 250; ++i)
        QCOMPARE(codes.at(i), list.rows.at(i).first());
}

// QTEST_MAIN creates the application object the drawing code needs and runs every slot.
QTEST_MAIN(TestStockLists)
#include "test_stocklists.moc"
