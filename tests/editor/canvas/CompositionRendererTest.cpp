/*
 * Renders an EditorDocument through CompositionRenderer into offscreen images and checks pixels:
 * backdrop modes, gradient kinds and angles, the screenshot shadow, crop mode, cache reuse, and
 * the fallback image with covers burned in. The fixture sets padding 50, square corners, no shadow
 * and a green solid backdrop, and passes a 600 × 400 grey screenshot laid out as 1200 × 800
 * points, so the design canvas is 1300 × 900 with the screenshot over 50…1250 by 50…850. render()
 * paints interactively or for export into a view of any size; exported() goes through renderImage
 * at a scale. Free tests cover ScreenshotLayerPainter's adjustments, ImageBlurMask's focus shapes
 * and the checkerboard phase.
 */
#include "editor/canvas/render/CompositionRenderer.h"

#include "editor/canvas/core/CanvasElement.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/ImageBlurMask.h"
#include "editor/canvas/render/ScreenshotLayerPainter.h"
#include "editor/canvas/render/ScreenshotShadowPainter.h"
#include "editor/canvas/render/TransparencyCheckerboard.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"

#include <QPainter>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace glimplet {
namespace {

// Opaque colour from unit channels 0…1.
LayerColor rgb(double r, double g, double b)
{
    return { r, g, b, 1 };
}

// An opaque shadow of one colour, moved by (dx, dy), with blur `radius`.
ScreenshotShadow solidShadow(LayerColor color, double radius, double dx, double dy)
{
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    shadow.color = color;
    shadow.opacity = 1;
    shadow.radius = radius;
    shadow.offsetX = dx;
    shadow.offsetY = dy;
    return shadow;
}

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Left half red, right half blue.
QImage halves(QSize size)
{
    QImage image = filled(size, Qt::blue);
    // The temporary painter is destroyed at the end of the statement, ending its painting before
    // the image is returned.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return image;
}

int maxChannelDifference(QRgb a, QRgb b)
{
    // Largest absolute difference over all four channels, used to bound how far two renders
    // differ.
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
}

// Counts its paintings; stands for any layer above the screenshot.
class CountingElement final : public CanvasElement {
public:
    // paint is const in the interface, so the counter is mutable.
    void paint(QPainter&, const CompositionLayout&) const override { ++paints; }
    // Never claims a hit or a press, so it takes no part in input.
    bool hitTest(QPointF, const CompositionLayout&) const override { return false; }
    bool press(QPointF, const CompositionLayout&) override { return false; }
    void move(QPointF, const CompositionLayout&) override { }
    void release(QPointF, const CompositionLayout&) override { }
    mutable int paints = 0;
};

class CompositionRendererTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    std::shared_ptr<EditorStylePreferences> prefs = std::make_shared<EditorStylePreferences>(defaults);
    EditorDocument doc { std::nullopt, prefs };
    // 1200 × 800 points at any padding: the design canvas is then 1200 + 2p by 800 + 2p.
    QImage screenshot = filled({ 600, 400 }, QColor(200, 200, 200));

    void SetUp() override
    {
        // Padding 50 turns the 1200 × 800 screenshot into a 1300 × 900 canvas at scale 1.
        doc.setPadding(50);
        doc.setCornerRadius(0);
        doc.setShadow({});
        doc.setBackgroundMode(BackgroundMode::solid);
        // Pure green, so padding pixels read as qRgb(0, 255, 0).
        doc.setBackgroundStartColor(rgb(0, 1, 0));
    }

    CompositionInputs inputs(RenderMode mode = RenderMode::exportImage) const
    {
        // The screenshot is passed by pointer, so a test that reassigns `screenshot` changes later
        // renders.
        return { doc, QSizeF(1200, 800), nullptr, &screenshot, mode };
    }

    QImage render(RenderMode mode, QSizeF view, std::span<const CanvasElement* const> elements = {},
        CompositionCache* cache = nullptr) const
    {
        QImage image(view.toSize(), QImage::Format_ARGB32_Premultiplied);
        // A transparent start, so anything the renderer leaves unpainted reads as alpha 0.
        image.fill(Qt::transparent);
        // A fresh cache per call unless one is passed, so only the cache test sees reuse.
        CompositionCache own;
        QPainter painter(&image);
        CompositionRenderer::paint(painter, inputs(mode), view, cache ? *cache : own, elements);
        return image;
    }

