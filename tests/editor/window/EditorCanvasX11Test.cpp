#include "core/AppSettings.h"
#include "editor/canvas/CompositionView.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "support/EditorHarness.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The editor window on a real X server: what reaches the screen is the composition drawn by the canvas.
TEST(EditorCanvasX11Test, TheScreenShowsTheCaptureOnItsGradientBackdrop)
{
    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    document.setBackgroundMode(BackgroundMode::gradient);
    document.setGradientAngle(0);
    document.setBackgroundGradientStops({ { {}, { 1, 0.5, 0, 1 }, 0 }, { {}, { 0.3, 0.1, 0.8, 1 }, 1 } });
    document.setPadding(80);
    document.setCornerRadius(30);
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    document.setShadow(shadow);
    EditorView view(harness.services(),
        harness.captureItem(
            harness.writeCapture(QStringLiteral("page.png"), QSize(640, 400), QColor(40, 160, 90))),
        QSizeF(640, 400), document, settings, std::function<void()> {});
    view.setReduceMotion(true);
    view.resize(1100, 720);
    view.move(0, 0);
    view.show();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return view.canvas().rasterFramesPainted() > 0; }));

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRectF canvas = view.canvas().canvasRect();
    const QRectF frame = view.canvas().layout().imageFrame.translated(canvas.topLeft());
    const QPoint origin = view.canvas().mapToGlobal(QPoint(0, 0));
    const auto onScreen = [&](QPointF point) {
        const QPoint global = origin + point.toPoint();
        return screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    // The window manager may take a moment to map and expose the window.
    EXPECT_TRUE(EditorHarness::waitUntil([&] { return onScreen(frame.center()) == QColor(40, 160, 90); }));
    // The gradient runs left to right: orange at the left edge of the padding, violet at the right.
    const QColor left = onScreen({ canvas.left() + 2, canvas.center().y() });
    const QColor right = onScreen({ canvas.right() - 2, canvas.center().y() });
    // (The shadow may darken the padding a little; the hues stay apart.)
    EXPECT_GT(left.red(), left.blue() + 150);
    EXPECT_GT(right.blue(), right.red() + 80);
}

} // namespace
} // namespace glimplet
