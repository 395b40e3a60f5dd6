/*
 * Tests QuickShelfController and its card: which captures it keeps and in what order, the
 * per-second countdown and its pauses and restarts, how a duration setting becomes whole seconds,
 * where the card goes on multiple screens, what the card shows for stills, GIFs and stacks, and
 * the edit, copy, save and delete paths. The controller is built lazily over the fixture's
 * settings and library with fake pasteboard, panels, alerts, workspace and timer, so each test
 * moves time and answers dialogs by hand. Edit and delete go through recording callbacks, and
 * delete can be made to fail.
 */
#include "app/shell/QuickShelfController.h"

#include "ShellFixture.h"
#include "app/shell/AnimatedGIFPreview.h"
#include "app/shell/QuickShelfView.h"
#include "app/shell/ShelfButton.h"
#include "capture/overlays/repeated/ScreenshotStackPreview.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeFilePanels.h"
#include "support/FakePasteboard.h"
#include "support/FakeTimer.h"
#include "support/FakeWorkspace.h"

#include <QLabel>
#include <cmath>
#include <limits>

using namespace glimplet;
using namespace std::chrono_literals;

namespace {

class QuickShelfTest : public ShellFixture {
protected:
    QuickShelfController& shelf()
    {
        // Built on first use, so settings a test changes before its first call, such as the shelf
        // duration, are already in place when the controller starts.
        if (!m_shelf) {
            m_shelf = std::make_unique<QuickShelfController>(
                settings, [this](const CaptureItem& item) { edited.append(item); },
                [this](const CaptureItem& item) -> std::expected<void, LibraryError> {
                    deleted.append(item);
                    // Every delete attempt is recorded, failed ones too; setting deleteError makes
                    // the attempt fail with that error.
                    if (deleteError)
                        return std::unexpected(*deleteError);
                    return {};
                },
                QuickShelfServices { state(), pasteboard, panels, alerts, workspace, timer });
        }
        return *m_shelf;
    }

    CaptureItem capture(const QString& name)
    {
        return { QUuid::createUuid(), writePNG(capturePath(name)), QDateTime::currentDateTimeUtc() };
    }

    // Time moves only when a test advances this timer, so the countdown steps are exact.
    FakeTimer timer;
    FakePasteboard pasteboard;
    FakeFilePanels panels;
    FakeAlertPresenter alerts;
    FakeWorkspace workspace;
    QList<CaptureItem> edited;
    QList<CaptureItem> deleted;
    std::optional<LibraryError> deleteError;

private:
    std::unique_ptr<QuickShelfController> m_shelf;
};

} // namespace

TEST_F(QuickShelfTest, keepsTheThreeNewestDistinctFilesWithTheNewestShown)
{
    // The default duration is 8 seconds, and there is no card before the first show.
    EXPECT_EQ(shelf().remainingSeconds(), 8);
    EXPECT_EQ(shelf().panel(), nullptr); // nothing shown before the first capture
    const CaptureItem a = capture("a.png"), b = capture("b.png"), c = capture("c.png"), d = capture("d.png");
    for (const CaptureItem& item : { a, b, c })
        shelf().show(item, {}, false);
    EXPECT_EQ(shelf().items(), (QList<CaptureItem> { c, b, a }));

    // The same file again (a new item for it) moves to the front without a duplicate.
    const CaptureItem aAgain { QUuid::createUuid(), a.url, a.createdAt };
    // The item is new but its URL matches a, so the old entry is replaced and moves to the front.
    // Adding d then pushes b out of the three.
    shelf().show(aAgain, {}, false);
    EXPECT_EQ(shelf().items(), (QList<CaptureItem> { aAgain, c, b }));
    shelf().show(d, {}, false);
    EXPECT_EQ(shelf().items(), (QList<CaptureItem> { d, aAgain, c }));
    EXPECT_EQ(shelf().currentItem(), d);
    EXPECT_TRUE(shelf().isShown());

    shelf().dismiss();
    EXPECT_TRUE(shelf().items().isEmpty());
    EXPECT_FALSE(shelf().isShown());
    EXPECT_FALSE(shelf().isCountingDown());
}

