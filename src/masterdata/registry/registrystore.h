#pragma once
// The statements of the registry windows (CLIENTI, FORNITORI, COLLABORATORI): the list the
// window browses, one record chosen in the tree, and the tree's groups read one at a time.
//
// The tree shows the groups "A".."Z" and "Altri"; a group's records are read only when the
// user opens it, from the index IX_<table>_ELENCO (COGNOME, NOME, CODICE, RAG_SOC), in the
// order of the list (surname, first name, table order).

#include "masterdata/registry/registryrules.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace qv {

class Database;

namespace registry {

// The number of tree groups: "A".."Z" and kOtherGroup.
inline constexpr int kTreeGroups = 27;

// What the window browses: every record, by surname and first name.
QString listQuery(const QString& table);
// The one record a tree node names: its code is bound.
QString recordQuery(const QString& table);

// The rowid of the record with this code (compared as stored), or nullopt when none.
std::optional<qint64> rowIdOfCode(Database& db, const QString& table, const QString& codice);

// Which groups hold at least one record (a group that holds none shows no expander).
std::array<bool, kTreeGroups> groupsWithRecords(Database& db, const QString& table);
// The records of one group (0 = "A" .. 25 = "Z", 26 = kOtherGroup), in the order of the list.
QList<TreeRecord> readTreeGroup(Database& db, const QString& table, int group);
// The group of the record with this code (compared as stored), or nullopt when none.
std::optional<int> groupOfCode(Database& db, const QString& table, const QString& codice);

} // namespace registry
} // namespace qv