    // Dereferences the result unchecked; renderImage is expected to produce an image for these
    // inputs.
    QImage exported(double scale = 1) const { return *CompositionRenderer::renderImage(inputs(), scale); }

    void useGradient(GradientKind kind, double angle, QList<ColorStop> stops)
    {
        doc.setBackgroundMode(BackgroundMode::gradient);
        doc.setGradientKind(kind);
        doc.setGradientAngle(angle);
        doc.setBackgroundGradientStops(stops);
    }
};

TEST_F(CompositionRendererTest, ExportHasTheDesignSizeTimesTheScale)
{
    // The 1300 × 900 design size times the scale.
    EXPECT_EQ(exported(1).size(), QSize(1300, 900));
    EXPECT_EQ(exported(2).size(), QSize(2600, 1800));
    EXPECT_EQ(exported(1).pixel(10, 10), qRgb(0, 255, 0)); // padding shows the solid backdrop
    EXPECT_EQ(exported(1).pixel(650, 450), qRgb(200, 200, 200)); // the screenshot
}

TEST_F(CompositionRendererTest, ImageModeWithoutAnImageDrawsTheStartColourAndClearIsTransparentOnExport)
{
    // Image mode with no background image falls back to the start colour, still green.
    doc.setBackgroundMode(BackgroundMode::image);
    EXPECT_EQ(exported().pixel(10, 10), qRgb(0, 255, 0));
    doc.setBackgroundMode(BackgroundMode::transparent);
    EXPECT_EQ(qAlpha(exported().pixel(10, 10)), 0);
    // The editor shows the checkerboard instead: two neighbouring cells differ.
    const QImage shown = render(RenderMode::interactive, { 1300, 900 });
    EXPECT_EQ(qAlpha(shown.pixel(2, 2)), 255);
    EXPECT_GT(
        std::abs(qGray(shown.pixel(2, 2)) - qGray(shown.pixel(2 + TransparencyCheckerboard::cell, 2))), 20);
}

TEST_F(CompositionRendererTest, ImageBackdropCoversTheCanvas)
{
    doc.setBackgroundImage(halves({ 100, 100 }), QStringLiteral("halves"));
    // Scaled to cover 1300 wide, the square is 1300 tall and loses 200 above and below, leaving
    // red on the left and blue on the right.
    doc.setBackgroundMode(BackgroundMode::wallpaper);
    const QImage image = exported();
    // Covering a 1300 × 900 canvas with a square crops its top and bottom: left red, right blue.
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1295, 895), qRgb(0, 0, 255));
}

// An angle with one pixel expected near the first stop's red and one near the last stop's blue.
struct LinearCase {
    double angle;
    QPoint firstColourAt;
    QPoint lastColourAt;
};

class LinearGradientAngles : public CompositionRendererTest,
                             public ::testing::WithParamInterface<LinearCase> { };

TEST_P(LinearGradientAngles, RunAlongTheAngle)
{
    const LinearCase& c = GetParam();
    useGradient(GradientKind::linear, c.angle, { { {}, rgb(1, 0, 0), 0 }, { {}, rgb(0, 0, 1), 1 } });
    const QImage image = exported();
    EXPECT_GT(qRed(image.pixel(c.firstColourAt)), 240);
    EXPECT_GT(qBlue(image.pixel(c.lastColourAt)), 240);
}

// 0° runs left to right, 180° right to left and 90° top to bottom, each checked one pixel in from
// the export's edges.
INSTANTIATE_TEST_SUITE_P(Backdrop, LinearGradientAngles,
    ::testing::Values(LinearCase { 0, { 1, 450 }, { 1298, 450 } },
        LinearCase { 180, { 1298, 450 }, { 1, 450 } }, LinearCase { 90, { 650, 1 }, { 650, 898 } }));

TEST_F(CompositionRendererTest, GradientStopsAreSortedAndEqualLocationsKeepTheirOrder)
{
    // Given out of order; the two stops at 0.5 make a hard edge, red before blue.
    useGradient(GradientKind::linear, 0,
        { { {}, rgb(1, 1, 1), 1 }, { {}, rgb(1, 0, 0), 0.5 }, { {}, rgb(0, 0, 1), 0.5 },
            { {}, rgb(0, 0, 0), 0 } });
    // Sorted, the stops are black at 0, red then blue at 0.5 and white at 1; at angle 0 the edge
    // sits at x 650, so x 630 is red and 670 blue.
    const QImage image = exported();
    const QRgb beforeMiddle = image.pixel(630, 20);
    const QRgb afterMiddle = image.pixel(670, 20);
    EXPECT_GT(qRed(beforeMiddle), 200);
    EXPECT_LT(qBlue(beforeMiddle), 30);
    EXPECT_GT(qBlue(afterMiddle), 200);
    EXPECT_LT(qRed(afterMiddle), 60);
    EXPECT_LT(qGray(image.pixel(2, 20)), 20); // black at the start
}

