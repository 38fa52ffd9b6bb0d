// Supplier orders: the to-order rule on numbers, the to-order list of one supplier, the
// supplier and warehouse lines, the store with repeated codes, and the search that takes its
// text literally on seven fields.

#include "platform/drawing/recordingsurface.h"
#include "purchasing/orders.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

// Inserts one MAGAZZINO_EURO row with bound parameters. Quantities arrive as texts such as "2,5"
// or "", so the code under test must parse them itself. Every row gets the short description
// "Vite". The extended one defaults to "Vite M4", which is what a to-order line shows unless a
// test passes another. A failing QVERIFY here returns only from this helper.
void addStock(Database& db, const QString& code, const QVariant& supplier, const QVariant& present,
              const QVariant& limit, const QVariant& maximum, const QString& extended = QStringLiteral("Vite M4"))
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE,"
                                   " QT_PRESENTE, MINIMO_ORDINE, QT_MAX) VALUES (?,?,?,?,?,?,?)"),
                    {code, QStringLiteral("Vite"), extended, supplier, present, limit, maximum}));
}

// Every order gets the same date, 2026-03-09, and the address " Via Roma 1" with its leading
// space. The search rows "address" and "date as stored" depend on this and match all four orders.
// Payment is left unset.
Order order(const QString& code, const QString& supplier, const QString& goods, const QString& bank = QString())
{
    Order o;
    o.code = code;
    o.date = QDate(2026, 3, 9);
    o.supplier = supplier;
    o.address = QStringLiteral(" Via Roma 1");
    o.goods = goods;
    o.bank = bank;
    return o;
}

// Keeps the list's own order, so comparing against an expected list checks sequence as well as
// membership.
QStringList codes(const OrderList& l)
{
    QStringList out;
    for (const Order& o : l.orders)
        out << o.code;
    return out;
}

} // namespace

class TestOrders : public QObject {
    Q_OBJECT
private slots:
    void toOrderRule_data();
    void toOrderRule();
    void toOrderListOfOneSupplier();
    void supplierLineAndPick();
    void warehouseLinesSkipRecordsWithoutCode();
    void storeKeepsRepeatedCodesAndDates();
    void search_data();
    void search();
    void requiredFields();
    void orderPageRecordsItsLines();
    void longOrderGoesOnOnNewPages();
};

// Both values are compared as numbers, with a comma as the decimal mark and a dot as the thousands
// mark. "1.000" is 1000, above 999. "10" against "9" fails as text and passes as numbers. An empty
// limit or an empty quantity never proposes an order.
void TestOrders::toOrderRule_data()
{
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("proposed");
    QTest::newRow("equal") << "3" << "3" << true;
    QTest::newRow("one above") << "4" << "3" << false;
    QTest::newRow("2,5 against 3") << "2,5" << "3" << true;
    QTest::newRow("10 against 9 as numbers") << "10" << "9" << false;
    QTest::newRow("9 against 10 as numbers") << "9" << "10" << true;
    QTest::newRow("thousands") << "1.000" << "999" << false;
    QTest::newRow("negative stock") << "-2" << "0" << true;
    QTest::newRow("no limit") << "0" << "" << false;
    QTest::newRow("no quantity") << "" << "5" << false;
}

void TestOrders::toOrderRule()
{
    QFETCH(QString, present);
    QFETCH(QString, limit);
    QFETCH(bool, proposed);
    // Equal counts as at the limit, so "3" against "3" is proposed.
    QCOMPARE(atOrBelowLimit(present, limit), proposed);
}

