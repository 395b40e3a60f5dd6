/*
 * Makes the Qt controllers behind each capture overlay, handing each one only the parts of a
 * stored environment it uses. The environment is copied in once, and the constructor fills a
 * missing timer or pointer lookup with the system ones, so the controllers made here get working
 * ones. The scrolling controller and the GIF recorder take the whole stored environment.
 */
#include "capture/QtCaptureOverlayFactory.h"

#include "capture/QtAreaSelectionController.h"
#include "capture/QtQuickGIFRecorder.h"
#include "capture/QtScrollingCaptureController.h"
#include "capture/X11ScreenStream.h"
#include "capture/QtCaptureCountdownController.h"
#include "capture/QtDisplaySelectionController.h"
#include "capture/QtRepeatedCaptureControls.h"
#include "capture/QtWindowSelectionController.h"

#include <QCursor>

namespace glimplet {

QtCaptureOverlayFactory::QtCaptureOverlayFactory(CaptureEnvironment environment)
    : m_environment(std::move(environment))
{
    // The stored copy keeps no overlay factory. If the environment held this factory, keeping it
    // would make the factory own itself through a shared_ptr cycle.
    m_environment.overlays.reset();
    if (!m_environment.timer)
        m_environment.timer = std::shared_ptr<Timer>(&Timer::system(), [](Timer*) {});
    if (!m_environment.pointerLocation)
        m_environment.pointerLocation = [] { return QPointF(QCursor::pos()); };
}

std::shared_ptr<AreaSelectionController> QtCaptureOverlayFactory::makeAreaSelector()
{
    return std::make_shared<QtAreaSelectionController>(
        m_environment.screens, m_environment.recordUsage, m_environment.ownProcessID);
}

std::shared_ptr<WindowSelectionController> QtCaptureOverlayFactory::makeWindowSelector(
    std::vector<ShareableWindow> windows)
{
    return std::make_shared<QtWindowSelectionController>(std::move(windows), m_environment.pointerLocation);
}

std::shared_ptr<DisplaySelectionController> QtCaptureOverlayFactory::makeDisplaySelector()
{
    return std::make_shared<QtDisplaySelectionController>(m_environment.pointerLocation);
}

std::shared_ptr<CaptureCountdownController> QtCaptureOverlayFactory::makeCountdown()
{
    return std::make_shared<QtCaptureCountdownController>(m_environment.timer, m_environment.pointerLocation);
}

std::shared_ptr<ScrollingCaptureController> QtCaptureOverlayFactory::makeScrollingController()
{
    return std::make_shared<QtScrollingCaptureController>(m_environment);
}

std::shared_ptr<QuickGIFRecorder> QtCaptureOverlayFactory::makeGIFRecorder(
    QString destination, CaptureCompletion completion)
{
    // The recorder takes its frames from X11 screen streams made by this factory function.
    return std::make_shared<QtQuickGIFRecorder>(
        std::move(destination), std::move(completion), m_environment, X11ScreenStream::factory());
}

std::shared_ptr<RepeatedCaptureControls> QtCaptureOverlayFactory::makeRepeatedControls(
    std::shared_ptr<RepeatedCaptureModel> model)
{
    return std::make_shared<QtRepeatedCaptureControls>(std::move(model), m_environment.pointerLocation);
}

} // namespace glimplet
