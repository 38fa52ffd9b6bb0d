#include "frame/columnlayout.h"

#include "platform/inifile.h"

namespace qv {

namespace {

constexpr int kMaxWidth = 10000;

QString columnKey(int i)
{
    return QStringLiteral("COL%1").arg(i);
}

} // namespace

const QStringList& rememberedGrids()
{
    static const QStringList names{
        QStringLiteral("DBGrid_fine_scorta"), QStringLiteral("DBGrid_lista_mag"),
        QStringLiteral("DBGrid_movim_inventario"), QStringLiteral("MOV_ARTICOLO_MAG"),
        QStringLiteral("Grid_articoli_prev"), QStringLiteral("DBGridlav_prev"),
        QStringLiteral("Grid_articoli"), QStringLiteral("DBGridlav"),
        QStringLiteral("Grid_articoli_ddt"), QStringLiteral("DBGridlav_ddt"),
        QStringLiteral("DBGrid1_causali"), QStringLiteral("DBGrid1_conti"),
        QStringLiteral("DBGrid1_p_nota"),
    };
    return names;
}

bool isRememberedGrid(const QString& gridName)
{
    return rememberedGrids().contains(gridName, Qt::CaseInsensitive);
}

void saveColumnWidths(IniFile& ini, const QString& grid, const QList<int>& widths)
{
    ini.setValue(grid, QStringLiteral("COLONNE"), QString::number(widths.size()));
    for (int i = 0; i < widths.size(); ++i)
        ini.setValue(grid, columnKey(i), widths.at(i) >= 0 ? QString::number(widths.at(i)) : QString());
}

QList<int> savedColumnWidths(const IniFile& ini, const QString& grid, int columnCount)
{
    QList<int> widths(qMax(columnCount, 0), -1);
    bool ok = false;
    const int saved = ini.value(grid, QStringLiteral("COLONNE")).toInt(&ok);
    if (!ok || saved <= 0)
        return widths;
    // A grid with more columns than were saved keeps the design width of the others.
    const int n = qMin(saved, int(widths.size()));
    for (int i = 0; i < n; ++i) {
        const int w = ini.value(grid, columnKey(i)).toInt(&ok);
        if (ok && w >= 1 && w <= kMaxWidth)
            widths[i] = w;
    }
    return widths;
}

} // namespace qv
