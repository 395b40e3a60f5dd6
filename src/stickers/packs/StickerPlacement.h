#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

namespace glimplet {

// What the user changed on one sticker of the studio; an absent field leaves the artwork's own default.
struct StickerPlacement {
    std::optional<QPointF>
        accent; // as the artwork reports a drag: fractions of the side; forgotten with the sheet
    std::optional<QRectF> shirtArea; // square points; kept in the user defaults under the entry's key
    friend bool operator==(const StickerPlacement&, const StickerPlacement&) = default;
};

} // namespace glimplet