TEST_F(CompositionRendererTest, AnEmptyStopListDrawsNothing)
{
    // With no stops the backdrop is left unpainted, so the padding is transparent.
    useGradient(GradientKind::linear, 0, {});
    EXPECT_EQ(qAlpha(exported().pixel(10, 10)), 0);
}

TEST_F(CompositionRendererTest, AngularSweepsClockwiseFromItsAngleAndRadialEndsAt620Points)
{
    useGradient(GradientKind::angular, 0, { { {}, rgb(1, 0, 0), 0 }, { {}, rgb(0, 0, 1), 1 } });
    QImage image = exported();
    // Just clockwise of "pointing right" (below the centre line) is the start; just before it the end.
    EXPECT_GT(qRed(image.pixel(1290, 460)), 230);
    EXPECT_GT(qBlue(image.pixel(1290, 440)), 230);
    // A quarter turn clockwise points down: a quarter of the way from red to blue.
    EXPECT_NEAR(qBlue(image.pixel(650, 890)), 64, 12);

    useGradient(GradientKind::radial, 0, { { {}, rgb(1, 0, 0), 0 }, { {}, rgb(0, 0, 1), 1 } });
    screenshot = filled({ 600, 400 }, Qt::transparent); // the backdrop shows through
    // Centre (650, 450) and radius 620: x 960 is 310 out, half blue, and the corner (1299, 899) is
    // about 789 out, past the end.
    image = exported();
    EXPECT_NEAR(qBlue(image.pixel(650 + 310, 450)), 128, 8); // halfway out
    EXPECT_GT(qBlue(image.pixel(1299, 899)), 250); // beyond 620 points
}

TEST_F(CompositionRendererTest, ShadowOffsetAndSpreadFollowTheCanvasScale)
{
    // Red, unblurred, shifted 40 design points right.
    ScreenshotShadow shadow = solidShadow(rgb(1, 0, 0), 0, 40, 0);
    doc.setShadow(shadow);
    // At half scale the canvas is 650 × 450 and the screenshot ends at x = 625; the shadow 20 points beyond.
    const QImage half = render(RenderMode::exportImage, { 650, 450 });
    // At half scale the shifted edge is 20 pixels past 625: x 635 lies in the shadow and x 648,
    // beyond 645, shows green.
    EXPECT_EQ(half.pixel(635, 225), qRgb(255, 0, 0));
    EXPECT_EQ(half.pixel(648, 225), qRgb(0, 255, 0));
    const QImage full = exported();
    // At full scale the screenshot ends at 1250 and its shadow at 1290, so 1285 is red.
    EXPECT_EQ(full.pixel(1285, 450), qRgb(255, 0, 0));

    shadow.spread = 10;
    // Spread 10 grows the rectangle by 5 on each side here: (100, 100, 200, 100) becomes (95, 95,
    // 210, 110).
    EXPECT_EQ(ScreenshotShadowPainter::shape(shadow, { 100, 100, 200, 100 }, 0, 0.5).boundingRect(),
        QRectF(95, 95, 210, 110));
    shadow.spread = -10; // never smaller than the screenshot
    EXPECT_EQ(ScreenshotShadowPainter::shape(shadow, { 100, 100, 200, 100 }, 0, 0.5).boundingRect(),
        QRectF(100, 100, 200, 100));
}

TEST_F(CompositionRendererTest, ShadowBlurFollowsTheCanvasScale)
{
    doc.setShadow(solidShadow(rgb(0, 0, 0), 20, 0, 0));
    doc.setBackgroundStartColor(rgb(1, 1, 1));
    // The same distance in design points from the screenshot's edge darkens the same at both scales.
    const QImage full = exported();
    const QImage half = render(RenderMode::exportImage, { 650, 450 });
    // 20 design points past the right edge: x 1270 at full scale, 635 at half; the greys may
    // differ by 12.
    const int fullGrey = qGray(full.pixel(1250 + 20, 450));
    const int halfGrey = qGray(half.pixel(625 + 10, 225));
    EXPECT_LT(fullGrey, 250);
    EXPECT_NEAR(fullGrey, halfGrey, 12);
}

