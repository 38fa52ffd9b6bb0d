#include "repair/jobsprint.h"

#include "platform/drawing/surface.h"

namespace qv {

namespace {

constexpr double kTopMm = 10;
constexpr double kBottomMm = 12;
constexpr double kRightMm = 10;
constexpr double kNameX = 5;
constexpr double kValueX = 50;

// Moves to the next line at y, on a new page when the line would pass the bottom margin.
double lineAt(DrawingSurface& s, double y)
{
    if (y + s.textHeight() > s.pageSize().height() - kBottomMm) {
        s.newPage();
        return kTopMm;
    }
    return y;
}

} // namespace

StampaImpegni stampaImpegniDa(const SqlRows& rows, const QDate& oggi)
{
    StampaImpegni st;
    st.data = oggi;
    st.colonne = rows.columns;
    for (const QVariantList& r : rows.rows) {
        QStringList values;
        for (const QVariant& v : r)
            values << (v.isNull() ? QString() : v.toString());
        st.righe << values;
    }
    return st;
}

QStringList righeACapo(const DrawingSurface& s, const QString& text, double width)
{
    QStringList out;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.trimmed().isEmpty())
        return out;
    for (const QString& paragraph : t.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (s.textWidth(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word wider than the room is broken where it fills it.
            line = word;
            while (s.textWidth(line) > width && line.size() > 1) {
                int n = 1;
                while (n < line.size() && s.textWidth(line.left(n + 1)) <= width)
                    ++n;
                out << line.left(n);
                line = line.mid(n);
            }
        }
        out << line;
    }
    // Blank lines at the end of a note print nothing.
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    return out;
}

void disegnaStampaImpegni(DrawingSurface& s, const StampaImpegni& st)
{
    s.setFont(st.font);
    s.setBold(true);
    s.textAt(kNameX, kTopMm, QStringLiteral("LAVORAZIONI, SITUAZIONE DEL  ") + st.data.toString(QStringLiteral("dd/MM/yyyy")));
    s.setBold(false);
    double y = kTopMm + 2 * s.textHeight();
    const double room = s.pageSize().width() - kRightMm - kValueX;
    for (const QStringList& row : st.righe) {
        for (int c = 0; c < st.colonne.size(); ++c) {
            y = lineAt(s, y);
            s.textAt(kNameX, y, st.colonne.at(c).leftJustified(20) + QStringLiteral("    "));
            const QStringList lines = righeACapo(s, row.value(c), room);
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    y = lineAt(s, y);
                s.textAt(kValueX, y, lines.at(i));
                y += s.textHeight();
            }
            if (lines.isEmpty())
                y += s.textHeight();
        }
        y = lineAt(s, y);
        s.textAt(kNameX, y, QString(80, QLatin1Char('_')));
        y += s.textHeight();
    }
    s.endDocument();
}

} // namespace qv
