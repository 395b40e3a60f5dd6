#pragma once

#include <QtGlobal>

namespace glimplet {

class AlertPresenter;
class Clock;
class DisplayLocator;
class ScreenAccess;
class ScreenSource;
class Timer;
class UsageRecorder;

// What the capture flows and their overlays reach outside the capture engine: the screens, the displays and
// the pointer, the clock, the usage analytics and the alerts. Like every services struct of the program
// it holds references, never null, assembled once where the application starts (tests fill it with fakes);
// every one outlives the capture service and the overlays made from it.
struct CaptureEnvironment {
    ScreenSource& screens;
    ScreenAccess& access;
    // The connected displays (where panels can go) and the mouse pointer.
    DisplayLocator& displays;
    Timer& timer;
    // Names new files after its wall time.
    Clock& clock;
    UsageRecorder& analytics;
    // The area selector's questions (an exact size, a preset's name) and their complaints.
    AlertPresenter& alerts;
    // The id of the program whose windows are "our own".
    qint64 ownProcessID = 0;
};

} // namespace glimplet
