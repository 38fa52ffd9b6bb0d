#pragma once
// Supplier orders: the orders store (table ORDINI, table order, no counter, codes may repeat),
// its search, the lines the order window lists (suppliers, warehouse articles, the articles of
// a supplier to reorder) and what a click on each appends to the ordered goods.
//
// An order's goods are free text, lines ended by carriage return + line feed.

#include "platform/database.h"
#include "platform/drawing/printfont.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct Order {
    qint64 rowid = 0; // 0 for an order not stored yet
    QString code;
    QDate date;
    QString supplier;
    QString address;
    QString payment;
    QString bank;
    QString goods;
};

// Code, supplier, address and goods are required; payment terms and bank may be empty.
bool orderIsComplete(const Order& o);
inline constexpr const char* kOrderFieldsRequired = "I campi sono obbligatori!";

struct OrderList {
    std::vector<Order> orders;
    bool ok = true;
    QString error; // Italian, cause first
};

// The longest text the order search box takes: the goods searched have no length of their own.
inline constexpr int kOrderSearchLength = kLongestSearchText;

class OrderStore {
public:
    explicit OrderStore(Database& db) : m_db(db) {}

    // Every order in table order.
    OrderList all();
    // The orders whose code, goods, date, supplier, payment terms, bank or address begins with
    // text (without regard to case); the text is taken literally ("%", "_" and apostrophes
    // included). Empty text gives every order. A search the archive could not run (a text too
    // long to compare, a locked archive) fails with its cause first, never as an empty list.
    OrderList search(const QString& text);

    // Stores a new order and sets its rowid; false with the cause in error().
    bool insert(Order& o);
    bool update(const Order& o);
    bool remove(qint64 rowid);
    QString error() const { return m_error; }

private:
    OrderList read(const QString& where, const QVariantList& params);
    Database& m_db;
    QString m_error;
};

// One line of the supplier list: code to 10, RAG_SOC to 30, street to 25, postcode to 5, town
// to 12 and province to 2, each padded or cut, separated by one blank (89 characters).
QString supplierLine(const QString& code, const QString& name, const QString& street,
                     const QString& postcode, const QString& town, const QString& province);
// Every supplier's line in table order; a failed read gives ok false.
QStringList supplierLines(Database& db, bool* ok = nullptr);

// What picking a supplier line gives: the order's supplier (the first 41 characters), its
// address (the 45 characters from the 42nd) and the supplier's code without its padding.
struct SupplierPick {
    QString supplier;
    QString address;
    QString code;
};
SupplierPick pickSupplier(const QString& line);

// The warehouse list: code padded to 10, a blank, description, " - ", extended description,
// for every stock record with a code, in table order.
QStringList warehouseLines(Database& db, bool* ok = nullptr);

// The to-order rule: an article is to be reordered when its present quantity is at or below
// its reorder limit, both read as numbers as every stored quantity is; a record without either
// value is not proposed.
bool atOrBelowLimit(const QString& present, const QString& limit);

// The to-order list of one supplier: "N.ro " + the proposed quantity (maximum less limit,
// rounded to a whole number, a blank before it when not negative; an empty maximum counts as
// 0) + " Cod.-" + the code padded or cut to 10 + " " + the extended description.
struct ToOrderItem {
    QString code;
    QString extended;
    qint64 proposed = 0;
    QString line() const;
};
struct ToOrderList {
    std::vector<ToOrderItem> items;
    bool ok = true;
    QString error;
    QStringList lines() const;
};
ToOrderList toOrderList(Database& db, const QString& supplierCode);

// The article price list for the grid: CODICE and DESCR_ESTESA first, then every field of
// ARTICOLI_EURO, of the articles whose code or extended description begins with text (taken
// literally; empty text gives all), in table order, at most `limit` rows.
SqlRows articleGrid(Database& db, const QString& text, int limit);

// The line a click on the article grid appends.
QString gridLine(const QString& code, const QString& extended);
// The goods with one more line: the line and CR LF directly after the text already there.
QString appendGoodsLine(const QString& goods, const QString& line);

// The order as printed: the workshop heading (first DITTA record), the order's fields as shown
// and its date as text, in the order font; rules run ruleLength millimetres (193 on paper, 203
// in the preview).
struct OrderPage {
    QStringList heading; // name, street, "cap - town  prov", "Telefoni e Fax  ..."
    Order order;
    QString dateText;
    PrintFont font{QStringLiteral("Courier New"), 10};
    double ruleLength = 193.0;
};
// The workshop heading lines; empty texts when there is no DITTA record.
QStringList orderHeading(Database& db);

class DrawingSurface;
// Draws the "RICHIESTA DI FORNITURA" and ends the document. The goods go on, line after line,
// on as many pages as they need: a line that would pass the bottom margin starts a new page,
// so nothing is cut; the closing rule follows the last line.
void drawOrderPage(DrawingSurface& s, const OrderPage& page);

} // namespace qv
