#include "warehouse/inventory.h"

#include "platform/database.h"
#include "platform/drawing/surface.h"
#include "platform/numberformats.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace qv {

namespace {

const char16_t kAmountPicture[] = u"###,###,###.00";

QString field(const QString& text, int width)
{
    return text.left(width);
}

QString readFailure(Database& db)
{
    return db.failureMessage(QStringLiteral("impossibile leggere il magazzino"));
}

} // namespace

std::optional<Decimal> weightedAverage(const LoadSums& sums)
{
    if (sums.quantity <= Decimal(0))
        return std::nullopt;
    return sums.weighted.divide(sums.quantity, 2, Decimal::Rounding::HalfEven);
}

Decimal rowValue(const std::optional<Decimal>& average, const Decimal& quantity)
{
    return (average.value_or(Decimal(0)) * quantity).rounded(2);
}

QString totaleBoxText(const std::optional<Decimal>& sum)
{
    return sum ? formatPlainRounded(*sum, 2) : QStringLiteral("0");
}

QString inventoryCodeKey(const QString& code)
{
    // Codes compare as SQLite's NOCASE does: only the capitals A-Z are folded.
    QString key = code.trimmed();
    for (QChar& c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return key;
}

Inventory readInventory(Database& db, InventoryBasis basis)
{
    Inventory inv;
    inv.basis = basis;
    try {
        // The loads of the history, summed per article: lines that loaded nothing add nothing.
        QHash<QString, LoadSums> loads;
        const QString price = basis == InventoryBasis::Cost ? QStringLiteral("TOTALE_IVATO")
                                                            : QStringLiteral("PREZZO_VENDITA");
        Statement* h = db.cached(QStringLiteral("SELECT CODICE, %1, MOLTIPLICO FROM STORICO_MAG_EURO "
                                                "WHERE MOLTIPLICO IS NOT NULL AND TRIM(MOLTIPLICO) NOT IN ('', '0')")
                                     .arg(price));
        if (!h || !h->ok()) {
            inv.ok = false;
            inv.error = readFailure(db);
            return inv;
        }
        while (h->step()) {
            const Decimal q = readStoredDecimalOrZero(h->text(2));
            if (q.isZero())
                continue;
            LoadSums& s = loads[inventoryCodeKey(h->text(0))];
            s.weighted += readStoredDecimalOrZero(h->text(1)) * q;
            s.quantity += q;
        }
        if (h->failed()) {
            inv.ok = false;
            inv.error = readFailure(db);
            return inv;
        }

        Statement* m = db.cached(QStringLiteral("SELECT CODICE, DESCRIZIONE, DESCR_ESTESA, QT_PRESENTE, TOTALE_IVATO, "
                                                "PREZZO_VENDITA FROM MAGAZZINO_EURO ORDER BY rowid"));
        if (!m || !m->ok()) {
            inv.ok = false;
            inv.error = readFailure(db);
            return inv;
        }
        std::optional<Decimal> sellingValue;
        Decimal running;
        while (m->step()) {
            InventoryRow r;
            r.code = m->text(0);
            r.description = m->text(1);
            r.extended = m->text(2);
            r.quantityText = m->text(3);
            r.costText = m->text(4);
            r.priceText = m->text(5);
            r.quantity = readStoredDecimalOrZero(r.quantityText);
            const auto found = loads.constFind(inventoryCodeKey(r.code));
            if (found != loads.constEnd())
                r.average = weightedAverage(*found);
            r.value = rowValue(r.average, r.quantity);
            running = (running + r.value).rounded(2);
            sellingValue = sellingValue.value_or(Decimal(0)) + readStoredDecimalOrZero(r.priceText) * r.quantity;
            inv.rows << std::move(r);
        }
        if (m->failed()) {
            inv = Inventory{};
            inv.basis = basis;
            inv.ok = false;
            inv.error = readFailure(db);
            return inv;
        }
        inv.total = running;
        inv.totaleBox = totaleBoxText(sellingValue);
    } catch (const AmountOverflow& e) {
        inv = Inventory{};
        inv.basis = basis;
        inv.ok = false;
        inv.error = AmountOverflow::userMessage() + QStringLiteral(": impossibile calcolare il valore del magazzino.")
                    + QStringLiteral("\n\nDettaglio tecnico: ") + QString::fromUtf8(e.what());
    }
    return inv;
}

// ---------------------------------------------------------------- the listing page

QList<ListingLine> inventoryListing(const Inventory& inventory, const QDate& today)
{
    QList<ListingLine> lines;
    lines.reserve(inventory.rows.size() + 6);
    // The page says which prices the averages and values are worked out on, on screen and on paper.
    const bool sale = inventory.basis == InventoryBasis::Sale;
    lines << ListingLine{{{5, QStringLiteral("Situazione Magazzino del  ") + today.toString(QStringLiteral("dd/MM/yyyy"))
                                  + (sale ? QStringLiteral(" - valori a prezzo di vendita")
                                          : QStringLiteral(" - valori al costo"))}},
                         true, false};
    const QString titles[] = {
        QStringLiteral("Codice Articolo"), QStringLiteral("Descrizione"),    QStringLiteral("Descrizione estesa"),
        QStringLiteral("Qt"),              QStringLiteral("Costo Articolo"), QStringLiteral("Prezzo di vend."),
        sale ? QStringLiteral("Prezzo medio vend.") : QStringLiteral("Costo medio"), QStringLiteral("Val Qt esistente")};
    ListingLine head{{}, true, true};
    for (int i = 0; i < 8; ++i)
        head.texts << PlacedText{kListingColumns[i], titles[i]};
    lines << head;

    for (const InventoryRow& r : inventory.rows) {
        const bool none = r.quantity.isZero();
        ListingLine l;
        l.texts.reserve(8);
        l.texts << PlacedText{kListingColumns[0], field(r.code, 18)}
                << PlacedText{kListingColumns[1], field(r.description, 18)}
                << PlacedText{kListingColumns[2], field(r.extended, 31)}
                << PlacedText{kListingColumns[3], none ? QStringLiteral("0") : field(r.quantityText.trimmed(), 18)}
                << PlacedText{kListingColumns[4], field(r.costText, 18)}
                << PlacedText{kListingColumns[5], field(r.priceText, 18)};
        // A shelf with nothing on it has no average to show.
        if (!none)
            l.texts << PlacedText{kListingColumns[6], formatPattern(r.average.value_or(Decimal(0)), kAmountPicture)};
        l.texts << PlacedText{kListingColumns[7], formatPattern(r.value, kAmountPicture)};
        lines << l;
    }

    lines << ListingLine{};
    lines << ListingLine{{{5, QString(57, u'_')}}, false, false};
    lines << ListingLine{};
    lines << ListingLine{{{5, QStringLiteral("Valore Magazzino    ") + formatPattern(inventory.total, kAmountPicture)}},
                         true, false};
    return lines;
}

namespace {

PrintFont listingFont()
{
    return PrintFont{QStringLiteral("Courier New"), 8};
}

} // namespace

QList<QList<int>> listingPages(const QList<ListingLine>& lines, const QSizeF& pageSize)
{
    const double h = fontMetricsMm(listingFont()).lineHeight;
    const double bottom = pageSize.height() - kListingBottomMargin;
    QList<QList<int>> pages;
    int titles = -1;
    double y = kListingTopMargin;
    for (int i = 0; i < lines.size(); ++i) {
        if (pages.isEmpty() || (!pages.last().isEmpty() && y + h > bottom)) {
            pages.append(QList<int>{});
            y = kListingTopMargin;
            // A continuation page begins with the column titles.
            if (titles >= 0 && !lines[i].heading) {
                pages.last() << titles;
                y += h;
            }
        }
        if (lines[i].heading)
            titles = i;
        pages.last() << i;
        y += h;
    }
    return pages;
}

void drawListingPage(DrawingSurface& s, const QList<ListingLine>& lines, const QList<int>& page)
{
    s.setFont(listingFont());
    const double h = s.textHeight();
    double y = kListingTopMargin;
    for (int i : page) {
        const ListingLine& l = lines[i];
        s.setBold(l.bold);
        for (const PlacedText& t : l.texts)
            s.textAt(kListingLeftMargin + t.x, y, t.text);
        y += h;
    }
}

void drawInventoryListing(DrawingSurface& s, const QList<ListingLine>& lines)
{
    const QList<QList<int>> pages = listingPages(lines, s.pageSize());
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            s.newPage();
        drawListingPage(s, lines, pages[p]);
    }
    s.endDocument();
}

