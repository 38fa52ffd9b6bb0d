/*
 * Builds the document row grid on QTableWidget, with fixed column widths and alignments, cell
 * items created once and reused by showRows, and one QLineEdit laid over the viewport as the only
 * cell editor. Built-in editing is off, so every edit starts in editCell, from a double-click or
 * from Enter. It ends in commitEditor, when Enter is pressed in the editor and caught by
 * eventFilter, or in hideEditor, on Escape or when the current cell moves. m_editRow and
 * m_editColumn name the cell under edit while the editor is visible and are -1 otherwise;
 * commitEditor reads them before hideEditor resets them.
 */
#include "documents/ui/rowgrid.h"

#include "frame/ui/keyvalidator.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

namespace qv {

namespace {

// Widths of the nine columns, in pixels (400, 900, 3750, 850 ... twips at 15 twips a pixel,
// widened a little so that the titles show whole).
constexpr std::array<int, kRowColumns> kWidths{40, 70, 300, 80, 85, 70, 85, 45, 45};

// Only columns 1 and 2 are left-aligned; column 0 and every column from 3 on are right-aligned.
bool rightAligned(int column)
{
    return column == 0 || column >= 3;
}

// Shared by the header titles and by every cell, so a title lines up with the values of its
// column.
Qt::Alignment alignment(int column)
{
    return (rightAligned(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The five columns that open the text editor; Iva % is handled apart in editCell, and any other
// column cannot be edited.
bool editedInEditor(int column)
{
    const auto c = RowColumn(column);
    return c == RowColumn::Qt || c == RowColumn::Cod || c == RowColumn::Articolo || c == RowColumn::Unitario
        || c == RowColumn::Sconto;
}

} // namespace

RowGrid::RowGrid(QWidget* parent)
    : QTableWidget(0, kRowColumns, parent)
    , m_editor(new QLineEdit(viewport()))
{
    setObjectName(QStringLiteral("FISCALE"));
    // No built-in editors: the grid never writes typed text into a cell itself, it hands it on
    // with cellEdited.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setStretchLastSection(false);
    for (int c = 0; c < kRowColumns; ++c)
        setColumnWidth(c, kWidths[size_t(c)]);
    // The description takes the width left over.
    horizontalHeader()->setSectionResizeMode(int(RowColumn::Articolo), QHeaderView::Stretch);
    setTitles(quoteColumnTitles());

    m_editor->setObjectName(QStringLiteral("edita"));
    m_editor->hide();
    // The filter lets eventFilter catch Enter and Escape before the line edit handles them.
    m_editor->installEventFilter(this);

    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { editCell(row, column); });
    // Moving the current cell drops an open editor: what it held was not confirmed.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Setting the current cell to the edited cell itself, as editCell and commitEditor do,
        // leaves the editor open.
        if (editorOpen() && (row != m_editRow || column != m_editColumn))
            hideEditor();
    });
}

void RowGrid::setTitles(const std::array<QString, kRowColumns>& titles)
{
    for (int c = 0; c < kRowColumns; ++c) {
        auto* item = new QTableWidgetItem(titles[size_t(c)]);
        item->setTextAlignment(alignment(c));
        setHorizontalHeaderItem(c, item);
    }
}

void RowGrid::showRows(const std::vector<std::array<QString, kRowColumns>>& rows)
{
    // Row and column are saved so that a refresh keeps the user's position; a column of -1 (none
    // current) becomes 0.
    const int current = currentRow();
    const int column = std::max(0, currentColumn());
    // Updates are off while up to nine items per row are written, so the view repaints once at the
    // end.
    setUpdatesEnabled(false);
    // setRowCount drops surplus rows with their items; existing items are reused, and only new
    // cells get an item and an alignment.
    setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < kRowColumns; ++c) {
            QTableWidgetItem* it = item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                it->setTextAlignment(alignment(c));
                setItem(r, c, it);
            }
            it->setText(rows[size_t(r)][size_t(c)]);
        }
    }
    // The saved row is restored only while it still exists; if the rows shrank below it, it is not
    // made current again.
    if (current >= 0 && current < rowCount())
        setCurrentCell(current, column);
    setUpdatesEnabled(true);
}

void RowGrid::makeCurrent(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // Keeps the current column, or the first one when none is current.
    setCurrentCell(row, std::max(0, currentColumn()));
    scrollToItem(item(row, 0));
}

bool RowGrid::editorOpen() const
{
    // The editor counts as open exactly while it is visible.
    return m_editor->isVisible();
}

bool RowGrid::editCell(int row, int column)
{
    if (!isEnabled() || row < 0 || row >= rowCount() || column < 0 || column >= kRowColumns)
        return false;
    // Iva % never opens the editor. The cell becomes current, the window is told through
    // rateCellChosen, and false reports that no editor opened.
    if (RowColumn(column) == RowColumn::IvaPerc) {
        setCurrentCell(row, column);
        emit rateCellChosen(row);
        return false;
    }
    if (!editedInEditor(column))
        return false;
    setCurrentCell(row, column);
    // Stored before the editor shows, so the currentCellChanged handler and commitEditor know
    // which cell the text belongs to.
    m_editRow = row;
    m_editColumn = column;
    const auto c = RowColumn(column);
    // One editor serves every column, so a validator attached for an earlier number cell is
    // removed for Cod. and Articolo.
    if (c == RowColumn::Qt || c == RowColumn::Unitario || c == RowColumn::Sconto)
        KeyValidator::attach(m_editor, QStringLiteral("Currency"));
    else
        KeyValidator::detach(m_editor);
    // Starts from the cell's current text; a cell without an item starts empty.
    m_editor->setText(item(row, column) ? item(row, column)->text() : QString());
    m_editor->setGeometry(visualItemRect(item(row, column)).adjusted(0, 0, 0, 0));
    m_editor->setStyleSheet(QStringLiteral("background-color: rgb(204, 255, 204);"));
    m_editor->show();
    m_editor->raise();
    // All the text is selected, so typing replaces the old value at once.
    m_editor->selectAll();
    m_editor->setFocus();
    return true;
}

void RowGrid::hideEditor()
{
    m_editor->hide();
    // Removes the green background set in editCell.
    m_editor->setStyleSheet(QString());
    // -1 in both means that no cell is under edit.
    m_editRow = m_editColumn = -1;
}

void RowGrid::commitEditor()
{
    // Row, column and text are read first, because hideEditor resets m_editRow and m_editColumn.
    const int row = m_editRow;
    const int column = m_editColumn;
    const QString text = m_editor->text();
    hideEditor();
    // Focus returns to the grid, so Enter there opens the editor again through keyPressEvent.
    setFocus();
    if (row >= 0 && row < rowCount())
        setCurrentCell(row, column);
    // Emitted after the editor is closed, so a handler that calls showRows or editCell finds no
    // editor open.
    emit cellEdited(row, column, text);
}

void RowGrid::keyPressEvent(QKeyEvent* e)
{
    // Enter on a current row opens the editor instead of moving the selection. On a column that is
    // not edited, editCell returns false and the key is still consumed.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0) {
        editCell(currentRow(), currentColumn());
        return;
    }
    QTableWidget::keyPressEvent(e);
}

bool RowGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            commitEditor();
            // Returning true stops the key here, so neither the line edit nor the grid acts on it
            // as well.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            hideEditor();
            setFocus();
            return true;
        }
    }
    // Every other event, and the events of any other watched object, goes on as usual.
    return QTableWidget::eventFilter(watched, event);
}

} // namespace qv
