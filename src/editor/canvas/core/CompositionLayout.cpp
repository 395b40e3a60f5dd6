/*
 * Computes where the screenshot, its padding and the canvas lie inside a view. The visible crop is
 * scaled so its longer side is 1200 design points, and padding is added around it. The whole
 * design is then scaled uniformly to fit the view and centred.
 */
#include "editor/canvas/core/CompositionLayout.h"

#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

// A side below one pixel, or not a number, counts as one pixel.
double atLeastOne(double value)
{
    return value >= 1 ? value : 1;
}

double nonNegative(double value)
{
    // Negative and NaN sides fail the comparison and become 0.
    return value > 0 ? value : 0;
}

// A design side of 1 or less divides as 1, so that a degenerate canvas never divides by zero.
double fitFactor(double offered, double design)
{
    return offered / (design > 1 ? design : 1);
}

QSizeF croppedDesignSize(QSizeF imageSize, const QRectF& crop)
{
    const double width = atLeastOne(crop.width() * imageSize.width());
    const double height = atLeastOne(crop.height() * imageSize.height());
    // Example: a 3000×2000 image with the full crop gives a factor of 1200 / 3000 = 0.4, so the
    // design is 1200×800 points.
    const double factor = CompositionLayout::designLongSide / std::max(width, height);
    return { width * factor, height * factor };
}

} // namespace

QSizeF CompositionLayout::designSizeFor(QSizeF imageSize, const QRectF& crop, double padding)
{
    return croppedDesignSize(imageSize, crop) + QSizeF(2 * padding, 2 * padding);
}

CompositionLayout CompositionLayout::make(QSizeF viewSize, QSizeF imageSize, const QRectF& documentCrop,
    double padding, double cornerRadius, bool cropping)
{
    CompositionLayout layout;
    layout.viewSize = { nonNegative(viewSize.width()), nonNegative(viewSize.height()) };
    layout.cropRect = cropping ? QRectF(0, 0, 1, 1) : documentCrop;
    const QSizeF image = croppedDesignSize(imageSize, layout.cropRect);
    layout.designSize = image + QSizeF(2 * padding, 2 * padding);
    // The smaller fit factor keeps both sides inside the view. Example: a 1256×856 design
    // (1200×800 plus 28 padding) in a 628×600 view gives min(0.5, 0.70) = 0.5.
    const double scale = std::min(fitFactor(layout.viewSize.width(), layout.designSize.width()),
        fitFactor(layout.viewSize.height(), layout.designSize.height()));
    // A zero view side, or a NaN scale, gives 0: an empty canvas at the view's centre.
    layout.layoutScale = scale > 0 ? scale : 0;
    const QSizeF shown = layout.designSize * layout.layoutScale;
    const QPointF offset(
        (layout.viewSize.width() - shown.width()) / 2, (layout.viewSize.height() - shown.height()) / 2);
    layout.canvasRect = QRectF(offset, shown);
    layout.imageFrame
        = QRectF(offset + QPointF(padding, padding) * layout.layoutScale, image * layout.layoutScale);
    layout.cornerRadius = cornerRadius * layout.layoutScale;
    return layout;
}

} // namespace glimplet
