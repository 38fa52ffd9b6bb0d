#pragma once
// The grid model of the issued-documents window: the rows are a list of row ids, and a row's
// texts are read from the archive only when the grid draws it, so that a search over tens of
// thousands of documents shows its result at once.

#include "sales/issued.h"

#include <QAbstractTableModel>
#include <QHash>

namespace qv {

class Database;

class IssuedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    IssuedModel(IssuedTable table, QObject* parent = nullptr);

    void setRows(Database* db, std::vector<qint64> rowids);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    IssuedTable m_table;
    Database* m_db = nullptr;
    std::vector<qint64> m_rowids;
    mutable QHash<qint64, QStringList> m_cache;
};

} // namespace qv
