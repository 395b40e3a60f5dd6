#include "editor/canvas/CompositionView.h"

#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/TransparencyCheckerboard.h"
#include "editor/model/EditorDocument.h"
#include "platform/async/Clock.h"

#include <QMouseEvent>
#include <QPainter>

namespace glimplet {

CompositionView::CompositionView(EditorDocument& document, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_document(document)
    , m_clock(clock)
    , m_blurFocus(document)
    , m_covers(document)
    , m_crop(document)
    , m_placement(document,
          { [this](QPointF anchor) { Q_EMIT placementAnchorChanged(anchor); },
              [this](const EditorSelection& selection) { Q_EMIT placementFinished(selection); },
              [this](const EditorSelection& selection) { Q_EMIT existingElementSelected(selection); },
              [this] { Q_EMIT textEditingEnded(); } })
{
    setObjectName(QStringLiteral("compositionCanvas"));
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMouseTracking(false);
    m_animation.setInterval(1000 / TransparencyCheckerboard::framesPerSecond);
    connect(&m_animation, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    connect(&document, &EditorDocument::changed, this, [this] {
        updateAnimation();
        update();
    });
    updateAnimation();
}

void CompositionView::setImageSize(QSizeF size)
{
    if (size == m_imageSize)
        return;
    m_imageSize = size;
    update();
}

void CompositionView::setRaster(const std::optional<ScreenshotEditorRaster>& raster)
{
    const auto key
        = [](const std::optional<ScreenshotEditorRaster>& r) { return r ? r->image.cacheKey() : 0; };
    if (key(raster) == key(m_raster) && raster.has_value() == m_raster.has_value())
        return;
    m_raster = raster;
    update();
}

void CompositionView::setEditingRedactionCovers(bool editing)
{
    if (editing == m_editingCovers)
        return;
    m_editingCovers = editing;
    update();
}

void CompositionView::setZoom(std::optional<double> zoom)
{
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    update();
}

void CompositionView::setPixelZoom(bool pixelZoom)
{
    if (pixelZoom == m_pixelZoom)
        return;
    m_pixelZoom = pixelZoom;
    update();
}

void CompositionView::setCropAspectRatio(std::optional<double> ratio)
{
    m_crop.setAspectRatio(ratio);
}

void CompositionView::setPlacementTool(std::optional<CanvasPlacementTool> tool)
{
    if (tool == m_placement.tool())
        return;
    m_placement.setTool(tool);
    // While a tool is active every drag draws; the cross hair and the description say so.
    if (tool)
        setCursor(Qt::CrossCursor);
    else
        unsetCursor();
    setAccessibleDescription(tool ? PlacementLayer::hint(*tool) : QString());
}

void CompositionView::setNotice(const QString& notice)
{
    if (notice == m_notice)
        return;
    m_notice = notice;
    update();
}

QRectF CompositionView::canvasPlacement(QSizeF designSize, const QRectF& area, std::optional<double> zoom)
{
    if (designSize.isEmpty())
        return {};
    double scale = 0;
    if (zoom) {
        scale = *zoom;
    } else {
        const QRectF inner = area.adjusted(margin, margin, -margin, -margin);
        if (inner.width() <= 0 || inner.height() <= 0)
            return {};
        scale = std::min(inner.width() / designSize.width(), inner.height() / designSize.height());
    }
    const QSizeF size = designSize * scale;
    return { area.center() - QPointF(size.width() / 2, size.height() / 2), size };
}

QRectF CompositionView::canvasRect() const
{
    // Interactive, so that the open crop tool sizes the canvas for the whole screenshot.
    const CompositionInputs inputs { m_document, m_imageSize, nullptr, nullptr, RenderMode::interactive };
    const QSizeF design = CompositionRenderer::layout(inputs, {}).designSize;
    return canvasPlacement(design, rect(), m_zoom);
}

CompositionLayout CompositionView::layout() const
{
    const CompositionInputs inputs { m_document, m_imageSize, nullptr, nullptr, RenderMode::interactive };
    return CompositionRenderer::layout(inputs, canvasRect().size());
}

QList<CanvasElement*> CompositionView::elements()
{
    QList<CanvasElement*> shown;
    // While cropping, the crop handles are all there is to drag.
    if (CropOverlay::appliesTo(m_document)) {
        shown.append(&m_crop);
        return shown;
    }
    if (BlurFocusControls::appliesTo(m_document))
        shown.append(&m_blurFocus);
    if (m_editingCovers)
        shown.append(&m_covers);
    // Topmost: while a placement tool is active every press draws.
    if (m_placement.tool())
        shown.append(&m_placement);
    return shown;
}

QPointF CompositionView::toCanvas(QPointF point) const
{
    return point - canvasRect().topLeft();
}

void CompositionView::updateAnimation()
{
    const bool animates = m_document.backgroundMode() == BackgroundMode::transparent;
    if (animates && !m_animation.isActive())
        m_animation.start();
    else if (!animates)
        m_animation.stop();
}

void CompositionView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The under-page shade around the page.
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(112));
    if (!m_notice.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, m_notice);
        return;
    }
    if (!m_raster)
        return;
    const QRectF canvas = canvasRect();
    const QList<CanvasElement*> shown = elements();
    const QList<const CanvasElement*> drawn(shown.begin(), shown.end());
    CompositionInputs inputs { m_document, m_imageSize, &*m_raster, nullptr, RenderMode::interactive };
    inputs.pixelZoom = m_pixelZoom || (m_zoom && *m_zoom >= 1);
    inputs.checkerboardPhase = TransparencyCheckerboard::phaseAt(m_clock.wallNow());
    painter.translate(canvas.topLeft());
    CompositionRenderer::paint(painter, inputs, canvas.size(), m_cache, drawn);
    // The renderer leaves the elements out while cropping; the crop overlay is then the only one.
    if (CropOverlay::appliesTo(m_document))
        m_crop.paint(painter, layout());
    ++m_rasterFrames;
}

void CompositionView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_raster) {
        QWidget::mousePressEvent(event);
        return;
    }
    const CompositionLayout placed = layout();
    const QPointF point = toCanvas(event->position());
    const QList<CanvasElement*> shown = elements();
    m_dragged = nullptr;
    m_pressedBackground = false;
    for (auto it = shown.rbegin(); it != shown.rend() && !m_dragged; ++it) {
        if ((*it)->press(point, placed))
            m_dragged = *it;
    }
    m_pressedBackground = !m_dragged;
    update();
}

void CompositionView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragged) {
        m_dragged->move(toCanvas(event->position()), layout());
        update();
    }
}

void CompositionView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_dragged) {
        CanvasElement* dragged = std::exchange(m_dragged, nullptr);
        dragged->release(toCanvas(event->position()), layout());
    } else if (m_pressedBackground) {
        m_document.setSelection(EditorSelection::none());
        Q_EMIT backgroundTapped();
    }
    m_pressedBackground = false;
    update();
}

} // namespace glimplet
