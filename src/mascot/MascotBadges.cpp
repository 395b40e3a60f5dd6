/*
 * Paints the shirt badges at fixed points in figure coordinates: a round text badge and a rounded
 * tile with a pin symbol, both in the badge colour, plus a "GOOD VIBES" capsule only when there is
 * no shirt text. Each shape is drawn about the origin and placed by withShadow, which takes the
 * shape's outline for the shadow and a callback that draws the shape itself.
 */
#include "mascot/MascotBadges.h"

#include "mascot/MascotPainting.h"
#include "platform/icons/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

// Paints `shape` twice: once as its shadow, then itself, turned by `degrees` about `centre`.
template <typename Draw>
void withShadow(QPainter& painter, QPointF centre, double degrees, double shadowOpacity, QPointF shadowOffset,
    const QPainterPath& outline, Draw draw)
{
    painter.save();
    // The shadow is shifted before it is rotated, so its offset follows the figure's axes at any
    // badge angle; the shadow and the badge get the same rotation.
    painter.translate(centre);
    painter.save();
    painter.translate(shadowOffset);
    painter.rotate(degrees);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, shadowOpacity));
    painter.drawPath(outline);
    painter.restore();
    painter.rotate(degrees);
    draw();
    painter.restore();
}

} // namespace

QColor MascotBadges::badgeColor(const std::optional<QString>& name)
{
    // Any name other than "blue", unset included, gives gold.
    if (name && *name == QLatin1String("blue"))
        return QColor::fromRgbF(0.4, 0.7, 0.86);
    return QColor::fromRgbF(1, 0.76, 0.2);
}

void MascotBadges::paint(QPainter& painter) const
{
    using namespace MascotPainting;
    const QColor color = badgeColor(style.badgeColor);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Everything below is drawn about its own centre at the origin.
    const QRectF round(-15.5, -15.5, 31, 31);
    QPainterPath circle;
    circle.addEllipse(round);
    withShadow(painter, { 113, 160 }, 9, 0.22, { 1, 2 }, circle, [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colorGradient(color, round));
        painter.drawEllipse(round);
        painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.8), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(round);
        QFont font;
        font.setPointSizeF(7);
        font.setWeight(QFont::Black);
        // Fitted into the badge inset by 5 on each side, a 21 × 21 square.
        drawFittedText(painter, style.badgeText.value_or(QStringLiteral("BEST UX")),
            round.adjusted(5, 5, -5, -5), font, 0.5, 3, QColor::fromRgbF(0.57, 0.13, 0.32));
    });

    const QRectF tile(-11.5, -11.5, 23, 23);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 7, 7);
    withShadow(painter, { 55, 153 }, -14, 0.2, { 0, 1 }, tileShape, [&] {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(tileShape);
        // Unset means the star, matching the pin picker's default.
        const QString symbol = style.badgeSymbol.value_or(Icons::symbol("star.fill"));
        drawSymbol(painter, symbol, { 0, 0 }, 17, Qt::white);
    });

    // The capsule uses its own fixed blue rather than the badge colour.
    if (style.shirtText.isEmpty()) {
        const QRectF capsule(-13.5, -8.5, 27, 17);
        QPainterPath capsuleShape;
        // A radius of 8.5 is half the height, so the ends are fully round.
        capsuleShape.addRoundedRect(capsule, 8.5, 8.5);
        withShadow(painter, { 109, 200 }, -10, 0.18, { 0, 1 }, capsuleShape, [&] {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colorGradient(QColor::fromRgbF(0.42, 0.72, 0.82), capsule));
            painter.drawPath(capsuleShape);
            QFont font;
            font.setPointSizeF(4.5);
            font.setWeight(QFont::ExtraBold);
            drawFittedText(painter, QStringLiteral("GOOD\nVIBES"), capsule, font, 1.0, 2, Qt::white);
            // This outline is drawn after the text, over it, whereas the round badge draws its rim
            // before its text.
            painter.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.6), 0.8));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(capsuleShape);
        });
    }
    painter.restore();
}

} // namespace glimplet
