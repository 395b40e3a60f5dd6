/*
 * Exercises PlacementLayer's static helpers (fitting a curve to an arrow stroke, turning a shape
 * drag into a unit rectangle, naming the tool), then drives whole press, move and release drags
 * through a fixture on a 400 × 300 canvas. The fixture records each of the four owner callbacks,
 * so tests can check what lands in the document and what the owner is told. Shapes report their
 * release point as the anchor, arrows their start. Clicks pick arrows or do nothing, and drags too
 * short or folded back add nothing.
 */
#include "editor/canvas/overlays/PlacementLayer.h"

#include "editor/canvas/core/CompositionLayout.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(PlacementLayerTest, ACurvedStrokeBendsTheArrowThroughItsFarthestSample)
{
    // The farthest sample, (50, 40), lies 40 points off the chord from (0, 0) to (100, 0). The
    // expected control is (50, 80) in points, twice that offset, which on the 100 × 100 canvas
    // becomes (0.5, 0.8).
    const QList<QPointF> samples { { 0, 0 }, { 50, 40 }, { 90, 5 }, { 100, 0 } };
    const std::optional<QPointF> control
        = PlacementLayer::fitArrowCurve(samples, { 0, 0 }, { 100, 0 }, { 100, 100 });
    ASSERT_TRUE(control);
    EXPECT_NEAR(control->x(), 0.5, 1e-12);
    EXPECT_NEAR(control->y(), 0.8, 1e-12);
}

