#pragma once
// Column widths of the grids on screen, remembered in quarvello.ini (frame/columnlayout.h).
// A grid is a QTableView / QTableWidget (its horizontal header) or a QTreeView / QTreeWidget
// (its header); its section in the file is its objectName. Restore the widths once the grid
// has its columns (after its model is filled).

class QHeaderView;
class QWidget;

namespace qv {

// The header holding the grid's columns, or nullptr for a widget that is not a grid.
QHeaderView* columnHeader(QWidget* grid);

// Writes one grid's widths; false when the file could not be written.
bool saveGridColumns(QWidget* grid);
// Restores one grid's saved widths; columns without a usable saved width keep theirs.
void loadGridColumns(QWidget* grid);

// The same for every remembered grid among the window's children (one write of the file).
bool SALVA_COLONNE(QWidget* window);
void CARICA_COLONNE(QWidget* window);

} // namespace qv
