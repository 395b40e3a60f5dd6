/*
 * Checks the canvas-zoom arithmetic with fixed numbers: the design canvas size for an image, a
 * crop and padding, the scale at which screenshot pixels show one to one, zoom steps between the
 * fit and an upper bound of 8, the zoom label, and crop presets turned into ratios of image
 * fractions. Each test calls the functions directly, with no window and no shared state.
 */
#include "editor/window/CanvasZoom.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(CanvasZoomTest, ARetinaCaptureShowsItsPixelsOneToOneAtActualSize)
{
    // 2880 × 1800 pixels, 1440 × 900 points, no crop, padding 40, on a display of scale 2.
    const QSizeF image(1440, 900);
    const QRectF whole(0, 0, 1, 1);
    // The long side, 1440, becomes 1200 design points, so 900 becomes 750; 40 of padding on each
    // side gives 1280 × 830.
    EXPECT_EQ(CanvasZoom::canvasSize(image, whole, 40, false), QSizeF(1280, 830));
    // 1800 pixels high at display scale 2 are 900 points, shown over 750 design points: 900 / 750
    // = 1.2.
    EXPECT_DOUBLE_EQ(CanvasZoom::nativeScale(image, whole, false, 1800, 2), 1.2);
    // A display scale below 1 counts as 1.
    EXPECT_DOUBLE_EQ(CanvasZoom::nativeScale(image, whole, false, 1800, 0.5), 2.4);
}

TEST(CanvasZoomTest, TheCropToolMeasuresTheWholeImage)
{
    const QSizeF image(1440, 900);
    const QRectF half(0, 0, 0.5, 1); // 720 × 900 points: the height is the long side
    // Scaled by 1200 / 900, the 720 × 900 crop is 960 × 1200, so the native scale is 900 / 1200 =
    // 0.75; with the crop tool on, the whole 1440 × 900 image sets 1200 × 750 and 900 / 750 = 1.2.
    EXPECT_EQ(CanvasZoom::canvasSize(image, half, 0, false), QSizeF(960, 1200));
    EXPECT_DOUBLE_EQ(CanvasZoom::nativeScale(image, half, false, 1800, 2), 0.75);
    EXPECT_EQ(CanvasZoom::canvasSize(image, half, 0, true), QSizeF(1200, 750));
    EXPECT_DOUBLE_EQ(CanvasZoom::nativeScale(image, half, true, 1800, 2), 1.2);
}

TEST(CanvasZoomTest, DegenerateSizesCountAsOnePoint)
{
    // A zero size counts as 1 × 1, scaled to 1200 × 1200 plus 10 on each side; zero pixels
    // likewise count as one, so the native scale is 1 / 1200.
    EXPECT_EQ(CanvasZoom::canvasSize(QSizeF(0, 0), QRectF(0, 0, 1, 1), 10, false), QSizeF(1220, 1220));
    const double scale = CanvasZoom::nativeScale(QSizeF(0, 0), QRectF(0, 0, 1, 1), false, 0, 1);
    EXPECT_DOUBLE_EQ(scale, 1.0 / 1200);
}

TEST(CanvasZoomTest, StepsMultiplyClampAndReturnToFit)
{
    struct Case {
        std::optional<double> zoom;
        double fitted;
        int direction;
        std::optional<double> result;
    };
    const Case cases[] = {
        { std::nullopt, 0.5, +1, 0.625 },
        { 0.625, 0.5, -1, std::nullopt }, // candidate 0.5 is not above the fit
        { std::nullopt, 0.5, -1, std::nullopt }, // out from fit changes nothing
        { std::nullopt, 2, +1, 2.5 },
        { 7, 2, +1, 8 }, // the upper bound is 8
        { 8, 2, +1, 8 },
        { 3.5, 0.5, +1, 4 },
        { 1, 0.5, -1, 0.8 },
    };
    for (const Case& c : cases) {
        const std::optional<double> got = CanvasZoom::step(c.zoom, c.fitted, c.direction);
        ASSERT_EQ(got.has_value(), c.result.has_value()) << c.zoom.value_or(-1) << " " << c.direction;
        if (got)
            EXPECT_DOUBLE_EQ(*got, *c.result) << c.zoom.value_or(-1) << " " << c.direction;
    }
}

TEST(CanvasZoomTest, TheLabelReadsFitOrAPercentage)
{
    EXPECT_EQ(CanvasZoom::percentText(std::nullopt), QStringLiteral("Fit"));
    EXPECT_EQ(CanvasZoom::percentText(0.075), QStringLiteral("7.5%"));
    EXPECT_EQ(CanvasZoom::percentText(1), QStringLiteral("100%"));
    EXPECT_EQ(CanvasZoom::percentText(1.25), QStringLiteral("125%"));
    EXPECT_EQ(CanvasZoom::percentText(2.5), QStringLiteral("250%"));
}

TEST(CanvasZoomTest, CropPresetsBecomeRatiosOfImageFractions)
{
    const QSizeF image(1440, 900);
    EXPECT_FALSE(CanvasZoom::cropAspectRatio(CropAspectPreset::free, image));
    // Each preset is divided by the image's own aspect: (16 / 9) / (1440 / 900) ≈ 1.1111, and for
    // square 1 / 1.6 = 0.625.
    EXPECT_NEAR(*CanvasZoom::cropAspectRatio(CropAspectPreset::sixteenNine, image), 1.1111, 1e-4);
    EXPECT_DOUBLE_EQ(*CanvasZoom::cropAspectRatio(CropAspectPreset::square, image), 0.625);
    // A height of a point or less: the width alone is the aspect; an aspect below 0.001 counts as 0.001.
    EXPECT_DOUBLE_EQ(*CanvasZoom::cropAspectRatio(CropAspectPreset::square, QSizeF(4, 0.5)), 0.25);
    EXPECT_DOUBLE_EQ(*CanvasZoom::cropAspectRatio(CropAspectPreset::square, QSizeF(0, 100)), 1000);
}

} // namespace
} // namespace glimplet
