/*
 * Checks sticker pack artwork on a 320-point canvas: where an accent goes and how much the sticker
 * shrinks to make room for it, where a dragged accent may go, the badge and shirt-text frames for
 * a shirt area, drawn areas and their minimum size, accent symbols, what render draws, the
 * transparency grid and the mascot's shoulders. Expected values are written as sums and fractions
 * of 320 where the layout produces them that way.
 */
#include "stickers/packs/StickerPackArtwork.h"

#include "StickerExpectations.h"
#include "stickers/packs/MascotStickerArtwork.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

// A 320 canvas, transparent except for an opaque green block from (100, 100) to (220, 300), which
// the render tests look for at its place.
QImage solidSticker()
{
    QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(100, 100, 120, 200), QColor(40, 160, 90));
    return image;
}

} // namespace

TEST(StickerPackArtwork, AccentPlaceAndFitFactor)
{
    struct Case {
        const char* what;
        QString accent;
        std::optional<QRectF> face;
        std::optional<QPointF> moved;
        bool drawing;
        QPointF centre;
        double fit;
    };
    // Content from 100 to 220 across and 60 to 300 down; each case sets the face, accent, moved
    // place and drawing mode, then checks the accent centre and the fit factor.
    const QRectF content(100, 60, 120, 240);
    // Worked: the moved heart's normalised place (0.5, 0.05) times 320 gives the centre (160, 16);
    // with no accent, or in drawing mode, the fit factor stays 1 while a centre is still computed.
    const Case cases[] = {
        { "head top at 40 with a crown", "crown", QRectF(120, 40, 80, 80), std::nullopt, false, { 160, 6 },
            0.925 },
        { "no accent: no shrinking", "none", QRectF(120, 40, 80, 80), std::nullopt, false, { 160, 6 }, 1 },
        { "moved near the top", "heart", std::nullopt, QPointF(0.5, 0.05), false, { 160, 16 }, 306.0 / 320 },
        { "drawing mode hides the accent", "crown", QRectF(120, 40, 80, 80), std::nullopt, true, { 160, 6 },
            1 },
        { "no face: above the content", "idea", std::nullopt, std::nullopt, false, { 160, 26 }, 316.0 / 320 },
        { "low accent: no shrinking", "idea", QRectF(120, 100, 80, 80), std::nullopt, false, { 160, 66 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StickerPackArtwork artwork;
        artwork.contentBounds = content;
        artwork.faceBounds = c.face;
        artwork.accent = c.accent;
        artwork.accentPosition = c.moved;
        artwork.settingShirtArea = c.drawing;
        expectPoint(artwork.accentCentre(), c.centre);
        EXPECT_NEAR(artwork.fitFactor(), c.fit, 1e-12);
    }
}

TEST(StickerPackArtwork, AccentDragStaysNearTheContent)
{
    const QRectF content(100, 60, 120, 240);
    // Region: x 82 … 238, y 25 … 25 + 91.2.
    expectPoint(StickerPackArtwork::accentDragPosition(content, { 160, -500 }), { 160 / 320.0, 25 / 320.0 });
    // Left of the region, x clamps to 82.
    expectPoint(StickerPackArtwork::accentDragPosition(content, { 0, 50 }), { 82 / 320.0, 50 / 320.0 });
    // Past the far corner both coordinates clamp: x to 238 and y to 25 + 91.2 = 116.2.
    expectPoint(
        StickerPackArtwork::accentDragPosition(content, { 900, 900 }), { 238 / 320.0, 116.2 / 320.0 });
    // Content at the top edge: the region starts at 0, and is at least 60 points high.
    expectRect(StickerPackArtwork::accentDragRegion({ 10, 20, 50, 100 }), { -8, 0, 86, 60 });
}

TEST(StickerPackArtwork, BadgeAndShirtTextFollowTheShirtArea)
{
    // For a 100 × 60 area the badge is 24 across, centred 18 in from the right edge and 15 down
    // from the top.
    const StickerPackArtwork::Badge small = StickerPackArtwork::badgeLayout({ 50, 100, 100, 60 });
    EXPECT_DOUBLE_EQ(small.diameter, 24);
    expectPoint(small.centre, { 150 - 18, 100 + 15 });
    // The text frame sits 4 in from each side and is 24 high.
    expectRect(StickerPackArtwork::shirtTextFrame({ 50, 100, 100, 60 }), { 54, 143.2 - 12, 92, 24 });
    // The 200 × 200 area gives a 30-point badge, still centred 18 from the top-right corner.
    const StickerPackArtwork::Badge large = StickerPackArtwork::badgeLayout({ 0, 0, 200, 200 });
    EXPECT_DOUBLE_EQ(large.diameter, 30);
    expectPoint(large.centre, { 182, 18 });
    // A degenerate area still gives a frame of at least one point.
    expectRect(StickerPackArtwork::shirtTextFrame({ 10, 10, 4, 0 }), { 11.5, 9.5, 1, 1 });
}

TEST(StickerPackArtwork, DrawnShirtAreasAreClampedAndNeedTwentyFourPoints)
{
    // Corners beyond the 320 canvas clamp to it, giving x 300 to 320 and y 0 to 10.
    expectRect(StickerPackArtwork::drawnRectangle({ 300, 10 }, { 400, -20 }), { 300, 0, 20, 10 });
    // Corners given in reverse order still give a rectangle of positive size.
    expectRect(StickerPackArtwork::drawnRectangle({ 50, 60 }, { 20, 10 }), { 20, 10, 30, 50 });
    // Both sides must be at least 24; 23.9 fails.
    EXPECT_FALSE(StickerPackArtwork::isUsableShirtArea({ 0, 0, 23, 100 }));
    EXPECT_FALSE(StickerPackArtwork::isUsableShirtArea({ 0, 0, 100, 23.9 }));
    EXPECT_TRUE(StickerPackArtwork::isUsableShirtArea({ 0, 0, 24, 24 }));
}

TEST(StickerPackArtwork, AccentSymbols)
{
    // Lookup is exact: Crown with a capital gives no symbol, and neither do halo, cupid or none.
    const std::pair<const char*, std::optional<QString>> cases[]
        = { { "idea", QStringLiteral("lightbulb.fill") }, { "sparkles", QStringLiteral("sparkles") },
              { "heart", QStringLiteral("heart.fill") }, { "crown", QStringLiteral("crown.fill") },
              { "halo", std::nullopt }, { "cupid", std::nullopt }, { "none", std::nullopt },
              { "Crown", std::nullopt } };
    for (const auto& [accent, symbol] : cases)
        EXPECT_EQ(stickerAccentSymbolName(QString::fromLatin1(accent)), symbol) << accent;
}

TEST(StickerPackArtwork, RenderDrawsDecorationsOnlyWhereTheyBelong)
{
    StickerPackArtwork plain;
    plain.image = solidSticker();
    plain.contentBounds = { 100, 100, 120, 200 };
    // Rendered at 640, the 320 artwork is drawn at scale 2, so (320, 400) maps to (160, 200),
    // inside the block.
    const QImage base = plain.render(640);
    ASSERT_EQ(base.size(), QSize(640, 640));
    // Transparent around the sticker, the sticker itself at its place (scale 2).
    EXPECT_EQ(base.pixelColor(10, 10).alpha(), 0);
    EXPECT_EQ(base.pixelColor(320, 400).alpha(), 255);

    // A badge without a shirt area draws nothing.
    StickerPackArtwork badgeOnly = plain;
    badgeOnly.badgeText = QStringLiteral("BEST UX");
    // Without a shirt area, the badge text leaves the render pixel for pixel unchanged.
    EXPECT_EQ(badgeOnly.render(640), base);

    // With an area, the badge circle appears near the area's top-right corner and the grid is never drawn.
    StickerPackArtwork badged = badgeOnly;
    badged.shirtArea = QRectF(110, 150, 100, 60);
    const QImage decorated = badged.render(640);
    // The layout gives the centre in 320 space, so it is doubled to match the 640 render.
    const QPointF badgeCentre = StickerPackArtwork::badgeLayout(*badged.shirtArea).centre * 2;
    EXPECT_NE(decorated.pixelColor(badgeCentre.toPoint()), base.pixelColor(badgeCentre.toPoint()));
    EXPECT_EQ(decorated.pixelColor(10, 10).alpha(), 0);

    // The accent above the head is drawn in the clear space above the sticker.
    StickerPackArtwork crowned = plain;
    // halo has no symbol name yet is still drawn; opaque pixels counted in a box from rows 50 to
    // 79, above the block's top at 100, show it.
    crowned.accent = QStringLiteral("halo");
    const QImage withHalo = crowned.render(320);
    int drawn = 0;
    for (int y = 50; y < 80; ++y)
        for (int x = 130; x < 190; ++x)
            drawn += withHalo.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(drawn, 20);
}

TEST(StickerTransparencyGrid, SixteenBySixteenCellsTopLeftGrey)
{
    QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    paintStickerTransparencyGrid(painter, QSizeF(320, 320));
    painter.end();
    // Cells are 320/16 = 20 wide: (10, 10) lies in cell (0, 0), (30, 10) in cell (1, 0) and (30,
    // 30) in cell (1, 1), so grey and white alternate like a chessboard.
    const QColor grey = image.pixelColor(10, 10);
    const QColor white = image.pixelColor(30, 10);
    EXPECT_EQ(white, QColor(Qt::white));
    EXPECT_LT(grey.red(), 255);
    EXPECT_EQ(image.pixelColor(30, 30), grey);
    EXPECT_EQ(image.pixelColor(310, 310), grey); // cell (15, 15)
    EXPECT_EQ(image.pixelColor(290, 310), white);
}

TEST(MascotStickerArtwork, FlippedStyleSwapsTheShoulders)
{
    MascotStickerArtwork artwork;
    artwork.style.outfit = QStringLiteral("pink");
    // With the pink outfit, the shoulders sit 52 to either side of x 160 and 23 below y 170.
    const auto [left, right] = artwork.shoulders();
    expectPoint(left, { 160 - 52, 170 + 23 });
    expectPoint(right, { 160 + 52, 170 + 23 });
    artwork.style.flipped = true;
    artwork.style.stature = TuvoBodyStature::tall;
    // Flipping swaps left and right, and tall stature scales the vertical offset by 1.1.
    const auto [flippedLeft, flippedRight] = artwork.shoulders();
    expectPoint(flippedLeft, { 160 + 52, 170 + 23 * 1.1 });
    expectPoint(flippedRight, { 160 - 52, 170 + 23 * 1.1 });
    artwork.style.outfit = QStringLiteral("no such outfit");
    artwork.style.flipped.reset();
    artwork.style.stature.reset();
    // An unknown outfit with no flip or stature gives offsets of 55 across and 32 down.
    expectPoint(artwork.shoulders().first, { 160 - 55, 170 + 32 });
}
