/*
 * Tests the redaction settings model in four parts: how the category switches filter enabled
 * regions into a ScreenshotRedactionMask, how a mask burns black covers into an image, how cover
 * rectangles map between the unit square and a canvas frame, and how settings round-trip through
 * JSON. Regions are built as tiny squares at distinct x positions, so each mask cover can be
 * traced back to the category that produced it. The pixel checks compare exact opaque black and
 * white, so any blending or off-by-one at a cover edge fails a test.
 */
#include "editor/model/RedactionCoverRects.h"
#include "editor/model/RedactionSettings.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Builds a region whose 0.01-wide square sits at (x, 0). Only x tells regions apart, so callers
// give each region a distinct x unless a duplicate is wanted on purpose.
RedactionRegion region(RedactionCategory category, double x, bool enabled = true)
{
    RedactionRegion r;
    r.category = category;
    r.rect = QRectF(x, 0, 0.01, 0.01);
    r.enabled = enabled;
    return r;
}

// One enabled region of each category, told apart by x = index / 10.
RedactionSettings oneOfEach()
{
    RedactionSettings settings;
    double x = 0;
    for (RedactionCategory category : allCases<RedactionCategory>()) {
        settings.regions.append(region(category, x));
        x += 0.1;
    }
    return settings;
}

// Maps each cover of the mask back to the category of every region with the same rectangle, so the
// result follows the mask's cover order. A cover matching two regions would add both categories.
QList<RedactionCategory> coveredCategories(const RedactionSettings& settings)
{
    QList<RedactionCategory> covered;
    for (const QRectF& cover : settings.makeMask().covers) {
        for (const RedactionRegion& r : settings.regions) {
            if (sameRect(r.rect, cover))
                covered.append(r.category);
        }
    }
    return covered;
}

// Premultiplied ARGB with an opaque fill, so pixel() reads back exactly qRgba(255, 255, 255, 255)
// wherever nothing was drawn.
QImage whiteImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Exact comparison against opaque black: any blending or partial alpha at a cover edge makes this
// false.
bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == qRgba(0, 0, 0, 255);
}

using C = RedactionCategory;

} // namespace

TEST(RedactionSettings, MaskKeepsTheCategoriesTheSwitchesTurnOn)
{
    struct Case {
        bool faces, personal, numbers, everything;
        QList<RedactionCategory> covered;
    };
    // Read from the table: manual regions are always kept. With everything on, text replaces
    // personal, number and personalNumber, and faces are kept even when the faces switch is off.
    // Without everything, faces follow their switch, and personalNumber survives if either
    // personal or numbers is on; it is dropped only when both are off.
    const Case cases[] = {
        { true, true, true, false, { C::face, C::personal, C::number, C::personalNumber, C::manual } },
        { true, true, true, true, { C::face, C::text, C::manual } },
        { false, true, true, true, { C::face, C::text, C::manual } },
        { false, true, true, false, { C::personal, C::number, C::personalNumber, C::manual } },
        { true, false, true, false, { C::face, C::number, C::personalNumber, C::manual } },
        { true, true, false, false, { C::face, C::personal, C::personalNumber, C::manual } },
        { true, false, false, false, { C::face, C::manual } },
    };
    for (const Case& c : cases) {
        RedactionSettings settings = oneOfEach();
        settings.faces = c.faces;
        settings.personal = c.personal;
        settings.numbers = c.numbers;
        settings.everything = c.everything;
        // The streamed switches name the failing row, since table rows carry no label.
        EXPECT_EQ(coveredCategories(settings), c.covered)
            << c.faces << c.personal << c.numbers << c.everything;
    }
}

