#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace glimplet {

// The image as the bytes of a PNG file.
inline QByteArray pngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A PNG of `size` filled with one colour.
inline QByteArray filledPNG(QSize size, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return pngBytes(image);
}

} // namespace glimplet
