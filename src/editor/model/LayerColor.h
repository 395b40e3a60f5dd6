#pragma once

#include "platform/json/Json.h"

#include <QColor>
#include <QJsonObject>

namespace glimplet {

// A colour as sRGB components with alpha as opacity; the colour of every annotation and of the backdrop.
struct LayerColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    friend bool operator==(const LayerColor&, const LayerColor&) = default;

    // The colour a picker chose; one without an RGB form becomes opaque black.
    static LayerColor fromColor(const QColor& color);
    QColor toColor() const;

    QJsonObject toJson() const;
    static JsonResult<LayerColor> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
