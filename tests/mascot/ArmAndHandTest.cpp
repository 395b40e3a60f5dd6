/*
 * Tests the mascot's arm and hand drawing. Arms are built along the horizontal line y = 100 from x
 * 20, and the tests check their sleeve length, tube outline and painted colours. Hands are checked
 * for their turn angle, wrist placement, mirroring and tinting per character. Pixel checks paint
 * into an image through paintedBox and sample it with colorAt and near.
 */
#include "MascotDrawingSupport.h"
#include "mascot/MascotImages.h"
#include "mascot/TuvoMascotArm.h"
#include "mascot/TuvoMascotHand.h"

#include <gtest/gtest.h>

namespace glimplet {

using testing::colorAt;
using testing::near;
using testing::paintedBox;

namespace {

// The arm's three points lie on y = 100: a start at x 20, a middle point halfway along, and an end
// at x 20 + length. The skin tone is fixed at medium, so painted colours can be compared with
// style.skinColor().
TuvoMascotArm straightArm(const char* outfit, double length, double scale = 1)
{
    TuvoMascotStyle style;
    style.outfit = QString::fromLatin1(outfit);
    style.skinTone = TuvoSkinTone::medium;
    return { { 20, 100 }, { 20 + length / 2, 100 }, { 20 + length, 100 }, scale, style };
}

} // namespace

TEST(TuvoMascotArm, SleeveFractionsByCoverage)
{
    // A short sleeve covers 27 points, at most 80 % of a short arm; a long one stops 5 points before the
    // wrist.
    EXPECT_NEAR(straightArm("white", 100).sleeveFraction(), 0.27, 1e-9);
    EXPECT_NEAR(straightArm("white", 100, 2).sleeveFraction(), 0.54, 1e-9);
    EXPECT_NEAR(straightArm("white", 20).sleeveFraction(), 0.8, 1e-9);
    EXPECT_NEAR(straightArm("knit", 100).sleeveFraction(), 0.95, 1e-9);
    EXPECT_NEAR(straightArm("knit", 100, 2).sleeveFraction(), 0.90, 1e-9);
    EXPECT_NEAR(straightArm("knit", 4).sleeveFraction(), 0, 1e-9);

    // A zero-length arm still yields the full 131-point outline, with every point on nearly the
    // same x.
    TuvoMascotArm still = straightArm("knit", 0);
    EXPECT_EQ(still.curveLength(), 0);
    EXPECT_EQ(still.sleeveFraction(), 0);
    const QPolygonF collapsed = still.outline(0);
    EXPECT_EQ(collapsed.size(), 131);
    EXPECT_LT(collapsed.boundingRect().width(), 0.01);
    // Drawing a collapsed arm must not fail.
    paintedBox([&](QPainter& painter) { still.paint(painter); });
}

TEST(TuvoMascotArm, TubeTapersToTheWristAndIsNarrowerForPink)
{
    // Points 0–64 run along the lower side from the shoulder to the wrist, and 65–130 run back
    // along the upper side. The half width is 10 at the base and 7 at the wrist.
    const QPolygonF tube = straightArm("white", 128).outline(0);
    ASSERT_EQ(tube.size(), 131);
    // The normal (-y', x') of a rightward curve points down on screen: that side comes first.
    EXPECT_NEAR(tube[0].y(), 100 + 10, 1e-9);
    EXPECT_NEAR(tube[130].y(), 100 + 10, 1e-9);
    EXPECT_NEAR(tube[41].y(), 100 + 10, 1e-9); // t = 0.64, still full width
    EXPECT_NEAR(tube[64].y(), 100 + 7, 1e-9);
    EXPECT_NEAR(tube[65].y(), 100 - 7, 1e-9);
    // Pink starts 8.5 wide per side instead of 10. At scale 2 with outline(1.3), the base half
    // width is 2 × 8.7.
    EXPECT_NEAR(straightArm("pink", 128).outline(0)[0].y(), 100 + 8.5, 1e-9);
    EXPECT_NEAR(straightArm("white", 128, 2).outline(1.3)[0].y(), 100 + 2 * 8.7, 1e-9);
}

TEST(TuvoMascotArm, SleevesCoverTheirShareOfTheArm)
{
    const auto paint
        = [](const TuvoMascotArm& arm) { return paintedBox([&](QPainter& painter) { arm.paint(painter); }); };
    const TuvoMascotArm bare = straightArm("tank", 120);
    const TuvoMascotArm shortSleeve = straightArm("sport-tee", 120);
    const TuvoMascotArm longSleeve = straightArm("knit", 120);
    const QColor skin = bare.style.skinColor();

    // Both x 30 near the shoulder and x 130 near the wrist (the arm ends at 140) show bare skin.
    const QImage tank = paint(bare);
    EXPECT_TRUE(near(colorAt(tank, { 30, 100 }), skin));
    EXPECT_TRUE(near(colorAt(tank, { 130, 100 }), skin));
    // Dark rim around the skin.
    EXPECT_TRUE(near(colorAt(tank, { 80, 109.6 }), QColor::fromRgbF(0.13, 0.11, 0.09), 30));

    // A short sleeve covers 27 of the 120 points, so x 20–47: x 35 is fabric and x 80 is skin.
    const QImage tee = paint(shortSleeve);
    EXPECT_TRUE(near(colorAt(tee, { 35, 100 }), shortSleeve.style.garmentColor(), 40));
    EXPECT_TRUE(near(colorAt(tee, { 80, 100 }), skin));

    // A long sleeve covers 120 − 5 points, ending at x 135, so x 110 lies under it. The centre
    // line trimmed to the sleeve fraction also ends at 135.
    const QImage knit = paint(longSleeve);
    EXPECT_TRUE(near(colorAt(knit, { 110, 100 }), longSleeve.style.garmentColor(), 40));
    const QPainterPath sleeve = longSleeve.trimmedCentreLine(0, longSleeve.sleeveFraction());
    EXPECT_NEAR(sleeve.currentPosition().x(), 140 - 5, 0.01);
}

TEST(TuvoMascotHand, TurnsAlongTheArmWithTheWristOnTheEnd)
{
    // The values are positional: the point (100, 100), the control (100, 50) above it, scale 2,
    // not mirrored, rotation 0, the "point" gesture, the "tuvo" character, and not flipped.
    TuvoMascotHand hand { { 100, 100 }, { 100, 50 }, 2, false, 0, "point", "tuvo", false };
    // The arm comes down: the hand turns half a circle and points down.
    EXPECT_NEAR(hand.angleDegrees(), 180, 1e-9);
    // The point 26 × scale below the picture's centre is the wrist.
    const QPointF wrist = hand.transform().map(QPointF(0, 26 * 2));
    EXPECT_NEAR(wrist.x(), 100, 1e-9);
    EXPECT_NEAR(wrist.y(), 100, 1e-9);

    // With the control to the left the base angle is 90, and a rotation of 30 is subtracted to
    // give 60.
    hand.control = { 50, 100 };
    hand.rotation = 30;
    EXPECT_NEAR(hand.angleDegrees(), 90 - 30, 1e-9);

    TuvoMascotHand thumb = hand;
    thumb.gesture = "thumbsdown";
    thumb.rotation = 10;
    // For thumb gestures the arm's direction no longer counts: thumbsdown gives 180 − rotation and
    // thumbsup gives 0 − rotation.
    EXPECT_NEAR(thumb.angleDegrees(), 170, 1e-9);
    thumb.gesture = "thumbsup";
    EXPECT_NEAR(thumb.angleDegrees(), -10, 1e-9);
    // For the "tuvo" character the tinted picture is the stored thumbs-up image itself.
    EXPECT_EQ(thumb.tintedImage(), mascotImage("hand-thumbsup"));
}

TEST(TuvoMascotHand, MirrorsWhenExactlyOneOfMirroredAndFlipped)
{
    const auto mirrors = [](bool mirrored, bool flipped) {
        TuvoMascotHand hand { { 0, 0 }, { 0, -10 }, 1, mirrored, 0, "open", "tuvo", flipped };
        // A negative determinant means the transform reverses orientation, so the picture is drawn
        // mirrored. The cases show this holds for exactly one of the two flags being set.
        return hand.transform().determinant() < 0;
    };
    EXPECT_FALSE(mirrors(false, false));
    EXPECT_TRUE(mirrors(true, false));
    EXPECT_TRUE(mirrors(false, true));
    EXPECT_FALSE(mirrors(true, true));

    // The thumb's offset is mirrored with the picture.
    TuvoMascotHand thumb { { 0, 0 }, { 0, 0 }, 1, false, 0, "thumbsup", "tuvo", false };
    // The thumbs-up picture's origin lands 2 points left of the hand's point, and 2 points right
    // when mirrored.
    EXPECT_NEAR(thumb.transform().map(QPointF(0, 0)).x(), -2, 1e-9);
    thumb.mirrored = true;
    EXPECT_NEAR(thumb.transform().map(QPointF(0, 0)).x(), 2, 1e-9);
}

TEST(TuvoMascotHand, TintsForTheDarkAndTheCreatureCharacters)
{
    const QImage plain = TuvoMascotHand { {}, {}, 1, false, 0, "open", "tuvo", false }.tintedImage();
    const QImage dorun = TuvoMascotHand { {}, {}, 1, false, 0, "open", "dorun", false }.tintedImage();
    const QImage imp = TuvoMascotHand { {}, {}, 1, false, 0, "open", "creature", false }.tintedImage();
    ASSERT_FALSE(plain.isNull());
    ASSERT_EQ(dorun.size(), plain.size());
    // The palm is sampled at the horizontal middle, two-thirds of the way down the picture.
    const QPoint palm(plain.width() / 2, plain.height() * 2 / 3);
    const QColor skin = plain.pixelColor(palm);
    const QColor dark = dorun.pixelColor(palm);
    // For "dorun", each channel is scaled by its own factor (0.58, 0.38, 0.30) and alpha is left
    // unchanged.
    EXPECT_NEAR(dark.redF(), skin.redF() * 0.58, 0.01);
    EXPECT_NEAR(dark.greenF(), skin.greenF() * 0.38, 0.01);
    EXPECT_NEAR(dark.blueF(), skin.blueF() * 0.30, 0.01);
    EXPECT_EQ(dark.alpha(), skin.alpha());
    const QColor turned = imp.pixelColor(palm);
    // The "creature" tint changes the colour but keeps its hue within 0.1.
    EXPECT_NE(turned, skin);
    EXPECT_NEAR(turned.hslHueF(), skin.hslHueF(), 0.1);
}

} // namespace glimplet
