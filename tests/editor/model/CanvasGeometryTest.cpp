#include "editor/model/CanvasGeometry.h"

#include <gtest/gtest.h>

namespace glimplet {

namespace {

void expectRect(const QRectF& got, double x, double y, double w, double h)
{
    EXPECT_NEAR(got.x(), x, 1e-12);
    EXPECT_NEAR(got.y(), y, 1e-12);
    EXPECT_NEAR(got.width(), w, 1e-12);
    EXPECT_NEAR(got.height(), h, 1e-12);
}

} // namespace

TEST(CanvasGeometry, ClampPointInBounds)
{
    struct Case {
        QPointF point;
        QSizeF size;
        double margin;
        QPointF expected;
    };
    const Case cases[] = {
        { { 0, 0 }, { 100, 40 }, 50, { 20, 20 } }, // margin limited to half the shorter side
        { { 500, -3 }, { 100, 40 }, 5, { 95, 5 } },
        { { 50, 20 }, { 100, 40 }, 5, { 50, 20 } },
        { { -10, 60 }, { 100, 40 }, -7, { 0, 40 } }, // a negative margin keeps the point inside
        { { 30, 30 }, { 0, 40 }, 5, { 0, 0 } },
        { { 30, 30 }, { -5, -5 }, 5, { 0, 0 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampPointInBounds(c.point, c.size, c.margin), c.expected)
            << c.point.x() << "," << c.point.y();
}

TEST(CanvasGeometry, TranslatePointsWithinUnitSquareMovesBothByTheSameShortenedDelta)
{
    auto [a, b] = translatePointsWithinUnitSquare({ 0.1, 0.5 }, { 0.3, 0.6 }, -0.5, 0);
    EXPECT_DOUBLE_EQ(a.x(), 0);
    EXPECT_DOUBLE_EQ(a.y(), 0.5);
    EXPECT_DOUBLE_EQ(b.x(), 0.2);
    EXPECT_DOUBLE_EQ(b.y(), 0.6);

    auto [c, d] = translatePointsWithinUnitSquare({ 0.7, 0.2 }, { 0.9, 0.8 }, 0.5, 0.5);
    EXPECT_NEAR(c.x(), 0.8, 1e-12);
    EXPECT_NEAR(d.x(), 1.0, 1e-12);
    EXPECT_NEAR(c.y(), 0.4, 1e-12);
    EXPECT_NEAR(d.y(), 1.0, 1e-12);

    // Outside the square already: the upper bound wins.
    auto [e, f] = translatePointsWithinUnitSquare({ -0.2, 0.5 }, { 1.2, 0.5 }, 0.1, 0);
    EXPECT_NEAR(e.x(), -0.4, 1e-12);
    EXPECT_NEAR(f.x(), 1.0, 1e-12);
}

TEST(CanvasGeometry, AspectFitRect)
{
    expectRect(aspectFitRect(2, { 0, 0, 100, 100 }), 0, 25, 100, 50);
    expectRect(aspectFitRect(0.5, { 0, 0, 100, 100 }), 25, 0, 50, 100);
    expectRect(aspectFitRect(1, { 10, 20, 300, 100 }), 110, 20, 100, 100);
    EXPECT_EQ(aspectFitRect(0, { 0, 0, 100, 100 }), QRectF());
    EXPECT_EQ(aspectFitRect(-1, { 0, 0, 100, 100 }), QRectF());
    EXPECT_EQ(aspectFitRect(1, { 0, 0, 0, 100 }), QRectF());
}

TEST(CanvasGeometry, CenteredCropRect)
{
    expectRect(centeredCropRect({ 0, 0, 1, 1 }, 1), 0, 0, 1, 1);
    expectRect(centeredCropRect({ 0.5, 0.5, 0.5, 0.5 }, 1), 0.5, 0.5, 0.5, 0.5);
    expectRect(centeredCropRect({ 0.2, 0.1, 0.6, 0.8 }, 3), 0.2, 0.4, 0.6, 0.2);
    expectRect(centeredCropRect({ 0.1, 0.2, 0.3, 0.4 }, 0), 0.1, 0.2, 0.3, 0.4);
    expectRect(centeredCropRect({ 0.1, 0.2, 0.3, 0.4 }, -2), 0.1, 0.2, 0.3, 0.4);
    // A narrow ratio on a tall crop keeps the height, centred where the crop was.
    expectRect(centeredCropRect({ 0.8, 0.0, 0.2, 1.0 }, 0.1), 0.85, 0, 0.1, 1);
    // A crop reaching beyond the square is pushed back inside it.
    expectRect(centeredCropRect({ 0.9, 0.0, 0.4, 0.4 }, 1), 0.6, 0, 0.4, 0.4);
    // Larger than the square: scaled down to fit, never up.
    expectRect(centeredCropRect({ 0, 0, 1, 1 }, 4), 0, 0.375, 1, 0.25);
}

} // namespace glimplet
