#include "masterdata/registry/registrylist.h"

#include "platform/database.h"
#include "platform/drawing/surface.h"

#include <algorithm>

namespace qv {

namespace {
constexpr double kTopMm = 10.0;
constexpr double kLeftMm = 5.0;
constexpr double kBottomMarginMm = 12.0;
constexpr int kCut = 28;
constexpr double kColumnGapMm = 2.0;
constexpr double kRightMarginMm = 5.0;

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

void header(DrawingSurface& s)
{
    const auto& cols = registryListColumns();
    const double y = s.currentY();
    for (int i = 0; i < 6; ++i)
        s.textAt(cols[size_t(i)], y, fitRegistryValue(s, registryListHeader().at(i), registryListColumnWidth(i, s.pageSize().width())));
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

double registryListColumnWidth(int column, double pageWidth)
{
    const auto& cols = registryListColumns();
    if (column < 0 || column >= int(cols.size()))
        return 0;
    const double end = column + 1 < int(cols.size()) ? cols[size_t(column + 1)] - kColumnGapMm : pageWidth - kRightMarginMm;
    return std::max(0.0, end - cols[size_t(column)]);
}

QString fitRegistryValue(const DrawingSurface& s, const QString& value, double width)
{
    QString text = value.left(kCut);
    while (!text.isEmpty() && s.textWidth(text) > width)
        text.chop(1);
    return text;
}

RegistryListSnapshot readRegistryList(Database& db, const QString& table, const QString& heading)
{
    RegistryListSnapshot out;
    out.heading = heading;
    // The table is one of the three registry tables, never user input.
    const SqlRows r = db.query(QStringLiteral("SELECT Cognome, Nome, Indirizzo, Cap, Citta, Prov, Rag_soc FROM ")
                               + Database::quoteName(table) + QStringLiteral(" ORDER BY rowid"));
    for (const QVariantList& row : r.rows) {
        std::array<QString, 6> line;
        for (int i = 0; i < 6 && i < row.size(); ++i)
            line[size_t(i)] = row.at(i).toString();
        const QString company = row.value(6).toString();
        if (blank(line[0]) && blank(line[1]) && !blank(company)) {
            line[0] = company.trimmed();
            line[1].clear();
        }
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
            s.textAt(cols[size_t(i)], y, fitRegistryValue(s, row[size_t(i)], registryListColumnWidth(i, s.pageSize().width())));
        s.moveTo(0, y + s.textHeight());
    }
    s.endDocument();
}

} // namespace qv
