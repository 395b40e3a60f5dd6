/*
 * Checks how the mascot style is encoded to JSON, how strictly it is decoded, and how it compares
 * for equality. Also checks the raw names of its enumerations, the values it derives (clamped
 * width, body and stature scales, skin colour) and what setCharacter changes beside the character.
 * Most tests start from a default style or from everyFieldSet, pass it through toJson,
 * Json::encode* and fromJson, and compare the result with the original using operator==. Even a
 * default style writes four keys: outfit "white", shirtText and both rotations. fromJson refuses
 * any object that lacks one of those four.
 */
#include "mascot/TuvoMascotStyle.h"

#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace glimplet {

namespace {

// Every optional field gets a non-default value, so a round trip that drops or changes any single
// field fails the equality check. The values are chosen to be awkward: false booleans, a negative
// rotation, non-ASCII badge text and binary head data.
TuvoMascotStyle everyFieldSet()
{
    TuvoMascotStyle style;
    style.uses3D = false;
    style.studioOutfit = QStringLiteral("hoodie");
    style.bodyWidth = 1.25;
    style.flipped = true;
    style.outfit = QStringLiteral("denim-jacket");
    style.character = QStringLiteral("custom");
    // The explicit length keeps the embedded zero byte and the bytes after it. Without the length,
    // the QByteArray constructor would stop at the first zero.
    style.customHeadData = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10);
    style.badgeText = QStringLiteral("Hi ✌️");
    style.badgeSymbol = QStringLiteral("star.fill");
    style.badgeColor = QStringLiteral("blue");
    style.showBadges = false;
    style.headAccent = QStringLiteral("crown");
    style.shirtText = QStringLiteral("BOSS");
    style.leftGesture = QStringLiteral("peace");
    style.rightGesture = QStringLiteral("thumbsdown");
    style.leftRotation = -180;
    style.rightRotation = 12.5;
    style.skinTone = TuvoSkinTone::deep;
    style.bodyBuild = TuvoBodyBuild::athletic;
    style.stature = TuvoBodyStature::petite;
    style.chestProfile = TuvoChestProfile::full;
    style.pose = TuvoMascotPose::crossedArms;
    return style;
}

} // namespace

TEST(TuvoMascotStyle, RoundTripsThroughTextWithEveryFieldAndWritesOnlyPresentKeys)
{
    const TuvoMascotStyle style = everyFieldSet();
    // encodeCompact returns something with has_value, and it is empty when the object cannot be
    // encoded (see NonFiniteNumbersCannotBeEncoded).
    const auto text = Json::encodeCompact(style.toJson());
    ASSERT_TRUE(text.has_value());
    const auto back = TuvoMascotStyle::fromJson(QJsonDocument::fromJson(*text).object());
    ASSERT_TRUE(back.has_value()) << back.error().text().toStdString();
    EXPECT_EQ(*back, style);
    // everyFieldSet makes 22 assignments, each to a different field, so 22 keys means every
    // present field becomes exactly one key.
    EXPECT_EQ(style.toJson().size(), 22);

    // QJsonObject::keys() returns keys in sorted order, so this also fixes the four keys a default
    // style always writes.
    QStringList defaultKeys = TuvoMascotStyle().toJson().keys();
    EXPECT_EQ(defaultKeys, (QStringList { "leftRotation", "outfit", "rightRotation", "shirtText" }));
    EXPECT_EQ(TuvoMascotStyle().toJson().value("outfit").toString(), "white");
}

// Equality tells an optional set to false apart from an unset one. Doubles are compared by value,
// so -0.0 equals the default 0, and a NaN width makes a style unequal even to itself.
TEST(TuvoMascotStyle, FalseIsNotAbsent)
{
    TuvoMascotStyle explicit2D;
    explicit2D.uses3D = false;
    EXPECT_NE(explicit2D, TuvoMascotStyle());
    TuvoMascotStyle negativeZero;
    negativeZero.leftRotation = -0.0;
    EXPECT_EQ(negativeZero, TuvoMascotStyle());
    TuvoMascotStyle notANumber;
    notANumber.bodyWidth = std::nan("");
    EXPECT_NE(notANumber, notANumber);
}

