#pragma once

#include "capture/service/AreaSelection.h"

#include <QRectF>
#include <variant>

namespace glimplet {

// What a repeated-capture session takes again at every shot: an area, one window, or a whole display.
struct RepeatedCaptureTarget {
    struct Window {
        quint32 windowID = 0;
        // Global points, as the window picker gave it.
        QRectF frame;
        friend bool operator==(const Window&, const Window&) = default;
    };
    struct Display {
        quint32 displayID = 0;
        friend bool operator==(const Display&, const Display&) = default;
    };

    std::variant<AreaSelection, Window, Display> kind;

    static RepeatedCaptureTarget area(const AreaSelection& selection) { return { selection }; }
    static RepeatedCaptureTarget window(quint32 windowID, const QRectF& frame)
    {
        return { Window { windowID, frame } };
    }
    static RepeatedCaptureTarget display(quint32 displayID) { return { Display { displayID } }; }

    friend bool operator==(const RepeatedCaptureTarget&, const RepeatedCaptureTarget&) = default;
};

} // namespace glimplet
