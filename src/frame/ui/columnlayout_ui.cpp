#include "frame/ui/columnlayout_ui.h"

#include "frame/columnlayout.h"
#include "platform/inifile.h"

#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace qv {

namespace {

QList<int> currentWidths(QHeaderView* h)
{
    QList<int> widths;
    widths.reserve(h->count());
    for (int i = 0; i < h->count(); ++i)
        widths.append(h->isSectionHidden(i) ? -1 : h->sectionSize(i));
    return widths;
}

void applyWidths(QHeaderView* h, const QList<int>& widths)
{
    for (int i = 0; i < widths.size() && i < h->count(); ++i) {
        if (widths.at(i) >= 0 && !h->isSectionHidden(i))
            h->resizeSection(i, widths.at(i));
    }
}

QList<QWidget*> rememberedGridsOf(QWidget* window)
{
    QList<QWidget*> grids;
    if (!window)
        return grids;
    const auto views = window->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* v : views) {
        if (isRememberedGrid(v->objectName()) && columnHeader(v))
            grids.append(v);
    }
    return grids;
}

} // namespace

QHeaderView* columnHeader(QWidget* grid)
{
    if (auto* t = qobject_cast<QTableView*>(grid))
        return t->horizontalHeader();
    if (auto* t = qobject_cast<QTreeView*>(grid))
        return t->header();
    return nullptr;
}

bool saveGridColumns(QWidget* grid)
{
    QHeaderView* h = columnHeader(grid);
    if (!h)
        return false;
    IniFile ini(IniFile::programIniPath());
    saveColumnWidths(ini, grid->objectName(), currentWidths(h));
    return ini.save();
}

void loadGridColumns(QWidget* grid)
{
    QHeaderView* h = columnHeader(grid);
    if (!h)
        return;
    const IniFile ini(IniFile::programIniPath());
    applyWidths(h, savedColumnWidths(ini, grid->objectName(), h->count()));
}

bool SALVA_COLONNE(QWidget* window)
{
    const QList<QWidget*> grids = rememberedGridsOf(window);
    if (grids.isEmpty())
        return true;
    IniFile ini(IniFile::programIniPath());
    for (QWidget* g : grids)
        saveColumnWidths(ini, g->objectName(), currentWidths(columnHeader(g)));
    return ini.save();
}

void CARICA_COLONNE(QWidget* window)
{
    const QList<QWidget*> grids = rememberedGridsOf(window);
    if (grids.isEmpty())
        return;
    const IniFile ini(IniFile::programIniPath());
    for (QWidget* g : grids) {
        QHeaderView* h = columnHeader(g);
        applyWidths(h, savedColumnWidths(ini, g->objectName(), h->count()));
    }
}

} // namespace qv