TEST(RedactionSettings, MaskSkipsDisabledRegionsAndIgnoresTheViewFlags)
{
    RedactionSettings settings = oneOfEach();
    // The disabled region must not reach the mask; the second manual region reuses x = 0.0, the
    // same rectangle as an existing region, and must still add its own cover.
    settings.regions.append(region(C::manual, 0.9, false));
    settings.regions.append(region(C::manual, 0.0)); // duplicates stay
    const ScreenshotRedactionMask mask = settings.makeMask();
    EXPECT_EQ(mask.covers.size(), 6);
    // The mask copies the scanned flag, which is false in these settings.
    EXPECT_FALSE(mask.scanned);

    // showingRedacted and reviewed do not change the mask, so the copies compare equal. scanned
    // does change it, because the mask carries that flag and its equality compares it.
    RedactionSettings shown = settings;
    shown.showingRedacted = true;
    shown.reviewed = true;
    EXPECT_EQ(shown.makeMask(), mask);
    shown.scanned = true;
    EXPECT_TRUE(shown.makeMask().scanned);
    EXPECT_NE(shown.makeMask(), mask);
}

TEST(ScreenshotRedactionMask, BurnsCoversCountedFromTheBottomLeftAndRoundedOutward)
{
    // Worked: x runs from 0.25 × 100 = 25 to 0.5 × 100 = 50. Rounding outward includes the pixel
    // the far edge lands on, giving 26 columns rather than 25.
    ScreenshotRedactionMask mask { true, { QRectF(0.25, 0.5, 0.25, 0.25) } };
    const auto redacted = mask.redactImage(whiteImage(100, 100));
    ASSERT_TRUE(redacted.has_value());
    ASSERT_EQ(redacted->size(), QSize(100, 100));
    // Bottom-left origin (25, 25), 26 × 26: columns 25…50, bottom-up rows 25…50 = top-down rows 49…74.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Converts the top-down row y to a bottom-up row: y = 74 gives 25 and y = 49 gives 50,
            // the two ends of the covered band.
            const bool inside = x >= 25 && x <= 50 && (99 - y) >= 25 && (99 - y) <= 50;
            ASSERT_EQ(isBlack(*redacted, x, y), inside) << x << "," << y;
            // Pixels outside the cover must be left exactly as they were, not merely non-black.
            if (!inside)
                ASSERT_EQ(redacted->pixel(x, y), qRgba(255, 255, 255, 255)) << x << "," << y;
        }
    }
}

TEST(ScreenshotRedactionMask, ClipsCoversToTheImageAndSkipsThoseOutside)
{
    // Clipped to (0.95, 0, 0.05, 0.1): columns 95… and the top ten rows, plus the extra pixel that falls
    // off the image.
    ScreenshotRedactionMask clipped { true, { QRectF(0.95, -0.2, 0.2, 0.3) } };
    const QImage edge = *clipped.redactImage(whiteImage(100, 100));
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(isBlack(edge, x, y), x >= 95 && y <= 9) << x << "," << y;
    }

    // Both covers lie outside the unit square: one starts right of x = 1, the other ends at the y
    // = 0 edge. Nothing is painted, so the result equals a fresh white image of the same size.
    ScreenshotRedactionMask outside { true, { QRectF(1.2, 0.1, 0.3, 0.3), QRectF(0.2, -0.5, 0.3, 0.5) } };
    const QImage untouched = *outside.redactImage(whiteImage(40, 30));
    EXPECT_EQ(untouched, whiteImage(40, 30));
}

TEST(ScreenshotRedactionMask, AnUnscannedMaskBlacksOutEverything)
{
    // A gradient in RGB32, so any pixel the redaction left alone would differ from opaque black.
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, 200));
    }
    // An unscanned mask ignores its covers: with none and with one, every pixel turns black and
    // the size is kept.
    for (const QList<QRectF>& covers : { QList<QRectF> {}, QList<QRectF> { QRectF(0.1, 0.1, 0.2, 0.2) } }) {
        const auto black = ScreenshotRedactionMask { false, covers }.redactImage(photo);
        ASSERT_TRUE(black.has_value());
        EXPECT_EQ(black->size(), photo.size());
        for (int y = 0; y < photo.height(); ++y) {
            for (int x = 0; x < photo.width(); ++x)
                ASSERT_TRUE(isBlack(*black, x, y)) << x << "," << y;
        }
    }
    // A null image yields no result rather than an empty image, even with a default mask.
    EXPECT_FALSE(ScreenshotRedactionMask {}.redactImage(QImage()).has_value());
}

