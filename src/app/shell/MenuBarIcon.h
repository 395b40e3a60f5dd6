#pragma once

#include <QIcon>
#include <QString>

namespace glimplet {

// The status item's picture for rest or for a running capture.
struct MenuBarIconImage {
    QIcon icon;
    QString accessibilityDescription;
};

// "MenuBarIcon" / "MenuBarIconCapturing" from the built-in images, drawn as a template in the panel's text
// colour at 18 points; the symbols "plus.square" / "record.circle" when an image is missing.
MenuBarIconImage menuBarIcon(bool capturing);

// `icon` at `opacity`, for the pulsing status item.
QIcon iconWithOpacity(const QIcon& icon, qreal opacity);

} // namespace glimplet