TEST_F(CompositionRendererTest, ExportEqualsTheInteractiveDrawingAtScaleOne)
{
    // An angled gradient, gradient shadow, rounded corners, warmth and vignette exercise most
    // drawing paths; sampling every third pixel, no channel may differ by more than 2.
    useGradient(GradientKind::linear, 36, { { {}, rgb(0.9, 0.4, 0.1), 0 }, { {}, rgb(0.2, 0.3, 0.8), 1 } });
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    shadow.style = ShadowStyle::gradient;
    shadow.spread = 6;
    doc.setShadow(shadow);
    doc.setCornerRadius(24);
    ImageAdjustments adjustments;
    adjustments.warmth = 0.4;
    adjustments.vignette = 0.5;
    doc.setImageAdjustments(adjustments);
    const QImage exportedImage = exported();
    const QImage interactive = render(RenderMode::interactive, { 1300, 900 });
    ASSERT_EQ(exportedImage.size(), interactive.size());
    int worst = 0;
    for (int y = 0; y < interactive.height(); y += 3) {
        for (int x = 0; x < interactive.width(); x += 3)
            worst = std::max(worst, maxChannelDifference(exportedImage.pixel(x, y), interactive.pixel(x, y)));
    }
    EXPECT_LE(worst, 2);
}

TEST_F(CompositionRendererTest, CroppingShowsTheWholeScreenshotAndHidesShadowAndLayers)
{
    screenshot = halves({ 600, 400 });
    doc.setCropRect({ 0, 0, 0.5, 1 });
    doc.setShadow(solidShadow(rgb(0, 0, 0), 0, 0, 30));
    CountingElement layer;
    const CanvasElement* elements[] = { &layer };

    // Not cropping: only the red half, 900 × 1200 points, with its shadow; the layer is drawn.
    QImage image = render(RenderMode::interactive, { 1000, 1300 }, elements);
    EXPECT_EQ(image.pixel(900, 650), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(500, 1265), qRgb(0, 0, 0));
    EXPECT_EQ(layer.paints, 1);

    // Cropping: the whole screenshot (1300 × 900 canvas), no shadow, no layer.
    doc.setSelection(EditorSelection::crop());
    image = render(RenderMode::interactive, { 1300, 900 }, elements);
    EXPECT_EQ(image.pixel(300, 450), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1000, 450), qRgb(0, 0, 255));
    // y 870 lies below the screenshot's bottom at 850, where the shadow would be; green shows
    // there is none.
    EXPECT_EQ(image.pixel(650, 870), qRgb(0, 255, 0));
    // Still 1: the layer was not painted again.
    EXPECT_EQ(layer.paints, 1);

    // An export ignores the crop tool: it draws the document's crop.
    EXPECT_EQ(exported().size(), QSize(1000, 1300));
}

TEST_F(CompositionRendererTest, RastersAreRemadeOnlyWhenTheirInputsChange)
{
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    doc.setShadow(shadow);
    CompositionCache cache;
    // The first render fills the cache.
    render(RenderMode::interactive, { 1300, 900 }, {}, &cache);
    const int first = cache.computations();
    EXPECT_EQ(first, 2); // shadow and screenshot
    render(RenderMode::interactive, { 1300, 900 }, {}, &cache);
    EXPECT_EQ(cache.computations(), first);
    doc.setBackgroundStartColor(rgb(1, 0, 1)); // the backdrop colour needs no raster
    render(RenderMode::interactive, { 1300, 900 }, {}, &cache);
    EXPECT_EQ(cache.computations(), first);
    ImageAdjustments adjustments;
    adjustments.brightness = 0.1;
    doc.setImageAdjustments(adjustments); // the screenshot only
    render(RenderMode::interactive, { 1300, 900 }, {}, &cache);
    // Only the screenshot raster is remade; the shadow's is reused.
    EXPECT_EQ(cache.computations(), first + 1);
}