// Each proposed quantity is the maximum minus the limit, rounded. For A1, 10 - 2 gives 8. For A5,
// 7,6 - 3 = 4,6, which rounds to 5. For LONGCODE123, 0 - 2,4 = -2,4, which rounds to -2. A2 is
// left out because 5 is above its limit of 2. A3 is left out because F10 is a different supplier
// from F1, even though it starts the same.
void TestOrders::toOrderListOfOneSupplier()
{
    test::Fixture f;
    Database& db = f.db();
    addStock(db, "A1", "F1", "1", "2", "10", "Olio l'extra"); // proposes 10 - 2
    addStock(db, "A2", "F1", "5", "2", "10");                 // above its limit
    addStock(db, "A3", "F10", "0", "2", "10");                // another supplier sharing a prefix
    addStock(db, "LONGCODE123", "F1", "2", "2,4", "");        // no maximum: 0 - 2,4 gives -2
    addStock(db, "A5", "F1", "2,5", "3", "7,6");              // 4,6 rounds to 5

    // In each line the code is cut to ten characters and padded to that width, so LONGCODE123
    // shows as LONGCODE12. The lines appear in the order the rows were inserted.
    const ToOrderList l = toOrderList(db, "F1");
    QVERIFY(l.ok);
    QCOMPARE(l.lines(), (QStringList{"N.ro  8 Cod.-A1         Olio l'extra", "N.ro -2 Cod.-LONGCODE12 Vite M4",
                                     "N.ro  5 Cod.-A5         Vite M4"}));
    // A supplier code with an apostrophe is a value like any other.
    addStock(db, "B1", "D'AMICO", "0", "1", "3");
    // The apostrophe in D'AMICO does not break the query, and it finds the one matching row.
    QCOMPARE(toOrderList(db, "D'AMICO").lines(), QStringList{"N.ro  2 Cod.-B1         Vite M4"});
    // A supplier with no stock rows gives an empty list rather than a failure.
    QVERIFY(toOrderList(db, "NESSUNO").items.empty());
}

void TestOrders::supplierLineAndPick()
{
    test::Fixture f;
    Database& db = f.db();
    QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, RAG_SOC, indirizzo, cap, citta, prov)"
                                   " VALUES ('F1', 'Elettroforniture Srl', 'Via Garibaldi 12', '20100',"
                                   " 'Milano centro storico', 'MI')")));
    // A supplier with only a code still yields a full-width line.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNITORI (CODICE) VALUES ('F2')")));
    bool ok = false;
    const QStringList lines = supplierLines(db, &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 2);
    // Every supplier line is 89 characters, however many fields are empty.
    QCOMPARE(lines.at(0).size(), 89);
    QCOMPARE(lines.at(1).size(), 89);

    // The picked supplier is 41 characters: the code padded to 11 plus the name padded to 30.
    // "Elettroforniture Srl" is 20 characters plus 10 spaces. The address is cut at 45: a leading
    // space, the street padded to 26, then "20100", a space and the city. Only 12 characters of
    // the city remain, so it ends as "Milano centr".
    const SupplierPick p = pickSupplier(lines.at(0));
    QCOMPARE(p.code, QStringLiteral("F1"));
    QCOMPARE(p.supplier, QStringLiteral("F1         Elettroforniture Srl          "));
    QCOMPARE(p.address, QStringLiteral(" Via Garibaldi 12          20100 Milano centr"));
    QCOMPARE(p.supplier.size(), 41);
    QCOMPARE(p.address.size(), 45);
}

