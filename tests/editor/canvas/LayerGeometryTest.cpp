/*
 * Checks the geometry of the canvas layer views: shape outlines, moving and resizing shapes and
 * arrows, arrow curve fitting, text metrics, loupe placement and zoom, sticker sizing and
 * rotation, and the figure's pose. Layer positions and sizes are fractions of the canvas, while
 * pointer travel arrives in points. So most results come from dividing travel by the canvas size
 * and clamping into a margin. canvasOf builds the CompositionLayout those views read, with the
 * canvas at the origin so that view points and canvas points coincide.
 */
#include "editor/canvas/core/CompositionLayout.h"
#include "editor/canvas/layers/ArrowGeometry.h"
#include "editor/canvas/layers/ArrowLayerView.h"
#include "editor/canvas/layers/FigureView.h"
#include "editor/canvas/layers/LoupeLayerView.h"
#include "editor/canvas/layers/ShapeLayerView.h"
#include "editor/canvas/layers/StickerLayerView.h"
#include "editor/canvas/layers/TextAnnotationView.h"
#include "editor/canvas/layers/shapes/ShapePaths.h"

#include <QLineF>
#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace glimplet {
namespace {

// A canvas of `size` points drawn at layout scale `scale`, at the origin.
CompositionLayout canvasOf(QSizeF size, double scale = 1)
{
    // designSize is the view size divided by the scale, so canvasOf({ 2000, 2000 }, 2) describes a
    // 1000-point design drawn twice as large.
    CompositionLayout layout;
    layout.viewSize = size;
    layout.designSize = size / scale;
    layout.layoutScale = scale;
    layout.canvasRect = QRectF(QPointF(), size);
    return layout;
}

// Collects every path element in order, including moves and curve controls, so tests can check
// exact vertices and counts.
QList<QPointF> vertices(const QPainterPath& path)
{
    QList<QPointF> found;
    for (int i = 0; i < path.elementCount(); ++i)
        found.append(path.elementAt(i));
    return found;
}

TEST(ShapePathsTest, StarKeepsItsProportionsInAWideFrame)
{
    const QRectF frame(0, 0, 200, 100);
    // In a 200 × 100 frame the outer radius is half the shorter side, 50, not the width. The star
    // therefore stays regular instead of stretching.
    const QList<QPointF> points = vertices(ShapePaths::star(frame));
    ASSERT_GE(points.size(), 10);
    const QPointF c(100, 50);
    EXPECT_NEAR(points[0].x(), 100, 1e-9); // the first point straight up
    EXPECT_NEAR(points[0].y(), 0, 1e-9);
    // Vertices alternate outer and inner around the centre: even ones at 50, odd ones at 22, which
    // is 0.44 of the outer radius.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(QLineF(c, points[i]).length(), i % 2 == 0 ? 50 : 22, 1e-9) << "vertex " << i;
}

TEST(ShapePathsTest, TriangleAndDiamondFillTheWholeFrame)
{
    const QRectF frame(0, 0, 200, 100);
    EXPECT_EQ(ShapePaths::triangle(frame).boundingRect(), frame);
    EXPECT_EQ(ShapePaths::diamond(frame).boundingRect(), frame);
    // The triangle's first vertex is its apex, at the top middle of the frame.
    EXPECT_EQ(vertices(ShapePaths::triangle(frame)).first(), QPointF(100, 0));
}

TEST(ShapePathsTest, SpeechBubbleCornerAndBodyFollowTheFrame)
{
    struct Case {
        QRectF frame;
        double corner;
        double bottom;
    };
    // The corner radius is 0.18 of the shorter side capped at 18: 0.18 × 36 = 6.48, 0.18 × 300 =
    // 54 → 18, 0.18 × 50 = 9. The body bottom is the top plus 0.78 of the height: 0.78 × 36 =
    // 28.08, 0.78 × 300 = 234, 20 + 0.78 × 50 = 59.
    for (const Case& c : { Case { { 0, 0, 36, 36 }, 6.48, 28.08 }, Case { { 0, 0, 400, 300 }, 18, 234 },
             Case { { 10, 20, 100, 50 }, 9, 59 } }) {
        EXPECT_NEAR(ShapePaths::speechBubbleCornerRadius(c.frame), c.corner, 1e-9);
        EXPECT_NEAR(ShapePaths::speechBubbleBodyBottom(c.frame), c.bottom, 1e-9);
        // The tail's tip touches the bottom at 18 % of the width.
        const QPainterPath bubble = ShapePaths::speechBubble(c.frame);
        EXPECT_TRUE(
            vertices(bubble).contains(QPointF(c.frame.left() + 0.18 * c.frame.width(), c.frame.bottom())));
        EXPECT_NEAR(bubble.boundingRect().bottom(), c.frame.bottom(), 1e-9);
    }
}

TEST(ShapeLayerViewTest, EveryShapeIsAtLeast36PointsOnScreen)
{
    ShapeLayer shape;
    shape.position = { 0.5, 0.5 };
    shape.size = { 0.01, 0.2 }; // 10 × 200 on a 1000-point canvas
    const QRectF frame = ShapeLayerView::frame(shape, canvasOf({ 1000, 1000 }));
    // The 0.01 width is 10 points, raised to the 36-point minimum. The 200-point height is kept,
    // and the frame stays centred on the position.
    EXPECT_EQ(frame.size(), QSizeF(36, 200));
    EXPECT_EQ(frame.center(), QPointF(500, 500));
}

TEST(ShapeLayerViewTest, BlurRadiusClampsTheStrengthAndScales)
{
    struct Case {
        std::optional<double> strength;
        double scale;
        double radius;
    };
    // The radius is the strength, or 28 when unset, clamped to 2…80 and times the scale, with a
    // floor of 0.5. So 1 becomes 2 × 2 = 4, 500 becomes 80, and 30 × 0.001 = 0.03 rises to 0.5.
    for (const Case& c : { Case { std::nullopt, 1, 28 }, Case { std::nullopt, 0.5, 14 }, Case { 1, 2, 4 },
             Case { 500, 1, 80 }, Case { 30, 0.001, 0.5 } }) {
        ShapeLayer shape;
        shape.blurStrength = c.strength;
        EXPECT_DOUBLE_EQ(ShapeLayerView::blurRadius(shape, c.scale), c.radius);
    }
}

TEST(ShapeLayerViewTest, ResizeGrowsAboutTheCentreAndSquaresOnlyCircles)
{
    const QSizeF canvas(1000, 500);
    // 100 points to the right widen the frame by 100 points (0.1 of the width).
    EXPECT_EQ(
        *ShapeLayerView::resized(ShapeKind::rectangle, { 0.2, 0.2 }, { 100, 0 }, canvas), QSizeF(0.3, 0.2));
    // A circle's result has equal sides, taking the larger, 0.3. An ellipse keeps its two sides,
    // and the 0.01-point travel barely changes its width.
    EXPECT_EQ(
        *ShapeLayerView::resized(ShapeKind::circle, { 0.2, 0.3 }, { 0.01, 0 }, canvas), QSizeF(0.3, 0.3));
    const QSizeF oval = *ShapeLayerView::resized(ShapeKind::ellipse, { 0.2, 0.3 }, { 0.01, 0 }, canvas);
    EXPECT_NEAR(oval.width(), 0.2, 1e-4);
    EXPECT_DOUBLE_EQ(oval.height(), 0.3);
    // Widths and heights are clamped to 0.05…0.95, so 5000 points of travel saturate at 0.95 and
    // −5000 at 0.05.
    EXPECT_EQ(*ShapeLayerView::resized(ShapeKind::rectangle, { 0.5, 0.5 }, { 5000, -5000 }, canvas),
        QSizeF(0.95, 0.05));
    // A canvas with no width has no unit to divide by, so resized returns nothing.
    EXPECT_FALSE(ShapeLayerView::resized(ShapeKind::rectangle, { 0.5, 0.5 }, { 10, 10 }, { 0, 500 }));
    // The handle, at the frame's corner, moves by half the travel.
    ShapeLayer shape;
    shape.position = { 0.5, 0.5 };
    shape.size = { 0.2, 0.2 };
    const QRectF before = ShapeLayerView::frame(shape, canvasOf(canvas));
    shape.size = *ShapeLayerView::resized(shape.kind, shape.size, { 100, 0 }, canvas);
    const QRectF after = ShapeLayerView::frame(shape, canvasOf(canvas));
    // The size grows by the full 100 points, but the frame stays centred, so its right edge moves
    // only 50.
    EXPECT_NEAR(after.right() - before.right(), 50, 1e-9);
}

TEST(ShapeLayerViewTest, MoveFollowsTheTravelAndStopsNearTheEdges)
{
    const QSizeF canvas(800, 400);
    // Travel divided by the canvas size: 80 / 800 = 0.1 and −40 / 400 = −0.1. Positions clamp to
    // 0.02…0.98, and a zero-height canvas yields nothing.
    EXPECT_EQ(*ShapeLayerView::moved({ 0.5, 0.5 }, { 80, -40 }, canvas), QPointF(0.6, 0.4));
    EXPECT_EQ(*ShapeLayerView::moved({ 0.5, 0.5 }, { 8000, -4000 }, canvas), QPointF(0.98, 0.02));
    EXPECT_FALSE(ShapeLayerView::moved({ 0.5, 0.5 }, { 10, 10 }, { 800, 0 }));
}

TEST(ArrowGeometryTest, FitArrowCurveBendsThroughTheFarthestSample)
{
    // The farthest sample from the start–end chord is (50, 40). The control is chosen so the
    // quadratic curve passes through it at its midpoint: 2 × (50, 40) − (50, 0) = (50, 80). That
    // is then divided by the 100 × 100 canvas.
    const QList<QPointF> samples { { 0, 0 }, { 50, 40 }, { 90, 5 }, { 100, 0 } };
    const std::optional<QPointF> control
        = ArrowGeometry::fitArrowCurve(samples, { 0, 0 }, { 100, 0 }, { 100, 100 });
    ASSERT_TRUE(control);
    EXPECT_NEAR(control->x(), 0.5, 1e-12);
    EXPECT_NEAR(control->y(), 0.8, 1e-12);
}

TEST(ArrowGeometryTest, FitArrowCurveLeavesStraightArrowsStraight)
{
    const QSizeF canvas(100, 100);
    // A chord of 12 points or less, too few samples, a bend under 8 points.
    EXPECT_FALSE(ArrowGeometry::fitArrowCurve(
        { { 0, 0 }, { 6, 9 }, { 9, 5 }, { 12, 0 } }, { 0, 0 }, { 12, 0 }, canvas));
    EXPECT_FALSE(
        ArrowGeometry::fitArrowCurve({ { 0, 0 }, { 50, 40 }, { 100, 0 } }, { 0, 0 }, { 100, 0 }, canvas));
    EXPECT_FALSE(ArrowGeometry::fitArrowCurve(
        { { 0, 0 }, { 50, 7 }, { 60, 7.9 }, { 100, 0 } }, { 0, 0 }, { 100, 0 }, canvas));
    // A sharp bend is clamped to 0.035…0.965.
    const std::optional<QPointF> far = ArrowGeometry::fitArrowCurve(
        { { 0, 0 }, { 50, 90 }, { 60, 10 }, { 100, 0 } }, { 0, 0 }, { 100, 0 }, canvas);
    ASSERT_TRUE(far);
    // (50, 90) gives a control y of 180 / 100 = 1.8, clamped to 0.965.
    EXPECT_DOUBLE_EQ(far->y(), 0.965);
}

TEST(ArrowGeometryTest, HeadOpensAwayFromItsDirection)
{
    // A straight arrow whose ends coincide gets atan2(0, 0) = 0: the tip points towards +x.
    EXPECT_EQ(ArrowGeometry::endAngle({ 5, 5 }, { 5, 5 }), 0);
    // The head has three vertices, with the tip in the middle and one arm on each side.
    const QList<QPointF> head = vertices(ArrowGeometry::head({ 100, 100 }, 0, 2));
    ASSERT_EQ(head.size(), 3);
    EXPECT_EQ(head[1], QPointF(100, 100));
    const double arm = 18; // lineWidth + 16
    EXPECT_NEAR(QLineF(head[0], head[1]).length(), arm, 1e-9);
    EXPECT_LT(head[0].x(), 100);
    EXPECT_LT(head[2].x(), 100);
    // At angle 0 the arms run back towards smaller x, each opened by headHalfAngle from the shaft.
    EXPECT_NEAR(head[0].y(), 100 + arm * std::sin(ArrowGeometry::headHalfAngle), 1e-9);
}

TEST(ArrowLayerViewTest, BodyDragMovesBothEndsAndStopsAtTheEdgeTogether)
{
    ArrowLayer arrow;
    arrow.start = { 0.2, 0.5 };
    arrow.end = { 0.6, 0.5 };
    arrow.control = QPointF(0.4, 0.3);
    const QSizeF canvas(1000, 1000);
    // The travel is 0.6 across and 0.1 down. The end would reach 1.2, so the horizontal step for
    // all three points is cut to 0.4. The vertical step is applied in full to start, end and
    // control.
    const ArrowLayer moved = ArrowLayerView::draggedBody(arrow, arrow, { 600, 100 }, canvas);
    // x stops when the end reaches 1; y still follows.
    EXPECT_NEAR(moved.start.x(), 0.6, 1e-12);
    EXPECT_NEAR(moved.end.x(), 1.0, 1e-12);
    EXPECT_NEAR(moved.start.y(), 0.6, 1e-12);
    EXPECT_NEAR(moved.control->x(), 0.8, 1e-12);
    EXPECT_NEAR(moved.control->y(), 0.4, 1e-12);
}

TEST(ArrowLayerViewTest, HandleDragsClampTheirOwnPoint)
{
    ArrowLayer arrow;
    arrow.start = { 0.2, 0.5 };
    arrow.end = { 0.6, 0.5 };
    arrow.control = QPointF(0.4, 0.3);
    const CompositionLayout layout = canvasOf({ 500, 400 });
    using Part = ArrowLayerView::Part;
    // Handle travel on a 500 × 400 canvas: −50 / 500 = −0.1 clamps to 0.02. The ends stay within
    // 0.02…0.98, while the curve control gets the wider 0.035…0.965.
    EXPECT_EQ(
        ArrowLayerView::draggedHandle(arrow, Part::start, { -50, 200 }, layout).start, QPointF(0.02, 0.5));
    EXPECT_EQ(ArrowLayerView::draggedHandle(arrow, Part::end, { 900, 900 }, layout).end, QPointF(0.98, 0.98));
    EXPECT_EQ(ArrowLayerView::draggedHandle(arrow, Part::curve, { 900, -9 }, layout).control,
        QPointF(0.965, 0.035));
    // With a zero-width canvas the drag leaves the arrow unchanged.
    EXPECT_EQ(ArrowLayerView::draggedHandle(arrow, Part::end, { 250, 100 }, canvasOf({ 0, 400 })), arrow);
    // The curve handle stays 18 points inside the canvas.
    arrow.control = QPointF(0.99, 0.01);
    const auto handles = ArrowLayerView::handles(arrow, layout);
    ASSERT_EQ(handles.size(), 3);
    // The control at (0.99, 0.01) is (495, 4) in points. The handle is pulled to 18 points from
    // the right and top edges, 500 − 18 = 482.
    EXPECT_EQ(handles[2].second.center, QPointF(482, 18));
}

TEST(TextAnnotationViewTest, BlankTextsCommitAsTheHint)
{
    // Empty or whitespace-only text commits as the hint. Any other text is kept as typed,
    // including its spaces.
    EXPECT_EQ(TextAnnotationView::committedText(QString()), QStringLiteral("Add your note"));
    EXPECT_EQ(TextAnnotationView::committedText(QStringLiteral("  \n ")), QStringLiteral("Add your note"));
    EXPECT_EQ(TextAnnotationView::committedText(QStringLiteral(" kept ")), QStringLiteral(" kept "));
}

TEST(TextAnnotationViewTest, DragPutsTheCentreUnderThePointerWithinTheMargin)
{
    const CompositionLayout layout = canvasOf({ 1000, 500 });
    // The position is the pointer over the canvas size, (250 / 1000, 100 / 500), clamped to
    // 0.04…0.96. An empty canvas returns nothing.
    EXPECT_EQ(*TextAnnotationView::dragged({ 250, 100 }, layout), QPointF(0.25, 0.2));
    EXPECT_EQ(*TextAnnotationView::dragged({ -10, 900 }, layout), QPointF(0.04, 0.96));
    EXPECT_FALSE(TextAnnotationView::dragged({ 10, 10 }, canvasOf({ 0, 0 })));
}

TEST(TextAnnotationViewTest, SizesScaleWithTheLayoutAndNeverVanish)
{
    TextLayer text;
    text.text = QStringLiteral("One\nTwo lines");
    text.position = { 0.5, 0.5 };
    text.fontSize = 20;
    text.padding = 10;
    text.cornerRadius = -4;
    // At scale 2 the padding doubles from 10 to 20 and the box grows with the font. A negative
    // corner radius comes out as 0.
    const auto at1 = TextAnnotationView::metrics(text, canvasOf({ 1000, 1000 }, 1));
    const auto at2 = TextAnnotationView::metrics(text, canvasOf({ 2000, 2000 }, 2));
    EXPECT_EQ(at1.lines.size(), 2);
    EXPECT_DOUBLE_EQ(at2.padding, 20);
    EXPECT_DOUBLE_EQ(at1.cornerRadius, 0);
    EXPECT_GT(at2.box.height(), 1.8 * at1.box.height());
    EXPECT_EQ(at1.box.center(), QPointF(500, 500));
    text.fontSize = 0.1;
    // A font size of 0.1 is raised to 1 point.
    EXPECT_DOUBLE_EQ(TextAnnotationView::metrics(text, canvasOf({ 100, 100 }, 1)).font.pointSizeF(), 1);
    text.text.clear();
    // Empty text is laid out as a placeholder line rather than an empty box.
    EXPECT_EQ(TextAnnotationView::metrics(text, canvasOf({ 100, 100 })).lines,
        QStringList { "Double-click to type" });
}

TEST(LoupeLayerViewTest, GeometryKeepsTheLensInsideTheCanvas)
{
    LoupeLayer loupe; // diameter 0.28, magnification 2
    const CompositionLayout layout = canvasOf({ 1000, 600 });
    auto g = LoupeLayerView::geometry(loupe, layout, { 1000, 600 });
    // The diameter is 0.28 of the shorter side: 0.28 × 600 = 168. The zoom is the magnification
    // times the canvas width over the last argument's width, so 1000 / 1000 gives 2 and 1000 / 500
    // gives 4.
    EXPECT_DOUBLE_EQ(g.diameter, 168);
    EXPECT_EQ(g.center, QPointF(500, 300));
    EXPECT_DOUBLE_EQ(g.zoom, 2);
    loupe.position = { 0, 1 };
    g = LoupeLayerView::geometry(loupe, layout, { 500, 300 });
    // The lens is kept its 84-point radius plus 18 points from each edge: 84 + 18 = 102 and 600 −
    // 102 = 498.
    EXPECT_EQ(g.center, QPointF(102, 498)); // 84 + 18 from the edges
    EXPECT_DOUBLE_EQ(g.zoom, 4);
    loupe.diameter = 0.01;
    // 0.01 of a 100-point side is 1 point, raised to a 56-point minimum diameter.
    EXPECT_DOUBLE_EQ(LoupeLayerView::geometry(loupe, canvasOf({ 200, 100 }), { 1, 1 }).diameter, 56);
}

TEST(LoupeLayerViewTest, ZoomStepsAndLabels)
{
    QList<double> down { 2 };
    for (int i = 0; i < 4; ++i)
        down.append(LoupeLayerView::zoomedOut(down.last()));
    // Zooming out steps by 0.25 and stops at 1.25. Zooming in stops at 4.
    EXPECT_EQ(down, (QList<double> { 2, 1.75, 1.5, 1.25, 1.25 }));
    double up = 2;
    for (int i = 0; i < 10; ++i)
        up = LoupeLayerView::zoomedIn(up);
    EXPECT_EQ(up, 4);
    EXPECT_EQ(LoupeLayerView::magnificationLabel(2), QStringLiteral("2×"));
    // Labels round to one decimal and drop a trailing .0, so 1.75 shows as 1.8 and 2 as 2.
    EXPECT_EQ(LoupeLayerView::magnificationLabel(1.75), QStringLiteral("1.8×"));
}

TEST(StickerLayerViewTest, ResizeUsesHorizontalTravelAndRotationIsNotNormalised)
{
    // 1000 × 600: the shorter side is 600; 60 points to the right add 0.1.
    EXPECT_DOUBLE_EQ(StickerLayerView::resized(0.2, 60, 600), 0.3);
    // The size grows by the travel over the shorter side and is clamped to 0.06…0.6. A zero side
    // leaves the size unchanged.
    EXPECT_DOUBLE_EQ(StickerLayerView::resized(0.2, 6000, 600), 0.6);
    EXPECT_DOUBLE_EQ(StickerLayerView::resized(0.2, -6000, 600), 0.06);
    EXPECT_DOUBLE_EQ(StickerLayerView::resized(0.2, 60, 0), 0.2);
    const QPointF c(100, 100);
    // From straight below (90°) round to just above straight left (−180°): the angle keeps counting.
    const double start = StickerLayerView::pointerAngle(c, { 100, 200 });
    // The angle is measured with y down, so the start below the centre is 90°. Going to the right
    // is 0°, giving 10 + (0 − 90) = −80.
    EXPECT_NEAR(StickerLayerView::rotated(10, start, c, { 200, 100 }), -80, 1e-9);
    // Just above straight left is about −180°, so 10 + (−180 − 90) = −260, left unwrapped instead
    // of becoming 100.
    EXPECT_NEAR(StickerLayerView::rotated(10, start, c, { 0, 99.999 }), -260, 1e-2);
}

TEST(FigureViewTest, ShouldersFollowTheOutfitStatureAndFlip)
{
    EXPECT_EQ(FigureView::shoulderOffsets(QStringLiteral("white")), QPointF(49, 14));
    EXPECT_EQ(FigureView::shoulderOffsets(QStringLiteral("pink")), QPointF(52, 23));
    EXPECT_EQ(FigureView::shoulderOffsets(QStringLiteral("overshirt")), QPointF(55, 24));
    // An outfit not listed falls back to the (55, 32) offsets.
    EXPECT_EQ(FigureView::shoulderOffsets(QStringLiteral("no such outfit")), QPointF(55, 32));
    // F = 1 on a 1200 × 700 canvas; B = (600, 400).
    FigureView::Figure figure;
    figure.body = { 0.5, 400.0 / 700 };
    const CompositionLayout layout = canvasOf({ 1200, 700 });
    // A default figure uses the (49, 14) offsets, the same as white. The shoulders sit at 600 ∓ 49
    // and 400 + 14, and the body frame is 160 × 240 at scale 1.
    FigureView::Pose pose = FigureView::pose(figure, layout);
    EXPECT_DOUBLE_EQ(pose.scale, 1);
    EXPECT_NEAR(pose.leftShoulder.x(), 551, 1e-9);
    EXPECT_NEAR(pose.leftShoulder.y(), 414, 1e-9);
    EXPECT_NEAR(pose.rightShoulder.x(), 649, 1e-9);
    EXPECT_EQ(pose.bodyFrame.size(), QSizeF(160, 240));
    figure.style.flipped = true;
    pose = FigureView::pose(figure, layout);
    EXPECT_NEAR(pose.leftShoulder.x(), 649, 1e-9);
    EXPECT_NEAR(pose.rightShoulder.x(), 551, 1e-9);
    figure.style.flipped.reset();
    figure.style.stature = TuvoBodyStature::tall;
    // Tall stature stretches the vertical offset by 1.1: 14 × 1.1 = 15.4.
    EXPECT_NEAR(FigureView::pose(figure, layout).leftShoulder.y(), 400 + 14 * 1.1, 1e-9);
}

TEST(FigureViewTest, RigPointsOfAFlippedFigureAreStoredMirrored)
{
    TuvoMascotStyle style;
    const CompositionLayout layout = canvasOf({ 1000, 500 });
    // The pointer over the canvas gives (610 / 1000, 250 / 500). When flipped, it is mirrored
    // about the body's x first: 600 − 10 = 590 → 0.59. Far pointers clamp to 0.02…0.98.
    EXPECT_EQ(*FigureView::rigPoint({ 610, 250 }, style, { 600, 250 }, layout), QPointF(0.61, 0.5));
    style.flipped = true;
    EXPECT_EQ(*FigureView::rigPoint({ 610, 250 }, style, { 600, 250 }, layout), QPointF(0.59, 0.5));
    EXPECT_EQ(*FigureView::rigPoint({ -3000, 9000 }, TuvoMascotStyle {}, { 600, 250 }, layout),
        QPointF(0.02, 0.98));
}

TEST(FigureViewTest, GesturesFollowThePose)
{
    TuvoMascotStyle style;
    // A default style points with both hands. The thumbsUp and pointLeft poses override the right
    // gesture set on the style.
    EXPECT_EQ(FigureView::handGestures(style), std::pair(QStringLiteral("point"), QStringLiteral("point")));
    style.rightGesture = QStringLiteral("peace");
    EXPECT_EQ(FigureView::handGestures(style).second, QStringLiteral("peace"));
    style.pose = TuvoMascotPose::thumbsUp;
    EXPECT_EQ(FigureView::handGestures(style), std::pair(QStringLiteral("open"), QStringLiteral("thumbsup")));
    style.pose = TuvoMascotPose::pointLeft;
    EXPECT_EQ(FigureView::handGestures(style), std::pair(QStringLiteral("point"), QStringLiteral("open")));
}

} // namespace
} // namespace glimplet
