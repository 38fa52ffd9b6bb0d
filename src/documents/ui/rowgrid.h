#pragma once
// The row grid of the document windows (FISCALE) with its cell editor (edita): nine columns
// with their titles, widths and alignments, one line per row of the document. The grid shows
// the cells it is given; typing goes through the editor, which hands the text back with
// cellEdited() for the window to pass to its draft.
//
// A double-click on a cell, or Enter on it, opens the editor over the cell for "Qt.", "Cod.",
// "Articolo", "Unitario" and "Sc%" (text fully selected, light green); on "Iva %" it reports
// rateCellChosen() instead. In the editor "Qt." and "Unitario" take numbers only (a full stop
// becomes a comma). Enter in the editor hands the text back; Escape drops it.

#include "documents/document.h"

#include <QTableWidget>

#include <array>
#include <vector>

class QLineEdit;

namespace qv {

class RowGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit RowGrid(QWidget* parent = nullptr);

    // The titles of the nine columns (the quote's or the invoice's).
    void setTitles(const std::array<QString, kRowColumns>& titles);
    // Shows the rows (one array of nine cells each); the current row stays when it still exists.
    void showRows(const std::vector<std::array<QString, kRowColumns>>& rows);
    // Makes a row current and scrolls it into view.
    void makeCurrent(int row);
    int currentRowIndex() const { return currentRow(); }

    QLineEdit* editor() const { return m_editor; }
    bool editorOpen() const;
    // Opens the editor on a cell (as a double-click does); false for a column not edited there.
    bool editCell(int row, int column);
    void hideEditor();

signals:
    void cellEdited(int row, int column, const QString& text);
    void rateCellChosen(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitEditor();

    QLineEdit* m_editor;
    int m_editRow = -1;
    int m_editColumn = -1;
};

} // namespace qv
