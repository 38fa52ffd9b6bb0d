/*
 * Binds a grid to an editing window's record set and keeps them in step both ways. collegaGriglia
 * stores a function that reads every row from a database; aggiornaGriglia runs it, replaces the
 * model and then recordMostrato selects the row at the record set's position. m_selecting is
 * raised while the code itself moves the selection, so the currentRowChanged handler does not feed
 * that move back into the record set. Each editing hook calls its base and then seguiOperazione,
 * which disables the grid while a record is entered or modified and tells subclasses through
 * modoModifica.
 */
#include "accounting/ui/bookwindow.h"

#include "frame/programstate.h"
#include "platform/ui/sqlrowsmodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace qv {

BookWindow::BookWindow(EditedTable declaration, QWidget* parent) : EditingWindow(std::move(declaration), parent) {}

void BookWindow::collegaGriglia(QTableView* grid, std::function<SqlRows(Database&)> rows, const QStringList& headings)
{
    m_grid = grid;
    m_rows = std::move(rows);
    m_headings = headings;
    m_model = new SqlRowsModel(this);
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setTabKeyNavigation(false);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Rows chosen while editing or during a code-driven selection change are ignored.
                if (m_selecting || !current.isValid() || motoreDb().editMode() != RecordSet::EditMode::None)
                    return;
                // Grid row n is taken as record position n, so the rows must come in the record
                // set's order.
                if (motoreDb().position() != current.row() && motoreDb().setPosition(current.row()))
                    mostraRecord();
            });
}

void BookWindow::aggiornaGriglia()
{
    if (!m_grid || !m_rows)
        return;
    // The record set's own database is preferred; the program's main database is the fallback.
    Database* db = motoreDb().database() ? motoreDb().database() : state().DB_PRINCIPALE;
    if (!db)
        return;
    // The flag covers the model reset, which may move the current row.
    m_selecting = true;
    m_model->setRows(m_rows(*db), m_headings);
    if (!m_columnsFitted) {
        // Fitted once to what they hold; widths the user left are put back after this.
        m_columnsFitted = true;
        m_grid->resizeColumnsToContents();
    }
    m_selecting = false;
    recordMostrato();
}

void BookWindow::recordMostrato()
{
    if (!m_grid || !m_model)
        return;
    const int row = motoreDb().position();
    m_selecting = true;
    // A position outside the grid, such as -1 with no records, clears the selection instead.
    if (row >= 0 && row < m_model->rowCount()) {
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_grid->scrollTo(m_model->index(row, 0));
    } else {
        m_grid->selectionModel()->clearSelection();
    }
    m_selecting = false;
}

void BookWindow::seguiOperazione()
{
    const bool editing = motoreDb().editMode() != RecordSet::EditMode::None;
    if (m_grid)
        m_grid->setEnabled(!editing);
    modoModifica(editing);
}

void BookWindow::onActivated()
{
    if (!motoreDb().database())
        motoreDb().setDatabase(state().DB_PRINCIPALE);
    if (!operazioneInCorso()) {
        // What another window stored meanwhile is shown: the data source and the grid are read
        // again, the current record kept when it still exists. The first time, the data
        // source has just been read by the constructor.
        if (m_activatedOnce) {
            motoreDb().requery();
            mostraRecord();
        }
        aggiornaGriglia();
    }
    m_activatedOnce = true;
    seguiOperazione();
    EditingWindow::onActivated();
}

void BookWindow::onNuovo()
{
    EditingWindow::onNuovo();
    seguiOperazione();
}

void BookWindow::onModifica()
{
    EditingWindow::onModifica();
    seguiOperazione();
}

void BookWindow::onSalva()
{
    EditingWindow::onSalva();
    // A save that failed leaves editing mode on, and the grid is then not reread.
    if (motoreDb().editMode() == RecordSet::EditMode::None)
        aggiornaGriglia();
    seguiOperazione();
}

void BookWindow::onAnnulla()
{
    EditingWindow::onAnnulla();
    seguiOperazione();
}

void BookWindow::onElimina()
{
    // The grid is reread only when the delete went through.
    if (cancellaRecord())
        aggiornaGriglia();
    seguiOperazione();
}

void BookWindow::annullaPerChiusura()
{
    EditingWindow::annullaPerChiusura();
    seguiOperazione();
}

} // namespace qv
