/*
 * Paints the simple MascotGarment and the detailed ReferenceGarment for single outfits into images
 * through paintedBox, then samples fixed points. The checks cover fill colour, whether fabric is
 * present (coverage), buttons, sleeves, hems and skin showing through. Points are in the garment's
 * own drawing coordinates, and only the outfit, plus the skin tone in some tests, is set on the
 * style.
 */
#include "MascotDrawingSupport.h"
#include "mascot/MascotGarment.h"
#include "mascot/ReferenceGarment.h"

#include <gtest/gtest.h>

namespace glimplet {

using testing::colorAt;
using testing::near;
using testing::paintedBox;

namespace {

// Only the outfit is set; every other style field keeps its default.
TuvoMascotStyle dressedIn(const char* outfit)
{
    TuvoMascotStyle style;
    style.outfit = QString::fromLatin1(outfit);
    return style;
}

QImage basic(const char* outfit)
{
    return paintedBox([&](QPainter& painter) { MascotGarment { dressedIn(outfit) }.paint(painter); });
}

QImage detailed(const char* outfit)
{
    return paintedBox([&](QPainter& painter) { ReferenceGarment { dressedIn(outfit) }.paint(painter); });
}

bool covered(const QImage& image, QPointF point)
{
    // A pixel counts as covered when its alpha is above 200, so pale anti-aliased edges do not
    // count.
    return colorAt(image, point).alpha() > 200;
}

} // namespace

TEST(MascotGarment, SilhouettesByOutfit)
{
    const QImage white = basic("white");
    const QImage tank = basic("tank");
    const QImage vest = basic("vest");
    const QColor offWhite = dressedIn("white").garmentColor();

    // At (60, 180), on the body, the T-shirt and the tank each show their own garment colour.
    EXPECT_TRUE(near(colorAt(white, { 60, 180 }), offWhite));
    EXPECT_TRUE(near(colorAt(tank, { 60, 180 }), dressedIn("tank").garmentColor()));
    // Sleeve stubs on the T-shirt, armholes on the tank and vest.
    EXPECT_TRUE(covered(white, { 24, 145 }));
    EXPECT_FALSE(covered(tank, { 24, 145 }));
    EXPECT_FALSE(covered(vest, { 136, 145 }));
    // The vest's deep V and short hem.
    EXPECT_TRUE(covered(white, { 80, 135 }));
    EXPECT_TRUE(covered(tank, { 80, 135 }));
    EXPECT_FALSE(covered(vest, { 80, 135 }));
    // The T-shirt still covers y 236, while the vest already stops before 232.
    EXPECT_TRUE(covered(white, { 80, 236 }));
    EXPECT_FALSE(covered(vest, { 80, 232 }));
}

TEST(MascotGarment, ButtonsAndPlacketsOnShirtAndVest)
{
    const QImage vest = basic("vest");
    const QImage shirt = basic("shirt");
    const QColor ivory = dressedIn("vest").garmentColor();
    // Four vest buttons from 154 in steps of 18; none at 226.
    // Probed beside the placket line, inside each button.
    for (double y : { 154.0, 172.0, 190.0, 208.0 }) {
        EXPECT_FALSE(near(colorAt(vest, { 78.6, y + 1.5 }), ivory, 20)) << y;
        EXPECT_TRUE(near(colorAt(vest, { 78.6, y + 9 }), ivory, 20)) << y;
    }
    EXPECT_FALSE(near(colorAt(shirt, { 78.6, 137 + 1.5 }), dressedIn("shirt").garmentColor(), 20));
}

TEST(ReferenceGarment, DressesHangBelowTheBoxAndCropsShowTheMidriff)
{
    const QImage rib = detailed("rib-dress");
    // The rib dress reaches y 295, while the leather outfit leaves y 250 empty.
    EXPECT_TRUE(covered(rib, { 80, 295 }));
    EXPECT_FALSE(covered(detailed("leather"), { 80, 250 }));
    // Skirt folds at 293 stay visible on the lace dress.
    EXPECT_TRUE(covered(detailed("lace-dress"), { 30, 294 }));

    TuvoMascotStyle crop = dressedIn("crop-shirt");
    crop.skinTone = TuvoSkinTone::deep;
    const QImage cropped = paintedBox([&](QPainter& painter) { ReferenceGarment { crop }.paint(painter); });
    // With the deep skin tone, y 195 shows skin and y 225 shows a colour of (0.19, 0.27, 0.36).
    // Nothing is painted at 245.
    EXPECT_TRUE(near(colorAt(cropped, { 60, 195 }), crop.skinColor()));
    EXPECT_TRUE(near(colorAt(cropped, { 60, 225 }), QColor::fromRgbF(0.19, 0.27, 0.36)));
    EXPECT_FALSE(covered(detailed("crop-shirt"), { 80, 245 }));
}

TEST(ReferenceGarment, SleevesFollowTheCoverageAndDetailsStayInsideTheSilhouette)
{
    // The sport tee covers the shoulder point (22, 146), and the racer leaves it bare.
    EXPECT_TRUE(covered(detailed("sport-tee"), { 22, 146 }));
    EXPECT_FALSE(covered(detailed("racer"), { 22, 146 }));

    // Bare shoulders recolour the garment only where it exists.
    TuvoMascotStyle tank = dressedIn("athletic-tank");
    tank.skinTone = TuvoSkinTone::fair;
    const QImage shoulders = paintedBox([&](QPainter& painter) { ReferenceGarment { tank }.paint(painter); });
    // With the fair tone the shoulder at (42, 135) is painted in skin colour, while (28, 150),
    // outside the garment, stays uncovered.
    EXPECT_TRUE(near(colorAt(shoulders, { 42, 135 }), tank.skinColor(), 10));
    EXPECT_FALSE(covered(shoulders, { 28, 150 }));

    // Lapels of the orange jacket open onto the light-blue inner top.
    const QImage jacket = detailed("orange-jacket");
    // (72, 200) lies between the lapels and is bluer than it is red; (45, 200), on a lapel, shows
    // the jacket's garment colour.
    const QColor inner = colorAt(jacket, { 72, 200 });
    EXPECT_GT(inner.blue(), inner.red());
    EXPECT_TRUE(near(colorAt(jacket, { 45, 200 }), dressedIn("orange-jacket").garmentColor(), 12));
}

} // namespace glimplet
