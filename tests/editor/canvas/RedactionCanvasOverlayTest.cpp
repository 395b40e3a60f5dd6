/*
 * Exercises RedactionCanvasOverlay against an EditorDocument's redaction settings on a 400 × 200
 * screenshot frame placed at (100, 50). The overlay offers per-region toggle controls, flips a
 * region on click, adds a manual cover on a drag that starts on the screenshot, and outlines
 * covers when painting. setRegions marks the settings reviewed, so each test can see an edit clear
 * that flag.
 */
#include "editor/canvas/overlays/RedactionCanvasOverlay.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Builds a region from the three fields the tests vary.
RedactionRegion region(RedactionCategory category, QRectF rect, bool enabled = true)
{
    RedactionRegion made;
    made.category = category;
    made.rect = rect;
    made.enabled = enabled;
    return made;
}

class RedactionCanvasOverlayTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);
    EditorDocument doc { std::nullopt, prefs };
    RedactionCanvasOverlay overlay { doc };
    // A 400 × 200 screenshot frame at (100, 50): one unit of x is 400 points.
    CompositionLayout layout = [] {
        CompositionLayout made;
        made.viewSize = { 600, 300 };
        made.cropRect = { 0, 0, 1, 1 };
        made.imageFrame = { 100, 50, 400, 200 };
        return made;
    }();

    void setRegions(QList<RedactionRegion> regions, bool everything = false)
    {
        RedactionSettings settings = doc.redaction();
        settings.regions = regions;
        settings.everything = everything;
        settings.reviewed = true;
        doc.setRedaction(settings);
    }

    // Does nothing if the press is refused. Otherwise it passes a midpoint move before the final
    // move and the release.
    void drag(QPointF from, QPointF to)
    {
        if (!overlay.press(from, layout))
            return;
        overlay.move((from + to) / 2, layout);
        overlay.move(to, layout);
        overlay.release(to, layout);
    }
};

TEST_F(RedactionCanvasOverlayTest, ShowsControlsForTheCategoriesTheSwitchesTurnOn)
{
    const QRectF r(0.1, 0.1, 0.1, 0.1);
    // With everything on, controls are shown for regions 0, 4 and 5 (face, text and the disabled
    // manual one) and not for the personal or number categories. A unit rect of 0.1 maps to x 100
    // + 0.1 × 400 = 140 and y 50 + 0.1 × 200 = 70, 40 × 20 points. The disabled region offers
    // "Enable", the enabled one "Disable".
    setRegions({ region(RedactionCategory::face, r), region(RedactionCategory::personal, r),
                   region(RedactionCategory::number, r), region(RedactionCategory::personalNumber, r),
                   region(RedactionCategory::text, r), region(RedactionCategory::manual, r, false) },
        true);
    QList<int> shown;
    for (const auto& control : overlay.controls(layout))
        shown.append(control.region);
    EXPECT_EQ(shown, QList<int>({ 0, 4, 5 }));
    const auto controls = overlay.controls(layout);
    EXPECT_EQ(controls[0].rect, QRectF(140, 70, 40, 20));
    EXPECT_EQ(controls[2].accessibleLabel, QStringLiteral("Enable redaction cover"));
    EXPECT_EQ(controls[0].accessibleLabel, QStringLiteral("Disable redaction cover"));
}

TEST_F(RedactionCanvasOverlayTest, RegionsCroppedAwayShowNoControl)
{
    setRegions({ region(RedactionCategory::manual, { 0.8, 0.1, 0.1, 0.1 }) });
    // The crop keeps only x below 0.5, so a region at x 0.8 gets no control.
    layout.cropRect = { 0, 0, 0.5, 1 };
    EXPECT_TRUE(overlay.controls(layout).isEmpty());
}

