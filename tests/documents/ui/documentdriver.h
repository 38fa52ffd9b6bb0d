#pragma once
// Drives the document windows' own controls: the row grid with its cell editor, the record
// lists, the labels of the totals and of the customer block.

#include "documents/document.h"
#include "documents/ui/rowgrid.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

namespace qv::test {

inline QString label(QWidget* w, const char* name)
{
    return child<QLabel>(w, QString::fromLatin1(name))->text();
}

// The nine cells of a grid row as shown.
inline QStringList gridRow(QWidget* w, int r)
{
    auto* g = child<RowGrid>(w, "FISCALE");
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

// A click and a double-click on a line of a list.
inline void doubleClickLine(QWidget* w, const char* list, int line)
{
    auto* l = child<QListWidget>(w, QString::fromLatin1(list));
    emit l->itemClicked(l->item(line));
    emit l->itemDoubleClicked(l->item(line));
    settle();
}

// A double-click on a line of a catalogue grid.
inline void doubleClickGrid(QWidget* w, const char* grid, int line)
{
    auto* v = child<QTableView>(w, QString::fromLatin1(grid));
    emit v->doubleClicked(v->model()->index(line, 0));
    settle();
}

// Types into a cell through the cell editor, as a double-click and Enter do.
inline void editCell(QWidget* w, int row, RowColumn column, const QString& value)
{
    QVERIFY(child<RowGrid>(w, "FISCALE")->editCell(row, int(column)));
    type(w, "edita", value);
    enter(w, "edita");
}

} // namespace qv::test
