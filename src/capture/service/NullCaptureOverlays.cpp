/*
 * Implements the overlay factory with controllers that answer from inside their own show step: the
 * area and window selectors fail with a message, the display picker finishes with no display, and
 * the countdown finishes. The scrolling and GIF recorders report a failure when started, and the
 * repeated-capture panel presses Done as it opens. The remove steps are empty because nothing is
 * ever shown. Each factory method only constructs the matching class and passes its arguments on.
 */
#include "capture/service/NullCaptureOverlays.h"

namespace glimplet {

namespace {

class NullAreaSelector final : public AreaSelectionController {
protected:
    void showPanels(const Options&) override
    {
        // The failure arrives while showPanels runs, so whoever waits on this selector gets its
        // answer during the show call itself.
        finish(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not show the area selector."))));
    }
    void removePanels() override { }
};

class NullWindowSelector final : public WindowSelectionController {
public:
    using WindowSelectionController::WindowSelectionController;

protected:
    void showOverlays() override
    {
        finish(std::unexpected(
            CaptureError::failed(QStringLiteral("Glimplet could not show the window selector."))));
    }
    void removeOverlays() override { }
};

class NullDisplaySelector final : public DisplaySelectionController {
protected:
    // choose() sets its waiter before calling showPicker, so this finish resolves it at once.
    // `done` becomes true before the co_await, await_ready returns true, and choose() returns an
    // empty choice without suspending.
    void showPicker(const std::vector<DisplaySelectionPreview>&) override { finish(std::nullopt); }
    void removePicker() override { }
};

class NullCountdown final : public CaptureCountdownController {
protected:
    // The countdown is finished as soon as it is shown, so the action waiting on it runs without
    // delay.
    void showCountdown(int) override { finish(Result::finished); }
    void removeCountdown() override { }
};

class NullScrollingCapture final : public ScrollingCaptureController {
public:
    QCoro::Task<> start(AreaSelection, bool) override
    {
        // The failure is delivered before the coroutine's first suspension point, that is, while
        // start() is still running.
        deliver(std::unexpected(CaptureError::failed()));
        co_return;
    }
    void cancel() override { deliver(std::unexpected(CaptureError::cancelled())); }
};

class NullGIFRecorder final : public QuickGIFRecorder {
public:
    using QuickGIFRecorder::QuickGIFRecorder;
    // Recording fails as soon as it starts; deliver() passes only the first result on, and stop()
    // has nothing left to do.
    void start(AreaSelection, bool) override { deliver(std::unexpected(CaptureError::failed())); }
    void stop() override { }
};

// RepeatedCaptureControls::show stores onDone before it calls showPanel, so this donePressed
// reaches the session's end(). That closes the session and reports its cancellation.
class NullRepeatedControls final : public RepeatedCaptureControls {
public:
    using RepeatedCaptureControls::RepeatedCaptureControls;

protected:
    // Without a panel there is no Done button, so the session ends at once.
    void showPanel(const ShareableDisplay&, std::optional<QRectF>) override { donePressed(); }
    void removePanel() override { }
};

} // namespace

std::shared_ptr<AreaSelectionController> NullCaptureOverlays::makeAreaSelector()
{
    return std::make_shared<NullAreaSelector>();
}

std::shared_ptr<WindowSelectionController> NullCaptureOverlays::makeWindowSelector(
    std::vector<ShareableWindow> windows)
{
    return std::make_shared<NullWindowSelector>(std::move(windows));
}

std::shared_ptr<DisplaySelectionController> NullCaptureOverlays::makeDisplaySelector()
{
    return std::make_shared<NullDisplaySelector>();
}

std::shared_ptr<CaptureCountdownController> NullCaptureOverlays::makeCountdown()
{
    return std::make_shared<NullCountdown>();
}

std::shared_ptr<ScrollingCaptureController> NullCaptureOverlays::makeScrollingController()
{
    return std::make_shared<NullScrollingCapture>();
}

std::shared_ptr<QuickGIFRecorder> NullCaptureOverlays::makeGIFRecorder(
    QString destination, CaptureCompletion completion)
{
    return std::make_shared<NullGIFRecorder>(std::move(destination), std::move(completion));
}

std::shared_ptr<RepeatedCaptureControls> NullCaptureOverlays::makeRepeatedControls(
    std::shared_ptr<RepeatedCaptureModel> model)
{
    return std::make_shared<NullRepeatedControls>(std::move(model));
}

} // namespace glimplet
