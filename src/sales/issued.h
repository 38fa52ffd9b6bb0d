#pragma once
// The issued documents: the invoices, tax receipts and deferred invoices of ID_FATTURA and the
// delivery notes of ID_DDT, listed and searched for the window that looks back at them, and the
// records of their list prints. Read only: nothing here writes.
//
// A list is a vector of row ids in table order; the texts of a row are read when a grid draws it
// (readRow), so that listing twenty thousand documents reads one column.

#include "documents/documentkind.h"
#include "platform/database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

// The two head tables of issued documents, as the kind table names them.
using IssuedTable = HeadTable;

// One grid column: its Italian caption and what it shows (a field, or for the number the
// expression that reads it). Dates are shown as dd/MM/yyyy. The number is the first column.
struct IssuedColumn {
    QString caption;
    QString field;
};

const std::vector<IssuedColumn>& issuedColumns(IssuedTable table);

// The documents whose state is "Emesso" (trimmed, without regard to case), in table order.
std::vector<qint64> issuedDocuments(Database& db, IssuedTable table);

// The documents of any state with a value in one of the searched fields that begins with the
// text: the text is taken literally ("%", "_" and apostrophes included), without regard to case,
// and dates and amounts are matched as the user sees them ("05/03/2026", "1.234,50"). A search
// the archive could not run is a failure with its cause first (a text too long to compare, an
// archive locked by another program), never an empty list.
struct IssuedSearch {
    std::vector<qint64> ids;
    bool ok = true;
    QString error;
};
IssuedSearch searchDocuments(Database& db, IssuedTable table, const QString& text);
// The longest text the search box takes: the notes searched have no length of their own.
inline constexpr int kIssuedSearchLength = kLongestSearchText;

// The LIKE pattern on a stored ISO date of a date typed as the user sees it, in part or whole
// ("05/0" gives "____-0_-05%"); empty when the text cannot be the beginning of such a date.
QString isoDatePattern(const QString& typed);

// The texts of a row, one per column of issuedColumns(table).
QStringList readRow(Database& db, IssuedTable table, qint64 rowid);

// A stored ISO date ("2026-03-05", or with a time) as the user sees it ("05/03/2026"); other text
// as it is.
QString shownDate(const QString& stored);

// The list print: the heading, the printed columns (their names as printed) and the issued
// records with one text per column.
struct IssuedListing {
    QString heading;
    QStringList columns;
    std::vector<QStringList> records;
};
IssuedListing issuedListing(Database& db, IssuedTable table);

} // namespace qv