BarChart inventoryChart(const Inventory& inventory)
{
    BarChart c;
    c.title = QStringLiteral("Quantità in magazzino");
    c.labels.reserve(inventory.rows.size());
    c.values.reserve(size_t(inventory.rows.size()));
    for (const InventoryRow& r : inventory.rows) {
        c.labels << r.description.trimmed();
        c.values.push_back(r.quantity);
    }
    return c;
}

// ---------------------------------------------------------------- the history grid

const QStringList& historyGridFields()
{
    static const QStringList f = {
        QStringLiteral("CODICE"),           QStringLiteral("UBICAZIONE"),       QStringLiteral("CAUSALE_MOV"),
        QStringLiteral("DESCRIZIONE"),      QStringLiteral("DESCR_ESTESA"),     QStringLiteral("TOTALE_IVATO"),
        QStringLiteral("PREZZO_VENDITA"),   QStringLiteral("CODICE_FORNITORE"), QStringLiteral("COSTO_PRECEDENTE"),
        QStringLiteral("VAL_QT_CARICATO"),  QStringLiteral("VAL_QT_SCARICATO"), QStringLiteral("COSTO_MEDIO"),
        QStringLiteral("VAL_QT_INIZIALE"),  QStringLiteral("MOLTIPLICO"),       QStringLiteral("DATA_ULTIMO_MOV"),
        QStringLiteral("QT_PRESENTE"),      QStringLiteral("QT_INIZIALE"),      QStringLiteral("QT_MINIMA"),
        QStringLiteral("TOT_QT_SCARICATA"), QStringLiteral("TOT_QT_CARICATA")};
    return f;
}