TEST_F(RedactionCanvasOverlayTest, ClickFlipsTheCoverAndClearsReviewed)
{
    setRegions({ region(RedactionCategory::manual, { 0.1, 0.1, 0.1, 0.1 }) });
    // (150, 75) falls inside the region's control, which spans 140 to 180 by 70 to 90.
    ASSERT_TRUE(overlay.press({ 150, 75 }, layout));
    overlay.move({ 151, 75 }, layout); // a wobble below the drag distance is still a click
    overlay.release({ 151, 75 }, layout);
    EXPECT_FALSE(doc.redaction().regions[0].enabled);
    EXPECT_FALSE(doc.redaction().reviewed);
    EXPECT_EQ(overlay.controls(layout)[0].accessibleLabel, QStringLiteral("Enable redaction cover"));
    // Each flip clears reviewed, whichever way it goes.
    setRegions(doc.redaction().regions); // reviewed again
    overlay.press({ 150, 75 }, layout);
    overlay.release({ 150, 75 }, layout);
    EXPECT_TRUE(doc.redaction().regions[0].enabled);
    EXPECT_FALSE(doc.redaction().reviewed);
}

TEST_F(RedactionCanvasOverlayTest, DraggingAcrossTheScreenshotAddsAManualCover)
{
    setRegions({});
    // A drag needs some height before it adds a region.
    drag({ 200, 100 }, { 210, 102 }); // 10 × 2: too low
    EXPECT_TRUE(doc.redaction().regions.isEmpty());
    EXPECT_TRUE(doc.redaction().reviewed);
    drag({ 200, 100 }, { 203, 103 }); // 3 × 3
    ASSERT_EQ(doc.redaction().regions.size(), 1);
    const RedactionRegion added = doc.redaction().regions[0];
    EXPECT_EQ(added.category, RedactionCategory::manual);
    EXPECT_TRUE(added.enabled);
    // x is (200 − 100) / 400 = 0.25 in screenshot units, and the width is 3 points over the
    // 400-point frame.
    EXPECT_NEAR(added.rect.x(), 0.25, 1e-9);
    EXPECT_NEAR(added.rect.width(), 3.0 / 400, 1e-9);
    EXPECT_FALSE(doc.redaction().reviewed);
}

TEST_F(RedactionCanvasOverlayTest, ADragBeyondTheEdgeKeepsOnlyThePartOnTheScreenshot)
{
    setRegions({});
    ASSERT_TRUE(overlay.press({ 400, 200 }, layout));
    overlay.move({ 580, 290 }, layout);
    // The frame ends at 500 by 250, so the preview from (400, 200) stops there at 100 × 50. In
    // units that is ((400 − 100) / 400, (200 − 50) / 200) = (0.75, 0.75) with size 0.25 × 0.25.
    EXPECT_EQ(overlay.dragPreview(layout), QRectF(400, 200, 100, 50));
    overlay.release({ 580, 290 }, layout);
    ASSERT_EQ(doc.redaction().regions.size(), 1);
    EXPECT_EQ(doc.redaction().regions[0].rect, QRectF(0.75, 0.75, 0.25, 0.25));
    // After release the preview is gone.
    EXPECT_FALSE(overlay.dragPreview(layout));
}

TEST_F(RedactionCanvasOverlayTest, ADragFromThePaddingDrawsNothing)
{
    setRegions({});
    // x 50 lies in the padding left of the frame at 100, so the press is refused and the whole
    // drag adds nothing.
    EXPECT_FALSE(overlay.press({ 50, 100 }, layout));
    drag({ 50, 100 }, { 300, 200 });
    EXPECT_TRUE(doc.redaction().regions.isEmpty());
}

TEST_F(RedactionCanvasOverlayTest, OutlinesEnabledCoversCyanAndDisabledOnesDashedOrange)
{
    // In points, the first cover spans 140 to 180 by 70 to 90. The second, disabled one starts at
    // (300, 150), so x 301 and 305 on its top edge probe a dash and a gap.
    setRegions({ region(RedactionCategory::manual, { 0.1, 0.1, 0.1, 0.1 }),
        region(RedactionCategory::manual, { 0.5, 0.5, 0.2, 0.2 }, false) });
    QImage image(600, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    overlay.paint(painter, layout);
    painter.end();
    EXPECT_EQ(image.pixel(160, 70), qRgb(0, 255, 255)); // top edge of the first cover
    EXPECT_EQ(image.pixel(160, 80), qRgb(255, 255, 255)); // its inside stays clear
    EXPECT_EQ(image.pixel(301, 150), qRgb(255, 149, 0)); // a dash of the second
    EXPECT_EQ(image.pixel(305, 150), qRgb(255, 255, 255)); // and the gap after it
}

} // namespace
} // namespace glimplet
