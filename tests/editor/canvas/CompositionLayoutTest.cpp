#include "editor/canvas/core/CompositionLayout.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace glimplet {
namespace {

struct LayoutCase {
    const char* name;
    QSizeF view;
    QSizeF image;
    QRectF crop;
    double padding;
    bool cropping;
    QSizeF design;
    double scale;
    QRectF canvas;
    QRectF frame;
};

class CompositionLayoutCases : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(CompositionLayoutCases, MatchesTheLayoutRules)
{
    const LayoutCase& c = GetParam();
    const CompositionLayout layout
        = CompositionLayout::make(c.view, c.image, c.crop, c.padding, 18, c.cropping);
    EXPECT_NEAR(layout.designSize.width(), c.design.width(), 1e-6);
    EXPECT_NEAR(layout.designSize.height(), c.design.height(), 1e-6);
    EXPECT_NEAR(layout.layoutScale, c.scale, 1e-4);
    EXPECT_NEAR(layout.canvasRect.x(), c.canvas.x(), 0.01);
    EXPECT_NEAR(layout.canvasRect.y(), c.canvas.y(), 0.01);
    EXPECT_NEAR(layout.canvasRect.width(), c.canvas.width(), 0.01);
    EXPECT_NEAR(layout.canvasRect.height(), c.canvas.height(), 0.01);
    EXPECT_NEAR(layout.imageFrame.x(), c.frame.x(), 0.01);
    EXPECT_NEAR(layout.imageFrame.y(), c.frame.y(), 0.01);
    EXPECT_NEAR(layout.imageFrame.width(), c.frame.width(), 0.01);
    EXPECT_NEAR(layout.imageFrame.height(), c.frame.height(), 0.01);
    EXPECT_NEAR(layout.cornerRadius, 18 * c.scale, 1e-4);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const QRectF whole(0, 0, 1, 1);

INSTANTIATE_TEST_SUITE_P(Layout, CompositionLayoutCases,
    ::testing::Values(
        // An empty screenshot counts as one pixel each way: a square of 1200 plus the padding.
        LayoutCase { "EmptyImage", { 1256, 1256 }, { 0, 0 }, whole, 28, false, { 1256, 1256 }, 1,
            { 0, 0, 1256, 1256 }, { 28, 28, 1200, 1200 } },
        // Half the width of a 3000 × 2000 screenshot: 1500 × 2000, long side 2000 → 900 × 1200.
        LayoutCase { "HalfWidthCrop", { 900, 1200 }, { 3000, 2000 }, { 0, 0, 0.5, 1 }, 0, false,
            { 900, 1200 }, 1, { 0, 0, 900, 1200 }, { 0, 0, 900, 1200 } },
        // A zero-width crop counts as one pixel wide.
        LayoutCase { "ZeroWidthCrop", { 1, 1200 }, { 3000, 2000 }, { 0.2, 0, 0, 1 }, 0, false, { 0.6, 1200 },
            1, { 0.2, 0, 0.6, 1200 }, { 0.2, 0, 0.6, 1200 } },
        // Twice the design size: scale 2, no offset.
        LayoutCase { "DoubleView", { 2512, 1712 }, { 1500, 1000 }, whole, 28, false, { 1256, 856 }, 2,
            { 0, 0, 2512, 1712 }, { 56, 56, 2400, 1600 } },
        // The stack thumbnail: width decides (116 / 1256 < 80 / 856), centred vertically.
        LayoutCase { "Thumbnail", { 116, 80 }, { 1500, 1000 }, whole, 28, false, { 1256, 856 }, 116.0 / 1256,
            { 0, 0.4713, 116, 79.0573 }, { 2.586, 3.0574, 110.828, 73.885 } },
        // While cropping the whole screenshot shows, whatever the document's crop.
        LayoutCase { "Cropping", { 1256, 856 }, { 1500, 1000 }, { 0, 0, 0.5, 1 }, 28, true, { 1256, 856 }, 1,
            { 0, 0, 1256, 856 }, { 28, 28, 1200, 800 } },
        // A view of no usable size collapses the canvas.
        LayoutCase { "NaNView", { nan, -5 }, { 1500, 1000 }, whole, 28, false, { 1256, 856 }, 0,
            { 0, 0, 0, 0 }, { 0, 0, 0, 0 } }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace glimplet
