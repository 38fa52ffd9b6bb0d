#pragma once
// What an editing window edits, declared by the window itself and handed to the machinery:
// the table whose codes must stay unique, the field that holds the code, and the tables whose
// rows leave with a deleted record. The record procedures and the code check take it as an
// argument; nothing in the machinery looks a window up by its name.
//
//   EditedTable{.table = "ARTICOLI_EURO", .cascade = {"STORICO_MAG_EURO", "MAGAZZINO_EURO"}}

#include <QString>
#include <QStringList>

namespace qv {

struct EditedTable {
    // The table whose codes the code check looks up; empty: the window's codes are not checked.
    QString table = {};
    // The field holding a record's code, in that table, in the window's data source and in
    // every table of the cascade.
    QString codeField = QStringLiteral("CODICE");
    // Tables whose rows with the deleted record's code are deleted with it, in one transaction.
    QStringList cascade = {};
};

} // namespace qv
