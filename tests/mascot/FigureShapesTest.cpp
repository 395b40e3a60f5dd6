/*
 * Checks the fixed-coordinate paths of the figure's collar, neck, jaw and Dorun mouth by their
 * bounding boxes, subpaths and which probe points they contain, per outfit or reaction.
 */
#include "mascot/DorunHead.h"
#include "mascot/TuvoFigureShapes.h"

#include <gtest/gtest.h>

namespace glimplet {

TEST(FigureShapes, CollarOpeningsByOutfit)
{
    // The overshirt has no collar opening. The hoodie's spans y 114–140, and the T-shirt's spans
    // 106.8–122, so it holds (80, 115) but not (80, 125).
    EXPECT_TRUE(TuvoCollarOpening { "overshirt" }.path().isEmpty());
    const QRectF hoodie = TuvoCollarOpening { "hoodie" }.path().boundingRect();
    EXPECT_NEAR(hoodie.top(), 114, 0.01);
    EXPECT_NEAR(hoodie.bottom(), 140, 0.5);
    const QPainterPath tee = TuvoCollarOpening { "white" }.path();
    EXPECT_NEAR(tee.boundingRect().top(), 106.8, 0.01);
    EXPECT_NEAR(tee.boundingRect().bottom(), 122, 0.5);
    EXPECT_TRUE(tee.contains(QPointF(80, 115)));
    EXPECT_FALSE(tee.contains(QPointF(80, 125)));
}

TEST(FigureShapes, NeckContourIsAnAreaToY155OrTwoOpenEdges)
{
    // Called with false, the contour is one filled area from y 65 down to 155.
    const QPainterPath area = TuvoNeckContour { -20, "white", false }.path();
    EXPECT_NEAR(area.boundingRect().top(), 65, 0.01);
    EXPECT_NEAR(area.boundingRect().bottom(), 155, 0.01);
    EXPECT_TRUE(area.contains(QPointF(80, 150)));

    // Called with true, it is two separate edges, each open because its first and last points
    // differ.
    const QPainterPath edges = TuvoNeckContour { -20, "white", true }.path();
    EXPECT_EQ(edges.toSubpathPolygons().size(), 2);
    for (const QPolygonF& edge : edges.toSubpathPolygons())
        EXPECT_NE(edge.first(), edge.last());

    // The overshirt's collar line sits at 104, the hoodie's neck starts at 79.
    const QPainterPath overshirt = TuvoNeckContour { -25, "overshirt", true }.path();
    // With a first argument of −25 the overshirt's neck edges start at 60; with −6 the hoodie's
    // area starts at 79.
    EXPECT_NEAR(overshirt.boundingRect().top(), 60, 0.01);
    EXPECT_NEAR(overshirt.boundingRect().bottom(), 104, 0.01);
    const TuvoNeckContour hoodie { -6, "hoodie", false };
    EXPECT_NEAR(hoodie.path().boundingRect().top(), 79, 0.01);
}

TEST(FigureShapes, JawMaskFollowsTheReaction)
{
    const auto polygon = [](const char* reaction) { return TuvoJawMask { reaction }.path().toFillPolygon(); };
    // Celebrate shares Surprised's jaw, and an unknown reaction falls back to Happy's.
    EXPECT_EQ(polygon("Celebrate"), polygon("Surprised"));
    EXPECT_EQ(polygon("whatever"), polygon("Happy"));
    EXPECT_NE(polygon("Concerned"), polygon("Happy"));

    const QPainterPath happy = TuvoJawMask { "Happy" }.path();
    // The Happy mask covers the upper side area and the chin point (74, 122) but not (5, 110), and
    // it ends at y 125. Confused reaches 130.
    EXPECT_TRUE(happy.contains(QPointF(5, 50)));
    EXPECT_FALSE(happy.contains(QPointF(5, 110)));
    EXPECT_TRUE(happy.contains(QPointF(74, 122)));
    EXPECT_NEAR(happy.boundingRect().bottom(), 125, 0.01);
    EXPECT_NEAR(TuvoJawMask { "Confused" }.path().boundingRect().bottom(), 130, 0.01);
}

TEST(FigureShapes, DorunMouthShapes)
{
    // A 34×16 box at (10, 20); the Surprised ring is 12 wide and 14 high, centred in it.
    const QRectF rect(10, 20, 34, 16);
    const QRectF ring = DorunMouth { "Surprised" }.path(rect).boundingRect();
    EXPECT_NEAR(ring.width(), 12, 0.01);
    EXPECT_NEAR(ring.height(), 14, 0.01);
    EXPECT_NEAR(ring.center().x(), rect.center().x(), 0.01);
    EXPECT_NEAR(ring.center().y(), rect.center().y(), 0.01);

    // A smile starts at the top corners and bends down; a frown the other way.
    const QPainterPath smile = DorunMouth { "Celebrate" }.path(rect);
    // The smile starts on the box's top edge, y 20, and its midpoint is lower on screen. The frown
    // starts on the bottom edge, y 36, and its midpoint is higher.
    EXPECT_EQ(smile.elementAt(0).y, rect.top());
    EXPECT_GT(smile.pointAtPercent(0.5).y(), rect.top());
    const QPainterPath frown = DorunMouth { "Confused" }.path(rect);
    EXPECT_EQ(frown.elementAt(0).y, rect.bottom());
    EXPECT_LT(frown.pointAtPercent(0.5).y(), rect.bottom());
}

} // namespace glimplet
