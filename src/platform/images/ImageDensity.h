#pragma once

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

class QIODevice;

namespace glimplet {

// Dots per inch of an image, across and down.
struct Dpi {
    qreal x = 72;
    qreal y = 72;
    friend bool operator==(const Dpi&, const Dpi&) = default;
};

// The size of an image in points. A capture taken at backing scale s is written with a PNG pHYs of 72·s
// dots per inch, and an image's size in points is its upright pixel size × 72 / its DPI. A file without a
// usable pHYs chunk (other formats included) counts as 72 DPI. Every subsystem reads point sizes here.
namespace ImageDensity {

constexpr qreal defaultDpi = 72;
constexpr qreal metersPerInch = 0.0254;

// pHYs stores whole dots per metre, so 144 DPI is written as 5669 and reads back as 143.99; a reading
// within 0.05 of a whole number is taken to be that number.
qreal dpiFromDotsPerMeter(quint32 dotsPerMeter);
int dotsPerMeter(qreal dpi);

// The density of a PNG stream's pHYs chunk (read from the device's current position, which must be
// the PNG signature), or nothing when the stream is no PNG, has no pHYs before its pixel data, or its
// pHYs gives no unit or a zero density.
std::optional<Dpi> pngDensity(QIODevice& device);
std::optional<Dpi> pngDensity(const QByteArray& data);

// The density that point sizes use: the PNG pHYs, else 72 DPI.
Dpi densityOfFile(const QString& path);
Dpi densityOfData(const QByteArray& data);

QSizeF pointSize(QSize pixels, Dpi dpi);
// Nothing when the file cannot be read as an image.
std::optional<QSizeF> pointSizeOfFile(const QString& path);
std::optional<QSizeF> pointSizeOfData(const QByteArray& data);

} // namespace ImageDensity

} // namespace glimplet