TEST(TuvoMascotStyle, DecodesStrictly)
{
    struct Case {
        const char* json;
        bool decodes;
    };
    // Each case pairs a JSON text with whether fromJson must accept it. It must reject: a missing
    // required key; a required key that is null or has the wrong JSON type; an unknown or wrongly
    // cased enumeration name; a number where a name belongs; optional fields of the wrong type;
    // customHeadData strings the decoder refuses. It must accept: explicit nulls for optional
    // fields, unknown keys (matching is case-sensitive, so "Pose" is just an unknown key) and any
    // text for outfit and character.
    const Case cases[] = {
        { R"({})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":null})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":"0"})", false },
        { R"({"outfit":3,"shirtText":"","leftRotation":0,"rightRotation":0})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"pose":"dance"})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"pose":"FreeArms"})",
            false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"pose":3})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"uses3D":"true"})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"bodyWidth":true})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"customHeadData":"@@"})",
            false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"customHeadData":"QUI"})",
            false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"stature":"Tall"})", false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"skinTone":"olive"})",
            false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"character":["tuvo"]})",
            false },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0})", true },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"pose":null,"uses3D":null})",
            true },
        { R"({"outfit":"white","shirtText":"","leftRotation":0,"rightRotation":0,"Pose":"dance","extra":{}})",
            true },
        { R"({"outfit":"xyz","shirtText":"","leftRotation":0,"rightRotation":0,"character":"nobody"})",
            true },
    };
    for (const Case& c : cases) {
        const auto style = TuvoMascotStyle::fromJson(jsonObject(c.json));
        EXPECT_EQ(style.has_value(), c.decodes) << c.json;
    }
}

TEST(TuvoMascotStyle, MinimalObjectLeavesEveryOptionalFieldAbsent)
{
    // A null pose decodes as an absent pose, the same as leaving the key out. The result therefore
    // equals a default style with only the rotations changed.
    const auto style = TuvoMascotStyle::fromJson(
        jsonObject(R"({"outfit":"white","shirtText":"","leftRotation":4,"rightRotation":-2.5,"pose":null})"));
    ASSERT_TRUE(style.has_value());
    TuvoMascotStyle expected;
    expected.leftRotation = 4;
    expected.rightRotation = -2.5;
    EXPECT_EQ(*style, expected);
    EXPECT_FALSE(style->pose.has_value());
}

TEST(TuvoMascotStyle, ReadsEveryRawValueOfItsEnumerations)
{
    for (TuvoMascotPose pose : allCases<TuvoMascotPose>()) {
        // Starting from the default encoding supplies the four required keys, so only pose differs
        // between iterations. toRaw and fromJson must agree on every raw name.
        QJsonObject object = TuvoMascotStyle().toJson();
        object.insert("pose", toRaw(pose));
        EXPECT_EQ(TuvoMascotStyle::fromJson(object)->pose, pose);
    }
    // These checks fix the order of allCases: crossedArms is the seventh of nine poses, deep is
    // the last skin tone, athletic the fifth build, petite the first stature and full the third
    // chest profile. The factor tables below are matched by the same indices, so reordering an
    // enumeration breaks both.
    EXPECT_EQ(allCases<TuvoMascotPose>().size(), 9u);
    EXPECT_EQ(toRaw(allCases<TuvoMascotPose>()[6]), "crossedArms");
    EXPECT_EQ(toRaw(allCases<TuvoSkinTone>().back()), "deep");
    EXPECT_EQ(toRaw(allCases<TuvoBodyBuild>()[4]), "athletic");
    EXPECT_EQ(toRaw(allCases<TuvoBodyStature>()[0]), "petite");
    EXPECT_EQ(toRaw(allCases<TuvoChestProfile>()[2]), "full");
    EXPECT_EQ(fromRaw<TuvoBodyBuild>("balanced"), TuvoBodyBuild::balanced);
    // fromRaw compares case-sensitively and returns nullopt when no name matches.
    EXPECT_EQ(fromRaw<TuvoBodyBuild>("Balanced"), std::nullopt);
}

TEST(TuvoMascotStyle, NonFiniteNumbersCannotBeEncoded)
{
    TuvoMascotStyle style;
    // toJson still builds an object holding infinity or NaN. It is encodePretty that refuses it,
    // and encoding works again once every number is finite.
    style.rightRotation = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(Json::encodePretty(style.toJson()).has_value());
    style.rightRotation = 0;
    style.bodyWidth = std::nan("");
    EXPECT_FALSE(Json::encodePretty(style.toJson()).has_value());
    style.bodyWidth = 1;
    EXPECT_TRUE(Json::encodePretty(style.toJson()).has_value());
}

