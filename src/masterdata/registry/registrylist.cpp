#include "masterdata/registry/registrylist.h"

#include "platform/database.h"
#include "platform/drawing/surface.h"

namespace qv {

namespace {
constexpr double kTopMm = 10.0;
constexpr double kLeftMm = 5.0;
constexpr double kBottomMarginMm = 12.0;
constexpr int kCut = 28;

void header(DrawingSurface& s)
{
    const auto& cols = registryListColumns();
    const double y = s.currentY();
    for (int i = 0; i < 6; ++i)
        s.textAt(cols[size_t(i)], y, registryListHeader().at(i));
    s.moveTo(0, y + s.textHeight());
}
} // namespace

const QStringList& registryListHeader()
{
    static const QStringList h{QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Indirizzo"),
                               QStringLiteral("Cap"), QStringLiteral("Citta"), QStringLiteral("Prov")};
    return h;
}

const std::array<double, 6>& registryListColumns()
{
    static const std::array<double, 6> c{5, 56, 107, 157, 208, 259};
    return c;
}

RegistryListSnapshot readRegistryList(Database& db, const QString& table, const QString& heading)
{
    RegistryListSnapshot out;
    out.heading = heading;
    // The table is one of the three registry tables, never user input.
    const SqlRows r = db.query(QStringLiteral("SELECT Cognome, Nome, Indirizzo, Cap, Citta, Prov FROM ")
                               + Database::quoteName(table) + QStringLiteral(" ORDER BY rowid"));
    for (const QVariantList& row : r.rows) {
        std::array<QString, 6> line;
        for (int i = 0; i < 6 && i < row.size(); ++i)
            line[size_t(i)] = row.at(i).toString();
        out.rows.append(line);
    }
    return out;
}

void drawRegistryList(DrawingSurface& s, const RegistryListSnapshot& list)
{
    s.setFont(list.font);
    const auto& cols = registryListColumns();
    // The sheet's edge is outside what a printer can reach: the list starts 10 mm in.
    s.textAt(kLeftMm, kTopMm, list.heading);
    s.moveTo(0, kTopMm + 3 * s.textHeight());
    header(s);
    for (const auto& row : list.rows) {
        if (s.currentY() + s.textHeight() > s.pageSize().height() - kBottomMarginMm) {
            s.newPage();
            s.moveTo(0, kTopMm);
            header(s);
        }
        const double y = s.currentY();
        for (int i = 0; i < 6; ++i)
            s.textAt(cols[size_t(i)], y, row[size_t(i)].left(kCut));
        s.moveTo(0, y + s.textHeight());
    }
    s.endDocument();
}

} // namespace qv
