/*
 * Tests the area-selection controller on Qt's screens using a fake screen source whose picture is
 * plain green, plus the overlay view rendered on its own. The harness registers each Qt screen
 * that has a display ID, builds the controller with a usage-event sink, a fake alert presenter and
 * a fixed process ID, and appends every completion result to a list. Tests drive the overlay views
 * with synthetic mouse and key events. They check how the view model mirrors the begin arguments,
 * that cancelling reports once, that a drag reports its rectangle, what the precision magnifier's
 * capture filters out, and that a picture arriving late changes nothing.
 */
#include "capture/overlays/area/QtAreaSelectionController.h"

#include "capture/overlays/area/AreaSelectionView.h"
#include "platform/x11/DisplayRegistry.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeScreenSource.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Passed to the controller as its own process ID; the precision test expects it among the excluded
// applications and gives a window of this process to check the exceptions.
constexpr qint64 kSelectorProcess = 4242;

// The selector over the offscreen platform's screens, with a fake screen whose picture is plain green.
struct Harness {
    std::shared_ptr<FakeScreenSource> screens = std::make_shared<FakeScreenSource>();
    std::vector<UsageEvent> events;
    std::vector<AreaSelectionController::Result> results;
    FakeAlertPresenter alerts;
    std::shared_ptr<QtAreaSelectionController> controller;

    Harness()
    {
        // Screens that DisplayRegistry cannot identify are skipped, so the fake knows only
        // displays the controller can match to a view.
        for (QScreen* screen : QGuiApplication::screens()) {
            const auto id = DisplayRegistry::displayID(screen);
            if (id)
                screens->addDisplay(*id, screen->geometry().topLeft(), screen->geometry().size(),
                    screen->devicePixelRatio(), Qt::green);
        }
        // Both callbacks capture this, so usage events and results land in the harness's own
        // vectors.
        controller = std::make_shared<QtAreaSelectionController>(
            *screens, [this](const UsageEvent& event) { events.push_back(event); }, alerts, kSelectorProcess);
    }

    // By default precision is allowed and a selection needs no confirmation; the first test shows
    // the third argument, true, turning into model.allowExactSize.
    void begin(bool allowPrecision = true, bool confirm = false)
    {
        controller->begin(QStringLiteral("Drag to capture an area  •  Esc to cancel"), true, allowPrecision,
            confirm, false, [this](AreaSelectionController::Result result) { results.push_back(result); });
    }

    AreaSelectionView& firstView()
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions can't be used in a function
        // that returns a value.
        EXPECT_FALSE(controller->views().empty());
        return *controller->views().front();
    }
};

void sendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButtons held)
{
    // Presses and releases name the left button as the one that changed; moves name none, and
    // `held` carries the buttons still down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The global position comes from mapToGlobal so it agrees with where the widget sits on its
    // screen.
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void drag(QWidget& widget, QPointF from, QPointF to)
{
    // Press, a move to the midpoint, a move to the end, then a release with nothing held; from
    // (10, 10) to (110, 60) the middle move goes to (60, 35).
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST(QtAreaSelectionController, CoversEveryScreenWithAViewSetUpFromTheArguments)
{
    Harness h;
    // allowPrecision false and confirm true, so the model must show exactly those two flags.
    h.begin(false, true);
    const auto views = h.controller->views();
    ASSERT_EQ(views.size(), size_t(QGuiApplication::screens().size()));
    QScreen* screen = QGuiApplication::screens().front();
    const AreaSelectionModel& model = views.front()->model();
    EXPECT_EQ(model.instruction, QStringLiteral("Drag to capture an area  •  Esc to cancel"));
    EXPECT_TRUE(model.allowExactSize);
    EXPECT_FALSE(model.allowPrecision);
    EXPECT_TRUE(model.confirmPrecisionSelection);
    EXPECT_EQ(model.displayID, DisplayRegistry::displayID(screen).value());
    // The model's bounds are local to the screen, starting at the origin, while the widget's
    // geometry is the screen's global geometry.
    EXPECT_EQ(model.bounds, QRectF(QPointF(0, 0), screen->geometry().size()));
    EXPECT_TRUE(views.front()->isVisible());
    EXPECT_EQ(views.front()->geometry(), screen->geometry());
    EXPECT_FALSE(views.front()->hasMouseTracking());
}

TEST(QtAreaSelectionController, EscapeCancelsOnceAndClosesEveryPanel)
{
    Harness h;
    h.begin();
    // QPointer, because closing the selection may delete the view; the later check passes whether
    // it is gone or only hidden.
    QPointer<AreaSelectionView> view = &h.firstView();
    QTest::keyClick(view.data(), Qt::Key_Escape);
    ASSERT_EQ(h.results.size(), 1u);
    ASSERT_FALSE(h.results[0].has_value());
    EXPECT_EQ(h.results[0].error(), CaptureError::cancelled());
    EXPECT_TRUE(h.controller->views().empty());
    EXPECT_FALSE(view && view->isVisible());
    // A second finish after the cancel must not reach the completion again.
    h.controller->finish(std::unexpected(CaptureError::cancelled()));
    EXPECT_EQ(h.results.size(), 1u);
}

TEST(QtAreaSelectionController, ADragOnTheOverlayReportsTheAreaInTheDisplaysTopLeftSpace)
{
    Harness h;
    h.begin();
    AreaSelectionView& view = h.firstView();
    // In view-local points; the reported rect is the start corner plus 110 − 10 by 60 − 10, and
    // with no confirmation there is no output pixel size.
    drag(view, { 10, 10 }, { 110, 60 });
    ASSERT_EQ(h.results.size(), 1u);
    ASSERT_TRUE(h.results[0].has_value());
    EXPECT_EQ(h.results[0]->displayID, view.model().displayID);
    EXPECT_EQ(h.results[0]->sourceRect, QRectF(10, 10, 100, 50));
    EXPECT_FALSE(h.results[0]->outputPixelSize);
    EXPECT_TRUE(h.controller->views().empty());
}

TEST(QtAreaSelectionController, PrecisionTakesTheDisplaysPictureWithoutTheOverlays)
{
    Harness h;
    // Replies are held until release(); the first release lets the pending request answer so a
    // capture gets requested, the second answers that capture.
    h.screens->holdReplies = true;
    // A visible window owned by the selector's own process, which must come back as an exception
    // even though its application is excluded.
    ShareableWindow editor;
    editor.windowID = 900;
    editor.isOnScreen = true;
    editor.owningApplication = ShareableApplication { kSelectorProcess, QStringLiteral("glimplet"), {} };
    h.screens->addWindow(editor);
    h.begin(true, true);
    AreaSelectionView& view = h.firstView();
    // P turns precision on, and the status line reads as loading until the picture arrives; one
    // usage event is recorded.
    QTest::keyClick(&view, Qt::Key_P);
    EXPECT_TRUE(view.model().precision);
    EXPECT_EQ(view.model().statusLineText(), QStringLiteral("Loading magnifier…"));
    ASSERT_EQ(h.events.size(), 1u);

    h.screens->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.screens->captures.empty(); }, 2000));
    h.screens->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.model().previewLoading; }, 2000));
    const auto& [filter, configuration] = h.screens->captures.back();
    EXPECT_EQ(filter.displayID, view.model().displayID);
    // The overlay's own window is left out by id, so the magnifier shows the display without it.
    EXPECT_EQ(filter.excludedWindows, std::vector<quint32> { quint32(view.winId()) });
    EXPECT_EQ(filter.exceptingWindows, std::vector<quint32> { 900u });
    ASSERT_EQ(filter.excludedApplications.size(), 1u);
    EXPECT_EQ(filter.excludedApplications[0].processID, kSelectorProcess);
    EXPECT_FALSE(configuration.showsCursor);
    // The capture size is the view's size in points times the model's pixel scale.
    EXPECT_EQ(QSize(configuration.width, configuration.height), (view.size() * view.model().pixelScale));
    ASSERT_TRUE(view.model().previewImage);
    EXPECT_EQ(view.model().previewImage->pixelColor(3, 3), QColor(Qt::green));

    // Confirmed with Return, at the selection's pixel size.
    drag(view, { 100, 100 }, { 150, 130 });
    // With confirmation on, the drag alone reports nothing; Return does, at 150 − 100 by 130 − 100
    // points times the pixel scale.
    EXPECT_TRUE(h.results.empty());
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(h.results.size(), 1u);
    ASSERT_TRUE(h.results[0].has_value());
    EXPECT_EQ(h.results[0]->outputPixelSize, QSize(50, 30) * view.model().pixelScale);
}

TEST(QtAreaSelectionController, APictureThatArrivesAfterTheSelectionEndedChangesNothing)
{
    Harness h;
    h.screens->holdReplies = true;
    h.begin();
    QPointer<AreaSelectionView> view = &h.firstView();
    QTest::keyClick(view.data(), Qt::Key_P);
    // Escape while the picture is still held, so the capture reply is outstanding when the
    // selection ends.
    QTest::keyClick(view.data(), Qt::Key_Escape);
    h.controller.reset();
    // Runs pending deleteLater calls, so the QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
    // Releasing the held replies after the view is gone must add no second result.
    h.screens->release();
    QTest::qWait(10);
    h.screens->release();
    EXPECT_EQ(h.results.size(), 1u);
}

TEST(AreaSelectionView, ShowsTheSelectionUndimmedOverTheBackdrop)
{
    FakeAlertPresenter alerts;
    AreaSelectionView view(alerts);
    view.resize(400, 300);
    // The backdrop is larger than the view; the test only reads pixels back, so it relies on
    // nothing but the colours drawn.
    QImage backdrop(800, 600, QImage::Format_RGB32);
    backdrop.fill(Qt::white);
    view.setBackdrop(backdrop);
    view.model().allowPrecision = false;
    // y up: 150 points above the bottom edge, clear of the aspect bar and the size badge.
    view.model().selectionRect = QRectF(100, 150, 80, 60);
    const QImage shot = view.grab().toImage();
    // With y up, the rect spans 300 − 150 − 60 = 90 to 150 from the top, so (140, 120) is inside
    // and (140, 200) is below it; points are scaled because grab() returns device pixels.
    const QColor inside = shot.pixelColor(QPoint(140, 120) * shot.devicePixelRatio());
    const QColor outside = shot.pixelColor(QPoint(140, 200) * shot.devicePixelRatio());
    EXPECT_EQ(inside, QColor(Qt::white));
    // The area outside the selection is dimmed from white to a red value near 168, within 2 either
    // way.
    EXPECT_NEAR(outside.red(), 168, 2);
}

} // namespace
} // namespace glimplet
