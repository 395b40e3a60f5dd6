#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

namespace glimplet::testing {

// Paints in the figure's box coordinates into a transparent image `scale` pixels per unit.
inline QImage paintedBox(
    const std::function<void(QPainter&)>& paint, double scale = 2, QSizeF box = { 160, 320 })
{
    QImage image((box * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return image;
}

// The colour at a point given in box units.
inline QColor colorAt(const QImage& image, QPointF point, double scale = 2)
{
    return image.pixelColor(int(point.x() * scale), int(point.y() * scale));
}

inline bool near(const QColor& got, const QColor& expected, int tolerance = 6)
{
    const QColor a = got.toRgb();
    const QColor b = expected.toRgb();
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// Number of pixels whose colours differ by more than `tolerance` in any channel.
inline int differingPixels(const QImage& a, const QImage& b, int tolerance = 8)
{
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!near(a.pixelColor(x, y), b.pixelColor(x, y), tolerance))
                ++count;
        }
    }
    return count;
}

// The rectangle of pixels that are not (almost) transparent, in image pixels.
inline QRect opaqueBounds(const QImage& image, int alphaAbove = 40)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > alphaAbove)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace glimplet::testing
