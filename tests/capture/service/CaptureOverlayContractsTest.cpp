/*
 * Checks the fake capture overlays against rules the capture service relies on. The area, window
 * and countdown fakes take a callback on begin, present or start and must answer once, with their
 * panels already removed; the area fake must also survive being released from inside its own
 * answer. The display picker is awaited through choose and must resume its waiter when it finishes
 * or is destroyed. The repeated-capture controls drive a shared RepeatedCaptureModel and must
 * ignore presses after closing.
 */
#include "support/FakeCaptureOverlays.h"
#include "support/RunTask.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// A coroutine's parameters live in its frame; a lambda's captures would not outlive the call.
QCoro::Task<std::optional<quint32>> awaitChoice(
    DisplaySelectionController* picker, std::vector<DisplaySelectionPreview> previews)
{
    co_return co_await picker->choose(std::move(previews));
}

// Results go out through pointers so a caller that never awaits this task can still see them;
// resumed shows whether the coroutine got past the co_await.
QCoro::Task<> awaitChoiceInto(
    DisplaySelectionController* picker, std::optional<quint32>* chosen, bool* resumed)
{
    // An empty preview list is enough, since this choice ends by destroying the picker rather than
    // by a pick.
    std::vector<DisplaySelectionPreview> none;
    *chosen = co_await picker->choose(std::move(none));
    *resumed = true;
}

// Every overlay answers once: later finishes, from the user or the service, reach nobody.
TEST(CaptureOverlayContracts, AnswersOnceAfterRemovingWhatTheyShow)
{
    int answers = 0;
    bool panelsGoneWhenAnswered = false;

    FakeAreaSelectionController area;
    area.begin(QStringLiteral("hint"), true, false, true, false, [&](AreaSelectionController::Result result) {
        ++answers;
        // Read inside the callback, so it records whether the panels were already gone at the
        // moment of answering.
        panelsGoneWhenAnswered = !area.panelsShown;
        EXPECT_TRUE(result.has_value());
    });
    EXPECT_EQ(area.options,
        (AreaSelectionController::Options { QStringLiteral("hint"), true, false, true, false }));
    area.select({ 7, QRectF(1, 2, 3, 4), std::nullopt });
    // The escape comes after select has already answered, so it must reach nobody.
    area.pressEscape();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(panelsGoneWhenAnswered);
    // Removal happened once, although the escape arrived after the selection.
    EXPECT_EQ(area.removeCount, 1);

    answers = 0;
    ShareableWindow window;
    window.windowID = 42;
    FakeWindowSelectionController picker({ window });
    picker.present([&](WindowSelectionController::Result result) {
        ++answers;
        panelsGoneWhenAnswered = !picker.overlaysShown;
        EXPECT_FALSE(result.has_value());
    });
    picker.pressEscape();
    // Escape has already answered with no window, so this pick is ignored.
    picker.pick(0);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(panelsGoneWhenAnswered);

    answers = 0;
    std::optional<CaptureCountdownController::Result> ended;
    FakeCaptureCountdownController countdown;
    countdown.start(5, [&](CaptureCountdownController::Result result) {
        ++answers;
        ended = result;
        panelsGoneWhenAnswered = !countdown.overlayShown;
    });
    EXPECT_EQ(countdown.seconds, 5);
    countdown.runOut();
    // The countdown already answered finished when it ran out, so the service's later cancel
    // leaves ended unchanged.
    countdown.finish(CaptureCountdownController::Result::cancelled);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(ended, CaptureCountdownController::Result::finished);
    EXPECT_TRUE(panelsGoneWhenAnswered);
}

// The service may drop its last reference to the overlay from inside the answer.
TEST(CaptureOverlayContracts, TheAnswerMayReleaseTheOverlay)
{
    auto area = std::make_shared<FakeAreaSelectionController>();
    std::weak_ptr<FakeAreaSelectionController> watch = area;
    // The call goes through raw because area is reset inside the callback.
    FakeAreaSelectionController* raw = area.get();
    bool answered = false;
    // Resetting area drops the only owner, so the fake is destroyed while its own pressEscape is
    // still running; the answer has to be the last use of the object.
    raw->begin({}, false, false, false, false, [&](AreaSelectionController::Result) {
        area.reset();
        answered = true;
    });
    raw->pressEscape();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(watch.expired());
}

