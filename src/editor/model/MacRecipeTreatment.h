#pragma once

#include "core/CanvasBackground.h"
#include "editor/model/BackgroundMode.h"
#include "editor/model/ColorStop.h"
#include "editor/model/GradientKind.h"
#include "editor/model/ImageAdjustments.h"
#include "editor/model/LayerColor.h"
#include "editor/model/ScreenshotShadow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace glimplet {

class EditorDocument;

// The whole canvas look of a document as one value: backdrop, gradient, backdrop image, padding, corner
// radius, shadow and image adjustments; no annotations, crop, figures or redaction. Recipes carry one and
// the presentation style is one. Stored as a JSON object keyed by the field names; only the two image
// fields may be missing.
struct MacRecipeTreatment {
    CanvasBackground background = CanvasBackground::sunrise;
    BackgroundMode backgroundMode = BackgroundMode::transparent;
    GradientKind gradientKind = GradientKind::linear;
    LayerColor backgroundStartColor;
    LayerColor backgroundEndColor;
    QList<ColorStop> backgroundGradientStops;
    double gradientAngle = 0;
    std::optional<QByteArray> backgroundImageData;
    std::optional<QString> backgroundImageName;
    double backgroundBlur = 0;
    double padding = 0;
    double cornerRadius = 0;
    ScreenshotShadow shadow;
    ImageAdjustments imageAdjustments;

    MacRecipeTreatment() = default;
    // The document's current look.
    explicit MacRecipeTreatment(const EditorDocument& document);

    friend bool operator==(const MacRecipeTreatment&, const MacRecipeTreatment&) = default;

    QJsonObject toJson() const;
    static JsonResult<MacRecipeTreatment> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
