#pragma once

#include "editor/model/RedactionCategory.h"
#include "platform/json/Json.h"

#include <QJsonObject>
#include <QRectF>
#include <QUuid>

namespace glimplet {

// One proposed or drawn cover, in the unit square of the whole uncropped screenshot (origin top left).
// A disabled region blacks nothing out but stays in the list so it can be switched on again.
struct RedactionRegion {
    QUuid id = QUuid::createUuid();
    QRectF rect;
    RedactionCategory category = RedactionCategory::manual;
    bool enabled = true;

    // Rectangles compare exactly, unlike QRectF's own fuzzy comparison.
    friend bool operator==(const RedactionRegion& a, const RedactionRegion& b);

    QJsonObject toJson() const;
    static JsonResult<RedactionRegion> fromJson(const QJsonObject& object, const QString& path = {});
};

// Exact comparison of two rectangles' four numbers.
bool sameRect(const QRectF& a, const QRectF& b);

} // namespace glimplet
