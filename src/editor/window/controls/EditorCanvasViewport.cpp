#include "editor/window/controls/EditorCanvasViewport.h"

#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace glimplet {

EditorCanvasViewport::EditorCanvasViewport(QWidget* content, QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("canvasViewport"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page is clear: the viewport paints the under-page shade beneath it.
    viewport()->setAutoFillBackground(false);
    m_page = new QWidget(viewport());
    m_page->setObjectName(QStringLiteral("canvasPage"));
    m_page->resize(0, 0);
    m_content->setParent(m_page);
    m_content->installEventFilter(this);
    m_page->installEventFilter(this);
}

void EditorCanvasViewport::setCanvas(QSizeF logicalSize, double nativeScale, std::optional<double> zoom)
{
    m_logicalSize = logicalSize;
    m_nativeScale = nativeScale;
    m_requestedZoom = zoom;
    applyZoom();
}

QSizeF EditorCanvasViewport::visibleSize() const
{
    return viewport()->size();
}

QPointF EditorCanvasViewport::scrollOrigin() const
{
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void EditorCanvasViewport::applyZoom(std::optional<QPointF> anchor)
{
    if (m_applying)
        return; // the scroll bars came or went while this pass placed the page; it runs again below
    m_applying = true;
    // Showing or hiding a scroll bar changes the visible area, so a pass may call for another; the sizes
    // settle after at most one bar of each direction has changed.
    for (int pass = 0; pass < 3; ++pass) {
        m_frame.scrollOrigin = scrollOrigin();
        const std::optional<CanvasViewportMath::Pass> next = CanvasViewportMath::apply(
            visibleSize(), m_logicalSize, m_nativeScale, m_requestedZoom, m_frame, anchor);
        if (!next)
            break;
        if (!m_reportedFit || *m_reportedFit != next->fit)
            reportFit(next->fit);
        const QSize visible = viewport()->size();
        if (next->changed) {
            m_frame.scale = next->scale;
            m_frame.hostedSize = next->hostedSize;
            m_frame.pageSize = next->pageSize;
            m_content->setGeometry(next->hostedRect.toRect());
            m_page->resize(next->pageSize.toSize());
        }
        // The scroll ranges follow the visible area even when the page stays as it is: a scroll bar that
        // came or went changes the visible area alone.
        const QSize page = m_page->size();
        horizontalScrollBar()->setPageStep(visible.width());
        verticalScrollBar()->setPageStep(visible.height());
        horizontalScrollBar()->setSingleStep(20);
        verticalScrollBar()->setSingleStep(20);
        horizontalScrollBar()->setRange(0, std::max(0, page.width() - visible.width()));
        verticalScrollBar()->setRange(0, std::max(0, page.height() - visible.height()));
        if (next->changed) {
            horizontalScrollBar()->setValue(int(std::lround(next->scrollOrigin.x())));
            verticalScrollBar()->setValue(int(std::lround(next->scrollOrigin.y())));
        }
        m_page->move(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        if (viewport()->size() == visible)
            break;
        anchor.reset();
    }
    m_applying = false;
}

void EditorCanvasViewport::reportFit(double fit)
{
    m_reportedFit = fit;
    // Later, from the event loop: the host's state never changes inside a layout pass, and a report that a
    // newer fit has overtaken is dropped.
    QMetaObject::invokeMethod(
        this,
        [this, fit] {
            if (m_reportedFit == fit)
                Q_EMIT fitChanged(fit);
        },
        Qt::QueuedConnection);
}

void EditorCanvasViewport::pinch(double magnification, QPointF anchor)
{
    const double fit = CanvasViewportMath::fitScale(m_logicalSize, visibleSize())
        / (std::isfinite(m_nativeScale) && m_nativeScale > 0 ? m_nativeScale : 1);
    const double current = m_frame.scale / (m_nativeScale > 0 ? m_nativeScale : 1);
    m_requestedZoom = CanvasViewportMath::pinchZoom(current, fit, magnification);
    applyZoom(anchor);
    Q_EMIT pinched(m_requestedZoom);
}

bool EditorCanvasViewport::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        const bool handled = QAbstractScrollArea::viewportEvent(event);
        applyZoom();
        return handled;
    }
    if (event->type() == QEvent::NativeGesture && handleGesture(event, viewport()))
        return true;
    return QAbstractScrollArea::viewportEvent(event);
}

bool EditorCanvasViewport::eventFilter(QObject* watched, QEvent* event)
{
    // Gestures over the canvas or the page are the viewport's too.
    if (event->type() == QEvent::NativeGesture && (watched == m_content || watched == m_page))
        return handleGesture(event, static_cast<QWidget*>(watched));
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool EditorCanvasViewport::handleGesture(QEvent* event, QWidget* receiver)
{
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    if (gesture->gestureType() != Qt::ZoomNativeGesture)
        return false;
    pinch(gesture->value(), receiver->mapTo(viewport(), gesture->position()));
    gesture->accept();
    return true;
}

void EditorCanvasViewport::paintEvent(QPaintEvent*)
{
    // The same shade as the canvas draws around its page.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Window).darker(112));
}

void EditorCanvasViewport::scrollContentsBy(int, int)
{
    m_page->move(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void EditorCanvasViewport::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Ctrl+wheel zooms around the pointer as a pinch does; a notch is 120 eighths of a degree.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        pinch(std::pow(wheelNotchFactor, notches) - 1, event->position());
    event->accept();
}

} // namespace glimplet
