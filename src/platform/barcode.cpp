#include "platform/barcode.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace qv {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

constexpr qreal kQuietModules = 4;

} // namespace

std::optional<BarcodeBars> code128Bars(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym)
        return std::nullopt;
    sym->symbology = BARCODE_CODE128;
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;
    sym->scale = 1.0f;
    sym->height = 20.0f;
    const QByteArray data = text.toUtf8();
    const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                   int(data.size()));
    if (rc >= ZINT_ERROR)
        return std::nullopt;
    if (ZBarcode_Buffer_Vector(sym.get(), 0) >= ZINT_ERROR || !sym->vector)
        return std::nullopt;

    // The vector is drawn at scale 1 with a module of 2 units (zint's own X-dimension).
    const qreal unit = sym->width > 0 ? qreal(sym->vector->width) / sym->width : 1.0;
    BarcodeBars out;
    out.size = QSizeF(qreal(sym->vector->width) / unit, qreal(sym->vector->height) / unit);
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next) {
        if (r->colour != -1 && r->colour != 7)
            continue;   // only foreground (black) rectangles are bars
        out.bars.append(QRectF(r->x / unit, r->y / unit, r->width / unit, r->height / unit));
    }
    if (out.bars.isEmpty())
        return std::nullopt;
    return out;
}

QImage code128Image(const QString& text, const QSize& size)
{
    const std::optional<BarcodeBars> bars = code128Bars(text);
    if (!bars || size.isEmpty())
        return {};
    // Drawn with whole pixels per module, so that bars of the same width look the same, then
    // scaled smoothly to the size asked for.
    const qreal modules = bars->size.width() + 2 * kQuietModules;
    const int ppm = std::max(1, int(std::ceil(size.width() / modules)));
    const int height = std::max(1, size.height());
    QImage img(int(std::ceil(modules)) * ppm, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const qreal sy = height / bars->size.height();
        for (const QRectF& r : bars->bars)
            p.drawRect(QRectF((r.x() + kQuietModules) * ppm, r.y() * sy, r.width() * ppm, r.height() * sy));
    }
    if (img.width() == size.width())
        return img;
    return img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace qv
