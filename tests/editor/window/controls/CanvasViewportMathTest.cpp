#include "editor/window/controls/CanvasViewportMath.h"

#include <gtest/gtest.h>
#include <limits>

namespace glimplet {
namespace {

using Math = CanvasViewportMath;

TEST(CanvasViewportMathTest, FitLeavesTheMarginAndCountsTinySidesAsOne)
{
    struct Case {
        QSizeF logical;
        QSizeF visible;
        double fit;
    };
    const Case cases[] = {
        { { 1200, 800 }, { 656, 456 }, 0.5 }, // 600 / 1200 and 400 / 800
        { { 1200, 800 }, { 1256, 456 }, 0.5 }, // the height limits
        { { 100, 100 }, { 456, 1056 }, 4 },
        { { 0, 0 }, { 100, 100 }, 44 }, // a logical size of 0 × 0 counts as 1 × 1
        { { 10, 10 }, { 57, 200 }, 0.1 }, // 57 points or less leave a numerator of 1
        { { 10, 10 }, { 20, 200 }, 0.1 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Math::fitScale(c.logical, c.visible), c.fit)
            << c.logical.width() << " in " << c.visible.width();
}

TEST(CanvasViewportMathTest, TheHostZoomIsClampedToTheRangeOfTheFit)
{
    struct Case {
        double zoom;
        double fit;
        double applied;
    };
    const Case cases[] = {
        { 10, 1, 4 },
        { 10, 3, 10 }, // the upper bound is 12
        { 13, 3, 12 },
        { 0.2, 0.5, 0.5 },
        { 0.2, 2, 1 }, // the lower bound is 100 % when the fit is above
        { 2.5, 0.5, 2.5 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Math::clampZoom(c.zoom, c.fit), c.applied) << c.zoom << " at fit " << c.fit;
}

TEST(CanvasViewportMathTest, PinchScalesSnapsBackToFitAndNeverShrinksBelowATenth)
{
    struct Case {
        double current;
        double fit;
        double magnification;
        std::optional<double> requested;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        { 1, 0.5, 0.25, 1.25 }, { 0.5, 0.5, -0.1, std::nullopt }, // at fit, going below: back to fit
        { 0.6, 0.5, -0.2, std::nullopt }, // 0.48 from above the fit snaps
        { 0.6, 0.5, -0.1, 0.54 },
        { 3, 2, -0.95, std::nullopt }, // far below the fit from above it: back to fit
        { 1.5, 2, -0.95, 1 }, // below the fit (zoomed to 100 % by the host): only clamped
        { 1.5, 2, nan, 1 }, // not a number counts as factor 0.1
        { 4, 0.5, 0.5, 4 }, // the upper bound
    };
    for (const Case& c : cases) {
        const std::optional<double> got = Math::pinchZoom(c.current, c.fit, c.magnification);
        ASSERT_EQ(got.has_value(), c.requested.has_value()) << c.current << " by " << c.magnification;
        if (got)
            EXPECT_DOUBLE_EQ(*got, *c.requested) << c.current << " by " << c.magnification;
    }
    // The floor of the factor is visible above the fit's lower bound: 10 × 0.1 = 1, not 10 × 0.05 = 0.5.
    EXPECT_DOUBLE_EQ(*Math::pinchZoom(10, 0.2, -0.95), 1);
}

TEST(CanvasViewportMathTest, ANoAreaPassDoesNothing)
{
    EXPECT_FALSE(Math::apply({ 0, 500 }, { 100, 100 }, 1, std::nullopt, {}, std::nullopt));
    EXPECT_FALSE(Math::apply({ 500, -1 }, { 100, 100 }, 1, std::nullopt, {}, std::nullopt));
}

TEST(CanvasViewportMathTest, ASmallCanvasIsCentredOnAPageOfTheVisibleSize)
{
    const auto pass = Math::apply({ 800, 600 }, { 200, 100 }, 1, 1.0, {}, std::nullopt);
    ASSERT_TRUE(pass);
    EXPECT_TRUE(pass->changed);
    EXPECT_EQ(pass->hostedSize, QSizeF(256, 156));
    EXPECT_EQ(pass->pageSize, QSizeF(800, 600));
    EXPECT_EQ(pass->hostedRect, QRectF(272, 222, 256, 156));
    EXPECT_EQ(pass->scrollOrigin, QPointF(0, 0));
}

TEST(CanvasViewportMathTest, FitModeFollowsTheVisibleAreaAndReportsTheFitOverTheNativeScale)
{
    const auto pass = Math::apply({ 656, 456 }, { 1200, 800 }, 2, std::nullopt, {}, std::nullopt);
    ASSERT_TRUE(pass);
    EXPECT_DOUBLE_EQ(pass->fit, 0.25);
    EXPECT_DOUBLE_EQ(pass->scale, 0.5);
    EXPECT_EQ(pass->hostedSize, QSizeF(656, 456));
    // A non-finite native scale counts as 1.
    const auto odd = Math::apply(
        { 656, 456 }, { 1200, 800 }, std::numeric_limits<double>::infinity(), std::nullopt, {}, std::nullopt);
    EXPECT_DOUBLE_EQ(odd->fit, 0.5);
}

TEST(CanvasViewportMathTest, TheFirstLargePassStartsTopLeftAndRepeatsKeepTheUsersScroll)
{
    const QSizeF visible(400, 300);
    const auto first = Math::apply(visible, { 400, 300 }, 1, 2.0, {}, std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pageSize, QSizeF(856, 656));
    EXPECT_EQ(first->scrollOrigin, QPointF(0, 0));

    // The user scrolled; the same values again change nothing.
    const Math::Frame scrolled { first->pageSize, first->scale, first->hostedSize, { 123, 45 } };
    const auto again = Math::apply(visible, { 400, 300 }, 1, 2.0, scrolled, std::nullopt);
    EXPECT_FALSE(again->changed);
    EXPECT_EQ(again->scrollOrigin, QPointF(123, 45));
}

TEST(CanvasViewportMathTest, AScaleChangeKeepsTheContentUnderTheAnchor)
{
    const QSizeF visible(400, 300);
    const QSizeF logical(400, 300);
    const auto at2 = Math::apply(visible, logical, 1, 2.0, {}, std::nullopt);
    const Math::Frame frame { at2->pageSize, at2->scale, at2->hostedSize, { 200, 100 } };
    // The content point under the anchor, measured from the page's centre, scales with the zoom.
    const QPointF anchor(100, 50);
    const QPointF before = frame.scrollOrigin + anchor - QPointF(428, 328);
    const auto at3 = Math::apply(visible, logical, 1, 3.0, frame, anchor);
    ASSERT_TRUE(at3->changed);
    const QPointF after
        = at3->scrollOrigin + anchor - QPointF(at3->pageSize.width() / 2, at3->pageSize.height() / 2);
    EXPECT_NEAR(after.x(), before.x() * 1.5, 1e-9);
    EXPECT_NEAR(after.y(), before.y() * 1.5, 1e-9);
    // Without an anchor the visible centre holds still.
    const auto centred = Math::apply(visible, logical, 1, 3.0, frame, std::nullopt);
    EXPECT_EQ(centred->scrollOrigin,
        QPointF(1.5 * (200 + 200 - 428) + 628 - 200, 1.5 * (100 + 150 - 328) + 478 - 150));
}

TEST(CanvasViewportMathTest, TheScrollStopsAtTheEdgesOfThePage)
{
    const QSizeF visible(400, 300);
    const auto at2 = Math::apply(visible, { 400, 300 }, 1, 2.0, {}, std::nullopt);
    const Math::Frame frame { at2->pageSize, at2->scale, at2->hostedSize, { 0, 0 } };
    // Zooming out around the centre from the top-left corner would scroll to a negative origin: it stops
    // at 0.
    const auto out = Math::apply(visible, { 400, 300 }, 1, 1.5, frame, std::nullopt);
    EXPECT_EQ(out->scrollOrigin, QPointF(0, 0));
    // Zooming in around the bottom-right corner of a page scrolled to its end stays within the page.
    const Math::Frame end { at2->pageSize, at2->scale, at2->hostedSize, { 456, 356 } };
    const auto in = Math::apply(visible, { 400, 300 }, 1, 4.0, end, QPointF(400, 300));
    EXPECT_LE(in->scrollOrigin.x(), in->pageSize.width() - 400);
    EXPECT_LE(in->scrollOrigin.y(), in->pageSize.height() - 300);
    EXPECT_GT(in->scrollOrigin.x(), 456);
}

} // namespace
} // namespace glimplet
