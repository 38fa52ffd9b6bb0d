#include "warehouse/historysearch.h"

#include "warehouse/warehousesearch.h"

#include <QSet>

namespace qv {

namespace {

const char* const kTable = "STORICO_MAG_EURO";
const char* const kShownDate = "strftime('%d/%m/%Y', DATA_ULTIMO_MOV)";

// One searched field: the column (or the expression of the date as shown) and its index.
// Columns are indexed and compared under NOCASE whatever collation an older archive declared,
// so that the range of a text holds its capitals and its small letters alike. The date as
// shown holds only digits and "/": it is indexed as it is and compared byte by byte.
struct SearchedField {
    const char* index;
    const char* column; // the column the index needs
    bool shownDate;
};
constexpr SearchedField kFields[] = {
    {"IX_STORICO_CERCA_CODICE", "CODICE", false},
    {"IX_STORICO_CERCA_DESCRIZIONE", "DESCRIZIONE", false},
    {"IX_STORICO_CERCA_DESCR_ESTESA", "DESCR_ESTESA", false},
    {"IX_STORICO_CERCA_PREZZO_VENDITA", "PREZZO_VENDITA", false},
    {"IX_STORICO_CERCA_CODICE_FORNITORE", "CODICE_FORNITORE", false},
    {"IX_STORICO_CERCA_UBICAZIONE", "UBICAZIONE", false},
    {"IX_STORICO_CERCA_CAUSALE_MOV", "CAUSALE_MOV", false},
    {"IX_STORICO_CERCA_DATA", "DATA_ULTIMO_MOV", false},
    {"IX_STORICO_CERCA_DATA_MOSTRATA", "DATA_ULTIMO_MOV", true},
    {"IX_STORICO_CERCA_QT_MINIMA", "QT_MINIMA", false},
    {"IX_STORICO_CERCA_QT_INIZIALE", "QT_INIZIALE", false},
};

QString indexedExpression(const SearchedField& f)
{
    return f.shownDate ? QString::fromLatin1(kShownDate) : QString::fromLatin1(f.column) + QStringLiteral(" COLLATE NOCASE");
}

QString createStatement(const SearchedField& f)
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(QString::fromLatin1(f.index), QString::fromLatin1(kTable), indexedExpression(f));
}

// The letters A-Z as small letters: what NOCASE and LIKE fold, and nothing else.
QString foldAscii(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

// The smallest text after every text that begins with `text`: its last character moved to the
// next code point (surrogates skipped; a last character that cannot move is dropped and the one
// before it moves). False when there is none (empty text, or only U+10FFFF characters).
bool successor(const QString& text, bool folded, QString* out)
{
    QList<uint> cps = text.toUcs4();
    while (!cps.isEmpty()) {
        uint c = cps.takeLast();
        if (c >= 0x10FFFF)
            continue;
        ++c;
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xE000;
        // Under NOCASE a capital stands for its small letter, far above: the character after
        // "@" that folding keeps in place is "[".
        if (folded && c >= u'A' && c <= u'Z')
            c = u'[';
        cps.append(c);
        *out = QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), cps.size());
        return true;
    }
    return false;
}

// Sets the bit of every row id the statement returns. Stops, setting *over, once more than
// `limit` entries were read in all (limit 0: no limit). False on error.
bool collect(Statement& st, std::vector<quint64>& bits, size_t limit, size_t* read, bool* over)
{
    while (st.step()) {
        if (limit > 0 && ++*read > limit) {
            *over = true;
            return true;
        }
        const qint64 id = st.int64(0);
        if (id < 0)
            continue;
        const size_t word = size_t(id) >> 6;
        if (word >= bits.size())
            bits.resize(word + 1, 0);
        bits[word] |= quint64(1) << (id & 63);
    }
    return !st.failed();
}

// A statement's failure as the user reads it: the cause in Italian, then SQLite's words.
QString failure(const Statement& st)
{
    return sqlErrorText(st.errorCode(), st.error());
}

} // namespace

QStringList historySearchIndexStatements()
{
    QStringList out;
    for (const SearchedField& f : kFields)
        out << createStatement(f);
    return out;
}

QStringList historySearchIndexNames()
{
    QStringList out;
    for (const SearchedField& f : kFields)
        out << QString::fromLatin1(f.index);
    return out;
}

int ensureHistorySearchIndexes(Database& db, const std::function<bool(const QString&)>& write)
{
    const QString table = QString::fromLatin1(kTable);
    QSet<QString> columns;
    for (const QString& c : db.columns(table))
        columns.insert(c.toUpper());
    if (columns.isEmpty())
        return 0;
    QSet<QString> present;
    for (const auto& row : db.query(QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type='index' AND tbl_name=? "
                                                   "COLLATE NOCASE"),
                                    {table})
                               .rows)
        present.insert(row.value(0).toString());
    int created = 0;
    for (const SearchedField& f : kFields) {
        if (!columns.contains(QString::fromLatin1(f.column)) || present.contains(QString::fromLatin1(f.index)))
            continue;
        if (!write(createStatement(f)))
            return -1;
        ++created;
    }
    return created;
}

PrefixRange nocasePrefixRange(const QString& text)
{
    PrefixRange r;
    r.low = foldAscii(text);
    r.bounded = successor(r.low, true, &r.high);
    return r;
}

PrefixRange exactPrefixRange(const QString& text)
{
    PrefixRange r;
    r.low = text;
    r.bounded = successor(text, false, &r.high);
    return r;
}

qint64 historyMaxRowId(Database& db)
{
    return db.scalar(QStringLiteral("SELECT max(rowid) FROM ") + QString::fromLatin1(kTable)).toLongLong();
}

