#pragma once

#include "editor/model/ImageAdjustments.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace glimplet {

class CompositionCache;
struct ScreenshotEditorRaster;

// The screenshot on the canvas: the cropped part filling `frame`, with the colour adjustments, the warmth
// tint, the blurred copy under its mask, the vignette and the rounded corners. The result is computed once
// at the device resolution of the frame and kept until an input changes, so repaints draw one image.
struct ScreenshotLayerPainter {
    struct Input {
        const ScreenshotEditorRaster* raster = nullptr;
        const QImage* fallback = nullptr;
        QRectF frame; // where the visible screenshot lies, view points
        QRectF cropRect; // the visible part, unit square of the screenshot
        double cornerRadius = 0; // view points
        ImageAdjustments adjustments;
        bool pixelZoom = false;
    };

    static inline const QColor warmTint { 255, 149, 0 };
    static inline const QColor coolTint { 0, 122, 255 };

    // Where the whole screenshot is drawn so that exactly `cropRect` fills `frame`.
    static QRectF fullImageRect(const QRectF& frame, const QRectF& cropRect);
    // The tint laid over the adjusted image for `warmth`; fully transparent for 0.
    static QColor tintFor(double warmth);

    static void paint(QPainter& painter, const Input& input, CompositionCache& cache);
    // The finished layer at `scale` device pixels per point, `frame`'s size; exposed for the benchmarks.
    static QImage render(const Input& input, double scale);
};

} // namespace glimplet
