#include "communication/letters.h"

#include "platform/database.h"
#include "platform/drawing/surface.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qv {

namespace {

// A number of millimetres or points written with a comma or a point; nullopt when it is none.
std::optional<double> numberText(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString field(const SqlRows& rows, size_t row, const char* name)
{
    return rows.value(row, QString::fromLatin1(name)).toString().trimmed();
}

} // namespace

bool truthText(const QString& text)
{
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("vero") || t == QStringLiteral("sì")
        || t == QLatin1String("si") || t == QLatin1String("1") || t == QLatin1String("-1");
}

LetterLayout letterLayout(const LetterRecord& record)
{
    LetterLayout layout;
    layout.font = PrintFont{};   // Arial at the usual size
    const QString face = record.fontName.trimmed();
    if (!face.isEmpty() && printFontKnown(face))
        layout.font.name = face;
    if (const auto size = numberText(record.fontSize); size && *size > 0 && *size <= 200)
        layout.font.points = *size;
    layout.font.bold = truthText(record.fontBold);
    layout.font.italic = truthText(record.fontItalic);
    // A margin that is not a number, or lies off the sheet, leaves the text at the sheet's edge.
    if (const auto top = numberText(record.bordoSup); top && *top >= 0 && *top < 250)
        layout.top = *top;
    if (const auto left = numberText(record.bordoLeft); left && *left >= 0 && *left < 180)
        layout.left = *left;
    return layout;
}

QStringList LetterRecipient::block() const
{
    QStringList lines;
    if (!name.isEmpty())
        lines << name;
    lines << address;
    return lines;
}

QList<LetterRecipient> letterRecipients(Database& db)
{
    const SqlRows rows = db.query(QStringLiteral(
        "SELECT CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CAP, CITTA, PROV FROM CLIENTI "
        "ORDER BY COALESCE(NULLIF(TRIM(RAG_SOC), ''), TRIM(COALESCE(COGNOME, '')) || ' ' || TRIM(COALESCE(NOME, ''))) "
        "COLLATE ITNOCASE, rowid"));
    QList<LetterRecipient> out;
    out.reserve(int(rows.rows.size()));
    for (size_t i = 0; i < rows.rows.size(); ++i) {
        LetterRecipient r;
        r.code = field(rows, i, "CODICE");
        const QString company = field(rows, i, "RAG_SOC");
        r.name = company.isEmpty()
            ? (field(rows, i, "COGNOME") + QLatin1Char(' ') + field(rows, i, "NOME")).trimmed()
            : company;
        const QString street = field(rows, i, "INDIRIZZO");
        if (!street.isEmpty())
            r.address << street;
        QString town = (field(rows, i, "CAP") + QLatin1Char(' ') + field(rows, i, "CITTA")).trimmed();
        const QString prov = field(rows, i, "PROV");
        if (!prov.isEmpty())
            town += (town.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('(') + prov + QLatin1Char(')');
        if (!town.isEmpty())
            r.address << town;
        out << r;
    }
    return out;
}

QStringList wrapText(const QString& text, double width, const std::function<double(const QString&)>& measure)
{
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normal.replace(QLatin1Char('\t'), QStringLiteral("    "));

    QStringList out;
    for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        // Trailing blanks never make a line longer than it looks.
        while (rest.endsWith(QLatin1Char(' ')))
            rest.chop(1);
        if (rest.isEmpty() || measure(rest) <= width) {
            out << rest;
            continue;
        }
        while (!rest.isEmpty()) {
            if (measure(rest) <= width) {
                out << rest;
                break;
            }
            // The longest prefix that fits, found by halving (widths grow with the length).
            int lo = 0;
            int hi = int(rest.size());
            while (lo < hi) {
                const int mid = (lo + hi + 1) / 2;
                if (measure(rest.left(mid)) <= width)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            int cut = lo;
            // Break at the last blank inside what fits (or right after it), else cut the word.
            const int blank = int(rest.left(lo + 1).lastIndexOf(QLatin1Char(' ')));
            if (blank > 0 && !rest.left(blank).trimmed().isEmpty())
                cut = blank;
            if (cut <= 0)
                cut = 1;   // not even one character fits: one per line rather than none
            QString line = rest.left(cut);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            out << line;
            rest = rest.mid(cut);
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
    }
    return out;
}

void drawLetter(DrawingSurface& surface, const LetterLayout& layout, const QString& text,
                const LetterRecipient* recipient)
{
    surface.setFont(layout.font);
    const QSizeF page = surface.pageSize();
    const double lineHeight = std::max(surface.textHeight(), 0.1);
    const double right = page.width() - std::max(layout.left, kLetterMinimumMargin);
    const double bottom = page.height() - std::max(layout.top, kLetterMinimumMargin);
    const double width = std::max(right - layout.left, 1.0);

    double y = layout.top;
    if (recipient) {
        // The address where an envelope's window shows it: 110 mm from the left edge, or as far
        // right as the longest line allows.
        const QStringList block = recipient->block();
        double blockWidth = 0;
        for (const QString& l : block)
            blockWidth = std::max(blockWidth, surface.textWidth(l));
        const double x = std::max(layout.left, std::min(110.0, right - blockWidth));
        for (const QString& l : block) {
            surface.textAt(x, y, l);
            y += lineHeight;
        }
        y += 2 * lineHeight;
    }

    const QStringList lines = wrapText(text, width, [&](const QString& s) { return surface.textWidth(s); });
    for (const QString& line : lines) {
        // A line that would pass the bottom margin goes on the next page (a page holds one line at
        // least, whatever the margins).
        if (y + lineHeight > bottom && y > layout.top) {
            surface.newPage();
            surface.setFont(layout.font);
            y = layout.top;
        }
        if (!line.isEmpty())
            surface.textAt(layout.left, y, line);
        y += lineHeight;
    }
}

void drawLetters(DrawingSurface& surface, const LetterLayout& layout, const QString& text,
                 const QList<LetterRecipient>& recipients)
{
    if (recipients.isEmpty()) {
        drawLetter(surface, layout, text, nullptr);
    } else {
        for (int i = 0; i < recipients.size(); ++i) {
            if (i > 0)
                surface.newPage();
            drawLetter(surface, layout, text, &recipients[i]);
        }
    }
    surface.endDocument();
}

} // namespace qv
