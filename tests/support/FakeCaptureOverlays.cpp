/*
 * Builds the fake capture overlays and recorders for a capture service. Each factory method
 * constructs its fake through keep(), which stores a shared pointer in that kind's list and
 * returns it. The factory therefore co-owns every fake, and each list is in creation order.
 * anythingShown() reads the shown flags across those lists.
 */
#include "support/FakeCaptureOverlays.h"

#include <algorithm>

namespace glimplet {

namespace {

// Appends before returning, so the newest fake is always `made.back()` even after the caller drops
// its pointer.
template <typename Fake, typename... Args>
std::shared_ptr<Fake> keep(std::vector<std::shared_ptr<Fake>>& made, Args&&... args)
{
    auto fake = std::make_shared<Fake>(std::forward<Args>(args)...);
    made.push_back(fake);
    return fake;
}

// False for an empty list, so a kind never made counts as not shown.
template <typename Fake, typename Shown>
bool anyShown(const std::vector<std::shared_ptr<Fake>>& made, Shown shown)
{
    return std::any_of(made.begin(), made.end(), [&](const auto& fake) { return shown(*fake); });
}

} // namespace

std::shared_ptr<AreaSelectionController> FakeCaptureOverlays::makeAreaSelector()
{
    return keep(areaSelectors);
}

std::shared_ptr<WindowSelectionController> FakeCaptureOverlays::makeWindowSelector(
    std::vector<ShareableWindow> windows)
{
    return keep(windowSelectors, std::move(windows));
}

std::shared_ptr<DisplaySelectionController> FakeCaptureOverlays::makeDisplaySelector()
{
    return keep(displaySelectors);
}

std::shared_ptr<CaptureCountdownController> FakeCaptureOverlays::makeCountdown()
{
    return keep(countdowns);
}

std::shared_ptr<ScrollingCaptureController> FakeCaptureOverlays::makeScrollingController()
{
    return keep(scrollingControllers);
}

std::shared_ptr<QuickGIFRecorder> FakeCaptureOverlays::makeGIFRecorder(
    QString destination, CaptureCompletion completion)
{
    return keep(gifRecorders, std::move(destination), std::move(completion));
}

std::shared_ptr<RepeatedCaptureControls> FakeCaptureOverlays::makeRepeatedControls(
    std::shared_ptr<RepeatedCaptureModel> model)
{
    return keep(repeatedControls, std::move(model));
}

bool FakeCaptureOverlays::anythingShown() const
{
    // Only the five kinds with a shown flag are consulted. Scrolling controllers and GIF recorders
    // never affect the answer.
    return anyShown(areaSelectors, [](const auto& f) { return f.panelsShown; })
        || anyShown(windowSelectors, [](const auto& f) { return f.overlaysShown; })
        || anyShown(displaySelectors, [](const auto& f) { return f.pickerShown; })
        || anyShown(countdowns, [](const auto& f) { return f.overlayShown; })
        || anyShown(repeatedControls, [](const auto& f) { return f.panelShown; });
}

} // namespace glimplet
