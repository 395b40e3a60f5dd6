#pragma once

#include "capture/encoding/CaptureError.h"
#include "platform/x11/ShareableContent.h"

#include <expected>
#include <functional>
#include <vector>

namespace glimplet {

// The window picker: a transparent overlay panel on every screen that highlights the window under the
// pointer; a click picks it, Escape cancels.
//
// The answer goes out exactly once, through finish(), after the key monitors and panels are gone; a second
// finish does nothing. A subclass shows the panels and calls finish() from their callbacks.
class WindowSelectionController {
public:
    using Result = std::expected<ShareableWindow, CaptureError>;
    using Completion = std::function<void(Result)>;

    // `shareableWindows` are the windows that may be picked, front-most first.
    explicit WindowSelectionController(std::vector<ShareableWindow> shareableWindows)
        : m_shareableWindows(std::move(shareableWindows))
    { }
    WindowSelectionController(const WindowSelectionController&) = delete;
    WindowSelectionController& operator=(const WindowSelectionController&) = delete;
    virtual ~WindowSelectionController() = default;

    const std::vector<ShareableWindow>& shareableWindows() const { return m_shareableWindows; }

    // Covers every screen and waits for a pick. The completion replaces an earlier one without calling it.
    void present(Completion completion);

    // Removes the key monitors and the panels, then hands `result` to the stored completion; nothing when
    // none is stored. The completion may drop the last reference to this controller.
    void finish(Result result);

    bool isPending() const { return static_cast<bool>(m_completion); }

protected:
    // Shows the panels and installs the Escape monitors. With no screen to cover, finish with the failure
    // "Glimplet could not show the window selector.".
    virtual void showOverlays() = 0;
    // Removes the key monitors and orders out and drops the panels. Must not call finish().
    virtual void removeOverlays() = 0;

private:
    std::vector<ShareableWindow> m_shareableWindows;
    Completion m_completion;
};

} // namespace glimplet
