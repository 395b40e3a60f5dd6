/*
 * Builds each capture overlay controller as a shared object and hands it the parts of the
 * factory's stored capture environment it needs. The pointer reaches the pickers, the countdown
 * and the repeated-capture controls as a callback. Analytics reach the area selector as a callback
 * too. The timer, screens and alerts are passed on directly. The scrolling controller and the GIF
 * recorder receive the environment itself.
 */
#include "capture/overlays/QtCaptureOverlayFactory.h"

#include "analytics/UsageRecorder.h"
#include "capture/overlays/area/QtAreaSelectionController.h"
#include "capture/overlays/countdown/QtCaptureCountdownController.h"
#include "capture/overlays/display/QtDisplaySelectionController.h"
#include "capture/overlays/gif/QtQuickGIFRecorder.h"
#include "capture/overlays/repeated/QtRepeatedCaptureControls.h"
#include "capture/overlays/scrolling/QtScrollingCaptureController.h"
#include "capture/overlays/window/QtWindowSelectionController.h"
#include "platform/x11/DisplayLocator.h"
#include "platform/x11/X11ScreenStream.h"

namespace glimplet {

QtCaptureOverlayFactory::QtCaptureOverlayFactory(CaptureEnvironment environment)
    : m_environment(environment)
{ }

std::function<QPointF()> QtCaptureOverlayFactory::pointerLocation() const
{
    // The lambda captures a reference to the factory's own displays member, so every controller
    // given this function must not call it after the factory is destroyed.
    return [&displays = m_environment.displays] { return displays.pointerLocation(); };
}

std::shared_ptr<AreaSelectionController> QtCaptureOverlayFactory::makeAreaSelector()
{
    // Analytics are captured by reference in the same way, which ties the area selector's usage
    // recording to the factory's lifetime.
    return std::make_shared<QtAreaSelectionController>(
        m_environment.screens,
        [&analytics = m_environment.analytics](const UsageEvent& event) { analytics.record(event); },
        m_environment.alerts, m_environment.ownProcessID);
}

std::shared_ptr<WindowSelectionController> QtCaptureOverlayFactory::makeWindowSelector(
    std::vector<ShareableWindow> windows)
{
    // The window list is moved into the controller, so the caller's vector is left in a moved-from
    // state.
    return std::make_shared<QtWindowSelectionController>(std::move(windows), pointerLocation());
}

std::shared_ptr<DisplaySelectionController> QtCaptureOverlayFactory::makeDisplaySelector()
{
    return std::make_shared<QtDisplaySelectionController>(pointerLocation());
}

std::shared_ptr<CaptureCountdownController> QtCaptureOverlayFactory::makeCountdown()
{
    return std::make_shared<QtCaptureCountdownController>(m_environment.timer, pointerLocation());
}

std::shared_ptr<ScrollingCaptureController> QtCaptureOverlayFactory::makeScrollingController()
{
    return std::make_shared<QtScrollingCaptureController>(m_environment);
}

std::shared_ptr<QuickGIFRecorder> QtCaptureOverlayFactory::makeGIFRecorder(
    QString destination, CaptureCompletion completion)
{
    // Besides the destination and completion, the recorder gets a factory from X11ScreenStream for
    // opening its screen streams.
    return std::make_shared<QtQuickGIFRecorder>(
        std::move(destination), std::move(completion), m_environment, X11ScreenStream::factory());
}

std::shared_ptr<RepeatedCaptureControls> QtCaptureOverlayFactory::makeRepeatedControls(
    std::shared_ptr<RepeatedCaptureModel> model)
{
    return std::make_shared<QtRepeatedCaptureControls>(std::move(model), pointerLocation());
}

} // namespace glimplet
