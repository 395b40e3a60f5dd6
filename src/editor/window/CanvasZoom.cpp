/*
 * Zoom and crop arithmetic for the canvas, holding no state. While the crop tool is active, each
 * function here that takes the crop sees the whole image (the unit rect) instead of the stored
 * crop. Zoom values are optional: none means fit to the viewport.
 */
#include "editor/window/CanvasZoom.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/window/controls/CanvasViewportMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glimplet {

namespace {

QRectF shownCrop(const QRectF& cropRect, bool cropping)
{
    return cropping ? QRectF(0, 0, 1, 1) : cropRect;
}

} // namespace

QSizeF CanvasZoom::canvasSize(QSizeF imageSize, const QRectF& cropRect, double padding, bool cropping)
{
    return CompositionLayout::designSizeFor(imageSize, shownCrop(cropRect, cropping), padding);
}

double CanvasZoom::nativeScale(
    QSizeF imageSize, const QRectF& cropRect, bool cropping, double pixelHeight, double displayScale)
{
    const QRectF crop = shownCrop(cropRect, cropping);
    const double w = std::max(crop.width() * imageSize.width(), 1.0);
    double h = crop.height() * imageSize.height();
    // The negated test also turns a NaN height into 1.
    if (!(h >= 1))
        h = 1;
    // The cropped screenshot's height on the logical canvas; a zero height gives an unbounded scale rather
    // than a division by zero.
    const double design = CompositionLayout::designLongSide / std::max(w, h) * h;
    // This gives device pixels of the cropped region per logical point, which is then divided by
    // the display scale. For example, 1000 pixel rows at a design height of 500 give 2, and on a
    // 2× display the native scale is 1.
    const double pixelsPerPoint = std::max(pixelHeight * crop.height(), 1.0)
        / std::max(design, std::numeric_limits<double>::denorm_min());
    return pixelsPerPoint / std::max(displayScale, 1.0);
}

std::optional<double> CanvasZoom::step(std::optional<double> zoom, double fitted, int direction)
{
    const double current = zoom.value_or(fitted);
    const double candidate = current * (direction > 0 ? stepIn : stepOut);
    // Zooming out to or past the fitted zoom returns to fit rather than a fixed zoom below it.
    if (direction < 0 && fitted >= candidate)
        return std::nullopt;
    return CanvasViewportMath::clampZoom(candidate, fitted);
}

QString CanvasZoom::percentText(std::optional<double> zoom)
{
    if (!zoom)
        return QStringLiteral("Fit");
    const double percent = *zoom * 100;
    // Below 10 % one decimal is kept: 0.05 reads "5.0%", and 1.5 reads "150%".
    return percent < 10 ? QString::asprintf("%.1f%%", percent) : QString::asprintf("%.0f%%", percent);
}

std::optional<CanvasZoom::Command> CanvasZoom::keyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers relevant
        = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Only exactly Ctrl or Ctrl+Shift passes, so keys typed with Shift, such as plus on many
    // layouts, still count.
    const bool ctrl = relevant == Qt::ControlModifier;
    const bool ctrlShift = relevant == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!ctrl && !ctrlShift)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return Command::in;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
    case 0x2212: // the minus sign
        return Command::out;
    case Qt::Key_0:
        return Command::fit;
    case Qt::Key_1:
        // Actual size takes Ctrl alone.
        return ctrl ? std::optional(Command::actualSize) : std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<double> CanvasZoom::cropAspectRatio(CropAspectPreset preset, QSizeF imageSize)
{
    double ratio = 0;
    switch (preset) {
    case CropAspectPreset::free:
        return std::nullopt;
    case CropAspectPreset::square:
        ratio = 1;
        break;
    case CropAspectPreset::fourThree:
        ratio = 4.0 / 3;
        break;
    case CropAspectPreset::sixteenNine:
        ratio = 16.0 / 9;
        break;
    case CropAspectPreset::nineSixteen:
        ratio = 9.0 / 16;
        break;
    }
    // The pixel ratio is divided by the image's aspect to give a ratio in the unit square. For
    // example, square on a 1600 × 900 image gives 1 / 1.78 ≈ 0.5625, while 16:9 gives 1.
    const double aspect = imageSize.height() > 1 ? imageSize.width() / imageSize.height() : imageSize.width();
    return ratio / std::max(0.001, aspect);
}

} // namespace glimplet
