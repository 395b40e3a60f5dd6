/*
 * Turns a decoded image into the two byte forms the character pipeline keeps: a scaled PNG
 * reference and a scaled JPEG photo on white. Both scale by the longer side without ever enlarging
 * and draw onto a fresh canvas with smooth scaling. Both encode through the in-memory encoded
 * helper and return nothing when encoding fails or the bytes pass their cap.
 */
#include "characters/packs/CharacterImagePreparation.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

constexpr int kAssetLongSide = 512;
constexpr qsizetype kAssetMaxBytes = 1'300'000;
constexpr double kPhotoLongSide = 1200;
constexpr qsizetype kPhotoMaxBytes = 1'500'000;
constexpr int kPhotoQuality = 78;

// Writes into an in-memory buffer. A negative quality leaves the writer's default, which is how
// the PNG path skips setQuality. A failure to open or write gives nothing rather than partial
// bytes.
std::optional<QByteArray> encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> preparedAssetPNG(const QImage& image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // Example: a 2048×1024 image gives scale 0.25 and a 512×256 target, while a 300×200 image
    // keeps scale 1 and its own size.
    const double scale = std::min(1.0, double(kAssetLongSide) / std::max(image.width(), image.height()));
    const int width = std::max(1, int(image.width() * scale));
    const int height = std::max(1, int(image.height() * scale));

    QImage target(width, height, QImage::Format_RGBA8888_Premultiplied);
    target.fill(Qt::transparent);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Source mode copies the scaled pixels, alpha included, onto the transparent canvas
        // instead of blending them over it.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
    }
    auto bytes = encoded(target, "png");
    if (!bytes || bytes->size() > kAssetMaxBytes)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> preparedPhotoJPEG(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // Unlike the PNG path, this one measures in device-independent points. An image 2400 pixels
    // wide with a device pixel ratio of 2 counts as 1200 points, keeps scale 1 and comes out 1200
    // pixels wide.
    const QSizeF points = image.deviceIndependentSize();
    const double longSide = std::max(points.width(), points.height());
    if (!(longSide > 0))
        return std::nullopt;
    const double scale = std::min(1.0, kPhotoLongSide / longSide);
    const QSizeF size = points * scale;
    // The canvas has one pixel per point; a fraction of a point takes a whole pixel.
    const QSize pixels(
        std::max(1, int(std::ceil(size.width() - 1e-9))), std::max(1, int(std::ceil(size.height() - 1e-9))));

    // JPEG has no transparency: what is transparent in the source comes out white, not black.
    QImage target(pixels, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    }
    auto bytes = encoded(target, "jpeg", kPhotoQuality);
    if (!bytes || bytes->size() > kPhotoMaxBytes)
        return std::nullopt;
    return bytes;
}

} // namespace glimplet
