/*
 * Runs one capture request per case through CaptureFlowHarness, with a script acting as the user,
 * the overlays, the screen or a second request, then checks the answers each request got and the
 * events that were logged. The rule under test is that only the active request is answered: a
 * request replaced by a later one, or cancelled from outside, gets no further answer, and its
 * overlays and late clicks or replies change nothing. The one exception is a GIF recording, during
 * which a new request is refused instead. After each case the test cancels once more and checks
 * that nothing else arrives and nothing stays on screen.
 */
#include "CaptureFlowHarness.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

using namespace std::chrono_literals;

// One interleaving of a capture request with the user, the overlays and a later request.
struct RequestRuleCase {
    // Also used as the test's name and by PrintTo.
    const char* name;
    CaptureMode mode;
    // Turns the capture countdown on in the harness's settings.
    bool timer = false;
    // Turns repeated capture on, which adds the shot panel after the first selection.
    bool repeat = false;
    // How many displays the harness adds; with two, full-screen requests show a display picker.
    int displays = 1;
    // The screen's replies wait until the script lets them go.
    bool holdScreen = false;
    // Acts on the first request; `second` collects the answers of a request the script starts.
    std::function<void(CaptureFlowHarness&, Answers& second)> script;
    // The strings each request's Answers::described() must return, in order; one request can
    // collect several in repeated mode.
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The harness's event log expected across both requests.
    std::vector<std::string> events;
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const RequestRuleCase& c, std::ostream* out)
{
    *out << c.name;
}

// The selection given to every area overlay in the scripts.
const AreaSelection kArea { 1, QRectF(10, 20, 100, 50), std::nullopt };

