#pragma once

#include "editor/model/LayerColor.h"
#include "editor/model/TextFontFamily.h"
#include "editor/model/TextPreset.h"

#include <QPointF>
#include <QUuid>
#include <optional>

namespace glimplet {

// A text note in a rounded box. The creator supplies every field; `id` never changes after creation.
struct TextLayer {
    QUuid id;
    QString text;
    QPointF position; // fraction of the canvas
    TextPreset preset = TextPreset::neutral;
    double backgroundOpacity = 0;
    double padding = 0; // points
    double cornerRadius = 0; // points
    double fontSize = 0; // points
    std::optional<TextFontFamily> fontFamily; // absent: drawn in `rounded`
    std::optional<LayerColor> foregroundColor; // absent: the preset's text colour
    std::optional<LayerColor> backgroundColor; // absent: the preset's box colour

    friend bool operator==(const TextLayer&, const TextLayer&) = default;

    QJsonObject toJson() const;
    static JsonResult<TextLayer> fromJson(const QJsonObject& object, const QString& path = {});
};

} // namespace glimplet
