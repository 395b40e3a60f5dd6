/*
 * Shared setup for capture-service flow tests. It builds a CaptureService over test screens,
 * screen access, overlays, a timer, a clock, a display locator, alerts and a usage recorder, and
 * it writes into a Captures folder inside a temporary directory. A test starts a capture with
 * capture() and steers the overlays the service made through area(), window(), display(),
 * countdown() and panel(). It then advances the timer and reads the answers back as short strings
 * through describe(). The service is built in the constructor body, after every member it is given
 * has been initialised.
 */
#pragma once

#include "analytics/UsageRecorder.h"
#include "capture/service/CaptureService.h"
#include "core/AppSettings.h"
#include "platform/defaults/UserDefaults.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeCaptureOverlays.h"
#include "support/FakeClock.h"
#include "support/FakeDisplayLocator.h"
#include "support/FakeScreenSource.h"
#include "support/FakeTimer.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace glimplet {

// Reduces a result to one word per error kind and adds the message only for the generic failed
// kind, as in "failed: The window list could not be read."; "?" covers values outside the switch.
inline std::string describe(const CaptureResult& result)
{
    if (result)
        return "ok";
    switch (result.error().kind()) {
    case CaptureError::Kind::cancelled:
        return "cancelled";
    case CaptureError::Kind::screenRecordingPermissionDenied:
        return "denied";
    case CaptureError::Kind::imageEncodingFailed:
        return "encoding failed";
    case CaptureError::Kind::launchFailed:
        return "launch failed";
    case CaptureError::Kind::failed:
        return "failed: " + result.error().message().toStdString();
    }
    return "?";
}

// Names modes the way the usage texts spell them, as in "window completed timer".
inline std::string describe(CaptureMode mode)
{
    switch (mode) {
    case CaptureMode::area:
        return "area";
    case CaptureMode::window:
        return "window";
    case CaptureMode::fullScreen:
        return "fullScreen";
    case CaptureMode::scrolling:
        return "scrolling";
    case CaptureMode::gif:
        return "gif";
    }
    return "?";
}

// The answers of one capture request, in the order they came.
struct Answers {
    std::vector<CaptureResult> results;

    std::vector<std::string> described() const
    {
        std::vector<std::string> out;
        for (const auto& result : results)
            out.push_back(describe(result));
        return out;
    }
};

// The capture events recorded, as "area started", "window completed timer multishot" and so on.
class CaptureUsageTexts final : public UsageRecorder {
public:
    // Ignores events that are not captures. For a capture it writes the mode and the raw result,
    // then " timer" and " multishot" in that order, as in "scrolling started timer".
    void record(const UsageEvent& event) override
    {
        const auto* capture = std::get_if<UsageEvent::Capture>(&event.kind);
        if (!capture)
            return;
        std::string text = describe(capture->mode) + " " + toRaw(capture->result).toStdString();
        if (capture->timer)
            text += " timer";
        if (capture->multishot)
            text += " multishot";
        texts.push_back(text);
    }
    // Always enabled, so the service records every event.
    bool isEnabled() const override { return true; }

    std::vector<std::string> texts;
};

// A capture service on fake screens, overlays, timer and clock, in a captures folder of its own. The usage
// events it records read "area started", "window completed timer multishot" and so on.
struct CaptureFlowHarness {
    // The process ID passed to the service as its own; tests give windows this owner to check they
    // are left out.
    static constexpr qint64 kOwnProcess = 4242;

    CaptureFlowHarness()
    {
        service = std::make_unique<CaptureService>(settings, environment(), *overlays, capturesFolder());
    }

    // Each call builds a fresh environment over the same shared objects, so a second service made
    // with it sees the same screens, timer and recorder.
    CaptureEnvironment environment()
    {
        return { .screens = *screens,
            .access = *access,
            .displays = displays,
            .timer = *timer,
            .clock = *clock,
            .analytics = usage,
            .alerts = alerts,
            .ownProcessID = kOwnProcess };
    }

