#pragma once

#include "mascot/TuvoBodyBuild.h"
#include "mascot/TuvoBodyStature.h"
#include "mascot/TuvoChestProfile.h"
#include "mascot/TuvoMascotPose.h"
#include "mascot/TuvoSkinTone.h"
#include "platform/json/Json.h"

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace glimplet {

// The complete look of one mascot figure. Project files store it as a JSON object keyed by the field
// names, so names, raw values and defaults are a stored format. An absent optional field is not the same
// value as its fallback: `uses3D` false and `uses3D` absent differ, although both draw in 2D.
struct TuvoMascotStyle {
    std::optional<bool> uses3D;
    std::optional<QString> studioOutfit; // absent: "overshirt"
    std::optional<double> bodyWidth; // read through clampedBodyWidth()
    std::optional<bool> flipped;
    QString outfit = QStringLiteral("white");
    std::optional<QString> character; // absent: "tuvo"
    std::optional<QByteArray> customHeadData;
    std::optional<QString> badgeText;
    std::optional<QString> badgeSymbol; // absent: the star
    std::optional<QString> badgeColor; // "blue"; anything else is gold
    std::optional<bool> showBadges; // absent: the outfit decides
    std::optional<QString> headAccent;
    QString shirtText;
    std::optional<QString> leftGesture; // absent: "point"
    std::optional<QString> rightGesture;
    double leftRotation = 0; // degrees
    double rightRotation = 0;
    std::optional<TuvoSkinTone> skinTone; // absent: the character's own colour
    std::optional<TuvoBodyBuild> bodyBuild;
    std::optional<TuvoBodyStature> stature;
    std::optional<TuvoChestProfile> chestProfile;
    std::optional<TuvoMascotPose> pose; // absent: freeArms

    friend bool operator==(const TuvoMascotStyle&, const TuvoMascotStyle&) = default;

    // `bodyWidth` limited to 0.75 … 1.4; absent or not finite gives 1.
    double clampedBodyWidth() const;
    // Horizontal factor of the figure: clamped width × build factor × chest factor.
    double bodyScale() const;
    // Vertical factor of the figure: the stature factor.
    double statureScale() const;
    // The skin tone's colour, or the character's own skin colour when no tone is chosen.
    QColor skinColor() const;
    // Fraction of the arm that the outfit's sleeve covers (0, 0.22 or 0.94).
    double sleeveCoverage() const;
    // The outfit's base colour.
    QColor garmentColor() const;

    // Changes the character with its side rules: picking "imra" anew makes the skin fair, and a plain
    // white "creature" without shirt text gets the pink outfit.
    void setCharacter(const QString& id);

    QJsonObject toJson() const;
    static JsonResult<TuvoMascotStyle> fromJson(const QJsonObject& object, const QString& path = {});
};

double bodyBuildFactor(std::optional<TuvoBodyBuild> build);
double chestProfileFactor(std::optional<TuvoChestProfile> chest);
double statureFactor(std::optional<TuvoBodyStature> stature);

// sRGB colour of a skin tone, opaque.
QColor skinToneColor(TuvoSkinTone tone);

} // namespace glimplet