void TestOrders::warehouseLinesSkipRecordsWithoutCode()
{
    test::Fixture f;
    Database& db = f.db();
    addStock(db, "A1", "F1", "1", "2", "10", "M4 zincata");
    // Both the empty code here and the NULL code below are skipped.
    addStock(db, "", "F1", "1", "2", "10");
    QVERIFY(db.exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (DESCRIZIONE) VALUES ('senza codice')")));
    // Each warehouse line is the code padded to 11, then the description, " - ", and the extended
    // description.
    QCOMPARE(warehouseLines(db), QStringList{"A1         Vite - M4 zincata"});
    // gridLine puts the fixed word "articolo" between the code and the text. appendGoodsLine joins
    // that line to the prefix with no separator and ends it with CRLF.
    QCOMPARE(appendGoodsLine("N.ro 3", gridLine("X9", "Dado")), QStringLiteral("N.ro 3X9         articolo - Dado\r\n"));
}

// Two orders share the code ORD-1 and are told apart only by rowid. The update on b must change
// b's goods and date and leave a's untouched.
void TestOrders::storeKeepsRepeatedCodesAndDates()
{
    test::Fixture f;
    OrderStore store(f.db());
    Order a = order("ORD-1", "F1 Rossi", "riga 1\r\nriga 2\r\n");
    Order b = order("ORD-1", "F2 Bianchi", "riga\r\n");
    QVERIFY(store.insert(a));
    QVERIFY(store.insert(b));
    QVERIFY(a.rowid != b.rowid);

    b.goods = QStringLiteral("cambiata\r\n");
    b.date = QDate(2025, 12, 31);
    QVERIFY(store.update(b));
    OrderList l = store.all();
    QVERIFY(l.ok);
    // all() returns the records in insertion order, so index 0 is a and index 1 is b.
    QCOMPARE(codes(l), (QStringList{"ORD-1", "ORD-1"}));
    QCOMPARE(l.orders.at(0).goods, a.goods);
    QCOMPARE(l.orders.at(0).date, QDate(2026, 3, 9));
    QCOMPARE(l.orders.at(1).goods, QStringLiteral("cambiata\r\n"));
    QCOMPARE(l.orders.at(1).date, QDate(2025, 12, 31));

    // Removing by rowid deletes only a, even though b has the same code.
    QVERIFY(store.remove(a.rowid));
    QCOMPARE(store.all().orders.size(), size_t(1));
}

void TestOrders::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Matching is a case-insensitive prefix on any field. "olio" finds nothing because C-3's goods
    // begin with "l'olio". "%" and "_" are taken literally, so "A_1" does not match "A-1". Dates
    // are matched as stored text, "2026-03-09".
    QTest::newRow("empty gives all") << "" << QStringList{"A-1", "B-2", "C-3", "D-4"};
    QTest::newRow("code prefix, any case") << "b-" << QStringList{"B-2"};
    QTest::newRow("supplier with apostrophe") << "Dell'Acqua" << QStringList{"B-2"};
    QTest::newRow("goods with apostrophe") << "l'olio" << QStringList{"C-3"};
    QTest::newRow("percent is literal") << "50%" << QStringList{"D-4"};
    QTest::newRow("underscore is literal") << "A_1" << QStringList{};
    QTest::newRow("bank") << "Banca Sella" << QStringList{"A-1"};
    QTest::newRow("address") << " Via Roma" << QStringList{"A-1", "B-2", "C-3", "D-4"};
    QTest::newRow("date as stored") << "2026-03" << QStringList{"A-1", "B-2", "C-3", "D-4"};
    QTest::newRow("prefix only") << "olio" << QStringList{};
}

void TestOrders::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // Each data row gets a new fixture, so these four orders are the only records searched.
    test::Fixture f;
    OrderStore store(f.db());
    Order a = order("A-1", "Rossi", "viti\r\n", "Banca Sella");
    Order b = order("B-2", "Dell'Acqua Srl", "dadi\r\n");
    Order c = order("C-3", "Verdi", "l'olio fine\r\n");
    Order d = order("D-4", "Neri", "50% sconto\r\n");
    QVERIFY(store.insert(a) && store.insert(b) && store.insert(c) && store.insert(d));
    const OrderList l = store.search(text);
    QVERIFY(l.ok);
    QCOMPARE(codes(l), found);
}

void TestOrders::requiredFields()
{
    Order o = order("A-1", "Rossi", "viti\r\n");
    // Each of the four required fields is emptied one at a time through a pointer to member, and
    // any one of them alone makes the order incomplete.
    QVERIFY(orderIsComplete(o)); // no bank, no payment terms
    for (QString Order::*field : {&Order::code, &Order::supplier, &Order::address, &Order::goods}) {
        Order missing = o;
        missing.*field = QString();
        QVERIFY(!orderIsComplete(missing));
    }
}

