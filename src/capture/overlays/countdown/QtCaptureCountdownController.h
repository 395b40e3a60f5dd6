#pragma once

#include "capture/service/CaptureCountdownController.h"
#include "platform/async/Timer.h"

#include <QPointF>
#include <QPointer>
#include <functional>
#include <memory>

namespace glimplet {

class CountdownOverlayView;
class EscapeKeyMonitor;

// The countdown on the desktop: a click-through overlay over the whole screen under the pointer, the
// number lowered once a second on `timer`, Escape from any window cancelling it.
class QtCaptureCountdownController final : public CaptureCountdownController {
public:
    // `pointerLocation` gives the pointer in global points.
    QtCaptureCountdownController(Timer& timer, std::function<QPointF()> pointerLocation);
    ~QtCaptureCountdownController() override;

    // The number shown now.
    int count() const { return m_count; }
    CountdownOverlayView* overlay() const;
    bool hasLocalKeyMonitor() const;
    bool hasGlobalKeyMonitor() const;

protected:
    void showCountdown(int seconds) override;
    void removeCountdown() override;

private:
    void scheduleTick();
    void tick();

    Timer& m_timer;
    std::function<QPointF()> m_pointerLocation;
    int m_count = 3;
    TimerHandle m_tick;
    QPointer<CountdownOverlayView> m_window;
    QPointer<EscapeKeyMonitor> m_keyMonitor;
};

} // namespace glimplet