TEST(RedactionCoverRects, ConvertBetweenTheUnitSquareAndTheCanvas)
{
    // The crop is the part of the unit square that is shown, and the frame is the canvas rectangle
    // it fills. Here 0.5 unit spans 200 canvas units, so one canvas unit is 0.0025 unit.
    const QRectF crop(0.25, 0.25, 0.5, 0.5);
    const QRectF frame(100, 100, 200, 200);
    // Worked: origin (100 − 100) × 0.0025 + 0.25 = 0.25 and size 100 × 0.0025 = 0.25;
    // canvasCoverRect is the inverse. In the dragged case below, clipping to the frame leaves
    // (250, 100, 50, 50), giving x = 0.25 + 150 × 0.0025 = 0.625 and size 0.125.
    EXPECT_EQ(normalizedCoverRect({ 100, 100, 100, 100 }, crop, frame), QRectF(0.25, 0.25, 0.25, 0.25));
    EXPECT_EQ(canvasCoverRect({ 0.25, 0.25, 0.25, 0.25 }, crop, frame), QRectF(100, 100, 100, 100));

    // Dragged beyond the frame: only the part inside counts.
    EXPECT_EQ(normalizedCoverRect({ 250, 50, 200, 100 }, crop, frame), QRectF(0.625, 0.25, 0.125, 0.125));
    // Half inside the crop: only the visible half.
    EXPECT_EQ(canvasCoverRect({ 0.125, 0.25, 0.25, 0.25 }, crop, frame), QRectF(100, 100, 50, 100));
    // Wholly cropped away, an empty crop, an empty frame: nothing.
    EXPECT_EQ(canvasCoverRect({ 0.0, 0.0, 0.2, 0.2 }, crop, frame), std::nullopt);
    EXPECT_EQ(canvasCoverRect({ 0.3, 0.3, 0.1, 0.1 }, QRectF(0.25, 0.25, 0, 0.5), frame), std::nullopt);
    EXPECT_EQ(canvasCoverRect({ 0.3, 0.3, 0.1, 0.1 }, crop, QRectF(0, 0, 0, 10)), std::nullopt);
    // (0, 0, 50, 50) ends before the frame starts at 100, so no part of it is inside.
    EXPECT_EQ(normalizedCoverRect({ 0, 0, 50, 50 }, crop, frame), std::nullopt);
    // A null frame gives no mapping, even for a rectangle that lay inside the earlier frame.
    EXPECT_EQ(normalizedCoverRect({ 120, 120, 10, 10 }, crop, QRectF()), std::nullopt);
}

TEST(RedactionSettings, DecodesEveryKeyStrictly)
{
    RedactionSettings settings;
    settings.scanned = true;
    settings.regions = { region(C::personalNumber, 0.5), region(C::manual, 0.25, false) };
    // Decoding what toJson wrote must give back equal settings, including the disabled region and
    // its category.
    const QJsonObject json = settings.toJson();
    EXPECT_EQ(RedactionSettings::fromJson(json), settings);

    // Every top-level key is required: removing any single one makes fromJson fail instead of
    // falling back to a default.
    for (const QString& key : json.keys()) {
        QJsonObject missing = json;
        missing.remove(key);
        EXPECT_FALSE(RedactionSettings::fromJson(missing).has_value()) << key.toStdString();
    }
    // Region keys are taken from the first region; each is dropped in turn, and the damaged region
    // becomes the sole entry of the array.
    const QJsonObject regionJson = json["regions"].toArray().first().toObject();
    for (const QString& key : regionJson.keys()) {
        QJsonObject badRegion = regionJson;
        badRegion.remove(key);
        QJsonObject bad = json;
        bad["regions"] = QJsonArray { badRegion };
        EXPECT_FALSE(RedactionSettings::fromJson(bad).has_value()) << key.toStdString();
    }
    // A category name outside the enum makes the whole decode fail, not just skip that region.
    QJsonObject email = regionJson;
    email["category"] = "email";
    QJsonObject bad = json;
    bad["regions"] = QJsonArray { email };
    EXPECT_FALSE(RedactionSettings::fromJson(bad).has_value());
}

} // namespace glimplet
