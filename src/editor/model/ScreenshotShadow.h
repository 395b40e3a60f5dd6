#pragma once

#include "editor/model/ColorStop.h"
#include "editor/model/ShadowStyle.h"

#include <QList>

namespace glimplet {

// The shadow drawn under the screenshot. A stored shadow may lack any key: each missing one keeps the
// default below.
struct ScreenshotShadow {
    bool isEnabled = false;
    ShadowStyle style = ShadowStyle::solid;
    LayerColor color { 0.04, 0.04, 0.05, 1 };
    double opacity = 0.7;
    double radius = 45; // blur radius, points
    double spread = 0; // growth beyond the screenshot on every side, points
    double offsetX = 0;
    double offsetY = 8;
    QList<ColorStop> gradientStops = defaultGradientStops();

    friend bool operator==(const ScreenshotShadow&, const ScreenshotShadow&) = default;

    // The three glow colours. Made once per run with fresh identifiers; every later call gets the same
    // stops, identifiers included.
    static const QList<ColorStop>& defaultGradientStops();

    QJsonObject toJson() const;
    static JsonResult<ScreenshotShadow> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
