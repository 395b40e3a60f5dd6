#pragma once

#include "platform/x11/ShareableContent.h"

#include <optional>
#include <vector>

class QScreen;

namespace glimplet {

class X11Connection;

// The displays and their ids. On X11 a display is a RandR monitor (an output on servers before RandR 1.5)
// and its id is the monitor's name atom (the output's id); the same id maps to the QScreen of that name.
// Without X (offscreen) the displays are Qt's screens, numbered from 1 in Qt's order.
//
// Every call reads the server afresh, so a monitor added or removed is seen at once.
class DisplayRegistry {
public:
    // The connected displays, the main one first, then left to right and top to bottom.
    static std::vector<ShareableDisplay> displays();
    static std::vector<ShareableDisplay> displays(X11Connection* x11);

    static std::optional<ShareableDisplay> display(quint32 displayID);
    // The id of the display `screen` shows, nothing when no display matches it.
    static std::optional<quint32> displayID(const QScreen* screen);
    // The QScreen of `displayID`, null when Qt has none for it.
    static QScreen* screen(quint32 displayID);
    // The main display's id (the RandR primary, else Qt's primary screen), 0 when there is no display.
    static quint32 mainDisplayID();
};

} // namespace glimplet