TEST(ScreenshotLayerPainter, PlacesTheWholeScreenshotSoTheCropFillsTheFrame)
{
    // The full crop maps the whole image onto the frame unchanged.
    EXPECT_EQ(ScreenshotLayerPainter::fullImageRect({ 10, 20, 400, 300 }, { 0, 0, 1, 1 }),
        QRectF(10, 20, 400, 300));
    // The bottom-right quarter fills the frame: the whole image is 800 × 600 with its centre at the frame's
    // top-left corner.
    EXPECT_EQ(ScreenshotLayerPainter::fullImageRect({ 0, 0, 400, 300 }, { 0.5, 0.5, 0.5, 0.5 }),
        QRectF(-400, -300, 800, 600));
}

// Renders one layer at scale 1 into a 400 × 300 frame by default, with the source as fallback and
// the whole image as crop.
QImage renderLayer(const QImage& source, const ImageAdjustments& adjustments, QSizeF frame = { 400, 300 })
{
    ScreenshotLayerPainter::Input input;
    input.fallback = &source;
    input.frame = QRectF(QPointF(0, 0), frame);
    input.cropRect = { 0, 0, 1, 1 };
    input.adjustments = adjustments;
    return ScreenshotLayerPainter::render(input, 1);
}

TEST(ScreenshotLayerPainter, AppliesBrightnessThenContrastThenSaturation)
{
    ImageAdjustments a;
    a.brightness = 0.1;
    a.contrast = 2;
    // (0.5 + 0.1 − 0.5) × 2 + 0.5 = 0.7; the other order would give 0.6.
    EXPECT_NEAR(qRed(renderLayer(filled({ 40, 30 }, QColor(128, 128, 128)), a).pixel(200, 150)), 179, 2);
    ImageAdjustments grey;
    grey.saturation = 0;
    const QRgb red = renderLayer(filled({ 40, 30 }, Qt::red), grey).pixel(200, 150);
    EXPECT_NEAR(qRed(red), 54, 2); // Rec. 709 luma of pure red
    EXPECT_NEAR(qGreen(red), 54, 2);
}

TEST(ScreenshotLayerPainter, WarmthTintsOrangeOrBlue)
{
    EXPECT_NEAR(ScreenshotLayerPainter::tintFor(0.5).alphaF(), 0.11, 0.002);
    EXPECT_NEAR(ScreenshotLayerPainter::tintFor(-0.5).alphaF(), 0.09, 0.002);
    EXPECT_EQ(ScreenshotLayerPainter::tintFor(0).alpha(), 0);
    ImageAdjustments warm;
    warm.warmth = 0.5;
    const QRgb pixel = renderLayer(filled({ 40, 30 }, QColor(100, 100, 100)), warm).pixel(200, 150);
    // 100 blended with the orange at 0.11.
    EXPECT_NEAR(qRed(pixel), 100 * 0.89 + 255 * 0.11, 2);
    // Blue keeps only 0.89 of its value, so the orange tint adds nothing to blue.
    EXPECT_NEAR(qBlue(pixel), 100 * 0.89, 2);
}

TEST(ScreenshotLayerPainter, VignetteDarkensFrom84To288PointsOnA400By300Frame)
{
    ImageAdjustments a;
    a.vignette = 1;
    const QImage image = renderLayer(filled({ 40, 30 }, QColor(200, 200, 200)), a);
    // 80 points from the centre is inside the 84-point clear zone, so the pixel is unchanged.
    EXPECT_EQ(qRed(image.pixel(200 + 80, 150)), 200);
    // 145 points out: (145 − 84) / (288 − 84) of the way to black at 0.72.
    const double alpha = 0.72 * (145.0 - 84) / (288 - 84);
    EXPECT_NEAR(qRed(image.pixel(200, 150 + 145)), 200 * (1 - alpha), 3);
}

