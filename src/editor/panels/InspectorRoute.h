#pragma once

#include <QString>
#include <QUuid>
#include <optional>

namespace glimplet {

// The sections the inspector sidebar can show, one at a time.
enum class InspectorSectionKind {
    redaction,
    arrowStyle,
    background,
    arrow,
    text,
    shape,
    loupe,
    sticker,
    imageAdjustments,
    crop,
    additionalCharacter,
    character,
};

// The section the sidebar shows: its kind, its title and, for a layer's inspector, the layer it edits.
// A section is built once per route and refreshed in place while the route stays the same.
struct InspectorRoute {
    InspectorSectionKind kind = InspectorSectionKind::background;
    QString title;
    std::optional<QUuid> layer;

    friend bool operator==(const InspectorRoute&, const InspectorRoute&) = default;
};

} // namespace glimplet