std::vector<RequestRuleCase> cases()
{
    using H = CaptureFlowHarness;
    // Fields are positional: name, mode, timer, repeat, displays, holdScreen, script, first
    // answers, second answers, events.
    return {
        { "AreaSelected", CaptureMode::area, false, false, 1, false,
            [](H& h, Answers&) {
                h.area().select(kArea);
                // Advancing 150 ms lets the pause after the selection run out, after which the
                // picture is taken and answered.
                h.timer->advance(150ms);
            },
            { "ok" }, {}, { "area started", "area completed" } },
        { "AreaEscape", CaptureMode::area, false, false, 1, false,
            [](H& h, Answers&) { h.area().pressEscape(); }, { "cancelled" }, {},
            { "area started", "area cancelled" } },
        { "AreaSupersededByArea", CaptureMode::area, false, false, 1, false,
            [](H& h, Answers& second) {
                // The second request hides the first one's panels, so the later select on area(0)
                // is dropped and the first request gets no answer.
                h.capture(CaptureMode::area, second);
                EXPECT_FALSE(h.area(0).panelsShown);
                h.area(0).select(kArea); // a click that arrives too late
                h.area(1).select(kArea);
                h.timer->advance(150ms);
            },
            {}, { "ok" }, { "area started", "area started", "area completed" } },
        { "CountdownSupersededByFullScreen", CaptureMode::area, true, false, 1, false,
            [](H& h, Answers& second) {
                h.area().select(kArea);
                // With the countdown on, the selection starts a countdown instead of capturing.
                ASSERT_EQ(h.overlays->countdowns.size(), 1u);
                h.capture(CaptureMode::fullScreen, second);
                EXPECT_FALSE(h.countdown(0).overlayShown);
                h.settle();
                // countdown(1) belongs to the full-screen request; with one display it has no
                // picker.
                h.countdown(1).runOut();
                h.timer->advance(150ms);
            },
            {}, { "ok" },
            { "area started timer", "fullScreen started timer", "fullScreen completed timer" } },
        { "CountdownEscape", CaptureMode::area, true, false, 1, false,
            [](H& h, Answers&) {
                h.area().select(kArea);
                h.countdown().pressEscape();
                // A second of time after the escape checks that no late capture follows.
                h.timer->advance(1s);
            },
            { "cancelled" }, {}, { "area started timer", "area cancelled timer" } },
        { "SupersededInThePauseAfterTheCountdown", CaptureMode::area, true, false, 1, false,
            [](H& h, Answers& second) {
                h.area().select(kArea);
                h.countdown().runOut();
                // The replacement arrives after the countdown ran out but before the pause ended.
                h.capture(CaptureMode::area, second);
                h.timer->advance(150ms);
                EXPECT_TRUE(h.capturedFiles().isEmpty()) << "a replaced request takes no picture";
                h.area(1).pressEscape();
            },
            {}, { "cancelled" }, { "area started timer", "area started timer", "area cancelled timer" } },
        { "SupersededInThePauseAfterTheSelection", CaptureMode::area, false, false, 1, false,
            [](H& h, Answers& second) {
                h.area().select(kArea);
                h.capture(CaptureMode::area, second);
                h.timer->advance(150ms);
                EXPECT_TRUE(h.capturedFiles().isEmpty()) << "a replaced request takes no picture";
                h.area(1).pressEscape();
            },
            {}, { "cancelled" }, { "area started", "area started", "area cancelled" } },
        { "WindowPicked", CaptureMode::window, false, false, 1, false,
            [](H& h, Answers&) {
                h.settle();
                h.window().pick(0);
                h.timer->advance(120ms);
            },
            { "ok" }, {}, { "window started", "window completed" } },
        { "WindowSupersededInThePauseAfterThePick", CaptureMode::window, true, false, 1, false,
            [](H& h, Answers& second) {
                // The pick only starts the pause; the request is replaced before any countdown
                // begins.
                h.window().pick(0);
                h.capture(CaptureMode::area, second);
                h.timer->advance(120ms);
                EXPECT_TRUE(h.overlays->countdowns.empty()) << "no countdown for a request that is gone";
                // area(0) is the second request's selector, since the first request was in window
                // mode.
                h.area(0).select(kArea);
                ASSERT_EQ(h.overlays->countdowns.size(), 1u);
                h.countdown().runOut();
                h.timer->advance(150ms);
            },
            {}, { "ok" }, { "window started timer", "area started timer", "area completed timer" } },
        { "WindowEscape", CaptureMode::window, false, false, 1, false,
            [](H& h, Answers&) {
                h.settle();
                h.window().pressEscape();
            },
            { "cancelled" }, {}, { "window started", "window cancelled" } },
        { "WindowSupersededWhileListing", CaptureMode::window, false, false, 1, true,
            [](H& h, Answers& second) {
                // The window list is still on its way when the next request comes.
                h.capture(CaptureMode::area, second);
                // The held window list arrives only now, after its request has been replaced.
                h.screens->release();
                h.settle();
                EXPECT_TRUE(h.overlays->windowSelectors.empty()) << "no picker for a request that is gone";
                h.area(0).select(kArea);
                h.timer->advance(150ms);
            },
            {}, { "ok" }, { "window started", "area started", "area completed" } },
        { "FullScreenOneDisplay", CaptureMode::fullScreen, false, false, 1, false,
            [](H& h, Answers&) { h.settle(); }, { "ok" }, {},
            { "fullScreen started", "fullScreen completed" } },
        { "FullScreenPickerCancelled", CaptureMode::fullScreen, false, false, 2, false,
            [](H& h, Answers&) {
                h.settle();
                // With two displays the picker appears; cancelling it answers cancelled.
                h.display().cancel();
                h.settle();
            },
            { "cancelled" }, {}, { "fullScreen started", "fullScreen cancelled" } },
        { "FullScreenSupersededDuringPreviews", CaptureMode::fullScreen, false, false, 2, true,
            [](H& h, Answers& second) {
                // The content arrives, the first preview is still being taken.
                h.screens->release();
                // The content reply is let through, but the preview captures are held again, so
                // the request is replaced while previews are pending.
                h.screens->holdReplies = true;
                h.settle();
                h.capture(CaptureMode::area, second);
                h.screens->release();
                h.settle();
                EXPECT_TRUE(h.overlays->displaySelectors.empty()) << "no picker for a request that is gone";
                h.area(0).pressEscape();
            },
            {}, { "cancelled" }, { "fullScreen started", "area started", "area cancelled" } },
        { "FullScreenSupersededInThePicker", CaptureMode::fullScreen, false, false, 2, false,
            [](H& h, Answers& second) {
                h.settle();
                h.capture(CaptureMode::area, second);
                // Replacing hides the picker; neither request is answered here, since the second
                // is never acted on and a later cancel reaches nobody.
                EXPECT_FALSE(h.display(0).pickerShown);
                h.settle();
            },
            {}, {}, { "fullScreen started", "area started" } },
        { "ScrollingSupersededWhileRecording", CaptureMode::scrolling, false, false, 1, false,
            [](H& h, Answers& second) {
                h.area().select(kArea);
                h.timer->advance(150ms);
                ASSERT_EQ(h.overlays->scrollingControllers.size(), 1u);
                h.capture(CaptureMode::area, second);
                // Replacing a scrolling capture cancels its controller exactly once.
                EXPECT_EQ(h.overlays->scrollingControllers.at(0)->cancelCount, 1);
            },
            {}, {}, { "scrolling started", "area started" } },
        { "ScrollingFinished", CaptureMode::scrolling, false, false, 1, false,
            [](H& h, Answers&) {
                h.area().select(kArea);
                h.timer->advance(150ms);
                h.overlays->scrollingControllers.at(0)->complete(
                    QUrl::fromLocalFile(QStringLiteral("/tall.png")));
            },
            { "ok" }, {}, { "scrolling started", "scrolling completed" } },
        { "GIFRecordedAndOtherRequestsRefused", CaptureMode::gif, false, false, 1, false,
            [](H& h, Answers& second) {
                h.area().select(kArea);
                h.timer->advance(150ms);
                ASSERT_EQ(h.overlays->gifRecorders.size(), 1u);
                // During a GIF recording a new request is refused with a failure, the recorder is
                // not stopped, and no new selector appears.
                h.capture(CaptureMode::area, second);
                EXPECT_EQ(h.overlays->gifRecorders.at(0)->stopCount, 0);
                EXPECT_TRUE(h.overlays->areaSelectors.size() == 1) << "a refused request shows nothing";
                h.overlays->gifRecorders.at(0)->complete(QUrl::fromLocalFile(QStringLiteral("/q.gif")));
            },
            { "ok" }, { "failed: Stop the GIF recording first." }, { "gif started", "gif completed" } },
        { "RepeatedAreaTwoShotsThenDone", CaptureMode::area, false, true, 1, false,
            [](H& h, Answers&) {
                h.area().select(kArea);
                // In repeated mode each shot answers ok, and Done answers cancelled and closes the
                // panel.
                EXPECT_TRUE(h.panel().pressTakeScreenshot());
                EXPECT_TRUE(h.panel().pressTakeScreenshot());
                EXPECT_EQ(h.panel().model().count(), 2);
                EXPECT_TRUE(h.panel().pressDone());
                EXPECT_FALSE(h.panel().panelShown);
            },
            { "ok", "ok", "cancelled" }, {},
            { "area started multishot", "area completed multishot", "area completed multishot",
                "area cancelled multishot" } },
        { "RepeatedSessionSupersededDuringAShot", CaptureMode::area, false, true, 1, false,
            [](H& h, Answers& second) {
                h.area().select(kArea);
                // The shot's screen reply is held, so the replacement arrives while the shot is in
                // flight.
                h.screens->holdReplies = true;
                EXPECT_TRUE(h.panel().pressTakeScreenshot());
                h.capture(CaptureMode::area, second);
                EXPECT_FALSE(h.panel().panelShown);
                h.screens->release();
                h.settle();
                // The released shot belongs to the replaced session and is not added to its panel.
                EXPECT_EQ(h.panel().model().count(), 0) << "a late shot is not shown";
            },
            {}, {}, { "area started multishot", "area started multishot" } },
        { "RepeatedAreaEscape", CaptureMode::area, false, true, 1, false,
            [](H& h, Answers&) { h.area().pressEscape(); }, { "cancelled" }, {},
            { "area started multishot", "area cancelled multishot" } },
        { "RepeatedWindowShotThenDone", CaptureMode::window, false, true, 1, false,
            [](H& h, Answers&) {
                h.settle();
                h.window().pick(0);
                EXPECT_TRUE(h.panel().pressTakeScreenshot());
                h.settle();
                EXPECT_TRUE(h.panel().pressDone());
            },
            { "ok", "cancelled" }, {},
            { "window started multishot", "window completed multishot", "window cancelled multishot" } },
        { "RepeatedFullScreenWithCountdown", CaptureMode::fullScreen, true, true, 2, false,
            [](H& h, Answers&) {
                h.settle();
                h.display().pick(2);
                h.timer->advance(150ms);
                h.settle();
                // A full-screen session has no region on its panel.
                EXPECT_FALSE(h.panel().region.has_value());
                EXPECT_TRUE(h.panel().pressTakeScreenshot());
                // With the countdown on, each further shot runs its own countdown before the
                // pause.
                h.countdown().runOut();
                h.timer->advance(150ms);
                h.settle();
                EXPECT_TRUE(h.panel().pressDone());
            },
            { "ok", "cancelled" }, {},
            { "fullScreen started timer multishot", "fullScreen completed timer multishot",
                "fullScreen cancelled timer multishot" } },
        { "CancelledFromOutside", CaptureMode::area, false, false, 1, false,
            [](H& h, Answers&) { h.service->cancelPendingCapture(); }, {}, {}, { "area started" } },
        { "AccessDenied", CaptureMode::area, false, false, 1, false, nullptr, { "denied" }, {},
            { "area started", "area failed" } },
    };
}

