/*
 * Makes and draws the screenshot's shadow. paint grows the frame by the spread and fills the
 * rounded shape with the colour or gradient, inside an image with room for the blur. It blurs that
 * image and keeps it in CompositionCache, then draws it at the offset and opacity. Spread, blur
 * and offset follow layoutScale, and the image's resolution is capped by scaleLimit.
 */
#include "editor/canvas/render/ScreenshotShadowPainter.h"

#include "editor/canvas/render/BackdropPainter.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/RasterFilters.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QSizeF>
#include <cmath>

namespace glimplet {

namespace {

double grownBy(const ScreenshotShadow& shadow, double layoutScale)
{
    // A negative spread is treated as no spread.
    return shadow.spread > 0 ? shadow.spread * layoutScale : 0;
}

// Blurring reaches about three standard deviations; the image keeps that much room around the shape.
int blurMargin(double sigma)
{
    // Example: sigma 4 gives 13 pixels of room on each side.
    return int(std::ceil(3 * sigma)) + 1;
}

} // namespace

QPainterPath ScreenshotShadowPainter::shape(
    const ScreenshotShadow& shadow, const QRectF& imageFrame, double cornerRadius, double layoutScale)
{
    const double c = grownBy(shadow, layoutScale);
    QPainterPath path;
    // The corner radius grows by the same amount as the rectangle, so the grown outline keeps its
    // distance all round.
    path.addRoundedRect(imageFrame.adjusted(-c, -c, c, c), cornerRadius + c, cornerRadius + c);
    return path;
}

void ScreenshotShadowPainter::paint(QPainter& painter, const ScreenshotShadow& shadow,
    const QRectF& imageFrame, double cornerRadius, double layoutScale, CompositionCache& cache,
    double scaleLimit)
{
    if (!shadow.isEnabled || imageFrame.isEmpty())
        return;
    // A non-positive limit means 1 device pixel per point.
    const double scale = std::min(deviceScale(painter), scaleLimit > 0 ? scaleLimit : 1.0);
    const double c = grownBy(shadow, layoutScale);
    const QRectF outline = imageFrame.adjusted(-c, -c, c, c);
    // The blur's standard deviation in device pixels; a negative radius gives 0.
    const double sigma = std::max(0.0, shadow.radius * layoutScale * scale);
    const int margin = blurMargin(sigma);
    const QSizeF deviceShape = outline.size() * scale;
    const QSize imageSize(
        int(std::ceil(deviceShape.width())) + 2 * margin, int(std::ceil(deviceShape.height())) + 2 * margin);
    // A shadow whose image would exceed 32768 pixels on a side is not drawn at all.
    if (imageSize.width() > 32768 || imageSize.height() > 32768)
        return;

    QByteArray key;
    QDataStream stream(&key, QIODevice::WriteOnly);
    // The key holds no position or offset, so moving the screenshot reuses the blurred image; only
    // the draw target changes.
    stream << deviceShape << (cornerRadius + c) * scale << sigma
           << QJsonDocument(shadow.toJson()).toJson(QJsonDocument::Compact);
    const QImage& blurred = cache.lookup(cache.shadow, key, [&] {
        QImage image(imageSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter shapePainter(&image);
            shapePainter.setRenderHint(QPainter::Antialiasing);
            shapePainter.setPen(Qt::NoPen);
            const QRectF box(QPointF(margin, margin), deviceShape);
            if (shadow.style == ShadowStyle::gradient) {
                QLinearGradient fill(box.topLeft(), box.bottomRight());
                fill.setStops(sortedGradientStops(shadow.gradientStops));
                shapePainter.setBrush(
                    shadow.gradientStops.isEmpty() ? QBrush(Qt::transparent) : QBrush(fill));
            } else {
                shapePainter.setBrush(shadow.color.toColor());
            }
            const double radius = (cornerRadius + c) * scale;
            shapePainter.drawRoundedRect(box, radius, radius);
        }
        return RasterFilters::gaussianBlurReduced(image, sigma);
    });

    painter.save();
    painter.setOpacity(painter.opacity() * std::clamp(shadow.opacity, 0.0, 1.0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF offset(shadow.offsetX * layoutScale, shadow.offsetY * layoutScale);
    // The margin was added in device pixels, so it is divided by the scale to get points. Example:
    // margin 13 at scale 2 moves the image 6.5 points up and left of the outline.
    const QRectF target(
        outline.topLeft() - QPointF(margin, margin) / scale + offset, QSizeF(imageSize) / scale);
    painter.drawImage(target, blurred);
    painter.restore();
}

} // namespace glimplet
