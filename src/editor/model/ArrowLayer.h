#pragma once

#include "editor/model/LayerColor.h"
#include "editor/model/LineEndStyle.h"

#include <QPointF>
#include <QUuid>
#include <optional>

namespace glimplet {

// A straight or curved arrow. Points are fractions of the canvas, origin top left. The creator supplies
// every field; `id` never changes after creation.
struct ArrowLayer {
    QUuid id;
    QPointF start;
    QPointF end;
    LineEndStyle startStyle = LineEndStyle::line;
    LineEndStyle endStyle = LineEndStyle::arrow;
    double lineWidth = 0; // points
    LayerColor color;
    std::optional<QPointF> control; // quadratic curve control point; absent: a straight line

    friend bool operator==(const ArrowLayer&, const ArrowLayer&) = default;

    QJsonObject toJson() const;
    static JsonResult<ArrowLayer> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
