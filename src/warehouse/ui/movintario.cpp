#include "warehouse/ui/movintario.h"

#include "ui_movintario.h"

#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "platform/messages.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>

namespace qv {

// The history lines by row id; a line's texts are read when the grid draws it, so that a
// history of a million lines opens at once.
class HistoryGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    bool fill(Database* db, HistoryOrder order)
    {
        beginResetModel();
        m_cache.clear();
        m_ids.clear();
        m_reader.reset();
        bool ok = false;
        if (db) {
            m_ids = historyLineIds(*db, order, &ok);
            m_reader = std::make_unique<HistoryGridReader>(*db);
        }
        endResetModel();
        return ok;
    }
    qint64 rowId(int row) const { return row >= 0 && size_t(row) < m_ids.size() ? m_ids[size_t(row)] : -1; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_ids.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(historyGridCaptions().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || !m_reader)
            return {};
        if (role == Qt::TextAlignmentRole) {
            const int c = index.column();
            const bool number = c == 5 || c == 6 || c == 8 || (c >= 9 && c <= 13) || c >= 15;
            return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        }
        if (role != Qt::DisplayRole)
            return {};
        const qint64 id = rowId(index.row());
        auto it = m_cache.constFind(id);
        if (it == m_cache.constEnd()) {
            if (m_cache.size() > 4000)
                m_cache.clear();
            it = m_cache.insert(id, m_reader->texts(id));
        }
        return it->value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return o == Qt::Horizontal ? QVariant(historyGridCaptions().value(section)) : QVariant(section + 1);
    }

private:
    std::vector<qint64> m_ids;
    std::unique_ptr<HistoryGridReader> m_reader;
    mutable QHash<qint64, QStringList> m_cache;
};

Movintario::Movintario(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Movintario>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("movintario"));
    state().FORM_CORRENTE = this;
    sfondoFinestra(this);

    m_model = new HistoryGridModel(this);
    QTableView* grid = ui->DBGrid_movim_inventario;
    grid->setModel(m_model);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    // Design widths; the remembered ones replace them at activation.
    const int widths[] = {130, 90, 220, 180, 200, 125, 135, 130, 140, 90, 120, 110,
                          110, 90, 150, 80, 90, 80, 100, 90};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid->setColumnWidth(c, widths[c]);

    connect(ui->SSCommand1, &QPushButton::clicked, this, [this] { riempi(HistoryOrder::ByCode); });
}

Movintario::~Movintario() = default;

void Movintario::riempi(HistoryOrder order)
{
    m_order = order;
    // A history that cannot be read shows an empty grid, as any data source that fails.
    m_model->fill(state().DB_PRINCIPALE, order);
    if (m_model->rowCount() > 0)
        ui->DBGrid_movim_inventario->selectRow(0);
}

void Movintario::onActivated()
{
    riempi(HistoryOrder::Table);
    CARICA_COLONNE(this);
    ui->DBGrid_movim_inventario->setFocus();
}

bool Movintario::queryClose()
{
    // Closing is never refused; the column widths are kept for the next time.
    SALVA_COLONNE(this);
    return true;
}

} // namespace qv
