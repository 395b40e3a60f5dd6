/*
 * Provides the shell's shape and colour helpers plus a process-wide reduce-motion flag. Each
 * colour helper reads one palette role of the given widget and scales its alpha. The flag is read
 * from the environment on first use, unless it was set before that.
 */
#include "app/shell/ShellPainting.h"

#include <QWidget>

#include <algorithm>
#include <optional>

namespace glimplet {

namespace ShellPainting {

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    // The curve starts further along each edge than a circular corner would and bends gently there.
    const qreal reach = std::clamp(radius * 1.28, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (reach <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal pull = reach * 0.36; // distance of the control points from the corner
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    // Traces the outline clockwise from the end of the top-left curve. Each corner is a cubic from
    // reach along one edge to reach along the next.
    path.moveTo(l + reach, t);
    path.lineTo(r - reach, t);
    path.cubicTo(r - pull, t, r, t + pull, r, t + reach);
    path.lineTo(r, b - reach);
    path.cubicTo(r, b - pull, r - pull, b, r - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + pull, b, l, b - pull, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + pull, l + pull, t, l + reach, t);
    path.closeSubpath();
    return path;
}

QColor withOpacity(QColor color, qreal opacity)
{
    // Multiplies the existing alpha rather than replacing it, clamped to 0 to 1. A colour at alpha
    // 0.5 with opacity 0.13 ends at 0.065.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor primary(const QWidget* widget, qreal opacity)
{
    return withOpacity(widget->palette().color(QPalette::WindowText), opacity);
}

QColor secondary(const QWidget* widget, qreal opacity)
{
    return withOpacity(widget->palette().color(QPalette::PlaceholderText), opacity);
}

QColor accent(const QWidget* widget, qreal opacity)
{
    return withOpacity(widget->palette().color(QPalette::Highlight), opacity);
}

QColor panelMaterial(const QWidget* widget)
{
    return withOpacity(widget->palette().color(QPalette::Window), 0.97);
}

} // namespace ShellPainting

namespace MotionPreference {

namespace {
std::optional<bool>& stored()
{
    static std::optional<bool> value;
    return value;
}
} // namespace

bool reduceMotion()
{
    // The environment is read once, and any non-empty value except "0" turns the flag on. After
    // setReduceMotion, the environment is no longer consulted.
    if (!stored()) {
        const QByteArray env = qgetenv("GLIMPLET_REDUCE_MOTION");
        stored() = !env.isEmpty() && env != "0";
    }
    return *stored();
}

void setReduceMotion(bool reduce)
{
    stored() = reduce;
}

} // namespace MotionPreference

} // namespace glimplet
