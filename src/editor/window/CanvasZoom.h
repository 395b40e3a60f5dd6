#pragma once

#include "editor/window/CropAspectPreset.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <Qt>
#include <optional>

namespace glimplet {

// The numbers that tie the canvas column together: the canvas's logical size, the native scale at which
// zoom 1 shows each screenshot pixel on one display pixel, the zoom steps and their label. A zoom of none
// means fit to the window. Pure.
struct CanvasZoom {
    static constexpr double stepIn = 1.25;
    static constexpr double stepOut = 0.8;

    // The logical canvas: the visible part of the screenshot (all of it while `cropping`) scaled so that its
    // longer side is 1200 points, with `padding` on every side. `imageSize` is in points.
    static QSizeF canvasSize(QSizeF imageSize, const QRectF& cropRect, double padding, bool cropping);

    // View points per logical point at zoom 1: one pixel of the (cropped) screenshot on one display pixel.
    // `pixelHeight` is the screenshot's height in pixels; `displayScale` the display's device pixels per
    // point (below 1 counts as 1).
    static double nativeScale(
        QSizeF imageSize, const QRectF& cropRect, bool cropping, double pixelHeight, double displayScale);

    // One zoom step from `zoom` (none = at fit `fitted`): in by 1.25, out by 0.8, clamped to the range of
    // the fit; stepping out to or below the fit returns to fit (none).
    static std::optional<double> step(std::optional<double> zoom, double fitted, int direction);

    // "Fit", or the percentage: one decimal below 10 % ("7.5%"), none from there ("125%").
    static QString percentText(std::optional<double> zoom);

    // The zoom keys: Ctrl (Shift allowed) with + or = zooms in, with − - or _ zooms out, with 0 fits;
    // Ctrl 1 alone is the actual size. Alt or Meta make any of them another key.
    enum class Command { in, out, fit, actualSize };
    static std::optional<Command> keyCommand(int key, Qt::KeyboardModifiers modifiers);

    // The ratio of unit width to unit height a crop must keep for `preset` on a screenshot of `imageSize`
    // points; none for the free crop.
    static std::optional<double> cropAspectRatio(CropAspectPreset preset, QSizeF imageSize);
};

} // namespace glimplet
