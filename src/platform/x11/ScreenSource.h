#pragma once

#include "platform/x11/ContentFilter.h"
#include "platform/x11/ShareableContent.h"

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <expected>
#include <vector>

namespace glimplet {

// Why the screen could not be read, in words fit for the user.
struct ScreenError {
    QString message;
    friend bool operator==(const ScreenError&, const ScreenError&) = default;
};

template <typename T> using ScreenResult = std::expected<T, ScreenError>;

// The error of a capture whose window closed or went off screen before it was read.
inline ScreenError windowGoneError()
{
    return { QStringLiteral("The selected window is no longer on screen.") };
}

// Where captures come from: what is on the screens, and images of it. The X11 implementation reads the
// running X server; tests use a fake with scripted content, images and failures.
//
// Used on the main thread. The operations are coroutines so that an implementation may wait (for the
// server to repaint, for a fake's scripted delay) without blocking the event loop.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;

    // The displays, the windows (front-most first) and their programs.
    virtual QCoro::Task<ScreenResult<ShareableContent>> shareableContent() = 0;

    // The on-screen windows front to back, without the desktop, as the window server lists them.
    virtual std::vector<OnScreenWindowEntry> onScreenWindowList() = 0;

    // An image of what `filter` shows, `configuration.width` × `configuration.height` pixels: the part
    // `configuration.sourceRect` of a display (all of it when absent), or one window alone; with the mouse
    // pointer when `configuration.showsCursor` is on.
    virtual QCoro::Task<ScreenResult<QImage>> captureImage(
        ContentFilter filter, ScreenshotConfiguration configuration)
        = 0;

    // Waits until the program's own top-level windows that it has hidden are off the screen as the window
    // server shows it, framed ones with their frames. Hiding only asks for that; until it has happened, and
    // the windows below have repainted what they had under ours, a picture still shows our window or an
    // unpainted hole. Ends after a bounded time whatever the server says.
    virtual QCoro::Task<> waitForHiddenWindows() = 0;
};

} // namespace glimplet
