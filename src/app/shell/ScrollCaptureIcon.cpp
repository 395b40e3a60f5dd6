/*
 * Draws the scrolling-capture glyph in a 23-unit space centred on the origin, so one static paint
 * routine serves both this widget and callers painting into other rectangles.
 */
#include "app/shell/ScrollCaptureIcon.h"

#include "app/shell/ShellPainting.h"
#include "platform/icons/Icons.h"

#include <QPainter>

namespace glimplet {

ScrollCaptureIcon::ScrollCaptureIcon(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    setAccessibleName(QStringLiteral("Scrolling capture"));
}

void ScrollCaptureIcon::paint(QPainter& painter, const QRectF& rect, const QColor& color,
    const QColor& badgeBackground, qreal devicePixelRatio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale: a 46 × 30 rect gives 30 / 23 ≈ 1.30, keeping the glyph
    // square.
    const qreal scale = std::min(rect.width(), rect.height()) / kSide;
    painter.translate(rect.center());
    painter.scale(scale, scale);

    QPen pen(color, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The page outline is 15 × 20 units, centred on the origin.
    painter.drawPath(ShellPainting::continuousRoundedRect(QRectF(-7.5, -10, 15, 20), 2.5));

    // The badge: an 8-point arrow padded by 3 on a round patch of the panel's material.
    const QPointF badgeCentre(6, 6);
    const qreal badgeRadius = 7;
    painter.setPen(Qt::NoPen);
    painter.setBrush(badgeBackground);
    painter.drawEllipse(badgeCentre, badgeRadius, badgeRadius);
    // The pixel ratio includes the painter's scale because the 8-unit square is drawn through that
    // scale.
    const QPixmap arrow = Icons::pixmap(QStringLiteral("arrow.down"), 8, color, devicePixelRatio * scale);
    painter.drawPixmap(QRectF(badgeCentre.x() - 4, badgeCentre.y() - 4, 8, 8), arrow, arrow.rect());
    // Undoes the translate, scale, pen and brush, so the caller's painter is left as it was given.
    painter.restore();
}

void ScrollCaptureIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect(), ShellPainting::primary(this), ShellPainting::panelMaterial(this), devicePixelRatioF());
}

} // namespace glimplet
