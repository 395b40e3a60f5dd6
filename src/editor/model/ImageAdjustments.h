#pragma once

#include "editor/model/ImageBlurStyle.h"
#include "platform/json/Json.h"

#include <QJsonObject>
#include <QPointF>
#include <optional>

namespace glimplet {

// How the screenshot's pixels are altered before drawing, and how it is blurred. The default value is the
// identity: nothing altered, no blur.
struct ImageAdjustments {
    double brightness = 0; // shift
    double contrast = 1; // factor
    double saturation = 1; // factor
    double warmth = 0; // colour temperature shift
    double blur = 0; // radius, points
    std::optional<ImageBlurStyle> blurStyle; // absent: uniform
    std::optional<QPointF> blurCenter; // fractions of the visible screenshot; absent: (0.5, 0.5)
    std::optional<double> blurFocus; // fraction of the shorter side; absent: 0.34
    std::optional<double> blurAngle; // degrees; absent: 0
    double vignette = 0;

    friend bool operator==(const ImageAdjustments&, const ImageAdjustments&) = default;

    static ImageAdjustments identity() { return {}; }

    QJsonObject toJson() const;
    static JsonResult<ImageAdjustments> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