TEST(ScreenshotLayerPainter, UniformBlurSoftensTheWholeImageAndRoundedCornersAreClear)
{
    QImage stripes(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < 400; ++x)
        QPainter(&stripes).fillRect(x, 0, 1, 300, x % 2 ? Qt::white : Qt::black);
    ImageAdjustments a;
    a.blur = 6;
    const QImage blurred = renderLayer(stripes, a);
    // Blur 6 averages neighbouring stripes to mid grey at both an even and an odd column.
    EXPECT_NEAR(qGray(blurred.pixel(200, 150)), 128, 20);
    EXPECT_NEAR(qGray(blurred.pixel(201, 150)), 128, 20);

    ScreenshotLayerPainter::Input input;
    input.fallback = &stripes;
    input.frame = { 0, 0, 400, 300 };
    input.cropRect = { 0, 0, 1, 1 };
    input.cornerRadius = 40;
    const QImage rounded = ScreenshotLayerPainter::render(input, 1);
    // Radius 40 clears the corner pixel (2, 2) but leaves the middle of the top edge opaque.
    EXPECT_EQ(qAlpha(rounded.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(rounded.pixel(200, 2)), 255);
}

int maskAlpha(const ImageAdjustments& adjustments, QPoint point)
{
    QImage mask(400, 300, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    ImageBlurMask::paint(painter, { 0, 0, 400, 300 }, adjustments);
    // Ends the painter so all drawing is in the mask before it is read.
    painter.end();
    return qAlpha(mask.pixel(point));
}

TEST(ImageBlurMask, RadialKeepsRadius51SharpAndBlursFullyFrom96)
{
    ImageAdjustments a;
    a.blur = 8;
    a.blurStyle = ImageBlurStyle::radial;
    // Blur 8 on a 400 × 300 frame gives focus radius 51, and the mask ramps over 45 more points,
    // so 73 out is 22 / 45 of full.
    EXPECT_NEAR(ImageBlurMask::focusRadius(a, { 400, 300 }), 51, 1e-9);
    EXPECT_EQ(maskAlpha(a, { 200 + 48, 150 }), 0);
    EXPECT_GE(maskAlpha(a, { 200 + 98, 150 }), 253);
    EXPECT_NEAR(maskAlpha(a, { 200, 150 + 73 }), 255 * (73.0 - 51) / 45, 8);
}

TEST(ImageBlurMask, TiltKeepsABandSharpAtItsAngle)
{
    ImageAdjustments a;
    a.blur = 8;
    a.blurStyle = ImageBlurStyle::tilt;
    // Sharp within 51 points of the axis, fully blurred beyond 51 + 0.3 × 300 = 141.
    EXPECT_EQ(maskAlpha(a, { 20, 150 + 48 }), 0); // horizontal band
    // 96 below the axis is 45 into the 90-point ramp: half alpha.
    EXPECT_NEAR(maskAlpha(a, { 200, 150 + 96 }), 255 * 45.0 / 90, 8);
    EXPECT_GE(maskAlpha(a, { 200, 150 + 145 }), 253);
    // Angle 90 turns the sharp band vertical.
    a.blurAngle = 90;
    EXPECT_EQ(maskAlpha(a, { 200 + 48, 20 }), 0); // vertical band
    EXPECT_GE(maskAlpha(a, { 200 + 145, 150 }), 253);
    a.blurStyle = ImageBlurStyle::uniform;
    // Uniform blur masks the whole frame fully, centre included.
    EXPECT_EQ(maskAlpha(a, { 200, 150 }), 255);
}

TEST(TransparencyCheckerboard, PhaseTurnsOnceEvery14Seconds)
{
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Whole multiples of 14 seconds from the reference give phase 0; 3.5 s later is a quarter
    // turn, π/2, and 3.5 s before wraps to 3π/2.
    EXPECT_NEAR(TransparencyCheckerboard::phaseAt(reference.addSecs(14 * 100'000)), 0, 1e-9);
    EXPECT_NEAR(TransparencyCheckerboard::phaseAt(reference.addSecs(14 * 100'000).addMSecs(3500)),
        std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(TransparencyCheckerboard::phaseAt(reference.addMSecs(-3500)), 3 * std::numbers::pi / 2, 1e-9);
}

TEST_F(CompositionRendererTest, FallbackBurnsTheCoversInOnlyWhileTheRedactedViewIsShown)
{
    // Without redaction the fallback is the screenshot as given.
    EXPECT_EQ(CompositionRenderer::fallbackImage(doc, screenshot)->pixel(5, 5), screenshot.pixel(5, 5));
    RedactionSettings redaction = doc.redaction();
    redaction.showingRedacted = true; // never scanned: all black
    doc.setRedaction(redaction);
    const QImage full = filled({ 1200, 800 }, Qt::white);
    // A white full-resolution source is passed; the burned result takes its 1200 × 800 size, and
    // the unscanned covers black out the centre.
    const std::optional<QImage> burned = CompositionRenderer::fallbackImage(doc, screenshot, &full);
    ASSERT_TRUE(burned);
    EXPECT_EQ(burned->size(), QSize(1200, 800)); // from the full-resolution source
    EXPECT_EQ(qGray(burned->pixel(600, 400)), 0);
}

} // namespace
} // namespace glimplet
