#pragma once

#include "capture/encoding/CaptureError.h"
#include "capture/service/AreaSelection.h"

#include <QString>
#include <expected>
#include <functional>

namespace glimplet {

// The area selector: one overlay panel per screen on which the user drags an area. The capture service
// keeps it in a slot while it is on screen and ends it from outside through finish().
//
// The answer goes out exactly once, through finish(), after the panels are gone; a second finish does
// nothing. A subclass draws the panels and calls finish() from their callbacks.
class AreaSelectionController {
public:
    using Result = std::expected<AreaSelection, CaptureError>;
    using Completion = std::function<void(Result)>;

    struct Options {
        QString instruction;
        bool allowExactSize = false;
        bool allowPrecision = false;
        bool confirmPrecisionSelection = false;
        bool startsRecording = false;
        friend bool operator==(const Options&, const Options&) = default;
    };

    AreaSelectionController() = default;
    AreaSelectionController(const AreaSelectionController&) = delete;
    AreaSelectionController& operator=(const AreaSelectionController&) = delete;
    virtual ~AreaSelectionController() = default;

    // Shows the selector on every screen. The completion replaces an earlier one without calling it.
    void begin(const QString& instruction, bool allowExactSize, bool allowPrecision,
        bool confirmPrecisionSelection, bool startsRecording, Completion completion);

    // Removes the panels, then hands `result` to the stored completion; nothing when none is stored. The
    // completion may drop the last reference to this controller, so nothing here runs after it.
    void finish(Result result);

    bool isPending() const { return static_cast<bool>(m_completion); }

protected:
    virtual void showPanels(const Options& options) = 0;
    // Orders out and drops every panel. Must not call finish().
    virtual void removePanels() = 0;

private:
    Completion m_completion;
};

} // namespace glimplet