namespace {

// Collects the text operations in drawing order, ignoring lines and everything else.
QStringList texts(const RecordedPage& page)
{
    QStringList out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text)
            out << op.text;
    return out;
}

int lines(const RecordedPage& page)
{
    int n = 0;
    // The bool comparison adds 1 for each line operation and 0 for anything else.
    for (const DrawOp& op : page.ops)
        n += op.kind == DrawOp::Kind::Line;
    return n;
}

} // namespace

void TestOrders::orderPageRecordsItsLines()
{
    test::Fixture f;
    // The DITTA row supplies the four heading lines that orderHeading returns. The empty second
    // and third phone fields still leave their " - " separators in the telephone line.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO DITTA (denominazione, indirizzo, cap, localita, prov, tel1)"
                                       " VALUES ('Officina Bianchi', 'Via Po 3', '10100', 'Torino', 'TO', '011 123')")));
    OrderPage page;
    page.heading = orderHeading(f.db());
    // The goods are split on CRLF into one drawn text per line.
    page.order = order("A-1", "F1 Rossi", "N.ro  8 Cod.-A1 Vite\r\nX9         articolo - Dado\r\n", "Banca Sella");
    page.order.payment = QStringLiteral("30 gg");
    page.dateText = QStringLiteral("09/03/2026");
    page.font = PrintFont{QStringLiteral("Arial"), 9};
    RecordingSurface s;
    drawOrderPage(s, page);
    QCOMPARE(s.documentCount(), 1);
    QCOMPARE(s.pages().size(), 1);
    QCOMPARE(texts(s.pages().at(0)),
             (QStringList{"Officina Bianchi", "Via Po 3", "10100 - Torino  TO", "Telefoni e Fax  011 123 -  - ",
                          "RICHIESTA DI FORNITURA", "Codice Ordine  A-1        Data Ordine    09/03/2026",
                          "Fornitore      F1 Rossi    Via Roma 1", "Tipo pagamento    30 gg",
                          "Banca appoggio    Banca Sella", "MERCE ORDINATA", "N.ro  8 Cod.-A1 Vite",
                          "X9         articolo - Dado"}));
    // Two rules are drawn on a single-page order.
    QCOMPARE(lines(s.pages().at(0)), 2);
    for (const DrawOp& op : s.pages().at(0).ops)
        if (op.kind == DrawOp::Kind::Text)
            QCOMPARE(op.font.name, QStringLiteral("Arial"));
}

void TestOrders::longOrderGoesOnOnNewPages()
{
    OrderPage page;
    // The heading needs four entries even when three are empty.
    page.heading = QStringList{"Officina", "", "", ""};
    QString goods;
    for (int i = 1; i <= 120; ++i)
        goods += QStringLiteral("riga %1\r\n").arg(i);
    page.order = order("A-1", "F1", goods);
    RecordingSurface s;
    drawOrderPage(s, page);
    QCOMPARE(s.documentCount(), 1);
    QVERIFY(s.pages().size() >= 2);
    QStringList all;
    for (const RecordedPage& p : s.pages()) {
        for (const DrawOp& op : p.ops)
            if (op.kind == DrawOp::Kind::Text)
                QVERIFY2(op.y() + 3 < p.size.height(), qPrintable(op.text)); // nothing past the sheet
        all << texts(p);
    }
    // Every goods line once, in order, and the closing rule on the last page.
    QCOMPARE(all.filter(QRegularExpression("^riga ")).size(), 120);
    QCOMPARE(all.last(), QStringLiteral("riga 120"));
    // A multi-page order draws only one rule on its last page, against two when everything fits on
    // one page.
    QCOMPARE(lines(s.pages().last()), s.pages().size() == 1 ? 2 : 1);
}

QTEST_MAIN(TestOrders)
#include "test_orders.moc"
