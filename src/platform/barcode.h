#pragma once
// Barcode pictures: the Code 128 symbol of a text, drawn by the zint library.
// The bars come in module units (one module is the narrowest bar) so that a screen picture
// and a printed label scale them alike.

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace qv {

struct BarcodeBars {
    QList<QRectF> bars;   // the dark bars, left to right, in modules
    QSizeF size;          // the whole symbol in modules (no quiet zone, no text)
};

// The Code 128 bars of a text; nullopt for an empty text or one that Code 128 cannot carry.
std::optional<BarcodeBars> code128Bars(const QString& text);

// The symbol of the text drawn black on white, stretched to fill a picture of the given size
// with a quiet zone of a few modules left and right. A null image when there are no bars.
QImage code128Image(const QString& text, const QSize& size);

} // namespace qv