TEST(PlacementLayerTest, StraightShortOrSparseStrokesStayStraight)
{
    struct Case {
        const char* what;
        QList<QPointF> samples;
        QPointF end;
        bool curves;
    };
    const QPointF s(0, 0);
    // The cases mark the edges: a bulge of 7.9 points stays straight while 8 curves. A chord only
    // 12 long stays straight despite an 80-point bulge. Three samples are too few even with the
    // bend that curves in the first test.
    const Case cases[] = {
        { "on the chord", { s, { 30, 0 }, { 60, 0 }, { 100, 0 } }, { 100, 0 }, false },
        { "7.9 off the middle", { s, { 50, 7.9 }, { 60, 0 }, { 100, 0 } }, { 100, 0 }, false },
        { "8 off the middle", { s, { 50, 8 }, { 60, 0 }, { 100, 0 } }, { 100, 0 }, true },
        { "chord of 12", { s, { 6, 80 }, { 8, 80 }, { 12, 0 } }, { 12, 0 }, false },
        { "three samples", { s, { 50, 40 }, { 100, 0 } }, { 100, 0 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlacementLayer::fitArrowCurve(c.samples, s, c.end, { 400, 400 }).has_value(), c.curves)
            << c.what;
    // Without a canvas the control is the origin.
    EXPECT_EQ(PlacementLayer::fitArrowCurve(cases[2].samples, s, { 100, 0 }, { 0, 100 }), QPointF(0, 0));
}

// Each unit rectangle is scaled back by 400 and 300 to compare in points. A circle takes the
// larger drag side, 60 of (60, 20), for both sides, and an upward-left drag is normalised to start
// at the lower corner. A one-point drag is widened to at least 2 × 2. The edge circle is 80
// across, so it starts at 400 − 80 = 320 instead of 380 to stay inside the canvas.
TEST(PlacementLayerTest, ShapeDragsCoverTheDraggedRectangleInsideTheCanvas)
{
    struct Case {
        const char* what;
        ShapeKind kind;
        QPointF start;
        QPointF end;
        QRectF pixels; // on a 400 × 300 canvas
    };
    const Case cases[] = {
        { "circle stays square", ShapeKind::circle, { 100, 100 }, { 160, 120 }, { 100, 100, 60, 60 } },
        { "up and left", ShapeKind::rectangle, { 100, 100 }, { 40, 70 }, { 40, 70, 60, 30 } },
        { "at least 2 points", ShapeKind::star, { 100, 100 }, { 100, 101 }, { 100, 100, 2, 2 } },
        { "circle at the edge", ShapeKind::circle, { 380, 100 }, { 400, 180 }, { 320, 100, 80, 80 } },
    };
    const QSizeF canvas(400, 300);
    for (const Case& c : cases) {
        const QRectF unit = PlacementLayer::shapeRect(c.kind, c.start, c.end, canvas);
        const QRectF got(unit.x() * 400, unit.y() * 300, unit.width() * 400, unit.height() * 300);
        EXPECT_NEAR(got.x(), c.pixels.x(), 1e-9) << c.what;
        EXPECT_NEAR(got.y(), c.pixels.y(), 1e-9) << c.what;
        EXPECT_NEAR(got.width(), c.pixels.width(), 1e-9) << c.what;
        EXPECT_NEAR(got.height(), c.pixels.height(), 1e-9) << c.what;
    }
}

// Shape hints use the kind's display name, which for ellipse is "Oval", not the enum name.
TEST(PlacementLayerTest, HintsNameTheTool)
{
    EXPECT_EQ(PlacementLayer::hint(CanvasPlacementTool::arrow()),
        QStringLiteral("Draw arrows. Drag straight or curved."));
    EXPECT_EQ(PlacementLayer::hint(CanvasPlacementTool::shape(ShapeKind::speechBubble)),
        QStringLiteral("Draw Speech Bubble shapes."));
    EXPECT_EQ(PlacementLayer::hint(CanvasPlacementTool::shape(ShapeKind::ellipse)),
        QStringLiteral("Draw Oval shapes."));
}

// Drags on a 400 × 300 canvas, with what the owner hears.
class PlacementDragTest : public ::testing::Test {
protected:
    // Every test starts with no arrows and no shapes, so counts in the document come only from the
    // drags.
    PlacementDragTest()
    {
        layout.canvasRect = QRectF(0, 0, 400, 300);
        document.setArrows({});
        document.setShapes({});
    }

    // The press must be taken for a drag to count. Every later point is a move, and the release
    // repeats the last point, so a one-point path is a click at that point.
    void drag(const QList<QPointF>& path)
    {
        ASSERT_TRUE(layer.press(path.first(), layout));
        for (qsizetype i = 1; i < path.size(); ++i)
            layer.move(path[i], layout);
        layer.release(path.last(), layout);
    }

    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    QList<QPointF> anchors;
    QList<EditorSelection> finished;
    QList<EditorSelection> picked;
    int textEditsEnded = 0;
    // The four callbacks record, in this order, the anchor point, each finished selection, each
    // picked selection, and a count of ended text edits.
    PlacementLayer layer { document,
        { [this](QPointF p) { anchors.append(p); }, [this](const EditorSelection& s) { finished.append(s); },
            [this](const EditorSelection& s) { picked.append(s); }, [this] { ++textEditsEnded; } } };
    CompositionLayout layout;
};

TEST_F(PlacementDragTest, WithoutAToolNothingIsTaken)
{
    // With no tool set, neither a press nor a hit test claims the point.
    EXPECT_FALSE(layer.press({ 10, 10 }, layout));
    EXPECT_FALSE(layer.hitTest({ 10, 10 }, layout));
}

// The circle from (100, 100) to (160, 120) is 60 × 60 points. Its position is the centre (130,
// 130) over (400, 300), and its size is 60 / 400 = 0.15 by 60 / 300 = 0.2. The anchor (0.4, 0.4)
// is the release point (160, 120) in units.
TEST_F(PlacementDragTest, ADragDrawsAShapeAndReportsItsEnd)
{
    layer.setTool(CanvasPlacementTool::shape(ShapeKind::circle));
    document.setSelection(EditorSelection::image());
    drag({ { 100, 100 }, { 102, 101 }, { 130, 110 }, { 160, 120 } });
    ASSERT_EQ(document.shapes().size(), 1);
    const ShapeLayer shape = document.shapes().first();
    EXPECT_EQ(shape.kind, ShapeKind::circle);
    EXPECT_NEAR(shape.position.x(), 0.325, 1e-9);
    EXPECT_NEAR(shape.position.y(), 130.0 / 300, 1e-9);
    EXPECT_NEAR(shape.size.width(), 0.15, 1e-9);
    EXPECT_NEAR(shape.size.height(), 0.2, 1e-9);
    EXPECT_TRUE(document.selection().isNone()) << "the owner selects the new layer";
    EXPECT_EQ(finished, QList { EditorSelection::shape(shape.id) });
    EXPECT_EQ(anchors, QList { QPointF(0.4, 0.4) });
    EXPECT_EQ(textEditsEnded, 1);
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(PlacementDragTest, AShortShapeDragGetsTheClickSizeAndBeyondTheEdgeStopsThere)
{
    layer.setTool(CanvasPlacementTool::shape(ShapeKind::highlight));
    // This drag ends 5 points from its start, short enough to take the fixed click size.
    drag({ { 100, 100 }, { 103, 102 }, { 105, 100 } });
    ASSERT_EQ(document.shapes().size(), 1);
    EXPECT_EQ(document.shapes()[0].size, QSizeF(0.34, 0.10));

    layer.setTool(CanvasPlacementTool::shape(ShapeKind::rectangle));
    // The release at (900, 900) lies far outside the canvas, yet the right and bottom edges of the
    // shape stop at exactly 1.
    drag({ { 300, 200 }, { 350, 250 }, { 900, 900 } });
    ASSERT_EQ(document.shapes().size(), 2);
    const ShapeLayer edge = document.shapes()[1];
    EXPECT_NEAR(edge.position.x() + edge.size.width() / 2, 1, 1e-9);
    EXPECT_NEAR(edge.position.y() + edge.size.height() / 2, 1, 1e-9);
}

TEST_F(PlacementDragTest, AThreePointDragIsAClick)
{
    layer.setTool(CanvasPlacementTool::shape(ShapeKind::rectangle));
    document.setSelection(EditorSelection::image());
    // Moving only 3 points counts as a click.
    drag({ { 100, 100 }, { 103, 100 } });
    EXPECT_TRUE(document.shapes().isEmpty());
    EXPECT_EQ(document.selection(), EditorSelection::image()) << "a shape click changes nothing";

    layer.setTool(CanvasPlacementTool::arrow());
    drag({ { 100, 100 }, { 103, 100 } });
    EXPECT_TRUE(document.arrows().isEmpty());
    // The arrow click ends with no selection, while the shape click before it kept the image
    // selected.
    EXPECT_TRUE(document.selection().isNone()) << "an arrow click on empty space selects nothing";
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(picked.isEmpty());
}

TEST_F(PlacementDragTest, AnArrowFollowsACurvedStrokeAndStartsWhereTheDragBegan)
{
    layer.setTool(CanvasPlacementTool::arrow());
    // The farthest sample (200, 160) doubles to a control of (200, 320) points. That is 320 /
    // 400... no: x 200 / 400 = 0.5, and y 320 / 300 lies past the canvas and is clamped.
    drag({ { 0, 0 }, { 200, 160 }, { 360, 20 }, { 400, 0 } });
    ASSERT_EQ(document.arrows().size(), 1);
    const ArrowLayer arrow = document.arrows().first();
    EXPECT_EQ(arrow.start, QPointF(0, 0));
    EXPECT_EQ(arrow.end, QPointF(1, 0));
    ASSERT_TRUE(arrow.control);
    EXPECT_NEAR(arrow.control->x(), 0.5, 1e-9);
    EXPECT_NEAR(arrow.control->y(), 0.965, 1e-9); // 320 / 300, clamped
    // The anchor is the arrow's start, not the release point a shape drag reports.
    EXPECT_EQ(anchors, QList { QPointF(0, 0) });
    EXPECT_EQ(finished, QList { EditorSelection::arrow(arrow.id) });
}

TEST_F(PlacementDragTest, AnArrowDraggedBackToItsStartIsRemovedSilently)
{
    layer.setTool(CanvasPlacementTool::arrow());
    // The stroke goes out 50 points but ends 2 points from where it began, so nothing is added and
    // no callback fires.
    drag({ { 100, 100 }, { 150, 100 }, { 102, 101 } });
    EXPECT_TRUE(document.arrows().isEmpty());
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(anchors.isEmpty());
}

// The click at 70 is 30 points behind the start and is not picked, even though it lies on the
// arrow's line. The click at 80 is 20 points away, within 24, so it selects and reports the arrow
// without adding one.
TEST_F(PlacementDragTest, AnArrowClickPicksTheNearestArrowWithin24Points)
{
    // A straight arrow from (100, 150) to (300, 150); clicks behind its start, on the extension.
    ArrowLayer arrow;
    arrow.id = QUuid::createUuid();
    arrow.start = { 0.25, 0.5 };
    arrow.end = { 0.75, 0.5 };
    document.setArrows({ arrow });
    layer.setTool(CanvasPlacementTool::arrow());

    drag({ { 70, 150 } });
    EXPECT_TRUE(document.selection().isNone());
    EXPECT_TRUE(picked.isEmpty());

    drag({ { 80, 150 } });
    EXPECT_EQ(document.selection(), EditorSelection::arrow(arrow.id));
    EXPECT_EQ(picked, QList { EditorSelection::arrow(arrow.id) });
    EXPECT_EQ(document.arrows().size(), 1);
}

} // namespace
} // namespace glimplet
