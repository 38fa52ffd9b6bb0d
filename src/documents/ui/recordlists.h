#pragma once
// The lists of the document windows (customers, quotes, documents): each line keeps the index of
// its record in the item data, and the window reads the record from there, never from the line's
// text. Also the quote summary panel that the quote and invoice windows share.

#include "documents/quotestore.h"

#include <QListWidget>
#include <QListWidgetItem>

#include <vector>

namespace qv {

inline constexpr int kRoleRecordIndex = Qt::UserRole;

// Fills a list with one line per record; `line` makes the line's text.
template <class T, class F>
void fillRecordList(QListWidget* list, const std::vector<T>& records, F line)
{
    list->clear();
    for (size_t i = 0; i < records.size(); ++i) {
        auto* it = new QListWidgetItem(line(records[i]));
        it->setData(kRoleRecordIndex, int(i));
        list->addItem(it);
    }
}

// The record of a list line, or null.
template <class T>
const T* recordOfLine(QListWidget* list, int line, const std::vector<T>& records)
{
    QListWidgetItem* it = list->item(line);
    if (!it)
        return nullptr;
    const int index = it->data(kRoleRecordIndex).toInt();
    return index >= 0 && index < int(records.size()) ? &records[size_t(index)] : nullptr;
}

// Fixed-pitch lists of thousands of lines: every line as high as the others, so the view lays
// out none of them to know where each one goes.
void prepareRecordList(QListWidget* list);

// The quote summary panel "Dettaglio Preventivo": the labels nominativo, indx, tott, d_cons and
// d_doc found in `window`.
void showQuoteSummary(QWidget* window, const QuoteSummary& q);

} // namespace qv
