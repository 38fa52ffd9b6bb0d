#include "warehouse/ui/storicomodel.h"

#include "frame/editing/fieldvalue.h"

namespace qv {

namespace {

struct Column {
    const char* field;
    const char* title;
};
// The grid's columns: the fields of the history window's source, the cost titled "Prezzo_costo".
constexpr Column kColumns[] = {
    {"CODICE", "Codice"},
    {"DESCRIZIONE", "Descrizione"},
    {"TOTALE_IVATO", "Prezzo_costo"},
    {"PREZZO_VENDITA", "Prezzo_Vendita"},
    {"CAUSALE_MOV", "Causale_mov"},
    {"DATA_ULTIMO_MOV", "Data_Ultimo_Mov"},
};
constexpr int kColumnCount = int(std::size(kColumns));
constexpr int kCacheLimit = 4000;

} // namespace

StoricoModel::StoricoModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void StoricoModel::setRecordSource(Database* db, const QString& sql, const QVariantList& params)
{
    beginResetModel();
    m_rows.setDatabase(db);
    m_rows.setRecordSource(sql, params);
    m_rows.refresh();
    m_cache.clear();
    endResetModel();
}

void StoricoModel::reload()
{
    beginResetModel();
    m_rows.refresh();
    m_cache.clear();
    endResetModel();
}

int StoricoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.recordCount();
}

int StoricoModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

const QStringList& StoricoModel::rowAt(int row) const
{
    auto it = m_cache.constFind(row);
    if (it != m_cache.constEnd())
        return *it;
    if (m_cache.size() >= kCacheLimit)
        m_cache.clear();
    QStringList values;
    if (m_rows.setPosition(row)) {
        for (const Column& c : kColumns) {
            const QString field = QLatin1String(c.field);
            const QVariant v = m_rows.value(field);
            values << (field == QLatin1String("DATA_ULTIMO_MOV") ? fieldText(v, FieldKind::Date) : v.toString());
        }
    }
    return *m_cache.insert(row, values);
}

QVariant StoricoModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= kColumnCount)
        return {};
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        if (c == 2 || c == 3)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    return rowAt(index.row()).value(index.column());
}

QVariant StoricoModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return section >= 0 && section < kColumnCount ? QString::fromUtf8(kColumns[section].title) : QVariant();
    return {};
}

} // namespace qv
