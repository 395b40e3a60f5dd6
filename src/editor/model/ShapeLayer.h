#pragma once

#include "editor/model/LayerColor.h"
#include "editor/model/ShapeFill.h"
#include "editor/model/ShapeKind.h"

#include <QPointF>
#include <QSizeF>
#include <QUuid>
#include <optional>

namespace glimplet {

// A filled and outlined shape. `position` is its centre as a fraction of the canvas; `size` is a fraction
// of the canvas width and height.
struct ShapeLayer {
    QUuid id = QUuid::createUuid();
    ShapeKind kind = ShapeKind::rectangle;
    QPointF position;
    QSizeF size;
    LayerColor fillColor;
    double fillOpacity = 0;
    std::optional<ShapeFill> fillMode; // absent: filled with its colour
    std::optional<double> blurStrength; // absent until the user sets one
    LayerColor strokeColor;
    double lineWidth = 0; // points

    friend bool operator==(const ShapeLayer&, const ShapeLayer&) = default;

    // How strongly a blur fill blurs while the user has not chosen a strength.
    static constexpr double defaultBlurStrength = 28;

    QJsonObject toJson() const;
    static JsonResult<ShapeLayer> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
