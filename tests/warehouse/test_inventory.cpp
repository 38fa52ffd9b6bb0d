// The inventory: the weighted average of the loads on both bases read exactly from the stored
// texts, the running value and the total box, the listing laid out on landscape pages that
// continue without cutting anything, and the history in the grid's two orders.

#include "platform/drawing/recordingsurface.h"
#include "support/testsupport.h"
#include "warehouse/inventory.h"

#include <QtTest>

using namespace qv;

namespace {

void addStock(Database& db, const QString& code, const QString& descr, const QString& qty, const QString& price)
{
    QVERIFY(db.exec("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, QT_PRESENTE, TOTALE_IVATO, "
                    "PREZZO_VENDITA) VALUES (?, ?, ?, ?, '1,00', ?)",
                    {code, descr, descr + " esteso", qty, price}));
}

// A history line: a load adds `moltiplico` at the cost and the selling price of the time.
void addLine(Database& db, const QVariant& code, const QString& cost, const QString& price, const QString& moltiplico,
             const QVariant& date = QStringLiteral("2024-01-10"))
{
    QVERIFY(db.exec("INSERT INTO STORICO_MAG_EURO (CODICE, TOTALE_IVATO, PREZZO_VENDITA, MOLTIPLICO, DATA_ULTIMO_MOV, "
                    "CAUSALE_MOV) VALUES (?, ?, ?, ?, ?, 'Carico manuale in Magazzino')",
                    {code, cost, price, moltiplico, date}));
}

const InventoryRow* rowOf(const Inventory& inv, const QString& code)
{
    for (const InventoryRow& r : inv.rows)
        if (r.code == code)
            return &r;
    return nullptr;
}

// The texts of a listing line at their positions: "x:text".
QStringList placed(const ListingLine& l)
{
    QStringList out;
    for (const PlacedText& t : l.texts)
        out << QStringLiteral("%1:%2").arg(t.x).arg(t.text);
    return out;
}

} // namespace

class TestInventory : public QObject {
    Q_OBJECT
private slots:
    void valuationTable_data();
    void valuationTable();
    void listingOfTheValuation();
    void exactRunningValue();
    void emptyStock();
    void longListingContinues();
    void historyOrders();
};

void TestInventory::valuationTable_data()
{
    QTest::addColumn<int>("basis");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("average");   // empty: no load in the history
    QTest::addColumn<QString>("value");

    const int cost = int(InventoryBasis::Cost), sale = int(InventoryBasis::Sale);
    QTest::newRow("4 @ 2,00 and 6 @ 3,00") << cost << "A01" << "2.6" << "26";
    QTest::newRow("sale basis: 4 @ 5,00 and 6 @ 6,00") << sale << "A01" << "5.6" << "56";
    QTest::newRow("no load, after an article with one") << cost << "B02" << "" << "0";
    QTest::newRow("stock 0") << cost << "C03" << "7" << "0";
    QTest::newRow("tie 0,125 goes to the even cent") << cost << "D04" << "0.12" << "0.12";
    QTest::newRow("loads of 2,5 and 0,5") << cost << "E05" << "5" << "10";
    QTest::newRow("empty quantity") << cost << "F06" << "3" << "0";
}

// The table's articles, in this order: A01 holds 10 with two loads and lines that loaded
// nothing (one of them with a code in other capitals and blanks around); B02 has none; C03
// holds nothing; D04's average is exactly 0,125; E05 loads fractions; F06 has no quantity.
void TestInventory::valuationTable()
{
    QFETCH(int, basis);
    QFETCH(QString, code);
    QFETCH(QString, average);
    QFETCH(QString, value);

    test::Fixture f;
    Database& db = f.db();
    addStock(db, "A01", "Alimentatore", "10", "5,00");
    addStock(db, "B02", "Batteria", "3", "1.234,50");
    addStock(db, "C03", "Cavo", "0", "2,00");
    addStock(db, "D04", "Display", "1", "0");
    addStock(db, "E05", "Etichetta", "2", "");
    addStock(db, "F06", "Fusibile", "", "1,00");
    addLine(db, "A01", "2,00", "5,00", "4");
    addLine(db, " a01 ", "3,00", "6,00", "6");
    addLine(db, "A01", "99,00", "99,00", "0");      // an unloading or a cost change
    addLine(db, "A01", "99,00", "99,00", "");
    addLine(db, "B02", "8,00", "9,00", "0");
    addLine(db, "C03", "7,00", "7,00", "3");
    addLine(db, "D04", "0,10", "0,10", "1");
    addLine(db, "D04", "0,15", "0,15", "1");
    addLine(db, "E05", "4,00", "4,00", "2,5");      // 2,5 is two and a half, not 2
    addLine(db, "E05", "10,00", "10,00", "0,5");
    addLine(db, "F06", "3,00", "3,00", "1");

    const Inventory inv = readInventory(db, InventoryBasis(basis));
    QVERIFY2(inv.ok, qPrintable(inv.error));
    QCOMPARE(inv.rows.size(), 6);
    const InventoryRow* r = rowOf(inv, code);
    QVERIFY(r);
    QCOMPARE(r->average ? r->average->toCanonical() : QString(), average);
    QCOMPARE(r->value.toCanonical(), value);
    // The selling value of the stock, the same on both bases: 10 x 5 + 3 x 1234,5 + 0 x 2.
    QCOMPARE(inv.totaleBox, QStringLiteral("3753,5"));
    QCOMPARE(f.messages().shown.size(), 0);
}

