#pragma once
// A read-only table model over the rows of a query, for grids of many rows: the view asks only
// for the cells it draws, so no item is made for rows nobody looks at.

#include "platform/database.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace qv {

class SqlRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SqlRowsModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces the rows; header titles default to the query's column names.
    void setRows(SqlRows rows, const QStringList& headers = {});
    const SqlRows& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SqlRows m_rows;
    QStringList m_headers;
};

} // namespace qv
