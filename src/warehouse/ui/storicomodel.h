#pragma once
// The rows of the article history as the grid of "storico" shows them: code, description,
// purchase cost (titled "Prezzo_costo"), selling price, reason and date of each line, in the
// order of the window's data source. Rows are read when the grid paints them, so a history of
// a million lines opens as fast as its row ids are read.

#include "platform/recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace qv {

class StoricoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StoricoModel(QObject* parent = nullptr);

    // Shows the lines of this record source (the same text as the window's data source).
    void setRecordSource(Database* db, const QString& sql, const QVariantList& params);
    // Reads the source again (after a delete).
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    const QStringList& rowAt(int row) const;

    mutable RecordSet m_rows;
    mutable QHash<int, QStringList> m_cache;
};

} // namespace qv