TEST(TuvoMascotStyle, ClampsBodyWidthAndScalesByTheTables)
{
    struct Case {
        std::optional<double> width;
        double clamped;
    };
    // clampedBodyWidth gives 1.0 for an absent width and for any non-finite width. Otherwise it
    // clamps to [0.75, 1.4]: 0.5 becomes 0.75, 2.0 becomes 1.4, and 1.2 stays 1.2.
    const Case cases[] = {
        { std::nullopt, 1.0 },
        { std::nan(""), 1.0 },
        { std::numeric_limits<double>::infinity(), 1.0 },
        { -std::numeric_limits<double>::infinity(), 1.0 },
        { 0.5, 0.75 },
        { 2.0, 1.4 },
        { 1.2, 1.2 },
        { 0.75, 0.75 },
    };
    for (const Case& c : cases) {
        TuvoMascotStyle style;
        style.bodyWidth = c.width;
        EXPECT_DOUBLE_EQ(style.clampedBodyWidth(), c.clamped) << c.width.value_or(-1);
    }

    TuvoMascotStyle wide;
    wide.bodyWidth = 2.0;
    wide.bodyBuild = TuvoBodyBuild::broad;
    wide.chestProfile = TuvoChestProfile::full;
    // bodyScale is the clamped width times the build factor times the chest factor. Here that is
    // 1.4 (2.0 clamped) × 1.14 (broad) × 1.12 (full). With nothing set, every part counts as 1.0.
    EXPECT_DOUBLE_EQ(wide.bodyScale(), 1.4 * 1.14 * 1.12);
    EXPECT_DOUBLE_EQ(TuvoMascotStyle().bodyScale(), 1.0);
    EXPECT_DOUBLE_EQ(TuvoMascotStyle().statureScale(), 1.0);

    // The factors are indexed by allCases order: broad is index 3 at 1.14, as the product above
    // also needs, and athletic is index 4 at 1.05.
    const double builds[] = { 0.9, 1.0, 1.08, 1.14, 1.05 };
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(bodyBuildFactor(allCases<TuvoBodyBuild>()[i]), builds[i]);
    const double chests[] = { 0.92, 1.0, 1.12 };
    // Statures are indexed the same way; petite, at index 0, scales by 0.9.
    const double statures[] = { 0.9, 1.0, 1.1 };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(chestProfileFactor(allCases<TuvoChestProfile>()[i]), chests[i]);
        TuvoMascotStyle style;
        style.stature = allCases<TuvoBodyStature>()[i];
        EXPECT_DOUBLE_EQ(style.statureScale(), statures[i]);
    }
}

TEST(TuvoMascotStyle, SkinColourFollowsToneThenCharacter)
{
    // Reads float components and checks them to within 1e-4, because QColor stores its components
    // at limited precision. Alpha must be exactly opaque.
    auto components = [](const QColor& c) {
        return std::array { c.redF(), c.greenF(), c.blueF(), c.alphaF() };
    };
    auto expectColour = [&](const QColor& colour, float r, float g, float b) {
        const auto got = components(colour);
        EXPECT_NEAR(got[0], r, 1e-4);
        EXPECT_NEAR(got[1], g, 1e-4);
        EXPECT_NEAR(got[2], b, 1e-4);
        EXPECT_EQ(got[3], 1.0f);
    };
    TuvoMascotStyle style;
    // With no skin tone set, the colour follows the character: the default, "creature" and "dorun"
    // each have their own. Once skinTone is set, it wins over the character.
    expectColour(style.skinColor(), 0.91f, 0.62f, 0.40f);
    style.character = "creature";
    expectColour(style.skinColor(), 0.97f, 0.66f, 0.54f);
    style.character = "dorun";
    expectColour(style.skinColor(), 0.34f, 0.18f, 0.11f);
    style.skinTone = TuvoSkinTone::medium;
    expectColour(style.skinColor(), 0.66f, 0.40f, 0.25f);
    expectColour(skinToneColor(TuvoSkinTone::fair), 0.97f, 0.76f, 0.61f);
    expectColour(skinToneColor(TuvoSkinTone::warm), 0.47f, 0.27f, 0.16f);
    expectColour(skinToneColor(TuvoSkinTone::deep), 0.25f, 0.13f, 0.08f);
}

// The side rules depend on the previous state, so one style is changed step by step instead of
// being rebuilt each time.
TEST(TuvoMascotStyle, SetCharacterAppliesItsSideRules)
{
    TuvoMascotStyle style;
    style.setCharacter("tuvo");
    EXPECT_EQ(style.character, "tuvo");
    EXPECT_FALSE(style.skinTone.has_value());

    style.skinTone = TuvoSkinTone::deep;
    // Switching to "imra" from another character replaces the skin tone with fair.
    style.setCharacter("imra");
    EXPECT_EQ(style.skinTone, TuvoSkinTone::fair);
    style.skinTone = TuvoSkinTone::deep;
    // Choosing the character that is already selected changes nothing, so the deep tone set just
    // before it stays.
    style.setCharacter("imra");
    EXPECT_EQ(style.skinTone, TuvoSkinTone::deep);
    style.setCharacter("dorun");
    EXPECT_EQ(style.skinTone, TuvoSkinTone::deep);

    TuvoMascotStyle plain;
    // "creature" switches the outfit to "pink" only when the style still has the default white
    // outfit and no shirt text. A shirt text or an outfit of the user's own choice is kept.
    plain.setCharacter("creature");
    EXPECT_EQ(plain.outfit, "pink");

    TuvoMascotStyle lettered;
    lettered.shirtText = "HELLO";
    lettered.setCharacter("creature");
    EXPECT_EQ(lettered.outfit, "white");

    TuvoMascotStyle dressed;
    dressed.outfit = "knit";
    dressed.setCharacter("creature");
    EXPECT_EQ(dressed.outfit, "knit");
}

} // namespace glimplet
