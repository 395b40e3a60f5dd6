#pragma once

#include <QRectF>
#include <QSizeF>

namespace glimplet {

// Where the composition's parts lie in a view of a given size. The longer side of the visible screenshot
// is always 1200 design points, whatever its pixel size; the padding is added outside it, in design
// points. The design canvas is fitted into the view, centred, at `layoutScale`.
struct CompositionLayout {
    static constexpr double designLongSide = 1200;

    QSizeF viewSize; // the offered size, negative or NaN sides replaced by 0
    QRectF cropRect; // the visible part of the screenshot, unit square
    QSizeF designSize;
    double layoutScale = 0;
    QRectF canvasRect; // the displayed design canvas, centred in the view
    QRectF imageFrame; // where the visible screenshot lies
    double cornerRadius = 0; // the document's radius at `layoutScale`

    // `cropping` shows the whole screenshot (the crop tool is open), so `documentCrop` is then ignored.
    static CompositionLayout make(QSizeF viewSize, QSizeF imageSize, const QRectF& documentCrop,
        double padding, double cornerRadius, bool cropping);

    // The design size of a screenshot of `imageSize` cropped to `crop`, with `padding` on every side.
    static QSizeF designSizeFor(QSizeF imageSize, const QRectF& crop, double padding);
};

} // namespace glimplet
