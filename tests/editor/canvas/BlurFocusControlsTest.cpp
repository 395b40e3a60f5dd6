/*
 * Tests the on-canvas controls for a tilt or radial blur: where the rotate, move and resize
 * handles sit on an image frame, how a pointer becomes an angle, a centre or a focus size, and how
 * a drag through press, move and release writes these into an EditorDocument. Centres are stored
 * as clamped fractions of the frame and focus as a clamped size. Neither is written when the frame
 * has no area.
 */
#include "editor/canvas/overlays/BlurFocusControls.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

const QRectF frame(100, 50, 400, 300); // centre (300, 200), r = 51 by default

ImageAdjustments tilt()
{
    ImageAdjustments a;
    a.blur = 6;
    a.blurStyle = ImageBlurStyle::tilt;
    return a;
}

TEST(BlurFocusControls, HandlesSitAtTheFocusTheEdgeAndAboveIt)
{
    const QList<CanvasHandle> handles = BlurFocusControls::handles(tilt(), frame);
    ASSERT_EQ(handles.size(), 3);
    EXPECT_EQ(handles[0].label, QStringLiteral("Rotate tilt blur"));
    // The rotate handle sits 28 above the circle's top, at 200 - 51 - 28 = 121. The move handle
    // comes next at the centre, then the resize handle on the right edge at 300 + 51.
    EXPECT_EQ(handles[0].center, QPointF(300, 200 - 51 - 28));
    EXPECT_EQ(handles[1].center, QPointF(300, 200));
    EXPECT_EQ(handles[2].center, QPointF(351, 200));
    ImageAdjustments radial = tilt();
    radial.blurStyle = ImageBlurStyle::radial;
    EXPECT_EQ(BlurFocusControls::handles(radial, frame).size(), 2); // no rotation for a circle
}

struct RotateCase {
    QPointF pointer;
    double angle;
};

class BlurRotation : public ::testing::TestWithParam<RotateCase> { };

TEST_P(BlurRotation, AngleFollowsThePointerAroundTheCentre)
{
    const ImageAdjustments a = BlurFocusControls::rotated(tilt(), { 300, 200 }, GetParam().pointer);
    EXPECT_NEAR(*a.blurAngle, GetParam().angle, 1e-3);
}

// Angles run clockwise from straight up: right is 90, down 180 and left 270. A pointer a hair
// above the left point reads -90 instead, which pins where the angle wraps.
INSTANTIATE_TEST_SUITE_P(BlurFocusControls, BlurRotation,
    ::testing::Values(RotateCase { { 300, 100 }, 0 }, RotateCase { { 400, 200 }, 90 },
        RotateCase { { 300, 300 }, 180 }, RotateCase { { 200, 200 }, 270 },
        RotateCase { { 200, 199.999 }, -90 }));

TEST(BlurFocusControls, MoveAndResizeAreClamped)
{
    // Centres are fractions of the frame clamped to 0..1. For (700, 125), x is (700 - 100) / 400 =
    // 1.5, clamped to 1, and y is (125 - 50) / 300 = 0.25.
    EXPECT_EQ(*BlurFocusControls::moved(tilt(), frame, { 700, 125 }).blurCenter, QPointF(1, 0.25));
    EXPECT_EQ(*BlurFocusControls::moved(tilt(), frame, { 0, 500 }).blurCenter, QPointF(0, 1));
    // Focus is clamped to 0.1..0.8: no distance gives the minimum, 600 pixels gives the maximum,
    // and 60 pixels reads as 0.4.
    EXPECT_DOUBLE_EQ(*BlurFocusControls::resized(tilt(), frame, { 300, 200 }, { 300, 200 }).blurFocus, 0.1);
    EXPECT_DOUBLE_EQ(*BlurFocusControls::resized(tilt(), frame, { 300, 200 }, { 900, 200 }).blurFocus, 0.8);
    EXPECT_DOUBLE_EQ(*BlurFocusControls::resized(tilt(), frame, { 300, 200 }, { 360, 200 }).blurFocus, 0.4);
    // A frame without area writes nothing rather than a value that is not a number.
    EXPECT_FALSE(BlurFocusControls::moved(tilt(), { 0, 0, 0, 0 }, { 5, 5 }).blurCenter);
    EXPECT_FALSE(BlurFocusControls::resized(tilt(), { 0, 0, 0, 0 }, {}, { 5, 5 }).blurFocus);
}

TEST(BlurFocusControls, DragsWriteOnlyPastTheirMinimumDistance)
{
    UserDefaults defaults { QString() };
    EditorDocument doc { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    doc.setImageAdjustments(tilt());
    doc.setSelection(EditorSelection::image());
    EXPECT_TRUE(BlurFocusControls::appliesTo(doc));
    BlurFocusControls controls(doc);
    CompositionLayout layout;
    layout.imageFrame = frame;
    ASSERT_TRUE(controls.press({ 300, 200 }, layout)); // the move handle
    // Pressing at the centre grabs the move handle. A 5 pixel move stays under the drag threshold
    // and writes nothing, while 20 pixels writes (320 - 100) / 400 = 0.55 across and (200 - 50) /
    // 300 = 0.5 down.
    controls.move({ 305, 200 }, layout);
    EXPECT_FALSE(doc.imageAdjustments().blurCenter);
    controls.move({ 320, 200 }, layout);
    EXPECT_EQ(*doc.imageAdjustments().blurCenter, QPointF(0.55, 0.5));
    // Release applies the final pointer too: 340 gives (340 - 100) / 400 = 0.6.
    controls.release({ 340, 200 }, layout);
    EXPECT_EQ(*doc.imageAdjustments().blurCenter, QPointF(0.6, 0.5));
    EXPECT_FALSE(controls.press({ 120, 70 }, layout)); // nothing there

    ImageAdjustments uniform = tilt();
    uniform.blurStyle = ImageBlurStyle::uniform;
    doc.setImageAdjustments(uniform);
    // With the uniform style the controls no longer apply to the document.
    EXPECT_FALSE(BlurFocusControls::appliesTo(doc));
}

} // namespace
} // namespace glimplet