const QStringList& historyGridCaptions()
{
    static const QStringList c = {
        QStringLiteral("Codice  Articolo"),  QStringLiteral("Ubicazione"),       QStringLiteral("Causale del movimento"),
        QStringLiteral("DESCRIZIONE"),       QStringLiteral("Descrizione articolo"), QStringLiteral("Prezzo di costo"),
        QStringLiteral("Prezzo di vendita"), QStringLiteral("Codice Fornitore"), QStringLiteral("COSTO_PRECEDENTE"),
        QString(),                           QStringLiteral("Valore scaricato"), QStringLiteral("COSTO_MEDIO"),
        QStringLiteral("Valore giacenza"),   QStringLiteral("MOLTIPLICO"),       QStringLiteral("Data ultimo movimento"),
        QStringLiteral("Giacenza"),          QStringLiteral("QT_INIZIALE"),      QStringLiteral("Qt minima"),
        QStringLiteral("Qt. scaricata"),     QStringLiteral("Qt. caricata")};
    return c;
}

namespace {

// Ranks of distinct texts, in the order `less` gives them; NULL ranks before every text.
struct Ranks {
    QHash<QString, int> index;
    QList<QString> texts;
    int of(const Statement& st, int column, bool fold)
    {
        if (st.isNull(column))
            return -1;
        QString t = st.text(column);
        if (fold)
            for (QChar& c : t)
                if (c >= u'A' && c <= u'Z')
                    c = QChar(c.unicode() + 32);
        auto it = index.constFind(t);
        if (it != index.constEnd())
            return *it;
        const int n = int(texts.size());
        index.insert(t, n);
        texts << t;
        return n;
    }
    // Replaces each provisional number by the place of its text in sorted order.
    std::vector<int> order() const
    {
        std::vector<int> byText(size_t(texts.size()));
        for (size_t i = 0; i < byText.size(); ++i)
            byText[i] = int(i);
        std::sort(byText.begin(), byText.end(), [&](int a, int b) { return texts[a] < texts[b]; });
        std::vector<int> rank(byText.size());
        for (size_t i = 0; i < byText.size(); ++i)
            rank[size_t(byText[i])] = int(i);
        return rank;
    }
};

} // namespace

