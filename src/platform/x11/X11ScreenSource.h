#pragma once

#include "platform/x11/ScreenSource.h"
#include "platform/x11/X11ImageReader.h"
#include "platform/x11/X11WindowComposer.h"

#include <chrono>
#include <memory>

namespace glimplet {

class X11Connection;

// The screen source of a running X server.
//
// Display images are read from the root window. Windows that a filter leaves out are painted over with what
// lies beneath them: the root background and the other windows' own images, in stacking order, which the
// Composite extension keeps. A window alone is read from its own image, so covering windows do not matter.
// While no compositing manager runs, the server is asked to keep those images only for the moment of a
// capture, and the windows get a short time to repaint into them. Without Composite, the program's own
// windows are hidden for the moment of the grab instead, and a window alone is cut out of the screen.
class X11ScreenSource final : public ScreenSource {
public:
    struct Options {
        // Off: take the paths of a server without Composite.
        bool useComposite = true;
        // How long windows get to repaint after their images start being kept, or after our own windows
        // were hidden.
        std::chrono::milliseconds settleTime { 150 };
        // How long waitForHiddenWindows() waits at most for the server to take hidden windows away.
        std::chrono::milliseconds hiddenWindowTimeout { 1000 };
    };

    // Null when the application does not run on X.
    static std::unique_ptr<X11ScreenSource> create();
    static std::unique_ptr<X11ScreenSource> create(Options options);

    X11ScreenSource(X11Connection& x11, Options options);

    QCoro::Task<ScreenResult<ShareableContent>> shareableContent() override;
    std::vector<OnScreenWindowEntry> onScreenWindowList() override;
    QCoro::Task<ScreenResult<QImage>> captureImage(
        ContentFilter filter, ScreenshotConfiguration configuration) override;
    QCoro::Task<> waitForHiddenWindows() override;

    // What shareableContent() gives, read at once.
    ShareableContent currentContent();
    // Whether windows can be left out by composing and read whole while covered.
    bool canCompose();

    X11ImageReader& reader() { return m_reader; }

private:
    QCoro::Task<ScreenResult<QImage>> captureDisplay(
        ContentFilter filter, ScreenshotConfiguration configuration);
    QCoro::Task<ScreenResult<QImage>> captureWindow(
        ContentFilter filter, ScreenshotConfiguration configuration);
    QCoro::Task<ScreenResult<QImage>> readLeavingOut(QRect grab, ContentFilter filter);

    X11Connection& m_x11;
    Options m_options;
    X11ImageReader m_reader;
    X11WindowComposer m_composer;
    bool m_loggedFallback = false;
};

} // namespace glimplet
