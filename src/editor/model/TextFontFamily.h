#pragma once

#include "platform/json/RawEnum.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace glimplet {

class FontCatalogue;

// The typefaces a text note can use.
enum class TextFontFamily {
    system,
    rounded,
    helveticaNeue,
    arial,
    arialHebrew,
    timesNewRoman,
    georgia,
    verdana,
    tahoma,
    courier,
    menlo,
    palatino,
    raanana,
    baghdad,
    damascus,
    corsivaHebrew,
    newPeninim,
    didot,
    futura
};

template <> struct RawValues<TextFontFamily> {
    static constexpr RawCase<TextFontFamily> table[] = {
        { TextFontFamily::system, "System" },
        { TextFontFamily::rounded, "Rounded" },
        { TextFontFamily::helveticaNeue, "Helvetica Neue" },
        { TextFontFamily::arial, "Arial" },
        { TextFontFamily::arialHebrew, "Arial Hebrew" },
        { TextFontFamily::timesNewRoman, "Times New Roman" },
        { TextFontFamily::georgia, "Georgia" },
        { TextFontFamily::verdana, "Verdana" },
        { TextFontFamily::tahoma, "Tahoma" },
        { TextFontFamily::courier, "Courier" },
        { TextFontFamily::menlo, "Menlo" },
        { TextFontFamily::palatino, "Palatino" },
        { TextFontFamily::raanana, "Raanana" },
        { TextFontFamily::baghdad, "Baghdad" },
        { TextFontFamily::damascus, "Damascus" },
        { TextFontFamily::corsivaHebrew, "Corsiva Hebrew" },
        { TextFontFamily::newPeninim, "New Peninim MT" },
        { TextFontFamily::didot, "Didot" },
        { TextFontFamily::futura, "Futura" },
    };
};

// The installed fonts tried in order for a family, by PostScript or full name; empty for `system` and
// `rounded`, which are the desktop's own font.
QStringList faceNames(TextFontFamily family);

// The font a note of `family` is drawn in: the first face name that is installed, else a family with the
// same metrics, else the system font; the size and weight are applied on top. Never fails.
QFont font(TextFontFamily family, double pointSize, QFont::Weight weight, const FontCatalogue& catalogue);
QFont font(TextFontFamily family, double pointSize, QFont::Weight weight);

} // namespace glimplet
