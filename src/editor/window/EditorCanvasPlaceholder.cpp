/*
 * Paints the page's preview raster, scaled to fit and centred, on a darkened window colour,
 * repainting on each model state change. If loading the raster failed, it paints a notice instead.
 * It also counts the frames that drew a raster.
 */
#include "editor/window/EditorCanvasPlaceholder.h"

#include "editor/canvas/render/ScreenshotRasterSurface.h"
#include "editor/window/EditorViewModel.h"

#include <QPainter>

namespace glimplet {

EditorCanvasPlaceholder::EditorCanvasPlaceholder(EditorViewModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("canvasColumn"));
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(&model, &EditorViewModel::stateChanged, this, qOverload<>(&QWidget::update));
}

// A 1600 × 900 image in an 800 × 600 area: the inner rect is 744 × 544 at (28, 28), the scale is
// min(0.465, 0.604) = 0.465, so the result is 744 × 418.5 at (28, 90.75).
QRectF EditorCanvasPlaceholder::fittedRect(const QSizeF& imageSize, const QRectF& area)
{
    const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
    // An empty image size, or an area no larger than twice the margin, gives an empty rect.
    if (imageSize.isEmpty() || inner.width() <= 0 || inner.height() <= 0)
        return {};
    const double scale = std::min(inner.width() / imageSize.width(), inner.height() / imageSize.height());
    const QSizeF size = imageSize * scale;
    return { inner.center().x() - size.width() / 2, inner.center().y() - size.height() / 2, size.width(),
        size.height() };
}

void EditorCanvasPlaceholder::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The under-page shade around the page.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
    const EditorViewState& state = m_model.state();
    if (state.rasterLoadFailed) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Couldn’t load the original screenshot."));
        return;
    }
    const std::optional<ScreenshotEditorRaster> raster = m_model.previewRaster();
    if (!raster)
        return;
    const QRectF target = fittedRect(m_model.imageSize(), rect());
    ScreenshotRasterSurface::paint(painter, &*raster, nullptr, target, false);
    // Counted only after a raster was actually painted, not for failure or empty frames.
    ++m_rasterFrames;
}

} // namespace glimplet
