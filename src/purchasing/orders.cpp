/*
 * Stores supplier orders in table ORDINI and builds the fixed-width text lines the order window
 * lists, picks from and appends to the goods. OrderStore::all and search both go through read,
 * which runs one SELECT of kColumns with an optional WHERE and turns each row into an Order.
 * insert and update bind values() in the same column order and keep the failure text in m_error.
 * supplierLine and pickSupplier must agree on character positions. drawOrderPage writes the
 * printed request onto a DrawingSurface line by line, starting a new page before the bottom
 * margin.
 */
#include "purchasing/orders.h"

#include "platform/decimal.h"
#include "platform/drawing/surface.h"
#include "warehouse/stocklists.h"

namespace qv {

namespace {

// The column order here is the index order read() uses, rowid at 0 through ORDINE at 7; moving or
// adding a column means changing the at() indices there.
const char* const kColumns = "rowid, CODICE, DATA_ORDINE, FORNITORE, INDIRIZZO, TIPO_PAG, BANCA, ORDINE";

// Gives exactly width characters: "AB" at width 5 becomes "AB   " and "ABCDEFG" becomes "ABCDE";
// these fixed widths are what the positional cuts in pickSupplier rely on.
QString fit(const QString& value, int width)
{
    return value.left(width).leftJustified(width, u' ');
}

// A LIKE pattern that matches text literally as a prefix ("\" escapes).
QString prefixPattern(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    // Each %, _ and backslash gets a backslash before it so LIKE ... ESCAPE '\' matches it
    // literally; "5%" becomes "5\%%", where only the final % is a wildcard.
    for (QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'%';
}

// An invalid date is stored as SQL NULL, a valid one as yyyy-MM-dd text, which read() parses back
// from its first ten characters.
QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

// The seven values in the column order of both the INSERT and the UPDATE; update appends the rowid
// as the eighth.
QVariantList values(const Order& o)
{
    return {o.code, dateValue(o.date), o.supplier, o.address, o.payment, o.bank, o.goods};
}

} // namespace

bool orderIsComplete(const Order& o)
{
    return !o.code.isEmpty() && !o.supplier.isEmpty() && !o.address.isEmpty() && !o.goods.isEmpty();
}

// where is pasted into the SQL text, so callers pass only fixed text with ? placeholders, starting
// with a blank, or nothing; user text goes in params. A failed query gives ok false, the message
// and no orders.
OrderList OrderStore::read(const QString& where, const QVariantList& params)
{
    OrderList out;
    const SqlRows r = m_db.query(QStringLiteral("SELECT %1 FROM ORDINI%2 ORDER BY rowid")
                                     .arg(QString::fromLatin1(kColumns), where),
                                 params);
    if (!r.ok) {
        out.ok = false;
        out.error = m_db.failureMessage(QStringLiteral("impossibile leggere gli ordini"));
        return out;
    }
    out.orders.reserve(r.rows.size());
    for (const QVariantList& row : r.rows) {
        Order o;
        o.rowid = row.at(0).toLongLong();
        o.code = row.at(1).toString();
        // Only the first ten characters are parsed, so a stored value with a time after the date
        // still gives the date; text that is not ISO gives an invalid QDate.
        o.date = QDate::fromString(row.at(2).toString().left(10), Qt::ISODate);
        o.supplier = row.at(3).toString();
        o.address = row.at(4).toString();
        o.payment = row.at(5).toString();
        o.bank = row.at(6).toString();
        o.goods = row.at(7).toString();
        out.orders.push_back(std::move(o));
    }
    return out;
}

OrderList OrderStore::all()
{
    return read(QString(), {});
}

OrderList OrderStore::search(const QString& text)
{
    if (text.isEmpty())
        return all();
    // The date is matched as stored; the other fields as typed.
    static const QStringList fields{QStringLiteral("CODICE"), QStringLiteral("ORDINE"), QStringLiteral("DATA_ORDINE"),
                                    QStringLiteral("FORNITORE"), QStringLiteral("TIPO_PAG"), QStringLiteral("BANCA"),
                                    QStringLiteral("INDIRIZZO")};
    QStringList terms;
    QVariantList params;
    const QString pattern = prefixPattern(text);
    // One "FIELD LIKE ? ESCAPE '\'" term per field, joined by OR, with the same pattern bound once
    // per placeholder, so params must follow the order of terms.
    for (const QString& f : fields) {
        terms << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(f);
        params << pattern;
    }
    return read(QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR ")), params);
}

bool OrderStore::insert(Order& o)
{
    if (!m_db.exec(QStringLiteral("INSERT INTO ORDINI (CODICE, DATA_ORDINE, FORNITORE, INDIRIZZO, TIPO_PAG, BANCA, ORDINE)"
                                  " VALUES (?,?,?,?,?,?,?)"),
                   values(o))) {
        m_error = m_db.failureMessage(QStringLiteral("impossibile salvare l'ordine"));
        return false;
    }
    // The new rowid is read straight after the INSERT, before any other statement on the database.
    o.rowid = m_db.lastInsertRowId();
    return true;
}

bool OrderStore::update(const Order& o)
{
    QVariantList params = values(o);
    // The rowid bound last fills the WHERE placeholder after the seven SET values.
    params << o.rowid;
    if (!m_db.exec(QStringLiteral("UPDATE ORDINI SET CODICE = ?, DATA_ORDINE = ?, FORNITORE = ?, INDIRIZZO = ?,"
                                  " TIPO_PAG = ?, BANCA = ?, ORDINE = ? WHERE rowid = ?"),
                   params)) {
        m_error = m_db.failureMessage(QStringLiteral("impossibile salvare l'ordine"));
        return false;
    }
    return true;
}

bool OrderStore::remove(qint64 rowid)
{
    if (!m_db.exec(QStringLiteral("DELETE FROM ORDINI WHERE rowid = ?"), {rowid})) {
        m_error = m_db.failureMessage(QStringLiteral("impossibile eliminare l'ordine"));
        return false;
    }
    return true;
}

// Widths 10+30+25+5+12+2 and five blanks make 89 characters: code at 0–9, name at 11–40, street at
// 42–66, postcode at 68–72, town at 74–85, province at 87–88.
QString supplierLine(const QString& code, const QString& name, const QString& street, const QString& postcode,
                     const QString& town, const QString& province)
{
    return fit(code, 10) + u' ' + fit(name, 30) + u' ' + fit(street, 25) + u' ' + fit(postcode, 5) + u' '
           + fit(town, 12) + u' ' + fit(province, 2);
}

QStringList supplierLines(Database& db, bool* ok)
{
    const SqlRows r = db.query(QStringLiteral("SELECT CODICE, RAG_SOC, indirizzo, cap, citta, prov FROM FORNITORI"
                                              " ORDER BY rowid"));
    // ok may be null when the caller does not need the outcome; the lines are built from whatever
    // rows the query returned.
    if (ok)
        *ok = r.ok;
    QStringList out;
    out.reserve(qsizetype(r.rows.size()));
    for (const QVariantList& row : r.rows)
        out << supplierLine(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                            row.at(4).toString(), row.at(5).toString());
    return out;
}

SupplierPick pickSupplier(const QString& line)
{
    // With the layout of supplierLine, left(41) is code, blank and name; mid(41, 45) runs from the
    // blank after the name through the town, so the address begins with a blank and leaves out the
    // province.
    return {line.left(41), line.mid(41, 45), line.left(10).trimmed()};
}

QStringList warehouseLines(Database& db, bool* ok)
{
    // Records with an empty code are dropped in SQL; the code is padded to 10 but not cut, so a
    // longer code shifts the rest of the line.
    const SqlRows r = db.query(QStringLiteral("SELECT Codice, descrizione, Descr_estesa FROM MAGAZZINO_EURO"
                                              " WHERE Codice <> '' ORDER BY rowid"));
    if (ok)
        *ok = r.ok;
    QStringList out;
    out.reserve(qsizetype(r.rows.size()));
    for (const QVariantList& row : r.rows)
        out << row.at(0).toString().leftJustified(10, u' ') + u' ' + row.at(1).toString() + QStringLiteral(" - ")
                   + row.at(2).toString();
    return out;
}

bool atOrBelowLimit(const QString& present, const QString& limit)
{
    // A blank present quantity or limit means no proposal, so an article without a reorder limit
    // is never listed.
    if (present.trimmed().isEmpty() || limit.trimmed().isEmpty())
        return false;
    return stockQuantity(present) <= stockQuantity(limit);
}

QString ToOrderItem::line() const
{
    // A non-negative number gets a leading blank to line up with the minus sign: 12 gives "N.ro
    // 12 Cod.-" and -3 gives "N.ro -3 Cod.-".
    const QString quantity = proposed < 0 ? QString::number(proposed) : u' ' + QString::number(proposed);
    return QStringLiteral("N.ro ") + quantity + QStringLiteral(" Cod.-") + fit(code, 10) + u' ' + extended;
}

QStringList ToOrderList::lines() const
{
    QStringList out;
    out.reserve(qsizetype(items.size()));
    for (const ToOrderItem& i : items)
        out << i.line();
    return out;
}

ToOrderList toOrderList(Database& db, const QString& supplierCode)
{
    ToOrderList out;
    // The supplier is selected by SQL (on its own bound value); the quantities are compared as
    // numbers here, by the same reading as every stored quantity.
    const SqlRows r = db.query(QStringLiteral("SELECT Codice, Descr_estesa, minimo_ordine, qt_max, qt_presente"
                                              " FROM MAGAZZINO_EURO WHERE CODICE_FORNITORE = ? ORDER BY rowid"),
                               {supplierCode});
    if (!r.ok) {
        out.ok = false;
        out.error = db.failureMessage(QStringLiteral("impossibile leggere gli articoli del fornitore"));
        return out;
    }
    for (const QVariantList& row : r.rows) {
        // Columns are Codice 0, Descr_estesa 1, minimo_ordine 2, qt_max 3, qt_presente 4; the
        // limit is read once and used both for the rule and for the proposal.
        const QString limit = row.at(2).toString();
        if (!atOrBelowLimit(row.at(4).toString(), limit))
            continue;
        ToOrderItem item;
        item.code = row.at(0).toString();
        item.extended = row.at(1).toString();
        try {
            // Maximum less limit, rounded to a whole number: qt_max "20" and minimo_ordine "5"
            // give 15; an AmountOverflow gives 0 and the article is still listed.
            item.proposed = (stockQuantity(row.at(3).toString()) - stockQuantity(limit)).rounded(0).toInt64();
        } catch (const AmountOverflow&) {
            item.proposed = 0;
        }
        out.items.push_back(std::move(item));
    }
    return out;
}

SqlRows articleGrid(Database& db, const QString& text, int limit)
{
    const QString pattern = prefixPattern(text);
    // The same pattern is bound for both LIKE placeholders and the row count for LIMIT; CODICE and
    // DESCR_ESTESA come first so the grid's first two columns are fixed, and * repeats them among
    // all the fields.
    return db.query(QStringLiteral("SELECT CODICE, DESCR_ESTESA, * FROM ARTICOLI_EURO"
                                   " WHERE CODICE LIKE ? ESCAPE '\\' OR DESCR_ESTESA LIKE ? ESCAPE '\\'"
                                   " ORDER BY rowid LIMIT ?"),
                    {pattern, pattern, limit});
}

QString gridLine(const QString& code, const QString& extended)
{
    return code + QStringLiteral("         articolo - ") + extended;
}

QString appendGoodsLine(const QString& goods, const QString& line)
{
    // CR LF goes after the new line, so the goods text stays a run of CR LF-ended lines, which
    // drawOrderPage splits.
    return goods + line + QStringLiteral("\r\n");
}

QStringList orderHeading(Database& db)
{
    const SqlRows r = db.query(QStringLiteral("SELECT denominazione, indirizzo, cap, localita, prov, tel1, tel2, fax"
                                              " FROM DITTA ORDER BY rowid LIMIT 1"));
    // Eight empty strings stand ready so a missing or unreadable DITTA record gives blank heading
    // lines instead of out-of-range reads; indices follow the SELECT: 0 name, 1 street, 2 cap, 3
    // localita, 4 prov, 5–7 phones and fax.
    QStringList v(8);
    if (r.ok && !r.rows.empty())
        for (int i = 0; i < 8; ++i)
            v[i] = r.rows.front().at(i).toString();
    return {v[0], v[1], v[2] + QStringLiteral(" - ") + v[3] + QStringLiteral("  ") + v[4],
            QStringLiteral("Telefoni e Fax  ") + v[5] + QStringLiteral(" - ") + v[6] + QStringLiteral(" - ") + v[7]};
}

void drawOrderPage(DrawingSurface& s, const OrderPage& page)
{
    // Lines start 5 mm from the top and stop 12 mm above the bottom edge, beyond which a
    // printer does not reach.
    constexpr double kTopMm = 5.0;
    constexpr double kBottomMarginMm = 12.0;
    s.setFont(page.font);
    const double bottom = s.pageSize().height() - kBottomMarginMm;
    auto line = [&](double x, const QString& text) {
        // The check comes before printing, so a line that would reach past bottom goes onto the
        // new page at kTopMm; blank spacing lines are checked the same way.
        if (s.currentY() + s.textHeight() > bottom) {
            s.newPage();
            s.setCurrentY(kTopMm);
        }
        s.setCurrentX(x);
        s.print(text);
    };

    s.moveTo(20, kTopMm);
    for (const QString& h : page.heading)
        line(20, h);
    line(0, QString());
    // The rule sits 2 below the current position; moving to its end puts the next lines beneath
    // it.
    const double ruleY = s.currentY() + 2;
    s.line(0, ruleY, page.ruleLength, ruleY);
    s.moveTo(page.ruleLength, ruleY);
    line(0, QString());
    line(0, QStringLiteral("RICHIESTA DI FORNITURA"));
    line(0, QString());
    line(5, QStringLiteral("Codice Ordine  ") + page.order.code + QStringLiteral("        Data Ordine    ")
                + page.dateText);
    line(0, QString());
    line(5, QStringLiteral("Fornitore      ") + page.order.supplier + QStringLiteral("   ") + page.order.address);
    line(0, QString());
    line(5, QStringLiteral("Tipo pagamento    ") + page.order.payment);
    line(0, QString());
    line(5, QStringLiteral("Banca appoggio    ") + page.order.bank);
    line(0, QString());
    line(70, QStringLiteral("MERCE ORDINATA"));
    line(0, QString());
    line(0, QString());
    // The goods' lines as typed: CR LF, a lone LF or a lone CR each end a line.
    QString goods = page.order.goods;
    // CR LF is replaced before the lone CR, so "a\r\nb\rc\n" becomes "a\nb\nc\n"; chopping the one
    // final newline then gives three lines instead of an empty fourth.
    goods.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (goods.endsWith(u'\n'))
        goods.chop(1);
    // Empty goods print no line, where split would give one empty line.
    if (!goods.isEmpty())
        for (const QString& l : goods.split(u'\n'))
            line(0, l);
    // The closing rule goes at the position after the last goods line, which may be on a later
    // page than the heading.
    const double endY = s.currentY();
    s.line(0, endY, page.ruleLength, endY);
    s.endDocument();
}

} // namespace qv
