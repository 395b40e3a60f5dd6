/*
 * Draws the scrolling-capture glyph at a fixed 30×30: a rounded page outline with a small arrow
 * badge at its lower right, everything in tint(). setActive repaints only when the state actually
 * changes. tint switches from the palette's text colour to a fixed orange while active.
 */
#include "capture/overlays/scrolling/ScrollPreviewIcon.h"

#include "platform/icons/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

ScrollPreviewIcon::ScrollPreviewIcon(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(30, 30);
    setAccessibleName(QStringLiteral("Scrolling capture"));
}

void ScrollPreviewIcon::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

QColor ScrollPreviewIcon::tint() const
{
    return m_active ? QColor(255, 149, 0) : palette().color(QPalette::WindowText);
}

void ScrollPreviewIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint();
    const QPointF centre = QRectF(rect()).center();

    painter.setPen(QPen(color, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(centre.x() - 9, centre.y() - 12, 18, 24), 3, 3);

    // The arrow sits on a small disc of the panel's own colour, off to the lower right.
    const QPointF badge = centre + QPointF(7, 8);
    const qreal glyph = 9;
    // The disc reaches 3 pixels past the 9-pixel arrow on each side, giving a diameter of 15 and a
    // radius of 7.5 around the badge centre.
    const qreal diameter = glyph + 2 * 3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawEllipse(badge, diameter / 2, diameter / 2);
    const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.down"), int(glyph), color, devicePixelRatioF());
    painter.drawPixmap(
        QRectF(badge.x() - glyph / 2, badge.y() - glyph / 2, glyph, glyph), arrow, arrow.rect());
}

} // namespace glimplet
