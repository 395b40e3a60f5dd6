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

inline QString toRaw(TextFontFamily value)
{
    switch (value) {
    case TextFontFamily::system:
        return QStringLiteral("System");
    case TextFontFamily::rounded:
        return QStringLiteral("Rounded");
    case TextFontFamily::helveticaNeue:
        return QStringLiteral("Helvetica Neue");
    case TextFontFamily::arial:
        return QStringLiteral("Arial");
    case TextFontFamily::arialHebrew:
        return QStringLiteral("Arial Hebrew");
    case TextFontFamily::timesNewRoman:
        return QStringLiteral("Times New Roman");
    case TextFontFamily::georgia:
        return QStringLiteral("Georgia");
    case TextFontFamily::verdana:
        return QStringLiteral("Verdana");
    case TextFontFamily::tahoma:
        return QStringLiteral("Tahoma");
    case TextFontFamily::courier:
        return QStringLiteral("Courier");
    case TextFontFamily::menlo:
        return QStringLiteral("Menlo");
    case TextFontFamily::palatino:
        return QStringLiteral("Palatino");
    case TextFontFamily::raanana:
        return QStringLiteral("Raanana");
    case TextFontFamily::baghdad:
        return QStringLiteral("Baghdad");
    case TextFontFamily::damascus:
        return QStringLiteral("Damascus");
    case TextFontFamily::corsivaHebrew:
        return QStringLiteral("Corsiva Hebrew");
    case TextFontFamily::newPeninim:
        return QStringLiteral("New Peninim MT");
    case TextFontFamily::didot:
        return QStringLiteral("Didot");
    case TextFontFamily::futura:
        return QStringLiteral("Futura");
    }
    return {};
}

template <> inline std::span<const TextFontFamily> allCases<TextFontFamily>()
{
    static constexpr TextFontFamily cases[] = { TextFontFamily::system, TextFontFamily::rounded,
        TextFontFamily::helveticaNeue, TextFontFamily::arial, TextFontFamily::arialHebrew,
        TextFontFamily::timesNewRoman, TextFontFamily::georgia, TextFontFamily::verdana,
        TextFontFamily::tahoma, TextFontFamily::courier, TextFontFamily::menlo, TextFontFamily::palatino,
        TextFontFamily::raanana, TextFontFamily::baghdad, TextFontFamily::damascus,
        TextFontFamily::corsivaHebrew, TextFontFamily::newPeninim, TextFontFamily::didot,
        TextFontFamily::futura };
    return cases;
}

template <> inline std::optional<TextFontFamily> fromRaw<TextFontFamily>(const QString& raw)
{
    return matchRaw(allCases<TextFontFamily>(), raw);
}

// The installed fonts tried in order for a family, by PostScript or full name; empty for `system` and
// `rounded`, which are the desktop's own font.
QStringList faceNames(TextFontFamily family);

// The font a note of `family` is drawn in: the first face name that is installed, else a family with the
// same metrics, else the system font; the size and weight are applied on top. Never fails.
QFont font(TextFontFamily family, double pointSize, QFont::Weight weight, const FontCatalogue& catalogue);
QFont font(TextFontFamily family, double pointSize, QFont::Weight weight);

} // namespace glimplet