// How the rows show: the quantity "0" and no average for an empty shelf, ",00" for no load.
void TestInventory::listingOfTheValuation()
{
    test::Fixture f;
    Database& db = f.db();
    addStock(db, "A01", "Alimentatore", "10", "5,00");
    addStock(db, "B02", "Batteria", "3", "1,00");
    addStock(db, "C03", "Cavo", "0", "2,00");
    addLine(db, "A01", "2,00", "5,00", "4");
    addLine(db, "A01", "3,00", "6,00", "6");
    addLine(db, "C03", "7,00", "7,00", "3");
    const QList<ListingLine> lines = inventoryListing(readInventory(db, InventoryBasis::Sale), QDate(2026, 3, 14));

    // The heading and the average's title say which prices the figures are worked out on.
    QCOMPARE(placed(lines[0]), QStringList{"5:Situazione Magazzino del  14/03/2026 - valori a prezzo di vendita"});
    QCOMPARE(placed(lines[1]), (QStringList{"0:Codice Articolo", "32:Descrizione", "65:Descrizione estesa", "131:Qt",
                                            "143:Costo Articolo", "178:Prezzo di vend.", "209:Prezzo medio vend.",
                                            "255:Val Qt esistente"}));
    QVERIFY(lines[0].bold && lines[1].bold && lines[1].heading && !lines[2].bold);
    QCOMPARE(placed(lines[2]), (QStringList{"0:A01", "32:Alimentatore", "65:Alimentatore esteso", "131:10",
                                            "143:1,00", "178:5,00", "209:5,60", "255:56,00"}));
    QCOMPARE(placed(lines[3]), (QStringList{"0:B02", "32:Batteria", "65:Batteria esteso", "131:3", "143:1,00",
                                            "178:1,00", "209:,00", "255:,00"}));
    QCOMPARE(placed(lines[4]), (QStringList{"0:C03", "32:Cavo", "65:Cavo esteso", "131:0", "143:1,00", "178:2,00",
                                            "255:,00"}));
    QCOMPARE(lines.size(), 9);
    QVERIFY(lines[5].texts.isEmpty() && lines[7].texts.isEmpty());
    QCOMPARE(placed(lines[6]), QStringList{"5:" + QString(57, u'_')});
    QCOMPARE(placed(lines[8]), QStringList{"5:Valore Magazzino    56,00"});
    QVERIFY(lines[8].bold);

    // Texts longer than their field are cut to it.
    addStock(db, QString(20, u'K'), QString(25, u'D'), "1", "1");
    const QList<ListingLine> cut = inventoryListing(readInventory(db, InventoryBasis::Cost), QDate(2026, 3, 14));
    QCOMPARE(placed(cut[0]), QStringList{"5:Situazione Magazzino del  14/03/2026 - valori al costo"});
    QCOMPARE(cut[1].texts[6].text, QStringLiteral("Costo medio"));
    QCOMPARE(cut[5].texts[0].text, QString(18, u'K'));
    QCOMPARE(cut[5].texts[1].text, QString(18, u'D'));
}

// Large values add up to the cent: 100.000,00 + 50.000,01 is 150.000,01.
void TestInventory::exactRunningValue()
{
    test::Fixture f;
    Database& db = f.db();
    addStock(db, "X1", "Banco", "1", "100.000,00");
    addStock(db, "X2", "Forno", "1", "50.000,01");
    addLine(db, "X1", "100.000,00", "0", "1");
    addLine(db, "X2", "50.000,01", "0", "1");
    const Inventory inv = readInventory(db, InventoryBasis::Cost);
    QCOMPARE(inv.total.toCanonical(), QStringLiteral("150000.01"));
    QCOMPARE(inv.totaleBox, QStringLiteral("150000,01"));
    const QList<ListingLine> lines = inventoryListing(inv, QDate(2026, 1, 2));
    QCOMPARE(lines.last().texts[0].text, QStringLiteral("Valore Magazzino    150.000,01"));
}