TEST_F(QuickShelfTest, countsDownOncePerSecondPausesWhileHoveredAndClosesAtZero)
{
    settings.setShelfDuration(3);
    shelf().show(capture("a.png"), {}, false);
    EXPECT_EQ(shelf().panel()->pillLabel(), "3s");
    // Each second of advance takes one off the count and updates the pill text.
    timer.advance(1s);
    EXPECT_EQ(shelf().remainingSeconds(), 2);
    EXPECT_EQ(shelf().panel()->pillLabel(), "2s");

    shelf().setInteracting(true);
    // Five seconds pass while hovered and the count stays at 2: interaction pauses the countdown,
    // it does not restart it.
    timer.advance(5s);
    EXPECT_EQ(shelf().remainingSeconds(), 2); // paused, not restarted
    shelf().setInteracting(false);
    timer.advance(1s);
    EXPECT_EQ(shelf().remainingSeconds(), 1);
    EXPECT_TRUE(shelf().isShown());
    timer.advance(1s);
    // At zero the shelf hides, forgets its items and leaves no timer pending.
    EXPECT_FALSE(shelf().isShown());
    EXPECT_TRUE(shelf().items().isEmpty());
    EXPECT_EQ(timer.pendingCount(), 0);
}

TEST_F(QuickShelfTest, aZeroDurationOrKeepOpenStaysOpenWithoutATimer)
{
    settings.setShelfDuration(0);
    shelf().show(capture("a.png"), {}, false);
    // A duration of 0 means stays open, with no timer at all.
    EXPECT_EQ(shelf().remainingSeconds(), 0);
    EXPECT_EQ(shelf().panel()->pillLabel(), "Stays open");
    EXPECT_EQ(timer.pendingCount(), 0);

    settings.setShelfDuration(8);
    // keepOpen overrides the 8-second setting in the same way.
    shelf().show(capture("b.png"), {}, true);
    EXPECT_EQ(shelf().panel()->pillLabel(), "Stays open");
    EXPECT_EQ(timer.pendingCount(), 0);
    timer.advance(60s);
    EXPECT_TRUE(shelf().isShown());

    // A successful copy restarts the full countdown even on a shelf kept open.
    shelf().copyItem();
    EXPECT_EQ(pasteboard.contents.size(), 1);
    // A copy that succeeds starts the countdown again from the full setting, 8, although the shelf
    // was shown kept open.
    EXPECT_EQ(shelf().remainingSeconds(), 8);
    EXPECT_TRUE(shelf().isCountingDown());

    // A failed copy changes nothing.
    timer.advance(2s);
    pasteboard.acceptsWrites = false;
    shelf().copyItem();
    // 8 − 2 = 6: the failed copy neither restarts nor stops the countdown.
    EXPECT_EQ(shelf().remainingSeconds(), 6);
}

TEST(QuickShelfCountdown, durationsBecomeWholeSecondsWithinSaneBounds)
{
    const std::pair<double, int> cases[] = {
        { 8, 8 },
        { 2.5, 3 }, // halves away from zero
        { 2.49, 2 },
        { 0.4, 0 },
        { 0, 0 },
        { -3, 8 }, // a negative value is wild: the default, neither "-3s" nor "stays open"
        { -0.4, 8 },
        { std::numeric_limits<double>::quiet_NaN(), 8 },
        { std::numeric_limits<double>::infinity(), 8 },
        { 1e12, 3600 },
    };
    // Rounds halves away from zero and caps at 3600. A negative value, NaN or infinity becomes the
    // default of 8, while 0.4 rounds down to 0 and so means stays open.
    for (const auto& [duration, seconds] : cases)
        EXPECT_EQ(QuickShelfController::countdownSeconds(duration), seconds) << duration;
    EXPECT_EQ(QuickShelfView::pillText(8), "8s");
    EXPECT_EQ(QuickShelfView::pillText(0), "Stays open");
}

