#pragma once
// The record sources of the warehouse windows: the search boxes ("Trova") of the articles, stock
// and history windows, and the stock record of the article shown. Every value is bound; the
// text typed is taken literally ("%" and "_" are characters, not wildcards) and matched by the
// beginning of each field, without regard to case.

#include <QString>
#include <QVariantList>

namespace qv {

struct RecordSource {
    QString sql;
    QVariantList params;
};

// The longest text the search boxes of these windows take: no field they search holds more than
// 50 characters, so a longer text can begin none of them.
inline constexpr int kWarehouseSearchLength = 50;

// The LIKE pattern of a text matched by its beginning, with "\" as the escape character.
QString beginsWithPattern(const QString& text);

// "select * from ARTICOLI_EURO" with the articles whose code, extended description, supplier
// code, rounded total, model, cost, description or price begins with the text (all of them
// when the text is empty), in table order.
RecordSource articleSearch(const QString& text);
// The stock records whose code, descriptions, price, supplier code, location, reason, date of
// the last movement (as shown, dd/mm/yyyy, or as stored), minimum or initial quantity begins
// with the text.
RecordSource stockSearch(const QString& text);
// The same ten fields on the history lines.
RecordSource historySearch(const QString& text);
// The stock record of an article, its code compared trimmed and without regard to case.
RecordSource stockOfArticle(const QString& code);
// One history line by its row id: the record the history window's buttons act on.
RecordSource historyLine(qint64 rowId);

} // namespace qv