    QString capturesFolder() const { return folder.filePath(QStringLiteral("Captures")); }
    QStringList capturedFiles() const
    {
        // Hidden files are included and the list is sorted by name, so assertions on it have a
        // fixed order.
        return QDir(capturesFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    void capture(CaptureMode mode, Answers& answers)
    {
        // The callback holds answers by reference, so answers must outlive any reply the service
        // sends later.
        service->capture(
            mode, [&answers](CaptureResult result) { answers.results.push_back(std::move(result)); });
    }

    // Lets queued replies of the screen source arrive.
    static void settle()
    {
        // A reply may post further work, so the loop runs a fixed five passes instead of one.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // Display 1 (1920 × 1080, the main one) and, with two, display 2 standing right of it (1080 × 1920).
    void addDisplays(int count)
    {
        screens->addDisplay(1, QPointF(0, 0), QSizeF(1920, 1080), 1, Qt::darkBlue);
        if (count > 1)
            screens->addDisplay(2, QPointF(1920, 0), QSizeF(1080, 1920), 1, Qt::darkGreen);
    }

    // A window of another program on display 1, with a picture of its own.
    void addWindow(quint32 id = 77, QRectF frame = QRectF(100, 100, 400, 300))
    {
        ShareableWindow window;
        window.windowID = id;
        window.title = QStringLiteral("Notes");
        window.frame = frame;
        window.isOnScreen = true;
        window.owningApplication
            = ShareableApplication { 99, QStringLiteral("notes"), QStringLiteral("Notes") };
        screens->addWindow(window);
        // The picture is the frame's size, so a window capture at scale 1 matches it pixel for
        // pixel.
        QImage picture(frame.size().toSize(), QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        screens->windowPictures[id] = picture;
    }

    // Returns the overlay at the given index, or the last one made when none is given. It throws
    // std::out_of_range when none was made or the index is past the end, so the test fails instead
    // of reading a missing overlay.
    template <typename Fake>
    static Fake& at(const std::vector<std::shared_ptr<Fake>>& made, std::optional<std::size_t> index)
    {
        if (made.empty())
            throw std::out_of_range("no such overlay was made");
        return *made.at(index.value_or(made.size() - 1));
    }
    FakeAreaSelectionController& area(std::optional<std::size_t> i = {})
    {
        return at(overlays->areaSelectors, i);
    }
    FakeWindowSelectionController& window(std::optional<std::size_t> i = {})
    {
        return at(overlays->windowSelectors, i);
    }
    FakeDisplaySelectionController& display(std::optional<std::size_t> i = {})
    {
        return at(overlays->displaySelectors, i);
    }
    FakeCaptureCountdownController& countdown(std::optional<std::size_t> i = {})
    {
        return at(overlays->countdowns, i);
    }
    FakeRepeatedCaptureControls& panel(std::optional<std::size_t> i = {})
    {
        return at(overlays->repeatedControls, i);
    }

    QTemporaryDir folder;
    UserDefaults defaults { QString() };
    AppSettings settings { defaults };
    std::shared_ptr<FakeScreenSource> screens = std::make_shared<FakeScreenSource>();
    std::shared_ptr<FakeScreenAccess> access = std::make_shared<FakeScreenAccess>();
    std::shared_ptr<FakeCaptureOverlays> overlays = std::make_shared<FakeCaptureOverlays>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeTimer> timer = std::make_shared<FakeTimer>(clock.get());
    // The locator reads the displays live from the screen source, so tests that edit
    // content.displays also change what it reports.
    FakeDisplayLocator displays { [this] { return screens->content.displays; } };
    FakeAlertPresenter alerts;
    CaptureUsageTexts usage;
    // An alias, so tests read the recorded usage texts as h.events.
    std::vector<std::string>& events = usage.texts;
    // Declared last so it is destroyed first, before the objects it was built on.
    std::unique_ptr<CaptureService> service;
};

} // namespace glimplet
