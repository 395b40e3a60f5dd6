/*
 * Checks the value types behind an image's look: the screenshot shadow, the image adjustments,
 * layer colours and colour stops, and the raw names of the look enumerations. The shadow reads
 * leniently, keeping the default of any missing or null key, yet still fails on a key of the wrong
 * type or an unknown name. Image adjustments need six base keys and treat the blur shape keys as
 * optional. Enumeration raw values are matched exactly and listed in a fixed case order.
 */
#include "editor/model/BackgroundMode.h"
#include "editor/model/GradientKind.h"
#include "editor/model/ImageAdjustments.h"
#include "editor/model/ScreenshotShadow.h"
#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace glimplet {

TEST(ScreenshotShadow, MissingOrNullKeysKeepTheirDefaults)
{
    // An empty object reads successfully and equals a default-constructed shadow, so each field
    // checked below is a default.
    const auto empty = ScreenshotShadow::fromJson(jsonObject("{}"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, ScreenshotShadow());
    EXPECT_FALSE(empty->isEnabled);
    EXPECT_EQ(empty->style, ShadowStyle::solid);
    EXPECT_EQ(empty->color, (LayerColor { 0.04, 0.04, 0.05, 1 }));
    EXPECT_EQ(empty->opacity, 0.7);
    EXPECT_EQ(empty->radius, 45);
    EXPECT_EQ(empty->spread, 0);
    EXPECT_EQ(empty->offsetX, 0);
    EXPECT_EQ(empty->offsetY, 8);
    ASSERT_EQ(empty->gradientStops.size(), 3);
    EXPECT_EQ(empty->gradientStops[1].color, (LayerColor { 1, 0.3, 0.5, 1 }));
    EXPECT_EQ(empty->gradientStops[1].location, 0.5);
    // The default stops are made once per run: a second read has the same identifiers.
    EXPECT_EQ(*ScreenshotShadow::fromJson(jsonObject("{}")), *empty);

    // A null radius keeps the default instead of failing, so only isEnabled differs from a default
    // shadow.
    const auto enabled = ScreenshotShadow::fromJson(jsonObject(R"({"isEnabled":true,"radius":null})"));
    ScreenshotShadow expected;
    expected.isEnabled = true;
    EXPECT_EQ(enabled, expected);

    // An empty array is taken as given and not replaced by the default stops; only null or a
    // missing key gives the defaults.
    const auto noStops = ScreenshotShadow::fromJson(jsonObject(R"({"gradientStops":[]})"));
    ASSERT_TRUE(noStops.has_value());
    EXPECT_TRUE(noStops->gradientStops.isEmpty());
    const auto nullStops = ScreenshotShadow::fromJson(jsonObject(R"({"gradientStops":null})"));
    EXPECT_EQ(nullStops->gradientStops, ScreenshotShadow::defaultGradientStops());
}

TEST(ScreenshotShadow, FailsOnWrongTypesAndUnknownStyles)
{
    // Each sample has one bad key: an unknown style, a style in the wrong case, a number as a
    // string, a number for a boolean, a colour without alpha, stops as an object rather than an
    // array, and a stop whose id is not a uuid.
    for (const char* json :
        { R"({"style":"Glow"})", R"({"style":"solid"})", R"({"radius":"45"})", R"({"isEnabled":1})",
            R"({"color":{"red":1,"green":1,"blue":1}})", R"({"gradientStops":{}})",
            R"({"gradientStops":[{"id":"nope","color":{"red":1,"green":1,"blue":1,"alpha":1},"location":0}]})" })
        EXPECT_FALSE(ScreenshotShadow::fromJson(jsonObject(json)).has_value()) << json;
    // The exact raw name Gradient reads as the gradient style.
    EXPECT_EQ(
        ScreenshotShadow::fromJson(jsonObject(R"({"style":"Gradient"})"))->style, ShadowStyle::gradient);
}

TEST(ScreenshotShadow, WritesAllNineKeys)
{
    // QJsonObject lists its keys in sorted order, so the nine keys appear alphabetically, not in
    // field order.
    EXPECT_EQ(ScreenshotShadow().toJson().keys(),
        (QStringList { "color", "gradientStops", "isEnabled", "offsetX", "offsetY", "opacity", "radius",
            "spread", "style" }));
}

TEST(ImageAdjustments, BlurShapeKeysAreOptionalTheRestRequired)
{
    // Six base keys at neutral values read as the identity adjustments, and writing them back
    // emits just those six keys, with no blur shape keys.
    const auto minimal = ImageAdjustments::fromJson(
        jsonObject(R"({"brightness":0,"contrast":1,"saturation":1,"warmth":0,"blur":0,"vignette":0})"));
    EXPECT_EQ(minimal, ImageAdjustments::identity());
    EXPECT_EQ(minimal->toJson().keys(),
        (QStringList { "blur", "brightness", "contrast", "saturation", "vignette", "warmth" }));

    // Dropping vignette, one of the six base keys, fails the read.
    EXPECT_FALSE(ImageAdjustments::fromJson(
        jsonObject(R"({"brightness":0,"contrast":1,"saturation":1,"warmth":0,"blur":0})"))
                     .has_value());

    // Setting each blur shape key away from its default checks that every one is written and read
    // back.
    ImageAdjustments tilted;
    tilted.blur = 12;
    tilted.blurStyle = ImageBlurStyle::tilt;
    tilted.blurCenter = QPointF(0.25, 0.75);
    tilted.blurFocus = 0.5;
    tilted.blurAngle = -30;
    EXPECT_EQ(ImageAdjustments::fromJson(tilted.toJson()), tilted);

    // A one-number centre and a lower-case style name each fail even though all other keys are
    // valid.
    QJsonObject badCenter = tilted.toJson();
    badCenter["blurCenter"] = QJsonArray { 0.5 };
    EXPECT_FALSE(ImageAdjustments::fromJson(badCenter).has_value());
    QJsonObject badStyle = tilted.toJson();
    badStyle["blurStyle"] = "tilt";
    EXPECT_FALSE(ImageAdjustments::fromJson(badStyle).has_value());
}

TEST(LayerColor, RequiresAllFourComponentsAndComparesThemAll)
{
    // alpha is required like the other three components and null counts as missing, while an
    // unknown extra key such as name is ignored.
    EXPECT_FALSE(LayerColor::fromJson(jsonObject(R"({"red":1,"green":0,"blue":0})")).has_value());
    EXPECT_FALSE(
        LayerColor::fromJson(jsonObject(R"({"red":1,"green":0,"blue":0,"alpha":null})")).has_value());
    EXPECT_EQ(LayerColor::fromJson(jsonObject(R"({"red":1,"green":0,"blue":0,"alpha":0.5,"name":"x"})")),
        (LayerColor { 1, 0, 0, 0.5 }));
    EXPECT_NE((LayerColor { 1, 0, 0, 0.5 }), (LayerColor { 1, 0, 0, 0.4 }));

    // Two stops that differ only in id are unequal, so the id is part of a stop's equality.
    ColorStop a { QUuid::createUuid(), { 1, 0, 0, 1 }, 0.5 };
    ColorStop b = a;
    b.id = QUuid::createUuid();
    EXPECT_NE(a, b);
}

TEST(LayerColor, TakesPickedColoursAndFallsBackToBlack)
{
    // An invalid QColor becomes opaque black.
    EXPECT_EQ(LayerColor::fromColor(QColor()), (LayerColor { 0, 0, 0, 1 }));
    // QColor keeps 16 bits per component.
    const LayerColor picked = LayerColor::fromColor(QColor::fromRgbF(1, 0, 0.5f, 0.25f));
    EXPECT_EQ(picked.red, 1);
    EXPECT_EQ(picked.green, 0);
    // Fractions pass through QColor's 16-bit storage and come back only close, so blue and alpha
    // are compared within a tolerance while 0 and 1 are exact.
    EXPECT_NEAR(picked.blue, 0.5, 1e-4);
    EXPECT_NEAR(picked.alpha, 0.25, 1e-4);
    // Zero saturation in HSV gives a grey whose components are all the same value.
    const LayerColor grey = LayerColor::fromColor(QColor::fromHsvF(0, 0, 0.5f));
    EXPECT_NEAR(grey.red, 0.5, 1e-4);
    EXPECT_EQ(grey.red, grey.blue);
}

TEST(LookEnumerations, ReadOnlyTheExactRawValues)
{
    // Raw names are not the case names: Clear is transparent and Color is solid.
    EXPECT_EQ(fromRaw<BackgroundMode>("Clear"), BackgroundMode::transparent);
    EXPECT_EQ(fromRaw<BackgroundMode>("Color"), BackgroundMode::solid);
    // Another capitalisation, a case name, a leading space or the empty string each read as no
    // value.
    for (const char* wrong : { "clear", "COLOR", "solid", "transparent", " Clear", "" })
        EXPECT_EQ(fromRaw<BackgroundMode>(wrong), std::nullopt) << wrong;
    QStringList raws;
    // allCases gives the cases in a fixed order, which this expected list and the indexed checks
    // below depend on.
    for (BackgroundMode mode : allCases<BackgroundMode>())
        raws.append(toRaw(mode));
    EXPECT_EQ(raws, (QStringList { "Wallpaper", "Gradient", "Color", "Image", "Clear" }));
    EXPECT_EQ(toRaw(allCases<GradientKind>()[2]), "Angular");
    EXPECT_EQ(toRaw(allCases<ImageBlurStyle>()[0]), "Uniform");
    EXPECT_EQ(toRaw(allCases<ShadowStyle>()[1]), "Gradient");
}

} // namespace glimplet
