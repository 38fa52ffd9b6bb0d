#include "repair/advicesheets.h"

#include "platform/database.h"
#include "platform/drawing/surface.h"

#include <QStringList>

namespace qv {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' '); }

// The longest prefix of text (at least one character) whose width fits.
qsizetype fittingPrefix(const DrawingSurface& s, const QString& text, double width)
{
    qsizetype lo = 1;            // always taken, so a line never stays empty
    qsizetype hi = text.size();  // known not to fit
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (s.textWidth(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

void wrapLine(const DrawingSurface& s, QString line, double width, QStringList& out)
{
    while (line.size() > 1 && s.textWidth(line) > width) {
        const qsizetype fits = fittingPrefix(s, line, width);
        // The last blank that the fitting part reaches (the blank right after it included),
        // past the line's leading indentation.
        qsizetype firstWord = 0;
        while (firstWord < line.size() && isBlank(line.at(firstWord)))
            ++firstWord;
        qsizetype cut = -1;
        for (qsizetype i = std::min(fits, line.size() - 1); i > firstWord; --i)
            if (isBlank(line.at(i))) {
                cut = i;
                break;
            }
        if (cut < 0) {   // one word wider than the line: it is split
            out << line.left(fits);
            line = line.mid(fits);
            continue;
        }
        qsizetype end = cut;
        while (end > firstWord && isBlank(line.at(end - 1)))
            --end;
        qsizetype next = cut;
        while (next < line.size() && isBlank(line.at(next)))
            ++next;
        out << line.left(end);
        line = line.mid(next);
    }
    out << line;
}

} // namespace

std::optional<AdviceRefusal> checkAdviceSheet(const AdviceSheet& sheet)
{
    if (sheet.apparecchio.trimmed().isEmpty())
        return AdviceRefusal{QStringLiteral("Il campo Apparecchio è OBBLIGATORIO"), MsgIcon::Warning};
    return std::nullopt;
}

std::optional<AcceptanceHeading> loadAdviceCompany(Database& db)
{
    const std::optional<Company> c = loadCompany(db);
    if (!c)
        return std::nullopt;
    return acceptanceHeadingOf(*c);
}

QStringList wrapText(const DrawingSurface& s, const QString& text, double width)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& line : t.split(QLatin1Char('\n')))
        wrapLine(s, line, width, out);
    return out;
}

void composeAdviceSheet(DrawingSurface& s, const std::optional<AcceptanceHeading>& company,
                        const AdviceSheet& sheet, const AdviceLayout& layout)
{
    const QSizeF page = s.pageSize();
    // Each line at x, wrapped within the page; a line that would pass the bottom margin goes
    // to the top of a new page.
    auto put = [&](double x, const QString& text) {
        for (const QString& line : wrapText(s, text, page.width() - layout.rightMargin - x)) {
            if (s.currentY() + s.textHeight() > page.height() - layout.bottomMargin) {
                s.newPage();
                s.setCurrentY(layout.nextPageTop);
            }
            s.setCurrentX(x);
            s.print(line);
        }
    };

    s.setFontName(QStringLiteral("Courier New"));
    s.setItalic(false);
    s.setUnderline(false);

    s.setFontSize(14);
    s.setBold(true);
    s.moveTo(0, layout.top);
    put(layout.indent, QStringLiteral("Consigli utili all'Utente"));
    s.print();

    s.setBold(false);
    if (company) {
        const AcceptanceHeading& h = *company;
        put(layout.indent, h.denominazione);
        put(layout.indent, h.indirizzo);
        put(layout.indent, h.cap + QLatin1Char(' ') + h.localita + QLatin1Char(' ') + h.prov);
        put(layout.indent, QStringLiteral("Tel ") + h.tel1 + QStringLiteral(", ") + h.tel2);
        put(layout.indent, QStringLiteral("Fax ") + h.fax);
    }
    s.print();

    s.setFontSize(12);
    s.setBold(true);
    put(layout.indent, sheet.apparecchio + QLatin1Char(' ') + sheet.modello);
    put(layout.indent, QStringLiteral("Suggerimento"));
    s.print();

    // An empty text takes no line: nothing follows "Suggerimento".
    if (!sheet.note.isEmpty())
        put(layout.textX, sheet.note);
    s.endDocument();
}

} // namespace qv
