/*
 * Builds closed outlines for each shape kind, in the given rectangle's coordinates. outline
 * dispatches on the kind: rounded rectangle and highlight share continuousRoundedRect with fixed
 * radii 18 and 8, and circle and ellipse both inscribe an ellipse, so a circle is round only in a
 * square rectangle. Triangle, diamond and speech bubble stretch to the rectangle, while the star
 * stays regular inside it.
 */
#include "editor/canvas/layers/shapes/ShapePaths.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace glimplet::ShapePaths {

QPainterPath triangle(const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    return path;
}

QPainterPath diamond(const QRectF& r)
{
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.center().y());
    path.lineTo(r.center().x(), r.bottom());
    path.lineTo(r.left(), r.center().y());
    path.closeSubpath();
    return path;
}

QPainterPath star(const QRectF& r)
{
    const QPointF c = r.center();
    const double outer = std::min(r.width(), r.height()) * 0.5;
    QPainterPath path;
    // Ten vertices alternate outer and inner radius at 36° steps, starting at −90°, straight up on
    // a y-down screen.
    for (int i = 0; i < 10; ++i) {
        const double angle = (-90.0 + 36.0 * i) * std::numbers::pi / 180;
        // A 100 × 60 rectangle gives outer radius 30 and inner radius 13.2.
        const double radius = i % 2 == 0 ? outer : outer * starInnerRatio;
        const QPointF vertex(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

double speechBubbleCornerRadius(const QRectF& r)
{
    // A 200 × 100 rectangle is capped at 18; a 60 × 50 one gives 9.
    return std::min(std::min(r.width(), r.height()) * 0.18, 18.0);
}

double speechBubbleBodyBottom(const QRectF& r)
{
    // The tail takes the bottom 22 % of the rectangle.
    return r.top() + 0.78 * r.height();
}

QPainterPath speechBubble(const QRectF& r)
{
    const double w = r.width();
    const double c = speechBubbleCornerRadius(r);
    const double b = speechBubbleBodyBottom(r);
    QPainterPath path;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right() - c, r.top());
    path.quadTo(QPointF(r.right(), r.top()), QPointF(r.right(), r.top() + c));
    path.lineTo(r.right(), b - c);
    path.quadTo(QPointF(r.right(), b), QPointF(r.right() - c, b));
    // Tail: the base runs from 0.44w back to the tip at 0.18w on the bottom, then up to 0.18w +
    // 0.65c; at w = 200, c = 18 the base spans 88 to 47.7, tip at 36.
    path.lineTo(r.left() + 0.44 * w, b);
    path.lineTo(r.left() + 0.18 * w, r.bottom());
    path.lineTo(r.left() + 0.18 * w + 0.65 * c, b);
    path.lineTo(r.left() + c, b);
    path.quadTo(QPointF(r.left(), b), QPointF(r.left(), b - c));
    path.lineTo(r.left(), r.top() + c);
    path.quadTo(QPointF(r.left(), r.top()), QPointF(r.left() + c, r.top()));
    path.closeSubpath();
    return path;
}

QPainterPath continuousRoundedRect(const QRectF& r, double radius)
{
    // A smooth corner: the curve starts a little further along each side than a circular arc of the same
    // size and bends through a cubic, which avoids the visible kink where an arc meets a straight side.
    const double k = std::clamp(radius, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    if (k <= 0) {
        path.addRect(r);
        return path;
    }
    // Reach is 1.28 k but also capped at half the shorter side: k = 18 in a 100 × 40 rectangle
    // gives min(23.04, 20) = 20.
    const double reach = std::min(k * 1.28, std::min(r.width(), r.height()) / 2);
    // Control points sit 0.36 of the reach in from the corner along each side.
    const double pull = reach * 0.36;
    path.moveTo(r.left() + reach, r.top());
    path.lineTo(r.right() - reach, r.top());
    path.cubicTo(r.right() - pull, r.top(), r.right(), r.top() + pull, r.right(), r.top() + reach);
    path.lineTo(r.right(), r.bottom() - reach);
    path.cubicTo(r.right(), r.bottom() - pull, r.right() - pull, r.bottom(), r.right() - reach, r.bottom());
    path.lineTo(r.left() + reach, r.bottom());
    path.cubicTo(r.left() + pull, r.bottom(), r.left(), r.bottom() - pull, r.left(), r.bottom() - reach);
    path.lineTo(r.left(), r.top() + reach);
    path.cubicTo(r.left(), r.top() + pull, r.left() + pull, r.top(), r.left() + reach, r.top());
    path.closeSubpath();
    return path;
}

QPainterPath outline(ShapeKind kind, const QRectF& rect)
{
    QPainterPath path;
    switch (kind) {
    case ShapeKind::rectangle:
        path.addRect(rect);
        return path;
    case ShapeKind::roundedRectangle:
        return continuousRoundedRect(rect, 18);
    case ShapeKind::circle:
    case ShapeKind::ellipse:
        path.addEllipse(rect);
        return path;
    case ShapeKind::triangle:
        return triangle(rect);
    case ShapeKind::diamond:
        return diamond(rect);
    case ShapeKind::star:
        return star(rect);
    case ShapeKind::speechBubble:
        return speechBubble(rect);
    case ShapeKind::highlight:
        return continuousRoundedRect(rect, 8);
    }
    // A kind not listed gives an empty path.
    return path;
}

} // namespace glimplet::ShapePaths
