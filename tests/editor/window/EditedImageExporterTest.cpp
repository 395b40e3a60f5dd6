/*
 * Compares the edited-image export with the canvas on screen and with itself. The fixture document
 * has a solid background, a star and a blur rectangle, an arrow, a text and a loupe; the exporter
 * renders it and, in one test, a shown view is grabbed as well. Pixel counts with a per-channel
 * tolerance decide whether two drawings match. The tests check that selection outlines, handles
 * and the puppet rig stay out of the export, that a render without a scale doubles the canvas
 * size, and that the thumbnail and the PNG data come out as expected.
 */
#include "editor/window/EditedImageExporter.h"

#include "editor/canvas/CompositionView.h"
#include "editor/canvas/render/CompositionRenderer.h"
#include "editor/canvas/render/ScreenshotEditorRaster.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeClock.h"

#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The largest absolute difference over red, green, blue and alpha, so a single channel off by 9
// counts as 9.
int channelDifference(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
}

// How many pixels differ by more than `tolerance` in any channel.
int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    // Both images are converted to unpremultiplied ARGB so that pixels of different formats
    // compare by value; b is read at a's coordinates, so it must be at least as large as a.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            count += channelDifference(x.pixel(column, row), y.pixel(column, row)) > tolerance;
    return count;
}

class EditedImageExporterTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    FakeClock clock;
    QImage screenshot = makeScreenshot();
    QUuid shapeID;

    static QImage makeScreenshot()
    {
        // One pixel a design point, so that only the layers could make the two drawings differ.
        QImage image(1200, 800, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(230, 235, 240));
        painter.fillRect(80, 80, 600, 120, QColor(30, 60, 120));
        painter.fillRect(200, 400, 800, 240, QColor(200, 80, 40));
        return image;
    }

    void SetUp() override
    {
        document.setBackgroundMode(BackgroundMode::solid);
        document.setBackgroundStartColor({ 0.2, 0.6, 0.4, 1 });
        ShapeLayer shape;
        shape.kind = ShapeKind::star;
        shape.position = { 0.3, 0.35 };
        shape.size = { 0.2, 0.3 };
        shape.fillColor = { 1, 0.8, 0, 1 };
        shape.fillOpacity = 0.8;
        shape.strokeColor = { 0, 0, 0, 1 };
        shape.lineWidth = 4;
        ShapeLayer blur;
        blur.kind = ShapeKind::roundedRectangle;
        blur.position = { 0.7, 0.65 };
        blur.size = { 0.25, 0.2 };
        blur.fillMode = ShapeFill::blur;
        document.setShapes({ shape, blur });
        shapeID = shape.id;
        document.addArrow(QPointF(0.1, 0.9), QPointF(0.5, 0.6), QPointF(0.2, 0.6));
        const QUuid text = document.addText(QPointF(0.6, 0.2));
        Q_UNUSED(text);
        document.addLoupe();
        document.setSelection(EditorSelection::none());
    }
};

TEST_F(EditedImageExporterTest, ExportEqualsTheCanvasWithoutHandles)
{
    CompositionView view(document, clock);
    view.setImageSize({ 1200, 800 });
    view.setRaster(ScreenshotEditorRaster::makeRasterTiles(screenshot));
    view.setZoom(1);
    // The window is 80 larger each way than the 1256 × 856 canvas asserted below, so the whole
    // canvas fits in it at zoom 1.
    view.resize(1256 + 80, 856 + 80);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents(); // the new loupe is kept inside the canvas now
    const QRect canvas = view.canvasRect().toAlignedRect();
    ASSERT_EQ(canvas.size(), QSize(1256, 856));

    const auto exported = EditedImageExporter::render(document, screenshot, { 1200, 800 }, 1);
    ASSERT_TRUE(exported);
    ASSERT_EQ(exported->size(), canvas.size());
    const QImage onScreen = view.grab(canvas).toImage();
    // The same drawing; only antialiased edges may differ slightly.
    if (qEnvironmentVariableIsSet("GLIMPLET_KEEP_EXPORT")) {
        exported->save(QStringLiteral("/tmp/export.png"));
        onScreen.save(QStringLiteral("/tmp/onscreen.png"));
    }
    // Fewer than one pixel in a thousand may differ by more than 8 in any channel.
    EXPECT_LT(differingPixels(*exported, onScreen, 8), canvas.width() * canvas.height() / 1000);
    // The layers are there: the star's yellow and the arrow's colour change the export from a bare one.
    EditorDocument bare(document.makeSnapshot(), document.sharedStylePreferences());
    bare.setShapes({});
    bare.setArrows({});
    bare.setTextLayers({});
    bare.setLoupes({});
    const auto plain = EditedImageExporter::render(bare, screenshot, { 1200, 800 }, 1);
    ASSERT_TRUE(plain);
    EXPECT_GT(differingPixels(*exported, *plain, 8), 10000);

    // Selected, the canvas shows the outline and handle; the export does not change.
    document.setSelection(EditorSelection::shape(shapeID));
    QCoreApplication::processEvents();
    const QImage selected = view.grab(canvas).toImage();
    // Selecting the star changes more than 200 pixels on screen, while a second export matches the
    // first at tolerance 0.
    EXPECT_GT(differingPixels(selected, onScreen, 8), 200);
    const auto again = EditedImageExporter::render(document, screenshot, { 1200, 800 }, 1);
    ASSERT_TRUE(again);
    EXPECT_EQ(differingPixels(*again, *exported, 0), 0);
}

TEST_F(EditedImageExporterTest, TheFigureIsExportedWithoutItsRig)
{
    // The figure is drawn with its rig shown and then selected; neither step may change a single
    // exported pixel.
    document.setPuppetVisible(true);
    document.setShowRig(true);
    const auto unselected = EditedImageExporter::render(document, screenshot, { 1200, 800 }, 1);
    document.setSelection(EditorSelection::puppet());
    const auto selected = EditedImageExporter::render(document, screenshot, { 1200, 800 }, 1);
    ASSERT_TRUE(unselected && selected);
    EXPECT_EQ(differingPixels(*unselected, *selected, 0), 0);
    document.setPuppetVisible(false);
    const auto hidden = EditedImageExporter::render(document, screenshot, { 1200, 800 }, 1);
    ASSERT_TRUE(hidden);
    EXPECT_GT(differingPixels(*hidden, *selected, 8), 5000); // the figure itself is drawn
}

TEST_F(EditedImageExporterTest, RendersAtTheOutputScaleAndAsAThumbnail)
{
    // Without an explicit scale the render is 2512 × 1712, twice the 1256 × 856 canvas.
    const auto image = EditedImageExporter::render(document, screenshot, { 1200, 800 });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(2512, 1712));
    const QImage thumbnail = EditedImageExporter::thumbnail(document, screenshot, { 1200, 800 });
    EXPECT_EQ(thumbnail.size(), QSize(116, 80));
    // The canvas is fitted (116 / 1256 across, about 79.06 high), centred: the top row is half covered.
    EXPECT_LT(qAlpha(thumbnail.pixel(58, 0)), 200);
    EXPECT_EQ(qAlpha(thumbnail.pixel(58, 40)), 255);
    const auto png = EditedImageExporter::pngData(*image);
    ASSERT_TRUE(png);
    // The data begins with the PNG signature; a null image gives no data.
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_FALSE(EditedImageExporter::pngData(QImage()));
}

} // namespace
} // namespace glimplet