TEST(QuickShelfPlacement, theCardSitsEighteenPointsInFromTheBottomLeftOfTheScreenUnderThePointer)
{
    // Two screens side by side; the second is shorter and has a panel along its bottom.
    const QList<QRect> screens { { 0, 0, 1920, 1080 }, { 1920, 0, 1280, 800 } };
    const QList<QRect> available { { 0, 28, 1920, 1052 }, { 1920, 0, 1280, 760 } };
    // The pointer picks the screen that contains it, and that screen's available area is returned.
    // A pointer outside every screen falls back to the screen at the given index, and with no
    // screens and index −1 there is no area.
    EXPECT_EQ(QuickShelfController::screenAreaUnderPointer({ 2000, 500 }, screens, available, 0), available[1]);
    EXPECT_EQ(QuickShelfController::screenAreaUnderPointer({ 100, 100 }, screens, available, 0), available[0]);
    EXPECT_EQ(QuickShelfController::screenAreaUnderPointer({ -50, 5000 }, screens, available, 0), available[0]);
    EXPECT_EQ(QuickShelfController::screenAreaUnderPointer({ -50, 5000 }, screens, available, 1), available[1]);
    EXPECT_EQ(QuickShelfController::screenAreaUnderPointer({ 0, 0 }, {}, {}, -1), std::nullopt);

    // In y-up terms the card's origin is (minX + 18, minY + 18); on Qt's y-down screen that puts its top at
    // the usable bottom − 18 − 246.
    EXPECT_EQ(QuickShelfController::panelOrigin(available[0]), QPoint(18, 1080 - 18 - 246));
    EXPECT_EQ(QuickShelfController::panelOrigin(available[1]), QPoint(1938, 760 - 18 - 246));
}

TEST_F(QuickShelfTest, theCardShowsTheCaptureKindAndItsActions)
{
    shelf().show(capture("still.png"), {}, false);
    QuickShelfView* card = shelf().panel();
    ASSERT_NE(card, nullptr);
    // The card is a fixed 326 × 246 tool window that neither takes focus nor activates when shown.
    EXPECT_EQ(card->size(), QSize(326, 246));
    EXPECT_TRUE(card->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(card->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(card->windowFlags().testFlag(Qt::Tool));
    QStringList titles;
    for (ShelfButton* button : card->buttons())
        titles.append(button->title() + "/" + button->systemImage());
    EXPECT_EQ(titles, (QStringList { "Edit/pencil", "Copy/doc.on.doc", "Save/square.and.arrow.down", "Delete/trash" }));
    EXPECT_EQ(card->buttons()[3]->toolTip(), "Move this capture to Trash");
    EXPECT_EQ(card->preview()->toolTip(), "Drag this screenshot into another app");
    EXPECT_EQ(card->previewContent(), nullptr); // a still is drawn by the preview itself

    shelf().show({ QUuid::createUuid(), writeGIF(capturePath("clip.gif")), {} }, {}, false);
    EXPECT_EQ(card->buttons()[0]->title(), "Play");
    EXPECT_EQ(card->buttons()[0]->systemImage(), "play.fill");
    EXPECT_EQ(card->preview()->toolTip(), "Drag this GIF into another app");
    EXPECT_NE(qobject_cast<AnimatedGIFPreview*>(card->previewContent()), nullptr);

    // One stack URL is a single capture; two or more show the stack.
    const CaptureItem top = capture("s2.png");
    // A stack list of one URL counts as a single capture, so no stack preview replaces the still.
    shelf().show(top, { top.url }, false);
    EXPECT_EQ(card->previewContent(), nullptr);
    shelf().show(top, { capture("s1.png").url, top.url }, false);
    auto* stack = qobject_cast<ScreenshotStackPreview*>(card->previewContent());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->urls().size(), 2);

    // The first button edits: it calls the edit callback with the current item and closes the
    // shelf.
    QTest::mouseClick(card->buttons()[0], Qt::LeftButton);
    EXPECT_EQ(edited, (QList<CaptureItem> { top }));
    EXPECT_FALSE(shelf().isShown());
}

TEST_F(QuickShelfTest, aStillIsDecodedAtTheSizeTheCardShowsNotAtFullSize)
{
    shelf().show({ QUuid::createUuid(), writePNG(capturePath("wide.png"), { 1920, 1080 }), {} }, {}, false);
    QuickShelfView* card = shelf().panel();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->previewImageSize().isEmpty(); }, 5000));
    const QSize decoded = card->previewImageSize();
    // The decoded width may not exceed the preview's width in device pixels, and the next check
    // keeps it within 10 pixels of the logical width, so the picture is scaled down yet stays
    // sharp.
    const int widest = int(std::ceil(card->preview()->width() * card->devicePixelRatioF()));
    EXPECT_LE(decoded.width(), widest) << decoded.width() << "×" << decoded.height();
    EXPECT_GE(decoded.width(), card->preview()->width() - 10) << "still sharp on the card";
    EXPECT_NEAR(double(decoded.width()) / decoded.height(), 1920.0 / 1080, 0.02);
}