void TestInventory::emptyStock()
{
    test::Fixture f;
    const Inventory inv = readInventory(f.db(), InventoryBasis::Cost);
    QVERIFY(inv.ok);
    QVERIFY(inv.rows.isEmpty());
    QCOMPARE(inv.totaleBox, QStringLiteral("0"));
    QCOMPARE(inventoryListing(inv, QDate(2026, 1, 2)).last().texts[0].text, QStringLiteral("Valore Magazzino    ,00"));
    QVERIFY(inventoryChart(inv).values.empty());
}

// A long list continues on new landscape pages, each beginning with the column titles; every
// row is drawn once, none is lost at a page's end, and nothing passes the bottom margin.
void TestInventory::longListingContinues()
{
    Inventory inv;
    for (int i = 0; i < 150; ++i) {
        InventoryRow r;
        r.code = QStringLiteral("R%1").arg(i, 3, 10, QChar(u'0'));
        r.quantity = 1;
        r.quantityText = QStringLiteral("1");
        inv.rows << r;
    }
    RecordingSurface s(inventoryPageSize());
    drawInventoryListing(s, inventoryListing(inv, QDate(2026, 1, 2)));
    const QList<RecordedPage>& pages = s.pages();
    QVERIFY(pages.size() >= 3);
    QCOMPARE(s.documentCount(), 1);
    QStringList codes;
    for (const RecordedPage& p : pages) {
        QCOMPARE(p.size, QSizeF(297, 210));
        const DrawOp* title = p.findText(QStringLiteral("Codice Articolo"));
        QVERIFY(title);
        QCOMPARE(title->x(), kListingLeftMargin);
        QVERIFY(title->font.bold);
        QCOMPARE(title->font.name, QStringLiteral("Courier New"));
        for (const DrawOp& op : p.ops) {
            QVERIFY(op.p2.y() <= 210 - kListingBottomMargin + 0.001);
            if (op.text.startsWith(u'R') && op.x() == kListingLeftMargin)
                codes << op.text;
        }
    }
    QCOMPARE(codes.size(), 150);
    QCOMPARE(codes.first(), QStringLiteral("R000"));
    QCOMPARE(codes.last(), QStringLiteral("R149"));
    QVERIFY(pages.last().findText(QStringLiteral("Valore Magazzino    150,00")) == nullptr); // no average: ,00
    QVERIFY(pages.last().findText(QStringLiteral("Valore Magazzino    ,00")));
}

// Table order, and grouped by code without regard to case (empty codes first), oldest line
// first within an article, lines of the same day in table order. The grid shows amounts and
// dates as the user reads them.
void TestInventory::historyOrders()
{
    test::Fixture f;
    Database& db = f.db();
    addLine(db, "B", "1234,5", "2", "0", "2024-03-01");   // rowid 1
    addLine(db, "a", "1", "2", "0", "2024-05-01");        // 2
    addLine(db, "A", "1", "2", "0", "2024-01-01");        // 3
    addLine(db, QVariant(), "1", "2", "0", "2024-01-01"); // 4
    addLine(db, "b", "1", "2", "0", "2023-12-31");        // 5
    addLine(db, "A", "1", "2", "0", "2024-01-01");        // 6
    bool ok = false;
    QCOMPARE(historyLineIds(db, HistoryOrder::Table, &ok), (std::vector<qint64>{1, 2, 3, 4, 5, 6}));
    QVERIFY(ok);
    QCOMPARE(historyLineIds(db, HistoryOrder::ByCode, &ok), (std::vector<qint64>{4, 3, 6, 2, 5, 1}));
    QVERIFY(ok);

    HistoryGridReader reader(db);
    const QStringList first = reader.texts(1);
    QCOMPARE(first.size(), historyGridCaptions().size());
    QCOMPARE(first[0], QStringLiteral("B"));
    QCOMPARE(first[5], QStringLiteral("1.234,50"));   // Prezzo di costo
    QCOMPARE(first[6], QStringLiteral("2,00"));       // Prezzo di vendita
    QCOMPARE(first[13], QStringLiteral("0"));         // MOLTIPLICO as stored
    QCOMPARE(first[14], QStringLiteral("01/03/2024"));
    QVERIFY(reader.texts(99).isEmpty());
    QCOMPARE(historyGridCaptions()[0], QStringLiteral("Codice  Articolo"));
    QCOMPARE(historyGridCaptions()[9], QString());
}

QTEST_MAIN(TestInventory)
#include "test_inventory.moc"
