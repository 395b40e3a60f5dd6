#pragma once

#include <QColor>
#include <QList>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <utility>

class QPainter;

namespace glimplet {

// A round grab handle drawn over the canvas: a 27-point disc with a white ring, a soft shadow and a small
// glyph, and a help label for accessibility and tooltips. The whole disc takes presses.
struct CanvasHandle {
    enum class Glyph { move, resize, rotate };

    static constexpr double diameter = 27;
    static constexpr double hitRadius = diameter / 2;

    QPointF center;
    QString label;
    QColor color;
    Glyph glyph = Glyph::move;

    bool contains(QPointF point) const;
    void paint(QPainter& painter) const;
    // Where the handle paints, its ring included, with a margin for antialiasing.
    QRectF paintedBounds() const;
};

// The key of the topmost handle (the last in `handles`) under `point`.
template <typename Key>
std::optional<Key> topmostHandleAt(const QList<std::pair<Key, CanvasHandle>>& handles, QPointF point)
{
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        if (it->second.contains(point))
            return it->first;
    }
    return std::nullopt;
}

// The dashed outline of selected layers and guides: `on` and `off` in points, from phase 0, butt caps.
QPen dashedPen(const QColor& color, double width, double on, double off);

} // namespace glimplet
