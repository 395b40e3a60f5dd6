/*
 * Implements the mascot style's derived sizes, colours, character switch and JSON round trip. Size
 * factors come from small per-enum tables that are multiplied together, skin colours are fixed
 * sRGB values built with rgb, and the sleeve and garment values are taken from the outfit through
 * the catalogue functions. toJson writes an optional field only when it is set, and fromJson reads
 * every field through one FieldDecoder chain, so both must list the same keys with the same split
 * between required and optional fields.
 */
#include "mascot/TuvoMascotStyle.h"
#include "mascot/MascotColours.h"

#include "mascot/MascotCatalogue.h"
#include "platform/json/FieldDecoder.h"

#include <QJsonValue>
#include <algorithm>
#include <cmath>

namespace glimplet {

namespace {

// Character id assumed when `character` is absent; skinColor and setCharacter both fall back to
// it.
const QString kTuvo = QStringLiteral("tuvo");

using mascotcolours::rgb;

// Each putOptional overload adds the key only when the optional holds a value, so an absent field
// stays absent in the JSON instead of being written as its fallback.
void putOptional(QJsonObject& object, const QString& key, const std::optional<bool>& value)
{
    if (value)
        object.insert(key, *value);
}

void putOptional(QJsonObject& object, const QString& key, const std::optional<QString>& value)
{
    if (value)
        object.insert(key, *value);
}

void putOptional(QJsonObject& object, const QString& key, const std::optional<double>& value)
{
    if (value)
        object.insert(key, Json::number(*value));
}

// Enum fields are stored as their raw text from the RawValues table, through toRaw.
template <typename E> void putOptional(QJsonObject& object, const QString& key, const std::optional<E>& value)
{
    if (value)
        object.insert(key, toRaw(*value));
}

} // namespace

// Example: 0.5 gives 0.75, 1.2 stays 1.2 and 2.0 gives 1.4; NaN or infinity gives 1.0, like an
// absent width.
double TuvoMascotStyle::clampedBodyWidth() const
{
    // The isfinite test is needed because a NaN fails the `< 0.75` test and std::min(NaN, 1.4)
    // returns the NaN, so it would pass through unclamped.
    if (!bodyWidth || !std::isfinite(*bodyWidth))
        return 1.0;
    if (*bodyWidth < 0.75)
        return 0.75;
    return std::min(*bodyWidth, 1.4);
}

double TuvoMascotStyle::sleeveCoverage() const
{
    return outfitSleeveCoverage(outfit);
}

QColor TuvoMascotStyle::garmentColor() const
{
    return outfitGarmentColor(outfit);
}

// An absent build is neutral (1.0); the trailing return covers a value outside the enumerators,
// which a switch over an enum class can still receive.
double bodyBuildFactor(std::optional<TuvoBodyBuild> build)
{
    if (!build)
        return 1.0;
    switch (*build) {
    case TuvoBodyBuild::slim:
        return 0.9;
    case TuvoBodyBuild::balanced:
        return 1.0;
    case TuvoBodyBuild::curvy:
        return 1.08;
    case TuvoBodyBuild::broad:
        return 1.14;
    case TuvoBodyBuild::athletic:
        return 1.05;
    }
    return 1.0;
}

double chestProfileFactor(std::optional<TuvoChestProfile> chest)
{
    if (!chest)
        return 1.0;
    switch (*chest) {
    case TuvoChestProfile::subtle:
        return 0.92;
    case TuvoChestProfile::balanced:
        return 1.0;
    case TuvoChestProfile::full:
        return 1.12;
    }
    return 1.0;
}

double statureFactor(std::optional<TuvoBodyStature> stature)
{
    if (!stature)
        return 1.0;
    switch (*stature) {
    case TuvoBodyStature::petite:
        return 0.9;
    case TuvoBodyStature::regular:
        return 1.0;
    case TuvoBodyStature::tall:
        return 1.1;
    }
    return 1.0;
}

// Example: bodyWidth 1.2, a broad build and a full chest give 1.2 × 1.14 × 1.12 ≈ 1.532; with
// every field absent the result is exactly 1.
double TuvoMascotStyle::bodyScale() const
{
    return clampedBodyWidth() * bodyBuildFactor(bodyBuild) * chestProfileFactor(chestProfile);
}

double TuvoMascotStyle::statureScale() const
{
    return statureFactor(stature);
}

// Tones run from fair, the lightest, to deep, the darkest; a value outside the enumerators falls
// back to the light colour.
QColor skinToneColor(TuvoSkinTone tone)
{
    switch (tone) {
    case TuvoSkinTone::fair:
        return rgb(0.97, 0.76, 0.61);
    case TuvoSkinTone::light:
        return rgb(0.91, 0.62, 0.40);
    case TuvoSkinTone::medium:
        return rgb(0.66, 0.40, 0.25);
    case TuvoSkinTone::warm:
        return rgb(0.47, 0.27, 0.16);
    case TuvoSkinTone::deep:
        return rgb(0.25, 0.13, 0.08);
    }
    return rgb(0.91, 0.62, 0.40);
}

// An explicit tone wins; otherwise two character ids have colours of their own, and every other
// id, the absent default included, gets the light tone.
QColor TuvoMascotStyle::skinColor() const
{
    if (skinTone)
        return skinToneColor(*skinTone);
    const QString who = character.value_or(kTuvo);
    if (who == QLatin1String("creature"))
        return rgb(0.97, 0.66, 0.54);
    if (who == QLatin1String("dorun"))
        return rgb(0.34, 0.18, 0.11);
    return skinToneColor(TuvoSkinTone::light);
}

void TuvoMascotStyle::setCharacter(const QString& id)
{
    // The previous id is read before the assignment, so the fair tone is forced only when
    // switching to "imra" from another character; choosing "imra" again keeps a tone picked since.
    const QString previous = character.value_or(kTuvo);
    character = id;
    if (id == QLatin1String("imra") && previous != QLatin1String("imra"))
        skinTone = TuvoSkinTone::fair;
    // The pink swap happens only while the outfit is still the default white and no shirt text is
    // set, so an outfit or text already chosen is left as it is.
    if (id == QLatin1String("creature") && outfit == QLatin1String("white") && shirtText.isEmpty())
        outfit = QStringLiteral("pink");
}

// outfit, shirtText and both rotations are always written because fromJson reads them with the
// required readers; customHeadData goes out as base64 text.
QJsonObject TuvoMascotStyle::toJson() const
{
    QJsonObject object;
    putOptional(object, QStringLiteral("uses3D"), uses3D);
    putOptional(object, QStringLiteral("studioOutfit"), studioOutfit);
    putOptional(object, QStringLiteral("bodyWidth"), bodyWidth);
    putOptional(object, QStringLiteral("flipped"), flipped);
    object.insert(QStringLiteral("outfit"), outfit);
    putOptional(object, QStringLiteral("character"), character);
    if (customHeadData)
        object.insert(QStringLiteral("customHeadData"), QString::fromLatin1(customHeadData->toBase64()));
    putOptional(object, QStringLiteral("badgeText"), badgeText);
    putOptional(object, QStringLiteral("badgeSymbol"), badgeSymbol);
    putOptional(object, QStringLiteral("badgeColor"), badgeColor);
    putOptional(object, QStringLiteral("showBadges"), showBadges);
    putOptional(object, QStringLiteral("headAccent"), headAccent);
    object.insert(QStringLiteral("shirtText"), shirtText);
    putOptional(object, QStringLiteral("leftGesture"), leftGesture);
    putOptional(object, QStringLiteral("rightGesture"), rightGesture);
    object.insert(QStringLiteral("leftRotation"), Json::number(leftRotation));
    object.insert(QStringLiteral("rightRotation"), Json::number(rightRotation));
    putOptional(object, QStringLiteral("skinTone"), skinTone);
    putOptional(object, QStringLiteral("bodyBuild"), bodyBuild);
    putOptional(object, QStringLiteral("stature"), stature);
    putOptional(object, QStringLiteral("chestProfile"), chestProfile);
    putOptional(object, QStringLiteral("pose"), pose);
    return object;
}

// Keys must match toJson's: outfit, shirtText, leftRotation and rightRotation use the required
// readers, the rest use the optional ones, and enums are read from their raw text.
JsonResult<TuvoMascotStyle> TuvoMascotStyle::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    TuvoMascotStyle style;
    FieldDecoder fields;
    fields.read(in.optionalBoolean(QStringLiteral("uses3D")), style.uses3D)
        .read(in.optionalString(QStringLiteral("studioOutfit")), style.studioOutfit)
        .read(in.optionalNumber(QStringLiteral("bodyWidth")), style.bodyWidth)
        .read(in.optionalBoolean(QStringLiteral("flipped")), style.flipped)
        .read(in.string(QStringLiteral("outfit")), style.outfit)
        .read(in.optionalString(QStringLiteral("character")), style.character)
        .read(in.optionalBase64(QStringLiteral("customHeadData")), style.customHeadData)
        .read(in.optionalString(QStringLiteral("badgeText")), style.badgeText)
        .read(in.optionalString(QStringLiteral("badgeSymbol")), style.badgeSymbol)
        .read(in.optionalString(QStringLiteral("badgeColor")), style.badgeColor)
        .read(in.optionalBoolean(QStringLiteral("showBadges")), style.showBadges)
        .read(in.optionalString(QStringLiteral("headAccent")), style.headAccent)
        .read(in.string(QStringLiteral("shirtText")), style.shirtText)
        .read(in.optionalString(QStringLiteral("leftGesture")), style.leftGesture)
        .read(in.optionalString(QStringLiteral("rightGesture")), style.rightGesture)
        .read(in.number(QStringLiteral("leftRotation")), style.leftRotation)
        .read(in.number(QStringLiteral("rightRotation")), style.rightRotation)
        .read(readOptionalRawEnum<TuvoSkinTone>(in, QStringLiteral("skinTone")), style.skinTone)
        .read(readOptionalRawEnum<TuvoBodyBuild>(in, QStringLiteral("bodyBuild")), style.bodyBuild)
        .read(readOptionalRawEnum<TuvoBodyStature>(in, QStringLiteral("stature")), style.stature)
        .read(readOptionalRawEnum<TuvoChestProfile>(in, QStringLiteral("chestProfile")), style.chestProfile)
        .read(readOptionalRawEnum<TuvoMascotPose>(in, QStringLiteral("pose")), style.pose);
    return fields.result(std::move(style));
}

} // namespace glimplet