// Cases reach the test through GetParam; the fixture adds nothing.
class ActiveRequestRule : public ::testing::TestWithParam<RequestRuleCase> { };

TEST_P(ActiveRequestRule, OnlyTheActiveRequestIsAnswered)
{
    const RequestRuleCase& c = GetParam();
    CaptureFlowHarness h;
    h.addDisplays(c.displays);
    // One window is added so window-mode scripts can pick index 0.
    h.addWindow();
    h.settings.setCaptureTimerEnabled(c.timer);
    h.settings.setRepeatCaptureEnabled(c.repeat);
    if (!c.script)
        h.access->granted = false;
    // Held screen replies wait until a script calls release.
    h.screens->holdReplies = c.holdScreen;

    Answers first;
    Answers second;
    h.capture(c.mode, first);
    if (c.script)
        c.script(h, second);
    // Lets any work the script left pending finish before the answers are compared.
    h.settle();

    EXPECT_EQ(first.described(), c.first);
    EXPECT_EQ(second.described(), c.second);
    EXPECT_EQ(h.events, c.events);

    // Cancelling afterwards reaches nobody and leaves nothing on screen.
    h.service->cancelPendingCapture();
    h.screens->release();
    h.settle();
    h.timer->advance(1s);
    EXPECT_EQ(first.described(), c.first);
    EXPECT_EQ(second.described(), c.second);
    EXPECT_FALSE(h.overlays->anythingShown());
}

// Each case's name becomes its test name, so names must be unique and contain only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Interleavings, ActiveRequestRule, ::testing::ValuesIn(cases()),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace glimplet
