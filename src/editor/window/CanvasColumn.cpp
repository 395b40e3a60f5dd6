/*
 * Assembles the editor's centre column and keeps it in step with the view model. The viewport
 * fills the layout, while the zoom bar and the notice are plain children placed by hand in
 * placeOverlays after each refresh and resize. Zoom input flows from the viewport and the zoom bar
 * into the model. Each document change calls refresh, which pushes the canvas size, scale, zoom
 * text and notice visibility back out.
 */
#include "editor/window/CanvasColumn.h"

#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorDocument.h"
#include "editor/window/CanvasZoom.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/ZoomBar.h"
#include "editor/window/controls/EditorCanvasViewport.h"

#include <QLabel>
#include <QVBoxLayout>

namespace glimplet {

CanvasColumn::CanvasColumn(EditorViewModel& model, CompositionView* canvas, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_canvas(canvas)
{
    setObjectName(QStringLiteral("canvasColumn"));
    setMinimumSize(0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    m_viewport = new EditorCanvasViewport(canvas);
    stack->addWidget(m_viewport);

    // Parented to the column but never added to the layout, so it floats over the viewport.
    m_notice = new QLabel(QStringLiteral("Couldn’t load the original screenshot."), this);
    m_notice->setObjectName(QStringLiteral("rasterFailureNotice"));
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_notice->setContentsMargins(10, 10, 10, 10);
    m_notice->setStyleSheet(QStringLiteral("QLabel { background: palette(window); border-radius: 16px; }"));
    m_notice->hide();
    m_zoomBar = new ZoomBar(this);

    connect(m_viewport, &EditorCanvasViewport::fitChanged, &model, &EditorViewModel::updateFittedZoom);
    connect(m_viewport, &EditorCanvasViewport::pinched, &model,
        [&model](std::optional<double> zoom) { model.setViewportZoom(zoom, UsageZoomInput::pinch); });
    connect(m_zoomBar, &ZoomBar::stepRequested, &model,
        [&model](int direction) { model.stepZoom(direction, UsageZoomInput::controls); });
    connect(m_zoomBar, &ZoomBar::zoomRequested, &model,
        [&model](std::optional<double> zoom) { model.setViewportZoom(zoom, UsageZoomInput::controls); });
    // The logical size follows the crop, the padding and the crop tool.
    connect(&model.document(), &EditorDocument::changed, this, &CanvasColumn::refresh);
    refresh();
}

void CanvasColumn::refresh()
{
    const EditorViewState& state = m_model.state();
    // The device pixel ratio is read at each refresh, so the native scale follows the current
    // screen.
    m_viewport->setCanvas(m_model.canvasSize(), m_model.nativeScale(devicePixelRatioF()), state.viewportZoom);
    // At 100 % and above the screenshot's pixels are drawn unsmoothed.
    m_canvas->setPixelZoom(state.viewportZoom.value_or(state.fittedZoom) >= 1);
    m_canvas->setCropAspectRatio(m_model.cropAspectRatio());
    m_zoomBar->setPercentText(CanvasZoom::percentText(state.viewportZoom));
    m_notice->setVisible(state.rasterLoadFailed);
    placeOverlays();
}

void CanvasColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void CanvasColumn::placeOverlays()
{
    m_zoomBar->adjustSize();
    const QSize bar = m_zoomBar->size();
    // adjustSize runs first so the bar is anchored to the bottom trailing corner using its current
    // size.
    m_zoomBar->move(
        width() - ZoomBar::edgeMargin - bar.width(), height() - ZoomBar::edgeMargin - bar.height());
    m_zoomBar->raise();
    m_notice->adjustSize();
    m_notice->move((width() - m_notice->width()) / 2, (height() - m_notice->height()) / 2);
    // Both overlays are raised on each placement so they stay above the viewport, which was added
    // earlier.
    m_notice->raise();
}

} // namespace glimplet
