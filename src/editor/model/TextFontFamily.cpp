/*
 * Maps each note typeface to the face names tried for it and resolves it to a QFont through a
 * FontCatalogue. `font` takes `system` and `rounded` straight from the catalogue. Every other
 * family walks `faceNames` in order, then a family with the same metrics looked up by the enum's
 * raw string, then the system family. Each path ends in `sized`, so size and weight are applied
 * the same way whichever family wins. The three-argument overload exists so a catalogue can be
 * passed in; the other uses the installed fonts.
 */
#include "editor/model/TextFontFamily.h"

#include "platform/images/FontCatalogue.h"

#include <cmath>

namespace glimplet {

// Order matters: for most families the bold face comes first, by PostScript name and then by full
// name, and a plain face last. `font` stops at the first one the catalogue finds.
QStringList faceNames(TextFontFamily family)
{
    switch (family) {
    case TextFontFamily::system:
    case TextFontFamily::rounded:
        return {};
    case TextFontFamily::helveticaNeue:
        return { QStringLiteral("HelveticaNeue-Bold"), QStringLiteral("Helvetica Neue Bold"),
            QStringLiteral("HelveticaNeue") };
    case TextFontFamily::arial:
        return { QStringLiteral("Arial-BoldMT"), QStringLiteral("Arial Bold"), QStringLiteral("Arial") };
    case TextFontFamily::arialHebrew:
        return { QStringLiteral("ArialHebrew-Bold"), QStringLiteral("Arial Hebrew Bold"),
            QStringLiteral("ArialHebrew") };
    case TextFontFamily::timesNewRoman:
        return { QStringLiteral("TimesNewRomanPS-BoldMT"), QStringLiteral("Times New Roman Bold"),
            QStringLiteral("TimesNewRomanPSMT") };
    case TextFontFamily::georgia:
        return { QStringLiteral("Georgia-Bold"), QStringLiteral("Georgia Bold"), QStringLiteral("Georgia") };
    case TextFontFamily::verdana:
        return { QStringLiteral("Verdana-Bold"), QStringLiteral("Verdana Bold"), QStringLiteral("Verdana") };
    case TextFontFamily::tahoma:
        return { QStringLiteral("Tahoma-Bold"), QStringLiteral("Tahoma Bold"), QStringLiteral("Tahoma") };
    case TextFontFamily::courier:
        return { QStringLiteral("Courier-Bold"), QStringLiteral("Courier Bold"), QStringLiteral("Courier") };
    case TextFontFamily::menlo:
        return { QStringLiteral("Menlo-Bold"), QStringLiteral("Menlo Bold"), QStringLiteral("Menlo-Regular"),
            QStringLiteral("Menlo") };
    case TextFontFamily::palatino:
        return { QStringLiteral("Palatino-Bold"), QStringLiteral("Palatino Bold"),
            QStringLiteral("Palatino") };
    case TextFontFamily::raanana:
        return { QStringLiteral("Raanana-Bold"), QStringLiteral("Raanana Bold"), QStringLiteral("Raanana") };
    case TextFontFamily::baghdad:
        return { QStringLiteral("Baghdad") };
    case TextFontFamily::damascus:
        return { QStringLiteral("DamascusBold"), QStringLiteral("Damascus") };
    case TextFontFamily::corsivaHebrew:
        return { QStringLiteral("CorsivaHebrew"), QStringLiteral("Corsiva Hebrew") };
    case TextFontFamily::newPeninim:
        return { QStringLiteral("NewPeninimMT"), QStringLiteral("New Peninim MT") };
    case TextFontFamily::didot:
        return { QStringLiteral("Didot-Bold"), QStringLiteral("Didot Bold"), QStringLiteral("Didot") };
    case TextFontFamily::futura:
        return { QStringLiteral("Futura-Bold"), QStringLiteral("Futura Bold"),
            QStringLiteral("Futura-Medium"), QStringLiteral("Futura") };
    }
    // Reached only for a value outside the enumerators; the empty list sends `font` on to the
    // metric twin and then the system family.
    return {};
}

namespace {

QFont sized(const QString& familyName, double pointSize, QFont::Weight weight)
{
    QFont result(familyName);
    // A zero, negative, NaN or infinite size becomes 1 point, so the font always gets a positive
    // size: 0 or -3 gives 1.0, and 14 stays 14.
    result.setPointSizeF(std::isfinite(pointSize) && pointSize > 0 ? pointSize : 1.0);
    result.setWeight(weight);
    return result;
}

} // namespace

QFont font(TextFontFamily family, double pointSize, QFont::Weight weight, const FontCatalogue& catalogue)
{
    switch (family) {
    case TextFontFamily::system:
        // `system` never consults face names or metric twins.
        return sized(catalogue.systemFamily(), pointSize, weight);
    case TextFontFamily::rounded:
        // With no rounded family in the catalogue, `rounded` draws exactly like `system`.
        return sized(catalogue.roundedFamily().value_or(catalogue.systemFamily()), pointSize, weight);
    default:
        break;
    }
    // The first installed face wins and later names are not tried.
    for (const QString& name : faceNames(family)) {
        // The catalogue answers with the family that owns the face, and that family name, not the
        // face name, goes to QFont; the weight set in `sized` then chooses among its faces.
        if (auto installed = catalogue.familyOfFace(name))
            return sized(*installed, pointSize, weight);
    }
    // Most of these typefaces are not found on Linux; a family with the same metrics keeps notes laid out
    // as they were made.
    if (auto twin = catalogue.metricTwin(toRaw(family)))
        return sized(*twin, pointSize, weight);
    // The last resort, reached when no listed face is installed and the catalogue knows no twin
    // for the raw name.
    return sized(catalogue.systemFamily(), pointSize, weight);
}

QFont font(TextFontFamily family, double pointSize, QFont::Weight weight)
{
    // Resolves against the fonts installed on this machine.
    return font(family, pointSize, weight, FontCatalogue::installed());
}

} // namespace glimplet