std::vector<qint64> historyLineIds(Database& db, HistoryOrder order, bool* ok)
{
    std::vector<qint64> ids;
    bool good = false;
    if (order == HistoryOrder::Table) {
        Statement* s = db.cached(QStringLiteral("SELECT rowid FROM STORICO_MAG_EURO ORDER BY rowid"));
        if (s && s->ok()) {
            while (s->step())
                ids.push_back(s->int64(0));
            good = !s->failed();
        }
    } else {
        // Grouped by code (without regard to case), then by date, then in table order. The
        // table is read once in its own order and sorted here: SQLite would look every line's
        // date up through the code's index, one random read per line.
        struct Entry {
            int code;
            int date;
            qint64 id;
        };
        std::vector<Entry> entries;
        Ranks codes, dates;
        Statement* s = db.cached(QStringLiteral("SELECT rowid, CODICE, DATA_ULTIMO_MOV FROM STORICO_MAG_EURO ORDER BY rowid"));
        if (s && s->ok()) {
            while (s->step())
                entries.push_back({codes.of(*s, 1, true), dates.of(*s, 2, false), s->int64(0)});
            good = !s->failed();
        }
        if (good) {
            const std::vector<int> codeRank = codes.order();
            const std::vector<int> dateRank = dates.order();
            for (Entry& e : entries) {
                e.code = e.code < 0 ? -1 : codeRank[size_t(e.code)];
                e.date = e.date < 0 ? -1 : dateRank[size_t(e.date)];
            }
            std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
                return std::tie(a.code, a.date, a.id) < std::tie(b.code, b.date, b.id);
            });
            ids.reserve(entries.size());
            for (const Entry& e : entries)
                ids.push_back(e.id);
        }
    }
    if (!good)
        ids.clear();
    if (ok)
        *ok = good;
    return ids;
}

namespace {

bool isCurrencyField(int column)
{
    // Prezzo di costo, Prezzo di vendita, the loaded and unloaded values, Valore giacenza.
    return column == 5 || column == 6 || column == 9 || column == 10 || column == 12;
}

QString shownDate(const QString& stored)
{
    const QString t = stored.trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        return stored;
    QString shown = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (t.size() > 10) {
        const QTime time = QTime::fromString(t.mid(11, 8), Qt::ISODate);
        if (time.isValid() && time != QTime(0, 0))
            shown += u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    }
    return shown;
}

} // namespace

HistoryGridReader::HistoryGridReader(Database& db) : m_db(db)
{
    // An archive whose history has no COSTO_MEDIO shows that column empty.
    QStringList cols;
    for (const QString& f : historyGridFields())
        cols << (db.columnExists(QStringLiteral("STORICO_MAG_EURO"), f) ? f : QStringLiteral("NULL"));
    m_sql = QStringLiteral("SELECT %1 FROM STORICO_MAG_EURO WHERE rowid = ?").arg(cols.join(u','));
}

QStringList HistoryGridReader::texts(qint64 rowId)
{
    Database& db = m_db;
    const QString& sql = m_sql;
    QStringList out;
    Statement* s = db.cached(sql);
    if (!s || !s->ok() || !s->bind(1, rowId) || !s->step())
        return out;
    const int n = int(historyGridFields().size());
    out.reserve(n);
    for (int c = 0; c < n; ++c) {
        const QString v = s->text(c);
        if (c == 14) {
            out << shownDate(v);
        } else if (isCurrencyField(c)) {
            const std::optional<Decimal> d = readStoredDecimal(v);
            out << (d ? formatA(*d) : v);
        } else {
            out << v;
        }
    }
    s->reset();
    return out;
}

} // namespace qv
