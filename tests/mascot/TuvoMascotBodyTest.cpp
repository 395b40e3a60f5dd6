/*
 * Tests TuvoMascotBody, built from a reaction string, a style and a photo source, then rendered at
 * scale 2 so one box unit is two pixels. The shared pixel helpers compare whole images, crops,
 * single points and opaque bounds. The checks cover mirroring with readable shirt text, body
 * stretching, outfit choice, and the order of custom-head sources. Labels and the 3D branch use
 * AvatarStudioRender's static hooks, which the tests reset afterwards, and the render key and
 * cache are tested directly.
 */
#include "mascot/TuvoMascotBody.h"

#include "MascotDrawingSupport.h"
#include "mascot/AvatarStudioRender.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace glimplet {

using testing::colorAt;
using testing::differingPixels;
using testing::near;
using testing::opaqueBounds;

namespace {

// Passes an empty photo source, so a custom head can only come from stored data or the plain
// fallback.
TuvoMascotBody figure(const TuvoMascotStyle& style, const char* reaction = "Happy")
{
    return TuvoMascotBody { QString::fromLatin1(reaction), style, {} };
}

QImage rendered(const TuvoMascotStyle& style, const char* reaction = "Happy")
{
    return figure(style, reaction).render(2);
}

// Encodes a solid 40×40 PNG in the form a stored customHeadData holds.
QByteArray png(const QColor& color)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage solid(const QColor& color)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(TuvoMascotBody, FlippingMirrorsTheFigureButKeepsTheShirtTextReadable)
{
    TuvoMascotStyle style;
    const QImage plain = rendered(style);
    style.flipped = true;
    const QImage flipped = rendered(style);
    // Clipping is not antialiased, so a few edge pixels differ; an unmirrored figure differs by thousands.
    EXPECT_LT(differingPixels(flipped, plain.mirrored(true, false)), 300);
    EXPECT_GT(differingPixels(plain, plain.mirrored(true, false)), 1500);

    // With text, the lettering reads the same way in both, at mirrored places.
    TuvoMascotStyle lettered;
    lettered.shirtText = QStringLiteral("GO");
    const QImage normal = rendered(lettered);
    lettered.flipped = true;
    const QImage mirrored = rendered(lettered);
    // Both rectangles are 58 × 24 box units, spanning x 39–97 and 63–121, mirror images about the
    // centre x = 80, then doubled into pixels.
    const QRect left(2 * (68 - 29), 2 * 176, 2 * 58, 2 * 24);
    const QRect right(2 * (92 - 29), 2 * 176, 2 * 58, 2 * 24);
    const QImage readable = normal.copy(left);
    // The flipped lettering matches the unflipped lettering as it is (under 25 pixels off at
    // tolerance 40) and not its mirror image, so the text stays readable.
    EXPECT_LT(differingPixels(mirrored.copy(right), readable, 40), 25);
    EXPECT_GT(differingPixels(mirrored.copy(right), readable.mirrored(true, false), 40), 60);
}

TEST(TuvoMascotBody, BodyFactorsStretchTheTorsoWhileTheHeadKeepsItsSize)
{
    TuvoMascotStyle regular;
    const QImage base = rendered(regular);
    const QRect baseBounds = opaqueBounds(base);

    TuvoMascotStyle tall = regular;
    tall.stature = TuvoBodyStature::tall;
    const QImage stretched = rendered(tall);
    // The hem sits 120 + 1.1 × (its distance from the centre) down.
    const double baseHem = (baseBounds.bottom() + 1) / 2.0;
    EXPECT_NEAR((opaqueBounds(stretched).bottom() + 1) / 2.0, 120 + 1.1 * (baseHem - 120), 1.0);
    // Above the jaw line the head is unchanged.
    const QRect head(0, 0, 320, 2 * 70);
    EXPECT_LT(differingPixels(stretched.copy(head), base.copy(head)), 20);

    TuvoMascotStyle broad = regular;
    broad.bodyBuild = TuvoBodyBuild::broad;
    broad.bodyWidth = 1.2;
    const QImage wide = rendered(broad);
    EXPECT_LT(differingPixels(wide.copy(head), base.copy(head)), 20);
    // A one-box-unit strip at y = 200 across the torso. The half width is 80 minus its left edge,
    // and broad with width 1.2 must scale it by 1.2 × 1.14 = 1.368, so 40 becomes about 54.7.
    const QRect torso(0, 2 * 200, 320, 2);
    const double halfWidth = 80 - opaqueBounds(base.copy(torso)).left() / 2.0;
    EXPECT_NEAR(80 - opaqueBounds(wide.copy(torso)).left() / 2.0, halfWidth * 1.2 * 1.14, 1.0);
}

TEST(TuvoMascotBody, TorsoDrawingIsChosenByOutfit)
{
    TuvoMascotStyle pink;
    pink.outfit = QStringLiteral("pink");
    TuvoMascotStyle storybook = pink;
    storybook.outfit = QStringLiteral("storybook");
    const QImage pinkImage = rendered(pink);
    // Storybook is drawn pixel for pixel like pink.
    EXPECT_EQ(differingPixels(rendered(storybook), pinkImage), 0);
    // Badges show by default on the pink shirt, and an explicit false hides them.
    storybook.showBadges = false;
    EXPECT_GT(differingPixels(rendered(storybook), pinkImage), 200);
    // The collar patch shows skin through the cut-out.
    pink.skinTone = TuvoSkinTone::deep;
    // At (97, 100) the collar cut-out shows the style's own skin colour, here the deep tone,
    // within a tolerance of 10.
    EXPECT_TRUE(near(colorAt(rendered(pink), { 97, 100 }), pink.skinColor(), 10));

    TuvoMascotStyle dress;
    dress.outfit = QStringLiteral("floral-dress");
    // An opaque pixel at (80, 290) checks that the dress reaches far down the box.
    EXPECT_GT(colorAt(rendered(dress), { 80, 290 }).alpha(), 200);

    // An id outside every list is drawn from its own torso image: none here, so the fallback picture.
    TuvoMascotStyle unknown;
    unknown.outfit = QStringLiteral("space-suit");
    EXPECT_GT(opaqueBounds(rendered(unknown)).height(), 100);
}

TEST(TuvoMascotBody, CustomHeadPrefersStoredDataThenThePhotoForTheReactionThenNeutral)
{
    TuvoMascotStyle male;
    male.character = QStringLiteral("male");
    TuvoMascotStyle custom;
    custom.character = QStringLiteral("custom");
    // Nothing to show: the plain male head, fitted like the male character's.
    EXPECT_EQ(differingPixels(rendered(custom), rendered(male)), 0);

    // Answers only "smile" (red) and "neutral" (blue), so the head colour shows which photo the
    // body used.
    const AvatarPhotoSource photos = [](const QString& pose) {
        if (pose == QLatin1String("smile"))
            return solid(Qt::red);
        if (pose == QLatin1String("neutral"))
            return solid(Qt::blue);
        return QImage();
    };
    const auto headColor = [&](const TuvoMascotStyle& style, const char* reaction) {
        TuvoMascotBody body { QString::fromLatin1(reaction), style, photos };
        // Box point (80, 51) lies inside the head.
        return colorAt(body.render(2), { 80, 51 });
    };
    // Happy and Celebrate both show the smile photo, and Confused ends up with the neutral one.
    EXPECT_TRUE(near(headColor(custom, "Happy"), Qt::red));
    EXPECT_TRUE(near(headColor(custom, "Celebrate"), Qt::red));
    EXPECT_TRUE(near(headColor(custom, "Confused"), Qt::blue));

    TuvoMascotStyle stored = custom;
    stored.customHeadData = png(Qt::green);
    // Stored head data wins over the photo source.
    EXPECT_TRUE(near(headColor(stored, "Confused"), Qt::green));
    stored.customHeadData = QByteArray("not an image");
    // Bytes that do not decode as an image fall through to the reaction photo.
    EXPECT_TRUE(near(headColor(stored, "Happy"), Qt::red));

    // The photo is clipped to an ellipse: the frame's corner stays clear of it.
    TuvoMascotBody body { "Happy", custom, photos };
    // Point (22, 4) is a corner of the head frame, outside the ellipse clip, so it must not be
    // near red even at tolerance 60.
    EXPECT_FALSE(near(colorAt(body.render(2), { 22, -7 + 11 }), Qt::red, 60));
}

TEST(TuvoMascotBody, LabelAndTheThreeDimensionalBranch)
{
    TuvoMascotStyle style;
    // The label joins character name, reaction and outfit description with commas.
    EXPECT_EQ(figure(style).accessibleLabel(), QStringLiteral("Tuvo, Happy, Your text T-shirt"));
    style.character = QStringLiteral("creature");
    style.outfit = QStringLiteral("storybook");
    EXPECT_EQ(figure(style, "Surprised").accessibleLabel(),
        QStringLiteral("Imp, Surprised, Pink T-shirt + badges"));

    style.uses3D = true;
    EXPECT_TRUE(figure(style).accessibleLabel().isEmpty());
    // Clearing the cache after marking the studio render unavailable makes the body draw a notice:
    // something opaque appears, yet the centre (80, 200) stays clear.
    AvatarStudioRender::setUnavailable();
    AvatarStudioRender::clearCache();
    const QImage notice = rendered(style);
    EXPECT_EQ(colorAt(notice, { 80, 200 }).alpha(), 0);
    EXPECT_GT(opaqueBounds(notice).height(), 0);

    // With an image, it fills the box, mirrored when flipped.
    AvatarStudioRender::setRenderer([](const TuvoMascotStyle&, const QString&) {
        QImage image(640, 960, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QPainter painter(&image);
        painter.fillRect(0, 0, 320, 960, Qt::red);
        return image;
    });
    EXPECT_TRUE(near(colorAt(rendered(style), { 20, 120 }), Qt::red));
    style.flipped = true;
    EXPECT_TRUE(near(colorAt(rendered(style), { 20, 120 }), Qt::blue));
    // Restores the built-in renderer and empties the cache for later tests.
    AvatarStudioRender::setRenderer({});
    AvatarStudioRender::clearCache();
}

TEST(AvatarStudioRender, KeyHoldsExactlyWhatChangesThePicture)
{
    TuvoMascotStyle style;
    // The key is skin-build-chest-width-studioOutfit-pose-reaction. Outfit, character, flipped and
    // stature are absent, so changing them leaves the key equal.
    EXPECT_EQ(AvatarStudioRender::renderKey(style, "Happy"),
        QStringLiteral("warm-balanced-balanced-1.0-overshirt-freeArms-Happy"));
    TuvoMascotStyle other = style;
    other.outfit = QStringLiteral("pink");
    other.character = QStringLiteral("imra");
    other.flipped = true;
    other.stature = TuvoBodyStature::tall;
    EXPECT_EQ(AvatarStudioRender::renderKey(other, "Happy"), AvatarStudioRender::renderKey(style, "Happy"));

    // The width field (section 3) is limited to 0.75–1.4, NaN becomes 1.0, and 1.15 keeps two
    // decimals.
    const std::pair<double, const char*> widths[] = { { 0.5, "0.75" }, { 0.75, "0.75" }, { 2.0, "1.4" },
        { 1.15, "1.15" }, { std::nan(""), "1.0" }, { 1.0, "1.0" } };
    for (const auto& [width, text] : widths) {
        TuvoMascotStyle sized;
        sized.bodyWidth = width;
        EXPECT_EQ(AvatarStudioRender::renderKey(sized, "Happy").section('-', 3, 3), QString::fromLatin1(text))
            << width;
    }
    TuvoMascotStyle full;
    full.skinTone = TuvoSkinTone::deep;
    full.bodyBuild = TuvoBodyBuild::slim;
    full.chestProfile = TuvoChestProfile::full;
    full.studioOutfit = QStringLiteral("tee");
    full.pose = TuvoMascotPose::crossedArms;
    EXPECT_EQ(AvatarStudioRender::renderKey(full, "Confused"),
        QStringLiteral("deep-slim-full-1.0-tee-crossedArms-Confused"));
}

TEST(AvatarStudioRender, CachesSuccessfulRendersOnly)
{
    AvatarStudioRender::clearCache();
    // Counts renderer calls and returns a null image while fail is set.
    int calls = 0;
    bool fail = true;
    AvatarStudioRender::setRenderer([&](const TuvoMascotStyle&, const QString&) {
        ++calls;
        if (fail)
            return QImage();
        QImage image(640, 960, QImage::Format_ARGB32);
        image.fill(Qt::white);
        return image;
    });
    TuvoMascotStyle style;
    EXPECT_FALSE(AvatarStudioRender::renderStudioImage(style, "Happy"));
    EXPECT_FALSE(AvatarStudioRender::renderStudioImage(style, "Happy"));
    // Both failed renders reach the renderer because failures are not cached.
    EXPECT_EQ(calls, 2);
    fail = false;
    EXPECT_TRUE(AvatarStudioRender::renderStudioImage(style, "Happy"));
    style.outfit = QStringLiteral("knit");
    EXPECT_TRUE(AvatarStudioRender::renderStudioImage(style, "Happy"));
    // The outfit is not in the key, so the knit request reuses the cached image and calls stays at
    // 3.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(AvatarStudioRender::renderStudioImage(style, "Confused"));
    // A new reaction changes the key and calls the renderer again.
    EXPECT_EQ(calls, 4);
    AvatarStudioRender::setRenderer({});
    AvatarStudioRender::clearCache();
}

} // namespace glimplet
