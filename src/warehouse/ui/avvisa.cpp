#include "warehouse/ui/avvisa.h"

#include "ui_avvisa.h"

#include "frame/editing/navigation.h"
#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "platform/messages.h"
#include "platform/ui/sqlrowsmodel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace qv {

namespace {

// Widths of the grid's columns before any are remembered: code, description, then the figures.
int designWidth(int column)
{
    static const int widths[] = {120, 420, 130, 110};
    return column < int(std::size(widths)) ? widths[column] : 120;
}

// The rows of a list; prices and quantities (the columns after the description) stand to the
// right, as figures do.
class ListModel : public SqlRowsModel {
public:
    using SqlRowsModel::SqlRowsModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::TextAlignmentRole && index.isValid())
            return QVariant::fromValue(index.column() >= 2 ? Qt::AlignRight | Qt::AlignVCenter
                                                             : Qt::AlignLeft | Qt::AlignVCenter);
        return SqlRowsModel::data(index, role);
    }
};

} // namespace

ElencoMagazzino::ElencoMagazzino(QWidget* parent)
    : WorkWindow(parent)
{
}

void ElencoMagazzino::collega(QTableView* grid, QAbstractButton* prim, QAbstractButton* indietro,
                              QAbstractButton* avanti, QAbstractButton* ult)
{
    m_grid = grid;
    m_model = new ListModel(this);
    grid->setModel(m_model);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    m_nav = {prim, indietro, avanti, ult};
    const ListMove moves[] = {ListMove::First, ListMove::Previous, ListMove::Next, ListMove::Last};
    for (int i = 0; i < 4; ++i)
        connect(m_nav.at(i), &QAbstractButton::clicked, this, [this, m = moves[i]] { muovi(m); });
    for (QAbstractButton* b : m_nav)
        b->setEnabled(false);
}

int ElencoMagazzino::righe() const
{
    return m_model ? m_model->rowCount() : 0;
}

int ElencoMagazzino::rigaCorrente() const
{
    return m_grid ? m_grid->currentIndex().row() : -1;
}

void ElencoMagazzino::aggiorna()
{
    Database* db = state().DB_PRINCIPALE;
    if (!m_model || !db)
        return;
    const int before = rigaCorrente();
    SqlRows rows = leggi(*db);
    if (!rows.ok) {
        // The list stays as it was; the user learns why it could not be read.
        msg().error(rows.error);
        return;
    }
    m_model->setRows(std::move(rows));
    // The remembered widths are put on once: a later read keeps the widths the user has now.
    if (!m_columnsRestored) {
        QHeaderView* header = m_grid->horizontalHeader();
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, designWidth(c));
        CARICA_COLONNE(this);
        m_columnsRestored = true;
    }
    const bool any = righe() > 0;
    for (QAbstractButton* b : m_nav)
        b->setEnabled(any);
    vaiARiga(any ? std::clamp(before, 0, righe() - 1) : -1);
}

void ElencoMagazzino::muovi(ListMove move)
{
    const ListStep step = moveInList(move, rigaCorrente(), righe());
    if (step.beep)
        beep();
    if (step.row >= 0)
        vaiARiga(step.row);
}

void ElencoMagazzino::vaiARiga(int row)
{
    if (row < 0) {
        m_grid->selectionModel()->clearSelection();
        m_grid->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex idx = m_model->index(row, 0);
    m_grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(idx);
}

void ElencoMagazzino::onActivated()
{
    aggiorna();
    if (m_grid)
        m_grid->setFocus();
}

bool ElencoMagazzino::queryClose()
{
    SALVA_COLONNE(this);
    return true;
}

Avvisa::Avvisa(QWidget* parent)
    : ElencoMagazzino(parent)
    , ui(std::make_unique<Ui::Avvisa>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("AVVISA"));
    setWindowTitle(QStringLiteral("Articoli fine scorta"));
    sfondoFinestra(this);
    collega(ui->DBGrid_fine_scorta, ui->prim, ui->indietro, ui->avanti, ui->ult);
}

Avvisa::~Avvisa() = default;

} // namespace qv
