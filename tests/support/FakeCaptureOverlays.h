#pragma once

#include "capture/service/CaptureOverlayFactory.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace glimplet {

// Stand-ins for the capture overlays and recorders. They show nothing; a test drives them as a user would
// (select an area, pick a window, press Escape or Done) and reads what the service asked of them.

class FakeAreaSelectionController final : public AreaSelectionController {
public:
    std::optional<Options> options; // what begin() was given
    bool panelsShown = false;
    int removeCount = 0;

    void select(const AreaSelection& selection) { finish(selection); }
    void pressEscape() { finish(std::unexpected(CaptureError::cancelled())); }

protected:
    void showPanels(const Options& given) override
    {
        options = given;
        panelsShown = true;
    }
    void removePanels() override
    {
        panelsShown = false;
        ++removeCount;
    }
};

class FakeWindowSelectionController final : public WindowSelectionController {
public:
    using WindowSelectionController::WindowSelectionController;

    bool overlaysShown = false;
    int removeCount = 0;

    void pick(std::size_t index) { finish(shareableWindows().at(index)); }
    void pressEscape() { finish(std::unexpected(CaptureError::cancelled())); }

protected:
    void showOverlays() override { overlaysShown = true; }
    void removeOverlays() override
    {
        overlaysShown = false;
        ++removeCount;
    }
};

class FakeDisplaySelectionController final : public DisplaySelectionController {
public:
    std::vector<DisplaySelectionPreview> previews;
    bool pickerShown = false;
    int removeCount = 0;

    void pick(quint32 displayID) { finish(displayID); }
    void cancel() { finish(std::nullopt); }

protected:
    void showPicker(const std::vector<DisplaySelectionPreview>& given) override
    {
        previews = given;
        pickerShown = true;
    }
    void removePicker() override
    {
        pickerShown = false;
        ++removeCount;
    }
};

class FakeCaptureCountdownController final : public CaptureCountdownController {
public:
    std::optional<int> seconds;
    bool overlayShown = false;
    int removeCount = 0;

    void runOut() { finish(Result::finished); }
    void pressEscape() { finish(Result::cancelled); }

protected:
    void showCountdown(int given) override
    {
        seconds = given;
        overlayShown = true;
    }
    void removeCountdown() override
    {
        overlayShown = false;
        ++removeCount;
    }
};

class FakeScrollingCaptureController final : public ScrollingCaptureController {
public:
    std::optional<std::pair<AreaSelection, bool>> started; // the selection and the hide-desktop-icons flag
    int cancelCount = 0;

    QCoro::Task<> start(AreaSelection selection, bool hideDesktopIcons) override
    {
        started = std::pair { selection, hideDesktopIcons };
        co_return;
    }
    void cancel() override
    {
        ++cancelCount;
        deliver(std::unexpected(CaptureError::cancelled()));
    }
    // The capture ends by itself with `result`.
    void complete(CaptureResult result) { deliver(std::move(result)); }
};

class FakeQuickGIFRecorder final : public QuickGIFRecorder {
public:
    using QuickGIFRecorder::QuickGIFRecorder;

    std::optional<std::pair<AreaSelection, bool>> started;
    int stopCount = 0;

    void start(AreaSelection selection, bool hideDesktopIcons) override
    {
        started = std::pair { selection, hideDesktopIcons };
    }
    void stop() override { ++stopCount; }
    // The recording ends (stopped or timed out) with `result`.
    void complete(CaptureResult result) { deliver(std::move(result)); }
};

class FakeRepeatedCaptureControls final : public RepeatedCaptureControls {
public:
    using RepeatedCaptureControls::RepeatedCaptureControls;

    std::optional<ShareableDisplay> display;
    std::optional<QRectF> region;
    bool panelShown = false;
    int removeCount = 0;

    // The panel's buttons are disabled while a shot is under way; false when the press was not possible.
    bool pressTakeScreenshot()
    {
        if (model().busy())
            return false;
        takeScreenshotPressed();
        return true;
    }
    bool pressDone()
    {
        if (model().busy())
            return false;
        donePressed();
        return true;
    }

protected:
    void showPanel(const ShareableDisplay& shownOn, std::optional<QRectF> besides) override
    {
        display = shownOn;
        region = besides;
        panelShown = true;
    }
    void removePanel() override
    {
        panelShown = false;
        ++removeCount;
    }
};

// Makes the fakes above and keeps every one it made, in order, so a test can drive the current one and
// check that earlier ones were ended.
class FakeCaptureOverlays final : public CaptureOverlayFactory {
public:
    std::vector<std::shared_ptr<FakeAreaSelectionController>> areaSelectors;
    std::vector<std::shared_ptr<FakeWindowSelectionController>> windowSelectors;
    std::vector<std::shared_ptr<FakeDisplaySelectionController>> displaySelectors;
    std::vector<std::shared_ptr<FakeCaptureCountdownController>> countdowns;
    std::vector<std::shared_ptr<FakeScrollingCaptureController>> scrollingControllers;
    std::vector<std::shared_ptr<FakeQuickGIFRecorder>> gifRecorders;
    std::vector<std::shared_ptr<FakeRepeatedCaptureControls>> repeatedControls;

    std::shared_ptr<AreaSelectionController> makeAreaSelector() override;
    std::shared_ptr<WindowSelectionController> makeWindowSelector(
        std::vector<ShareableWindow> windows) override;
    std::shared_ptr<DisplaySelectionController> makeDisplaySelector() override;
    std::shared_ptr<CaptureCountdownController> makeCountdown() override;
    std::shared_ptr<ScrollingCaptureController> makeScrollingController() override;
    std::shared_ptr<QuickGIFRecorder> makeGIFRecorder(
        QString destination, CaptureCompletion completion) override;
    std::shared_ptr<RepeatedCaptureControls> makeRepeatedControls(
        std::shared_ptr<RepeatedCaptureModel> model) override;

    // Whether any overlay the fakes stand for is still on screen.
    bool anythingShown() const;
};

} // namespace glimplet
