#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

namespace glimplet {

// Offers the files to whatever the desktop can do with them, next to an area of a widget.
class SharingPicker {
public:
    virtual ~SharingPicker() = default;
    // Shows the choices beside `anchorRect` (in `anchor`'s coordinates, preferring the space above it) and
    // returns at once; the choice acts later.
    virtual void show(const QStringList& paths, QWidget* anchor, const QRect& anchorRect) = 0;
};

} // namespace glimplet
