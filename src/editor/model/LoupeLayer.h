#pragma once

#include "platform/json/Json.h"

#include <QJsonObject>
#include <QPointF>
#include <QUuid>

namespace glimplet {

// A circular magnifier of the screenshot.
struct LoupeLayer {
    QUuid id = QUuid::createUuid();
    QPointF position { 0.5, 0.5 }; // centre, fraction of the canvas
    double diameter = 0.28; // fraction of the canvas's shorter side
    double magnification = 2;

    friend bool operator==(const LoupeLayer&, const LoupeLayer&) = default;

    QJsonObject toJson() const;
    static JsonResult<LoupeLayer> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