TEST_F(QuickShelfTest, theStaysOpenPillReadsTheSameOverDarkAndLightPreviews)
{
    std::optional<QColor> background;
    for (const QColor preview : { QColor(Qt::black), QColor(30, 30, 36), QColor(Qt::white) }) {
        SCOPED_TRACE(preview.name().toStdString());
        shelf().show({ QUuid::createUuid(),
                         writePNG(capturePath(preview.name().mid(1) + ".png"), { 600, 360 }, preview), {} },
            {}, true);
        QuickShelfView* card = shelf().panel();
        ASSERT_NE(card, nullptr);
        auto* pill = card->findChild<QLabel*>(QStringLiteral("countdown"));
        ASSERT_NE(pill, nullptr);
        ASSERT_EQ(pill->text(), "Stays open");
        const QImage shot = card->grab().toImage();
        const QRect area = pill->geometry();
        // The pixel 3 in from the pill's left edge at mid-height is taken as its background, and
        // it must be the same for black, dark and white previews.
        const QColor behindText = shot.pixelColor(area.left() + 3, area.center().y());
        if (!background)
            background = behindText;
        EXPECT_EQ(behindText, *background) << "whatever the preview shows under it";
        float contrast = 0;
        // Looks for the largest HSV value difference inside the pill, which must come from the
        // text.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                contrast = std::max(contrast, std::abs(shot.pixelColor(x, y).valueF() - behindText.valueF()));
        }
        EXPECT_GT(contrast, 0.5) << "the text stands out from its pill";
    }
}

TEST_F(QuickShelfTest, aStackStopsShortOfTheDismissButton)
{
    QList<QUrl> pages;
    for (int i = 0; i < 3; ++i)
        pages.append(writePNG(capturePath(QStringLiteral("page%1.png").arg(i)), { 600, 360 }, Qt::magenta));
    shelf().show({ QUuid::createUuid(), pages.last(), {} }, pages, false);
    QuickShelfView* card = shelf().panel();
    ASSERT_NE(qobject_cast<ScreenshotStackPreview*>(card->previewContent()), nullptr);
    const QRect dismiss = card->findChild<QWidget*>(QStringLiteral("dismiss"))->geometry();
    // The dismiss button's square is fixed, so the gap points below can be worked out from its
    // circle.
    ASSERT_EQ(dismiss, QRect(17, 17, 25, 25));
    const QColor magenta(Qt::magenta);
    // The cards' pictures are read in the background.
    QImage shot;
    // The stack's pictures load in the background, so the grab is repeated until the card's centre
    // turns magenta.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = card->grab().toImage();
            return shot.pixelColor(160, 100) == magenta;
        },
        5000))
        << "the stack shows";
    // Just outside the button's circle, towards the cards, is the preview's own backdrop, as beside the
    // stack.
    const QColor backdrop = shot.pixelColor(14, 100);
    EXPECT_NE(backdrop, magenta);
    // The button's circle is centred at 17 + 12.5 = 29.5 with radius 12.5. Each point lies about
    // 13.4 to 13.5 from that centre, just outside the circle, and must show the backdrop, not a
    // magenta card.
    for (const QPoint gap : { QPoint(39, 39), QPoint(43, 30), QPoint(30, 43) })
        EXPECT_EQ(shot.pixelColor(gap), backdrop) << gap.x() << "," << gap.y();
}

