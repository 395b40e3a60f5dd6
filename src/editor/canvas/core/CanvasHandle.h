#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QPainter;

namespace glimplet {

// A round grab handle drawn over the canvas: a filled disc with a white ring and a small glyph, and a
// help label for accessibility and tooltips.
struct CanvasHandle {
    enum class Glyph { move, resize, rotate };

    static constexpr double diameter = 22;
    static constexpr double hitRadius = 14;

    QPointF center;
    QString label;
    QColor color;
    Glyph glyph = Glyph::move;

    bool contains(QPointF point) const;
    void paint(QPainter& painter) const;
};

} // namespace glimplet
