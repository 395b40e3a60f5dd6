/*
 * Answers display and pointer queries by passing them on to the display registry and to Qt's
 * global cursor position.
 */
#include "platform/x11/X11DisplayLocator.h"

#include "platform/x11/DisplayRegistry.h"

#include <QCursor>

namespace glimplet {

std::vector<ShareableDisplay> X11DisplayLocator::displays() const
{
    return DisplayRegistry::displays();
}

QPointF X11DisplayLocator::pointerLocation() const
{
    return QPointF(QCursor::pos());
}

} // namespace glimplet
