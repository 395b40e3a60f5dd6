/*
 * Checks CropOverlay's static move and resize math, and how it handles a press, move and release
 * against an EditorDocument. The static moved and resized take a crop rectangle in 0–1 units of
 * the screenshot, a translation in points, and the frame those points are measured in. They return
 * a rectangle clamped inside the unit square. The drag fixture puts a 1000 × 500 image frame at
 * (100, 50), so each point of travel is 0.001 of the crop horizontally and 0.002 vertically.
 */
#include "editor/canvas/overlays/CropOverlay.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Compares each edge within 1e-9 because dividing points by the frame size leaves rounding in
// results such as 0.3 or 0.15.
void expectRect(const QRectF& got, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(got.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(got.y(), expected.y(), 1e-9) << what;
    EXPECT_NEAR(got.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(got.height(), expected.height(), 1e-9) << what;
}

TEST(CropOverlayTest, AMoveKeepsTheSizeAndStaysInsideTheScreenshot)
{
    struct Case {
        const char* what;
        QSizeF translation;
        QRectF frame;
        QRectF result;
    };
    // Every case starts from the same half-size crop, so the only room to move is 0.2 towards the
    // top left and 0.3 towards the bottom right.
    const QRectF start(0.2, 0.2, 0.5, 0.5);
    // Travel is divided by the frame's width and height, then the origin is clamped so the size
    // stays 0.5. For example, -300 / 1000 = -0.3 takes x to -0.1, which clamps to 0. Likewise 900
    // / 1000 takes both axes to 1.1, which clamps to 1 − 0.5 = 0.5.
    const Case cases[] = {
        { "left past the edge", { -300, 0 }, { 0, 0, 1000, 500 }, { 0, 0.2, 0.5, 0.5 } },
        { "down and right past both edges", { 900, 900 }, { 0, 0, 1000, 1000 }, { 0.5, 0.5, 0.5, 0.5 } },
        { "within", { 100, -50 }, { 50, 50, 1000, 1000 }, { 0.3, 0.15, 0.5, 0.5 } },
        // A frame narrower than a point divides by 1, not by its width.
        { "tiny frame", { 0.1, 0 }, { 0, 0, 0.5, 1000 }, { 0.3, 0.2, 0.5, 0.5 } },
    };
    for (const Case& c : cases)
        expectRect(CropOverlay::moved(start, c.translation, c.frame), c.result, c.what);
}

TEST(CropOverlayTest, CornerDragsResizeFreeOrHeldToARatio)
{
    struct Case {
        const char* what;
        QRectF start;
        CropCorner corner;
        QSizeF unitDelta; // over a 1000 × 1000 frame
        std::optional<double> ratio;
        QRectF result;
    };
    const QRectF middle(0.2, 0.2, 0.5, 0.5);
    // The corner opposite the dragged one stays put. Free resizing stops at 0.12 of this frame and
    // at the unit edges. With a positive ratio, the axis with the larger travel decides the size
    // and the other axis follows. The result is then capped by the room on both axes: bottom-right
    // from y 0.5 has 0.5 left, so a 0.9 width becomes 0.5 × 0.5. At 2:1 the 0.12 minimum applies
    // to the height, giving a width of 0.24 anchored at (0.7, 0.7). Ratios of 0 or below act as
    // free.
    const Case cases[] = {
        { "free, far right and down: the minimum", middle, CropCorner::topLeft, { 2, 2 }, std::nullopt,
            { 0.58, 0.58, 0.12, 0.12 } },
        { "free, far left and up: the edges", middle, CropCorner::topLeft, { -2, -2 }, std::nullopt,
            { 0, 0, 0.7, 0.7 } },
        { "free, bottom right", middle, CropCorner::bottomRight, { 0.1, -0.05 }, std::nullopt,
            { 0.2, 0.2, 0.6, 0.45 } },
        { "square, horizontal dominates", middle, CropCorner::topLeft, { -0.1, -0.05 }, 1.0,
            { 0.1, 0.1, 0.6, 0.6 } },
        { "square, shrunk to the room below", { 0.2, 0.5, 0.3, 0.3 }, CropCorner::bottomRight, { 0.6, 0.1 },
            1.0, { 0.2, 0.5, 0.5, 0.5 } },
        { "2:1, raised to the minimum", middle, CropCorner::topLeft, { 0.5, 0.3 }, 2.0,
            { 0.46, 0.58, 0.24, 0.12 } },
        { "ratio 0 is free", middle, CropCorner::topRight, { 0.1, -0.1 }, 0.0, { 0.2, 0.1, 0.6, 0.6 } },
        { "negative ratio is free", middle, CropCorner::bottomLeft, { -0.1, 0.1 }, -1.0,
            { 0.1, 0.2, 0.6, 0.6 } },
        { "square, vertical dominates", middle, CropCorner::bottomLeft, { 0.01, 0.2 }, 1.0,
            { 0.0, 0.2, 0.7, 0.7 } },
    };
    const QRectF frame(0, 0, 1000, 1000);
    for (const Case& c : cases) {
        // The case deltas are fractions, scaled here to points so that 0.1 means 100 points on
        // this 1000-point frame.
        const QSizeF translation = c.unitDelta * 1000;
        expectRect(CropOverlay::resized(c.start, c.corner, translation, frame, c.ratio), c.result, c.what);
    }
}

class CropOverlayDragTest : public ::testing::Test {
protected:
    CropOverlayDragTest()
    {
        document.setSelection(EditorSelection::crop());
        document.setCropRect({ 0.2, 0.2, 0.5, 0.5 });
        // The frame's 1000 × 500 size makes the crop span (300, 150)–(800, 400) in view points,
        // which the drag tests below press into.
        layout.imageFrame = QRectF(100, 50, 1000, 500);
    }

    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    CropOverlay overlay { document };
    CompositionLayout layout;
};

TEST_F(CropOverlayDragTest, AClickChangesNothingAndADragCountsFromItsStart)
{
    QSignalSpy writes(&document, &EditorDocument::cropRectChanged);
    const QPointF inside(600, 300); // the crop spans (300, 150)–(800, 400)
    ASSERT_TRUE(overlay.press(inside, layout));
    // (6, 6) is about 8.5 points from the press. That is under the 10-point start distance, so
    // neither the move nor the release writes.
    overlay.move(inside + QPointF(6, 6), layout);
    overlay.release(inside + QPointF(6, 6), layout);
    EXPECT_EQ(writes.count(), 0) << "a move under 10 points is a click";
    EXPECT_EQ(document.cropRect(), QRectF(0.2, 0.2, 0.5, 0.5));

    ASSERT_TRUE(overlay.press(inside, layout));
    // 50 points exceeds the start distance, so the drag begins here and writes.
    overlay.move(inside + QPointF(50, 0), layout);
    overlay.move(inside + QPointF(100, 50), layout);
    overlay.release(inside + QPointF(100, 50), layout);
    // Translation is measured from the press, not summed over steps: (100, 50) gives 100 / 1000 =
    // 0.1 and 50 / 500 = 0.1. Applying the first step's 50 points again would give 0.35.
    expectRect(document.cropRect(), { 0.3, 0.3, 0.5, 0.5 }, "moved by the whole translation, once");
    // The two moves and the release each write the crop, so the count is 3.
    EXPECT_EQ(writes.count(), 3) << "one write per step of the drag";
}

TEST_F(CropOverlayDragTest, HandlesWinOverTheMoveAreaAndHoldTheRatio)
{
    overlay.setAspectRatio(1.0);
    const QPointF topLeft(300, 150);
    // (308, 158) lies inside the crop's move area and also on the top-left handle, and the handle
    // takes the press.
    ASSERT_TRUE(overlay.hitTest(topLeft + QPointF(8, 8), layout));
    ASSERT_TRUE(overlay.press(topLeft + QPointF(8, 8), layout));
    // The release alone applies the drag. Its (-100, -25) travel is (-0.1, -0.05) of the frame.
    // With ratio 1 the horizontal step dominates, so the anchored bottom-right corner keeps 0.7
    // and the size becomes 0.6 × 0.6.
    overlay.release(topLeft + QPointF(8, 8) + QPointF(-100, -25), layout);
    expectRect(document.cropRect(), { 0.1, 0.1, 0.6, 0.6 }, "resized, not moved");
    // Outside the crop and its handles nothing is taken.
    EXPECT_FALSE(overlay.press(QPointF(150, 80), layout));
    // appliesTo is true while the crop selection is set, so this only checks that (150, 80), left
    // of and above the crop, is no hit.
    EXPECT_FALSE(CropOverlay::appliesTo(document) && overlay.hitTest(QPointF(150, 80), layout));
}

} // namespace
} // namespace glimplet
