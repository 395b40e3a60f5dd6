/*
 * Paints one display's scrolling-capture overlay: an optional dark wash over the whole view, the
 * highlighted rectangle punched clear, and a rounded outline drawn just outside it. When the view
 * is its own window, resizeEvent masks it to visibleRegion(), so the hole is never part of the
 * window. With dimming off, the mask shrinks to a kLineWidth-wide frame around the hole, which the
 * outline fills.
 */
#include "capture/overlays/scrolling/ScrollCaptureFocusView.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

constexpr qreal kLineWidth = 2;
constexpr qreal kFocusCornerRadius = 10;

QColor outlineColor()
{
    return QColor::fromRgbF(0.0f, 0.478f, 1.0f, 0.88f);
}

} // namespace

ScrollCaptureFocusView::ScrollCaptureFocusView(const QRectF& highlightedRect, bool dims, QWidget* parent)
    : QWidget(parent)
    , m_highlightedRect(highlightedRect)
    , m_dims(dims)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QRegion ScrollCaptureFocusView::visibleRegion() const
{
    // toAlignedRect rounds outward, so the excluded hole covers every pixel the highlight partly
    // touches.
    const QRect hole = m_highlightedRect.toAlignedRect();
    if (m_dims)
        return QRegion(rect()).subtracted(QRegion(hole));
    const int w = int(kLineWidth);
    // Example: a hole at (100,100) sized 200×50 grows to (98,98) sized 204×54, and the hole is
    // taken out, leaving a two-pixel ring.
    return QRegion(hole.adjusted(-w, -w, w, w)).subtracted(QRegion(hole));
}

void ScrollCaptureFocusView::resizeEvent(QResizeEvent*)
{
    if (isWindow())
        setMask(visibleRegion());
}

void ScrollCaptureFocusView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_dims)
        painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, 0.34f));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(m_highlightedRect, Qt::transparent);
    painter.restore();

    QPainterPath outline;
    // Moving out by half the pen width puts a stroke centred on the path wholly outside the
    // highlighted rect.
    const qreal half = kLineWidth / 2;
    outline.addRoundedRect(
        m_highlightedRect.adjusted(-half, -half, half, half), kFocusCornerRadius, kFocusCornerRadius);
    painter.setPen(QPen(outlineColor(), kLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

} // namespace glimplet