HistoryListing::HistoryListing(Database& db, const QString& text)
    : m_db(db)
    , m_text(text)
    , m_bits(size_t(historyMaxRowId(db) >> 6) + 1, 0)
{
}

HistoryListing::~HistoryListing() = default;

bool HistoryListing::openField()
{
    const SearchedField& f = kFields[m_field];
    const QString table = QString::fromLatin1(kTable);
    // Each field is one range of its index. A column's range is checked entry by entry with
    // the LIKE of the search (the index holds the value, so no line is read); the range of the
    // date as shown holds exactly the dates that begin with the text.
    const QString expr = f.shownDate ? QString::fromLatin1(kShownDate)
                                     : QString::fromLatin1(f.column) + QStringLiteral(" COLLATE NOCASE");
    const PrefixRange range = f.shownDate ? exactPrefixRange(m_text) : nocasePrefixRange(m_text);
    QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 >= ?").arg(table, expr);
    QVariantList params{range.low};
    if (range.bounded) {
        sql += QStringLiteral(" AND %1 < ?").arg(expr);
        params << range.high;
    }
    if (!f.shownDate || !range.bounded) {
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'")
                   .arg(f.shownDate ? QString::fromLatin1(kShownDate) : QString::fromLatin1(f.column));
        params << beginsWithPattern(m_text);
    }
    m_st = std::make_unique<Statement>(m_db.handle(), sql);
    if (!m_st->ok() || !m_st->bind(params)) {
        m_error = failure(*m_st);
        return false;
    }
    return true;
}

bool HistoryListing::advance(size_t maxEntries)
{
    size_t read = 0;
    while (!m_done && m_error.isEmpty()) {
        if (!m_st && !openField())
            break;
        bool over = false;
        if (!collect(*m_st, m_bits, maxEntries, &read, &over)) {
            m_error = failure(*m_st);
            break;
        }
        if (over)
            return false; // the statement stays open where it stopped
        m_st.reset();
        if (++m_field == int(std::size(kFields)))
            m_done = true;
    }
    m_st.reset();
    return true;
}

std::vector<qint64> HistoryListing::ids() const
{
    std::vector<qint64> out;
    size_t count = 0;
    for (quint64 w : m_bits)
        count += size_t(__builtin_popcountll(w));
    out.reserve(count);
    for (size_t word = 0; word < m_bits.size(); ++word) {
        quint64 w = m_bits[word];
        while (w) {
            const int bit = __builtin_ctzll(w);
            out.push_back(qint64(word << 6) + bit);
            w &= w - 1;
        }
    }
    return out;
}

HistoryMatches findHistoryLines(Database& db, const QString& text, size_t listLimit)
{
    HistoryMatches m;
    if (text.isEmpty()) {
        m.all = true;
        return m;
    }
    HistoryListing listing(db, text);
    listing.advance(listLimit);
    if (!listing.error().isEmpty()) {
        m.ok = false;
        m.error = listing.error();
    } else if (!listing.done()) {
        m.dense = true;
    } else {
        m.ids = listing.ids();
    }
    return m;
}

bool historyScan(Database& db, const QString& text, qint64 after, qint64 upTo, std::vector<qint64>* out, QString* error)
{
    // The search's own LIKE on each field, on a stretch of row ids read in table order (no
    // index: the stretch is the cheap part).
    const RecordSource like = historySearch(text);
    const int where = like.sql.indexOf(QLatin1String(" WHERE "));
    const int order = like.sql.lastIndexOf(QLatin1String(" ORDER BY"));
    QString sql = QStringLiteral("SELECT rowid FROM %1 NOT INDEXED WHERE rowid > ? AND rowid <= ?").arg(QString::fromLatin1(kTable));
    if (where >= 0)
        sql += QStringLiteral(" AND (") + like.sql.mid(where + 7, order - where - 7) + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY rowid");
    Statement* st = db.cached(sql);
    if (!st || !st->bind(1, after) || !st->bind(2, upTo)) {
        if (error)
            *error = st ? failure(*st) : db.lastError();
        return false;
    }
    for (int i = 0; i < like.params.size(); ++i)
        st->bind(3 + i, like.params.at(i));
    while (st->step())
        out->push_back(st->int64(0));
    const bool ok = !st->failed();
    if (!ok && error)
        *error = failure(*st);
    st->reset();
    return ok;
}

bool historyIdsAfter(Database& db, qint64 after, int limit, std::vector<qint64>* out, QString* error)
{
    Statement st(db.handle(), QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ? ORDER BY rowid LIMIT ?")
                                  .arg(QString::fromLatin1(kTable)));
    if (!st.ok() || !st.bind({after, limit < 0 ? -1 : limit})) {
        if (error)
            *error = failure(st);
        return false;
    }
    while (st.step())
        out->push_back(st.int64(0));
    if (st.failed() && error)
        *error = failure(st);
    return !st.failed();
}

bool readHistoryRow(Database& db, qint64 rowId, HistoryRow* out)
{
    Statement* st = db.cached(QStringLiteral("SELECT CODICE, DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, CAUSALE_MOV, "
                                             "DATA_ULTIMO_MOV FROM %1 WHERE rowid = ?")
                                  .arg(QString::fromLatin1(kTable)));
    if (!st || !st->bind(1, rowId) || !st->step()) {
        if (st)
            st->reset();
        return false;
    }
    out->codice = st->value(0).toString();
    out->descrizione = st->value(1).toString();
    out->costo = st->value(2).toString();
    out->prezzo = st->value(3).toString();
    out->causale = st->value(4).toString();
    out->data = st->value(5);
    st->reset();
    return true;
}

} // namespace qv
