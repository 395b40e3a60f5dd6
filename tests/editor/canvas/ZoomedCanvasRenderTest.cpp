#include "editor/canvas/core/CompositionInputs.h"
#include "editor/canvas/render/CompositionCache.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// A canvas zoomed past the screenshot's pixels: the screenshot layer and the soft shadow are made at the
// screenshot's own resolution and drawn enlarged, so that a zoom step costs no more than 100 % does.
class ZoomedCanvasRenderTest : public ::testing::Test {
protected:
    ZoomedCanvasRenderTest()
    {
        document.setPadding(0);
        document.setCornerRadius(0);
        ScreenshotShadow shadow;
        shadow.isEnabled = true;
        shadow.radius = 20;
        shadow.opacity = 1;
        document.setShadow(shadow);
        fallback.fill(Qt::darkCyan);
        // One pixel in four in the top-left corner is red.
        fallback.setPixelColor(0, 0, Qt::red);
    }

    // Draws the composition into a view `viewSize` points large (no margin) and returns it.
    QImage draw(QSizeF viewSize, bool pixelZoom)
    {
        CompositionInputs inputs { document, QSizeF(fallback.size()), nullptr, &fallback,
            RenderMode::interactive };
        inputs.pixelZoom = pixelZoom;
        QImage view(viewSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        view.fill(Qt::transparent);
        QPainter painter(&view);
        CompositionRenderer::paint(painter, inputs, viewSize, cache, {});
        return view;
    }

    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    QImage fallback { QSize(120, 80), QImage::Format_ARGB32_Premultiplied };
    CompositionCache cache;
};

TEST_F(ZoomedCanvasRenderTest, PastTheScreenshotsPixelsTheLayersStayAtItsResolution)
{
    // The 120 × 80 screenshot shown 960 × 640 points large: eight points per pixel.
    const QImage shown = draw({ 960, 640 }, true);
    EXPECT_EQ(cache.screenshot.image.size(), QSize(120, 80));
    EXPECT_LE(cache.shadow.image.width(), 120 + 2 * 70) << "the shadow blur is made at the same density";
    // The pixels show enlarged and unsmoothed: the red corner pixel covers eight by eight points.
    EXPECT_EQ(shown.pixelColor(7, 7), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(9, 9), QColor(Qt::darkCyan));

    // Without the pixel zoom (an export, or a canvas below 100 %) the layer is made at the frame's size.
    CompositionCache fresh;
    std::swap(cache, fresh);
    draw({ 960, 640 }, false);
    EXPECT_EQ(cache.screenshot.image.size(), QSize(960, 640));
}

TEST_F(ZoomedCanvasRenderTest, FurtherZoomStepsReuseTheMadeLayers)
{
    draw({ 480, 320 }, true);
    const int made = cache.computations();
    ASSERT_GT(made, 0); // the zoomed path goes through the cache at all
    draw({ 960, 640 }, true);
    draw({ 1200, 800 }, true);
    EXPECT_EQ(cache.computations(), made);
}

} // namespace
} // namespace glimplet
