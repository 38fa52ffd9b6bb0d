#pragma once
// Remembered column widths of the grids, kept in quarvello.ini: one section per grid, named
// after the grid, holding COLONNE (how many columns were written) and COL0, COL1, ... (the
// width of each column in pixels, empty for a column the grid did not show).

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

class IniFile;

// The grids whose widths are remembered (their objectName is the section name).
const QStringList& rememberedGrids();
bool isRememberedGrid(const QString& gridName);

// Writes one grid's layout: COLONNE = widths.size(), COLi = widths[i]; a width below 0
// (a hidden column) is written empty.
void saveColumnWidths(IniFile& ini, const QString& grid, const QList<int>& widths);

// The saved width of each of the grid's columnCount columns, -1 where nothing usable is
// saved: the section or COLONNE missing or not a positive number, a column beyond the saved
// ones, an empty value, or a value that is not a whole number from 1 to 10000.
QList<int> savedColumnWidths(const IniFile& ini, const QString& grid, int columnCount);

} // namespace qv
