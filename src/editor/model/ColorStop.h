#pragma once

#include "editor/model/LayerColor.h"

#include <QUuid>

namespace glimplet {

// One colour of a gradient; `id` identifies it within its list while the user edits the stops.
struct ColorStop {
    QUuid id = QUuid::createUuid();
    LayerColor color;
    double location = 0; // 0 at the gradient's start, 1 at its end

    friend bool operator==(const ColorStop&, const ColorStop&) = default;

    QJsonObject toJson() const;
    static JsonResult<ColorStop> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