TEST(CaptureOverlayContracts, DisplayChoiceEndsWithTheFinishedValue)
{
    FakeDisplaySelectionController picker;
    DisplaySelectionPreview preview { 3, QRectF(0, 0, 10, 10), QImage(), 1 };
    // The task starts at once and suspends inside choose, which is why the picker is already
    // choosing on the next line.
    auto choice = awaitChoice(&picker, { preview });
    EXPECT_TRUE(picker.isChoosing());
    EXPECT_EQ(picker.previews.size(), 1u);
    // The number picked is the one given to the preview, 3.
    picker.pick(3);
    EXPECT_FALSE(picker.pickerShown);
    const auto picked = runTask(std::move(choice));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, 3u);

    // The service's cancel: no display.
    auto cancelled = awaitChoice(&picker, { preview });
    picker.finish(std::nullopt);
    const auto none = runTask(std::move(cancelled));
    // The outer optional shows that the task finished; the inner nullopt is the service's cancel.
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(*none, std::nullopt);
}

TEST(CaptureOverlayContracts, APickerDestroyedWhileChoosingLetsTheWaiterGo)
{
    auto picker = std::make_unique<FakeDisplaySelectionController>();
    bool resumed = false;
    // Starting at 1 makes the later overwrite to nullopt visible.
    std::optional<quint32> chosen = 1;
    // The task is started and discarded; it stays suspended inside choose.
    awaitChoiceInto(picker.get(), &chosen, &resumed);
    EXPECT_FALSE(resumed);
    // Destroying the picker resumes the waiter with no display.
    picker.reset();
    EXPECT_TRUE(resumed);
    EXPECT_EQ(chosen, std::nullopt);
}

TEST(CaptureOverlayContracts, RepeatedPanelCountsShotsAndForgetsItsActionsWhenClosed)
{
    auto model = std::make_shared<RepeatedCaptureModel>();
    FakeRepeatedCaptureControls controls(model);
    int captures = 0;
    int dones = 0;
    ShareableDisplay display;
    display.displayID = 9;
    // The first callback counts Take Screenshot presses, the second Done presses.
    controls.show(
        display, QRectF(1, 2, 30, 40), [&] { ++captures; }, [&] { ++dones; });
    EXPECT_EQ(controls.display->displayID, 9u);
    EXPECT_EQ(controls.region, QRectF(1, 2, 30, 40));

    // The panel is idle, so this press reaches the capture callback and captures becomes 1.
    EXPECT_TRUE(controls.pressTakeScreenshot());
    model->setBusy(true);
    model->setError(QStringLiteral("Capture cancelled."));
    EXPECT_FALSE(controls.pressTakeScreenshot()); // disabled while busy
    QSignalSpy countChanged(model.get(), &RepeatedCaptureModel::countChanged);
    // Each add records a URL, emits countChanged once, and, as the checks below show, clears busy
    // and the error.
    controls.add(QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")));
    controls.add(QUrl::fromLocalFile(QStringLiteral("/tmp/b.png")));
    EXPECT_EQ(model->count(), 2);
    EXPECT_EQ(countChanged.count(), 2);
    EXPECT_EQ(model->urls(),
        (QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")),
            QUrl::fromLocalFile(QStringLiteral("/tmp/b.png")) }));
    EXPECT_FALSE(model->busy());
    EXPECT_EQ(model->error(), std::nullopt);

    controls.close();
    EXPECT_FALSE(controls.panelShown);
    // After closing, neither press reaches its callback, so captures stays 1 and dones 0.
    controls.pressDone(); // a press that arrives after closing
    controls.pressTakeScreenshot();
    EXPECT_EQ(captures, 1);
    EXPECT_EQ(dones, 0);
    // A second close removes nothing more: removeCount stays 1.
    controls.close();
    EXPECT_EQ(controls.removeCount, 1);
}

} // namespace
} // namespace glimplet
