#pragma once

#include <QString>
#include <optional>

namespace glimplet {

// Looks up installed fonts by the names other systems use for them. Answers are font family names that
// QFont understands; the caller applies size and weight. Used on the main thread while drawing.
class FontCatalogue {
public:
    virtual ~FontCatalogue() = default;

    // The family of the installed face whose PostScript name or full name is `faceName` (letter case
    // aside), e.g. "NimbusSans-Bold" or "Nimbus Sans Bold" → "Nimbus Sans". Nothing when no such face is
    // installed.
    virtual std::optional<QString> familyOfFace(const QString& faceName) const = 0;

    // An installed family that stands in for `family` with the same metrics, as the font configuration's
    // aliases say ("Helvetica" → "Nimbus Sans", "Palatino" → "P052"), or a close relative where the
    // configuration knows none. Nothing when only the generic fallback would be left.
    virtual std::optional<QString> metricTwin(const QString& family) const = 0;

    // The desktop's user-interface font family.
    virtual QString systemFamily() const = 0;

    // An installed family with rounded letterforms in the spirit of a rounded system font; nothing when
    // none is installed.
    virtual std::optional<QString> roundedFamily() const = 0;

    // The catalogue of the fonts installed on this machine (fontconfig).
    static const FontCatalogue& installed();
};

} // namespace glimplet