TEST_F(QuickShelfTest, deletingAStackAsksFirstAndAFailureKeepsTheCapture)
{
    settings.setShelfDuration(10);
    const CaptureItem top = capture("s3.png");
    shelf().show(top, { capture("s1.png").url, capture("s2.png").url, top.url }, true);

    // The fake alert answers with the button index, and 0 is Cancel.
    alerts.answer(0); // Cancel
    shelf().deleteItem();
    ASSERT_EQ(alerts.shown.size(), 1);
    EXPECT_EQ(alerts.shown[0].messageText, "Delete this screenshot stack?");
    EXPECT_EQ(alerts.shown[0].informativeText, "All 3 screenshots in the stack will move to the Trash.");
    EXPECT_EQ(alerts.shown[0].buttons, (QStringList { "Cancel", "Move to Trash" }));
    EXPECT_TRUE(deleted.isEmpty());
    // The cancelled question still restarts the countdown in full, 10 seconds, though the shelf
    // was shown kept open.
    EXPECT_EQ(shelf().remainingSeconds(), 10); // restarted in full despite keep-open
    EXPECT_TRUE(shelf().isCountingDown());

    deleteError = LibraryError { CaptureError::failed(QStringLiteral("The disk is full.")) };
    alerts.answer(1); // Move to Trash
    shelf().deleteItem();
    EXPECT_EQ(deleted, (QList<CaptureItem> { top }));
    // Three alerts so far: the cancelled question, the confirmed one, and the error. After a
    // failed delete the shelf stays open on the same capture.
    ASSERT_EQ(alerts.shown.size(), 3);
    EXPECT_EQ(alerts.shown[2].messageText, "Couldn\u2019t move the capture to Trash");
    EXPECT_EQ(alerts.shown[2].informativeText, deleteError->message());
    EXPECT_TRUE(shelf().isShown());
    EXPECT_EQ(shelf().currentItem(), top);

    deleteError.reset();
    alerts.answer(1);
    shelf().deleteItem();
    EXPECT_FALSE(shelf().isShown());

    // A single capture goes without a question.
    shelf().show(capture("single.png"), {}, false);
    shelf().deleteItem();
    // No new alert for the single capture: four alerts as before. Deletes add up to three, top
    // twice and the single capture once.
    EXPECT_EQ(alerts.shown.size(), 4);
    EXPECT_EQ(deleted.size(), 3);
}

TEST_F(QuickShelfTest, savingOffersTheCaptureTypeAndBeepsWhenTheCopyFails)
{
    settings.setExportDirectoryPath(home.root());
    settings.setShelfDuration(5);
    const CaptureItem gif = add(writeGIF(capturePath("clip.gif")));
    shelf().show(gif, {}, true);
    const QString target = home.root() + "/copy.gif";
    panels.saveAnswers.push_back(target);
    shelf().saveItem();
    ASSERT_EQ(panels.saveRequests.size(), 1);
    // The allowed type follows the capture's kind, and the proposed name is its file name.
    EXPECT_EQ(panels.saveRequests[0].allowedTypes, QStringList { "image/gif" });
    EXPECT_EQ(panels.saveRequests[0].directory, home.root());
    EXPECT_EQ(panels.saveRequests[0].proposedName, "clip.gif");
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(workspace.beeps, 0);
    // A successful save restarts the countdown at the 5-second setting, even on a shelf shown kept
    // open.
    EXPECT_EQ(shelf().remainingSeconds(), 5);

    const CaptureItem still = add(writePNG(capturePath("still.png")));
    shelf().show(still, {}, false);
    // The chosen folder does not exist, so the copy fails and the workspace beeps once.
    panels.saveAnswers.push_back(home.root() + "/no/such/folder/copy.png");
    shelf().saveItem();
    EXPECT_EQ(panels.saveRequests[1].allowedTypes, QStringList { "image/png" });
    // The second request carries no directory, although the export directory setting is unchanged.
    EXPECT_TRUE(panels.saveRequests[1].directory.isEmpty());
    EXPECT_EQ(workspace.beeps, 1);

    shelf().saveItem(); // cancelled: nothing copied, no beep, countdown restarted
    EXPECT_EQ(workspace.beeps, 1);
    EXPECT_TRUE(shelf().isCountingDown());
}
