/*
 * Two tests of the repeated-capture panel. The first is table-driven: it checks where
 * RepeatedCapturePlacement::origin puts the panel when there is only a pointer, and when there is
 * an anchor selection on one or two displays. The second shows QtRepeatedCaptureControls on the
 * first registered display and drives its shared model through busy, error and added-file states,
 * checking the labels and which buttons are enabled. It then closes the controls and checks that
 * the panel is gone or hidden, and that its buttons no longer reach the callbacks.
 */
#include "capture/overlays/repeated/QtRepeatedCaptureControls.h"
#include "capture/overlays/repeated/RepeatedCapturePlacement.h"
#include "capture/overlays/repeated/RepeatedCaptureView.h"
#include "platform/x11/DisplayRegistry.h"
#include "support/QtPrinters.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

TEST(RepeatedCapturePlacementTest, BesideTheSelectionElseAboveOrBelowItElseByThePointer)
{
    // y-up global space: a 1920 × 1080 screen whose top 25 points are a panel bar.
    const QRectF screen(0, 0, 1920, 1080);
    // The visible area leaves out the top 25 points: in y-up space it ends at 1055, not 1080.
    const QRectF visible(0, 0, 1920, 1055);
    struct Case {
        const char* what;
        QRectF screen;
        QRectF visible;
        QPointF pointer;
        std::optional<QRectF> anchor; // the display's own points, y down
        QPointF origin;
    };
    // A second display sits right of the first, with no panel bar, so its visible area is the
    // whole screen.
    const QRectF second(1920, 0, 1280, 1024);
    // The expected origins fit a 292 × 180 panel kept 12 points from the anchor and 8 from the
    // visible edges. For example, anchor (100, 100, 400, 300) flips to the y-up span 680–980,
    // giving (500 + 12, 830 − 90) = (512, 740).
    const Case cases[] = {
        { "no anchor: right of the pointer", screen, visible, { 500, 500 }, std::nullopt, { 512, 410 } },
        { "no anchor, in a corner: kept inside", screen, visible, { 1900, 20 }, std::nullopt, { 1620, 8 } },
        { "room on the right", screen, visible, {}, QRectF(100, 100, 400, 300), { 512, 740 } },
        { "at the right edge: left of it", screen, visible, {}, QRectF(1700, 100, 200, 300), { 1396, 740 } },
        { "no room beside: centred above", screen, visible, {}, QRectF(100, 300, 1700, 200), { 804, 792 } },
        { "no room above: below", screen, visible, {}, QRectF(100, 50, 1700, 400), { 804, 438 } },
        { "the whole screen: bottom centre", screen, visible, {}, QRectF(0, 0, 1920, 1080), { 814, 8 } },
        { "on a second display", second, second, {}, QRectF(100, 100, 200, 100), { 2232, 784 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepeatedCapturePlacement::origin(c.visible, c.screen, c.pointer, c.anchor), c.origin)
            << c.what;
    }
}

TEST(QtRepeatedCaptureControlsTest, ThePanelFollowsTheSessionAndItsButtonsStopAfterClose)
{
    const std::vector<ShareableDisplay> displays = DisplayRegistry::displays();
    ASSERT_FALSE(displays.empty());
    const ShareableDisplay display = displays.front();
    auto model = std::make_shared<RepeatedCaptureModel>();
    QtRepeatedCaptureControls controls(model, [] { return QPointF(); });
    int captures = 0;
    int dones = 0;
    controls.show(
        display, QRectF(QPointF(0, 0), display.frame.size()), [&] { ++captures; }, [&] { ++dones; });

    // A QPointer becomes null if close deletes the panel, so the later checks stay guarded.
    QPointer panel = controls.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(292, 180));
    // A selection covering the whole display leaves room nowhere: bottom centre, 8 points up.
    const QRect available = DisplayRegistry::screen(display.displayID)->availableGeometry();
    // QRect::bottom() and right() sit one pixel inside the edge, hence the +1. On a 1920-wide
    // screen the x is 959 + 1 − 146 = 814.
    EXPECT_EQ(panel->pos(), QPoint(available.center().x() + 1 - 146, available.bottom() + 1 - 8 - 180));
    EXPECT_EQ(panel->header()->text(), QStringLiteral("0 screenshots"));
    EXPECT_EQ(panel->status()->text(), QStringLiteral("0 captured · Move this control if needed"));
    EXPECT_EQ(panel->captureButton()->text(), QStringLiteral("Take screenshot"));

    QTest::mouseClick(panel->captureButton(), Qt::LeftButton);
    EXPECT_EQ(captures, 1);
    // The panel is driven from the model alone, so setting busy directly must relabel and disable
    // both buttons.
    model->setBusy(true);
    EXPECT_EQ(panel->captureButton()->text(), QStringLiteral("Capturing…"));
    EXPECT_FALSE(panel->captureButton()->isEnabled());
    EXPECT_FALSE(panel->doneButton()->isEnabled());

    model->setBusy(false);
    model->setError(QStringLiteral("Capture cancelled."));
    EXPECT_EQ(panel->status()->text(), QStringLiteral("Capture cancelled."));
    EXPECT_TRUE(panel->captureButton()->isEnabled());

    for (int i = 1; i <= 4; ++i)
        controls.add(QUrl::fromLocalFile(QStringLiteral("/tmp/shot-%1.png").arg(i)));
    EXPECT_EQ(panel->header()->text(), QStringLiteral("4 screenshots"));
    EXPECT_EQ(panel->status()->text(), QStringLiteral("4 captured · Move this control if needed"));

    QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
    EXPECT_EQ(dones, 1);
    // Clicks on the old buttons after close must not run either callback, so both counts stay at
    // 1.
    controls.close();
    EXPECT_EQ(controls.panel(), nullptr);
    if (panel) {
        EXPECT_FALSE(panel->isVisible());
        panel->captureButton()->click();
        panel->doneButton()->click();
    }
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(dones, 1);
}

} // namespace glimplet
