#include "platform/drawing/printfont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QImage>

namespace qv {

namespace {

constexpr double kMeasureDpi = 1200;

// A device at a fixed high resolution on which every measure is taken.
const QImage& measuringDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_Mono);
        const int dotsPerMeter = qRound(kMeasureDpi / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return device;
}

double pxToMm(double px) { return px * 25.4 / kMeasureDpi; }

} // namespace

QString printFamily(const QString& name)
{
    static const QHash<QString, QString> twins = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
    };
    const QString trimmed = name.trimmed();
    return twins.value(trimmed.toLower(), trimmed);
}

bool printFontKnown(const QString& name)
{
    // Asking the font database is slow and a page asks for its few fonts at every text: the
    // answer of each name is kept for the run (fonts installed meanwhile wait for a restart).
    static QMutex guard;
    static QHash<QString, bool> known;
    const QMutexLocker lock(&guard);
    const auto it = known.constFind(name);
    if (it != known.constEnd())
        return *it;
    const QString family = printFamily(name);
    const bool ok = !family.isEmpty() && QFontDatabase::hasFamily(family);
    known.insert(name, ok);
    return ok;
}

QFont toQFont(const PrintFont& font)
{
    QFont f(printFamily(font.name));
    f.setPointSizeF(font.points > 0 ? font.points : 10);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    // Outlines without hinting: the same shapes and advances on screen, on paper and in PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

TextMetricsMm fontMetricsMm(const PrintFont& font)
{
    const QFontMetricsF fm(toQFont(font), &measuringDevice());
    return {pxToMm(fm.lineSpacing()), pxToMm(fm.ascent())};
}

double textWidthMm(const PrintFont& font, const QString& text)
{
    const QFontMetricsF fm(toQFont(font), &measuringDevice());
    return pxToMm(fm.horizontalAdvance(text));
}

} // namespace qv
